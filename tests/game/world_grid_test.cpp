// The shared spatial grid: one listing per object, column-major answers, the exact radius, and
// objects freed behind the grid's back.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/node.h"
#include "game/world/spatial_grid.h"

using eng::Node2D;
using eng::Vec2;
using eng::Vec2i;
using game::SpatialGrid;

namespace {
// Checks SpatialGrid through its public calls, one rule per test at first and then against a
// brute-force model under random churn. at() makes a node outside any tree, owned by the test, and
// add() lists it at its present position. From then on the grid goes by the points it is told
// through add_unit and update_unit_position, not by the node's own position. Nodes may die while
// still listed, and several tests depend on that.
std::unique_ptr<Node2D> at(Vec2 p) {
  auto n = std::make_unique<Node2D>("unit");
  n->position = p;
  return n;
}
void add(SpatialGrid& g, Node2D* n) { g.add_unit(n, n->position); }
}  // namespace

TEST(SpatialGridTest, CellOfUsesFloor) {
  // Cells are 100 units wide. Truncation would put -0.5 in column 0, where floor gives -1; -100
  // lies exactly on a border and belongs to -1, while -100.01 falls into -2.
  struct Case {
    Vec2 p;
    Vec2i cell;
  } cases[] = {
      {{-0.5f, 250.f}, {-1, 2}}, {{99.9f, 0.f}, {0, 0}}, {{100.f, -100.f}, {1, -1}},
      {{-100.f, -100.01f}, {-1, -2}}, {{0.f, 0.f}, {0, 0}}, {{3135.9f, 1407.9f}, {31, 14}},
  };
  for (auto& c : cases) EXPECT_EQ(SpatialGrid::cell_of(c.p), c.cell) << c.p.x << "," << c.p.y;
}

TEST(SpatialGridTest, SecondAddMovesTheListing) {
  SpatialGrid g;
  auto a = at({10, 10});
  add(g, a.get());
  a->position = {510, 10};
  add(g, a.get());  // restored, then listed again in its start-up
  // The old listing must be found from the object itself, since its position already points to
  // cell (5, 0) and no longer to (0, 0).
  EXPECT_EQ(g.listing_count(), 1u);
  EXPECT_EQ(g.cell_listing_count({0, 0}), 0u);
  EXPECT_EQ(g.listed_cell(a.get()), (Vec2i{5, 0}));
  EXPECT_EQ(g.get_nearby_units({510, 10}, 1000), std::vector<Node2D*>{a.get()});
}

TEST(SpatialGridTest, RemoveAndMoveOutOfCellZero) {
  SpatialGrid g;
  auto a = at({5, 5}), b = at({50, 50});
  add(g, a.get());
  add(g, b.get());
  // Both objects share cell (0, 0), so removing one must leave the other's listing intact for the
  // move to cell (2, 0) that follows.
  g.remove_unit(a.get());
  b->position = {250, 50};
  g.update_unit_position(b.get(), b->position);
  EXPECT_EQ(g.cell_listing_count({0, 0}), 0u);
  EXPECT_EQ(g.cell_listing_count({2, 0}), 1u);
  EXPECT_EQ(g.get_nearby_units({5, 5}, 1000), std::vector<Node2D*>{b.get()});
  g.remove_unit(a.get());  // not listed: harmless
  EXPECT_EQ(g.listing_count(), 1u);
}

TEST(SpatialGridTest, MovingAnUnlistedObjectListsIt) {
  SpatialGrid g;
  auto a = at({320, -40});
  // An update for an unknown object acts as an add: 320 gives column 3, and -40 floors to row -1.
  g.update_unit_position(a.get(), a->position);
  EXPECT_EQ(g.listed_cell(a.get()), (Vec2i{3, -1}));
}

TEST(SpatialGridTest, RadiusIsInclusiveAndZeroFindsOnlyTheSpot) {
  SpatialGrid g;
  // The edge object is exactly 50 away (900 + 1600 = 2500 = 50²); at x = 30.01 the sum is about
  // 2500.6 and falls outside.
  auto asker = at({0, 0}), edge = at({30, 40}), beyond = at({30.01f, 40}), same = at({0, 0});
  for (Node2D* n : {asker.get(), edge.get(), beyond.get(), same.get()}) add(g, n);
  // The grid does not leave out whoever asks: an object at the centre of the query is in its own
  // answer.
  EXPECT_EQ(g.get_nearby_units({0, 0}, 50), (std::vector<Node2D*>{asker.get(), edge.get(), same.get()}));
  EXPECT_EQ(g.get_nearby_units({0, 0}, 0), (std::vector<Node2D*>{asker.get(), same.get()}));
  // A negative radius needs a check of its own, because squaring -1 gives 1 and would let in the
  // two objects at the origin.
  EXPECT_TRUE(g.get_nearby_units({0, 0}, -1).empty());
}

