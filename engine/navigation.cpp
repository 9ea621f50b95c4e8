#include "engine/navigation.h"

#include "engine/navigation_search.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/workers.h"

namespace eng {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "the navigation map hands polygon refs around as 32 bits");

namespace {

// Recast wants a few voxels of the neighbouring tiles around each tile, so the tile's edge is cut in the
// same place from both sides and the edge polygons know they are portals to the next tile.
constexpr int kTileBorder = 3;
constexpr unsigned short kWalkableFlag = 1;
constexpr int kVertsPerPolygon = DT_VERTS_PER_POLYGON;

// The world is flat: every walkable voxel is a one-unit span whose top is at height 0.
constexpr float kVoxelHeight = 1.f;
constexpr float kFloorBottom = -1.f;
constexpr float kQueryHeight = 2.f;  // vertical half-extent of nearest-polygon searches

struct HeightfieldDel { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDel { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContoursDel { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDel { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };

int ceil_div_pos(int a, int b) { return (a + b - 1) / b; }

int ilog2_ceil(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

bool partition_regions(rcContext& ctx, rcCompactHeightfield& chf, NavigationPartition how, int merge_area) {
  switch (how) {
    case NavigationPartition::Watershed:
      return rcBuildDistanceField(&ctx, chf) && rcBuildRegions(&ctx, chf, kTileBorder, 0, merge_area);
    case NavigationPartition::Monotone:
      return rcBuildRegionsMonotone(&ctx, chf, kTileBorder, 0, merge_area);
    case NavigationPartition::Layers:
      return rcBuildLayerRegions(&ctx, chf, kTileBorder, 0);
  }
  return false;
}

// Whether a walkable span inside the tile proper was left out of every region (and so out of the mesh).
bool has_unassigned_span(const rcCompactHeightfield& chf) {
  const int b = chf.borderSize;
  for (int y = b; y < chf.height - b; ++y)
    for (int x = b; x < chf.width - b; ++x) {
      const rcCompactCell& c = chf.cells[x + y * chf.width];
      for (unsigned i = c.index, n = c.index + c.count; i < n; ++i)
        if (chf.areas[i] != RC_NULL_AREA && chf.spans[i].reg == 0) return true;
    }
  return false;
}

}  // namespace

struct NavigationMap::Scratch {
  std::vector<uint8_t> cell_walkable;  // the cells under one tile and its border, row by row
  std::vector<uint8_t> tile_marked;
  int max_polys_per_tile = 0;
};

struct NavigationMap::Graph {
  navsearch::Mesh mesh;
  navsearch::Search search;
};

NavigationMap::NavigationMap(const NavigationSettings& settings)
    : settings_(settings),
      filter_(std::make_unique<dtQueryFilter>()),
      scratch_(std::make_unique<Scratch>()),
      graph_(std::make_unique<Graph>()) {
  settings_.cell_size = settings_.cell_size > 0 ? settings_.cell_size : 1;
  settings_.tile_cells = std::max(1, settings_.tile_cells);
  settings_.voxels_per_cell = std::max(1, settings_.voxels_per_cell);
  settings_.cells.size.x = std::max(0, settings_.cells.size.x);
  settings_.cells.size.y = std::max(0, settings_.cells.size.y);

  tiles_x_ = std::max(1, ceil_div_pos(settings_.cells.size.x, settings_.tile_cells));
  tiles_y_ = std::max(1, ceil_div_pos(settings_.cells.size.y, settings_.tile_cells));
  tile_world_ = settings_.cell_size * static_cast<float>(settings_.tile_cells);

  // A polygon ref packs salt, tile and polygon into 32 bits and Detour wants at least 10 bits of salt.
  const int tile_bits = ilog2_ceil(static_cast<unsigned>(tiles_x_ * tiles_y_));
  const int poly_bits = std::min(16, 22 - tile_bits);
  scratch_->max_polys_per_tile = 1 << poly_bits;

  dtNavMeshParams params{};
  params.orig[0] = static_cast<float>(settings_.cells.position.x) * settings_.cell_size;
  params.orig[1] = 0;
  params.orig[2] = static_cast<float>(settings_.cells.position.y) * settings_.cell_size;
  params.tileWidth = tile_world_;
  params.tileHeight = tile_world_;
  params.maxTiles = tiles_x_ * tiles_y_;
  params.maxPolys = scratch_->max_polys_per_tile;
  mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (mesh_ && dtStatusFailed(mesh_->init(&params))) {
    dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
  }
  // Detour's own search is not used, so its node pool stays small.
  if (query_ && mesh_) query_->init(mesh_, 64);

  scratch_->tile_marked.assign(static_cast<size_t>(tiles_x_ * tiles_y_), 0);
}

NavigationMap::~NavigationMap() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

Vec2i NavigationMap::tile_of_cell(Vec2i cell) const {
  return {floor_div(cell.x - settings_.cells.position.x, settings_.tile_cells),
          floor_div(cell.y - settings_.cells.position.y, settings_.tile_cells)};
}

int NavigationMap::polygon_count() const {
  if (!mesh_) return 0;
  int n = 0;
  for (int ty = 0; ty < tiles_y_; ++ty)
    for (int tx = 0; tx < tiles_x_; ++tx) {
      const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh_)->getTileAt(tx, ty, 0);
      if (t && t->header) n += t->header->polyCount;
    }
  return n;
}

bool NavigationMap::bake_all(CellPredicate walkable) {
  if (!mesh_) return false;
  std::vector<Vec2i> tiles;
  for (int ty = 0; ty < tiles_y_; ++ty)
    for (int tx = 0; tx < tiles_x_; ++tx) tiles.push_back({tx, ty});
  const bool ok = build_tiles(tiles, walkable);
  ready_ = true;
  rebuild_graph();
  return ok;
}

bool NavigationMap::rebake_tile(Vec2i tile, CellPredicate walkable) {
  if (!mesh_ || tile.x < 0 || tile.y < 0 || tile.x >= tiles_x_ || tile.y >= tiles_y_) return false;
  bool ok = build_tile(tile, walkable);
  ready_ = true;
  rebuild_graph();
  return ok;
}

int NavigationMap::rebake_cells(Rect2i cells, CellPredicate walkable) {
  if (cells.size.x <= 0 || cells.size.y <= 0) return 0;
  Vec2i a = tile_of_cell(cells.position);
  Vec2i b = tile_of_cell(cells.position + cells.size - Vec2i{1, 1});
  a.x = std::max(a.x, 0), a.y = std::max(a.y, 0);
  b.x = std::min(b.x, tiles_x_ - 1), b.y = std::min(b.y, tiles_y_ - 1);
  for (int ty = a.y; ty <= b.y; ++ty)
    for (int tx = a.x; tx <= b.x; ++tx) scratch_->tile_marked[static_cast<size_t>(ty * tiles_x_ + tx)] = 1;
  return rebake_tiles_marked(walkable);
}

int NavigationMap::rebake_cells(std::span<const Vec2i> cells, CellPredicate walkable) {
  for (Vec2i c : cells) {
    Vec2i t = tile_of_cell(c);
    if (t.x < 0 || t.y < 0 || t.x >= tiles_x_ || t.y >= tiles_y_) continue;
    scratch_->tile_marked[static_cast<size_t>(t.y * tiles_x_ + t.x)] = 1;
  }
  return rebake_tiles_marked(walkable);
}

int NavigationMap::rebake_tiles_marked(CellPredicate walkable) {
  if (!mesh_) return 0;
  // Only the tiles holding a changed cell: a tile's mesh covers exactly its own walkable cells, and the
  // border voxels it borrows from its neighbours only steer where its own edges are cut.
  std::vector<Vec2i> tiles;
  for (int ty = 0; ty < tiles_y_; ++ty)
    for (int tx = 0; tx < tiles_x_; ++tx) {
      uint8_t& mark = scratch_->tile_marked[static_cast<size_t>(ty * tiles_x_ + tx)];
      if (!mark) continue;
      mark = 0;
      tiles.push_back({tx, ty});
    }
  const int n = static_cast<int>(tiles.size());
  if (n == 1) build_tile(tiles[0], walkable);
  else if (n > 1) build_tiles(tiles, walkable);
  if (n > 0) {
    ready_ = true;
    rebuild_graph();
  }
  return n;
}

void NavigationMap::rebuild_graph() {
  graph_->mesh.build(*mesh_, static_cast<double>(settings_.cells.position.x) * settings_.cell_size,
                     static_cast<double>(settings_.cells.position.y) * settings_.cell_size, settings_.cell_size,
                     settings_.cells.size.x, settings_.cells.size.y);
}

// The walkable cells under one tile and its border, row by row; whether any lies inside the tile.
bool NavigationMap::tile_cells(Vec2i tile, CellPredicate walkable, std::vector<uint8_t>& cells) const {
  const int vpc = settings_.voxels_per_cell;
  const int tile_vox = settings_.tile_cells * vpc;
  const int size = tile_vox + 2 * kTileBorder;
  const Rect2i& map = settings_.cells;
  const int vx0 = tile.x * tile_vox - kTileBorder, vz0 = tile.y * tile_vox - kTileBorder;
  const int cx0 = floor_div(vx0, vpc), cz0 = floor_div(vz0, vpc);
  const int cw = floor_div(vx0 + size - 1, vpc) - cx0 + 1, ch = floor_div(vz0 + size - 1, vpc) - cz0 + 1;
  cells.assign(static_cast<size_t>(cw * ch), 0);
  bool any_inside = false;
  const int inner_x0 = tile.x * settings_.tile_cells, inner_z0 = tile.y * settings_.tile_cells;
  for (int z = 0; z < ch; ++z) {
    const int cz = cz0 + z;
    if (cz < 0 || cz >= map.size.y) continue;
    for (int x = 0; x < cw; ++x) {
      const int cx = cx0 + x;
      if (cx < 0 || cx >= map.size.x) continue;
      if (!walkable(Vec2i{map.position.x + cx, map.position.y + cz})) continue;
      cells[static_cast<size_t>(z * cw + x)] = 1;
      if (cx >= inner_x0 && cx < inner_x0 + settings_.tile_cells && cz >= inner_z0 &&
          cz < inner_z0 + settings_.tile_cells)
        any_inside = true;
    }
  }
  return any_inside;
}

// The mesh of one tile from its cells. It reads nothing but the settings and the cells, so the tiles
// of a bake are made side by side on several threads.
NavigationMap::TileMesh NavigationMap::make_tile(Vec2i tile, const std::vector<uint8_t>& cells) const {
  const int vpc = settings_.voxels_per_cell;
  const int tile_vox = settings_.tile_cells * vpc;
  const int size = tile_vox + 2 * kTileBorder;
  const float cs = settings_.cell_size / static_cast<float>(vpc);
  const Rect2i& map = settings_.cells;
  const int vx0 = tile.x * tile_vox - kTileBorder, vz0 = tile.y * tile_vox - kTileBorder;
  const int cx0 = floor_div(vx0, vpc), cz0 = floor_div(vz0, vpc);
  const int cw = floor_div(vx0 + size - 1, vpc) - cx0 + 1;
  const TileMesh failed{false, nullptr, 0}, empty{true, nullptr, 0};

  rcContext ctx(false);
  const float ox = static_cast<float>(map.position.x) * settings_.cell_size;
  const float oz = static_cast<float>(map.position.y) * settings_.cell_size;
  float bmin[3] = {ox + static_cast<float>(vx0) * cs, kFloorBottom, oz + static_cast<float>(vz0) * cs};
  float bmax[3] = {bmin[0] + static_cast<float>(size) * cs, kFloorBottom + 2 * kVoxelHeight,
                   bmin[2] + static_cast<float>(size) * cs};

  std::unique_ptr<rcHeightfield, HeightfieldDel> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, cs, kVoxelHeight)) return failed;
  // Walkable cells are laid straight into the heightfield, voxel by voxel: nothing to rasterise on a flat map.
  for (int z = 0; z < size; ++z) {
    const int cz = floor_div(vz0 + z, vpc) - cz0;
    for (int x = 0; x < size; ++x) {
      const int cx = floor_div(vx0 + x, vpc) - cx0;
      if (!cells[static_cast<size_t>(cz * cw + cx)]) continue;
      if (!rcAddSpan(&ctx, *hf, x, z, 0, 1, RC_WALKABLE_AREA, 0)) return failed;
    }
  }

