// The staff layer: the attack of every cultivator that fights with a staff. A shot is a projectile
// from the staff's prefab (武器槽), made in the caster's own hand and sent in a straight line toward the
// target; it hits the first body on its way that it does not spare, whoever that is. Everything else of
// a fight (the search, the walk into range, the blows taken, the kill reward) is the core's.
//
// What a staff school supplies: its staff table and start staff in its profile, its firing range there
// (80 in every staff school), and the one value the layer keeps from each shot's target (below).
#pragma once
#include <cstdint>
#include <string_view>

#include "game/units/school.h"

namespace game {

class 法杖层 final : public 攻击层 {
 public:
  // What a shot remembers of its target in 金丹up敌方总灵石: its purse (the sect staff schools) or its
  // cultivation (the evil cultivators).
  enum class 留值 : uint8_t { 总灵石, 修为 };

  explicit constexpr 法杖层(留值 v = 留值::总灵石) : 记下(v) {}
  留值 记下;

  std::string_view 名称() const override { return "法杖"; }
  // At most once per 2.0 s: a shot from the unit's own position toward the target (the zero direction,
  // and a shot that stays put, when the two stand on one point).
  void 发射攻击(Unit& u) const override;
  // The body's idle clip of the facing, and the staff's cast clip wherever the weapon has it.
  void play_攻击动画(Unit& u) const override;
  // A shot breaks what it meets first: a gift broken on the way gives its own effect.
  eng::Node2D* 机缘对象(const Unit& u) const override;
};

// The layer of the sect staff schools (ranged magic, demonic), which keep the target's purse.
const 法杖层& 法杖();

}  // namespace game
