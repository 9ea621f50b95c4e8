// The sect main building: `建筑主建筑` (factions one to five) and its demonic twin `魔建筑主建筑`
// (factions six to eight). The building is the sect: it names it, wears the faction's roof colour and
// flag, keeps the chronicle, the treasury, the rank, the growth caps and the war state, and feeds the
// sect panel when the player presses it with the info tool.
//
// Index
//   1. (The faction identity table is in building_look.h)
//   2. 主建筑档案: what differs between the two kinds (prefab, known factions, name tables, wording)
//   3. 建筑主建筑: the record (identity, target, growth, treasury, war and peace, chronicle), its
//      parts and timers, start-up, identity, name, chronicle, realm counts, the press, the flags
//   4. Prefab registration
//
// The spawner adds a fresh building to the world and only then, in the same frame, gives it its
// groups, its position and its founder's school; so the start-up waits one frame before it reads any
// of them. A reloaded building rebuilds its groups, its grid entry and its look from saved fields.
//
// The workshop rings, recruitment, treasury and rank (sect_growth.cpp), border friction, war, peace and
// the fall of a sect are driven by this building's timers; a hit and the vanishing are the shared
// building damage (building_damage.h), the look is shared with the workshops (building_look.h).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"
#include "engine/archive.h"
#include "engine/input.h"
#include "engine/node.h"
#include "game/units/sect_contracts.h"
#include "engine/sprite.h"
#include "engine/task.h"
#include "engine/timer.h"
#include "game/ui/flags.h"
#include "game/ui/panels.h"
#include "game/world/contracts.h"
#include "game/sects/building_damage.h"
#include "game/sects/building_look.h"

namespace game {

// ---- 2. the two kinds ------------------------------------------------------------------------------

struct 主建筑档案 {
  std::string_view 名称;      // node name: "建筑主建筑" or "魔建筑主建筑"
  std::string_view 预制键;    // "建筑/建筑主建筑" or "建筑/魔建筑主建筑"
  bool 魔修 = false;          // the demonic look, and its peace count (Algorithms of the peace ticks)
  int 已知势力数 = 5;         // identity rows it knows: factions one to five, or one to eight
  std::span<const std::string_view> 门派前名;
  std::span<const std::string_view> 门派后辍;
  std::string_view 受击日志;  // the chronicle line of every hit
  std::string_view 扩展范围日志;  // the ring step's line (the demonic hall writes it without "。")
  // The war-cost lines: a line with two blanks takes the number of wars, then the cost.
  std::span<const std::string_view> 战争消耗短语;
  std::span<const std::string_view> 边界摩擦短语;
};
const 主建筑档案& 宗门主建筑档案();
const 主建筑档案& 魔修主建筑档案();

inline constexpr std::string_view k建筑主建筑预制体 = "建筑/建筑主建筑";
inline constexpr std::string_view k魔建筑主建筑预制体 = "建筑/魔建筑主建筑";

// ---- 3. the building -------------------------------------------------------------------------------

class 建筑主建筑 : public 受损建筑, public 势力旗帜接收者, public 上缴接收者 {
 public:
  explicit 建筑主建筑(const 主建筑档案& 档案 = 宗门主建筑档案());
  ~建筑主建筑() override;
  const 主建筑档案& 档案() const { return *档案_; }

  // ======== identity (saved) ========
  bool 已初始化 = false;               // the founding start-up has run; a load takes the reload path
  int 势力单位类型 = 0;                // the founder's spawn key: chooses the school of the recruits
  std::string 门派名;                  // the sect's name, drawn at founding
  std::string 当前势力主建筑 = "空";   // own main-building group ("一号势力主建筑" ...)
  std::string 当前势力 = "空";         // the faction's building group ("一号势力建筑" ...)
  std::string 当前势力单位;            // the faction's member group ("一号势力单位" ...)
  std::string 宣战势力;                // the member operation that tells an enemy of this faction's war
  std::string 和谈势力;                // the member operation that tells a former enemy of its peace
  bool 当前势力已确定 = false;         // the identity was found; border friction waits for it
  // The groups its creator gave it, when it was saved before it could read them (before its first
  // frame): joined again at the load, so that it founds the same faction.
  std::vector<std::string> 存档分组;

  // ======== target: 血量 200 (saved), 总灵石 200, 修为 10, 角色名 "宗门主建筑", 碰撞矩形 empty ========

