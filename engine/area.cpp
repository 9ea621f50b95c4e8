#include "engine/area.h"

#include <algorithm>
#include <cmath>

#include "engine/tree.h"

namespace eng {
namespace {
Vec2 half_extent(const Shape2D& s) {
  return s.kind == Shape2D::Kind::Circle ? Vec2{s.radius, s.radius} : s.size * 0.5f;
}
int64_t cell_key(int cx, int cy) { return (static_cast<int64_t>(cx) << 32) ^ static_cast<uint32_t>(cy); }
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

bool Area2D::has_overlapping_bodies() const {
  return std::any_of(overlaps_.begin(), overlaps_.end(), [](ObjectId id) { return Object::lookup(id) != nullptr; });
}

void PhysicsSpace::remove_body(CollisionBody* b) { std::erase(bodies_, b); }
void PhysicsSpace::remove_area(Area2D* a) { std::erase(areas_, a); }

void PhysicsSpace::step(SceneTree&) {
  if (areas_.empty()) return;
  for (auto& [k, v] : cells_) v.clear();
  body_pos_.resize(bodies_.size());
  stamp_.assign(bodies_.size(), 0);
  stamp_now_ = 0;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    CollisionBody* b = bodies_[i];
    Vec2 p = b->global_position();
    body_pos_[i] = p;
    if (!b->enabled) continue;
    Vec2 h = half_extent(b->shape);
    int x0 = static_cast<int>(std::floor((p.x - h.x) / kCell)), x1 = static_cast<int>(std::floor((p.x + h.x) / kCell));
    int y0 = static_cast<int>(std::floor((p.y - h.y) / kCell)), y1 = static_cast<int>(std::floor((p.y + h.y) / kCell));
    for (int cx = x0; cx <= x1; ++cx)
      for (int cy = y0; cy <= y1; ++cy) cells_[cell_key(cx, cy)].push_back(static_cast<int>(i));
  }
  // Areas may be freed or added by handlers; walk a copy of the list by id.
  std::vector<ObjectId> area_ids;
  area_ids.reserve(areas_.size());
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
          auto it = cells_.find(cell_key(cx, cy));
          if (it == cells_.end()) continue;
          for (int bi : it->second) {
            if (stamp_[bi] == stamp_now_) continue;
            stamp_[bi] = stamp_now_;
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
    scratch_.clear();
    for (ObjectId id : found_)
      if (std::find(a->overlaps_.begin(), a->overlaps_.end(), id) == a->overlaps_.end()) scratch_.push_back(id);
    std::vector<ObjectId> exited;
    for (ObjectId id : a->overlaps_)
      if (std::find(found_.begin(), found_.end(), id) == found_.end()) exited.push_back(id);
    a->overlaps_ = found_;
    std::vector<ObjectId> entered = scratch_;
    for (ObjectId id : exited) {
      if (!Object::lookup(aid)) break;
      if (auto* b = static_cast<Node*>(Object::lookup(id))) a->body_exited.emit(b);
    }
    for (ObjectId id : entered) {
      if (!Object::lookup(aid)) break;
      if (auto* b = static_cast<Node*>(Object::lookup(id))) a->body_entered.emit(b);
    }
  }
}

}  // namespace eng
