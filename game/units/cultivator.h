// The cultivator: one class, `Unit`, for every school; a school is its profile (school.h). This is the
// record that all the cultivator's routines share, its scene, its start-up and the operations other
// objects call on it.
//
// Index
//   1. Scene parts (sprites that wear the skin, the rename box, the head icon)
//   2. Unit
//        record (health, attack, realm, purse, identity, faction and war, gear, log, life flags)
//        the fields of the routines (movement and combat, skins, daily life, cultivation,
//        personality, gear and market, fortune, identity, sect, click tools)
//        start-up and the archive
//        operations by topic, each with the file that holds it:
//          cultivator.cpp   scene, start-up, saved fields, timers
//          combat.cpp       state machine and clips, targeting, cast, damage, death, kill reward
//          skins.cpp        skin packs
//          identity.cpp     names, rename box, Dao titles, Dao heart, emotes, head icons
//          routine.cpp      daily routine, jobs, rogue life, tithe, life log
//          cultivation.cpp  aptitude, meditation, breakthroughs, ascension
//          personality.cpp  personality, positions, lifespan tick, flight
//          gear.cpp         weapons, weapon gifts, the check of a save's gear and fortune records
//          market.cpp       shopping tendency, market trip, sundries (its tables: market.h)
//          fortune.cpp      gifts destroyed
//          sect.cpp         faction, sect name, war and peace
//          click_tools.cpp  presses on the unit, panel payload, combat power
//   3. Prefab registration
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/sprites.h"
#include "engine/animation.h"
#include "engine/input.h"
#include "engine/scene_archive.h"
#include "engine/sprite.h"
#include "engine/timer.h"
#include "game/combat/combat_object.h"
#include "game/units/life_log.h"
#include "game/units/school.h"
#include "game/units/unit_base.h"
#include "game/world/factions.h"

namespace game {

// ---- 1. scene parts -------------------------------------------------------------------------------

// The three poses a skin pack dresses.
enum class 姿势 : uint8_t { 待机, 移动, 打坐 };

// A sprite that shows one pose of the unit's skin pack. The sheet is named by its path; the picture
// itself is looked up through 皮肤贴图查找 once the art is there.
class 皮肤精灵 : public eng::Sprite2D {
 public:
  皮肤精灵(eng::NodeName name, 姿势 p) : Sprite2D(std::move(name)), 显示姿势(p) {}
  姿势 显示姿势;
  // The sheet on show, "" before the skin is applied. The paths are kept once for the program (a
  // handful of packs worn by every unit): the sprite holds a view of the one copy.
  std::string_view 图集路径;
  void 设置图集(std::string_view path);
  // The same with the picture already looked up (none: the lookup is not set, the picture stays).
  void 设置图集(std::string_view path, std::optional<eng::TextureId> 贴图);
};
// How a sheet path becomes a texture (set by the art side; unset, sprites keep their path only).
extern std::function<eng::TextureId(std::string_view 图集路径)> 皮肤贴图查找;
// Ties a school's skin packs, in table order, to the painted sheets of its skin set, and points
// 皮肤贴图查找 at them.
void 登记皮肤图集(const 流派档案& 档案, art::SkinSet 套);

// The head icon: which work picture it shows.
class 头顶图标精灵 : public eng::Sprite2D {
 public:
  using Sprite2D::Sprite2D;
  std::string 图标名;
};
extern std::function<eng::TextureId(std::string_view 图标名)> 头顶图标贴图查找;
// The painted head icon (what a lookup left unset gives).
eng::TextureId 头顶图标画(std::string_view 图标名);
// The scale each routine gives the head icon before showing it; 0 for an icon whose caller sets it.
float 头顶图标缩放(std::string_view 图标名);

// The one-line rename box above the unit's head. It stands in the world over its unit but is drawn
// over the interface, where the player can read it. Shown and focused, it takes the keyboard: typed
// text (the input method's composition shows after the text until it is typed), Backspace, Enter to
// submit and Escape to let go; no key reaches the camera or a shortcut meanwhile. It gives the keys
// back by itself once nobody can type into it: its unit has walked out of the view, or is dying. What
// was typed stays in the box, unsubmitted.
class 改名输入框 : public eng::Node2D, public eng::TextTaker {
 public:
  explicit 改名输入框(eng::NodeName name = "输入框");
  static constexpr size_t 最大字数 = 12;  // a name longer than this is cut
  std::string text;
  std::string 组字;  // what the input method is composing, not yet typed
  eng::Signal<const std::string&> text_submitted;
  // Typing, as the platform delivers it.
  void 输入文字(std::string_view typed);
  void 退格();
  void 提交();
  void 获得焦点();
  void 释放焦点();
  bool 有焦点() const;
  void text_input(eng::InputEvent& ev) override;
  eng::Rect2 text_rect() const override;
  bool keeps_focus() const override;
  // One line over the head: a paper box with the text and, while it holds the focus, the caret.
  void draw(eng::DrawContext& dc) override;
  static constexpr float 字号 = 8, 最小宽度 = 56, 高度 = 13;  // world units