  std::unique_ptr<rcCompactHeightfield, CompactDel> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, 1, 0, *hf, *chf)) return failed;
  hf.reset();
  // No erosion and no span filters: the agent has no radius, and every walkable cell must stay walkable.
  if (!partition_regions(ctx, *chf, settings_.partition, settings_.merge_region_area)) return failed;
  if (settings_.fallback_partition != settings_.partition && has_unassigned_span(*chf) &&
      !partition_regions(ctx, *chf, settings_.fallback_partition, settings_.merge_region_area))
    return failed;

  std::unique_ptr<rcContourSet, ContoursDel> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, settings_.simplification_error, 0, *cset)) return failed;
  chf.reset();
  if (cset->nconts == 0) return empty;

  std::unique_ptr<rcPolyMesh, PolyMeshDel> pm(rcAllocPolyMesh());
  if (!pm || !rcBuildPolyMesh(&ctx, *cset, kVertsPerPolygon, *pm)) return failed;
  cset.reset();
  if (pm->npolys == 0) return empty;
  if (pm->npolys > scratch_->max_polys_per_tile) return failed;
  for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = kWalkableFlag;
  dtNavMeshCreateParams params{};
  params.verts = pm->verts;
  params.vertCount = pm->nverts;
  params.polys = pm->polys;
  params.polyAreas = pm->areas;
  params.polyFlags = pm->flags;
  params.polyCount = pm->npolys;
  params.nvp = pm->nvp;
  // No detail mesh: Detour triangulates each polygon itself, and on a flat map that is all the detail there is.
  params.walkableHeight = kVoxelHeight;
  params.walkableRadius = 0;
  params.walkableClimb = 0;
  params.tileX = tile.x;
  params.tileY = tile.y;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pm->bmin);
  rcVcopy(params.bmax, pm->bmax);
  params.cs = cs;
  params.ch = kVoxelHeight;
  params.buildBvTree = true;

  TileMesh out{true, nullptr, 0};
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return failed;
  return out;
}

