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
// Listings the slow sweep looks at on every new listing.
constexpr size_t kSweepPerListing = 4;

int cell_coord(float v) {
  if (std::isnan(v)) return kFarCell;  // nowhere: a cell no query near the map reaches
  const double c = std::floor(static_cast<double>(v) / static_cast<double>(SpatialGrid::格子大小));
  if (c >= kFarCell) return kFarCell;
  if (c <= -kFarCell) return -kFarCell;
  return static_cast<int>(c);
}
}  // namespace

// ---- runs -----------------------------------------------------------------------------------------

void SpatialGrid::Run::insert(size_t i, Vec2 p, Listed l) {
  pos.insert(pos.begin() + static_cast<std::ptrdiff_t>(i), p);
  who.insert(who.begin() + static_cast<std::ptrdiff_t>(i), l);
}

void SpatialGrid::Run::erase(size_t i) {
  pos.erase(pos.begin() + static_cast<std::ptrdiff_t>(i));
  who.erase(who.begin() + static_cast<std::ptrdiff_t>(i));
}

// ---- the grid -------------------------------------------------------------------------------------

SpatialGrid::SpatialGrid()
    : SpatialGrid(eng::Rect2i{{-10, -14}, {45, 32}}) {}  // map cells -7..31 x -11..14, three to spare

SpatialGrid::SpatialGrid(eng::Rect2i dense_cells) : dense_(dense_cells) {
  if (dense_.size.x < 0) dense_.size.x = 0;
  if (dense_.size.y < 0) dense_.size.y = 0;
  columns_.resize(static_cast<size_t>(dense_.size.x));
  for (Column& c : columns_) c.row_end.assign(static_cast<size_t>(dense_.size.y), 0);
}

Vec2i SpatialGrid::cell_of(Vec2 p) { return {cell_coord(p.x), cell_coord(p.y)}; }

SpatialGrid::Record* SpatialGrid::record_of(ObjectId id) {
  return id.index < records_.size() ? &records_[id.index] : nullptr;
}

const SpatialGrid::Record* SpatialGrid::record_of(ObjectId id) const {
  return id.index < records_.size() ? &records_[id.index] : nullptr;
}

bool SpatialGrid::locate(Vec2i c, Run*& run, size_t& begin, size_t& end) {
  if (in_block(c)) {
    Column& col = columns_[static_cast<size_t>(c.x - dense_.position.x)];
    const int r = c.y - dense_.position.y;
    run = &col.run;
    begin = col.row_begin(r);
    end = col.row_end[static_cast<size_t>(r)];
    return true;
  }
  auto it = sparse_.find({c.x, c.y});
  if (it == sparse_.end()) return false;
  run = &it->second;
  begin = 0;
  end = run->size();
  return true;
}

void SpatialGrid::unlist(uint32_t index, Record& r) {
  const ObjectId id{index, r.gen};
  r.listed = false;
  Run* run = nullptr;
  size_t begin = 0, end = 0;
  if (!locate(r.cell, run, begin, end)) return;
  size_t i = begin;
  while (i < end && !(run->who[i].id == id)) ++i;
  if (i == end) return;
  run->erase(i);  // the others keep their order
  --listings_;
  if (in_block(r.cell)) {
    Column& col = columns_[static_cast<size_t>(r.cell.x - dense_.position.x)];
    for (size_t k = static_cast<size_t>(r.cell.y - dense_.position.y); k < col.row_end.size(); ++k) --col.row_end[k];
  } else if (run->empty()) {
    // An empty cell off the map is dropped: wanderers beyond the edge leave no trail of cells.
    sparse_.erase({r.cell.x, r.cell.y});
  }
}

