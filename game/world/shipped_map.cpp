#include "game/world/shipped_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/paint.h"
#include "game/world/terrain.h"

namespace game {

using eng::Vec2i;

namespace {

constexpr int W = kMapCells.size.x;  // 236
constexpr int H = kMapCells.size.y;  // 152

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Distance from (x, y) to the segment a-b.
float segment_distance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
  const float px = ax + dx * t - x, py = ay + dy * t - y;
  return std::sqrt(px * px + py * py);
}

// Decoration ids of the tile set, by what they show.
constexpr int kTrees[] = {0, 1, 3, 4, 6, 7, 9, 10};  // the large trees, which block
constexpr int kUndergrowth[] = {2, 5, 8, 11, 12, 13};
constexpr int kShoreStones[] = {14, 15, 16, 17, 18, 19};
constexpr int kWaterPlants[] = {20, 21, 22, 23, 24, 25, 26};

template <size_t N>
int pick(const int (&ids)[N], float r) {
  return ids[std::min(N - 1, static_cast<size_t>(r * N))];
}

}  // namespace

出厂地图 生成出厂地图(uint32_t seed) {
  出厂地图 m{eng::TileGrid(kTileSize, kMapCells), eng::TileGrid(kTileSize, kMapCells), eng::TileGrid(kTileSize, kMapCells)};
  const uint32_t s = seed;
  // Terrain per cell, -1 for open meadow, decided first and painted after, so that the decorations
  // can look at their neighbours.
  std::vector<int> t(static_cast<size_t>(W) * H, -1);
  auto at = [&](int u, int v) -> int& { return t[static_cast<size_t>(v) * W + u]; };
  std::vector<uint8_t> road(static_cast<size_t>(W) * H, 0);

  for (int v = 0; v < H; ++v)
    for (int u = 0; u < W; ++u) {
      const float fu = static_cast<float>(u), fv = static_cast<float>(v);
      // --- the sea along the south edge, with a bay in the west
      float coast = H - 13.f - 8.f * art::fbm(fu / 28.f, 3.5f, s + 11, 3);
      coast -= 15.f * std::exp(-((fu - 42.f) * (fu - 42.f)) / (2.f * 16.f * 16.f));
      const float depth = fv - coast;
      const float shore = 2.f + 2.5f * art::fbm(fu / 9.f, 7.f, s + 12, 2);
      int terrain = -1;
      if (depth >= 10.f) terrain = 地形::深海;
      else if (depth >= 4.f) terrain = 地形::近海;
      else if (depth >= 0.f) terrain = 地形::浅海;
      else if (depth >= -shore) terrain = 地形::沙地;

      // --- a small lake in the eastern heartland
      if (terrain < 0) {
        const float lu = 158.f, lv = 96.f;
        const float wob = 7.5f + 3.f * art::fbm(fu / 6.f, fv / 6.f, s + 21, 2);
        const float r = std::sqrt((fu - lu) * (fu - lu) * 0.55f + (fv - lv) * (fv - lv)) / wob;
        if (r < 0.5f) terrain = 地形::近海;
        else if (r < 1.f) terrain = 地形::浅海;
        else if (r < 1.22f) terrain = 地形::沙地;
      }

      // --- the northern range and its spur down the east
      if (terrain < 0) {
        const float north = std::pow(clamp01(1.f - fv / 44.f), 1.25f);
        const float spur = clamp01(1.f - segment_distance(fu, fv, 206.f, 8.f, 190.f, 68.f) / 13.f);
        const float west = 0.8f * clamp01(1.f - segment_distance(fu, fv, 20.f, 52.f, 44.f, 64.f) / 7.f);
        const float weight = std::max({north, spur * 0.92f, west});
        const float ridge = 1.f - std::fabs(2.f * art::fbm(fu / 17.f, fv / 17.f, s + 31, 4) - 1.f);
        const float h = weight * (0.52f + 0.48f * ridge) + 0.14f * (art::fbm(fu / 8.f, fv / 8.f, s + 32, 2) - 0.5f);
        if (h > 0.83f) terrain = 地形::雪地;
        else if (h > 0.69f) terrain = 地形::高峰;
        else if (h > 0.5f) terrain = 地形::山峰;
        else if (h > 0.46f && art::hash01(u, v, s + 33) < 0.35f) terrain = 地形::草地;  // foothill grass
      }

      // --- forests and grass plains in the open land
      if (terrain < 0) {
        const float forest = art::fbm(fu / 21.f, fv / 21.f, s + 41, 4);
        const float grass = art::fbm(fu / 27.f, fv / 27.f, s + 51, 3);
        if (forest > 0.6f) terrain = 地形::森林;
        else if (grass > 0.58f) terrain = 地形::草地;
      }

      // --- an old road of bare earth across the heartland, kept clear
      const float road_v = 78.f + 13.f * std::sin(fu / 23.f) + 4.f * std::sin(fu / 7.3f);
      if (std::fabs(fv - road_v) < 1.f && (terrain < 0 || terrain == 地形::森林 || terrain == 地形::草地)) {
        terrain = -1;
        road[static_cast<size_t>(v) * W + u] = 1;
      }
      at(u, v) = terrain;
    }

  auto cell = [&](int u, int v) { return Vec2i{kMapCells.position.x + u, kMapCells.position.y + v}; };
  auto same = [&](int u, int v, int terrain) { return u >= 0 && u < W && at(u, v) == terrain; };
  for (int v = 0; v < H; ++v)
    for (int u = 0; u < W; ++u) {
      const Vec2i c = cell(u, v);
      const int terrain = at(u, v);
      // Ground: meadow variants, flower meadows, and the road.
      const int variant = static_cast<int>(art::hash3(u, v, s + 61) & 3u);
      int row = 0;
      if (road[static_cast<size_t>(v) * W + u]) row = 2;
      else if (art::fbm(u / 11.f, v / 11.f, s + 62, 2) > 0.64f) row = 1;
      m.地面.set_cell(c, 0, {variant, row});
      if (terrain >= 0) m.墙体.set_cell(c, terrain, kLasting);

      // Decorations only on cells inside their terrain (both side neighbours alike), as the brush does.
      const float r = art::hash01(u, v, s + 71), r2 = art::hash01(u, v, s + 72);
      const bool interior = same(u - 1, v, terrain) && same(u + 1, v, terrain);
      if (terrain == 地形::森林 && interior) {
        if (r < 0.22f) m.装饰.set_cell(c, pick(kTrees, r2), kLasting);
        else if (r < 0.36f) m.装饰.set_cell(c, pick(kUndergrowth, r2), kLasting);
      } else if (terrain == 地形::草地 && interior) {
        if (r < 0.1f) m.装饰.set_cell(c, kGrassDecoFirst + static_cast<int>(r2 * 74.f) % 74, kLasting);
      } else if (terrain == 地形::沙地) {
        if (r < 0.06f) m.装饰.set_cell(c, pick(kShoreStones, r2), kLasting);
      } else if (terrain == 地形::浅海 && interior) {
        if (r < 0.05f) m.装饰.set_cell(c, pick(kWaterPlants, r2), kLasting);
      } else if (terrain < 0 && row != 2) {
        if (r < 0.012f) m.装饰.set_cell(c, kGrassDecoFirst + static_cast<int>(r2 * 74.f) % 74, kLasting);
      }
    }
  // The generator's writes are no paint of the player's.
  m.地面.take_changes();
  m.墙体.take_changes();
  m.装饰.take_changes();
  return m;
}

const 出厂地图& 出厂地图数据() {
  static const 出厂地图 map = 生成出厂地图();
  return map;
}

}  // namespace game
