// The fixed map and query pairs of path_workload, shared by the path and re-bake benchmarks.
// 236 x 152 cells of 16 units; the workload's cell (cx, cy) is the world's cell (cx - 40, cy - 64), so
// it covers x in [-640 + 16cx, -640 + 16(cx + 1)) and likewise y from -1024.
#pragma once
#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/navigation.h"
#include "engine/tile_grid.h"

namespace path_workload {

constexpr int kW = 236, kH = 152;
constexpr int kFirstX = -40, kFirstY = -64;
constexpr float kCell = 16;
constexpr int kPairs = 1000;

struct Map {
  std::vector<uint8_t> blocked;         // index cy * 236 + cx
  std::vector<int> component;           // 4-connected walkable components, -1 on blocked cells
  int components = 0;
  std::vector<std::pair<int, int>> pairs;  // start and goal cell indices
  eng::TileGrid grid{16, eng::Rect2i{{kFirstX, kFirstY}, {kW, kH}}};  // blocked cells painted as source 6

  bool walkable(eng::Vec2i cell) const {
    const int cx = cell.x - kFirstX, cy = cell.y - kFirstY;
    return cx >= 0 && cy >= 0 && cx < kW && cy < kH && grid.get_cell_source_id(cell) < 0;
  }
  static eng::Vec2 centre(int index) {
    return {-640 + kCell * static_cast<float>(index % kW) + 8, -1024 + kCell * static_cast<float>(index / kW) + 8};
  }
};

inline Map make_map() {
  Map m;
  m.blocked.assign(kW * kH, 0);
  std::mt19937 rng(777);
  for (int r = 0; r < 120; ++r) {
    const int w = std::uniform_int_distribution<int>(2, 12)(rng);
    const int h = std::uniform_int_distribution<int>(2, 12)(rng);
    const int x0 = std::uniform_int_distribution<int>(0, kW - w)(rng);
    const int y0 = std::uniform_int_distribution<int>(0, kH - h)(rng);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) m.blocked[y * kW + x] = 1;
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x == 0 || x == kW - 1 || y == 0 || y == kH - 1) m.blocked[y * kW + x] = 0;

  m.component.assign(kW * kH, -1);
  std::vector<int> stack;
  for (int i = 0; i < kW * kH; ++i) {
    if (m.blocked[i] || m.component[i] >= 0) continue;
    m.component[i] = m.components;
    stack.assign(1, i);
    while (!stack.empty()) {
      const int c = stack.back();
      stack.pop_back();
      const int x = c % kW, y = c / kW;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= kW || n[1] >= kH) continue;
        const int j = n[1] * kW + n[0];
        if (!m.blocked[j] && m.component[j] < 0) m.component[j] = m.components, stack.push_back(j);
      }
    }
    ++m.components;
  }

  std::uniform_int_distribution<int> pick(0, kW * kH - 1);
  while (static_cast<int>(m.pairs.size()) < kPairs) {
    const int s = pick(rng);
    const int g = pick(rng);
    if (m.blocked[s] || m.blocked[g] || s == g || m.component[s] != m.component[g]) continue;
    m.pairs.emplace_back(s, g);
  }

  for (int i = 0; i < kW * kH; ++i)
    if (m.blocked[i]) m.grid.set_cell({kFirstX + i % kW, kFirstY + i / kW}, 6, {0, 0});
  m.grid.take_changes();
  return m;
}

inline eng::NavigationSettings settings() {
  eng::NavigationSettings s;
  s.cell_size = kCell;
  s.cells = eng::Rect2i{{kFirstX, kFirstY}, {kW, kH}};
  s.tile_cells = 32;
  s.voxels_per_cell = 2;          // voxels of 8 units
  s.simplification_error = 0.5f;  // agent radius 0 and no span filters are how the map always bakes
  return s;
}

// Samples each segment every half unit; a sample is off the ground when no walkable cell (edges
// included, give or take a thousandth of a unit) holds it.
inline int samples_off_ground(const Map& m, const std::vector<eng::Vec2>& path) {
  constexpr float eps = 1e-3f;
  auto on_ground = [&](eng::Vec2 p) {
    const int y0 = static_cast<int>(std::floor((p.y - eps) / kCell)), y1 = static_cast<int>(std::floor((p.y + eps) / kCell));
    const int x0 = static_cast<int>(std::floor((p.x - eps) / kCell)), x1 = static_cast<int>(std::floor((p.x + eps) / kCell));
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx)
        if (m.walkable({cx, cy})) return true;
    return false;
  };
  int bad = path.empty() ? 0 : !on_ground(path[0]);
  for (size_t i = 1; i < path.size(); ++i) {
    const eng::Vec2 a = path[i - 1], b = path[i];
    const int steps = std::max(1, static_cast<int>(std::ceil(a.distance_to(b) / 0.5f)));
    for (int k = 1; k <= steps; ++k) bad += !on_ground(a.lerp(b, static_cast<float>(k) / static_cast<float>(steps)));
  }
  return bad;
}

inline float path_length(const std::vector<eng::Vec2>& p) {
  float len = 0;
  for (size_t i = 1; i < p.size(); ++i) len += p[i - 1].distance_to(p[i]);
  return len;
}

}  // namespace path_workload
