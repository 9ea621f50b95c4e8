// nav_rebake: what a brush stroke costs the navigation. A 5 x 5 stroke inside one bake tile of the
// path_workload map, then the re-bake of the tiles it touched (one), including the search mesh the
// path queries run on. Strokes alternate between painting the square blocked and restoring it, so every
// iteration changes the ground. Also the whole-map bake, for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/path_workload_map.h"

namespace {

using namespace path_workload;

void BM_nav_rebake_5x5(benchmark::State& state) {
  Map map = make_map();
  auto walkable = [&](eng::Vec2i c) { return map.walkable(c); };
  eng::NavigationMap nav(settings());
  nav.bake_all(walkable);

  // Open ground inside bake tile (3, 2) (workload cells x 96..127, y 64..95): the first 5 x 5 square
  // from the tile's middle that is all walkable, at least two cells from the tile's edges.
  eng::Vec2i centre{kFirstX + 111, kFirstY + 79};
  auto open_square = [&](eng::Vec2i c) {
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (!map.walkable({c.x + dx, c.y + dy})) return false;
    return true;
  };
  for (int r = 0; r < 12 && !open_square(centre); ++r)
    for (int dx = -r; dx <= r && !open_square(centre); ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if (open_square({kFirstX + 111 + dx, kFirstY + 79 + dy})) {
          centre = {kFirstX + 111 + dx, kFirstY + 79 + dy};
          break;
        }
  const bool square_open = open_square(centre);
  std::vector<eng::TileCell> before;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) before.push_back(map.grid.get_cell({centre.x + dx, centre.y + dy}));

  std::vector<eng::Vec2i> changed;
  long tiles = 0, strokes = 0;
  bool block = true;
  for (auto _ : state) {
    state.PauseTiming();
    size_t k = 0;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy, ++k) {
        const eng::Vec2i c{centre.x + dx, centre.y + dy};
        if (block) map.grid.set_cell(c, 6, {0, 0});
        else map.grid.set_cell(c, before[k].source, before[k].atlas);
      }
    block = !block;
    map.grid.take_changes(changed);
    state.ResumeTiming();
    tiles += nav.rebake_cells(std::span<const eng::Vec2i>(changed), walkable);
    ++strokes;
  }
  state.counters["tiles_per_stroke"] = static_cast<double>(tiles) / static_cast<double>(strokes);
  state.counters["stroke_on_open_ground"] = square_open;
  state.counters["polygons"] = nav.polygon_count();
}
BENCHMARK(BM_nav_rebake_5x5)->Name("nav_rebake/5x5_stroke")->Unit(benchmark::kMicrosecond);

void BM_nav_bake_all(benchmark::State& state) {
  const Map map = make_map();
  auto walkable = [&](eng::Vec2i c) { return map.walkable(c); };
  eng::NavigationMap nav(settings());
  for (auto _ : state) nav.bake_all(walkable);
  state.counters["polygons"] = nav.polygon_count();
  state.counters["tiles"] = nav.tile_count().x * nav.tile_count().y;
}
BENCHMARK(BM_nav_bake_all)->Name("nav_rebake/whole_map")->Unit(benchmark::kMillisecond);

}  // namespace
