#include "engine/area.h"

#include <algorithm>
#include <cmath>

#include "engine/list_erase.h"
#include "engine/tree.h"

namespace eng {
namespace {
Vec2 half_extent(const Shape2D& s) {
  return s.kind == Shape2D::Kind::Circle ? Vec2{s.radius, s.radius} : s.size * 0.5f;
}
int64_t cell_key(int cx, int cy) { return (static_cast<int64_t>(cx) << 32) ^ static_cast<uint32_t>(cy); }
size_t cell_hash(int64_t key) {
  uint64_t k = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(k ^ (k >> 29));
}
}  // namespace

bool shapes_overlap(const Shape2D& a, Vec2 pa, const Shape2D& b, Vec2 pb) {
  using K = Shape2D::Kind;
  if (a.kind == K::Circle && b.kind == K::Circle) {
    float r = a.radius + b.radius;
    return pa.distance_squared_to(pb) <= r * r;
  }
  if (a.kind == K::Rect && b.kind == K::Rect) {
    Vec2 ha = a.size * 0.5f, hb = b.size * 0.5f;
    return std::abs(pa.x - pb.x) <= ha.x + hb.x && std::abs(pa.y - pb.y) <= ha.y + hb.y;
  }
  const Shape2D& c = a.kind == K::Circle ? a : b;
  Vec2 pc = a.kind == K::Circle ? pa : pb;
  const Shape2D& r = a.kind == K::Circle ? b : a;
  Vec2 pr = a.kind == K::Circle ? pb : pa;
  Vec2 h = r.size * 0.5f;
  Vec2 nearest{std::clamp(pc.x, pr.x - h.x, pr.x + h.x), std::clamp(pc.y, pr.y - h.y, pr.y + h.y)};
  return nearest.distance_squared_to(pc) <= c.radius * c.radius;
}

std::vector<CollisionBody*> Area2D::overlapping_bodies() const {
  std::vector<CollisionBody*> out;
  for (ObjectId id : overlaps_)
    if (auto* b = static_cast<CollisionBody*>(Object::lookup(id))) out.push_back(b);
  return out;
}

std::vector<Area2D*> Area2D::overlapping_areas() const {
  std::vector<Area2D*> out;
  for (ObjectId id : area_overlaps_)
    if (auto* a = static_cast<Area2D*>(Object::lookup(id))) out.push_back(a);
  return out;
}

bool Area2D::overlaps_body_now(const CollisionBody& b) const {
  if (!monitoring || !b.enabled || !(b.layer & mask)) return false;
  return shapes_overlap(shape, global_position(), b.shape, b.global_position());
}

bool Area2D::has_point(Vec2 world) const { return shapes_overlap(shape, global_position(), Shape2D::circle(0), world); }

bool Area2D::has_overlapping_bodies() const {
  return std::any_of(overlaps_.begin(), overlaps_.end(), [](ObjectId id) { return Object::lookup(id) != nullptr; });
}

void PhysicsSpace::remove_body(CollisionBody* b) { erase_one(bodies_, b); }
void PhysicsSpace::remove_area(Area2D* a) { erase_one(areas_, a); }

// Swaps in what the area finds now and reports the change: first what left, then what entered,
// each in the order it was found; stops when a handler frees the area. True when it reported
// anything (a handler may then have changed any body).
bool PhysicsSpace::report(Area2D* a, std::vector<ObjectId>& held, std::vector<ObjectId>& found,
                          Signal<Node*>& entered_signal, Signal<Node*>& exited_signal) {
  // Most steps find what the area held already, in the same order: nothing to report.
  if (found == held) return false;
  const ObjectId aid = a->object_id();
  std::vector<ObjectId> entered, exited;
  // Each list looked up in the other: one by one while they are short; a crowd on one spot (hundreds
  // in each) through sorted copies, so a step stays near the size of its lists, not their product.
  constexpr size_t kShortProduct = 4096;
  if (found.size() * held.size() <= kShortProduct) {
    for (ObjectId id : found)
      if (std::find(held.begin(), held.end(), id) == held.end()) entered.push_back(id);
    for (ObjectId id : held)
      if (std::find(found.begin(), found.end(), id) == found.end()) exited.push_back(id);
  } else {
    auto before = [](ObjectId x, ObjectId y) { return x.index != y.index ? x.index < y.index : x.gen < y.gen; };
    std::vector<ObjectId> held_sorted = held, found_sorted = found;
    std::sort(held_sorted.begin(), held_sorted.end(), before);
    std::sort(found_sorted.begin(), found_sorted.end(), before);
    for (ObjectId id : found)
      if (!std::binary_search(held_sorted.begin(), held_sorted.end(), id, before)) entered.push_back(id);
    for (ObjectId id : held)
      if (!std::binary_search(found_sorted.begin(), found_sorted.end(), id, before)) exited.push_back(id);
  }
  held = found;
  if (entered.empty() && exited.empty()) return false;
  for (ObjectId id : exited) {
    if (!Object::lookup(aid)) return true;
    if (auto* n = static_cast<Node*>(Object::lookup(id))) exited_signal.emit(n);
  }
  for (ObjectId id : entered) {
    if (!Object::lookup(aid)) return true;
    if (auto* n = static_cast<Node*>(Object::lookup(id))) entered_signal.emit(n);
  }
  return true;
}

// Areas that look for areas are few (none in the live world), so each simply tests every other area.
void PhysicsSpace::step_area_overlaps() {
  bool any = false;
  for (Area2D* a : areas_) any = any || a->monitor_areas || !a->area_overlaps_.empty();
  if (!any) return;
  std::vector<ObjectId>& watchers = area_watchers_;
  std::vector<ObjectId>& candidates = area_candidates_;
  watchers.clear();
  candidates.clear();
  for (Area2D* a : areas_) {
    if (a->monitor_areas || !a->area_overlaps_.empty()) watchers.push_back(a->object_id());
    if (a->monitorable) candidates.push_back(a->object_id());
  }
  for (ObjectId wid : watchers) {
    auto* w = static_cast<Area2D*>(Object::lookup(wid));
    if (!w) continue;
    found_.clear();
    if (w->monitoring && w->monitor_areas) {
      const Vec2 p = w->global_position();
      for (ObjectId cid : candidates) {
        auto* c = static_cast<Area2D*>(Object::lookup(cid));
        if (!c || c == w || !c->monitorable) continue;
        if (shapes_overlap(w->shape, p, c->shape, c->global_position())) found_.push_back(cid);
      }
    }
    report(w, w->area_overlaps_, found_, w->area_entered, w->area_exited);
  }
}

void PhysicsSpace::pointer_moved(std::optional<Vec2> world) {
  std::vector<ObjectId> left, entered;
  for (Area2D* a : areas_) {
    const bool inside = world && a->input_pickable && a->has_point(*world);
    if (inside == a->pointer_inside_) continue;
    a->pointer_inside_ = inside;
    (inside ? entered : left).push_back(a->object_id());
  }
  for (ObjectId id : left)
    if (auto* a = static_cast<Area2D*>(Object::lookup(id))) a->mouse_exited.emit();
  for (ObjectId id : entered)
    if (auto* a = static_cast<Area2D*>(Object::lookup(id))) a->mouse_entered.emit();
}

// The broad phase of one step: every enabled body's cells go into an open-addressed table of cell
// keys (at least twice as many slots as cells entered), each key heading a chain of the bodies in
// that cell. Rebuilt in place on every step, so a settled world allocates nothing here.
void PhysicsSpace::build_cells(bool ask_ahead) {
  cell_entries_.clear();
  body_cells_.resize(bodies_.size());
  body_half_.resize(bodies_.size());
  size_t entries = 0;
  // Between two steps the bodies fall out of the caches, and finding a body's world place waits on
  // it and then on its parent.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (ask_ahead) ask_ahead_of(bodies_, i);
    CollisionBody* b = bodies_[i];
    const Vec2 p = b->global_position();
    body_pos_[i] = p;
    Rect2i& c = body_cells_[i];
    c = {};
    if (!b->enabled) continue;
    const Vec2 h = half_extent(b->shape);
    body_half_[i] = h;
    const int x0 = static_cast<int>(std::floor((p.x - h.x) / kCell)), x1 = static_cast<int>(std::floor((p.x + h.x) / kCell));
    const int y0 = static_cast<int>(std::floor((p.y - h.y) / kCell)), y1 = static_cast<int>(std::floor((p.y + h.y) / kCell));
    if (x1 < x0 || y1 < y0) continue;
    c = {{x0, y0}, {x1 - x0 + 1, y1 - y0 + 1}};
    entries += static_cast<size_t>(c.size.x) * static_cast<size_t>(c.size.y);
  }
  size_t want = 16;
  while (want < entries * 2) want *= 2;
  if (cell_keys_.size() != want) {
    cell_keys_.assign(want, 0);
    cell_heads_.assign(want, -1);
  } else {
    std::fill(cell_heads_.begin(), cell_heads_.end(), -1);
  }
  const size_t mask = want - 1;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const Rect2i& c = body_cells_[i];
    for (int cx = c.position.x; cx < c.position.x + c.size.x; ++cx)
      for (int cy = c.position.y; cy < c.position.y + c.size.y; ++cy) {
        const int64_t key = cell_key(cx, cy);
        size_t slot = cell_hash(key) & mask;
        while (cell_heads_[slot] >= 0 && cell_keys_[slot] != key) slot = (slot + 1) & mask;
        cell_keys_[slot] = key;
        cell_entries_.push_back({static_cast<int>(i), cell_heads_[slot]});
        cell_heads_[slot] = static_cast<int>(cell_entries_.size() - 1);
      }
  }
}

