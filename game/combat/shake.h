// The shake of a thing that is hit: to the left of its rest position, to the right of it and back,
// each leg eased as a sine, a few rounds over. The tween belongs to the shaken node.
#pragma once
#include "engine/math.h"
#include "engine/node.h"
#include "engine/tween.h"

namespace game {

eng::Tween& 原地颤抖(eng::Node2D& n, eng::Vec2 静止位置, float 幅度, double 每段秒, int 次数);

}  // namespace game