  // ======== growth (saved) ========
  int 当前建筑索引 = 0;              // the kind of the next workshop, 0 ... 7
  int 扩大辐射范围 = 0;              // workshops placed since the last ring reset
  int 随机距离1 = 90, 随机距离2 = 110;  // the ring's radius range for workshops and recruits
  eng::Vec2 最终位置;                // the latest workshop site that passed the terrain tests
  int 当前建筑阈值 = 10, 当前单位阈值 = 10;  // caps on buildings and members
  bool 允许新增建筑 = true, 允许新增单位 = true;
  int 建筑时间 = 15, 单位时间 = 10;  // seconds: periods of "扩展建筑范围" and "增加成员"
  // What a save may hold of those: the rings widen to 440..510 at most, the periods are 10 to 40 s.
  static constexpr int k最远环距 = 2000, k最长周期 = 3600;
  int 建筑数量 = 0, 单位数量 = 0;    // counts of the last growth check
  bool 需要快速补充建筑 = false, 需要快速补充单位 = false;

  // ======== treasury and rank (saved) ========
  int64_t 门派资源 = 0;              // never below 0
  std::string 门派等级 = "新立";
  static bool 是门派等级(std::string_view 等级);  // one of the ranks a sect rises through
  int64_t 门派等级上限 = 2000;       // the next rank's threshold (24000 at the top)
  int64_t 消耗资源量 = 0;            // war cost per tick
  int64_t 上一次消耗量 = 0;

  // ======== war and peace (saved); index 0 = faction one ========
  std::array<bool, 8> 与势力战争{true, true, true, true, true, true, true, true};  // 与一号势力战争 ...
  std::array<bool, 8> 向势力开战了{};     // 向一号开战了 ...: at war with that faction
  std::array<bool, 8> 势力随机和谈{};     // 一号势力随机和谈 ...: peace attempts open
  std::array<int, 8> 和谈执行次数{};      // 一号和谈执行次数 ...
  std::array<std::string, 8> 势力单位组{"一号势力单位", "二号势力单位", "三号势力单位", "四号势力单位",
                                        "五号势力单位", "六号势力单位", "七号势力单位", "八号势力单位"};  // 一号势力 ...
  std::vector<std::string> 宣战与停战列表;  // names of the sects at war with this one (the panel's list)
  std::vector<int> 宣战与停战势力;         // the faction (1 ... 8) of each entry: names are not unique
  int 和谈概率值 = 3;
  std::string 和谈;                       // the argument passed with the peace operations
  static constexpr int 最大执行次数 = 5;

  // ======== chronicle and counts ========
  std::vector<std::string> 宗门日志记录数组;  // saved: at most 1000 lines, oldest first
  static constexpr size_t 日志上限 = 1000;
  int 练气数量 = 0, 筑基数量 = 0, 金丹数量 = 0, 元婴数量 = 0, 化神数量 = 0;  // plain
  int 门派总人数 = 0;                          // plain
  bool 主建筑教程开关 = true;                  // saved: the tutorial hint is still on

  // ======== links (plain, found at start-up) ========
  eng::Ref<eng::Node> 场景根节点;  // the main scene
  eng::Ref<eng::Node> 单位根;      // the spawner node, parent of the workshops

  // ======== parts ========
  // The shared look (roof, pictures, plate, flag, 动画 with "建造建筑", "点击动画" and
  // "生成单位建筑动画"), the tutorial hint and the eight timers.
  struct 节点表 : 建筑外观 {
    世界文字* 主建筑新手教程 = nullptr;
    eng::AnimationPlayer* 教程动画 = nullptr;
    eng::Timer *扩展建筑范围 = nullptr, *增加成员 = nullptr, *检测所属组 = nullptr, *慢速循环 = nullptr;
    eng::Timer *传递战争 = nullptr, *和谈定时 = nullptr, *扩张及增兵定时 = nullptr, *消耗资源定时 = nullptr;
  };
  节点表 节点;

  // ======== start-up and the archive ========
  void ready() override;
  void saved_fields(eng::FieldArchive& ar) override;
  void input(eng::InputEvent& ev) override;