int PhysicsSpace::cell_chain(int64_t key) const {
  if (cell_keys_.empty()) return -1;
  const size_t mask = cell_keys_.size() - 1;
  size_t slot = cell_hash(key) & mask;
  for (size_t probes = 0; probes < cell_keys_.size(); ++probes, slot = (slot + 1) & mask) {
    if (cell_heads_[slot] < 0) return -1;
    if (cell_keys_[slot] == key) return cell_heads_[slot];
  }
  return -1;
}

void PhysicsSpace::step(SceneTree& tree) {
  if (areas_.empty()) return;
  body_pos_.resize(bodies_.size());
  stamp_.assign(bodies_.size(), 0);
  stamp_now_ = 0;
  build_cells(tree.shortcuts);
  // Most bodies a cell chain holds lie well clear of the area, and telling so from the extents taken
  // above spares a visit to the body itself. They hold until a handler runs (it may reshape, move or
  // drop a body): from then on every body is asked itself.
  bool extents_hold = tree.shortcuts;
  // Areas may be freed or added by handlers; walk a copy of the list by id.
  std::vector<ObjectId>& area_ids = area_ids_;
  area_ids.clear();
  for (Area2D* a : areas_) area_ids.push_back(a->object_id());
  for (ObjectId aid : area_ids) {
    auto* a = static_cast<Area2D*>(Object::lookup(aid));
    if (!a) continue;
    found_.clear();
    if (a->monitoring) {
      Vec2 p = a->global_position();
      Vec2 h = half_extent(a->shape);
      ++stamp_now_;
      int x0 = static_cast<int>(std::floor((p.x - h.x) / kCell)), x1 = static_cast<int>(std::floor((p.x + h.x) / kCell));
      int y0 = static_cast<int>(std::floor((p.y - h.y) / kCell)), y1 = static_cast<int>(std::floor((p.y + h.y) / kCell));
      for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy) {
          // The chain runs from the last body entered to the first; the finds are sorted below.
          for (int e = cell_chain(cell_key(cx, cy)); e >= 0; e = cell_entries_[static_cast<size_t>(e)].next) {
            const int bi = cell_entries_[static_cast<size_t>(e)].body;
            if (stamp_[bi] == stamp_now_) continue;
            stamp_[bi] = stamp_now_;
            if (extents_hold) {
              // A unit to spare for rounding: clear by more than that, the shapes cannot overlap.
              const Vec2 d = body_pos_[bi] - p, hb = body_half_[bi];
              if (std::abs(d.x) > h.x + hb.x + 1 || std::abs(d.y) > h.y + hb.y + 1) continue;
            }
            CollisionBody* b = bodies_[bi];
            if (!(b->layer & a->mask)) continue;
            if (b->parent() == a->parent() && b->parent()) continue;  // an object does not hit itself
            if (shapes_overlap(a->shape, p, b->shape, body_pos_[bi])) found_idx_.push_back(bi);
          }
        }
      // Bodies in the order they joined the world, whatever cells they were found in.
      std::sort(found_idx_.begin(), found_idx_.end());
      for (int bi : found_idx_) found_.push_back(bodies_[bi]->object_id());
      found_idx_.clear();
    }
    if (report(a, a->overlaps_, found_, a->body_entered, a->body_exited)) extents_hold = false;
  }
  step_area_overlaps();
}

}  // namespace eng
