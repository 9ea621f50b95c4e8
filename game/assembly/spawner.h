// `单位根节点`: the spawner. It stands at the world origin directly under the main scene and is the
// parent of everything placed and spawned, so a child's position is its world position. It turns a
// press on the map into a spawn of what the toolbar selected in Lan, keeps the spawn table
// `group_map`, holds the eight faction slots that cultivator placement uses and frees the slot of a
// fallen sect, sends the birds across the sky, lets a few insects wander and shows its refusals as
// hint words.
//
// Index
//   1. The spawn table, and what a spawn does with a prefab this world cannot place
//   2. 单位根节点: faction slots, press handling, the four kinds of spawn, birds and insects, the
//      faction watch, hint word and hint box
//   (cultivator placement and sect founding: placement.h / placement.cpp)
//
// Every object is placed the same way: made from its prefab, given its position, added under the
// spawner (its start-up runs at once) and marked "is_dynamic_unit" for the save. Whatever the spawner
// does to it afterwards (groups, fields) comes after its start-up. Main buildings and nests get their
// position only after they have been added.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/timer.h"
#include "game/assembly/main_scene.h"

namespace game {

// ---- 1. the spawn table ------------------------------------------------------------------------------

// The empty marker: an object that joins nothing and draws nothing. No entry places it; it stays
// registered so that a world saved while entries still placed it loads as it was.
inline constexpr std::string_view k空预制体 = "已完成人物/杂项单位/空";
// The hint word of a spawn whose object this world does not have.
inline constexpr std::string_view k敬请期待 = "敬请期待";

// One entry: a prefab, or two of which a spawn takes one at random.
struct 生成条目 {
  int 键 = 0;
  std::string_view 名;
  std::array<std::string_view, 2> 预制体{};
  int 数量 = 1;  // 1 or 2
};
// The table, by key (there are no keys 3 to 6).
std::span<const 生成条目> group_map();
const 生成条目* 查找生成条目(int 键);

// Whether a spawn may place the prefab: it is registered and is not the empty marker. A spawn of any
// other places nothing, joins and founds nothing, counts nothing and shows "敬请期待".
bool 可放置预制体(std::string_view 预制键);

// Registers what the spawner places of its own: the placeholder, the two main buildings, the chests
// and the gifts.
void 注册生成器预制体();

// ---- 2. the spawner ----------------------------------------------------------------------------------

class 单位根节点 : public eng::Node2D, public 飞鸟定时接收者 {
 public:
  单位根节点();

  // ---- faction slots (saved with the world); index 0 = faction one
  std::array<bool, 8> 势力已选择{true, true, true, true, true, true, true, true};  // true: free for a founder
  std::map<std::string, int> 势力单位类型限制;  // "一号势力" ... -> the founder's spawn key
  int 宗门数量限制 = 50;                        // not saved: the member cap of hand placement

  // What the spawner last said, for the headless checks (never saved).
  std::string 最近提示词;   // the last hint word
  std::string 最近提示框;   // the last sentence in the hint box
  int 禁止放置次数 = 0;     // refusal sounds played
  // The table the presses read: `group_map()`; a test may give its own.
  std::span<const 生成条目> 生成表 = group_map();
  const 生成条目* 查找条目(int 键) const;

  void saved_fields(eng::FieldArchive& ar) override;
  void ready() override;
  void input(eng::InputEvent& ev) override;

  // A press of a pointer button at a screen point, and the world point under it.
  void 处理按下(eng::Vec2 屏幕点, eng::Vec2 世界点);
  // Whether a screen point lies on the UI area `UI区域` or the close-all button `关闭所有按钮`.
  bool 在界面区域内(eng::Vec2 屏幕点) const;

  // ---- the kinds of spawn
  void 生成单位(int group, eng::Vec2 生成位置);      // kind "单位": placement.cpp
  void 生成怪物单位(int group, eng::Vec2 生成位置);  // kind "怪物"
  void 生成一次性伤害(int group, eng::Vec2 生成位置);  // kind "一次性"
  void 生成兽巢(eng::Vec2 position);                 // the nest tool: at most k兽巢上限 in the world
  static constexpr size_t k兽巢上限 = 5;
  void 生成飞鸟(std::string_view 场景, int 数量);
  void 生成小虫(int 数量);
  static constexpr int k小虫数量 = 4;
  // 随机生成一号主建筑 ... 随机生成八号主建筑: the faction's main building around `position`, with
  // `group` as its founder's key (placement.cpp).
  void 随机生成主建筑(int 势力号, eng::Vec2 position, int group);

  void 检测势力消亡();
  // Whether one more `预制键` placed by hand keeps the world within what a save may hold (the load's
  // own table of counts, save_load.h); when not, the hint "当前世界生灵过多..." and false.
  bool 存档容得下(std::string_view 预制键);
  void 播放提示词(std::string_view 提示词);
  void 显示提示框(std::string_view 句子);

  void _on_检测势力存在_timeout() { 检测势力消亡(); }
  void _on_飞鸟定时_timeout() override;

  static constexpr double k检测势力存在周期 = 3.0;

 private:
  // Position, then into the world (start-up), then marked for the save.
  eng::Node* 放置(std::unique_ptr<eng::Node> n, eng::Vec2 位置);
  // The prefab a spawn of the key takes (one of a pair at random); empty for a key without an entry,
  // and, after the hint word "敬请期待", for a prefab the world cannot place.
  std::string_view 选取预制键(int 键);
  eng::Node* 界面层() const;
  void 播放禁止音效();
  // The world's saved objects by prefab, counted at the first placement of a frame and kept up by
  // the placements after it in that frame (a wheel spun fast places many).
  std::map<std::string, size_t, std::less<>> 存档计数_;
  int64_t 存档计数帧_ = -1;
  // Adds a placed object to those counts when they are this frame's.
  void 计入本帧(eng::Node* placed);
  // The nests of the world: the members of "兽巢" and the nests placed that have not joined it yet
  // (a nest joins in the frame after its start-up, so a wheel spun fast would otherwise place past
  // the cap). The list keeps only the nests still waiting.
  size_t 兽巢数();
  std::vector<eng::Ref<eng::Node>> 未入组兽巢_;
};

// The spawner of the running scene (first member of "单位根节点" that is one), or nullptr.
单位根节点* 当前单位根节点();

}  // namespace game
