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
//   4. Tables       the rows a school's data is made of: breakthroughs, weapons, a rogue's income
//   5. 流派档案     the profile: start values, tables, texts, skins, the two layers
//
// The profile's defaults are the core cultivator's own data (the area-magic school's): a school sets
// only what it does differently. The core's tables are defined beside the routines that read them.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace eng {
class Node;
class Node2D;
}

namespace game {

class Unit;
enum class 状态组 : uint8_t;

// ---- 1. skin packs --------------------------------------------------------------------------------
// A pack's three sheets share one body and one colour folder: <root>/<身体>/<颜色>/<pose>/<file>, the
// pose folders being 待机, 走路 and 打坐. The root and the file are the member's (流派档案::皮肤根,
// 皮肤文件); a pack may name its own file for a pose.
struct 皮肤包 {
  std::string_view 身体;  // body folder, such as "09人物"
  std::string_view 颜色;  // colour folder, such as "灰色（原皮）"
  std::string_view 待机文件 = {}, 移动文件 = {}, 打坐文件 = {};  // empty: the member's file
};

// A faction a unit can belong to, as its unit group names it: what the faction check derives from it.
struct 势力行 {
  std::string_view 单位组;  // "一号势力单位"
  std::string_view 势力;    // "一号势力"
  std::string_view 建筑组;  // "一号势力建筑"
  eng::Color 光环色;        // tint of the ring under the unit's feet
};

// All eight factions, one to eight (the sect schools' are the first five).
std::span<const 势力行> 八势力表();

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
  // Extra scene parts and clips the form needs, built once with the unit.
  virtual void 搭建场景(Unit& u) const {}
  // The state machine's clips: what a change from `旧` to `新` plays (the state is already `新`).
  virtual void 状态切换(Unit& u, 状态组 旧, 状态组 新) const;
  // The weapon at rest, by facing (and realm).
  virtual void play_更新武器朝向动画(Unit& u) const;
  // A clip of the weapon player has ended.
  virtual void 武器动画结束(Unit& u) const;
  // After the 化神 success step's own changes.
  virtual void 化神突破(Unit& u) const {}
  // The body whose item group decides what a destroyed gift gives (and whether it is a heaven-sent
  // treasure). The core's: the target of the latest cast, on which its blast lands.
  virtual eng::Node2D* 机缘对象(const Unit& u) const;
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
  // The stance's own group beyond the kind and faction groups ("" for none): a group a load may
  // take back from a unit's saved list.
  virtual std::string_view 本派分组() const { return {}; }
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
  std::string_view 本派分组() const override { return 分组名_; }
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

// ---- 4. tables --------------------------------------------------------------------------------------
using 字表 = std::span<const std::string_view>;

// The thresholds of 筑基, 金丹, 元婴, 化神 and 渡劫: an attempt needs more cultivation than this.
inline constexpr std::array<int, 5> k境界瓶颈 = {1000, 3000, 6000, 12000, 24000};

// 筑基 by tries: the tries an aptitude needs (0: at the first attempt, with no try counted) and the gains.
struct 筑基行 {
  int 资质;
  int 所需次数;
  int 攻击;
  int 血量;
};

// 金丹, 元婴 and 化神 by a roll: d is drawn from 0 to 上界; the success values, then the death values,
// and every other value is a failure that costs 损失 cultivation.
struct 攻击变化 {
  bool 设定 = false;  // true: the unit's own attack becomes a draw from 低 to 高 (the weapon's bonus stays)
  int 低 = 0, 高 = 0;  // for an addition, 低 is added
};
struct 突破行 {
  int 资质;
  int 上界;             // 0: no draw, a certain success
  uint8_t 成功值;       // bit v set: d = v succeeds (every success value is below 8)
  int 陨落起, 陨落止;   // d in [起, 止] kills; 起 > 止: never
  int 损失;             // cultivation lost by a failure
  攻击变化 攻击;
  int 血量 = 0;         // health gain of a success (化神 only; the other realms' gain is in their step)
  bool 破阶丹 = false;  // the breakthrough pill's bonus helps this row
};
constexpr 攻击变化 加攻(int n) { return {false, n, n}; }
constexpr 攻击变化 设攻(int a, int b) { return {true, a, b}; }
constexpr uint8_t 成功于(std::initializer_list<int> vs) {
  uint8_t m = 0;
  for (int v : vs) m = static_cast<uint8_t>(m | (1u << v));
  return m;
}
inline constexpr int 永不 = 0;  // as 陨落止 with 陨落起 1: nothing kills

// A breakthrough news text with its two placeholders: the name first, or the sect first.
struct 新闻模板 {
  std::string_view 文;
  bool 门派在前 = false;
};

// Everything of the realm ladder that a school may set.
struct 突破档案 {
  std::array<int, 5> 瓶颈 = k境界瓶颈;
  std::array<int, 4> 加寿命 = {130, 150, 200, 400};  // lifespan gained at 筑基, 金丹, 元婴, 化神
  std::span<const 筑基行> 筑基表;
  std::span<const 突破行> 金丹表, 元婴表, 化神表;
  int 金丹血量 = 90;   // health gain of the 金丹 success
  int 元婴血量 = 190;  // health gain of the 元婴 success
  // What the cautious delay costs before 金丹, 元婴, 化神 and 渡劫.
  std::array<int, 4> 稳固损失 = {200, 200, 200, 200};
  std::span<const 新闻模板> 金丹新闻表, 元婴新闻, 化神新闻;  // one drawn at random
  // The one text of a realm without a list (金丹, while its list is empty): name, sect, realm.
  std::string_view 金丹新闻 = "【%s】于%s苦修多年，终在今朝踏入%s！";
  // Whether the news names the unit's sect. Without it the texts take the name, then the realm (the
  // outlaws have no sect to name).
  bool 新闻带门派 = true;
  // Whether the first-attempt 筑基 (aptitudes 105, 106) is the full success step (the try count reset
  // and the achievement won) or only its gains.
  bool 直入筑基得成就 = true;
};
const 突破档案& 核心突破档案();

// A weapon of a school's table. The market line is the realm's opening words, 市价词, "购买了" and the
// name; the gift line is the table's 赠送开头 (or the realm's opening words), 赠价词, 赠送连接 and the name.
struct 武器行 {
  std::string_view 境界;    // "" for the start weapon
  std::string_view 品阶;    // "" for the start weapon
  std::string_view 名称;    // as stored
  int 价格;                 // what the market takes and the gift line names
  int 攻击力值;             // the bonus inside 攻击力
  std::string_view 图片;    // "" keeps the picture the unit's scene gives the weapon sprites
  std::string_view 爆破;    // the prefab the attack places or fires; "" for a weapon that fires nothing
  std::string_view 市价词;  // the price in a market line
  std::string_view 赠价词;  // the price in a gift line
};
struct 武器档案 {
  std::span<const 武器行> 表;  // the start weapon (if it has a row) and the realms' rows
  std::string_view 赠送开头;   // "": the realm's market opening words
  std::string_view 赠送连接 = "购买了";
  // A name the table does not know shows the start weapon's picture (else the sprites keep theirs).
  bool 未知名称用起始图 = true;
  // Non-empty: such a name also writes a diagnostic line, "未知武器名称:", the name and these words.
  std::string_view 未知名称提示;
  // What the unit's scene shows in its hand when the start weapon has no row.
  std::string_view 场景图片;
};
const 武器档案& 核心武器档案();

// An ore broken by the unit: spirit stones for its own purse, the share it owes its sect, the line.
struct 矿产行 {
  int 灵石 = 0;
  int 上缴 = 0;
  std::string_view 日志;
};

// A rogue's earning, by realm.
struct 谋生行 {
  int 灵石;
  bool 种田图标;  // tends a field: its head icon, no earning clip
  std::string_view 状态, 日志;
};
std::span<const 谋生行> 核心散修谋生表();
字表 核心游玩日志();

// ---- 5. the profile -------------------------------------------------------------------------------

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
  int 寿命上限 = 100;                          // before the birth roll
  std::array<int, 2> 寿命范围 = {80, 100};     // the birth roll of 寿命上限, both ends included
  eng::Rect2 裁剪区域{12, 6, 24, 34};  // the part of the portrait sheet the info panel shows
  // The group the unit's own blasts spare before any faction is known ("" spares nobody): the outlaws'
  // kind, which no faction check ever replaces.
  std::string_view 炸弹单位当前势力单位;
  int 破阶丹加成 = 0;  // the breakthrough-pill bonus a unit is born with

