// The monster family `怪物单位`: one class for every kind of wild creature, over the walkers' movement
// layer UnitBase. A kind is its profile (怪物档案: start values, species group, the split of its
// behaviour roll, its breakthrough, label, floating-number height, step threshold, tie rule, start-up
// order) and its attack form (怪物攻击层: the step that brings it into reach, the attack itself, the
// clips of its states, what a kill report does). Kinds differ only there, side by side in kinds.cpp.
//
// Index
//   1. 怪物突破行   one breakthrough: the gains and the new realm
//   2. 怪物档案     a kind's profile
//   3. 怪物攻击层   the attack forms (bolt, area at the target, high bolt under a lock; the melee strike)
//   4. 怪物单位     the record, the scene parts, start-up and lifecycle, and the operations by file:
//        monster.cpp          scene, clips, start-up, saved fields, timers, click tools, life log, exit
//        monster_combat.cpp   targeting, the forms' steps and attacks, kill reward, fortune, damage,
//                             death by a blow, self-destruct, behaviour roll, roam, rest, breakthrough
//        kinds.cpp            the profiles and the prefabs
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "art/sprites.h"
#include "engine/animation.h"
#include "engine/scene_archive.h"
#include "engine/timer.h"
#include "game/combat/combat_object.h"
#include "game/units/life_log.h"
#include "game/units/unit_base.h"

namespace game {

class 怪物单位;
class 点击框;
class 世界文字;

// The family's realms by index, as its breakthrough flags count them.
enum class 怪物境界 : uint8_t { 练气, 筑基, 金丹, 元婴, 化神, 渡劫 };
std::string_view 怪物境界名(怪物境界 r);

// ---- 1. a breakthrough ------------------------------------------------------------------------------
struct 怪物突破行 {
  怪物境界 新境界;               // its flag guards it, its bottleneck is the threshold
  double 攻击加成 = 0;
  double 血量加成 = 0;            // to 血量 and 最大血量 alike
  float 缩放 = 1;                 // the drawing scale afterwards
  int64_t 灵石加成 = 0;
  std::string_view 新武器;        // the attack prefab afterwards, "" to keep the one held
  std::string_view 片段 = "单位突破境界";
};

// What a behaviour roll above the split does.
enum class 高掷行为 : uint8_t { 突破, 待机, 待机后突破 };

// Where a striker's kill step records 待机: nowhere, before the cultivation gain, or after it.
enum class 击杀待机 : uint8_t { 无, 奖励前, 奖励后 };

// ---- 2. the profile -----------------------------------------------------------------------------------
class 怪物攻击层;

struct 怪物档案 {
  std::string_view 名称;    // 角色名
  std::string_view 预制键;
  std::string_view 物种组;  // its friends; its attacks spare them
  art::Monster 外观 = art::Monster::Bat;
  怪物境界 境界 = 怪物境界::练气;
  double 血量 = 80;
  double 攻击力 = 15;
  double 攻击范围 = 80;
  int64_t 修为 = 200;
  int64_t 总灵石 = 100;
  int 寿命 = 10;
  int 寿命上限 = 150;
  int 随机寿命下限 = 140, 随机寿命上限 = 150;  // the birth roll, both ends included
  std::string_view 武器路径;                   // the attack prefab held at birth ("" for the strikers)
  int 分界 = 80;                               // of the behaviour roll 0..100
  高掷行为 高掷 = 高掷行为::突破;
  const 怪物突破行* 突破 = nullptr;            // none: it never breaks through
  float 飘字高度 = 15;                         // the floating number rises this far above it
  float 步进阈值 = 0.05f;                      // a path step moves it only above this speed
  bool 同距取后 = false;                       // targeting: an equally near candidate replaces the best
  bool 先登记细节 = true;                      // detail mode and Lod before the placement clip's wait
  bool 确认组重入 = true;                      // its 确认组 tick joins its groups and the grid again
  bool 击退设状态 = true;                      // a push records 被击退
  double 击退距离 = 4;
  bool 会自爆 = true;                          // a 金丹 slain by a blow leaves the self-destruct core
  bool 自爆避让同族 = false;                   // that core spares its species
  bool 标签带级 = true;                        // the label reads the realm and "级"
  bool 阵亡离组 = true;                        // a death by a blow leaves every group at once
  float 初始缩放 = 1;
  const 怪物攻击层* 攻击 = nullptr;
  // The strikers' kill step: whether the target is dropped also when the victim had no cultivation,
  // and where it records 待机. `变体` marks the crab's variant 炎钳魔 (its own poses and step).
  bool 击杀总清目标 = false;
  击杀待机 击杀后待机 = 击杀待机::无;
  bool 变体 = false;
};

// ---- 3. the attack forms ------------------------------------------------------------------------------
class 怪物攻击层 {
 public:
  virtual ~怪物攻击层() = default;
  // The per-frame step: the part within reach, then the path.
  virtual void move(怪物单位& m, double dt) const = 0;
  // One attack on the target, if the cooldown allows.
  virtual void 发射攻击(怪物单位& m) const = 0;
  // The clips and sets a state change shows (the state is already recorded).
  virtual void 进入状态(怪物单位& m, 状态组 旧, 状态组 新) const = 0;
  // The sets shown at start-up.
  virtual void 启动可见性(怪物单位& m) const = 0;
  // What a kill report of one of its attack objects does.
  virtual void 击杀(怪物单位& m, const std::string& 敌人, int64_t 敌人修为) const;
  // Whether a roam may start now.
  virtual bool 可漫游(const 怪物单位& m) const { return true; }
  // A clip of the body player has ended.
  virtual void 身体片段结束(怪物单位& m, const std::string& 片段) const {}
};

// The bat's bolt, fired from its own position.
class 怪物飞弹层 final : public 怪物攻击层 {
 public:
  void move(怪物单位& m, double dt) const override;
  void 发射攻击(怪物单位& m) const override;
  void 进入状态(怪物单位& m, 状态组 旧, 状态组 新) const override;
  void 启动可见性(怪物单位& m) const override;
};
// 海渊之主's area attack, placed where its target stands.
class 怪物范围层 final : public 怪物攻击层 {
 public:
  void move(怪物单位& m, double dt) const override;
  void 发射攻击(怪物单位& m) const override;
  void 进入状态(怪物单位& m, 状态组 旧, 状态组 新) const override;
  void 启动可见性(怪物单位& m) const override;
};
// 三昧妖神's bolt, fired from above itself while an attack lock holds it in place.
class 怪物高位飞弹层 final : public 怪物攻击层 {
 public:
  static constexpr eng::Vec2 发射偏移{0, -26};
  void move(怪物单位& m, double dt) const override;
  void 发射攻击(怪物单位& m) const override;
  void 进入状态(怪物单位& m, 状态组 旧, 状态组 新) const override;
  void 启动可见性(怪物单位& m) const override;
  void 击杀(怪物单位& m, const std::string& 敌人, int64_t 敌人修为) const override;
  bool 可漫游(const 怪物单位& m) const override;
  void 身体片段结束(怪物单位& m, const std::string& 片段) const override;
};
// The melee strike of the crab and the two giants, with the crab's variant as its difference.
class 怪物近战层 final : public 怪物攻击层 {
 public:
  static constexpr double 打击间隔 = 2.0;
  void move(怪物单位& m, double dt) const override;
  // The strike `attack()`: a blow on the target once the cooldown allows.
  void 发射攻击(怪物单位& m) const override;
  void 进入状态(怪物单位& m, 状态组 旧, 状态组 新) const override;
  void 启动可见性(怪物单位& m) const override;
  void 身体片段结束(怪物单位& m, const std::string& 片段) const override;

