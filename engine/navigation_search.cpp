#include "engine/navigation_search.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace eng::navsearch {

namespace {

// Twice the signed area of (o, a, b): positive when b lies left of the ray o -> a (counter-clockwise).
inline double orient(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
inline double dist2(Point a, Point b) { return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y); }
inline double dist(Point a, Point b) { return std::sqrt(dist2(a, b)); }
inline Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline bool same(Point a, Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

// Every mesh vertex lies on the voxel grid, so a quarter unit tells any two apart exactly.
inline uint64_t vertex_key(Point p) {
  const int64_t x = std::llround(p.x * 4), y = std::llround(p.y * 4);
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

constexpr int kMaxNodes = 1 << 18;  // a search this big is lost; the world map needs a few hundred

// A heap entry: the node's f as a float in the high half (for f >= 0 its bits sort like the number),
// the node's index in the low half, so one integer compare orders the open list.
inline uint64_t heap_key(double f, int index) {
  const float ff = static_cast<float>(f);
  uint32_t bits;
  std::memcpy(&bits, &ff, sizeof bits);
  return (static_cast<uint64_t>(bits) << 32) | static_cast<uint32_t>(index);
}

}  // namespace

int Mesh::dense(const dtNavMesh& mesh, uint32_t ref) const {
  const unsigned it = mesh.decodePolyIdTile(ref), ip = mesh.decodePolyIdPoly(ref);
  return it < tile_base_.size() && tile_base_[it] >= 0 ? tile_base_[it] + static_cast<int>(ip) : -1;
}

void Mesh::build(const dtNavMesh& mesh, double x0, double y0, double cell, int w, int h) {
  polys.clear();
  segs.clear();
  vertex_ids_.clear();
  const int max_tiles = mesh.getMaxTiles();
  tile_base_.assign(static_cast<size_t>(max_tiles), -1);
  for (int it = 0; it < max_tiles; ++it) {
    const dtMeshTile* tile = mesh.getTile(it);
    if (!tile || !tile->header || tile->header->polyCount == 0) continue;
    tile_base_[static_cast<size_t>(it)] = static_cast<int>(polys.size());
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int ip = 0; ip < tile->header->polyCount; ++ip) {
      Polygon p;
      p.ref = base | static_cast<dtPolyRef>(ip);
      polys.push_back(p);
    }
  }
  auto vid = [&](Point p) {
    auto [it, fresh] = vertex_ids_.try_emplace(vertex_key(p), static_cast<int>(vertex_ids_.size()));
    return it->second;
  };

  struct Piece {
    double t0, t1;
    Point p0, p1;
    int neighbour;
  };
  std::vector<Piece> pieces, edge_pieces;
  std::vector<Point> pts;
  for (size_t pi = 0; pi < polys.size(); ++pi) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(polys[pi].ref, &tile, &poly);
    Polygon& out = polys[pi];
    out.first = static_cast<int>(segs.size());
    if (poly->getType() != DT_POLYTYPE_GROUND) continue;
    const int n = poly->vertCount;
    pts.clear();
    Point c{};
    for (int i = 0; i < n; ++i) {
      const float* v = &tile->verts[poly->verts[i] * 3];
      pts.push_back({v[0], v[2]});
      c.x += v[0], c.y += v[2];
    }
    out.centre = {c.x / n, c.y / n};
    double area = 0;
    for (int i = 0; i < n; ++i) area += orient({0, 0}, pts[static_cast<size_t>(i)], pts[static_cast<size_t>((i + 1) % n)]);
    const bool ccw = area > 0;

    // Cut each edge where its neighbours change: inside a tile an edge has one neighbour or none; along
    // a tile's side it may face several polygons of the next tile, and blocked ground between them.
    pieces.clear();
    for (int i = 0; i < n; ++i) {
      const Point a = pts[static_cast<size_t>(i)], b = pts[static_cast<size_t>((i + 1) % n)];
      const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
      edge_pieces.clear();
      for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        const dtLink& link = tile->links[k];
        if (link.edge != i) continue;
        const int nb = dense(mesh, link.ref);
        if (nb < 0) continue;
        if (link.side == 0xff) {
          edge_pieces.push_back({0, 1, a, b, nb});
          continue;
        }
        // The part of this edge the neighbour shares, from the neighbour's own edge (exact grid points,
        // where the link's own byte-sized range would round them).
        const dtMeshTile* ntile = nullptr;
        const dtPoly* npoly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(link.ref, &ntile, &npoly);
        for (unsigned kb = npoly->firstLink; kb != DT_NULL_LINK; kb = ntile->links[kb].next) {
          const dtLink& back = ntile->links[kb];
          if (back.ref != polys[pi].ref) continue;
          const float* q0f = &ntile->verts[npoly->verts[back.edge] * 3];
          const float* q1f = &ntile->verts[npoly->verts[(back.edge + 1) % npoly->vertCount] * 3];
          const Point q0{q0f[0], q0f[2]}, q1{q1f[0], q1f[2]};
          auto param = [&](Point q) { return ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / len2; };
          double u0 = param(q0), u1 = param(q1);
          Point r0 = q0, r1 = q1;
          if (u0 > u1) std::swap(u0, u1), std::swap(r0, r1);
          if (u0 <= 0) u0 = 0, r0 = a;
          if (u1 >= 1) u1 = 1, r1 = b;
          if (u1 - u0 > 1e-9) edge_pieces.push_back({u0, u1, r0, r1, nb});
          break;
        }
      }
      std::sort(edge_pieces.begin(), edge_pieces.end(), [](const Piece& l, const Piece& r) { return l.t0 < r.t0; });
      double t = 0;
      Point at = a;
      for (const Piece& p : edge_pieces) {
        if (p.t0 > t + 1e-9) pieces.push_back({t, p.t0, at, p.p0, -1});
        pieces.push_back(p);
        t = p.t1, at = p.p1;
      }
      if (t < 1 - 1e-9) pieces.push_back({t, 1, at, b, -1});
    }
    if (ccw) {
      for (const Piece& p : pieces) segs.push_back({p.p0, p.p1, vid(p.p0), vid(p.p1), p.neighbour, -1});
    } else {
      for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        segs.push_back({it->p1, it->p0, vid(it->p1), vid(it->p0), it->neighbour, -1, dist(it->p0, it->p1)});
    }
    out.count = static_cast<int>(segs.size()) - out.first;
  }

  // Pair each portal with the neighbour's view of it; a portal the neighbour does not list back is
  // treated as blocked, so no search ever steps through a one-way crack.
  for (size_t pi = 0; pi < polys.size(); ++pi) {
    const Polygon& p = polys[pi];
    for (int k = p.first; k < p.first + p.count; ++k) {
      Segment& s = segs[static_cast<size_t>(k)];
      if (s.neighbour < 0) continue;
      const Polygon& q = polys[static_cast<size_t>(s.neighbour)];
      for (int j = q.first; j < q.first + q.count; ++j) {
        const Segment& u = segs[static_cast<size_t>(j)];
        if (u.neighbour == static_cast<int>(pi) && u.va == s.vb && u.vb == s.va) {
          s.twin = j;
          break;
        }
      }
      if (s.twin < 0) s.neighbour = -1;
    }
  }

  vertex_count = static_cast<int>(vertex_ids_.size());
  corner.assign(static_cast<size_t>(vertex_count), 0);
  for (const Segment& s : segs)
    if (s.neighbour < 0) corner[static_cast<size_t>(s.va)] = corner[static_cast<size_t>(s.vb)] = 1;

  for (Polygon& p : polys) p.component = -1;
  for (Polygon& p : polys) {
    p.portals = 0;
    for (int k = p.first; k < p.first + p.count; ++k) p.portals += segs[static_cast<size_t>(k)].neighbour >= 0;
  }
  std::vector<int> stack;
  int components = 0;
  for (size_t pi = 0; pi < polys.size(); ++pi) {
    if (polys[pi].component >= 0) continue;
    polys[pi].component = components;
    stack.assign(1, static_cast<int>(pi));
    while (!stack.empty()) {
      const Polygon& p = polys[static_cast<size_t>(stack.back())];
      stack.pop_back();
      for (int k = p.first; k < p.first + p.count; ++k) {
        const int nb = segs[static_cast<size_t>(k)].neighbour;
        if (nb >= 0 && polys[static_cast<size_t>(nb)].component < 0) {
          polys[static_cast<size_t>(nb)].component = components;
          stack.push_back(nb);
        }
      }
    }
    ++components;
  }

  grid_x0_ = x0, grid_y0_ = y0, grid_cell_ = cell, grid_w_ = std::max(0, w), grid_h_ = std::max(0, h);
  const size_t cells = static_cast<size_t>(grid_w_) * static_cast<size_t>(grid_h_);
  grid_first_.assign(cells + 1, 0);
  auto cell_range = [&](const Polygon& p, int& cx0, int& cy0, int& cx1, int& cy1) {
    double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
    for (int k = p.first; k < p.first + p.count; ++k) {
      const Point a = segs[static_cast<size_t>(k)].a;
      lx = std::min(lx, a.x), ly = std::min(ly, a.y), hx = std::max(hx, a.x), hy = std::max(hy, a.y);
    }
    cx0 = std::max(0, static_cast<int>(std::floor((lx - x0) / cell)));
    cy0 = std::max(0, static_cast<int>(std::floor((ly - y0) / cell)));
    cx1 = std::min(grid_w_ - 1, static_cast<int>(std::floor((hx - x0) / cell)));
    cy1 = std::min(grid_h_ - 1, static_cast<int>(std::floor((hy - y0) / cell)));
  };
  for (const Polygon& p : polys) {
    if (p.count == 0) continue;
    int cx0, cy0, cx1, cy1;
    cell_range(p, cx0, cy0, cx1, cy1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) ++grid_first_[static_cast<size_t>(cy * grid_w_ + cx) + 1];
  }
  for (size_t i = 0; i < cells; ++i) grid_first_[i + 1] += grid_first_[i];
  grid_polys_.assign(static_cast<size_t>(grid_first_[cells]), 0);
  std::vector<int> fill(grid_first_.begin(), grid_first_.end() - 1);
  for (size_t pi = 0; pi < polys.size(); ++pi) {
    if (polys[pi].count == 0) continue;
    int cx0, cy0, cx1, cy1;
    cell_range(polys[pi], cx0, cy0, cx1, cy1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) grid_polys_[static_cast<size_t>(fill[static_cast<size_t>(cy * grid_w_ + cx)]++)] = static_cast<int>(pi);
  }
}