 private:
  // The box on screen for a text this wide, at this zoom, centred on `centre` (screen pixels).
  static eng::Rect2 框(eng::Vec2 centre, float zoom, float text_width);
};

// The click area `角色点击框` over the unit: a left press inside it, not on an interface control,
// is a press on the unit.
class 点击框 : public eng::Node2D {
 public:
  explicit 点击框(eng::NodeName name = "角色点击框");
  // In the unit's own units, so that it scales and turns with the unit; a cultivator's covers its
  // painted figure and the weapon in its hand (Unit::更新点击框).
  eng::Rect2 区域{-12, -30, 24, 34};
  eng::Signal<> button_down;
  void input(eng::InputEvent& ev) override;
};

// ---- 2. Unit ---------------------------------------------------------------------------------------

// What a rogue's day brings, by its draw r from 0 to 100: 0-19 and 90-100 its living, 20-29
// meditation, 30-39 and 60-89 a wander with rest, 40-59 the market.
enum class 散修行为 : uint8_t { 谋生, 打坐, 游走, 购物 };
散修行为 散修行为档(int r);

// The realms, with the names the game stores.
inline constexpr std::array<std::string_view, 5> 境界名 = {"练气", "筑基", "金丹", "元婴", "化神"};

class Unit : public UnitBase, public 击杀奖励接收者 {
 public:
  explicit Unit(const 流派档案& 档案);
  ~Unit() override;

  const 流派档案& 档案() const { return *档案_; }

  // ======== record (saved unless said otherwise) ========
  // 血量, 总灵石, 修为, 角色名, 碰撞矩形 (Damageable); 最大血量, 搜索半径, 攻击范围, 当前境界, 寿命,
  // 寿命上限, 寻路建筑, 显示星标, 攻击力 (each cast's damage; 12 after birth), 武器攻击力值 (the held
  // weapon's bonus), 武器加成已生效 (UnitBase): the profile gives their start values.
  std::string 性格;                  // personality, rolled at birth
  int 资质 = 0;                      // aptitude, rolled at birth
  std::string 单位当前势力;          // "一号势力" ... "八号势力", "" when none
  std::string 所属势力;              // the faction's unit group name
  std::string 炸弹单位当前势力单位;  // own unit group ("散修" for a rogue): spared by the unit's blasts
  std::string 炸弹单位当前势力建筑;  // own building group: spared by the unit's blasts
  std::string 当前门派;              // sect name in panels and the ranking, "散修" for a rogue
  bool 成为散修 = false;             // a rogue cultivator, for good
  std::array<std::string, 8> 宣战势力;      // 宣战势力一号 ...: unit group of a faction at war, "" at peace
  std::array<std::string, 8> 宣战势力建筑;  // 宣战势力一号建筑 ...: its building group
  eng::Ref<eng::Node2D> 攻击目标;    // plain: the target of the most recent cast
  std::string 武器路径;              // the held weapon's prefab; "" for a school whose weapons fire nothing
  eng::PrefabFactory 武器槽;         // plain: what the cast places on its target, loaded from 武器路径
  int 法袍防御值 = 20;               // health bonus of the robe
  int 法靴防御值 = 5;                // health bonus of the boots
  生平日志 日志记录数组;             // the life log, oldest first, at most 1000 lines (shared text)
  eng::Ref<eng::Node> 场景根节点;    // plain: the first member of "主场景"
  bool 已初始化 = false;             // the first start-up has finished (placement clip over)
  // Life flags that keep a unit the same unit across a save taken at any moment.
  bool 已出生 = false;               // the birth rolls and bonuses are done: never again
  std::vector<std::string> 存档分组; // the groups the unit held when saved; joined again at a load

