#include "engine/navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "engine/tile_grid.h"

using eng::NavigationMap;
using eng::NavigationSettings;
using eng::Rect2i;
using eng::Vec2;
using eng::Vec2i;

namespace {

constexpr float kCell = 16;

// A small map drawn in text: '#' and 'X' are blocked, everything else walkable; 'S' marks the start,
// 'G' or 'X' the goal. The map's first cell sits at `origin`, left of and above the world origin, so
// every case runs on negative cell coordinates too.
struct AsciiMap {
  std::vector<std::string> rows;
  Vec2i origin{-7, -3};

  int w() const { return static_cast<int>(rows[0].size()); }
  int h() const { return static_cast<int>(rows.size()); }
  char at(Vec2i c) const {
    int x = c.x - origin.x, y = c.y - origin.y;
    if (x < 0 || y < 0 || x >= w() || y >= h()) return '#';
    return rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
  }
  bool walkable(Vec2i c) const { return at(c) != '#' && at(c) != 'X'; }
  void set(Vec2i c, char ch) { rows[static_cast<size_t>(c.y - origin.y)][static_cast<size_t>(c.x - origin.x)] = ch; }
  Vec2i find(char ch) const {
    for (int y = 0; y < h(); ++y)
      for (int x = 0; x < w(); ++x)
        if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == ch) return {origin.x + x, origin.y + y};
    return {-9999, -9999};
  }
  Vec2 goal() const { return centre(find('G').x != -9999 ? find('G') : find('X')); }
  Vec2 start() const { return centre(find('S')); }
  // A point given in cell units (relative to the map's first cell) as a world point.
  Vec2 world(float cx, float cy) const {
    return {(static_cast<float>(origin.x) + cx) * kCell, (static_cast<float>(origin.y) + cy) * kCell};
  }
  static Vec2 centre(Vec2i c) { return {(static_cast<float>(c.x) + 0.5f) * kCell, (static_cast<float>(c.y) + 0.5f) * kCell}; }
  NavigationSettings settings(int tile_cells,
                              eng::NavigationPartition partition = NavigationSettings{}.partition) const {
    NavigationSettings s;
    s.partition = partition;
    s.cell_size = kCell;
    s.cells = Rect2i{origin, {w(), h()}};
    s.tile_cells = tile_cells;
    return s;
  }
};

float path_length(const std::vector<Vec2>& p) {
  float len = 0;
  for (size_t i = 1; i < p.size(); ++i) len += p[i - 1].distance_to(p[i]);
  return len;
}

// Samples each segment every half unit. A sample is off the ground when no walkable cell (edges
// included, give or take a thousandth of a unit) holds it: running along a blocked cell's edge or
// through its corner point is fine, entering it is not.
template <class Walkable>
int samples_off_ground(const std::vector<Vec2>& path, const Walkable& walkable) {
  constexpr float eps = 1e-3f;
  int bad = 0;
  auto on_ground = [&](Vec2 p) {
    for (int cy = static_cast<int>(std::floor((p.y - eps) / kCell)); cy <= static_cast<int>(std::floor((p.y + eps) / kCell)); ++cy)
      for (int cx = static_cast<int>(std::floor((p.x - eps) / kCell)); cx <= static_cast<int>(std::floor((p.x + eps) / kCell)); ++cx)
        if (walkable(Vec2i{cx, cy})) return true;
    return false;
  };
  for (size_t i = 0; i < path.size(); ++i) {
    if (i == 0) {
      bad += on_ground(path[0]) ? 0 : 1;
      continue;
    }
    const Vec2 a = path[i - 1], b = path[i];
    const int steps = std::max(1, static_cast<int>(std::ceil(a.distance_to(b) / 0.5f)));
    for (int k = 1; k <= steps; ++k) bad += on_ground(a.lerp(b, static_cast<float>(k) / static_cast<float>(steps))) ? 0 : 1;
  }
  return bad;
}