bool NavigationMap::place_tile(Vec2i tile, TileMesh m) {
  mesh_->removeTile(mesh_->getTileRefAt(tile.x, tile.y, 0), nullptr, nullptr);
  if (!m.data) return m.ok;
  if (dtStatusFailed(mesh_->addTile(m.data, m.size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(m.data);
    return false;
  }
  return true;
}

bool NavigationMap::build_tile(Vec2i tile, CellPredicate walkable) {
  const bool any_inside = tile_cells(tile, walkable, scratch_->cell_walkable);
  // Nothing to walk on here: the tile stays empty.
  if (!any_inside) return place_tile(tile, {true, nullptr, 0});
  return place_tile(tile, make_tile(tile, scratch_->cell_walkable));
}

bool NavigationMap::build_tiles(std::span<const Vec2i> tiles, CellPredicate walkable) {
  // The cells are read here, on this thread; the meshes are made on several; they go into the map
  // in the tiles' order, as one by one.
  std::vector<std::vector<uint8_t>> cells(tiles.size());
  std::vector<TileMesh> meshes(tiles.size(), TileMesh{true, nullptr, 0});
  std::vector<size_t> inside;
  for (size_t i = 0; i < tiles.size(); ++i)
    if (tile_cells(tiles[i], walkable, cells[i])) inside.push_back(i);
  run_on_workers(inside.size(), std::min<size_t>(8, cores()), [&](size_t k) {
    const size_t i = inside[k];
    meshes[i] = make_tile(tiles[i], cells[i]);
  });
  bool ok = true;
  for (size_t i = 0; i < tiles.size(); ++i) ok = place_tile(tiles[i], meshes[i]) && ok;
  return ok;
}

bool NavigationMap::nearest_poly(Vec2 p, uint32_t& ref, float out[3]) const {
  ref = 0;
  if (!ready_ || !query_) return false;
  const float centre[3] = {p.x, 0, p.y};
  // Grow the search box until the polygon found lies within it: then no polygon outside the box can be
  // nearer. Once the box holds the whole map, whatever it finds is the answer.
  const float x0 = static_cast<float>(settings_.cells.position.x) * settings_.cell_size;
  const float y0 = static_cast<float>(settings_.cells.position.y) * settings_.cell_size;
  const float x1 = x0 + static_cast<float>(settings_.cells.size.x) * settings_.cell_size;
  const float y1 = y0 + static_cast<float>(settings_.cells.size.y) * settings_.cell_size;
  const float whole = std::max({std::abs(p.x - x0), std::abs(p.x - x1), std::abs(p.y - y0), std::abs(p.y - y1)});
  float ext = settings_.cell_size * 2;
  for (;;) {
    const bool last = ext >= whole;
    const float half[3] = {last ? whole + 1 : ext, kQueryHeight, last ? whole + 1 : ext};
    dtPolyRef r = 0;
    float pt[3];
    if (dtStatusSucceed(query_->findNearestPoly(centre, half, filter_.get(), &r, pt)) && r) {
      const float dx = pt[0] - p.x, dz = pt[2] - p.y;
      if (last || dx * dx + dz * dz <= ext * ext) {
        ref = r;
        out[0] = pt[0], out[1] = 0, out[2] = pt[2];
        return true;
      }
    }
    if (last) return false;
    ext *= 4;
  }
}

Vec2 NavigationMap::closest_point(Vec2 p) const {
  uint32_t ref;
  float pt[3];
  return nearest_poly(p, ref, pt) ? Vec2{pt[0], pt[2]} : p;
}

std::vector<Vec2> NavigationMap::find_path(Vec2 from, Vec2 to) {
  std::vector<Vec2> out;
  find_path(from, to, out);
  return out;
}

bool NavigationMap::find_path(Vec2 from, Vec2 to, std::vector<Vec2>& out) {
  out.clear();
  if (!ready_) return false;
  const navsearch::Mesh& mesh = graph_->mesh;
  // Points on walkable ground are found in the cell grid; a point off the mesh goes to Detour for the
  // nearest point of the mesh.
  auto place = [&](Vec2 p, navsearch::Point& at) {
    at = {p.x, p.y};
    int poly = mesh.locate(at);
    if (poly >= 0) return poly;
    dtPolyRef ref = 0;
    float q[3];
    if (!nearest_poly(p, ref, q)) return -1;
    at = {q[0], q[2]};
    return mesh.dense(*mesh_, ref);
  };
  navsearch::Point start, goal;
  const int sp = place(from, start);
  int gp = sp >= 0 ? place(to, goal) : -1;
  if (sp < 0 || gp < 0) return false;
  const int component = mesh.polys[static_cast<size_t>(sp)].component;
  if (mesh.polys[static_cast<size_t>(gp)].component != component) {
    // The goal's ground cannot be reached from here: walk to the reachable point nearest the goal.
    const navsearch::Point want{to.x, to.y};
    double best = 1e300;
    for (int p = 0; p < static_cast<int>(mesh.polys.size()); ++p) {
      if (mesh.polys[static_cast<size_t>(p)].component != component) continue;
      navsearch::Point q;
      const double d = mesh.closest_on_polygon(p, want, q);
      if (d < best) best = d, gp = p, goal = q;
    }
  }
  return graph_->search.run(mesh, sp, start, gp, goal, out);
}

}  // namespace eng