  // ======== combat (plain) ========
  double 上次发射时间 = 0.0;         // seconds of the clock: the core's last cast
  static constexpr double 发射间隔 = 2.0;
  double 下次攻击时间 = 0.0;         // seconds of the clock before which no melee strike begins
  std::string 剑光图片;              // the picture the sword light shows since 化神 ("" for the scene's)
  int64_t 金丹up敌方总灵石 = 0;      // what the last target carried (read by no routine of the core)
  eng::Ref<eng::Node2D> 击毁对象;    // the body a kill report is about, while the report is handled

  // ======== skins (2.106) ========
  struct 皮肤记录 {                   // the drawn pack itself: the three sheet paths
    std::string 待机, 移动, 打坐;
    bool 为空() const { return 待机.empty() && 移动.empty() && 打坐.empty(); }
    void fields(eng::FieldArchive& ar);
  };
  皮肤记录 选择的皮肤包;              // saved; empty until the first draw
  bool 皮肤已按存档穿上 = false;       // the load put the saved pack on; the start-up leaves it
  std::array<皮肤精灵*, 3> 待机时皮肤{};
  std::array<皮肤精灵*, 4> 角色移动时皮肤{};
  std::array<皮肤精灵*, 3> 打坐时皮肤{};

  // ======== daily life (2.109) ========
  int64_t 上缴灵石 = 0;              // tithe owed to the sect
  int 找不到家 = 0;                  // failed arrivals since the last arrival
  std::string 随机建筑 = "建筑建筑1号";  // workshop-group ending of the last job or market errand
  std::vector<std::string> 散修随机数组 = {"一号势力", "二号势力", "三号势力", "四号势力",
                                          "五号势力", "六号势力", "七号势力", "八号势力"};
  std::string 正在行为;              // plain: what the unit is doing now
  int 到达范围内 = 25;               // plain: arrival radius of jobs and the market
  static constexpr size_t 日志上限 = 生平日志::上限;

  // ======== cultivation (2.110) ========
  std::string 单位灵根;              // spirit root's name
  bool 资质已确定 = true;            // the aptitude is still to be rolled
  int 灵根突破次数 = 0;              // tries at 筑基 so far
  bool 当前为练气 = true;            // has not left 练气
  bool 已突破筑基 = false, 已突破金丹 = false, 已突破元婴 = false, 已突破化神 = false, 已突破渡劫 = false;
  int 当前瓶颈 = 1000;               // threshold of the next realm
  int 破阶丹加成 = 0;                // breakthrough-pill bonus
  int 稳妥起见 = 5;                  // the cautious delay counter
  static constexpr int 筑基期瓶颈 = 1000, 金丹期瓶颈 = 3000, 元婴期瓶颈 = 6000, 化神期瓶颈 = 12000,
                       渡劫期瓶颈 = 24000;

  // ======== personality and positions (2.111) ========
  bool 性格已确定 = true;            // the personality is still to be rolled
  std::string 目前职位 = "外门弟子"; // sect position; "" for a rogue

  // ======== gear and market (2.112, 2.113) ========
  std::string 当前武器名称 = "流波真解";
  int 旧武器攻击值 = 4;
  std::string 法袍槽 = "制式法袍";
  std::string 法靴槽 = "制式法靴";
  std::string 戒指槽 = "木戒";
  int 戒指血量加成 = 0;
  std::string 当前饰品;
  std::string 武器图片;              // plain: the picture both weapon sprites show
  // 练气武器已购买 ... 化神戒指已购买: [realm][slot], slot 0 武器, 1 法袍, 2 法靴, 3 戒指; true while
  // that realm's item can still be had.
  std::array<std::array<bool, 4>, 5> 已购买{{{true, true, true, true},
                                           {true, true, true, true},
                                           {true, true, true, true},
                                           {true, true, true, true},
                                           {true, true, true, true}}};
  std::string 购物倾向;              // "上品法器", "中品法器" or "下品法器"
  bool 购物倾向已选择 = true;        // the tendency is drawn again before every trip while true
  std::string 选中物品;              // the last sundry bought
  bool 正在坊市购物 = true;          // plain

