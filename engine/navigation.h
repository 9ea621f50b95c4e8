// The world's navigation map: a navigation mesh baked with Recast from the walkable cells of a tile map,
// and path queries on it with Detour.
//
// The mesh is cut into square tiles of cells, so a brush stroke re-bakes only the tiles it touched and
// the rest of the mesh (and every path planned on it) stays as it was. The bake keeps the mesh exactly
// on the walkable cells: no agent radius, no ledge or height filtering, edges simplified by less than a
// voxel. One-cell corridors stay open and a path never cuts the corner of a blocked cell; a path may run
// along a blocked cell's edge or through its corner point, as a radius-0 walker would.
//
// Path queries answer as a game expects of its navigation map: the path runs from the point of the mesh
// nearest the start to the point nearest the goal, in straight segments that bend only at corners of
// blocked ground. When the goal lies on a blocked cell, or on a part of the mesh the start cannot
// reach, the path ends at the reachable point nearest the goal instead of failing. A path has at least
// two points (start and goal on one spot give that spot twice); only an empty mesh gives none.
//
// The path is the truly shortest one over the mesh (engine/navigation_search.h). Detour's own search
// runs A* between polygon edge midpoints and pulls the string afterwards; on the world map that came out
// up to a quarter longer than the shortest way now and then, a detour a player sees, and it was no faster.
// Detour still holds the mesh and answers "nearest point of the mesh" for points off it.
//
// One thread. Queries reuse their buffers: in steady state a query allocates nothing, provided the
// caller passes the same output vector each time.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

// A non-owning reference to "is this cell walkable?": any callable (Vec2i) -> bool. It only lives for the
// call it is passed to, so a lambda capturing the tile layer by reference costs no allocation.
class CellPredicate {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, CellPredicate> && std::is_invocable_r_v<bool, F&, Vec2i>)
  CellPredicate(F&& f)  // NOLINT: implicit on purpose, so callers pass a lambda straight in
      : obj_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, Vec2i c) -> bool { return (*static_cast<std::remove_reference_t<F>*>(o))(c); }) {}
  bool operator()(Vec2i c) const { return call_(obj_, c); }

 private:
  void* obj_;
  bool (*call_)(void*, Vec2i);
};

// How Recast cuts the walkable ground into regions before they become polygons. Layers gives the
// fewest polygons on our maps (fewer polygons, shorter searches) and bakes fastest; watershed gives
// rounder ones; monotone is the quickest to compute and makes long thin ones.
enum class NavigationPartition { Watershed, Monotone, Layers };

struct NavigationSettings {
  float cell_size = 16;     // world units per map cell; cell (0, 0) starts at the world origin
  Rect2i cells{};           // the cells the mesh may cover; nothing outside is ever walkable
  int tile_cells = 32;      // edge of one bake tile, in cells
  int voxels_per_cell = 2;  // Recast voxels across one cell (cell size 16 -> voxels of 8 units)
  // Largest deviation of a simplified mesh edge from the voxel outline, in voxels. Below 1 keeps every
  // corner of the staircase a diagonal wall makes, so no edge is pulled across a blocked cell.
  float simplification_error = 0.5f;
  // Watershed and monotone: regions smaller than this (voxels) merge into a neighbour (fewer, larger
  // polygons). Islands are never dropped, however small.
  int merge_region_area = 400;
  // A tile where `partition` leaves walkable ground out of every region is cut again with
  // `fallback_partition`, so no corridor is lost. (Watershed does that where every span touches a wall,
  // as in a tile holding nothing but one-cell corridors.)
  NavigationPartition partition = NavigationPartition::Layers;
  NavigationPartition fallback_partition = NavigationPartition::Monotone;
};

class NavigationMap {
 public:
  explicit NavigationMap(const NavigationSettings& settings);
  ~NavigationMap();
  NavigationMap(const NavigationMap&) = delete;
  NavigationMap& operator=(const NavigationMap&) = delete;

  const NavigationSettings& settings() const { return settings_; }
  // Whether a bake has run, so queries have a mesh to stand on.
  bool is_ready() const { return ready_; }

  // Bakes every tile afresh. Returns false when a tile failed to bake (that tile is then left empty).
  bool bake_all(CellPredicate walkable);
  // Re-bakes the tiles holding any of the given cells; the other tiles stay as they are.
  // Returns the number of tiles re-baked.
  int rebake_cells(Rect2i cells, CellPredicate walkable);
  int rebake_cells(std::span<const Vec2i> cells, CellPredicate walkable);
  bool rebake_tile(Vec2i tile, CellPredicate walkable);

  // The path from `from` to `to` as world points, first point on the mesh nearest `from`. Writes into
  // `out` (cleared first; its storage is reused) and returns whether a path was found (false only
  // before a bake or on an empty mesh).
  bool find_path(Vec2 from, Vec2 to, std::vector<Vec2>& out);
  std::vector<Vec2> find_path(Vec2 from, Vec2 to);
  // The point of the mesh nearest `p` (anywhere on the mesh, reachable or not). With no mesh, `p` itself.
  Vec2 closest_point(Vec2 p) const;

  // Bake tiles: which tile holds a cell, how many tiles there are across and down.
  Vec2i tile_of_cell(Vec2i cell) const;
  Vec2i tile_count() const { return {tiles_x_, tiles_y_}; }
  // Polygons of the current mesh, summed over tiles.
  int polygon_count() const;

 private:
  struct Scratch;
  struct Graph;
  bool nearest_poly(Vec2 p, uint32_t& ref, float out[3]) const;
  // A tile's mesh data as Detour takes it (null: nothing to walk on, or made in vain when !ok).
  struct TileMesh {
    bool ok;
    unsigned char* data;
    int size;
  };
  bool tile_cells(Vec2i tile, CellPredicate walkable, std::vector<uint8_t>& cells) const;
  TileMesh make_tile(Vec2i tile, const std::vector<uint8_t>& cells) const;
  bool place_tile(Vec2i tile, TileMesh m);
  bool build_tile(Vec2i tile, CellPredicate walkable);
  bool build_tiles(std::span<const Vec2i> tiles, CellPredicate walkable);
  int rebake_tiles_marked(CellPredicate walkable);
  void rebuild_graph();

  NavigationSettings settings_;
  int tiles_x_ = 0, tiles_y_ = 0;
  float tile_world_ = 0;
  bool ready_ = false;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::unique_ptr<Scratch> scratch_;
  std::unique_ptr<Graph> graph_;
};

}  // namespace eng