float d(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

struct PathCase {
  const char* name;
  std::vector<std::string> rows;
  float expected_cells;  // the shortest path's length, in cells
};

// Shortest lengths worked out by hand: straight lines, or lines pulled tight around the corners that
// block them.
const PathCase kPathCases[] = {
    {"straight_corridor", {"########", "#S....G#", "########"}, 5},
    {"open_room_diagonal", {"######", "#S...#", "#....#", "#...G#", "######"}, d(1.5f, 1.5f, 4.5f, 3.5f)},
    {"l_shaped_one_cell_corridor", {"#####", "#S###", "#.###", "#...G", "#####"},
     d(1.5f, 1.5f, 2, 3) + d(2, 3, 4.5f, 3.5f)},
    {"one_cell_gap_between_rooms", {"#########", "#.S.#..G#", "#...#...#", "#.......#", "#########"},
     d(2.5f, 1.5f, 4, 3) + 1 + d(5, 3, 7.5f, 1.5f)},
    {"detour_around_a_wall", {"#########", "#...#...#", "#.S.#.G.#", "#...#...#", "#.......#", "#########"},
     d(2.5f, 2.5f, 4, 4) + 1 + d(5, 4, 6.5f, 2.5f)},
    {"staircase_diagonal_wall",
     {"########", "#S....##", "#....#.#", "#...#..#", "#.....G#", "########"},
     // The steps touch only at their corners, which join nothing: the way round is under the lowest step.
     d(1.5f, 1.5f, 4, 4) + d(4, 4, 6.5f, 4.5f)},
};

class PathTable : public ::testing::TestWithParam<std::tuple<PathCase, int, eng::NavigationPartition>> {};

TEST_P(PathTable, ShortestPathStaysOnWalkableCells) {
  const auto& [c, tile_cells, partition] = GetParam();
  AsciiMap map{c.rows};
  auto walkable = [&](Vec2i cell) { return map.walkable(cell); };
  NavigationMap nav(map.settings(tile_cells, partition));
  ASSERT_FALSE(nav.is_ready());
  ASSERT_TRUE(nav.bake_all(walkable));
  ASSERT_TRUE(nav.is_ready());

  std::vector<Vec2> path;
  ASSERT_TRUE(nav.find_path(map.start(), map.goal(), path));
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.front().distance_to(map.start()), 0, 1e-3f);
  EXPECT_NEAR(path.back().distance_to(map.goal()), 0, 1e-3f);
  EXPECT_NEAR(path_length(path), c.expected_cells * kCell, 1e-2f);
  EXPECT_EQ(samples_off_ground(path, walkable), 0);

  // The way back is as long.
  EXPECT_NEAR(path_length(nav.find_path(map.goal(), map.start())), c.expected_cells * kCell, 1e-2f);
}

std::string path_case_name(const ::testing::TestParamInfo<PathTable::ParamType>& info) {
  static const char* const kPartition[] = {"watershed", "monotone", "layers"};
  return std::string(std::get<0>(info.param).name) + "_tiles" + std::to_string(std::get<1>(info.param)) + "_" +
         kPartition[static_cast<int>(std::get<2>(info.param))];
}

// Every way of cutting the ground into regions must keep one-cell corridors and give the same paths.
INSTANTIATE_TEST_SUITE_P(Maps, PathTable,
                         ::testing::Combine(::testing::ValuesIn(kPathCases), ::testing::Values(32, 3),
                                            ::testing::Values(eng::NavigationPartition::Layers,
                                                              eng::NavigationPartition::Watershed,
                                                              eng::NavigationPartition::Monotone)),
                         path_case_name);

TEST(Navigation, EmptyMapGivesNoPath) {
  AsciiMap map{{"###", "#S#", "###"}};
  NavigationMap nav(map.settings(32));
  EXPECT_TRUE(nav.find_path(map.start(), map.start()).empty());  // not baked yet
  map.set(map.find('S'), '#');
  nav.bake_all([&](Vec2i c) { return map.walkable(c); });
  EXPECT_TRUE(nav.is_ready());
  EXPECT_EQ(nav.polygon_count(), 0);
  std::vector<Vec2> path{{1, 1}};
  EXPECT_FALSE(nav.find_path({0, 0}, {10, 10}, path));
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(nav.closest_point({3, 4}), Vec2(3, 4));
}

struct EndCase {
  const char* name;
  std::vector<std::string> rows;
  float end_x, end_y;  // where the path must end, in cells
};

