// What every projectile, blast and hazard shares: its scene parts (the clip player `动画`, the overlap
// area `碰撞区域`, the timer `爆炸后消失` that frees it), the groups it spares, travel along
// `direction`, and the hit that waits for the victim's answer and reports a kill.
//
// Index
//   1. 击杀奖励接收者   the caster's side of a kill report that comes after its object is gone
//   2. 战斗物件         the shared object (and 排除组表, the groups it spares)
//   3. Pictures         a sprite showing a sheet, and clips that play it
//
// Why the wait for an answer belongs to the victim: a killing hit is answered only after the victim's
// death clip. If the wait belonged to the blast, a blast freed meanwhile (its clip ended, its timer
// fired, the brush took it) would take the victim's death with it, and the victim would linger out of
// every group, never freed. So the wait is the victim's: when the blast goes, the victim still dies and
// the answer finds the blast gone (no report); when the victim goes without a death, the wait goes too.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/sprites.h"
#include "engine/animation.h"
#include "engine/area.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/task.h"
#include "engine/timer.h"
#include "game/world/contracts.h"

namespace game {

// ---- 1. 击杀奖励接收者 -------------------------------------------------------------------------------
// A caster that takes its kill reward also when the area shot that made the kill has already gone
// (an area shot frees itself with its explosion clip, before its victims' death clips end).
class 击杀奖励接收者 {
 public:
  virtual ~击杀奖励接收者() = default;
  virtual void _on_炸弹_敌人被击败(const std::string& 敌人, int64_t 敌方总灵石) = 0;
  // Told just before a kill report which body it is about (still in the world then).
  virtual void 记下击毁(eng::Node& 受击者) {}
};

// ---- 2. 战斗物件 ------------------------------------------------------------------------------------

// 排除分组 as group ids, looked up once at start-up, so a hit tests ids and never compares names.
class 排除组表 {
 public:
  void 设置(const std::vector<std::string>& 分组);
  bool 含(const eng::Node& v) const;

 private:
  std::vector<eng::GroupId> 组_;
};

// What a kill report carries besides the name.
enum class 报告数值 : uint8_t { 总灵石, 修为 };

class 战斗物件 : public eng::Node2D, public CombatObject {
 public:
  // `触及半径`: the reach of the overlap area; `消失时长`: the period of 爆炸后消失 (one-shot).
  战斗物件(std::string name, float 触及半径, double 消失时长);
  ~战斗物件() override;

  static constexpr float 飞行速度 = 200;  // travel, units per second

  // ---- scene parts
  eng::AnimationPlayer* 动画 = nullptr;
  eng::Area2D* 碰撞区域 = nullptr;  // its shape is the reach (碰撞的范围区域)
  eng::Timer* 爆炸后消失 = nullptr;

  // ---- plain fields (combat objects are never saved)
  float 速度 = 飞行速度;     // travel speed along `direction`
  bool 会移动 = false;       // a travelling variant
  报告数值 报告值 = 报告数值::总灵石;
  bool 消失后仍结算 = false;  // a kill answered after this object is gone still pays its caster
  bool 随方向镜像 = false;    // its pictures face the side it is sent to (mirrored for a shot to the left)

  void ready() override;
  void process(double dt) override;
  void _on_爆炸后消失_timeout() { queue_free(); }

  // Whether `v` is in any group of 排除分组.
  bool 被排除(const eng::Node& v) const;
  // Whether `v` is the firing unit (when one is set).
  bool 是发射单位(const eng::Node& v) const;
  // Hits `v` with 攻击力 and this object as the attacker; the answer is waited for on the victim's
  // side (see the top of this file) and reported here when this object is still there.
  void 命中(eng::Node& v, Damageable& d);

  // Hits whose answer has not come yet (for the tests and the benchmark).
  int 待答复数() const { return 待答复_; }

 protected:
  virtual void _on_碰撞区域_body_entered(eng::Node* body) {}
  // After a hit's answer, when this object still exists.
  virtual void 答复已到(bool 存活) {}
  // Frees this object when the clip player next finishes a clip; when no clip is playing, does nothing
  // (the disappearance timer removes it then).
  eng::Task<> 片段结束后消失();

 private:
  // One hit on its way: what the answer needs once it comes.
  struct 命中单 {
    double 攻击力 = 0;
    eng::Node* 攻击者 = nullptr;  // handed to take_damage before its first wait, never kept
    eng::Ref<战斗物件> 物件;
    eng::Ref<eng::Node> 发射单位;
    bool 有发射单位 = false;      // one was set when the hit was made
    报告数值 值 = 报告数值::总灵石;
    bool 消失后仍结算 = false;
  };
  // The wait for one answer; it belongs to the victim (its first parameter).
  static eng::Task<> 等待答复(eng::Node& 受击者, Damageable& d, 命中单 单);

  排除组表 排除组_;
  int 待答复_ = 0;
};

// ---- 3. pictures ------------------------------------------------------------------------------------

// A sprite under `parent` that shows the frames of `sheet` with the sheet's marked pixel on the parent's
// position.
eng::Sprite2D* 加图集精灵(eng::Node& parent, std::string name, const art::SpriteSheet& sheet);
// A frame track for the sprite at `path`: the sheet's frames at its rate for `length` seconds, over
// again from the first when the sheet loops, held on the last when it does not.
eng::Track 图集帧轨道(std::string path, const art::SpriteSheet& sheet, double length);
// The seconds one pass of a sheet lasts.
double 图集时长(const art::SpriteSheet& sheet);

}  // namespace game