  // ======== identity, name, chronicle, counts ========
  void 检查组();
  void 随机门派名();
  void 传递门派名称();
  void 添加日志(std::string_view 内容);
  void 统计境界数量();
  // The sect panel's 11 keys as they stand now.
  面板字典 门派参数() const;
  // The faction this building belongs to, 1 ... 8, or 0 before its identity is found.
  int 势力号() const;

  // ======== the press and the flags ========
  void _on_texture_button_button_down();
  void 显示势力旗帜() override;
  void 隐藏势力旗帜() override;

  // ======== timers ========
  void _on_扩展建筑范围_timeout();
  void _on_增加成员_timeout();
  void _on_检测所属组_timeout() { 检查组(); }
  void _on_慢速循环_timeout();
  void _on_传递战争_timeout();
  void _on_和谈定时_timeout() {}  // its tick changes nothing
  void _on_扩张及增兵定时_timeout() { 扩张增兵(); }
  void _on_消耗资源定时_timeout();

  // ======== workshop rings, recruitment and growth caps ========
  void 生成子建筑圈();                      // one workshop attempt
  void 扩展范围();                          // the ring step after a workshop
  void 增加血量();                          // the heal step
  void 随机增加宗门成员位置();              // one recruitment attempt
  void 记录招收弟子大典日志();
  void 扩张增兵();                          // the growth check
  void 提升势力瓶颈(int 建筑数量);          // one cap step, when a row of the cap table holds
  void 记录预知瓶颈日志(int 当前建筑阈值, int 当前单位阈值, int 所需建筑数量, int 所需资源);

  // ======== treasury, rank and war costs ========
  void 接收单位上缴(int64_t 上缴) override;  // a member's tithe
  void 记录上缴灵石日志(int64_t 上缴数量);
  void 门派晋级();                          // the rank check: at most one step a call
  void 记录门派晋升日志(std::string_view 当前门派, std::string_view 新等级);
  void 确认消耗资源量();                    // the war cost of this tick
  void 开战消耗资源();
  void 记录战争消耗日志(int64_t 消耗量);

  // ======== border friction, war, peace and the fall ========
  void 检测势力重叠(int 距离数值);          // border friction near the border point
  void 记录边界摩擦日志(const std::string& 敌方门派名);
  void 传递战争();                          // the war broadcasts
  void 与势力随机战争概率(int 势力号);      // 与一号势力随机战争概率 ...: the war step toward a faction
  void 宣战随机日志(const std::string& 敌方门派);
  void 与势力随机和谈概率(int 势力号);      // 与一号势力随机和谈概率 ...: the peace step toward a faction
  void 记录和谈日志(const std::string& 敌方门派);
  void 无敌人时和谈();                      // peace with factions whose main building is gone
  void 宗门败亡时通知除名();                // tells every standing hall of this sect's fall
  void 记录消灭宗门日志(const std::string& 敌方门派名);
  // A fallen faction: this hall and its members end their war with it at once.
  void 敌派已灭(int 势力号);
  // The war list by faction: an entry is added once per faction and struck out by its faction.
  void 列表加入(int 势力号, const std::string& 名);
  void 列表移除(int 势力号, std::string_view 名);
  // Where border friction is measured from: the latest site, or the hall before it has one.
  eng::Vec2 边界点() const;
  void exit_tree() override;

 protected:
  void 受击记录() override;  // "宗门遭受攻击。" (the demonic hall: "宗门遭受重创。")
  void 倒塌通知() override;  // the fall is mourned by every standing hall

 private:
  eng::Task<> 启动流程();
  void 取链接();
  void 创立();
  void 重载();
  eng::Vec2 环上随机点();
  // The members' calls a broadcast or a peace queues for the end of the frame.
  struct 帧末调用 {
    enum 类别 : uint8_t { 己方宣战, 敌方宣战, 己方和谈 } 类;
    uint8_t 势力;
  };
  void 排入帧末(帧末调用::类别 k, int 势力号);
  void 执行帧末();
  std::vector<帧末调用> 帧末队列_;
  void 播报(const std::string& line);  // a news line: the chronicle and the banner  // a point of the current ring (workshops and recruits)
  void 重新入组();  // the groups of a reloaded building, from its saved fields
  void 搭建场景();

  const 主建筑档案* 档案_;
};

// ---- 4. prefabs ------------------------------------------------------------------------------------
// Registers `建筑/建筑主建筑` and `建筑/魔建筑主建筑`.
void 注册主建筑预制体();

}  // namespace game
