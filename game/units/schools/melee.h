// The melee form: fighting at arm's length with a sword. The unit walks up to its target, stops once it
// is closer than 攻击范围 and strikes it itself, at most once every 2 s, with its whole 攻击力; the
// victim's answer is waited for on the victim's side, and a kill brings the fortune of the victim, a
// quarter of a named victim's purse and a line in the life log. The sword has resting and strike clips
// by realm and two blade nodes that the strike clips show and the unit hides again; at 化神 the sword
// light takes one of two looks.
//
// The sword school fights with it; the melee robbers fight with the same form, differing in two small
// settings (their blade is left alone by a knock-back and by the end of a sword clip).
#pragma once
#include <string_view>

#include "game/units/school.h"

namespace game {

struct 近战设定 {
  bool 击退藏刀光 = true;    // a knock-back hides the first blade node
  bool 收剑藏刀光 = true;    // the end of a sword clip hides both blade nodes (else: the sword rests only)
};

class 近战层 final : public 攻击层 {
 public:
  explicit 近战层(近战设定 s = {}) : 设定_(s) {}
  std::string_view 名称() const override { return "近战"; }
  // The strike (`attack`): called by the step in every frame in which an enemy target stands in range.
  void 发射攻击(Unit& u) const override;
  void play_攻击动画(Unit& u) const override;
  void move(Unit& u, double dt) const override;
  void 搭建场景(Unit& u) const override;
  void 状态切换(Unit& u, 状态组 旧, 状态组 新) const override;
  void play_更新武器朝向动画(Unit& u) const override;
  void 武器动画结束(Unit& u) const override;
  void 化神突破(Unit& u) const override;  // 随机化神攻击特效
  eng::Node2D* 机缘对象(const Unit& u) const override;

  static constexpr double 攻击间隔 = 2.0;

 private:
  近战设定 设定_;
};

const 近战层& 剑修近战();  // the sword school's
const 近战层& 劫修近战();  // the melee robbers'

// The two looks of the sword light at 化神.
inline constexpr std::string_view k化神特效1 = "苍梧翠屿图片素材/特效包/剑修元婴化神剑光合集包/01/EFFECT1.png";
inline constexpr std::string_view k化神特效6 = "苍梧翠屿图片素材/特效包/剑修元婴化神剑光合集包/01/EFFECT6.png";

}  // namespace game