// A goal that cannot be reached ends the path at the reachable point nearest the goal.
const EndCase kEndCases[] = {
    // The goal's room is sealed off: stop at the wall, level with the goal.
    {"sealed_room", {"#########", "#...#...#", "#.S.#.G.#", "#...#...#", "#########"}, 4, 2.5f},
    // Goal on a blocked cell next to reachable ground: the nearest edge of that ground.
    {"goal_on_blocked_cell", {"#######", "#S....#", "###X###", "#######"}, 3.5f, 2},
    // Goal on a thick wall, nearer to ground the start cannot reach: the nearest ground it can reach.
    {"goal_on_wall_nearer_the_far_side", {"#########", "#S.###..#", "#..##X..#", "#..###..#", "#########"}, 3, 2.5f},
    // Cells touching only at a corner are not joined: the path stops at that corner point.
    {"corner_does_not_connect", {"#####", "#S###", "##..#", "##.G#", "#####"}, 2, 2},
};

class EndTable : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndTable, PathEndsAtReachablePointNearestTheGoal) {
  const EndCase& c = GetParam();
  AsciiMap map{c.rows};
  auto walkable = [&](Vec2i cell) { return map.walkable(cell); };
  NavigationMap nav(map.settings(32));
  nav.bake_all(walkable);
  std::vector<Vec2> path = nav.find_path(map.start(), map.goal());
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.front().distance_to(map.start()), 0, 1e-3f);
  const Vec2 expected = map.world(c.end_x, c.end_y);
  EXPECT_NEAR(path.back().x, expected.x, 1e-2f);
  EXPECT_NEAR(path.back().y, expected.y, 1e-2f);
  EXPECT_EQ(samples_off_ground(path, walkable), 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, EndTable, ::testing::ValuesIn(kEndCases), [](const auto& info) { return info.param.name; });

TEST(Navigation, StartOnBlockedCellBeginsAtNearestGround) {
  AsciiMap map{{"#######", "#.....#", "###S###", "#######"}};
  map.set(map.find('S'), 'X');
  auto walkable = [&](Vec2i cell) { return map.walkable(cell); };
  NavigationMap nav(map.settings(32));
  nav.bake_all(walkable);
  const Vec2 from = map.centre(map.find('X'));
  std::vector<Vec2> path = nav.find_path(from, map.world(5.5f, 1.5f));
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.front().distance_to(map.world(3.5f, 2)), 0, 1e-2f);
  EXPECT_NEAR(path.back().distance_to(map.world(5.5f, 1.5f)), 0, 1e-3f);
  EXPECT_NEAR(nav.closest_point(from).distance_to(map.world(3.5f, 2)), 0, 1e-2f);
  // Far off the map, the nearest ground is still found.
  EXPECT_NEAR(nav.closest_point(map.world(-50, 1.2f)).distance_to(map.world(1, 1.2f)), 0, 1e-2f);
}

// Two rooms split by a wall along x = 12, joined by a one-cell gap; tiles of 8 cells, so the wall runs
// through the middle tile column.
class Repaint : public ::testing::Test {
 protected:
  static AsciiMap two_rooms() {
    AsciiMap m{std::vector<std::string>(12, std::string(24, '.')), {0, 0}};
    for (int y = 0; y < 12; ++y) m.set({12, y}, '#');
    m.set({12, 2}, '.');
    return m;
  }
  void SetUp() override { nav.bake_all(walkable()); }
  struct Walkable {
    const AsciiMap* map;
    bool operator()(Vec2i c) const { return map->walkable(c); }
  };
  Walkable walkable() const { return {&map}; }
  float fresh_length(Vec2 a, Vec2 b) {
    NavigationMap fresh(map.settings(8));
    fresh.bake_all(walkable());
    return path_length(fresh.find_path(a, b));
  }

  AsciiMap map = two_rooms();
  NavigationMap nav{map.settings(8)};
  const Vec2 from = AsciiMap::centre({4, 6});
  const Vec2 to = AsciiMap::centre({20, 6});
};

