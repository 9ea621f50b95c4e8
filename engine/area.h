// Overlap areas over a broad phase. A CollisionBody is what can be hit; an Area2D reports the bodies
// that enter it and the bodies overlapping it now. Overlaps are found once per world step.
//
// Switches of an area: `monitoring` (it looks for what overlaps it; switched off, everything it held
// leaves it at the next step), `monitorable` (other areas can find it), and `monitor_areas` (it also
// reports the other monitorable areas that enter and leave it; off by default, so the many areas of
// the live world pay nothing for it). An `input_pickable` area reports the pointer entering and
// leaving it, on pointer motion that no UI control lies under.
#pragma once
#include <cstdint>
#include <optional>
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
  explicit CollisionBody(NodeName name = "Node") : Node2D(std::move(name)) { mark_kind(kIsBody); }
  Shape2D shape;
  uint32_t layer = 1;
  bool enabled = true;
};

class Area2D : public Node2D {
 public:
  explicit Area2D(NodeName name = "Node") : Node2D(std::move(name)) { mark_kind(kIsArea); }
  Shape2D shape;
  uint32_t mask = 0xFFFFFFFFu;
  bool monitoring = true;
  bool monitorable = true;
  bool monitor_areas = false;
  bool input_pickable = false;
  Signal<Node*> body_entered;  // the CollisionBody; the thing hit is its parent
  Signal<Node*> body_exited;
  Signal<Node*> area_entered;  // the other Area2D
  Signal<Node*> area_exited;
  Signal<> mouse_entered, mouse_exited;

  // Bodies overlapping as of the last world step, in the order they were found.
  std::vector<CollisionBody*> overlapping_bodies() const;
  bool has_overlapping_bodies() const;
  // Areas overlapping as of the last world step (only while `monitor_areas` is on).
  std::vector<Area2D*> overlapping_areas() const;
  // Whether `body` overlaps this area where both stand now (not as of the last step): false while
  // this area does not monitor, for a disabled body and for one the mask leaves out.
  bool overlaps_body_now(const CollisionBody& body) const;
  // Whether the world point lies inside the area's shape.
  bool has_point(Vec2 world) const;
  bool is_pointer_inside() const { return pointer_inside_; }

 private:
  friend class PhysicsSpace;
  std::vector<ObjectId> overlaps_;
  std::vector<ObjectId> area_overlaps_;
  bool pointer_inside_ = false;
};

bool shapes_overlap(const Shape2D& a, Vec2 pa, const Shape2D& b, Vec2 pb);

class PhysicsSpace {
 public:
  void add_body(CollisionBody* b) { bodies_.push_back(b); }
  void remove_body(CollisionBody* b);
  void add_area(Area2D* a) { areas_.push_back(a); }
  void remove_area(Area2D* a);
  // Drops every body and area for which `gone(node)` holds, in one pass (a whole scene leaving).
  template <class Gone>
  void remove_all_if(Gone gone) {
    std::erase_if(bodies_, [&](CollisionBody* b) { return gone(static_cast<const Node*>(b)); });
    std::erase_if(areas_, [&](Area2D* a) { return gone(static_cast<const Node*>(a)); });
  }
  void step(class SceneTree& tree);
  size_t body_count() const { return bodies_.size(); }
  // The pointer now stands at this world point (nullopt: over a UI control, or gone): pickable areas
  // that it entered or left report so.
  void pointer_moved(std::optional<Vec2> world);

 private:
  static constexpr float kCell = 64.f;
  std::vector<CollisionBody*> bodies_;
  std::vector<Area2D*> areas_;
  struct CellEntry {
    int body;
    int next;  // the next entry of the same cell, -1 at the end
  };
  std::vector<int64_t> cell_keys_;
  std::vector<int> cell_heads_;  // per slot: the cell's last entry, -1 for a free slot
  std::vector<CellEntry> cell_entries_;
  std::vector<Rect2i> body_cells_;  // per body: the cells it covers this step (empty when disabled)
  std::vector<ObjectId> area_ids_;
  void build_cells(bool ask_ahead);
  int cell_chain(int64_t key) const;
  std::vector<Vec2> body_pos_;
  std::vector<Vec2> body_half_;  // per body: the half extent of its shape when the cells were built
  std::vector<ObjectId> found_, scratch_;
  std::vector<int> stamp_, found_idx_;
  int stamp_now_ = 0;
  std::vector<ObjectId> area_watchers_, area_candidates_;
  void step_area_overlaps();
  static bool report(Area2D* a, std::vector<ObjectId>& held, std::vector<ObjectId>& found, Signal<Node*>& entered,
                     Signal<Node*>& exited);
};

}  // namespace eng
