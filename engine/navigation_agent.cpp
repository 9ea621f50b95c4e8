/*
 * Setting a target only marks the path stale; the next waypoint or finished query plans it, so
 * several changes between queries cost one plan.
 */
#include "engine/navigation_agent.h"

namespace eng {

Vec2 NavigationAgent::origin() const {
  if (auto* p = dynamic_cast<const Node2D*>(parent())) return p->global_position();
  return {};
}

void NavigationAgent::set_target_position(Vec2 target) {
  target_ = target;
  // Measured from the target last planned for, so small moves add up: at distance 8, three steps
  // of 3 one way replan on the third.
  if (!has_target_ || path_.empty() || target.distance_to(planned_for_) >= repath_distance) dirty_ = true;
  has_target_ = true;
}

void NavigationAgent::plan() {
  const Vec2 from = origin();
  ++plans_;
  planned_for_ = target_;
  dirty_ = false;
  index_ = 0;
  if (!map || !map->is_ready() || !map->find_path(from, target_, path_) || path_.empty()) path_ = {from, target_};
}

void NavigationAgent::advance() {
  if (!has_target_) return;
  if (dirty_) plan();
  // The index only moves forward, so a passed waypoint stays passed until a replan.
  const Vec2 from = origin();
  while (index_ < path_.size() && from.distance_to(path_[index_]) < path_desired_distance) ++index_;
}

Vec2 NavigationAgent::get_next_path_position() {
  advance();
  if (!has_target_ || index_ >= path_.size()) return origin();
  return path_[index_];
}

bool NavigationAgent::is_navigation_finished() {
  advance();
  return !has_target_ || index_ >= path_.size();
}

}  // namespace eng