TEST_F(Repaint, BlockingAndOpeningGapsRebakesOnlyTouchedTiles) {
  const float via_top = d(4.5f, 6.5f, 12, 3) + 1 + d(13, 3, 20.5f, 6.5f);
  EXPECT_NEAR(path_length(nav.find_path(from, to)), via_top * kCell, 1e-2f);

  // Block the gap: one tile re-baked, and the goal's room is now out of reach.
  map.set({12, 2}, '#');
  const Vec2i gap[] = {{12, 2}};
  EXPECT_EQ(nav.rebake_cells(gap, walkable()), 1);
  std::vector<Vec2> path = nav.find_path(from, to);
  ASSERT_FALSE(path.empty());
  EXPECT_NEAR(path.back().distance_to(map.world(12, 6.5f)), 0, 1e-2f);

  // Open a gap lower down: again one tile, and the path goes through it.
  map.set({12, 9}, '.');
  EXPECT_EQ(nav.rebake_cells(Rect2i{{12, 9}, {1, 1}}, walkable()), 1);
  path = nav.find_path(from, to);
  const float via_bottom = d(4.5f, 6.5f, 12, 9) + 1 + d(13, 9, 20.5f, 6.5f);
  EXPECT_NEAR(path_length(path), via_bottom * kCell, 1e-2f);
  EXPECT_NEAR(path.back().distance_to(to), 0, 1e-3f);
  EXPECT_EQ(samples_off_ground(path, walkable()), 0);
  EXPECT_NEAR(path_length(path), fresh_length(from, to), 1e-2f);
}

TEST_F(Repaint, BrushAcrossTileCornerRebakesTheFourTilesItTouches) {
  // A 3 x 3 stroke centred on cell (16, 8), the corner of four tiles, blocks the lower route's far end.
  map.set({12, 2}, '#');
  map.set({12, 9}, '.');
  nav.bake_all(walkable());
  for (int y = 7; y <= 9; ++y)
    for (int x = 15; x <= 17; ++x) map.set({x, y}, '#');
  EXPECT_EQ(nav.rebake_cells(Rect2i{{15, 7}, {3, 3}}, walkable()), 4);
  std::vector<Vec2> path = nav.find_path(from, to);
  EXPECT_NEAR(path.back().distance_to(to), 0, 1e-3f);
  EXPECT_EQ(samples_off_ground(path, walkable()), 0);
  EXPECT_NEAR(path_length(path), fresh_length(from, to), 1e-2f);
}

