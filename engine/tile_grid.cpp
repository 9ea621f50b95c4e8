/*
 * Stores tiles in two places: a flat row-by-row array for the dense rectangle and a keyed map for
 * cells outside it, with dense_index() choosing between them. Single-cell writes go through
 * store(), which keeps the count of used cells. A change renews version_ and lists the cell until
 * take_changes() collects it.
 */
#include "engine/tile_grid.h"

#include <algorithm>
#include <atomic>

namespace eng {

TileGrid::TileGrid(int cell_size, Rect2i dense_cells) { configure(cell_size, dense_cells); }

// Starts over with an empty grid. Pending changes are dropped and the removed tiles are not
// listed, so only the new version tells of the reset.
void TileGrid::configure(int cell_size, Rect2i dense_cells) {
  cell_size_ = cell_size > 0 ? cell_size : 1;
  dense_ = dense_cells;
  dense_.size.x = std::max(0, dense_.size.x);
  dense_.size.y = std::max(0, dense_.size.y);
  const size_t n = static_cast<size_t>(dense_.size.x) * static_cast<size_t>(dense_.size.y);
  cells_.assign(n, TileCell{});
  dense_changed_.assign(n, 0);
  sparse_.clear();
  sparse_changed_.clear();
  changed_.clear();
  used_count_ = 0;
  version_ = next_version();
}

uint64_t TileGrid::next_version() {
  // One counter serves all grids, so two different grids do not draw the same number from it.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

TileCell TileGrid::get_cell(Vec2i cell) const {
  int i = dense_index(cell);
  if (i >= 0) return cells_[static_cast<size_t>(i)];
  if (sparse_.empty()) return {};
  auto it = sparse_.find(key(cell));
  return it == sparse_.end() ? TileCell{} : it->second;
}

void TileGrid::set_cell(Vec2i cell, int source, Vec2i atlas) {
  if (source < 0 || atlas == Vec2i{-1, -1}) {
    store(cell, TileCell{});
    return;
  }
  store(cell, TileCell{source, atlas});
}

void TileGrid::erase_cell(Vec2i cell) { store(cell, TileCell{}); }

void TileGrid::store(Vec2i cell, TileCell value) {
  int i = dense_index(cell);
  if (i >= 0) {
    TileCell& slot = cells_[static_cast<size_t>(i)];
    if (slot == value) return;
    // Adding for the new value and subtracting for the old covers each case: tile over tile gives
    // 1 - 1 = 0, erasing gives 0 - 1 = -1.
    used_count_ += value.empty() ? 0 : 1;
    used_count_ -= slot.empty() ? 0 : 1;
    slot = value;
    mark_changed(cell, i);
    return;
  }
  auto it = sparse_.find(key(cell));
  if (it == sparse_.end()) {
    // The map never takes in an empty cell, which is why used_cells() can list its keys without a
    // test.
    if (value.empty()) return;
    sparse_.emplace(key(cell), value);
    ++used_count_;
  } else {
    if (it->second == value) return;
    if (value.empty()) {
      sparse_.erase(it);
      --used_count_;
    } else {
      it->second = value;
    }
  }
  mark_changed(cell, -1);
}

void TileGrid::mark_changed(Vec2i cell, int dense_idx) {
  version_ = next_version();
  if (dense_idx >= 0) {
    uint8_t& flag = dense_changed_[static_cast<size_t>(dense_idx)];
    // version_ has already moved on; the flag only keeps a cell written several times from being
    // listed twice.
    if (flag) return;
    flag = 1;
  } else if (!sparse_changed_.insert(key(cell)).second) {
    return;
  }
  changed_.push_back(cell);
}

Vec2i TileGrid::local_to_map(Vec2 local) const {
  const float cs = static_cast<float>(cell_size_);
  return {floor_to_cell(local.x, cs), floor_to_cell(local.y, cs)};
}

Vec2 TileGrid::map_to_local(Vec2i cell) const {
  const float cs = static_cast<float>(cell_size_);
  // Gives the cell's centre: with a cell size of 16, x = 2 becomes 40 and x = -1 becomes -8.
  return {(static_cast<float>(cell.x) + 0.5f) * cs, (static_cast<float>(cell.y) + 0.5f) * cs};
}

std::vector<Vec2i> TileGrid::used_cells() const {
  std::vector<Vec2i> out;
  used_cells(out);
  return out;
}

void TileGrid::used_cells(std::vector<Vec2i>& out) const {
  out.clear();
  out.reserve(used_count_);
  for (int y = 0; y < dense_.size.y; ++y)
    for (int x = 0; x < dense_.size.x; ++x)
      if (!cells_[static_cast<size_t>(y * dense_.size.x + x)].empty())
        out.push_back({dense_.position.x + x, dense_.position.y + y});
  const size_t first_sparse = out.size();
  for (const auto& [k, v] : sparse_) out.push_back(unkey(k));
  // Only the map's part is sorted, by row then column, so its order does not depend on how the map
  // iterates.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first_sparse), out.end(),
            [](Vec2i a, Vec2i b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

void TileGrid::clear() {
  if (used_count_ == 0) return;
  for (int y = 0; y < dense_.size.y; ++y)
    for (int x = 0; x < dense_.size.x; ++x) {
      const int i = y * dense_.size.x + x;
      TileCell& slot = cells_[static_cast<size_t>(i)];
      if (slot.empty()) continue;
      slot = TileCell{};
      mark_changed({dense_.position.x + x, dense_.position.y + y}, i);
    }
  // Runs before sparse_ is emptied, because the cells to mark are read from its keys.
  for (const auto& [k, v] : sparse_) mark_changed(unkey(k), -1);
  sparse_.clear();
  used_count_ = 0;
}

void TileGrid::take_changes(std::vector<Vec2i>& out) {
  out.clear();
  out.swap(changed_);
  // Resetting the flags of just the cells taken keeps the cost in line with the number of changes,
  // and lets the next write to such a cell list it again.
  for (Vec2i c : out) {
    int i = dense_index(c);
    if (i >= 0) dense_changed_[static_cast<size_t>(i)] = 0;
  }
  sparse_changed_.clear();
}

std::vector<Vec2i> TileGrid::take_changes() {
  std::vector<Vec2i> out;
  take_changes(out);
  return out;
}

}  // namespace eng
