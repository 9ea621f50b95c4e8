// The world's navigation map: one for the whole program, like the tile layers' walkers expect of the
// platform, so paths keep their mesh while a scene is replaced. The main scene asks it to bake from the
// map; it compares what is walkable now with what it last baked and re-bakes only the tiles that
// changed, so a load of a world painted little bakes little.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/navigation.h"
#include "engine/node.h"

namespace game {

class 世界导航 : public eng::Node {
 public:
  世界导航();
  ~世界导航() override;
  static 世界导航* instance();

  eng::NavigationMap& 地图() { return map_; }
  // Bakes from the global state's tile layers: everything the first time, afterwards the tiles whose
  // cells turned walkable or blocked. Returns the number of tiles baked.
  int 从地图烘焙();
  // Bakes since program start (each call of 从地图烘焙 counts once).
  int 烘焙次数 = 0;

 private:
  eng::NavigationMap map_;
  std::vector<uint8_t> baked_;  // walkable per map cell, as last baked; empty before the first bake
  std::vector<eng::Vec2i> changed_;
};

// The navigation map the units of the running world walk on; the main scene sets it once it has
// baked the map (and clears it when the map goes).
void 设置单位导航地图(eng::NavigationMap* map);
eng::NavigationMap* 单位导航地图();

}  // namespace game
