// The workshops of a sect: `建筑3号` (factions one to five) and the demonic `魔修建筑` (six to eight),
// one object for the eight kinds a main building places in turn (灵田坊, 灵石矿, 御兽坊, 坊市 or 黑市,
// 制符坊, 炼丹坊, 炼器坊, 炼阵坊 or 制阵坊). The main building gives a workshop its faction, its groups and
// its name before it enters the world; from then on the workshop lives on its own: it wears its
// faction's roof colour and flag, is where the members walk for their jobs (through its workshop
// group), can be struck, heals itself, and vanishes, leaving a chest, when it is destroyed or when its
// faction no longer has a main building.
//
// Index
//   1. The kinds: prefabs, names and workshop groups
//   2. 建筑3号: record, parts, start-up, timers, the press and the flags
//   3. Prefab registration
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "art/sprites.h"
#include "engine/archive.h"
#include "engine/input.h"
#include "engine/timer.h"
#include "game/sects/building_damage.h"
#include "game/sects/building_look.h"
#include "game/ui/flags.h"

namespace game {

// ---- 1. the kinds ----------------------------------------------------------------------------------

// Kind k (1 ... 8) of a sect's workshops; its group is the faction's building group + 组后缀.
struct 子建筑种类 {
  std::string_view 预制键;  // "建筑/建筑01号", "建筑/建筑2号" ... ("建筑/魔建筑01号" ... for the demonic sects)
  std::string_view 名称;    // "灵田坊" ...: the workshop's 角色名
  std::string_view 组后缀;  // "建筑1号" ...
  art::Building 图;
};
// The eight kinds in the order a sect builds them, of an ordinary or of a demonic sect.
const std::array<子建筑种类, 8>& 子建筑种类表(bool 魔修);
// "一号势力建筑" + "建筑1号": the word 建筑 stands twice, as the members spell it for their jobs.
std::string 子建筑组名(std::string_view 当前势力, int 种类);

// ---- 2. the workshop -------------------------------------------------------------------------------

class 建筑3号 : public 受损建筑, public 势力旗帜接收者 {
 public:
  建筑3号(int 种类, bool 魔修);
  int 种类() const { return 种类_; }
  bool 魔修() const { return 魔修_; }

  // ======== record (saved): 血量 100 and 角色名 too; 总灵石 100, 修为 10 plain ========
  bool 已初始化 = false;
  std::string 当前势力建筑;    // the faction's building group ("一号势力建筑" ...), from the main building
  std::string 当前具体组名;    // its workshop group, from the main building
  std::string 当前势力主建筑;  // its faction's main-building group, derived again at every start-up

  eng::Ref<eng::Node> 场景根节点;  // plain: the main scene, parent of its chest

  struct 节点表 : 建筑外观 {
    eng::Timer *建筑回血 = nullptr, *检查主建筑存在 = nullptr;
  };
  节点表 节点;
  static constexpr double k建筑回血周期 = 10.0;
  static constexpr double k检查主建筑周期 = 3.0;
  static constexpr double k延迟登记 = 5.0;

  void ready() override;
  void saved_fields(eng::FieldArchive& ar) override;
  void input(eng::InputEvent& ev) override;

  void 检查所属势力();  // the roof colour and the flag, by 当前势力建筑
  void 建筑消失() { 开始消失(true); }
  void _on_建筑回血_timeout();
  void _on_检查主建筑存在_timeout();
  void _on_delayed_add();
  void _on_点击框_button_down();
  void 显示势力旗帜() override { 节点.显示旗帜(); }
  void 隐藏势力旗帜() override { 节点.隐藏旗帜(); }

 private:
  eng::Task<> 延迟登记();
  void 登记网格();
  int 种类_;
  bool 魔修_;
};

// ---- 3. prefabs ------------------------------------------------------------------------------------
// Registers the sixteen workshop prefabs.
void 注册子建筑预制体();

}  // namespace game