  // ======== fortune (2.105) ========
  std::map<std::string, bool> 功法触发记录;  // manual stages taken
  std::map<std::string, int> 陨铁上限{{"低", 0}, {"中", 0}, {"高", 0}};
  int 破阶丹丹毒 = 0;
  bool 已洗髓 = false;
  int 赐予修为值 = 500;              // plain: cultivation of one 聚气丹

  // ======== identity (2.114) ========
  std::string 角色道号;              // "" until 金丹
  std::string 道心;                  // "" until 元婴
  std::vector<eng::CanvasItem*> 表情列表;  // plain: emote sprites, entry 0 the happy face

  // ======== sect (2.115) ========
  std::string 检查当前主建筑;        // own main-building group name
  bool 当前和平状态 = true;

  // ======== click tools and combat power (2.116) ========
  double 单位战斗力 = 0;             // plain
  int 血量百分比 = 100;              // health stage
  int 增加寿命次数 = 0;              // lifespan gifts received, at most 3
  eng::Rect2 裁剪区域{12, 6, 24, 34};  // plain: the part of the portrait sheet the panel shows (the profile's)

  // ======== scene ========
  struct 节点表 {
    eng::AnimationPlayer *角色动画 = nullptr, *角色走路动画 = nullptr, *武器动画 = nullptr;
    eng::AnimationPlayer *单位死亡动画 = nullptr, *单位提升修为动画 = nullptr, *单位突破动画 = nullptr;
    eng::AnimationPlayer *渡劫动画 = nullptr, *表情系统动画 = nullptr, *角色点击动画 = nullptr;
    eng::CanvasItem *待机时 = nullptr, *角色移动时 = nullptr, *移动时 = nullptr, *打坐时 = nullptr;
    // 攻击时: the node the walking and meditation looks hide (`攻击时刀光`): the cast flash of the core,
    // the first blade node of the melee form.
    eng::CanvasItem *角色阴影 = nullptr, *攻击时 = nullptr, *星标 = nullptr, *单位祥云 = nullptr;
    eng::Node2D* 脚底光环 = nullptr;
    eng::CanvasItem* 光环 = nullptr;
    eng::CanvasItem *单位提升修为图包 = nullptr, *单位突破图包 = nullptr, *单位回血图包 = nullptr;
    eng::CanvasItem *单位增寿图包 = nullptr, *单位头顶图标 = nullptr, *表情包 = nullptr;
    头顶图标精灵* 头顶图标 = nullptr;
    改名输入框* 输入框 = nullptr;
    点击框* 角色点击框 = nullptr;
    eng::Sprite2D *主武器槽 = nullptr, *主武器虚影 = nullptr;
    // The melee form's blade nodes (none in the core's scene): the second holds the sword light 剑光
    // and its five siblings. The first blade node is 攻击时 itself.
    eng::CanvasItem* 攻击时刀光2 = nullptr;
    eng::Sprite2D* 剑光 = nullptr;
    std::array<eng::Sprite2D*, 5> 剑光组{};
    eng::Node* 人物受击音效 = nullptr;
    eng::Timer *确认组 = nullptr, *随机行为 = nullptr, *元婴化神攻击逻辑 = nullptr, *寿命消耗 = nullptr;
    eng::Timer *初始化属性 = nullptr, *扩大检测敌人范围 = nullptr;
  };
  节点表 节点;

  // ======== start-up and the archive ========
  void ready() override;
  void saved_fields(eng::FieldArchive& ar) override;

