// The shortest-path search behind NavigationMap::find_path (not for use on its own).
//
// The baked mesh is copied into plain arrays: convex polygons whose boundaries are cut into segments,
// each either a portal to one neighbouring polygon or a stretch of blocked ground. The search finds the
// truly shortest path through those polygons, any angle, not a path through chosen crossing points that
// is straightened afterwards. It sweeps intervals of portals seen from a root point (the start, or a
// corner of blocked ground the path bends around), in best-first order of the shortest possible length
// through each interval, and ends when the goal is reached. The method is the one published as
// "Polyanya" (Cui, Harabor and Grastien, 2017).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math.h"

class dtNavMesh;

namespace eng::navsearch {

struct Point {
  double x = 0, y = 0;
};

struct Mesh {
  struct Segment {
    Point a, b;          // in the polygon's counter-clockwise order
    int va = -1, vb = -1;  // their vertex ids
    int neighbour = -1;  // the polygon across, or -1 where the ground is blocked
    int twin = -1;       // this segment as the neighbour lists it
    double length = 0;
  };
  struct Polygon {
    int first = 0, count = 0;  // its segments: segs[first .. first + count)
    int component = 0;         // polygons that reach each other share a component
    int portals = 0;           // segments with a neighbour
    uint32_t ref = 0;          // Detour's polygon ref
    Point centre;
  };

  std::vector<Polygon> polys;
  std::vector<Segment> segs;
  std::vector<uint8_t> corner;  // per vertex: touches blocked ground, so a path may bend there
  int vertex_count = 0;

  // `x0, y0, cell, w, h`: the grid of map cells, for finding the polygon under a point.
  void build(const dtNavMesh& mesh, double x0, double y0, double cell, int w, int h);
  // The polygon holding `p` (edges included), or -1 when `p` is off the mesh.
  int locate(Point p) const;
  // The dense polygon number of a Detour ref, or -1.
  int dense(const dtNavMesh& mesh, uint32_t ref) const;
  // The point of polygon `p` nearest `q`, and its squared distance.
  double closest_on_polygon(int p, Point q, Point& out) const;

 private:
  std::vector<int> tile_base_;
  double grid_x0_ = 0, grid_y0_ = 0, grid_cell_ = 1;
  int grid_w_ = 0, grid_h_ = 0;
  std::vector<int> grid_first_, grid_polys_;  // polygons whose bounds touch cell i: grid_polys_[first[i] .. first[i + 1])
  std::unordered_map<uint64_t, int> vertex_ids_;
};

class Search {
 public:
  // The shortest path from `start` in polygon `sp` to `goal` in polygon `gp`, which must share a
  // component; both points must lie in (or on the edge of) their polygons. Writes the path, start first
  // and goal last, into `out`. False only when the search gave up (far more nodes than any map needs).
  bool run(const Mesh& mesh, int sp, Point start, int gp, Point goal, std::vector<Vec2>& out);

 private:
  struct Node {
    Point root;
    Point left, right;  // the interval, as seen from the root looking into `poly`
    int root_v;         // vertex id of the root (the start has its own id)
    int left_v, right_v;  // vertex ids of the interval's ends, -1 where an end is not a vertex
    int poly, entry;    // the polygon the interval leads into, and its segment the interval lies on
    double g, f;        // length to the root; g plus the least length from the root to the goal
    int parent;
    bool final;
  };
  void expand(const Mesh& mesh, int index);
  void add(const Mesh& mesh, int parent, const Point& root, int root_v, double g, const Point& right, int right_v,
           const Point& left, int left_v, int poly, int entry);
  void push(int index);

  std::vector<Node> nodes_;
  std::vector<uint64_t> heap_;
  std::vector<double> best_g_;  // per root vertex, the shortest length found to it in this search
  std::vector<uint32_t> best_stamp_;
  uint32_t stamp_ = 0;
  Point goal_{};
  int goal_poly_ = -1;
  int start_v_ = 0;
};

}  // namespace eng::navsearch
