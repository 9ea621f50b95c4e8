// A body that moves by a velocity and slides along what blocks it. What blocks is a test of a world
// point, given by whoever places the body (the world's blocking ground, say); a body without one
// moves freely.
//
// Sliding: a step whose end point is blocked keeps the part of the motion that is free, first along
// x, else along y; a body standing on blocked ground (dropped there) moves out freely.
#pragma once
#include <functional>
#include <string>

#include "engine/node.h"

namespace eng {

using PointBlocked = std::function<bool(Vec2 world)>;

// The motion that is left of `motion` from `from` after sliding along blocked points.
Vec2 slide_motion(Vec2 from, Vec2 motion, const PointBlocked& blocked);

class MovingBody : public Node2D {
 public:
  explicit MovingBody(NodeName name = "MovingBody") : Node2D(std::move(name)) {}

  Vec2 velocity;          // world units per second
  PointBlocked blocked;   // empty: nothing blocks

  // Moves by velocity x dt, sliding; returns the motion made (world units).
  Vec2 move_and_slide(double dt);
};

}  // namespace eng
