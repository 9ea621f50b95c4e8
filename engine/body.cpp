/*
 * Tries the whole step, then its x part, then its y part, testing end points only, not the path
 * between.
 */
#include "engine/body.h"

namespace eng {

Vec2 slide_motion(Vec2 from, Vec2 motion, const PointBlocked& blocked) {
  if (!blocked || blocked(from) || !blocked(from + motion)) return motion;
  // From the origin with points past y = 2 blocked, motion (3, 4) becomes (3, 0).
  if (!blocked(from + Vec2{motion.x, 0})) return {motion.x, 0};
  if (!blocked(from + Vec2{0, motion.y})) return {0, motion.y};
  return {};
}

Vec2 MovingBody::move_and_slide(double dt) {
  const Vec2 here = global_position();
  const Vec2 motion = slide_motion(here, velocity * static_cast<float>(dt), blocked);
  if (motion.x != 0 || motion.y != 0) set_global_position(here + motion);
  return motion;
}

}  // namespace eng
