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
// Flat cells the slow sweep looks at on every new listing.
constexpr int kSweepCells = 2;

int cell_coord(float v) {
  if (std::isnan(v)) return kFarCell;  // nowhere: a cell no query near the map reaches
  const double c = std::floor(static_cast<double>(v) / static_cast<double>(SpatialGrid::格子大小));
  if (c >= kFarCell) return kFarCell;
  if (c <= -kFarCell) return -kFarCell;
  return static_cast<int>(c);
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

void SpatialGrid::drop(Cell& cell, size_t i) {
  const ObjectId id = cell.who[i].id;
  if (Record* r = record_of(id); r && r->listed && r->gen == id.gen) r->listed = false;
  // The others keep their order.
  cell.pos.erase(cell.pos.begin() + static_cast<std::ptrdiff_t>(i));
  cell.who.erase(cell.who.begin() + static_cast<std::ptrdiff_t>(i));
  --listings_;
  // The entries after it moved up by one.
  for (size_t j = i; j < cell.size(); ++j)
    if (Record* r = record_of(cell.who[j].id); r && r->gen == cell.who[j].id.gen) r->at = static_cast<uint32_t>(j);
}

void SpatialGrid::unlist(uint32_t index, Record& r) {
  const ObjectId id{index, r.gen};
  r.listed = false;
  Cell* cell = cell_at(r.cell);
  if (!cell) return;
  size_t i = r.at;
  if (i >= cell->size() || !(cell->who[i].id == id)) {
    auto it = std::find_if(cell->who.begin(), cell->who.end(), [&](const Listed& e) { return e.id == id; });
    if (it == cell->who.end()) return;
    i = static_cast<size_t>(it - cell->who.begin());
  }
  drop(*cell, i);
  // An empty cell off the map is dropped: wanderers beyond the edge leave no trail of cells.
  if (cell->empty() && dense_index(r.cell) < 0) sparse_.erase({r.cell.x, r.cell.y});
}

void SpatialGrid::list(Node2D* unit, ObjectId id, Vec2i c, Vec2 pos) {
  Cell& cell = cell_make(c);
  cell.pos.push_back(pos);
  cell.who.push_back({id, unit});
  ++listings_;
  if (id.index >= records_.size()) records_.resize(static_cast<size_t>(id.index) + 1);
  records_[id.index] = {id.gen, true, static_cast<uint32_t>(cell.size() - 1), c};
  sweep_some();
}

void SpatialGrid::add_unit(Node2D* unit, Vec2 position) {
  if (!unit) return;
  const ObjectId id = unit->object_id();
  // Either this object's own listing, or one left by the slot's earlier, freed occupant.
  if (Record* r = record_of(id); r && r->listed) unlist(id.index, *r);
  list(unit, id, cell_of(position), position);
}

void SpatialGrid::remove_unit(Node2D* unit) {
  if (!unit) return;
  const ObjectId id = unit->object_id();
  Record* r = record_of(id);
  if (!r || !r->listed || r->gen != id.gen) return;
  unlist(id.index, *r);
}

void SpatialGrid::update_unit_position(Node2D* unit, Vec2 new_position) {
  if (!unit) return;
  const ObjectId id = unit->object_id();
  const Vec2i c = cell_of(new_position);
  if (Record* r = record_of(id); r && r->listed) {
    if (r->gen == id.gen && r->cell == c) {
      const int di = dense_index(c);
      Cell* cell = di >= 0 ? &dense_cells_[static_cast<size_t>(di)] : cell_at(c);
      if (cell && r->at < cell->size() && cell->who[r->at].id == id) {
        cell->pos[r->at] = new_position;
        return;
      }
    }
    unlist(id.index, *r);
  }
  list(unit, id, c, new_position);
}

void SpatialGrid::refresh_unit(Node2D* unit) {
  if (unit) update_unit_position(unit, unit->global_position());
}

void SpatialGrid::scan(Cell& cell, Vec2 at, float r2, std::vector<Node2D*>& out) {
  // Distance first: only a hit is looked up in the object table, so a query touches the table once
  // per object it takes, not once per object it passes over.
  for (size_t i = 0; i < cell.pos.size();) {
    const float dx = cell.pos[i].x - at.x, dy = cell.pos[i].y - at.y;
    if (!(dx * dx + dy * dy <= r2)) {
      ++i;
      continue;
    }
#ifndef NOLOOK
    if (!eng::Object::lookup(cell.who[i].id)) {
#else
    if (false) {
#endif
      drop(cell, i);  // freed without leaving: forget it here and now
      continue;
    }
    out.push_back(cell.who[i].node);
    ++i;
  }
}

void SpatialGrid::sweep(Cell& cell) {
  for (size_t i = 0; i < cell.size();) {
    if (!eng::Object::lookup(cell.who[i].id)) drop(cell, i);
    else ++i;
  }
}

void SpatialGrid::sweep_some() {
  if (dense_cells_.empty()) return;
  for (int k = 0; k < kSweepCells; ++k) {
    if (sweep_cursor_ >= dense_cells_.size()) {
      sweep_cursor_ = 0;
      // Once per round of the flat block, the cells off the map too.
      for (auto it = sparse_.begin(); it != sparse_.end();) {
        sweep(it->second);
        it = it->second.empty() ? sparse_.erase(it) : std::next(it);
      }
    }
    Cell& cell = dense_cells_[sweep_cursor_++];
    if (!cell.empty()) sweep(cell);
  }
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
      if (sit != sparse_.end()) sparse_before(x, dy0);
      Cell* col = &dense_cells_[static_cast<size_t>((x - bx0) * dense_.size.y + (dy0 - by0))];
      for (int64_t y = dy0; y <= dy1; ++y, ++col)
        if (!col->empty()) scan(*col, at, r2, out);
    }
  }
  if (sit != sparse_.end()) sparse_before(x1, y1 + 1);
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
  for (Cell& cell : dense_cells_)
    if (!cell.empty()) sweep(cell);
  for (auto it = sparse_.begin(); it != sparse_.end();) {
    sweep(it->second);
    it = it->second.empty() ? sparse_.erase(it) : std::next(it);
  }
  return before - listings_;
}

}  // namespace game
