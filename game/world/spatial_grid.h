// The shared spatial grid: how cultivators, monsters, buildings, nests and pickups find what is near
// them without walking every object of the world.
//
// A uniform grid of 100-unit cells. Each listed object sits in exactly one cell's list, once; a cell's
// list keeps the order in which objects were listed. A query walks the square of cells around the
// point, one cell wider than the circle, column by column, and takes every living object within the
// radius (distance <= radius).
//
// Where an object stands, for the grid, is the position it last reported: the one it was listed with
// (add_unit) or last moved to (update_unit_position). Everything that moves reports its position on
// every step, so this is where it truly stands; keeping the reported point beside the listing spares
// the query a visit to every object it passes over, which at ten thousand objects is most of the
// frame. An object put somewhere without reporting is found where it last reported until it does.
//
// The grid does not own what it lists. Objects vanish without leaving it (the terrain brush takes them
// outright, a load frees the whole world): a freed object is recognised by its id and never returned;
// its listing is dropped when a query meets it, when its object slot is reused, or by the grid's own
// slow sweep (a few cells on every listing), so stale listings never pile up.
//
// Cells over the world map (with a margin) sit in one flat block, column by column, so the hot query
// is array walks only; cells off the map live in an ordered side table.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"

namespace game {

class SpatialGrid {
 public:
  static constexpr float 格子大小 = 100.f;  // cell edge in world units

  // The flat block covers the map (-640..3136 x -1024..1408) with three cells to spare on every side.
  SpatialGrid();
  explicit SpatialGrid(eng::Rect2i dense_cells);

  // Lists the object in the cell of `position`; an object already listed has its listing moved.
  void add_unit(eng::Node2D* unit, eng::Vec2 position);
  // Takes the object out of the grid; an object that is not listed is left alone.
  void remove_unit(eng::Node2D* unit);
  // Records the object's new position and moves its listing when its cell changed; an unlisted
  // object becomes listed.
  void update_unit_position(eng::Node2D* unit, eng::Vec2 new_position);
  // update_unit_position with the object's own world position now (for one that was put in place
  // after it listed itself).
  void refresh_unit(eng::Node2D* unit);
  // The listed, living objects whose reported position lies within `radius` of `position`
  // (distance <= radius), the asker included: cells column by column (x ascending, then y ascending),
  // listing order within a cell. The pointers are good for this frame only.
  std::vector<eng::Node2D*> get_nearby_units(eng::Vec2 position, float radius);
  // The same into a caller's buffer (cleared first), so a per-frame caller allocates nothing.
  void get_nearby_units(eng::Vec2 position, float radius, std::vector<eng::Node2D*>& out);

  // Where a query would meet one object: its place in the walk (cell column, cell row, place in the
  // cell), so that answers for a few objects can be put in the order a query lists them.
  struct WalkOrder {
    int x = 0, y = 0;
    uint32_t index = 0;
    bool operator<(const WalkOrder& o) const {
      return x != o.x ? x < o.x : y != o.y ? y < o.y : index < o.index;
    }
  };
  // Whether get_nearby_units(position, radius) would list this object, and where in its answer:
  // one object's share of a query, without walking the cells around it.
  bool lists_within(const eng::Node2D* unit, eng::Vec2 position, float radius, WalkOrder* order = nullptr) const;

  // The cell of a world point: (floor(x / 100), floor(y / 100)).
  static eng::Vec2i cell_of(eng::Vec2 p);
  // The cell the object is listed in, or nothing when it is not listed (or is gone).
  std::optional<eng::Vec2i> listed_cell(const eng::Node2D* unit) const;
  // Living objects listed, over the whole grid.
  size_t unit_count() const;
  // Listings held, stale ones of freed objects included (what a purge would shrink).
  size_t listing_count() const { return listings_; }
  // Listings held in one cell, stale ones included.
  size_t cell_listing_count(eng::Vec2i cell) const;
  // Drops the listings of every freed object now; returns how many went.
  size_t purge_freed();

 private:
  // Listings are kept in runs of packed points with the objects beside them, in listing order. The
  // flat block keeps one run per column, its cells one after another by row, so a query reads one
  // contiguous stretch per column; a cell off the block is a run of its own.
  struct Listed {
    eng::ObjectId id;
    eng::Node2D* node;  // handed out only after `id` was found alive
  };
  struct Run {
    std::vector<eng::Vec2> pos;  // the position each object last reported
    std::vector<Listed> who;
    size_t size() const { return pos.size(); }
    bool empty() const { return pos.empty(); }
    void insert(size_t i, eng::Vec2 p, Listed l);
    void erase(size_t i);
  };
  struct Column {
    Run run;
    std::vector<uint32_t> row_end;  // row r holds entries [row_end[r - 1], row_end[r])
    uint32_t row_begin(int r) const { return r == 0 ? 0 : row_end[static_cast<size_t>(r) - 1]; }
  };
  // Where an object is listed, by its object slot: the slot's generation tells a reused slot apart.
  // Every listing, also the stale one of a freed object, has its record.
  struct Record {
    uint32_t gen = 0;
    bool listed = false;
    uint32_t offset = 0;  // where in its cell it was listed; a hint, checked before use
    eng::Vec2i cell;
  };
  bool in_block(eng::Vec2i c) const {
    const int x = c.x - dense_.position.x, y = c.y - dense_.position.y;
    return x >= 0 && y >= 0 && x < dense_.size.x && y < dense_.size.y;
  }
  Record* record_of(eng::ObjectId id);
  const Record* record_of(eng::ObjectId id) const;
  // The run and the stretch [begin, end) of it that hold a cell (false when the cell has none).
  bool locate(eng::Vec2i c, Run*& run, size_t& begin, size_t& end);
  // Takes out the listing that `r` (the record of slot `index`) points at.
  void unlist(uint32_t index, Record& r);
  void list(eng::Node2D* unit, eng::ObjectId id, eng::Vec2i cell, eng::Vec2 pos);
  // Reads a stretch of a run into `out`; freed objects met are noted in `dead_`.
  void scan(const Run& run, size_t begin, size_t end, eng::Vec2 at, float r2, std::vector<eng::Node2D*>& out);
  void drop_dead();
  // The slow sweep: a few listings looked at on every new listing.
  void sweep_some();

  eng::Rect2i dense_;
  std::vector<Column> columns_;
  // Cells off the flat block, ordered by (x, y): the same order a query walks.
  std::map<std::pair<int, int>, Run> sparse_;
  std::vector<Record> records_;  // indexed by object slot
  std::vector<eng::ObjectId> dead_;
  size_t listings_ = 0;
  size_t sweep_column_ = 0, sweep_index_ = 0;  // where the slow sweep goes on
};

}  // namespace game
