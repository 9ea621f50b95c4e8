/*
 * Builds the shake as three eased moves, looped 次数 times; each round ends on 静止位置, so the node
 * does not drift.
 */
#include "game/combat/shake.h"

namespace game {

eng::Tween& 原地颤抖(eng::Node2D& n, eng::Vec2 静止位置, float 幅度, double 每段秒, int 次数) {
  eng::Tween& tw = eng::create_tween(n);
  tw.set_ease(eng::Ease::InOutSine).set_loops(次数);
  tw.tween_property(n, &eng::Node2D::position, 静止位置 + eng::Vec2{-幅度, 0}, 每段秒);
  tw.tween_property(n, &eng::Node2D::position, 静止位置 + eng::Vec2{幅度, 0}, 每段秒);
  tw.tween_property(n, &eng::Node2D::position, 静止位置, 每段秒);
  return tw;
}

}  // namespace game
