// Overlap areas over a broad phase. A CollisionBody is what can be hit; an Area2D reports the bodies
// that enter it and the bodies overlapping it now. Overlaps are found once per world step.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/node.h"
#include "engine/signal.h"

namespace eng {

struct Shape2D {
  enum class Kind : uint8_t { Circle, Rect };
  Kind kind = Kind::Circle;
  float radius = 8;   // circle
  Vec2 size{16, 16};  // rectangle, centred on the node
  static Shape2D circle(float r) { return {Kind::Circle, r, {}}; }
  static Shape2D rect(Vec2 s) { return {Kind::Rect, 0, s}; }
};

class CollisionBody : public Node2D {
 public:
  using Node2D::Node2D;
  Shape2D shape;
  uint32_t layer = 1;
  bool enabled = true;
};

class Area2D : public Node2D {
 public:
  using Node2D::Node2D;
  Shape2D shape;
  uint32_t mask = 0xFFFFFFFFu;
  bool monitoring = true;
  Signal<Node*> body_entered;  // the CollisionBody; the thing hit is its parent
  Signal<Node*> body_exited;

  // Bodies overlapping as of the last world step, in the order they were found.
  std::vector<CollisionBody*> overlapping_bodies() const;
  bool has_overlapping_bodies() const;

 private:
  friend class PhysicsSpace;
  std::vector<ObjectId> overlaps_;
};

bool shapes_overlap(const Shape2D& a, Vec2 pa, const Shape2D& b, Vec2 pb);

class PhysicsSpace {
 public:
  void add_body(CollisionBody* b) { bodies_.push_back(b); }
  void remove_body(CollisionBody* b);
  void add_area(Area2D* a) { areas_.push_back(a); }
  void remove_area(Area2D* a);
  void step(class SceneTree& tree);
  size_t body_count() const { return bodies_.size(); }

 private:
  static constexpr float kCell = 64.f;
  std::vector<CollisionBody*> bodies_;
  std::vector<Area2D*> areas_;
  std::unordered_map<int64_t, std::vector<int>> cells_;
  std::vector<Vec2> body_pos_;
  std::vector<ObjectId> found_, scratch_;
  std::vector<int> stamp_, found_idx_;
  int stamp_now_ = 0;
};

}  // namespace eng
