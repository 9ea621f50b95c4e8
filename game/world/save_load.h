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
// A file is checked whole before any of it is used: one that is missing, cut short, damaged, of another
// version or not laid out as above is refused and nothing of the running world or of the global state
// changes. Writing goes to a temporary file renamed over the old one, so a failed save leaves the last
// good save in place.
//
// The achievement file "成就保存.cfg": section "成就", keys "达成筑基成就", "达成金丹成就",
// "达成元婴成就", "达成化神成就" (true/false).
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/world_file.h"

namespace game {

class 主场景;

inline constexpr const char* kWorldSaveFile = "游戏存档";
inline constexpr const char* kAchievementFile = "成就保存.cfg";
inline constexpr const char* kAchievementSection = "成就";
inline constexpr const char* kWorldGameTag = "青萍岚汐";

// The snapshot of a running main scene.
nlohmann::json 打包世界(主场景& scene);
// Whether a payload is a world this build can rebuild; `why` says what is wrong when it is not.
bool 世界存档可用(const nlohmann::json& payload, std::string* why = nullptr);
// Builds the saved scene (not yet started) from a payload that passed 世界存档可用, checking every
// object as it is made: an object under a parent the game never fills, of a prefab this build does
// not have, with a transform beyond the world's extent or a record its own class refuses, or a tile
// far off the map, refuses the whole file (nullptr, `why` says what). Nothing of the running world is
// touched either way.
std::unique_ptr<主场景> 由存档构建主场景(const nlohmann::json& payload, std::string* why = nullptr);

// Reading the save whole: the file's result, then the layout check. `payload` is filled only when the
// save can be loaded.
struct 读档结果 {
  enum Status { 可用, 无存档, 无法读取 };
  Status status = 无存档;
  std::string why;
  nlohmann::json payload;
};
读档结果 读取世界存档();
eng::WriteResult 写入世界存档(const nlohmann::json& payload);
bool 存档存在();
// Moves a save that was refused aside ("游戏存档.无法读取", then ".2", ... never over an earlier one),
// so nothing written later replaces it; false when there was nothing to move or it could not be.
bool 存档另存();
inline constexpr const char* kRefusedSaveSuffix = ".无法读取";

// The achievement file: write the four flags of the global state, or read them back (a missing key,
// or one of the wrong kind, reads false). false when the file could not be written or read.
bool 写成就文件();
bool 读成就文件();

}  // namespace game