// Random maps, painted over stroke by stroke with only the touched tiles re-baked, must keep the mesh
// exactly on the walkable cells, and every path must reach a goal of its own region without leaving the
// ground, no longer than the best 8-way walk between cell centres.
TEST(Navigation, RandomMapsRepaintedStrokeByStrokeStayExact) {
  constexpr int W = 70, H = 45;
  std::mt19937 rng(2024);
  eng::TileGrid grid(16, Rect2i{{-20, -10}, {W, H}});
  auto walkable = [&](Vec2i c) {
    return c.x >= -20 && c.y >= -10 && c.x < -20 + W && c.y < -10 + H && grid.get_cell_source_id(c) < 0;
  };
  auto stroke = [&](int brush) {
    std::uniform_int_distribution<int> px(-20, -20 + W - 1), py(-10, -10 + H - 1);
    const int x = px(rng), y = py(rng), r = (brush - 1) / 2;
    const bool block = std::uniform_int_distribution<int>(0, 2)(rng) != 0;
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy) {
        if (block) grid.set_cell({x + dx, y + dy}, 6, {0, 0});
        else grid.erase_cell({x + dx, y + dy});
      }
  };
  for (int i = 0; i < 60; ++i) stroke(std::uniform_int_distribution<int>(0, 2)(rng) * 2 + 1);
  grid.take_changes();

  NavigationSettings settings;
  settings.cells = Rect2i{{-20, -10}, {W, H}};
  settings.tile_cells = 16;
  NavigationMap nav(settings);
  nav.bake_all(walkable);

  std::vector<Vec2i> changed;
  std::vector<Vec2> path;
  for (int round = 0; round < 8; ++round) {
    if (round > 0) {
      for (int i = 0; i < 6; ++i) stroke(5);
      grid.take_changes(changed);
      nav.rebake_cells(std::span<const Vec2i>(changed), walkable);
    }
    // Regions (4-connected) and 8-way walking costs, no corner cutting.
    std::vector<int> region(W * H, -1);
    auto idx = [&](Vec2i c) { return (c.y + 10) * W + (c.x + 20); };
    int regions = 0;
    for (int y = -10; y < -10 + H; ++y)
      for (int x = -20; x < -20 + W; ++x) {
        if (!walkable({x, y}) || region[idx({x, y})] >= 0) continue;
        std::vector<Vec2i> stack{{x, y}};
        region[idx({x, y})] = regions;
        while (!stack.empty()) {
          Vec2i c = stack.back();
          stack.pop_back();
          for (Vec2i n : {Vec2i{c.x + 1, c.y}, Vec2i{c.x - 1, c.y}, Vec2i{c.x, c.y + 1}, Vec2i{c.x, c.y - 1}})
            if (walkable(n) && region[idx(n)] < 0) region[idx(n)] = regions, stack.push_back(n);
        }
        ++regions;
      }
    // The mesh covers a cell's centre exactly when the cell is walkable.
    int wrong_cover = 0;
    for (int y = -10; y < -10 + H; ++y)
      for (int x = -20; x < -20 + W; ++x) {
        const Vec2 c = AsciiMap::centre({x, y});
        const bool on_mesh = nav.closest_point(c).distance_to(c) < 1e-3f;
        wrong_cover += on_mesh != walkable({x, y});
      }
    EXPECT_EQ(wrong_cover, 0) << "round " << round;

    std::uniform_int_distribution<int> px(-20, -20 + W - 1), py(-10, -10 + H - 1);
    int checked = 0;
    while (checked < 40) {
      const Vec2i s{px(rng), py(rng)}, g{px(rng), py(rng)};
      if (!walkable(s) || !walkable(g) || s == g || region[idx(s)] != region[idx(g)]) continue;
      ++checked;
      // Dijkstra over cell centres, 8-way; a diagonal step needs both side cells walkable.
      std::vector<float> cost(W * H, 1e30f);
      using Item = std::pair<float, int>;
      std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
      cost[idx(s)] = 0;
      open.push({0, idx(s)});
      while (!open.empty()) {
        auto [cst, i] = open.top();
        open.pop();
        if (cst > cost[i]) continue;
        const Vec2i c{i % W - 20, i / W - 10};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const Vec2i n{c.x + dx, c.y + dy};
            if ((!dx && !dy) || !walkable(n)) continue;
            if (dx && dy && (!walkable({c.x + dx, c.y}) || !walkable({c.x, c.y + dy}))) continue;
            const float nc = cst + (dx && dy ? 1.41421356f : 1.f);
            if (nc < cost[idx(n)]) cost[idx(n)] = nc, open.push({nc, idx(n)});
          }
      }
      ASSERT_TRUE(nav.find_path(AsciiMap::centre(s), AsciiMap::centre(g), path));
      EXPECT_NEAR(path.back().distance_to(AsciiMap::centre(g)), 0, 1e-3f);
      EXPECT_EQ(samples_off_ground(path, walkable), 0);
      EXPECT_LE(path_length(path), cost[idx(g)] * kCell + 1e-2f);
      EXPECT_GE(path_length(path), AsciiMap::centre(s).distance_to(AsciiMap::centre(g)) - 1e-3f);
    }
  }
}

// The shortest way between two points of a map of square cells bends only at corners of blocked ground
// that stick out into the open (one blocked cell of the four around the corner point). A visibility
// graph over those corners therefore gives the true shortest length, to compare every path against.
// Maps are drawn so that no two blocked cells touch only at a corner: there the mesh keeps the two
// open sides apart, which the visibility test here would not know.
class ShortestOracle {
 public:
  ShortestOracle(int w, int h, std::vector<uint8_t> blocked) : w_(w), h_(h), blocked_(std::move(blocked)) {
    for (int y = 0; y <= h_; ++y)
      for (int x = 0; x <= w_; ++x) {
        const int n = is_blocked(x - 1, y - 1) + is_blocked(x, y - 1) + is_blocked(x - 1, y) + is_blocked(x, y);
        if (n == 1) corners_.push_back({static_cast<double>(x), static_cast<double>(y)});
      }
    const size_t n = corners_.size();
    dist_.assign(n * n, -1);
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        if (visible(corners_[i], corners_[j])) dist_[i * n + j] = dist_[j * n + i] = len(corners_[i], corners_[j]);
  }
  bool is_blocked(int x, int y) const { return x < 0 || y < 0 || x >= w_ || y >= h_ || blocked_[static_cast<size_t>(y * w_ + x)]; }