 private:
  static void 走路可见性(怪物单位& m);
  static void 待机可见性(怪物单位& m);
  static void 攻击可见性(怪物单位& m);
  static void play_移动动画(怪物单位& m);
  static void play_待机动画(怪物单位& m);
  static void play_攻击动画(怪物单位& m);
  // The wait for the victim's answer belongs to the victim: a striker gone meanwhile gains nothing,
  // and nothing resumes on it.
  static eng::Task<> 等待答复(eng::Node& 受击者, Damageable& d, eng::Ref<怪物单位> 打击者, 怪物单位* 攻击者,
                              double 攻击力, int64_t 修为值);
};

const 怪物攻击层& 怪物飞弹形式();
const 怪物攻击层& 怪物范围形式();
const 怪物攻击层& 怪物高位飞弹形式();
const 怪物攻击层& 怪物近战形式();

// ---- 4. the monster -------------------------------------------------------------------------------------
class 怪物单位 : public UnitBase, public 击杀奖励接收者 {
 public:
  explicit 怪物单位(const 怪物档案& 档案);
  ~怪物单位() override;
  const 怪物档案& 档案() const { return *档案_; }
  const 怪物攻击层& 攻击形式() const { return *档案_->攻击; }

  // ======== record (saved unless said otherwise) ========
  // 血量, 修为, 总灵石 (plain), 角色名 (plain), 碰撞矩形 (plain): Damageable. 最大血量, 当前境界, 寿命,
  // 寿命上限, 显示星标, 搜索半径 (plain), 攻击范围 (plain), 攻击力, 武器攻击力值 (plain: the one-time
  // bonus of 初始化属性), 武器加成已生效, 受击音效次数 (plain): UnitBase.
  int64_t 赐予修为值 = 500;                    // plain: cultivation of a 聚气丹
  static constexpr std::array<int64_t, 6> 瓶颈 = {0, 1000, 3000, 6000, 12000, 24000};  // 筑基期瓶颈 ...
  bool 当前为练气 = false;
  std::array<bool, 6> 已突破{};                // index 1 已突破筑基 ... 5 已突破渡劫 (0 unused)
  std::array<int, 6> 突破加寿命 = {0, 130, 150, 200, 400, 0};  // 突破为筑基加寿命 ... 突破为化神加寿命
  std::string 武器路径;
  eng::PrefabFactory 武器槽;                   // plain: loaded from 武器路径
  bool 已初始化 = false;

