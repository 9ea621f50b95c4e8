// One tile layer addressed by cell: what the player painted where. Pure data; drawing and the tile set's
// pictures live elsewhere. Each cell holds a source id and the atlas coordinates of its tile within that
// source; an empty cell reads as source -1, atlas (-1, -1).
//
// The cells of the world map sit in one dense block (a flat array, no hashing on the hot read); a cell
// painted outside it still works, from a small hash map, so a brush at the map's edge never loses a cell.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math.h"

namespace eng {

struct TileCell {
  int source = -1;
  Vec2i atlas{-1, -1};
  constexpr bool empty() const { return source < 0; }
  constexpr bool operator==(const TileCell&) const = default;
};

class TileGrid {
 public:
  // Cells of `cell_size` world units square; `dense_cells` is the block kept in flat storage.
  explicit TileGrid(int cell_size = 16, Rect2i dense_cells = {});
  // Starts over with a new cell size and dense block: every cell is emptied and nothing is pending.
  void configure(int cell_size, Rect2i dense_cells);

  int cell_size() const { return cell_size_; }
  Rect2i dense_cells() const { return dense_; }

  // A source id below 0 or atlas (-1, -1) erases the cell, as painting "nothing" should.
  void set_cell(Vec2i cell, int source, Vec2i atlas = {0, 0});
  void erase_cell(Vec2i cell);
  TileCell get_cell(Vec2i cell) const;
  int get_cell_source_id(Vec2i cell) const { return get_cell(cell).source; }
  Vec2i get_cell_atlas_coords(Vec2i cell) const { return get_cell(cell).atlas; }
  bool has_cell(Vec2i cell) const { return !get_cell(cell).empty(); }

  // Layer-local point -> the cell holding it. Floor division: the cell edge at the left and top belongs
  // to the cell, and points left of or above the origin land in negative cells ((-0.5, -16.1) -> (-1, -2)).
  Vec2i local_to_map(Vec2 local) const;
  // Cell -> its centre in layer-local units.
  Vec2 map_to_local(Vec2i cell) const;

  // Every painted cell: the dense block row by row, then the cells outside it in (y, x) order, so that a
  // save written twice from the same map is the same bytes.
  std::vector<Vec2i> used_cells() const;
  void used_cells(std::vector<Vec2i>& out) const;
  size_t used_count() const { return used_count_; }
  // Empties every cell (each painted cell counts as changed).
  void clear();

  // Changes whenever any cell does (also through configure and clear), to a number no grid has held
  // before, so a grid assigned from another differs too unless it holds the very same cells: what
  // keeps a picture of the grid knows when to draw it again.
  uint64_t version() const { return version_; }

  // Change tracking: the cells whose contents changed since the last take, each once, in the order they
  // first changed. Setting a cell to what it already holds is no change.
  bool has_changes() const { return !changed_.empty(); }
  const std::vector<Vec2i>& pending_changes() const { return changed_; }
  // Moves the pending cells into `out` (its old contents are dropped) and starts a fresh list. Swapping
  // buffers keeps both vectors' storage, so a caller that takes every bake allocates nothing in steady state.
  void take_changes(std::vector<Vec2i>& out);
  std::vector<Vec2i> take_changes();

 private:
  static uint64_t key(Vec2i c) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
  }
  static Vec2i unkey(uint64_t k) {
    return {static_cast<int32_t>(static_cast<uint32_t>(k >> 32)), static_cast<int32_t>(static_cast<uint32_t>(k))};
  }
  // Index into the dense arrays, or -1 when the cell lies outside the dense block.
  int dense_index(Vec2i c) const {
    int x = c.x - dense_.position.x, y = c.y - dense_.position.y;
    if (x < 0 || y < 0 || x >= dense_.size.x || y >= dense_.size.y) return -1;
    return y * dense_.size.x + x;
  }
  void store(Vec2i cell, TileCell value);
  void mark_changed(Vec2i cell, int dense_idx);
  static uint64_t next_version();

  int cell_size_ = 16;
  Rect2i dense_{};
  std::vector<TileCell> cells_;
  std::unordered_map<uint64_t, TileCell> sparse_;
  size_t used_count_ = 0;
  uint64_t version_ = 0;

  std::vector<Vec2i> changed_;
  std::vector<uint8_t> dense_changed_;
  std::unordered_set<uint64_t> sparse_changed_;
};

}  // namespace eng
