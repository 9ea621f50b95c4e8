// The first world's map: a fixed-seed landscape over the whole map (236 x 152 cells of 16), the same
// on every start.
//
// North: a mountain range whose ridges rise into high peaks under snow, with a spur reaching down in
// the east. South: the sea along the whole edge, deep, then near, then shallow water, with a sandy
// shore, reeds and rocks, and a bay in the west. Between them the open heartland of meadows, grass
// plains and scattered forests full of trees and undergrowth, with a small lake; wide and clear
// enough for eight sects to found their halls and grow their rings of workshops.
#pragma once
#include <cstdint>

#include "engine/tile_grid.h"

namespace game {

struct 出厂地图 {
  eng::TileGrid 地面;    // GrassLayer: the meadow under everything
  eng::TileGrid 墙体;    // WallLayer: painted terrains
  eng::TileGrid 装饰;    // 装饰层: trees, undergrowth, flowers, shore stones and reeds
};

inline constexpr uint32_t kShippedMapSeed = 0x9E57A11Bu;

// Makes the map for a seed (every cell decided by the seed alone).
出厂地图 生成出厂地图(uint32_t seed = kShippedMapSeed);
// The shipped map, made once per run and kept.
const 出厂地图& 出厂地图数据();

}  // namespace game
