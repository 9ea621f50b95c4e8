// The terrains of the map: what each terrain button paints, the map's cell block, and which cells the
// walkers may cross.
#pragma once
#include <array>
#include <string_view>

#include "engine/math.h"

namespace eng {
class TileMapLayer;
}

namespace game {

// The world map in cells of 16: 236 x 152 cells from (-640, -1024).
inline constexpr int kTileSize = 16;
inline constexpr eng::Rect2i kMapCells{{-40, -64}, {236, 152}};

// Terrain-layer source ids.
namespace 地形 {
inline constexpr int 雪地 = 0;
inline constexpr int 森林 = 2;
inline constexpr int 沙地 = 4;
inline constexpr int 山峰 = 6;
inline constexpr int 草地 = 7;
inline constexpr int 高峰 = 8;
inline constexpr int 浅海 = 9;
inline constexpr int 近海 = 10;
inline constexpr int 深海 = 11;
}  // namespace 地形

// The three frames of a painted tile: it grows from its centre and then stays.
inline constexpr eng::Vec2i kRevealFirst{1, 0};
inline constexpr eng::Vec2i kRevealSecond{2, 0};
inline constexpr eng::Vec2i kLasting{0, 0};

// One land terrain button: what it paints on the terrain layer, which decoration-layer id also counts
// as the terrain, and the decorations its interior cells may grow.
struct 地形按钮 {
  std::string_view 按钮;     // the button's name
  int 墙体边缘图块ID;        // terrain-layer source painted
  int 墙体中心图块ID;        // decoration-layer source that also counts as this terrain
  bool 森林;
  bool 草地;
};
inline constexpr std::array<地形按钮, 6> k地形按钮 = {{
    {"选择沙地", 地形::沙地, 5, false, false},
    {"选择森林", 地形::森林, 1, true, false},
    {"选择草地", 地形::草地, 3, false, true},
    {"选择山峰", 地形::山峰, 5, false, false},
    {"选择高峰", 地形::高峰, 5, false, false},
    {"选择雪地", 地形::雪地, 5, false, false},
}};
// Decorations an interior cell may grow: forest 0-13, grass 27-100.
inline constexpr int kForestDecoFirst = 0, kForestDecoLast = 13;
inline constexpr int kGrassDecoFirst = 27, kGrassDecoLast = 100;
inline constexpr float kDecorationChance = 0.2f;

// Whether walkers may cross a cell: inside the map and free of the blocking terrains (snow, sand,
// mountain, high peak, the seas). Trees and stones stand in the way of buildings, not of walkers.
bool 可通行(eng::Vec2i cell);

}  // namespace game
