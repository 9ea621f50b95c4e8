// The world save and the achievement file.
//
// The save `游戏存档` (in the player's data folder) is one world file (engine/world_file.h: magic,
// format version, checksum, CBOR payload) holding the snapshot of the main scene:
//
//   "game"    "青萍岚汐": a file of this game, not merely of this engine
//   "layers"  the three tile layers' cells, by name (GrassLayer, WallLayer, 装饰层)
//   "parts"   the stored state (transform, visibility, tint, marks, saved fields) of the scene root and
//             of each of its own parts, by path below the root ("" is the root itself)
//   "nodes"   every node carrying "is_dynamic_unit", packed by engine/scene_archive.h
//
//   "texts"   the life logs' lines, each once: a log in "nodes" lists its lines by their numbers here
//
// A file is checked whole before any of it is used: one that is missing, cut short, damaged, of another
// version or not laid out as above is refused and nothing of the running world or of the global state
// changes. Writing goes to a temporary file renamed over the old one, so a failed save leaves the last
// good save in place; the snapshot is taken on the main thread, the compressing and writing run on
// the background writer (engine/background_writer.h), one save after the other.
//
// The achievement file "成就保存.cfg": section "成就", keys "达成筑基成就", "达成金丹成就",
// "达成元婴成就", "达成化神成就" (true/false).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/archive.h"
#include "engine/files.h"
#include "engine/world_file.h"
#include "game/world/save_bounds.h"

namespace game {

class 主场景;

inline constexpr const char* kWorldSaveFile = "游戏存档";
inline constexpr const char* kAchievementFile = "成就保存.cfg";
inline constexpr const char* kAchievementSection = "成就";
inline constexpr const char* kWorldGameTag = "青萍岚汐";

// The saved objects of a world counted by prefab against what a save may hold: "" when within it,
// else what is too many. One table serves the load (a file past it is refused) and the spawner
// (`判定放置`: a placement that would take the world past it places nothing, and stops short of the
// cap by what the world makes of itself).
// `单位数`, when given, learns how many units the list holds.
std::string 存档数量超限(const std::map<std::string_view, size_t>& per_prefab, bool 判定放置, size_t* 单位数 = nullptr);

// How many units (cultivators, outlaws, monsters) any file may hold.
size_t 存档单位上限();

// How many shared texts of the life logs any file may list, told before its objects are counted: a
// unit's log keeps 生平日志::上限 lines, each text numbered only when a log holds it, so no more than
// that for each unit a file may hold (the load then holds a file to its own units' share).
size_t 存档文本上限();

// The snapshot of a running main scene, as a json tree (tests, small tools) or straight as the
// file's CBOR payload (the save button: no tree in between, the life logs' shared lines once).
nlohmann::json 打包世界(主场景& scene);
std::string 打包世界字节(主场景& scene);
// The same payload in its two halves. 拍下世界 takes from the live world what the save needs, on the
// main thread: the bytes of everything but the life logs, and each log as the blocks of its lines
// (a handle each; what they hold the world never changes). 完成快照 makes the payload of it on any
// thread (the logs' lines numbered among the file's texts, one snapshot at a time); the snapshot is
// let go of on the main thread again (it shares the logs' lines with the world).
struct 世界快照 {
  std::string bytes;
  eng::LaterValues later;
  // Why the world's own load would refuse what was taken (a rule of the load broken by the live
  // world), or empty: a snapshot with a refusal is never written.
  std::string refusal;
};
世界快照 拍下世界(主场景& scene);
std::string 完成快照(const 世界快照& snap);
// Builds the saved scene (not yet started) from a checked payload, checking every object as it is
// made: a file that is not this game's, a damaged map layer or scene part, an object under a parent
// the game never fills, of a prefab this build does not have, with a transform beyond the world's
// extent or a record its own class refuses, or a tile far off the map, refuses the whole file
// (nullptr, `why` says what). Nothing of the running world is touched either way.
std::unique_ptr<主场景> 由存档构建主场景(std::string_view payload, std::string* why = nullptr);

// Reading the save: the file's container checked whole (header, checksum, every CBOR item); its
// payload then goes to 由存档构建主场景.
struct 读档结果 {
  enum Status { 可用, 无存档, 无法读取 };
  Status status = 无存档;
  std::string why;
  eng::WorldPayload 数据;  // the CBOR payload when 可用
  nlohmann::json json() const;  // the payload as a tree (null unless 可用)
};
读档结果 读取世界存档();
// The save button's write: the snapshot now, compressing and writing in the background. Returns the
// outcome when the writer runs on this thread, nothing when it was queued (a failure then comes
// back through the writer's results, tagged kWorldSaveTag).
std::optional<eng::WriteResult> 保存世界存档(主场景& scene);
// A payload given as a tree (tests, tools), written and waited for.
eng::WriteResult 写入世界存档(const nlohmann::json& payload);
inline constexpr const char* kWorldSaveTag = "游戏存档";
inline constexpr const char* kAchievementTag = "成就";
inline constexpr const char* k存档失败 = "存档失败";
inline constexpr const char* k成就存档失败 = "成就存档失败";
bool 存档存在();
// Waits until every save handed to the background has reached the disk (or failed).
void 等待存档写完();

// Readies what a load's threads take memory from, so that the first load of a run is as quick as
// the next; called once, while the opening plays.
void 备好读档线程();
// Moves a save that was refused aside ("游戏存档.无法读取", then ".2", ... never over an earlier one),
// so nothing written later replaces it; false when there was nothing to move or it could not be.
bool 存档另存();
inline constexpr const char* kRefusedSaveSuffix = ".无法读取";

// The achievement file: write the four flags of the global state (through the background writer:
// nothing returned when queued), or read them back (a missing key, or one of the wrong kind, reads
// false). false when the file could not be written or read.
std::optional<bool> 写成就文件();
bool 读成就文件();

}  // namespace game
