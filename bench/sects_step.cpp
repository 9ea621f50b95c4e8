// Eight sects at their full size, 50 buildings and 50 members each (together the whole budget of 800
// in "全局单位"), in the shipped world swept bare: what the sects' own work adds to a world step of 1/60 s, on average and in the
// worst frame, and what it allocates once the sects are grown.
//
// The members are real cultivators (their own timers stopped, too strong to die), and no blast can
// reach a building, so the sects stay at their full size. BM_SectsIdle is the same world with the
// buildings' timers stopped (after one broadcast of every war, so the members hold their wars in both):
// the difference of the two is the sects' own work, the growth checks, name pushes, heal and
// main-building checks, war costs, border checks and the war broadcasts to every member.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "engine/scene_archive.h"
#include "engine/timer.h"
#include "engine/tree.h"
#include "game/sects/main_building.h"
#include "game/sects/workshop.h"
#include "game/units/cultivator.h"
#include "game/units/schools/area_magic.h"
#include "game/world/lan.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/spawner.h"
#include "game/assembly/world.h"

#include "bench/alloc_count.h"

namespace {

// The world's own timers (autosave, clouds, birds, the ranking) stop, so that only the sects tick.
void 停住世界定时器(eng::Node* n) {
  if (n->is_in_group("全部建筑")) return;
  if (auto* t = dynamic_cast<eng::Timer*>(n)) t->stop();
  for (auto& c : n->children()) 停住世界定时器(c.get());
}

void 停住(eng::Node* n) {
  if (auto* t = dynamic_cast<eng::Timer*>(n)) t->stop();
  n->set_process(false);
  n->cancel_tasks();
  for (auto& c : n->children()) 停住(c.get());
}

struct 八宗 {
  std::unique_ptr<eng::SceneTree> tree;
  std::filesystem::path data;
  std::vector<game::建筑主建筑*> halls;
  size_t buildings = 0, members = 0;

  explicit 八宗(bool 交战) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) data = tmpl;
    setenv("QINGPING_DATA_DIR", data.c_str(), 1);
    tree = std::make_unique<eng::SceneTree>();
    tree->rng().seed(11);
    game::世界 w = game::构建世界(*tree);
    game::注册范围法修预制体();
    game::世界步进(*tree);
    // No monsters: they would wear the sects down while they are measured.
    for (eng::Node* m : tree->group_snapshot("全局敌人")) m->queue_free();
    game::世界步进(*tree);
    game::单位根节点& spawner = *game::当前单位根节点();
    // Open ground everywhere, so that every sect finds room for its fifty buildings.
    w.main->墙体层()->grid.clear();
    w.main->装饰图层()->grid.clear();
    // The map's open ground in a 4 x 2 grid of sites, one sect at each.
    const eng::Vec2 sites[8] = {{-150, -550}, {800, -550}, {1750, -550}, {2700, -550},
                                {-150, 850},  {800, 850},  {1750, 850},  {2700, 850}};
    for (int n = 1; n <= 8; ++n) spawner.随机生成主建筑(n, sites[n - 1], n <= 5 ? 2 : 37);
    game::世界步进(*tree);
    for (int n = 1; n <= 8; ++n) {
      auto* h = dynamic_cast<game::建筑主建筑*>(tree->first_in_group(game::势力身份表[size_t(n - 1)].主建筑组));
      if (!h) continue;
      halls.push_back(h);
      for (int i = 0; i < 4000 && tree->group_size(h->当前势力) < 50; ++i) h->生成子建筑圈();
      buildings += tree->group_size(h->当前势力);
      // Fifty members, of the area school for every sect (the demonic school's prefabs may be absent).
      for (int m = 0; m < 50; ++m) {
        auto u = eng::instantiate_as<game::Unit>(game::k01号范围法修预制);
        u->position = h->position + eng::Vec2{float(m % 10) * 6 - 30, float(m / 10) * 6 + 40};
        game::Unit* raw = spawner.add_child(std::move(u));
        raw->set_mark(eng::kDynamicMark);
        raw->add_to_group(h->当前势力单位);
        raw->add_to_group("全局好人");
        raw->add_to_group("全局单位");
        raw->血量 = raw->最大血量 = 1e12;  // the sects keep their fifty through the measurement
      }
      h->当前建筑阈值 = h->当前单位阈值 = 50;
      h->允许新增单位 = false;  // full: no recruit before the first growth check says so
      h->门派资源 = 30000;
      if (交战)
        for (int f = 1; f <= 8; ++f) {
          if (f == n) continue;
          h->向势力开战了[size_t(f - 1)] = true;
          h->与势力战争[size_t(f - 1)] = false;
        }
    }
    game::世界步进(*tree);
    for (auto& c : spawner.children())
      if (dynamic_cast<game::Unit*>(c.get())) 停住(c.get());
    停住世界定时器(tree->current_scene());
    for (game::建筑主建筑* h : halls) members += tree->group_size(h->当前势力单位);
    // No blast reaches a building: the sects keep their fifty buildings too.
    for (eng::Node* b : tree->members("全部建筑"))
      if (auto* d = dynamic_cast<game::受损建筑*>(b); d && d->受损.碰撞体) d->受损.碰撞体->enabled = false;
  }
  ~八宗() {
    tree.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  // The buildings' timers stop, after one broadcast of every war: the members hold their wars as in
  // the running world, so that only the halls' and workshops' own work is missing.
  void 停住建筑() {
    for (game::建筑主建筑* h : halls) h->传递战争();
    game::世界步进(*tree);
    for (eng::Node* b : tree->group_snapshot("全部建筑")) 停住(b);
  }
};

void 测量(benchmark::State& state, 八宗& w) {
  for (int i = 0; i < 60 * 60; ++i) game::世界步进(*w.tree);  // a minute: every timer has ticked
  int64_t steps = 0;
  double worst = 0, total = 0;
  const int64_t allocs_before = g_allocs.load();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game::世界步进(*w.tree);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, ms);
    total += ms;
    ++steps;
  }
  const int64_t allocs = g_allocs.load() - allocs_before;
  size_t now = 0;
  for (game::建筑主建筑* h : w.halls) now += w.tree->group_size(h->当前势力);
  state.counters["built"] = double(now) - double(w.buildings);
  state.counters["halls"] = double(w.halls.size());
  state.counters["allocs/step"] = steps ? double(allocs) / double(steps) : 0;
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = steps ? total / double(steps) : 0;
  state.counters["buildings"] = double(w.buildings);
  state.counters["members"] = double(w.members);
}

void BM_SectsStep(benchmark::State& state) {
  八宗 w(state.range(0) != 0);
  测量(state, w);
}

void BM_SectsIdle(benchmark::State& state) {
  八宗 w(state.range(0) != 0);
  w.停住建筑();
  测量(state, w);
}

}  // namespace

// Arg 0: the eight sects at peace; 1: every sect at war with every other.
BENCHMARK(BM_SectsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(20.0);
BENCHMARK(BM_SectsIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(20.0);
