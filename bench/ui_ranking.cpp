// ui_ranking: 天骄榜 with a long-lived world's worth of names. Every living cultivator reports its
// combat power on each lifespan tick; the year tick reads the ten best. Both must stay cheap however
// many names were ever reported (the dead stay in the record).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "game/ui/ranking.h"

namespace {

std::vector<std::string> names(int n) {
  std::vector<std::string> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) out.push_back("修士" + std::to_string(i));
  return out;
}

// One lifespan tick of 800 living cultivators over a record of `range(0)` names.
void ranking_reports(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const auto all = names(total);
  game::天骄榜数据 r;
  eng::Random rng(3);
  for (const auto& n : all) r.报告(n, "散修", double(rng.randi_range(0, 5000)));
  for (auto _ : state) {
    for (int i = 0; i < 800; ++i) {
      const auto& n = all[size_t(total - 1 - i)];  // the living are the newest names
      r.报告(n, "一号势力", double(rng.randi_range(0, 5000)));
    }
  }
  state.SetItemsProcessed(state.iterations() * 800);
}
BENCHMARK(ranking_reports)->Arg(1000)->Arg(100000);

// The year tick's read of the ten best.
void ranking_top_ten(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const auto all = names(total);
  game::天骄榜数据 r;
  eng::Random rng(4);
  for (const auto& n : all) r.报告(n, "散修", double(rng.randi_range(0, 5000)));
  for (auto _ : state) benchmark::DoNotOptimize(r.前列(10));
}
BENCHMARK(ranking_top_ten)->Arg(1000)->Arg(100000);

}  // namespace