  // Shortest length in cells between two points (cell units).
  double shortest(std::pair<double, double> a, std::pair<double, double> b) const {
    if (visible(a, b)) return len(a, b);
    const size_t n = corners_.size();
    std::vector<double> best(n, 1e300);
    std::vector<uint8_t> done(n, 0);
    for (size_t i = 0; i < n; ++i)
      if (visible(a, corners_[i])) best[i] = len(a, corners_[i]);
    double answer = 1e300;
    for (;;) {
      size_t u = n;
      for (size_t i = 0; i < n; ++i)
        if (!done[i] && best[i] < 1e299 && (u == n || best[i] < best[u])) u = i;
      if (u == n || best[u] >= answer) break;
      done[u] = 1;
      if (visible(corners_[u], b)) answer = std::min(answer, best[u] + len(corners_[u], b));
      for (size_t v = 0; v < n; ++v) {
        const double e = dist_[u * n + v];
        if (e >= 0 && best[u] + e < best[v]) best[v] = best[u] + e;
      }
    }
    return answer;
  }

 private:
  static double len(std::pair<double, double> a, std::pair<double, double> b) {
    return std::hypot(a.first - b.first, a.second - b.second);
  }
  // Whether the segment stays on walkable ground: out of the inside of every blocked cell, and not along
  // a grid line between two blocked cells (an edge of walkable ground may be run along, not a seam
  // inside a wall).
  bool visible(std::pair<double, double> a, std::pair<double, double> b) const {
    for (int axis = 0; axis < 2; ++axis) {
      const double fa = axis ? a.first : a.second, fb = axis ? b.first : b.second;  // the fixed coordinate
      if (fa != fb || fa != std::floor(fa)) continue;
      const double lo = std::min(axis ? a.second : a.first, axis ? b.second : b.first);
      const double hi = std::max(axis ? a.second : a.first, axis ? b.second : b.first);
      const int line = static_cast<int>(fa);
      for (int u = static_cast<int>(std::floor(lo)); u < hi; ++u) {
        if (u + 1 <= lo) continue;
        const bool side0 = axis ? is_blocked(line - 1, u) : is_blocked(u, line - 1);
        const bool side1 = axis ? is_blocked(line, u) : is_blocked(u, line);
        if (side0 && side1) return false;
      }
    }
    const int x0 = static_cast<int>(std::floor(std::min(a.first, b.first))) - 1;
    const int x1 = static_cast<int>(std::floor(std::max(a.first, b.first))) + 1;
    const int y0 = static_cast<int>(std::floor(std::min(a.second, b.second))) - 1;
    const int y1 = static_cast<int>(std::floor(std::max(a.second, b.second))) + 1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (!is_blocked(x, y)) continue;
        // Clip the segment to the open square (x, x+1) x (y, y+1).
        double t0 = 0, t1 = 1;
        bool outside = false;
        const double p[2] = {a.first, a.second}, d[2] = {b.first - a.first, b.second - a.second};
        const double lo[2] = {static_cast<double>(x), static_cast<double>(y)};
        for (int k = 0; k < 2 && !outside; ++k) {
          if (std::abs(d[k]) < 1e-12) {
            outside = p[k] <= lo[k] + 1e-9 || p[k] >= lo[k] + 1 - 1e-9;
            continue;
          }
          double ta = (lo[k] - p[k]) / d[k], tb = (lo[k] + 1 - p[k]) / d[k];
          if (ta > tb) std::swap(ta, tb);
          t0 = std::max(t0, ta), t1 = std::min(t1, tb);
        }
        if (!outside && t1 - t0 > 1e-9) return false;
      }
    return true;
  }

  int w_, h_;
  std::vector<uint8_t> blocked_;
  std::vector<std::pair<double, double>> corners_;
  std::vector<double> dist_;
};