int Mesh::locate(Point p) const {
  const double fx = std::floor((p.x - grid_x0_) / grid_cell_), fy = std::floor((p.y - grid_y0_) / grid_cell_);
  if (!(fx >= 0 && fy >= 0 && fx < grid_w_ && fy < grid_h_)) return -1;
  const int c = static_cast<int>(fy) * grid_w_ + static_cast<int>(fx);
  for (int k = grid_first_[static_cast<size_t>(c)]; k < grid_first_[static_cast<size_t>(c) + 1]; ++k) {
    const int pi = grid_polys_[static_cast<size_t>(k)];
    const Polygon& poly = polys[static_cast<size_t>(pi)];
    bool inside = true;
    for (int j = poly.first; j < poly.first + poly.count && inside; ++j)
      inside = orient(segs[static_cast<size_t>(j)].a, segs[static_cast<size_t>(j)].b, p) >= -1e-9;
    if (inside) return pi;
  }
  return -1;
}

double Mesh::closest_on_polygon(int pi, Point q, Point& out) const {
  const Polygon& p = polys[static_cast<size_t>(pi)];
  bool inside = true;
  double best = 1e300;
  for (int k = p.first; k < p.first + p.count; ++k) {
    const Segment& s = segs[static_cast<size_t>(k)];
    if (orient(s.a, s.b, q) < 0) inside = false;
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((q.x - s.a.x) * dx + (q.y - s.a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    const Point c = lerp(s.a, s.b, t);
    const double d = (c.x - q.x) * (c.x - q.x) + (c.y - q.y) * (c.y - q.y);
    if (d < best) best = d, out = c;
  }
  if (inside) {
    out = q;
    return 0;
  }
  return best;
}

void Search::push(int index) {
  heap_.push_back(heap_key(nodes_[static_cast<size_t>(index)].f, index));
  std::push_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
}

inline void Search::add(const Mesh& mesh, int parent, const Point& root, int root_v, double g, const Point& right,
                        int right_v, const Point& left, int left_v, int poly, int entry) {
  // A polygon whose only portal is the one this interval crosses leads nowhere, unless the goal is in it.
  if (poly != goal_poly_ && mesh.polys[static_cast<size_t>(poly)].portals <= 1) return;
  const bool root_is_end = root_v >= 0 && (root_v == right_v || root_v == left_v);
  // Seen edge-on from the root, the interval lets nothing through (world units: a thousandth of a unit
  // seen from a thousand units away still passes).
  if (!root_is_end && !(orient(root, right, left) > 1e-6)) return;
  if (root_v >= 0) {
    if (best_stamp_[static_cast<size_t>(root_v)] != stamp_) {
      best_stamp_[static_cast<size_t>(root_v)] = stamp_;
      best_g_[static_cast<size_t>(root_v)] = g;
    } else if (g > best_g_[static_cast<size_t>(root_v)] + 1e-7) {
      return;  // this corner was reached shorter already: everything seen from here is seen better there
    } else if (g < best_g_[static_cast<size_t>(root_v)]) {
      best_g_[static_cast<size_t>(root_v)] = g;
    }
  }
  if (nodes_.size() >= static_cast<size_t>(kMaxNodes)) return;

  // The least length from the root through the interval to the goal: straight when the goal lies in the
  // interval's view, else around the nearer end. A goal on the root's side of the interval is mirrored
  // across it first, since the path has to cross the interval and come back.
  double h;
  if (root_is_end) {
    h = dist(root, goal_);
  } else {
    Point t = goal_;
    const double so = orient(right, left, root), st = orient(right, left, t);
    if ((so > 0 && st > 0) || (so < 0 && st < 0)) {
      const double dx = left.x - right.x, dy = left.y - right.y, len2 = dx * dx + dy * dy;
      const double u = ((t.x - right.x) * dx + (t.y - right.y) * dy) / len2;
      const Point foot{right.x + dx * u, right.y + dy * u};
      t = {2 * foot.x - t.x, 2 * foot.y - t.y};
    }
    if (orient(root, right, t) < 0) h = dist(root, right) + dist(right, t);
    else if (orient(root, left, t) > 0) h = dist(root, left) + dist(left, t);
    else h = dist(root, t);
  }
  nodes_.push_back({root, left, right, root_v, left_v, right_v, poly, entry, g, g + h, parent, false});
}

void Search::expand(const Mesh& mesh, int index) {
  const Node n = nodes_[static_cast<size_t>(index)];  // a copy: adding successors may move the nodes
  const Mesh::Polygon& P = mesh.polys[static_cast<size_t>(n.poly)];
  const bool root_is_right = n.root_v >= 0 && n.root_v == n.right_v;
  const bool root_is_left = n.root_v >= 0 && n.root_v == n.left_v;

  if (n.poly == goal_poly_) {
    // The goal's polygon is convex: from the interval the goal is one straight step away, bending at
    // an end of the interval when it is not in view.
    Point bend = n.root;
    int bend_v = n.root_v;
    double cost;
    if (root_is_right || root_is_left) {
      cost = n.g + dist(n.root, goal_);
    } else if (orient(n.root, n.right, goal_) < 0) {
      bend = n.right, bend_v = n.right_v;
      cost = n.g + dist(n.root, n.right) + dist(n.right, goal_);
    } else if (orient(n.root, n.left, goal_) > 0) {
      bend = n.left, bend_v = n.left_v;
      cost = n.g + dist(n.root, n.left) + dist(n.left, goal_);
    } else {
      cost = n.g + dist(n.root, goal_);
    }
    nodes_.push_back({bend, goal_, goal_, bend_v, -1, -1, n.poly, n.entry, cost, cost, index, true});
    return;
  }

  // Walk the polygon's boundary from the interval's right end, counter-clockwise, to its left end:
  // walk segment j is segment first + j (wrapping); walk point j is where it starts.
  const int m = P.count;
  const Mesh::Segment* seg = mesh.segs.data() + P.first;
  const int first = n.entry - P.first + 1 == m ? 0 : n.entry - P.first + 1;

  // Where the rays from the root through the interval's ends leave the polygon, as positions along the
  // walk (j + t is the point t of the way along walk segment j).
  double pr = root_is_right ? 0 : m - 1, pl = m - 1;
  bool find_r = !root_is_right, find_l = !root_is_left;
  const double rx = n.right.x - n.root.x, ry = n.right.y - n.root.y;
  const double lx = n.left.x - n.root.x, ly = n.left.y - n.root.y;
  const double w0x = seg[first].a.x - n.root.x, w0y = seg[first].a.y - n.root.y;
  double prev_r = std::min(0.0, rx * w0y - ry * w0x);
  double prev_l = lx * w0y - ly * w0x;
  for (int j = 0, i = first; j + 1 < m && (find_r || find_l); ++j, i = i + 1 == m ? 0 : i + 1) {
    const double wx = seg[i].b.x - n.root.x, wy = seg[i].b.y - n.root.y;
    if (find_r) {
      const double cur = rx * wy - ry * wx;
      if (cur > 0) {
        pr = j + prev_r / (prev_r - cur);
        find_r = false;
      } else {
        prev_r = cur;
      }
    }
    if (find_l) {
      const double cur = lx * wy - ly * wx;
      if (cur >= 0) {
        pl = prev_l >= 0 ? j : j + prev_l / (prev_l - cur);
        find_l = false;
      } else {
        prev_l = cur;
      }
    }
  }
  if (pl < pr) pl = pr;

  // Around a corner at an end of the interval the path may bend, to reach the boundary out of the
  // root's view on that side.
  const bool right_corner = !root_is_right && n.right_v >= 0 && pr > 0 && mesh.corner[static_cast<size_t>(n.right_v)];
  const bool left_corner = !root_is_left && n.left_v >= 0 && pl < m - 1 && mesh.corner[static_cast<size_t>(n.left_v)];
  const double g_right = right_corner ? n.g + dist(n.root, n.right) : 0;
  const double g_left = left_corner ? n.g + dist(n.root, n.left) : 0;
  const double j_lo = right_corner ? 0 : std::floor(pr), j_hi = left_corner ? m - 1 : pl;
  for (int j = 0, i = first; j + 1 < m; ++j, i = i + 1 == m ? 0 : i + 1) {
    if (j + 1 <= j_lo || j >= j_hi) continue;  // wholly out of view, with no corner to bend round
    const Mesh::Segment& s = seg[i];
    if (s.neighbour < 0) continue;
    auto emit = [&](const Point& root, int root_v, double g, double p0, double p1) {
      if ((p1 - p0) * s.length < 1e-7) return;
      const bool whole_r = p0 <= j, whole_l = p1 >= j + 1;
      add(mesh, index, root, root_v, g, whole_r ? s.a : lerp(s.a, s.b, p0 - j), whole_r ? s.va : -1,
          whole_l ? s.b : lerp(s.a, s.b, p1 - j), whole_l ? s.vb : -1, s.neighbour, s.twin);
    };
    const double lo = j, hi = j + 1;
    if (right_corner && pr > lo) emit(n.right, n.right_v, g_right, lo, std::min(hi, pr));
    if (std::min(hi, pl) > std::max(lo, pr)) emit(n.root, n.root_v, n.g, std::max(lo, pr), std::min(hi, pl));
    if (left_corner && pl < hi) emit(n.left, n.left_v, g_left, std::max(lo, pl), hi);
  }
}

bool Search::run(const Mesh& mesh, int sp, Point start, int gp, Point goal, std::vector<Vec2>& out) {
  out.clear();
  if (sp == gp) {
    out.push_back({static_cast<float>(start.x), static_cast<float>(start.y)});
    out.push_back({static_cast<float>(goal.x), static_cast<float>(goal.y)});
    return true;
  }
  const size_t roots = static_cast<size_t>(mesh.vertex_count) + 1;
  if (best_g_.size() != roots) {
    best_g_.assign(roots, 0);
    best_stamp_.assign(roots, 0);
    stamp_ = 0;
  }
  if (++stamp_ == 0) {
    std::fill(best_stamp_.begin(), best_stamp_.end(), 0u);
    stamp_ = 1;
  }
  start_v_ = mesh.vertex_count;
  goal_ = goal;
  goal_poly_ = gp;
  nodes_.clear();
  heap_.clear();

  // A start on the polygon's edge is moved a hair inside, so that no interval is seen edge-on from it.
  const Mesh::Polygon& S = mesh.polys[static_cast<size_t>(sp)];
  Point s0 = start;
  const double to_centre = dist(start, S.centre);
  if (to_centre > 2e-3) s0 = lerp(start, S.centre, 1e-3 / to_centre);
  best_stamp_[static_cast<size_t>(start_v_)] = stamp_;
  best_g_[static_cast<size_t>(start_v_)] = 0;
  for (int k = S.first; k < S.first + S.count; ++k) {
    const Mesh::Segment& s = mesh.segs[static_cast<size_t>(k)];
    if (s.neighbour >= 0) add(mesh, -1, s0, start_v_, 0, s.a, s.va, s.b, s.vb, s.neighbour, s.twin);
  }
  for (size_t k = 0; k < nodes_.size(); ++k) push(static_cast<int>(k));

  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), std::greater<uint64_t>());
    const int i = static_cast<int>(heap_.back() & 0xffffffffu);
    heap_.pop_back();
    const Node& n = nodes_[static_cast<size_t>(i)];
    if (n.final) {
      // Read the bends back from the goal to the start.
      out.push_back({static_cast<float>(goal.x), static_cast<float>(goal.y)});
      Point last = goal;
      for (int k = i; k >= 0; k = nodes_[static_cast<size_t>(k)].parent) {
        const Point r = nodes_[static_cast<size_t>(k)].root;
        if (!same(r, last)) out.push_back({static_cast<float>(r.x), static_cast<float>(r.y)}), last = r;
      }
      out.back() = {static_cast<float>(start.x), static_cast<float>(start.y)};  // the start itself, not the nudged root
      if (out.size() == 1) out.push_back(out.front());
      std::reverse(out.begin(), out.end());
      return true;
    }
    if (n.root_v >= 0 && best_stamp_[static_cast<size_t>(n.root_v)] == stamp_ &&
        n.g > best_g_[static_cast<size_t>(n.root_v)] + 1e-7)
      continue;  // its root was reached shorter since this node was made
    // Expand; while an expansion leaves a single way on (a corridor) that is still the best node, follow
    // it at once, past the heap.
    for (int cur = i;;) {
      const size_t before = nodes_.size();
      expand(mesh, cur);
      const size_t after = nodes_.size();
      if (after == before + 1 && !nodes_[before].final &&
          (heap_.empty() || heap_key(nodes_[before].f, 0) <= heap_.front())) {
        cur = static_cast<int>(before);
        continue;
      }
      for (size_t k = before; k < after; ++k) push(static_cast<int>(k));
      break;
    }
  }
  return false;
}

}  // namespace eng::navsearch