TEST(SpatialGridTest, AnswersComeColumnByColumnThenInListingOrder) {
  SpatialGrid g;
  // Listed in an order that differs from the walk: (1,-1) then (-1,1) then two in (0,0) then (-1,-1).
  auto p = at({150, -50}), q = at({-50, 150}), r1 = at({60, 60}), r2 = at({40, 40}), s = at({-50, -50});
  for (Node2D* n : {p.get(), q.get(), r1.get(), r2.get(), s.get()}) add(g, n);
  // The corner objects are about 141.4 from (50, 50), just inside 142. Column -1 comes first with
  // its rows -1 and 1, then r1 before r2 as they were listed, then column 1.
  EXPECT_EQ(g.get_nearby_units({50, 50}, 142),
            (std::vector<Node2D*>{s.get(), q.get(), r1.get(), r2.get(), p.get()}));
}

TEST(SpatialGridTest, FreedObjectsAreSkippedAndForgotten) {
  SpatialGrid g;
  auto keep = at({10, 10});
  add(g, keep.get());
  {
    auto gone = at({12, 12});
    add(g, gone.get());
  }  // freed without leaving the grid
  EXPECT_EQ(g.get_nearby_units({10, 10}, 20), std::vector<Node2D*>{keep.get()});
  EXPECT_EQ(g.listing_count(), 1u) << "the query dropped the stale listing";
}

TEST(SpatialGridTest, StaleListingsDoNotPileUp) {
  SpatialGrid g;
  // A whole world freed without leaving, again and again, with no query ever reaching the spot.
  for (int round = 0; round < 50; ++round) {
    // Each round's objects die when this vector goes out of scope, so after 50 rounds of 200 there
    // have been 10,000 adds and nothing listed is alive.
    std::vector<std::unique_ptr<Node2D>> world;
    for (int i = 0; i < 200; ++i) {
      world.push_back(at({-600.f + 15.f * static_cast<float>(i), 1300.f}));
      add(g, world.back().get());
    }
  }
  // The slow sweep and the reuse of object slots keep the stale ones bounded by one world's worth.
  EXPECT_LE(g.listing_count(), 400u);
  // With no live object left, a full purge must bring both counts to zero.
  g.purge_freed();
  EXPECT_EQ(g.listing_count(), 0u);
  EXPECT_EQ(g.unit_count(), 0u);
}

TEST(SpatialGridTest, ReusedObjectSlotIsNotConfusedWithTheFreedOne) {
  SpatialGrid g;
  auto first = at({10, 10});
  add(g, first.get());
  first.reset();
  auto second = at({900, 900});  // likely takes the freed slot
  add(g, second.get());
  // If the new object did take the old slot, the stale listing at (10, 10) must not pass for it.
  // The test holds whether or not the slot is reused.
  EXPECT_TRUE(g.get_nearby_units({10, 10}, 50).empty());
  EXPECT_EQ(g.get_nearby_units({900, 900}, 1), std::vector<Node2D*>{second.get()});
  EXPECT_EQ(g.listing_count(), 1u);
}

TEST(SpatialGridTest, OffTheMapCellsWork) {
  SpatialGrid g;
  auto west = at({-5000, 0}), deep = at({0, 90000}), east = at({-4990, 5});
  for (Node2D* n : {west.get(), deep.get(), east.get()}) add(g, n);
  // Both x values floor to column -50, so these two share a cell and come in listing order.
  EXPECT_EQ(g.get_nearby_units({-4995, 0}, 20), (std::vector<Node2D*>{west.get(), east.get()}));
  EXPECT_EQ(g.get_nearby_units({0, 90000}, 1), std::vector<Node2D*>{deep.get()});
  deep->position = {0, 0};
  g.update_unit_position(deep.get(), deep->position);
  EXPECT_EQ(g.get_nearby_units({0, 0}, 1), std::vector<Node2D*>{deep.get()});
  // A query straddling the flat block's edge sees both sides, still column by column.
  auto inside = at({-990, 0}), outside = at({-1010, 0});
  add(g, inside.get());
  add(g, outside.get());
  // The outside object was listed second but comes first: -1010 is in column -11 and -990 in
  // column -10.
  EXPECT_EQ(g.get_nearby_units({-1000, 0}, 20), (std::vector<Node2D*>{outside.get(), inside.get()}));
}

