#include "game/world/world_navigation.h"

#include <algorithm>

#include "game/world/lan.h"
#include "game/world/terrain.h"

namespace game {

namespace {
世界导航*& current_nav() {
  static 世界导航* n = nullptr;
  return n;
}
eng::NavigationSettings world_settings() {
  eng::NavigationSettings s;
  s.cell_size = static_cast<float>(kTileSize);
  s.cells = kMapCells;
  return s;
}
eng::NavigationMap*& 导航地图槽() {
  static eng::NavigationMap* m = nullptr;
  return m;
}
}  // namespace

void 设置单位导航地图(eng::NavigationMap* map) { 导航地图槽() = map; }
eng::NavigationMap* 单位导航地图() { return 导航地图槽(); }

bool 可通行(eng::Vec2i cell) {
  if (!kMapCells.has_point(cell)) return false;
  Lan* lan = Lan::instance();
  if (!lan) return true;
  // Walkers go round the blocking terrains but weave between trees and stones: one cell of a trunk is
  // no wall to a cultivator, and a mesh full of one-cell holes would bake and search far slower.
  const eng::TileMapLayer* wall = lan->墙体图层.get();
  if (!wall || !wall->enabled) return true;
  const int s = wall->get_cell_source_id(cell);
  return s < 0 || std::find(lan->墙体中心图块ID.begin(), lan->墙体中心图块ID.end(), s) == lan->墙体中心图块ID.end();
}

世界导航::世界导航() : eng::Node("世界导航"), map_(world_settings()) { current_nav() = this; }

世界导航::~世界导航() {
  if (current_nav() == this) current_nav() = nullptr;
  // The walkers must not keep a map that is gone.
  if (单位导航地图() == &map_) 设置单位导航地图(nullptr);
}

世界导航* 世界导航::instance() { return current_nav(); }

int 世界导航::从地图烘焙() {
  ++烘焙次数;
  const eng::Rect2i r = kMapCells;
  const size_t n = static_cast<size_t>(r.size.x) * r.size.y;
  auto walkable = [](eng::Vec2i c) { return 可通行(c); };
  if (baked_.size() != n || !map_.is_ready()) {
    baked_.assign(n, 0);
    for (int y = 0; y < r.size.y; ++y)
      for (int x = 0; x < r.size.x; ++x)
        baked_[static_cast<size_t>(y) * r.size.x + x] = 可通行({r.position.x + x, r.position.y + y}) ? 1 : 0;
    map_.bake_all(walkable);
    const eng::Vec2i t = map_.tile_count();
    return t.x * t.y;
  }
  changed_.clear();
  for (int y = 0; y < r.size.y; ++y)
    for (int x = 0; x < r.size.x; ++x) {
      const eng::Vec2i c{r.position.x + x, r.position.y + y};
      const uint8_t w = 可通行(c) ? 1 : 0;
      uint8_t& was = baked_[static_cast<size_t>(y) * r.size.x + x];
      if (w != was) {
        was = w;
        changed_.push_back(c);
      }
    }
  if (changed_.empty()) return 0;
  return map_.rebake_cells(changed_, walkable);
}

}  // namespace game
