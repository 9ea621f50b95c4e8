// A school of cultivators as the core sees it: one profile of data (start values, name and title
// tables, verses, skin packs, the portrait sprite) and two small layers for the real differences of
// behaviour: how it attacks (area blast, staff projectile, melee strike) and where it stands (sect
// member or outlaw). Every school member is the one cultivator class `Unit` with its profile; a new
// school is a new profile, never a copy of the core.
//
// Index
//   1. 皮肤包       one skin pack: the body and colour folders its three sheets come from
//   2. 攻击层       the attack form: the cast, its pose, the step that brings the unit into range
//   3. 立场层       the stance: friends and prey, the groups a unit joins, the sect rules it follows
//   4. 流派档案     the profile: start values, tables, texts, skins, the two layers
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace eng {
class Node;
}

namespace game {

class Unit;

// ---- 1. skin packs --------------------------------------------------------------------------------
// A pack's three sheets share one body and one colour folder: 单位图包/09人物/全部09/<身体>/<颜色>/
// <pose>/npc9-Sheet.png, the pose folders being 待机, 走路 and 打坐.
struct 皮肤包 {
  std::string_view 身体;  // body folder, such as "09人物"
  std::string_view 颜色;  // colour folder, such as "灰色（原皮）"
};

// A faction a unit can belong to, as its unit group names it: what the faction check derives from it.
struct 势力行 {
  std::string_view 单位组;  // "一号势力单位"
  std::string_view 势力;    // "一号势力"
  std::string_view 建筑组;  // "一号势力建筑"
  eng::Color 光环色;        // tint of the ring under the unit's feet
};

// ---- 2. the attack form ---------------------------------------------------------------------------
class 攻击层 {
 public:
  virtual ~攻击层() = default;
  virtual std::string_view 名称() const = 0;
  // Called by the step in every frame in which the target is an enemy within 攻击范围; the layer
  // keeps its own cooldown.
  virtual void 发射攻击(Unit& u) const = 0;
  // The cast pose, played when the state machine enters 攻击. The core's by default.
  virtual void play_攻击动画(Unit& u) const;
  // The per-frame step. The core's (stop at 攻击范围 and cast, else walk the path) by default.
  virtual void move(Unit& u, double dt) const;
  // The held weapon's look after a load, from its saved name. The core's book by default.
  virtual void 恢复武器(Unit& u) const;
};

// The core's cast: the held weapon's blast is placed on the target, every 2.0 s at most.
class 范围爆破层 final : public 攻击层 {
 public:
  std::string_view 名称() const override { return "范围爆破"; }
  void 发射攻击(Unit& u) const override;
};
const 攻击层& 范围爆破();

// ---- 3. the stance ----------------------------------------------------------------------------------
class 立场层 {
 public:
  virtual ~立场层() = default;
  virtual std::string_view 名称() const = 0;
  // Whether the unit follows the sect rules: faction from its groups, sect routines, tithe, war slots.
  virtual bool 属于宗门() const = 0;
  // False (prey) for an enemy; true for friends, for nothing and for an object that is gone.
  virtual bool is_in_same_group(const Unit& u, const eng::Node* other) const = 0;
  // The groups a unit out of a save joins when its save holds no list of them.
  virtual void 重建分组(Unit& u) const = 0;
  // Groups the unit joins by itself in every start-up (the outlaws' own three; none for sect units,
  // whose creator gives them theirs).
  virtual void 启动分组(Unit& u) const {}
  // Whether every start-up sets 搜索半径 back to 250.
  virtual bool 启动时重置搜索半径() const { return true; }
  // Whether a unit out of a save joins again the groups it held when saved (false: it joins the
  // stance's own groups and no others).
  virtual bool 按存档恢复分组() const { return true; }
  // Whether the market visit happens where the unit stands, with no errand to a market building and
  // no arrival test (the rogue roll's market band then calls the visit itself).
  virtual bool 就地购物() const { return false; }
};

// Sect cultivators: monsters, outlaws, pickups, the gift chest and the factions at war are prey.
class 宗门立场层 final : public 立场层 {
 public:
  std::string_view 名称() const override { return "宗门"; }
  bool 属于宗门() const override { return true; }
  bool is_in_same_group(const Unit& u, const eng::Node* other) const override;
  void 重建分组(Unit& u) const override;
};
const 立场层& 宗门立场();

// Outlaws: outside every sect from birth to death. The unit's own kind, a group named by the stance's
// data ("劫修" for the robbers of both schools, "邪修" for the evil cultivators), holds its only
// friends; everything else in the grid is prey. It joins exactly that group, "全局敌人" and
// "全局单位", at birth and after a load; it keeps its search radius for life, owes no sect anything,
// takes no position, never flees to a sect's fields and shops where it stands.
class 外道立场层 final : public 立场层 {
 public:
  explicit 外道立场层(std::string_view 分组);
  std::string_view 名称() const override { return 分组名_; }
  std::string_view 分组名() const { return 分组名_; }
  bool 属于宗门() const override { return false; }
  bool is_in_same_group(const Unit& u, const eng::Node* other) const override;
  void 重建分组(Unit& u) const override;
  void 启动分组(Unit& u) const override;
  bool 启动时重置搜索半径() const override { return false; }
  bool 按存档恢复分组() const override { return false; }
  bool 就地购物() const override { return true; }

 private:
  std::string_view 分组名_;
  int32_t 分组_;  // the own group's id
};
const 立场层& 劫修立场();  // the robbers, melee and area
const 立场层& 邪修立场();  // the evil cultivators

// ---- 4. the profile -------------------------------------------------------------------------------
using 字表 = std::span<const std::string_view>;

struct 流派档案 {
  std::string_view 名称;    // the member's name, "01号范围法修"
  std::string_view 预制键;  // its prefab key
  int 生成键 = 2;           // its spawn-table key; a sect founded by it recruits this school

  // Start values of the record (before start-up).
  double 血量 = 50;
  double 最大血量 = 50;
  double 攻击力 = 8;
  double 攻击范围 = 90;
  double 搜索半径 = 250;
  int64_t 总灵石 = 10;
  std::string_view 当前门派;              // "" for sect schools (the sect sends its name)
  std::string_view 目前职位 = "外门弟子";
  // Start gear.
  std::string_view 当前武器名称 = "流波真解";
  std::string_view 武器路径 = "一次性伤害场景/远程伤害2/范围1";  // the held weapon's prefab
  int 武器攻击力值 = 4;
  int 法袍防御值 = 20;
  int 法靴防御值 = 5;
  double 击退距离 = 4.0;  // how far a blow pushes the unit

  // Identity tables: one entry of each is drawn by a uniform index.
  字表 姓, 前名, 后名;
  字表 前道号, 中道号, 后道号;
  字表 道心列表;  // two-line verses

  // Skin packs in table order, and the sprite whose sheet the info panel shows as the portrait.
  std::span<const 皮肤包> 皮肤包表;
  std::string_view 头像精灵路径 = "角色图包/待机时/待机1";

  // The factions the school's units can hold (empty: factions one to five, those of the sect schools).
  std::span<const 势力行> 势力表;

  const 攻击层* 攻击 = nullptr;  // nullptr: the core's area blast
  const 立场层* 立场 = nullptr;  // nullptr: a sect cultivator

  const 攻击层& 攻击形式() const { return 攻击 ? *攻击 : 范围爆破(); }
  const 立场层& 立场形式() const { return 立场 ? *立场 : 宗门立场(); }
};

}  // namespace game