  // The realm ladder and the weapons (the core's unless set).
  const 突破档案* 突破 = nullptr;
  const 武器档案* 武器 = nullptr;

  // Daily life: a rogue's income by realm, the wander's scenery lines, the ores' lines.
  std::span<const 谋生行> 散修谋生表 = 核心散修谋生表();
  字表 游玩日志 = 核心游玩日志();
  std::string_view 游玩状态 = "正在游玩";    // the status word of a wander
  std::string_view 发呆状态 = "正在发呆";    // of standing to ponder, and its line
  std::string_view 发呆日志 = "感悟了道法";
  矿产行 玄铁矿{80, 80, "于玄铁矿脉采得灵矿，炼化得160灵石，其中80灵石的玄铁上缴宗门执事，80灵石自留囊中。"};
  矿产行 庚金矿{0, 120, "于庚金矿脉采得精矿，炼化得120灵石，尽数上缴宗门宗门执事。"};

  // A named victim's quarter goes to the killer's 修为 (drawn out of the victim's power), not its purse.
  bool 击杀化为修为 = false;

  // Small differences of behaviour.
  bool 阵亡保留分组 = false;  // a unit killed by a blow keeps its groups until it is freed
  bool 逃跑记日志 = true;     // the flight of a wounded cautious unit writes its line
  bool 功法加血上限 = true;   // the health manuals raise 最大血量 with 血量 (else health may pass its cap)
  bool 闲逛先寻敌 = true;     // a wander first looks for a target and stays when it finds one
  bool 记囊中羞涩 = true;     // a sundry purchase may write a line of being short of stones
  // Sect rules (sect schools only).
  struct 宗门规则 {
    // The tithe, the elders' radius and the war-range tick make no exception for a rogue: a rogue pays
    // whatever main building its faction name still finds (without a line), counts its (empty) sect,
    // and runs the war-range tick.
    bool 散修不例外 = false;
    // The periodic check runs the main-building check last (else first).
    bool 主建筑检查在后 = false;
    // After a war the unit walks to its own sect's workshop of its last errand and, arrived at its
    // target, takes the radius 200 (else: to its main building, radius 250).
    bool 战后回工坊 = false;
  } 宗门;