  // ======== movement and looks (combat.cpp) ========
  void find_target() override;
  void move(double dt) override;
  void 更新单位状态(状态组 新状态) override;
  bool is_in_same_group(eng::Node* other) const override;
  void play_移动动画();
  void play_待机动画();
  void play_更新武器朝向动画();
  void play_攻击动画();
  void play_打坐动画();
  void 当移动时可见性();
  void 当待机时可见性();
  void 当打坐时可见性();
  void 当攻击时可见性();
  // The core's own step, pose, state clips and weapon at rest (the attack layers start from them).
  void 核心移动(double dt);
  void 核心攻击动画();
  void 核心状态切换(状态组 旧, 状态组 新);
  void 核心武器待机();
  // The cast pose: the body's idle clip and the held weapon's cast clip of the facing. With
  // `武器随身体` the weapon's clip plays only where the body has its idle clip.
  void 播放攻击姿势(bool 武器随身体);
  // The errand-building choice: the search's branch when no enemy was found.
  void 选择寻路建筑();

  // ======== combat (combat.cpp) ========
  void 发射攻击();
  void 发射范围爆破();  // the core's cast: the held weapon's blast on the target
  // The steps every cast shares: the cooldown (false while it runs: the unit idles; true: the cast
  // starts and the unit enters 攻击), and a new shot from 武器槽 filled with the unit's attack, the
  // groups it spares, its caster and the kill report (nullptr without a weapon prefab).
  bool 发射就绪();
  std::unique_ptr<eng::Node> 装填武器();
  // A blow's floating number, from the world's prefab when it has one.
  void 放出伤害飘字(double 伤害) override;
  void _on_炸弹_敌人被击败(const std::string& 敌人, int64_t 敌方总灵石) override;
  void 记下击毁(eng::Node& 受击者) override;
  bool 闲逛前寻敌() const override { return 档案().闲逛先寻敌; }
  // The body whose groups decide a gift's effect: the attack form's choice (the core's: 攻击目标).
  eng::Node2D* 机缘对象() const;
  // The two halves of a kill's credit: a quarter of a named victim's purse with its line, and the end
  // of the fight (target and errand dropped, the attack's end requested).
  void 获得击杀灵石(const std::string& 敌人, int64_t 敌方总灵石);
  void 击杀收尾();
  // The path step of the per-frame move and the brake, for the attack layers' own steps.
  using UnitBase::刹车;
  using UnitBase::沿路径移动;
  void 金丹自爆();
  void _on_武器动画_animation_finished(const std::string& anim_name);

  // ======== skins (skins.cpp) ========
  void 随机皮肤();
  void 重新应用皮肤();
  void 应用皮肤(const 皮肤记录& 包);

  // ======== identity (identity.cpp) ========
  void 随机姓名();
  void _on_输入框_text_submitted(const std::string& 新名);
  void 随机道号();
  void 随机道心();
  void 随机表情();
  void 显示表情(size_t i);
  void 播放表情动画();
  void 播放高兴表情动画();
  void 设置图标并播放动画(std::string_view 图标名);
  void 播放头顶图标动画();

  // ======== daily life (routine.cpp) ========
  void _on_随机行为_timeout();
  void 随机行为();
  void 散修随机行为();
  void 行为原地待机();
  void 行为打坐修炼();
  void 行为随机移动();
  void 行为坊市购物();
  void 执行行为回血();
  void 行为宗门种田();
  void 行为宗门挖矿();
  void 行为养殖御兽();
  void 行为工坊制符();
  void 行为开炉炼器();
  void 行为开炉炼丹();
  void 行为炼制法阵();
  void 行为功法传道();
  void 行为领地镇守();
  void 行为散修谋生();
  void 回归宗门();
  void 上缴宗门();
  void 添加日志(std::string_view 内容);
  // The arrival test of the jobs and the market: the current target lives and stands closer than
  // 到达范围内.
  bool 到达目标() const;

  // ======== cultivation (cultivation.cpp) ========
  void 随机资质();
  void 修为提升();
  void 突破为筑基();
  void 突破为金丹();
  void 突破为元婴();
  void 突破为化神();
  void 突破为渡劫();
  void 突破为筑基加属性();
  void 突破为金丹加属性();
  void 突破为元婴加属性();
  void 突破为化神加属性();
  void 稳固境界金丹();
  void 稳固境界元婴();
  void 稳固境界化神();
  void 稳固境界渡劫();
  void 记录突破日志(const std::string& 名, const std::string& 门派, const std::string& 境界);
  void _on_渡劫动画_animation_finished(const std::string& anim_name);
  void 突破元婴化神攻击范围逻辑();
  void _on_元婴化神攻击逻辑_timeout();

