/*
 * Checks a tile grid that keeps cells both inside a fixed dense block and anywhere outside it, and
 * expects the same answers from both. Points are turned into cells and back, then cells are
 * painted, erased and cleared through the same few calls. Two records of change are followed
 * alongside: a list of touched cells, which taking empties, and a version number. Repainting a
 * cell with what it already holds must move neither.
 */
#include "engine/tile_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

using eng::Rect2i;
using eng::TileGrid;
using eng::Vec2;
using eng::Vec2i;

namespace {

// The world map's block of cells: 236 x 152 cells of 16 units from cell (-40, -64).
TileGrid world_grid() { return TileGrid(16, Rect2i{{-40, -64}, {236, 152}}); }

struct PointCase {
  Vec2 point;
  Vec2i cell;
};

// Division must round down, not toward zero: -0.5 / 16 belongs to cell -1, where truncation would
// give 0, while exactly -16 is still cell -1 and -16.01 is already -2. The last case lies off the
// block and shows that the result is not clamped to it.
TEST(TileGrid, LocalToMapFloorsTowardNegativeCells) {
  const PointCase cases[] = {
      {{0, 0}, {0, 0}},          {{15.99f, 15.99f}, {0, 0}},  {{16, 16}, {1, 1}},
      {{-0.5f, -16.1f}, {-1, -2}}, {{-16, -16}, {-1, -1}},    {{-16.01f, 0}, {-2, 0}},
      {{-640, -1024}, {-40, -64}}, {{3135.9f, 1407.9f}, {195, 87}}, {{-0.0f, 0.5f}, {0, 0}},
      {{-641, -1025}, {-41, -65}},
  };
  TileGrid g = world_grid();
  for (const auto& c : cases) {
    EXPECT_EQ(g.local_to_map(c.point), c.cell) << "point (" << c.point.x << ", " << c.point.y << ")";
  }
}

TEST(TileGrid, MapToLocalIsTheCellCentreAndRoundTrips) {
  TileGrid g = world_grid();
  // The centre is cell * 16 + 8, so cell -40 gives -632. Being half a cell from any edge, it maps
  // back to the same cell.
  EXPECT_EQ(g.map_to_local({0, 0}), Vec2(8, 8));
  EXPECT_EQ(g.map_to_local({-40, -64}), Vec2(-632, -1016));
  EXPECT_EQ(g.map_to_local({-1, -2}), Vec2(-8, -24));
  for (Vec2i c : {Vec2i{-41, -65}, Vec2i{-1, 0}, Vec2i{195, 87}, Vec2i{500, -500}})
    EXPECT_EQ(g.local_to_map(g.map_to_local(c)), c);
}

TEST(TileGrid, CellsInsideAndOutsideTheDenseBlockReadBack) {
  TileGrid g = world_grid();
  // The block's end is exclusive: -40 + 236 = 196 and -64 + 152 = 88, so (195, 87) is its last
  // cell and (196, 87) lies just past it.
  const Vec2i inside{-40, -64}, last{195, 87}, outside{196, 87}, far{-1000, 5000};
  EXPECT_EQ(g.get_cell_source_id(inside), -1);
  EXPECT_EQ(g.get_cell_atlas_coords(far), (Vec2i{-1, -1}));
  g.set_cell(inside, 6, {1, 0});
  g.set_cell(last, 2, {0, 0});
  g.set_cell(outside, 7, {2, 0});
  g.set_cell(far, 30, {0, 0});
  EXPECT_EQ(g.get_cell_source_id(inside), 6);
  EXPECT_EQ(g.get_cell_atlas_coords(inside), (Vec2i{1, 0}));
  EXPECT_EQ(g.get_cell_source_id(last), 2);
  EXPECT_EQ(g.get_cell_source_id(outside), 7);
  EXPECT_EQ(g.get_cell_atlas_coords(outside), (Vec2i{2, 0}));
  EXPECT_EQ(g.get_cell_source_id(far), 30);
  EXPECT_EQ(g.get_cell_source_id({195, 86}), -1);
  EXPECT_EQ(g.used_count(), 4u);
  // The comparison is ordered: the two block cells are expected before the two outside.
  const std::vector<Vec2i> expected = {inside, last, outside, far};
  EXPECT_EQ(g.used_cells(), expected);
}

TEST(TileGrid, ErasingTakesSourceMinusOneOrEmptyAtlas) {
  TileGrid g = world_grid();
  // One cell in the block and one outside. Each is repainted before every way of erasing, so there
  // is something to remove each time.
  for (Vec2i c : {Vec2i{3, 3}, Vec2i{-500, -500}}) {
    g.set_cell(c, 5, {0, 0});
    g.set_cell(c, -1, {0, 0});
    EXPECT_FALSE(g.has_cell(c));
    g.set_cell(c, 5, {0, 0});
    g.set_cell(c, 5, {-1, -1});
    EXPECT_FALSE(g.has_cell(c));
    EXPECT_EQ(g.get_cell_atlas_coords(c), (Vec2i{-1, -1}));
    g.set_cell(c, 5, {0, 0});
    g.erase_cell(c);
    EXPECT_FALSE(g.has_cell(c));
  }
  EXPECT_EQ(g.used_count(), 0u);
  EXPECT_TRUE(g.used_cells().empty());
}

TEST(TileGrid, ChangesListEachTouchedCellOnceUntilTaken) {
  TileGrid g = world_grid();
  const Vec2i a{0, 0}, b{-100, -100};
  // The three frames of a painted cell's reveal touch the same cell three times: one change.
  g.set_cell(a, 6, {1, 0});
  g.set_cell(a, 6, {2, 0});
  g.set_cell(a, 6, {0, 0});
  g.set_cell(b, 4, {0, 0});
  g.set_cell(b, 4, {0, 0});
  g.erase_cell({5, 5});  // was empty: nothing changed
  std::vector<Vec2i> taken;
  g.take_changes(taken);
  // Cells come in the order of their first change, not by position.
  EXPECT_EQ(taken, (std::vector<Vec2i>{a, b}));
  EXPECT_FALSE(g.has_changes());

  // Re-setting what is there is no change; a real change after the take is listed afresh.
  g.set_cell(a, 6, {0, 0});
  EXPECT_FALSE(g.has_changes());
  g.erase_cell(b);
  g.set_cell(a, 5, {0, 0});
  // `b` now leads because it was erased before `a` was repainted.
  EXPECT_EQ(g.take_changes(), (std::vector<Vec2i>{b, a}));
}

TEST(TileGrid, ClearEmptiesEverythingAndReportsEachPaintedCell) {
  TileGrid g = world_grid();
  g.set_cell({1, 2}, 3, {0, 0});
  g.set_cell({400, 2}, 3, {0, 0});
  // Drops the changes made by painting, so that what is listed later comes from the clear alone.
  g.take_changes();
  g.clear();
  EXPECT_EQ(g.used_count(), 0u);
  EXPECT_FALSE(g.has_cell({1, 2}));
  EXPECT_FALSE(g.has_cell({400, 2}));
  auto changed = g.take_changes();
  // The order in which a clear lists cells is left open; sorting by x is enough because the two
  // differ there.
  std::sort(changed.begin(), changed.end(), [](Vec2i p, Vec2i q) { return p.x < q.x; });
  EXPECT_EQ(changed, (std::vector<Vec2i>{{1, 2}, {400, 2}}));
}

TEST(TileGrid, TheVersionMovesWithEveryChangeAndNeverRepeats) {
  TileGrid g = world_grid();
  const uint64_t fresh = g.version();
  g.set_cell({1, 1}, 3);
  const uint64_t painted = g.version();
  EXPECT_NE(painted, fresh);
  g.set_cell({1, 1}, 3);
  EXPECT_EQ(g.version(), painted) << "painting what a cell holds is no change";
  g.set_cell({-500, 9}, 3);  // off the dense block
  EXPECT_NE(g.version(), painted);
  const TileGrid copy = g;
  EXPECT_EQ(copy.version(), g.version()) << "the same cells, the same version";
  TileGrid other = world_grid();
  other.set_cell({1, 1}, 3);
  // `other` holds just what `g` held at `painted`, yet the versions differ. Equal versions
  // therefore tell of equal cells, but different versions do not prove different cells. A counter
  // starting afresh in each grid would fail here.
  EXPECT_NE(other.version(), painted) << "another grid's change is another version";
  const uint64_t before_clear = g.version();
  g.clear();
  EXPECT_NE(g.version(), before_clear);
}

}  // namespace
