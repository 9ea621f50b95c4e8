#include "game/world/spatial_grid.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {

using eng::Node2D;
using eng::ObjectId;
using eng::Vec2;
using eng::Vec2i;

namespace {
// Cells as far out as this are still told apart; beyond it a point is pinned to the last cell, so
// that an object flung to 1e30 cannot overflow the cell arithmetic.
constexpr int kFarCell = 1 << 29;

int cell_coord(float v) {
  if (std::isnan(v)) return kFarCell;  // nowhere: a cell no query near the map reaches
  const double c = std::floor(static_cast<double>(v) / static_cast<double>(SpatialGrid::格子大小));
  if (c > kFarCell) return kFarCell;
  if (c < -kFarCell) return -kFarCell;
  return static_cast<int>(c);
}

// A world object's position in the world. Most of them hang straight under the spawner or the scene
// root, both at the origin, so the walk up the parents is short.
Vec2 world_position(const Node2D* n) {
  if (!n->parent()) return n->position;
  return n->global_position();
}
}  // namespace

SpatialGrid::SpatialGrid()
    : SpatialGrid(eng::Rect2i{{-10, -14}, {45, 32}}) {}  // map cells -7..31 x -11..14, three to spare

SpatialGrid::SpatialGrid(eng::Rect2i dense_cells) : dense_(dense_cells) {
  if (dense_.size.x < 0) dense_.size.x = 0;
  if (dense_.size.y < 0) dense_.size.y = 0;
  dense_cells_.resize(static_cast<size_t>(dense_.size.x) * static_cast<size_t>(dense_.size.y));
}

Vec2i SpatialGrid::cell_of(Vec2 p) { return {cell_coord(p.x), cell_coord(p.y)}; }

SpatialGrid::Cell* SpatialGrid::cell_at(Vec2i c) {
  const int i = dense_index(c);
  if (i >= 0) return &dense_cells_[static_cast<size_t>(i)];
  auto it = sparse_.find({c.x, c.y});
  return it == sparse_.end() ? nullptr : &it->second;
}

const SpatialGrid::Cell* SpatialGrid::cell_at(Vec2i c) const { return const_cast<SpatialGrid*>(this)->cell_at(c); }

SpatialGrid::Cell& SpatialGrid::cell_make(Vec2i c) {
  const int i = dense_index(c);
  if (i >= 0) return dense_cells_[static_cast<size_t>(i)];
  return sparse_[{c.x, c.y}];
}

SpatialGrid::Record* SpatialGrid::record_of(ObjectId id) {
  if (id.index >= records_.size()) return nullptr;
  return &records_[id.index];
}

const SpatialGrid::Record* SpatialGrid::record_of(ObjectId id) const {
  if (id.index >= records_.size()) return nullptr;
  return &records_[id.index];
}

void SpatialGrid::unlist(Vec2i c, ObjectId id) {
  const int di = dense_index(c);
  Cell* cell = nullptr;
  std::map<std::pair<int, int>, Cell>::iterator sit;
  if (di >= 0) {
    cell = &dense_cells_[static_cast<size_t>(di)];
  } else {
    sit = sparse_.find({c.x, c.y});
    if (sit == sparse_.end()) return;
    cell = &sit->second;
  }
  auto it = std::find_if(cell->begin(), cell->end(), [&](const Entry& e) { return e.id == id; });
  if (it != cell->end()) {
    cell->erase(it);  // keeps the listing order of the others
    --listings_;
  }
  // An empty cell off the map is dropped: wanderers beyond the edge leave no trail of cells.
  if (di < 0 && cell->empty()) sparse_.erase(sit);
}

void SpatialGrid::list(Node2D* unit, ObjectId id, Vec2i c) {
  cell_make(c).push_back({id, unit});
  ++listings_;
  if (id.index >= records_.size()) records_.resize(static_cast<size_t>(id.index) + 1);
  records_[id.index] = {id.gen, true, c};
}

void SpatialGrid::add_unit(Node2D* unit, Vec2 position) {
  if (!unit) return;
  const ObjectId id = unit->object_id();
  if (Record* r = record_of(id); r && r->listed) {
    // Either this object's own listing, or one left by the slot's earlier, freed occupant.
    unlist(r->cell, ObjectId{id.index, r->gen});
    r->listed = false;
  }
  list(unit, id, cell_of(position));
}

void SpatialGrid::remove_unit(Node2D* unit) {
  if (!unit) return;
  const ObjectId id = unit->object_id();
  Record* r = record_of(id);
  if (!r || !r->listed || r->gen != id.gen) return;
  unlist(r->cell, id);
  r->listed = false;
}