TEST(SpatialGridTest, WildPositionsDoNotBreakTheGrid) {
  SpatialGrid g;
  // 1e30 divided by 100 does not fit an int, so a bare cast to a cell index would be undefined
  // behaviour. Such an object must still be found at its own point.
  auto a = at({1e30f, -1e30f}), b = at({0, 0});
  add(g, a.get());
  add(g, b.get());
  // Comparisons with NaN are false, so an object reported there lies within no radius, and it must
  // also be gone from its former place at the origin.
  g.update_unit_position(b.get(), {std::nanf(""), 0});
  EXPECT_TRUE(g.get_nearby_units({0, 0}, 10).empty());
  EXPECT_TRUE(g.get_nearby_units({std::nanf(""), 0}, 10).empty());
  EXPECT_EQ(g.get_nearby_units({1e30f, -1e30f}, 1).size(), 1u);
}

// The grid against a plain model: every object's reported point, its cell and its listing order,
// through many random adds, moves, removals and frees, on and off the map.
TEST(SpatialGridTest, AgreesWithAPlainModelThroughRandomChurn) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> ux(-1500, 4000), uy(-2000, 2500), step(-150, 150), rad(0, 400);
  SpatialGrid g;
  struct Obj {
    std::unique_ptr<Node2D> node;
    // The point last told to the grid. The node's own position stays where it was created, as
    // moves below only pass a point.
    Vec2 reported;
    uint64_t listed_at = 0;  // order of its last (re)listing into a cell
    bool listed = false;
  };
  std::vector<Obj> objs(300);
  uint64_t clock = 0;
  auto relist = [&](Obj& o, Vec2 p, bool add) {
    // Worked out before the reported point is overwritten. An add sends the object to the end of
    // its cell's order even in the same cell, while a move does so only when the cell changes.
    const bool moved_cell = !o.listed || SpatialGrid::cell_of(o.reported) != SpatialGrid::cell_of(p);
    if (add || moved_cell) o.listed_at = ++clock;
    o.reported = p;
    o.listed = true;
  };
  for (int round = 0; round < 4000; ++round) {
    Obj& o = objs[rng() % objs.size()];
    // Of ten values, 0 to 2 add, 3 to 6 move, 7 removes, 8 frees and 9 leaves the object alone.
    // Removes and moves also hit unlisted objects.
    const int what = static_cast<int>(rng() % 10);
    if (!o.node) {
      o.node = at({ux(rng), uy(rng)});
      o.listed = false;
    }
    if (what < 3) {
      // Adding a listed object again takes it back to its creation point, wherever its moves had
      // led.
      relist(o, o.node->position, true);
      g.add_unit(o.node.get(), o.node->position);
    } else if (what < 7) {
      const Vec2 p = o.listed ? o.reported + Vec2{step(rng), step(rng)} : Vec2{ux(rng), uy(rng)};
      relist(o, p, false);
      g.update_unit_position(o.node.get(), p);
    } else if (what < 8) {
      g.remove_unit(o.node.get());
      o.listed = false;
    } else if (what < 9) {
      o.node.reset();  // freed behind the grid's back
      o.listed = false;
    }
    if (round % 7 == 0) {
      const Vec2 q{ux(rng), uy(rng)};
      const float r = rad(rng);
      const Vec2i c = SpatialGrid::cell_of(q);
      // The window holds the whole circle: for r = 250 it reaches 1 + 2 = 3 cells each way, and a
      // point within 250 cannot be more than 3 columns or rows off.
      const int n = 1 + static_cast<int>(r / 100);
      std::vector<const Obj*> want;
      for (const Obj& e : objs)
        if (e.node && e.listed) {
          const Vec2i ec = SpatialGrid::cell_of(e.reported);
          const float dx = e.reported.x - q.x, dy = e.reported.y - q.y;
          if (std::abs(ec.x - c.x) <= n && std::abs(ec.y - c.y) <= n && dx * dx + dy * dy <= r * r) want.push_back(&e);
        }
      std::sort(want.begin(), want.end(), [](const Obj* a, const Obj* b) {
        const Vec2i ca = SpatialGrid::cell_of(a->reported), cb = SpatialGrid::cell_of(b->reported);
        if (ca.x != cb.x) return ca.x < cb.x;
        if (ca.y != cb.y) return ca.y < cb.y;
        // The clock gives every listing a different number, so the order is total and std::sort's
        // lack of stability does not matter.
        return a->listed_at < b->listed_at;
      });
      std::vector<Node2D*> expect;
      for (const Obj* e : want) expect.push_back(e->node.get());
      ASSERT_EQ(g.get_nearby_units(q, r), expect) << "round " << round;
    }
  }
  size_t live = 0;
  for (const Obj& e : objs) live += (e.node && e.listed) ? 1 : 0;
  // unit_count must leave out freed objects even before the purge; listing_count may still hold
  // stale ones, so it is compared only afterwards.
  EXPECT_EQ(g.unit_count(), live);
  g.purge_freed();
  EXPECT_EQ(g.listing_count(), live);
}
