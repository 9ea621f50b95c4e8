// The sliding body and the navigation agent.
#include <gtest/gtest.h>

#include <memory>

#include "engine/body.h"
#include "engine/navigation.h"
#include "engine/navigation_agent.h"
#include "engine/tree.h"
#include "tests/engine/scene_fixture.h"

using namespace eng;

namespace {

// Each case gives a start, a wanted motion and the motion left after blocking. From (8, 0) by (5,
// 5) the end x of 13 is in the wall, so x is dropped and (0, 5) remains. From (12, 0) by (-5, 0)
// the end x of 7 is free, so a body already inside can leave.
TEST(SlideMotion, KeepsTheFreePartOfABlockedStep) {
  // A wall filling x >= 10.
  PointBlocked wall = [](Vec2 p) { return p.x >= 10; };
  struct Case {
    const char* name;
    Vec2 from, motion, left;
  };
  const Case cases[] = {
      {"free", {0, 0}, {5, 5}, {5, 5}},
      {"slides along the wall", {8, 0}, {5, 5}, {0, 5}},
      {"straight into it", {8, 0}, {5, 0}, {0, 0}},
      {"dropped inside moves out freely", {12, 0}, {-5, 0}, {-5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(slide_motion(c.from, c.motion, wall), c.left);
  }
  EXPECT_EQ(slide_motion({8, 0}, {5, 0}, PointBlocked{}), (Vec2{5, 0})) << "nothing blocks without a test";
  // Blocked along x but free along y, and the other way round.
  PointBlocked floor = [](Vec2 p) { return p.y >= 10; };
  EXPECT_EQ(slide_motion({0, 8}, {5, 5}, floor), (Vec2{5, 0}));
}

struct Bodies : SceneFixture {};

TEST_F(Bodies, MovesByItsVelocityInWorldUnits) {
  auto* holder = scene->make_child<Node2D>("holder");
  holder->position = {100, 0};
  auto* b = holder->make_child<MovingBody>("body");
  b->velocity = {60, 0};
  // The test gets world points: with the holder at x = 100, the wall at 130 is only 30 units along
  // in the body's own coordinates.
  b->blocked = [](Vec2 p) { return p.x >= 130; };
  for (int i = 0; i < 60; ++i) b->move_and_slide(kFrame);
  EXPECT_NEAR(b->global_position().x, 129, 1.01) << "stops at the wall";
  EXPECT_EQ(b->move_and_slide(kFrame), (Vec2{0, 0}));
}

// A map 20 x 20 cells of 16 with a wall across x = 5, open at the bottom row.
std::unique_ptr<NavigationMap> walled_map() {
  NavigationSettings s;
  s.cells = {0, 0, 20, 20};
  auto map = std::make_unique<NavigationMap>(s);
  // Blocks column 5 for rows 0 to 18, which is world x 80 to 96 and y 0 to 304; only row 19 lets a
  // path through.
  map->bake_all([](Vec2i c) { return !(c.x == 5 && c.y < 19); });
  return map;
}

// The agent is a child of the body and steers by the body's place, so body must be declared first:
// members are initialised in order.
struct Agents : SceneFixture {
  MovingBody* body = scene->make_child<MovingBody>("walker");
  NavigationAgent* agent = body->make_child<NavigationAgent>();
};

TEST_F(Agents, WithoutAMapTheWayIsStraight) {
  body->position = {0, 0};
  agent->set_target_position({100, 0});
  EXPECT_EQ(agent->get_next_path_position(), (Vec2{100, 0}));
  EXPECT_FALSE(agent->is_navigation_finished());
  // Two units short of the target already counts as arrived.
  body->position = {98, 0};
  EXPECT_TRUE(agent->is_navigation_finished());
  EXPECT_EQ(agent->get_next_path_position(), body->position) << "finished: the body's own place";
}

TEST_F(Agents, WalkingTheWaypointsGoesRoundTheWall) {
  auto map = walled_map();
  agent->map = map.get();
  // Start and target both lie in row 2, in cells 2 and 10, with the wall between them.
  body->position = {40, 40};
  agent->set_target_position({160, 40});
  int steps = 0;
  // The cap ends the loop if the agent never arrives; the distance check below then fails.
  while (!agent->is_navigation_finished() && steps < 2000) {
    const Vec2 next = agent->get_next_path_position();
    body->velocity = body->global_position().direction_to(next) * 50.f;
    body->move_and_slide(kFrame);
    // Waypoints are passed within 4 units, so a corner may be cut by as much, never more.
    ASSERT_FALSE(body->position.x > 84 && body->position.x < 92 && body->position.y < 300) << "through the wall";
    ++steps;
  }
  EXPECT_LT(body->global_position().distance_to({160, 40}), 4.f);
  // Straight across is 120 units, while going down to the gap and back up takes over 500.
  EXPECT_GT(steps, 60 * 6) << "the way round is long";
  EXPECT_EQ(agent->plans(), 1);
}

TEST_F(Agents, ReplansOnlyWhenTheTargetMovesFarEnough) {
  body->position = {0, 0};
  agent->set_target_position({100, 0});
  agent->get_next_path_position();
  // Three units off the planned target keeps the plan; the later move to 120 makes a new one.
  // Straight ways without a map count in plans() too.
  agent->set_target_position({103, 0});
  agent->get_next_path_position();
  EXPECT_EQ(agent->plans(), 1);
  agent->set_target_position({120, 0});
  EXPECT_EQ(agent->get_next_path_position(), (Vec2{120, 0}));
  EXPECT_EQ(agent->plans(), 2);
}

}  // namespace