void SpatialGrid::update_unit_position(Node2D* unit, Vec2 new_position) {
  if (!unit) return;
  const ObjectId id = unit->object_id();
  const Vec2i c = cell_of(new_position);
  Record* r = record_of(id);
  if (r && r->listed) {
    if (r->gen == id.gen && r->cell == c) return;
    unlist(r->cell, ObjectId{id.index, r->gen});
    r->listed = false;
  }
  list(unit, id, c);
}

void SpatialGrid::scan(Cell& cell, Vec2 at, float r2, std::vector<Node2D*>& out) {
  size_t w = 0;
  const size_t n = cell.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry e = cell[i];
    if (!eng::Object::lookup(e.id)) {
      // Freed without leaving: forget it here and now.
      if (Record* r = record_of(e.id); r && r->listed && r->gen == e.id.gen) r->listed = false;
      --listings_;
      continue;
    }
    if (w != i) cell[w] = e;
    ++w;
    const Vec2 p = world_position(e.node);
    const float dx = p.x - at.x, dy = p.y - at.y;
    if (dx * dx + dy * dy <= r2) out.push_back(e.node);
  }
  if (w != n) cell.resize(w);
}

std::vector<Node2D*> SpatialGrid::get_nearby_units(Vec2 position, float radius) {
  std::vector<Node2D*> out;
  get_nearby_units(position, radius, out);
  return out;
}

void SpatialGrid::get_nearby_units(Vec2 at, float radius, std::vector<Node2D*>& out) {
  out.clear();
  // No distance is at most a negative or undefined radius.
  if (!(radius >= 0.f) || !std::isfinite(at.x) || !std::isfinite(at.y)) return;
  const Vec2i c = cell_of(at);
  const double reach = 1.0 + std::floor(static_cast<double>(radius) / static_cast<double>(格子大小));
  const int64_t n = reach > kFarCell ? kFarCell : static_cast<int64_t>(reach);
  const float r2 = radius * radius;
  const int64_t x0 = c.x - n, x1 = c.x + n, y0 = c.y - n, y1 = c.y + n;

  // Cells off the flat block, merged into the column-major walk.
  auto sit = sparse_.end();
  if (!sparse_.empty()) sit = sparse_.lower_bound({static_cast<int>(std::max<int64_t>(x0, INT_MIN)), INT_MIN});
  auto sparse_before = [&](int64_t lx, int64_t ly) {  // every sparse cell ordered before (lx, ly)
    for (; sit != sparse_.end(); ++sit) {
      const auto [sx, sy] = sit->first;
      if (sx > lx || (sx == lx && sy >= ly)) break;
      if (sy >= y0 && sy <= y1) scan(sit->second, at, r2, out);
    }
  };

  const int64_t bx0 = dense_.position.x, bx1 = bx0 + dense_.size.x - 1;
  const int64_t by0 = dense_.position.y, by1 = by0 + dense_.size.y - 1;
  const int64_t dx0 = std::max(x0, bx0), dx1 = std::min(x1, bx1);
  const int64_t dy0 = std::max(y0, by0), dy1 = std::min(y1, by1);
  if (dx0 <= dx1 && dy0 <= dy1) {
    for (int64_t x = dx0; x <= dx1; ++x) {
      sparse_before(x, dy0);
      Cell* col = &dense_cells_[static_cast<size_t>((x - bx0) * dense_.size.y + (dy0 - by0))];
      for (int64_t y = dy0; y <= dy1; ++y, ++col)
        if (!col->empty()) scan(*col, at, r2, out);
    }
  }
  sparse_before(x1, y1 + 1);
}

std::optional<Vec2i> SpatialGrid::listed_cell(const Node2D* unit) const {
  if (!unit) return std::nullopt;
  const ObjectId id = unit->object_id();
  const Record* r = record_of(id);
  if (!r || !r->listed || r->gen != id.gen) return std::nullopt;
  return r->cell;
}

size_t SpatialGrid::unit_count() const {
  size_t n = 0;
  for (uint32_t i = 0; i < records_.size(); ++i)
    if (records_[i].listed && eng::Object::lookup(ObjectId{i, records_[i].gen})) ++n;
  return n;
}

size_t SpatialGrid::cell_listing_count(Vec2i c) const {
  const Cell* cell = cell_at(c);
  return cell ? cell->size() : 0;
}

size_t SpatialGrid::purge_freed() {
  const size_t before = listings_;
  std::vector<Node2D*> none;
  // A scan with an impossible radius drops the stale listings and takes nothing.
  for (Cell& cell : dense_cells_)
    if (!cell.empty()) scan(cell, {}, -1.f, none);
  for (auto it = sparse_.begin(); it != sparse_.end();) {
    scan(it->second, {}, -1.f, none);
    it = it->second.empty() ? sparse_.erase(it) : std::next(it);
  }
  return before - listings_;
}

}  // namespace game
