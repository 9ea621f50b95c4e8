/*
 * Keeps the shared flags, answers questions about map cells and moves the first-run flags to and
 * from disk. The constructor registers the object for instance(), and ready() loads the new-game
 * file. The tool toggles all end in clear_all_but, which resets the competing selections. The
 * building search combines the map area with has_wall and has_center_tile. 保存数据 hands encoded
 * bytes to the background writer, and 读取数据 waits for that writer before it reads.
 */
#include "game/world/lan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/archive.h"
#include "engine/background_writer.h"
#include "engine/dict_store.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/tree.h"
#include "game/world/file_notice.h"

namespace game {

using eng::Vec2;
using eng::Vec2i;
using json = nlohmann::json;

// ---- the painted interior cells ----------------------------------------------------------------

void CenterCellList::push_back(Vec2i c) {
  // The list and the counts must change together: contains() and count() look at the counts alone,
  // while size() and iteration use the list.
  cells_.push_back(c);
  ++counts_[key(c)];
}

// The count decides whether the cell is listed, so an unlisted cell costs no search of the list.
// For a cell painted twice, the first call lowers its count to 1 and contains() stays true; the
// second erases the entry. An entry must not linger at 0, since contains() tests only for its
// presence.
bool CenterCellList::remove_one(Vec2i c) {
  auto it = counts_.find(key(c));
  if (it == counts_.end()) return false;
  auto pos = std::find(cells_.begin(), cells_.end(), c);
  if (pos != cells_.end()) cells_.erase(pos);
  if (--it->second == 0) counts_.erase(it);
  return true;
}

bool CenterCellList::contains(Vec2i c) const { return counts_.count(key(c)) != 0; }

size_t CenterCellList::count(Vec2i c) const {
  auto it = counts_.find(key(c));
  return it == counts_.end() ? 0 : it->second;
}

void CenterCellList::clear() {
  cells_.clear();
  counts_.clear();
}

// ---- life ---------------------------------------------------------------------------------------

namespace {
// Returned by reference so that the constructor and destructor can assign it; as a function-local
// static it is set up on first use.
Lan*& current_lan() {
  static Lan* l = nullptr;
  return l;
}
}  // namespace

Lan::Lan() : eng::Node("Lan") { current_lan() = this; }

Lan::~Lan() {
  // The test matters when a newer Lan has already registered itself: destroying the older one must
  // leave the newer pointer in place.
  if (current_lan() == this) current_lan() = nullptr;
}

Lan* Lan::instance() { return current_lan(); }

void Lan::ready() {
  // A write killed half-way leaves its temporary beside the file it was to replace: tidied away here,
  // at the start of the program, before anything reads or writes there.
  eng::remove_stale_temporaries(eng::user_data_dir());
  读取数据();
}

void Lan::shown_fields(eng::FieldArchive& ar) {
  // 1. spawn selection and tool flags
  nlohmann::json 数字 = 生成数字 ? nlohmann::json(*生成数字) : nlohmann::json();
  // The optional is dumped through a JSON copy, which is null while nothing is selected.
  ar.field("生成数字", 数字);
  ar.field("当前选中类型", 当前选中类型);
  ar.field("生成单位", 生成单位);
  ar.field("生成怪物单位", 生成怪物单位);
  ar.field("生成一次性伤害", 生成一次性伤害);
  ar.field("选中兽巢", 选中兽巢);
  ar.field("地块已选择", 地块已选择);
  ar.field("选中单位信息", 选中单位信息);
  ar.field("选中显示星标", 选中显示星标);
  ar.field("选中恢复生命", 选中恢复生命);
  ar.field("选中更改姓名", 选中更改姓名);
  ar.field("选中增加寿命", 选中增加寿命);
  ar.field("选中显示旗帜", 选中显示旗帜);
  ar.field("正在显示旗帜", 正在显示旗帜);
  ar.field("选中显示天骄榜", 选中显示天骄榜);
  // 2. panel and pointer flags
  ar.field("进入ui", 进入ui);
  ar.field("鼠标进入UI", 鼠标进入UI);
  ar.field("边界禁止添加", 边界禁止添加);
  // 3. limits and the counter
  ar.field("全局单位数量限制", 全局单位数量限制);
  ar.field("全局怪物数量限制", 全局怪物数量限制);
  ar.field("当前全局单位数量", 当前全局单位数量);
  // Only the number of listings goes into the dump, so a cell painted twice counts twice.
  int 内部格数 = int(temp_center_grids.size());
  ar.field("temp_center_grids数", 内部格数);
  // 5. the year; 6. achievements and first-run flags
  ar.field("当前年份数字", 当前年份数字);
  ar.field("达成筑基成就", 达成筑基成就);
  ar.field("达成金丹成就", 达成金丹成就);
  ar.field("达成元婴成就", 达成元婴成就);
  ar.field("达成化神成就", 达成化神成就);
  ar.field("新游戏", 新游戏);
  ar.field("按钮教程开关", 按钮教程开关);
}

// ---- tool toggles -------------------------------------------------------------------------------

void Lan::clear_all_but(bool* keep) {
  // The kept flag is among those about to be cleared, so its value is set aside first and put back
  // afterwards. A null pointer keeps nothing.
  const bool kept = keep ? *keep : false;
  关闭所有按钮选项();
  if (keep) *keep = kept;
}

// The flip has to come before the clearing. From false, the flag becomes true, is remembered,
// cleared with the rest and restored to true; from true it becomes false and is restored as false,
// which leaves no tool selected. The toggles below work the same way.
void Lan::选中单位信息面板() {
  选中单位信息 = !选中单位信息;
  clear_all_but(&选中单位信息);
}
void Lan::选中显示星标ui() {
  选中显示星标 = !选中显示星标;
  clear_all_but(&选中显示星标);
}
void Lan::选中更改姓名按钮() {
  选中更改姓名 = !选中更改姓名;
  clear_all_but(&选中更改姓名);
}
void Lan::选中恢复生命按钮() {
  选中恢复生命 = !选中恢复生命;
  clear_all_but(&选中恢复生命);
}
void Lan::选中增加寿命按钮() {
  选中增加寿命 = !选中增加寿命;
  clear_all_but(&选中增加寿命);
}
void Lan::选中显示旗帜按钮() {
  选中显示旗帜 = !选中显示旗帜;
  // This flag is outside what clear_all_but resets, so the flip needs no saving and lasts when
  // another tool is chosen.
  正在显示旗帜 = !正在显示旗帜;
  clear_all_but(&选中显示旗帜);
}
void Lan::选中兽巢按钮() {
  选中兽巢 = !选中兽巢;
  clear_all_but(&选中兽巢);
}
void Lan::选中显示天骄榜按钮() { clear_all_but(nullptr); }

void Lan::关闭所有按钮选项() {
  关闭生成单位按钮();
  关闭功能按钮();
  关闭地形按钮();
}

void Lan::关闭功能按钮() {
  选中单位信息 = false;
  选中显示星标 = false;
  选中恢复生命 = false;
  选中更改姓名 = false;
  选中增加寿命 = false;
  选中显示旗帜 = false;
  选中显示天骄榜 = false;
  选中兽巢 = false;
}

void Lan::关闭生成单位按钮() {
  生成单位 = false;
  生成怪物单位 = false;
  生成一次性伤害 = false;
  生成数字.reset();
  当前选中类型.clear();
  // The nest tool is cleared here as well as in 关闭功能按钮, so calling either one alone is enough to
  // drop it.
  选中兽巢 = false;
}

void Lan::关闭地形按钮() { 地块已选择 = false; }

// ---- the map ------------------------------------------------------------------------------------

bool Lan::is_in_map(Vec2 p) const { return 地图区域.has_point(p); }

// A cell blocks when its source id stands in the list belonging to that layer; the same id can
// block in one layer and not in the other. A layer that has not been handed over is skipped, so
// with neither present the answer is false.
bool Lan::has_wall(Vec2i cell) const {
  if (auto* wall = 墙体图层.get()) {
    const int s = wall->get_cell_source_id(cell);
    if (s >= 0 && std::find(墙体中心图块ID.begin(), 墙体中心图块ID.end(), s) != 墙体中心图块ID.end()) return true;
  }
  if (auto* deco = 装饰层.get()) {
    const int s = deco->get_cell_source_id(cell);
    if (s >= 0 && std::find(装饰中心图块ID.begin(), 装饰中心图块ID.end(), s) != 装饰中心图块ID.end()) return true;
  }
  return false;
}

bool Lan::has_center_tile(Vec2i cell) const {
  // Any tile in the decoration layer counts here, whereas has_wall looks only for the listed ones.
  if (auto* deco = 装饰层.get(); deco && deco->grid.has_cell(cell)) return true;
  return temp_center_grids.contains(cell);
}

bool Lan::is_too_close_to_decorations(Vec2i cell, int 半径) const {
  if (半径 <= 0) return has_center_tile(cell);
  static constexpr Vec2i kSides[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (Vec2i d : kSides)
    if (has_center_tile(cell + d)) return true;
  return false;
}

// Each try picks a whole distance from 70 to 100 and a random angle, then rejects the point in
// turn for lying outside the map, for a blocking cell and for crowding. Distance 80 at angle 0
// tests position + (80, 0). Callers must treat (0, 0) as no place found.
Vec2 Lan::随机建筑坐标(Vec2 position, int 最大尝试次数) {
  static eng::Random fallback;  // only for a Lan outside any tree (never in the game)
  eng::Random& rng = tree() ? tree()->rng() : fallback;
  const eng::TileMapLayer* wall = 墙体图层.get();
  const eng::TileGrid plain(16);  // the cell arithmetic when no terrain layer has been handed over
  const eng::TileGrid& cells = wall ? wall->grid : plain;
  for (int i = 0; i < 最大尝试次数; ++i) {
    const auto r = static_cast<float>(rng.randi_range(70, 100));
    const auto a = static_cast<float>(rng.randf() * 2.0 * std::numbers::pi);
    const Vec2 candidate = position + Vec2{std::cos(a) * r, std::sin(a) * r};
    if (!is_in_map(candidate)) continue;
    const Vec2i cell = cells.local_to_map(candidate);
    if (has_wall(cell)) continue;
    bool crowded = false;
    // Looks at the cell and its eight neighbours, so one painted or decorated cell touching even
    // at a corner rejects the spot. The loops stop at the first hit.
    for (int dx = -1; dx <= 1 && !crowded; ++dx)
      for (int dy = -1; dy <= 1 && !crowded; ++dy) crowded = has_center_tile(cell + Vec2i{dx, dy});
    if (crowded) continue;
    // The centre of the cell is returned rather than the point drawn, so the final distance can
    // fall slightly outside 70 to 100.
    return cells.map_to_local(cell);
  }
  return {0, 0};
}

// ---- the year -----------------------------------------------------------------------------------

std::string Lan::当前年份() const { return "仙历第" + std::to_string(当前年份数字) + "年"; }

// ---- the new-game file --------------------------------------------------------------------------

bool Lan::保存数据() {
  auto path = eng::user_data_file(kNewGameFile);
  if (!path) return false;
  json d = json::object();
  d["新游戏"] = 新游戏;
  d["筑基"] = 达成筑基成就;
  d["金丹"] = 达成金丹成就;
  d["元婴"] = 达成元婴成就;
  d["化神"] = 达成化神成就;
  d["按钮开关"] = 按钮教程开关;
  // Written off the world step (a breakthrough calls this): the bytes now, the disk later.
  std::string bytes;
  try {
    bytes = eng::encode_stored_value(d);
  } catch (const std::exception&) {
    return false;
  }
  // The bytes move into the callback, so flags changed after this call do not alter a write that
  // is still queued.
  auto r = eng::BackgroundWriter::instance().write(*path, [b = std::move(bytes)] { return b; }, "new_game");
  // An empty result counts as success; false here needs a result that reports failure.
  return !r || r->ok;
}

void Lan::读取数据() {
  eng::BackgroundWriter::instance().wait_idle();  // a write still on its way is what the file holds
  auto path = eng::user_data_file(kNewGameFile);
  if (!path) return;
  const eng::StoredValueResult r = eng::read_stored_value(*path);
  // A missing file resets all six flags, even those already set in memory, unlike an unreadable
  // one, which leaves them alone.
  if (r.status == eng::StoredValueResult::Missing) {
    新游戏 = true;
    达成筑基成就 = 达成金丹成就 = 达成元婴成就 = 达成化神成就 = false;
    按钮教程开关 = true;
    return;
  }
  // There but unreadable, or holding neither form the game writes: the flags stand.
  if (!r.ok() || !(r.value.is_boolean() || r.value.is_object())) {
    告知文件无法读取(*path, k新游戏记录无法读取, r.ok() ? "neither a flag nor a table of flags" : r.message);
    return;
  }
  if (r.value.is_boolean()) {
    // The other five flags keep the values they had before the call.
    新游戏 = r.value.get<bool>();  // the older file: the first-run flag alone
    return;
  }
  // A key holding anything but true/false counts as missing.
  auto flag = [&](const char* k, bool def) {
    auto it = r.value.find(k);
    return it != r.value.end() && it->is_boolean() ? it->get<bool>() : def;
  };
  新游戏 = flag("新游戏", true);
  达成筑基成就 = flag("筑基", false);
  达成金丹成就 = flag("金丹", false);
  达成元婴成就 = flag("元婴", false);
  达成化神成就 = flag("化神", false);
  // A table without this key turns the button tutorials off, while having no file at all turns
  // them on.
  按钮教程开关 = flag("按钮开关", false);
}

}  // namespace game
