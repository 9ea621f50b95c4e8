// Lan: the world frame's global state. It lives from program start to exit, beside every scene and
// outside the world save, so everything it holds carries over a load.
//
// Index
//   1. Spawn selection and tool flags (the toolbar writes them; presses on the map and objects read)
//   2. Panel and pointer flags
//   3. Limits and the running unit counter
//   4. The map: area, tile layers, obstacle tests, the main-building placement search
//   5. The year
//   6. Achievements, first-run flags and the new-game file
//   7. The shared spatial grid
//
// The fields are plain and public: the parts of the game that own a flag write it directly, and Lan
// checks nothing on their behalf.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/tile_layer.h"
#include "game/world/spatial_grid.h"

namespace game {

// The painted interior cells (`temp_center_grids`): a list in painting order in which a cell may
// stand more than once, with a count per cell beside it so that "is this cell listed?" stays cheap
// however much the player paints.
class CenterCellList {
 public:
  void push_back(eng::Vec2i c);
  // Takes out the first listing of `c`; false when it is not listed.
  bool remove_one(eng::Vec2i c);
  bool contains(eng::Vec2i c) const;
  size_t count(eng::Vec2i c) const;
  size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }
  void clear();
  const std::vector<eng::Vec2i>& cells() const { return cells_; }
  auto begin() const { return cells_.begin(); }
  auto end() const { return cells_.end(); }

 private:
  static uint64_t key(eng::Vec2i c) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
  }
  std::vector<eng::Vec2i> cells_;
  std::unordered_map<uint64_t, size_t> counts_;
};

class Lan : public eng::Node {
 public:
  Lan();
  ~Lan() override;
  // The one Lan of the running program (the last one made), or nullptr before it exists.
  static Lan* instance();

  void ready() override;
  // Nothing of Lan is saved; a dump of the world shows its flags, limits, counter, year and
  // achievements all the same.
  void shown_fields(eng::FieldArchive& ar) override;

  // ---- 1. spawn selection (the toolbar writes it, the spawner reads it)
  std::optional<int> 生成数字;   // key of the spawn table; none while nothing is selected
  bool 生成单位 = false;         // spawn kind "单位" (cultivators)
  bool 生成怪物单位 = false;     // spawn kind "怪物"
  bool 生成一次性伤害 = false;   // spawn kind "一次性"
  std::string 当前选中类型;      // "单位", "怪物", "一次性" while a kind is selected, "" otherwise
  bool 选中兽巢 = false;         // a press on the map places a beast nest

  // terrain and tool flags
  bool 地块已选择 = false;       // a terrain brush is selected: presses on the map paint
  bool 选中单位信息 = false;     // info tool
  bool 选中显示星标 = false;     // star-mark tool
  bool 选中恢复生命 = false;     // heal tool
  bool 选中更改姓名 = false;     // rename tool
  bool 选中增加寿命 = false;     // add-lifespan tool
  bool 选中显示旗帜 = false;     // flag tool: buildings starting up now show their flag at once
  bool 正在显示旗帜 = false;     // the faction flags are on show; only its own toggle changes it
  bool 选中显示天骄榜 = false;   // the ranking's flag; nothing leaves it true

  // Tool toggles: each flips its own flag, then clears the spawn selection, the brush, the nest
  // tool and every other tool flag. Pressing a tool twice switches it off.
  void 选中单位信息面板();
  void 选中显示星标ui();
  void 选中更改姓名按钮();
  void 选中恢复生命按钮();
  void 选中增加寿命按钮();
  void 选中显示旗帜按钮();  // flips 正在显示旗帜 too
  void 选中兽巢按钮();
  void 选中显示天骄榜按钮();  // keeps no flag: clears its own with the rest

  // Clearing operations.
  void 关闭所有按钮选项();  // spawn selection, nest, brush, every tool flag (not 正在显示旗帜)
  void 关闭功能按钮();      // every tool flag and the nest tool
  void 关闭生成单位按钮();  // the spawn selection and the nest tool
  void 关闭地形按钮();      // the brush

  // ---- 2. panel and pointer flags
  bool 进入ui = false;        // a panel is open; the camera ignores input meanwhile
  bool 鼠标进入UI = true;     // kept for the hover areas; nothing reads it
  bool 边界禁止添加 = true;   // likewise
  void 鼠标进入() { 鼠标进入UI = false; }
  void 鼠标退出() { 鼠标进入UI = true; }
  void 鼠标进入边界() { 边界禁止添加 = false; }
  void 鼠标退出边界() { 边界禁止添加 = true; }

  // ---- 3. limits and the counter
  int 全局单位数量限制 = 800;  // cultivator spawns refused above this many members of "全局单位"
  int 全局怪物数量限制 = 200;  // spawns of kind "怪物" refused above this many
  // Raised by every creator, lowered by every death; drifts from the true count across loads.
  int 当前全局单位数量 = 0;

  // ---- 4. the map
  static constexpr eng::Rect2 kMapArea{-640.f, -1024.f, 3776.f, 2432.f};
  eng::Rect2 地图区域 = kMapArea;  // the placeable world, left/top edges in, right/bottom out
  eng::Ref<eng::TileMapLayer> 墙体图层;  // the terrain layer, handed over by the main scene
  eng::Ref<eng::TileMapLayer> 装饰层;    // the decoration layer, likewise
  // Terrain tiles that block: snow, sand, mountain, high peak and the three seas.
  std::vector<int> 墙体中心图块ID = {0, 4, 6, 8, 9, 10, 11};
  // Decoration tiles that block: the large trees.
  std::vector<int> 装饰中心图块ID = {0, 1, 3, 4, 6, 7, 9, 10};
  CenterCellList temp_center_grids;  // painted interior cells

  bool is_in_map(eng::Vec2 p) const;
  bool has_wall(eng::Vec2i cell) const;
  bool has_center_tile(eng::Vec2i cell) const;
  // With 半径 <= 0 the cell itself; otherwise its four edge neighbours (never the cell, never the
  // diagonals, whatever the radius).
  bool is_too_close_to_decorations(eng::Vec2i cell, int 半径 = 1) const;
  // A free cell centre 70 to 100 from `position` for a sect's main building; (0, 0) when none is found.
  eng::Vec2 随机建筑坐标(eng::Vec2 position, int 最大尝试次数 = 20);

  // ---- 5. the year
  int 当前年份数字 = 1;
  std::string 当前年份() const;  // "仙历第" + number + "年"

  // ---- 6. achievements and first-run flags
  bool 达成筑基成就 = false;
  bool 达成金丹成就 = false;  // unlocks the third monster kind
  bool 达成元婴成就 = false;  // unlocks the 聚气丹 pill
  bool 达成化神成就 = false;
  bool 新游戏 = true;         // the opening tutorial is due
  bool 按钮教程开关 = true;   // the per-button tutorials are on
  static constexpr const char* kNewGameFile = "new_game.save";
  // Writes the six flags to the new-game file (every call writes); false when the write failed.
  bool 保存数据();
  // Reads the new-game file into the six flags: no file gives a first run; an unreadable file or a
  // value of another kind changes nothing; a lone true/false is the first-run flag alone; a
  // dictionary gives each flag its key, a missing key (or one of the wrong kind) its default.
  void 读取数据();

  // ---- 7. the shared grid: never emptied, not even by a load
  SpatialGrid spatial_grid;

 private:
  void clear_all_but(bool* keep);
};

// The running Lan; every world object may rely on it existing.
inline Lan& lan() { return *Lan::instance(); }

}  // namespace game
