// The life logs of a full world: 800 cultivators with 1000 lines each must cost no more than 40 MB
// in all. The lines are the game's own: the daily routine's, the jobs' pay, the yearly tithe, kills
// of named enemies and the odd breakthrough, dated by the year in which they were written, with the
// whole world writing through the same years.
//
// Counters (heap bytes, measured by counting every allocation the logs make):
//   MB_logs       the 800 logs as the game keeps them (rings of shared lines, the shared lines included)
//   MB_plain      the same lines as 800 lists of their own strings, for comparison
//   shared_lines  distinct lines alive in the world
// BM_AddLineToFullLog times one more line in a full log (the oldest goes), a line the world holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "game/units/life_log.h"

// ---- counting the heap --------------------------------------------------------------------------------
// The replaced operators hand out malloc's blocks, so free is their true partner.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<int64_t> g_heap{0};
}
void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  g_heap += static_cast<int64_t>(malloc_usable_size(p));
  return p;
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
  if (!p) return;
  g_heap -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

constexpr int kUnits = 800;
constexpr int kLines = 1000;

// The year's worth of lines a cultivator writes (about three, as a routine tick every few seconds and
// one lifespan tick a year give).
const std::array<std::string_view, 33> k日常 = {
    "进行了潜心修炼", "感悟了道法", "伤势严重养伤数日", "前往坊市进行了购物", "种田增加了灵石20",
    "挖矿增加了灵石22", "养殖御兽增加了灵石25", "制符增加了灵石30", "炼器增加了灵石40", "炼丹增加了灵石34",
    "炼丹增加了灵石45", "炼制法阵增加了灵石55", "传道授业得到宗门供奉灵石55", "镇守宗门得到宗门供奉增加了灵石90",
    "于山间小径漫步，偶遇灵兔嬉戏", "在瀑布旁静坐，感悟水之流动", "采摘几株山间灵草，收入储物袋中",
    "偶遇同门师兄，闲谈修行心得", "在林间空地演练基础剑法，剑光点点", "发现一处灵气浓郁之地，打坐片刻",
    "沿着溪流漫步，观察水中灵鱼游动", "登上山顶远眺，心旷神怡", "在古树下小憩，听风吹树叶之声",
    "整理随身法器，擦拭剑身", "翻阅随身携带的功法玉简，若有所思", "采集晨露，准备用于炼丹",
    "练习符箓绘制，笔下灵光闪烁", "观察林间灵鸟，感悟自然之道", "在悬崖边打坐，吸纳朝阳紫气",
    "偶遇灵鹿，尝试与之沟通", "于竹林间舞剑，剑影婆娑", "发现一处前辈洞府遗迹，驻足观察",
    "静听山间钟声，心境渐平"};
const std::array<std::string_view, 12> k姓 = {"赵", "钱", "孙", "李", "周", "吴", "郑", "王", "冯", "陈", "褚", "卫"};
const std::array<std::string_view, 12> k名 = {"青", "云", "玄", "明", "长", "风", "霜", "月", "星", "海", "山", "河"};

// Fills `sink(unit, year, text)` with every unit's lines, year by year, until each has kLines.
template <class Sink>
void 写满(Sink&& sink) {
  std::mt19937 rng(20240601);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  std::string 文;
  for (int year = 1, written = 0; written < kLines; ++year) {
    const std::string 年份 = "仙历第" + std::to_string(year) + "年";
    const int per_year = std::min(3, kLines - written);
    for (int u = 0; u < kUnits; ++u) {
      for (int i = 0; i < per_year; ++i) {
        const size_t kind = pick(100);
        if (i == per_year - 1 && per_year == 3) {
          文 = "完成了任务，为宗门大业贡献了" + std::to_string(10 * pick(25)) + " 灵石";  // the yearly tithe
        } else if (kind < 6) {
          文 = "击败敌人 ";
          文 += k姓[pick(k姓.size())];
          文 += k名[pick(k名.size())];
          文 += k名[pick(k名.size())];
          文 += " 获得" + std::to_string(pick(60)) + "块灵石";
        } else if (kind < 7) {
          文 = "因为谨慎的性格在突破前选择了稳妥起见";
        } else {
          文 = k日常[pick(k日常.size())];
        }
        sink(u, 年份, 文);
      }
    }
    written += per_year;
  }
}

void BM_WorldOfLogs(benchmark::State& state) {
  for (auto _ : state) {
    const int64_t before = g_heap.load();
    auto* logs = new std::vector<game::生平日志>(kUnits);
    写满([&](int u, const std::string& 年份, const std::string& 文) { (*logs)[size_t(u)].添加(年份, 文); });
    const int64_t shared = g_heap.load() - before;
    state.counters["MB_logs"] = double(shared) / 1e6;
    state.counters["shared_lines"] = double(game::日志行::共享行数());
    state.counters["lines"] = double(kUnits) * double((*logs)[0].size());
    delete logs;

    const int64_t before2 = g_heap.load();
    auto* plain = new std::vector<std::vector<std::string>>(kUnits);
    写满([&](int u, const std::string& 年份, const std::string& 文) {
      (*plain)[size_t(u)].push_back("[" + 年份 + "] " + 文);
    });
    state.counters["MB_plain"] = double(g_heap.load() - before2) / 1e6;
    delete plain;
  }
}
BENCHMARK(BM_WorldOfLogs)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AddLineToFullLog(benchmark::State& state) {
  game::生平日志 log;
  for (int i = 0; i < kLines; ++i) log.添加("仙历第9年", k日常[size_t(i) % k日常.size()]);
  const game::生平日志 other = log;  // another unit holds the same lines
  benchmark::DoNotOptimize(other.size());
  size_t i = 0;
  for (auto _ : state) {
    log.添加("仙历第9年", k日常[i++ % k日常.size()]);
    benchmark::DoNotOptimize(log.back().data());
  }
}
BENCHMARK(BM_AddLineToFullLog);

}  // namespace