void SpatialGrid::list(Node2D* unit, ObjectId id, Vec2i c, Vec2 pos) {
  uint32_t offset = 0;
  if (in_block(c)) {
    Column& col = columns_[static_cast<size_t>(c.x - dense_.position.x)];
    const size_t r = static_cast<size_t>(c.y - dense_.position.y);
    offset = col.row_end[r] - col.row_begin(static_cast<int>(r));
    col.run.insert(col.row_end[r], pos, {id, unit});  // last of its cell
    for (size_t k = r; k < col.row_end.size(); ++k) ++col.row_end[k];
  } else {
    Run& run = sparse_[{c.x, c.y}];
    offset = static_cast<uint32_t>(run.size());
    run.insert(run.size(), pos, {id, unit});
  }
  ++listings_;
  if (id.index >= records_.size()) records_.resize(static_cast<size_t>(id.index) + 1);
  records_[id.index] = {id.gen, true, offset, c};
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
  Record* r = record_of(id);
  // Most steps stay inside the cell: a test against its edges spares the division.
  const float left = static_cast<float>(r ? r->cell.x : 0) * 格子大小, top = static_cast<float>(r ? r->cell.y : 0) * 格子大小;
  const bool same_cell = r && r->listed && r->gen == id.gen && std::abs(r->cell.x) < kFarCell / 2 &&
                         std::abs(r->cell.y) < kFarCell / 2 && new_position.x >= left &&
                         new_position.x < left + 格子大小 && new_position.y >= top && new_position.y < top + 格子大小;
  const Vec2i c = same_cell ? r->cell : cell_of(new_position);
  if (r && r->listed) {
    if (r->gen == id.gen && r->cell == c) {
      Run* run = nullptr;
      size_t begin = 0, end = 0;
      if (locate(c, run, begin, end)) {
        const size_t hint = begin + r->offset;
        if (hint < end && run->who[hint].id == id) {
          run->pos[hint] = new_position;
          return;
        }
        for (size_t i = begin; i < end; ++i)
          if (run->who[i].id == id) {
            run->pos[i] = new_position;
            r->offset = static_cast<uint32_t>(i - begin);
            return;
          }
      }
    }
    unlist(id.index, *r);
  }
  list(unit, id, c, new_position);
}

void SpatialGrid::refresh_unit(Node2D* unit) {
  if (unit) update_unit_position(unit, unit->global_position());
}

void SpatialGrid::scan(const Run& run, size_t begin, size_t end, Vec2 at, float r2, std::vector<Node2D*>& out) {
  // Distance first, over the packed points alone; only a hit is looked up in the object table, so a
  // query touches the table once per object it takes, not once per object it passes over.
  constexpr size_t kChunk = 64;
  uint32_t hits[kChunk];
  const Vec2* pos = run.pos.data();
  const Listed* who = run.who.data();
  for (size_t base = begin; base < end; base += kChunk) {
    const size_t n = std::min(kChunk, end - base);
    size_t h = 0;
    for (size_t i = 0; i < n; ++i) {
      const float dx = pos[base + i].x - at.x, dy = pos[base + i].y - at.y;
      hits[h] = static_cast<uint32_t>(base + i);
      h += (dx * dx + dy * dy <= r2) ? 1 : 0;
    }
    for (size_t k = 0; k < h; ++k) {
      const Listed& l = who[hits[k]];
      if (eng::Object::lookup(l.id)) out.push_back(l.node);
      else dead_.push_back(l.id);
    }
  }
}

void SpatialGrid::drop_dead() {
  // Freed without leaving: forget them now. A stale listing is still named by its slot's record.
  for (ObjectId id : dead_)
    if (Record* r = record_of(id); r && r->listed && r->gen == id.gen) unlist(id.index, *r);
  dead_.clear();
}

