// A navigation agent: a node under a moving object that, given a target point, hands out the next
// waypoint of a path on a navigation map from where its parent stands. It plans when the target is
// set afresh (a target moved by less than `repath_distance` keeps the path), passes waypoints as the
// parent comes within `path_desired_distance` of them, and once the parent is that close to the last
// one the navigation is finished and the next waypoint is the parent's own position.
//
// Without a map, or before the map is baked, the path is the straight line to the target.
#pragma once
#include <string>
#include <vector>

#include "engine/navigation.h"
#include "engine/node.h"

namespace eng {

class NavigationAgent : public Node {
 public:
  explicit NavigationAgent(NodeName name = "NavigationAgent2D") : Node(std::move(name)) {}

  NavigationMap* map = nullptr;
  float path_desired_distance = 4;
  float repath_distance = 8;

  void set_target_position(Vec2 target);
  Vec2 target_position() const { return target_; }
  bool has_target() const { return has_target_; }
  Vec2 get_next_path_position();
  bool is_navigation_finished();
  const std::vector<Vec2>& path() const { return path_; }
  int plans() const { return plans_; }  // paths planned so far

 private:
  Vec2 origin() const;
  void plan();
  void advance();

  Vec2 target_, planned_for_;
  bool has_target_ = false, dirty_ = false;
  std::vector<Vec2> path_;
  size_t index_ = 0;
  int plans_ = 0;
};

}  // namespace eng