  // ======== plain state ========
  eng::Ref<eng::Node2D> 攻击目标;              // the target of the latest attack
  double 上次发射时间 = 0;                     // seconds of the clock
  double 下次攻击时间 = 0;                     // the strikers' cooldown
  static constexpr double 发射间隔 = 2.0;
  bool 攻击锁定 = false;                       // 三昧妖神's lock
  生平日志 日志记录数组{600};
  eng::Ref<eng::Node> 场景根节点;

  // ======== scene ========
  struct 节点表 {
    eng::AnimationPlayer *角色动画 = nullptr, *角色走路动画 = nullptr, *武器动画 = nullptr;
    eng::AnimationPlayer *单位突破动画 = nullptr, *单位死亡动画 = nullptr, *角色点击动画 = nullptr;
    eng::AnimationPlayer* 单位提升修为动画 = nullptr;
    eng::Node2D* 角色图包 = nullptr;
    eng::CanvasItem *角色移动时 = nullptr, *角色阴影 = nullptr, *待机时 = nullptr, *攻击时 = nullptr;
    eng::CanvasItem *装备及攻击时 = nullptr, *星标 = nullptr;
    eng::CanvasItem *单位提升修为图包 = nullptr, *单位突破图包 = nullptr, *单位回血图包 = nullptr;
    世界文字* 级别标签 = nullptr;
    点击框* 角色点击框 = nullptr;
    eng::Node* 人物受击音效 = nullptr;
    eng::Timer *确认组 = nullptr, *随机行为 = nullptr, *寿命消耗 = nullptr, *初始化属性 = nullptr;
  };
  节点表 节点;

  // ======== start-up and archive (monster.cpp) ========
  void ready() override;
  void saved_fields(eng::FieldArchive& ar) override;
  void shown_fields(eng::FieldArchive& ar) override;  // the saved record and the fight's plain state
  void _on_确认组_timeout();
  void _on_随机行为_timeout() { 怪物随机行为(); }
  void _on_寿命消耗_timeout();
  void _on_初始化属性_timeout();
  void _on_角色点击框_button_down();
  void 添加日志(std::string_view 内容);
  void 随机寿命();
  std::string 标签文本() const;
  void 当移动时可见性();
  // The clip of a facing: 右 for up and right, 左 for down and left.
  static std::string_view 按朝向(std::string_view 右, std::string_view 左, int 朝向);
  bool 播放(eng::AnimationPlayer* p, std::string_view clip);

  // ======== the fight (monster_combat.cpp) ========
  void find_target() override;
  void move(double dt) override { 攻击形式().move(*this, dt); }
  void 更新单位状态(状态组 新状态) override;
  bool is_in_same_group(eng::Node* other) const override;
  void 发射攻击() { 攻击形式().发射攻击(*this); }
  void _on_炸弹_敌人被击败(const std::string& 敌人, int64_t 敌人修为) override;
  void 获得机缘();
  // A blow's floating number, as high above the monster as its kind's profile says.
  void 放出伤害飘字(double 伤害) override;
  void 金丹自爆();
  void 怪物随机行为();
  void 行为随机移动();
  // The roam of the start-up and the behaviour roll: UnitBase's wander, when the form allows one.
  void 漫游();
  void 执行行为回血();
  // A strike's kill, with the victim's cultivation read before the blow.
  void 近战击杀(int64_t v);
  void 击退已结束() override;
  // The kind's one breakthrough (怪物突破为筑基, 怪物突破为元婴 ...).
  void 怪物突破();

  // Pieces the forms use.
  double 距目标(const eng::Node2D& t) const;
  // The attack prefab made, given what every monster gives it and placed under the monster's parent at
  // a world position; its target becomes 攻击目标.
  void 放出攻击物(eng::Vec2 位置, eng::Vec2 方向);
  // The path part of the step (UnitBase's, with the kind's step threshold).
  void 路径步进(double dt) { 沿路径移动(dt); }
  // The heal of a rest at the monster's realm.
  double 回血量() const;

 private:
  eng::Task<> 启动流程();
  eng::Task<> 完成离世();
  eng::Task<bool> 被击杀() override;
  void 搭建场景();
  void 加入分组();
  void 装载武器();

  const 怪物档案* 档案_;
  eng::GroupId 物种组_;
};

// Registers the prefabs of every kind built so far.
void 注册怪物预制体();

}  // namespace game