  // ======== personality, positions, lifespan (personality.cpp) ========
  void 随机性格();
  void 随机寿命();
  void _on_寿命消耗_timeout();
  void 确定职位();
  void 行为逃跑();

  // ======== gear and market (gear.cpp, market.cpp) ========
  // Picture, prefab (for a school whose weapons have one), name, bonus; the realm's weapon flag closes.
  void 装备武器(const 武器行& 武器);
  // The held weapon's picture from its saved name (the school's table).
  void 恢复武器();
  // The start weapon's picture, which a new unit's scene shows in its hand.
  void 显示起始武器();
  void 载入武器槽();  // 武器槽 from 武器路径
  // The click box over what is drawn: the figure and the weapon in its hand, whose picture covers
  // `武器图` in the weapon sprite's own units (click_tools.cpp).
  void 更新点击框(eng::Rect2 武器图);
  void 获得法器();
  // Values a save brought back, checked against the game's tables (a load calls it).
  void 校验读档记录();
  // Whether the gear bonuses are ones the school's start, its weapons, the robes, boots and rings
  // give: the market adds the difference of a new bonus from the old one to the stats.
  bool 装备加成在表内() const;
  void 随机购物倾向属性();
  void 执行行为坊市购物();
  void 记录囊中羞涩日志();
  void 练气期购买杂项();
  void 筑基期购买杂项();
  void 金丹期购买杂项();
  void 元婴期购买杂项();
  void 化神期购买杂项();

  // ======== fortune (fortune.cpp) ========
  void 获得机缘();
  void 获得机缘后反馈();

  // ======== sect (sect.cpp) ========
  void 检查所属势力();
  void _on_确认组_timeout();
  void _on_初始化属性_timeout();
  void 接收单位门派参数(const std::string& 门派名);
  void 检查主建筑();
  void _on_扩大检测敌人范围_timeout();
  // The war and peace family, one operation per kind taking the faction number 1..8.
  void 向敌人宣战(int 势力号, const std::string& 敌方单位组);  // 向一号敌人宣战 ...
  void 被势力宣战(int 势力号, const std::string& 敌方单位组);  // 被一号势力宣战 ...
  void 被势力和谈(int 势力号, const std::string& 和谈值);      // 被一号势力和谈 ...
  // The enemy groups of the war slots, as ids (rebuilt when a slot changes).
  const std::vector<eng::GroupId>& 宣战分组() const;

  // ======== click tools and combat power (click_tools.cpp) ========
  void _on_角色点击框_button_down();
  void 战斗力计算();
  void 检查血量阶段();

 private:
  eng::Task<> 启动流程();
  eng::Task<> 完成离世(bool 已穿存档皮肤);
  eng::Task<bool> 被击杀() override;
  void 搭建场景();
  void 装配图画();  // the pictures of the parts every school shows
  void 设置宣战槽(int 势力号, std::string_view 单位组, std::string_view 建筑组);

  const 流派档案* 档案_;
  mutable std::vector<eng::GroupId> 宣战分组_;
  mutable std::array<std::string, 16> 宣战分组来源_;
  mutable bool 宣战分组有效_ = false;
  // While set (a target search, which changes no war slot), the ids are taken as they stand.
  bool 宣战分组冻结_ = false;
};

// ---- 3. prefabs -------------------------------------------------------------------------------------
// Registers the cultivator prefabs of the schools built so far under their keys; blast prefabs that
// nothing has registered yet get a stand-in that keeps the blast contract.
void 注册修士预制体();
// A fresh cultivator of a profile, ready to be added to the world.
std::unique_ptr<Unit> 创建修士(const 流派档案& 档案);
// Registers a school member's prefab under its key, wearing the painted sheets of its skin set.
void 注册修士预制体(const 流派档案& 档案, art::SkinSet 套);
// Points a profile at the core's name, Dao-title and verse tables.
void 用核心名表(流派档案& a);

// The school registry: every school member whose prefab is registered, in registration order; the
// registration above enters it (a repeat is ignored). What reads "every built school" (the groups a
// load takes back, the benchmarks) reads it here.
void 登记流派(const 流派档案& 档案);
const std::vector<const 流派档案*>& 已建流派();

}  // namespace game