void SpatialGrid::sweep_some() {
  if (columns_.empty()) return;
  for (size_t k = 0; k < kSweepPerListing; ++k) {
    if (sweep_column_ >= columns_.size()) {
      sweep_column_ = 0;
      // Once per round of the flat block, the cells off the map too.
      for (auto& [c, run] : sparse_)
        for (const Listed& l : run.who)
          if (!eng::Object::lookup(l.id)) dead_.push_back(l.id);
    }
    const Run& run = columns_[sweep_column_].run;
    if (sweep_index_ >= run.size()) {
      ++sweep_column_;
      sweep_index_ = 0;
      continue;
    }
    if (!eng::Object::lookup(run.who[sweep_index_].id)) dead_.push_back(run.who[sweep_index_].id);
    ++sweep_index_;
  }
  drop_dead();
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
      if (sy >= y0 && sy <= y1) scan(sit->second, 0, sit->second.size(), at, r2, out);
    }
  };

  const int64_t bx0 = dense_.position.x, bx1 = bx0 + dense_.size.x - 1;
  const int64_t by0 = dense_.position.y, by1 = by0 + dense_.size.y - 1;
  const int64_t dx0 = std::max(x0, bx0), dx1 = std::min(x1, bx1);
  const int64_t dy0 = std::max(y0, by0), dy1 = std::min(y1, by1);
  if (dx0 <= dx1 && dy0 <= dy1) {
    const int r0 = static_cast<int>(dy0 - by0), r1 = static_cast<int>(dy1 - by0);
    for (int64_t x = dx0; x <= dx1; ++x) {
      if (sit != sparse_.end()) sparse_before(x, dy0);
      const Column& col = columns_[static_cast<size_t>(x - bx0)];
      const size_t begin = col.row_begin(r0), end = col.row_end[static_cast<size_t>(r1)];
      if (begin < end) scan(col.run, begin, end, at, r2, out);
    }
  }
  if (sit != sparse_.end()) sparse_before(x1, y1 + 1);
  if (!dead_.empty()) drop_dead();
}

bool SpatialGrid::lists_within(const Node2D* unit, Vec2 at, float radius, WalkOrder* order) const {
  if (!unit || !(radius >= 0.f) || !std::isfinite(at.x) || !std::isfinite(at.y)) return false;
  const ObjectId id = unit->object_id();
  const Record* r = record_of(id);
  if (!r || !r->listed || r->gen != id.gen || !eng::Object::lookup(id)) return false;
  // The query walks the cells up to `reach` away from the cell of `at`.
  const Vec2i c = cell_of(at);
  const double reach = 1.0 + std::floor(static_cast<double>(radius) / static_cast<double>(格子大小));
  const int64_t n = reach > kFarCell ? kFarCell : static_cast<int64_t>(reach);
  if (std::abs(static_cast<int64_t>(r->cell.x) - c.x) > n || std::abs(static_cast<int64_t>(r->cell.y) - c.y) > n) return false;
  Run* run = nullptr;
  size_t begin = 0, end = 0;
  if (!const_cast<SpatialGrid*>(this)->locate(r->cell, run, begin, end)) return false;
  size_t i = begin + r->offset;
  if (i >= end || !(run->who[i].id == id))
    for (i = begin; i < end && !(run->who[i].id == id); ++i) {
    }
  if (i >= end) return false;
  // The same test, in the same arithmetic, as the walk's.
  const float r2 = radius * radius;
  const float dx = run->pos[i].x - at.x, dy = run->pos[i].y - at.y;
  if (!(dx * dx + dy * dy <= r2)) return false;
  if (order) *order = {r->cell.x, r->cell.y, static_cast<uint32_t>(i - begin)};
  return true;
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
  Run* run = nullptr;
  size_t begin = 0, end = 0;
  if (!const_cast<SpatialGrid*>(this)->locate(c, run, begin, end)) return 0;
  return end - begin;
}

size_t SpatialGrid::purge_freed() {
  const size_t before = listings_;
  for (const Column& col : columns_)
    for (const Listed& l : col.run.who)
      if (!eng::Object::lookup(l.id)) dead_.push_back(l.id);
  for (auto& [c, run] : sparse_)
    for (const Listed& l : run.who)
      if (!eng::Object::lookup(l.id)) dead_.push_back(l.id);
  drop_dead();
  return before - listings_;
}

}  // namespace game