TEST(Navigation, PathsAreTheShortestWay) {
  constexpr int W = 48, H = 30;
  std::mt19937 rng(99);
  for (int map_no = 0; map_no < 4; ++map_no) {
    std::vector<uint8_t> blocked(W * H, 0);
    for (int r = 0; r < 22; ++r) {
      const int w = std::uniform_int_distribution<int>(1, 7)(rng), h = std::uniform_int_distribution<int>(1, 7)(rng);
      const int x0 = std::uniform_int_distribution<int>(0, W - w)(rng), y0 = std::uniform_int_distribution<int>(0, H - h)(rng);
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) blocked[static_cast<size_t>(y * W + x)] = 1;
    }
    // Fill in where blocked cells touch only at a corner.
    for (bool again = true; again;) {
      again = false;
      for (int y = 0; y + 1 < H; ++y)
        for (int x = 0; x + 1 < W; ++x) {
          uint8_t* c[4] = {&blocked[static_cast<size_t>(y * W + x)], &blocked[static_cast<size_t>(y * W + x + 1)],
                           &blocked[static_cast<size_t>((y + 1) * W + x)], &blocked[static_cast<size_t>((y + 1) * W + x + 1)]};
          if ((*c[0] && *c[3] && !*c[1] && !*c[2]) || (*c[1] && *c[2] && !*c[0] && !*c[3])) *c[1] = *c[2] = *c[0] = *c[3] = 1, again = true;
        }
    }
    const ShortestOracle oracle(W, H, blocked);
    const Vec2i origin{-13, -9};
    auto walkable = [&](Vec2i c) { return !oracle.is_blocked(c.x - origin.x, c.y - origin.y); };
    NavigationSettings settings;
    settings.cells = Rect2i{origin, {W, H}};
    settings.tile_cells = 16;
    NavigationMap nav(settings);
    nav.bake_all(walkable);

    // 4-connected regions, so only pairs that can reach each other are compared.
    std::vector<int> region(W * H, -1);
    for (int i = 0, next = 0; i < W * H; ++i) {
      if (blocked[static_cast<size_t>(i)] || region[static_cast<size_t>(i)] >= 0) continue;
      std::vector<int> stack{i};
      region[static_cast<size_t>(i)] = next;
      while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        const int x = c % W, y = c / W;
        for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}})
          if (!oracle.is_blocked(nx, ny) && region[static_cast<size_t>(ny * W + nx)] < 0)
            region[static_cast<size_t>(ny * W + nx)] = next, stack.push_back(ny * W + nx);
      }
      ++next;
    }

    std::uniform_real_distribution<double> ux(0, W), uy(0, H);
    std::vector<Vec2> path;
    for (int checked = 0; checked < 60;) {
      const double ax = ux(rng), ay = uy(rng), bx = ux(rng), by = uy(rng);
      const int ca = static_cast<int>(ay) * W + static_cast<int>(ax), cb = static_cast<int>(by) * W + static_cast<int>(bx);
      if (blocked[static_cast<size_t>(ca)] || blocked[static_cast<size_t>(cb)] ||
          region[static_cast<size_t>(ca)] != region[static_cast<size_t>(cb)])
        continue;
      ++checked;
      const Vec2 a{static_cast<float>((origin.x + ax) * kCell), static_cast<float>((origin.y + ay) * kCell)};
      const Vec2 b{static_cast<float>((origin.x + bx) * kCell), static_cast<float>((origin.y + by) * kCell)};
      ASSERT_TRUE(nav.find_path(a, b, path));
      const double expected = oracle.shortest({ax, ay}, {bx, by}) * kCell;
      EXPECT_NEAR(path_length(path), expected, 2e-2) << "map " << map_no << " from (" << ax << ", " << ay << ") to (" << bx << ", " << by << ")";
      EXPECT_EQ(samples_off_ground(path, walkable), 0);
    }
  }
}

}  // namespace