  // Identity tables: one entry of each is drawn by a uniform index.
  字表 姓, 前名, 后名;
  字表 前道号, 中道号, 后道号;
  字表 道心列表;  // two-line verses

  // Skin packs in table order, the root folder and the sheet file of their paths, and the sprite whose
  // sheet the info panel shows as the portrait.
  std::span<const 皮肤包> 皮肤包表;
  std::string_view 皮肤根 = "单位图包/09人物/全部09/";
  std::string_view 皮肤文件 = "npc9-Sheet.png";
  std::string_view 头像精灵路径 = "角色图包/待机时/待机1";

  // The factions the school's units can hold (empty: factions one to five, those of the sect schools).
  std::span<const 势力行> 势力表;

  const 攻击层* 攻击 = nullptr;  // nullptr: the core's area blast
  const 立场层* 立场 = nullptr;  // nullptr: a sect cultivator

  const 攻击层& 攻击形式() const { return 攻击 ? *攻击 : 范围爆破(); }
  const 立场层& 立场形式() const { return 立场 ? *立场 : 宗门立场(); }
  const 突破档案& 突破数据() const { return 突破 ? *突破 : 核心突破档案(); }
  const 武器档案& 武器数据() const { return 武器 ? *武器 : 核心武器档案(); }
  // Whether the school's weapons fire or place a prefab (the unit then keeps its path in its record).
  bool 武器有爆破() const;
  // The sheet path of a pack's pose ("待机", "走路" or "打坐").
  std::string 皮肤路径(const 皮肤包& 包, std::string_view 姿势文件夹) const;
  // Whether `path` is that path (compared piece by piece, nothing made).
  bool 是皮肤路径(std::string_view path, const 皮肤包& 包, std::string_view 姿势文件夹) const;
};

}  // namespace game
