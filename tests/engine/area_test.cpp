// Overlap areas: bodies and other areas entering and leaving, the detection switches, the overlap
// test of the moment, and the pointer entering and leaving a pickable area.
#include "engine/area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control.h"
#include "engine/random.h"
#include "engine/tree.h"
#include "tests/engine/scene_fixture.h"

using namespace eng;

namespace {

struct Areas : SceneFixture {
  Area2D* area(const char* name, Vec2 at, Vec2 size) {
    auto* a = scene->make_child<Area2D>(name);
    a->position = at;
    a->shape = Shape2D::rect(size);
    return a;
  }
  // "+name" for an area entering, "-name" for one leaving.
  void log_areas(Area2D* a) {
    a->area_entered.connect(a, [this](Node* n) { log.push_back("+" + n->name()); });
    a->area_exited.connect(a, [this](Node* n) { log.push_back("-" + n->name()); });
  }
  std::vector<std::string> log;
};

TEST_F(Areas, AreaWatchingOtherAreasReportsEntryAndExit) {
  Area2D* watch = area("watch", {0, 0}, {20, 20});
  watch->monitor_areas = true;
  log_areas(watch);
  Area2D* other = area("other", {100, 0}, {20, 20});
  frames(1);
  EXPECT_TRUE(log.empty());
  other->position = {15, 0};
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"+other"}));
  frames(3);
  EXPECT_EQ(log.size(), 1u) << "an area that stays is reported once";
  ASSERT_EQ(watch->overlapping_areas().size(), 1u);
  other->position = {100, 0};
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"+other", "-other"}));
}

TEST_F(Areas, DetectionSwitches) {
  struct Case {
    const char* name;
    bool watcher_monitoring, watcher_monitor_areas, other_monitorable, reported;
  };
  const Case cases[] = {
      {"both on", true, true, true, true},
      {"other not detectable", true, true, false, false},
      {"watcher not detecting", false, true, true, false},
      {"watcher looks at bodies only", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Area2D* watch = area("watch", {0, 0}, {20, 20});
    watch->monitoring = c.watcher_monitoring;
    watch->monitor_areas = c.watcher_monitor_areas;
    log_areas(watch);
    Area2D* other = area("other", {5, 0}, {20, 20});
    other->monitorable = c.other_monitorable;
    frames(1);
    EXPECT_EQ(!log.empty(), c.reported);
    watch->queue_free();
    other->queue_free();
    frames(1);
  }
}

TEST_F(Areas, SwitchingOffLetsGoOfWhatItHeld) {
  Area2D* watch = area("watch", {0, 0}, {20, 20});
  watch->monitor_areas = true;
  log_areas(watch);
  Area2D* other = area("other", {5, 0}, {20, 20});
  frames(1);
  other->monitorable = false;  // the other stops being detectable
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"+other", "-other"}));
  other->monitorable = true;
  frames(1);
  watch->monitoring = false;  // the watcher stops detecting
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"+other", "-other", "+other", "-other"}));
  EXPECT_TRUE(watch->overlapping_areas().empty());
}

TEST_F(Areas, OverlapNowSeesWhereBodiesStandThisMoment) {
  Area2D* a = area("a", {0, 0}, {20, 20});
  auto* owner = scene->make_child<Node2D>("owner");
  auto* body = owner->make_child<CollisionBody>("body");
  body->shape = Shape2D::circle(2);
  owner->position = {100, 0};
  frames(1);
  owner->position = {5, 0};  // moved after the step: the step's list does not know yet
  EXPECT_TRUE(a->overlapping_bodies().empty());
  EXPECT_TRUE(a->overlaps_body_now(*body));
  body->enabled = false;
  EXPECT_FALSE(a->overlaps_body_now(*body));
  body->enabled = true;
  a->monitoring = false;
  EXPECT_FALSE(a->overlaps_body_now(*body));
}

TEST_F(Areas, PointerEntersAndLeavesPickableAreas) {
  Area2D* a = area("a", {0, 0}, {20, 20});
  Area2D* deaf = area("deaf", {0, 0}, {20, 20});  // not pickable
  a->input_pickable = true;
  int entered = 0, left = 0, deaf_heard = 0;
  a->mouse_entered.connect(a, [&] { ++entered; });
  a->mouse_exited.connect(a, [&] { ++left; });
  deaf->mouse_entered.connect(deaf, [&] { ++deaf_heard; });
  auto move = [&](Vec2 p) {
    InputEvent ev{.type = InputEvent::Type::MouseMotion, .position = p};
    tree.dispatch_input(ev);
  };
  move({50, 50});
  move({5, 5});
  move({6, 6});
  EXPECT_EQ(entered, 1) << "moving inside is no second entry";
  move({50, 50});
  EXPECT_EQ(left, 1);
  EXPECT_EQ(deaf_heard, 0);
  // A press does not move the pointer in: only motion does.
  InputEvent press{.type = InputEvent::Type::MouseButton, .position = {5, 5}, .button = MouseButton::Left, .pressed = true};
  tree.dispatch_input(press);
  EXPECT_EQ(entered, 1);
}

TEST_F(Areas, PointerOverAControlDoesNotReachTheWorld) {
  Area2D* a = area("a", {0, 0}, {20, 20});
  a->input_pickable = true;
  int entered = 0;
  a->mouse_entered.connect(a, [&] { ++entered; });
  auto* c = scene->make_child<Control>("panel");
  c->rect = {0, 0, 10, 10};
  InputEvent over{.type = InputEvent::Type::MouseMotion, .position = {5, 5}};
  tree.dispatch_input(over);
  EXPECT_EQ(entered, 0);
  InputEvent beside{.type = InputEvent::Type::MouseMotion, .position = {-5, -5}};
  tree.dispatch_input(beside);
  EXPECT_EQ(entered, 1);
}

TEST_F(Areas, PointerGoesThroughTheTreesScreenToWorld) {
  Area2D* a = area("a", {100, 100}, {20, 20});
  a->input_pickable = true;
  tree.screen_to_world = [](Vec2 s) { return s * 2.f; };
  InputEvent ev{.type = InputEvent::Type::MouseMotion, .position = {50, 50}};
  tree.dispatch_input(ev);
  EXPECT_TRUE(a->is_pointer_inside());
}

}  // namespace

// A crowd of bodies of every shape, some spanning many cells of the broad phase, some off or hidden
// behind the mask, under a moved parent: each area holds exactly the bodies a test of every pair finds,
// in the order the bodies joined the world, step after step as they move.
TEST_F(Areas, BroadPhaseFindsWhatATestOfEveryPairFinds) {
  auto* holder = scene->make_child<Node2D>("holder");
  holder->position = {-37, 21};
  Random rng;
  rng.seed(11);
  std::vector<CollisionBody*> bodies;
  for (int i = 0; i < 300; ++i) {
    auto* b = holder->make_child<CollisionBody>("b" + std::to_string(i));
    b->position = {static_cast<float>(rng.randf_range(-400, 400)), static_cast<float>(rng.randf_range(-400, 400))};
    if (i % 3 == 0) b->shape = Shape2D::rect({static_cast<float>(rng.randf_range(1, 40)), static_cast<float>(rng.randf_range(1, 40))});
    else b->shape = Shape2D::circle(static_cast<float>(rng.randf_range(0, 12)));
    if (i % 50 == 7) b->shape = Shape2D::circle(300);  // across dozens of cells
    b->enabled = i % 17 != 0;
    b->layer = i % 11 == 0 ? 2u : 1u;
    bodies.push_back(b);
  }
  std::vector<Area2D*> areas;
  for (int i = 0; i < 40; ++i) {
    auto* a = scene->make_child<Area2D>("a" + std::to_string(i));
    a->position = {static_cast<float>(rng.randf_range(-450, 450)), static_cast<float>(rng.randf_range(-450, 450))};
    a->shape = i % 2 ? Shape2D::circle(static_cast<float>(rng.randf_range(1, 90)))
                     : Shape2D::rect({static_cast<float>(rng.randf_range(1, 150)), static_cast<float>(rng.randf_range(1, 150))});
    a->mask = i % 5 == 0 ? 2u : 0xFFFFFFFFu;
    areas.push_back(a);
  }
  for (int round = 0; round < 4; ++round) {
    frames(1);
    for (Area2D* a : areas) {
      std::vector<CollisionBody*> want;
      for (CollisionBody* b : bodies)
        if (b->enabled && (b->layer & a->mask) && shapes_overlap(a->shape, a->global_position(), b->shape, b->global_position()))
          want.push_back(b);
      EXPECT_EQ(a->overlapping_bodies(), want) << a->name() << " round " << round;
    }
    for (CollisionBody* b : bodies) b->position += Vec2{static_cast<float>(rng.randf_range(-30, 30)), static_cast<float>(rng.randf_range(-30, 30))};
  }
}

// A crowd on one spot: hundreds of bodies in the area at once, some leaving while others come in the
// same step. What left is told first, in the order the area held it, then what entered, in the
// order bodies joined the world; a crowd that stays is told nothing more.
TEST_F(Areas, ACrowdEntersAndLeavesInOrderAndOnce) {
  Area2D* a = area("a", {0, 0}, {40, 40});
  std::vector<std::string> told;
  a->body_entered.connect(a, [&](Node* n) { told.push_back("+" + n->name()); });
  a->body_exited.connect(a, [&](Node* n) { told.push_back("-" + n->name()); });
  std::vector<Node2D*> owners;
  for (int i = 0; i < 200; ++i) {
    auto* owner = scene->make_child<Node2D>("o" + std::to_string(i));
    owner->position = {500, 0};
    owner->make_child<CollisionBody>("b" + std::to_string(i))->shape = Shape2D::circle(2);
    owners.push_back(owner);
  }
  auto names = [](char sign, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i) out.push_back(sign + ("b" + std::to_string(i)));
    return out;
  };
  frames(1);
  for (int i = 0; i < 120; ++i) owners[size_t(i)]->position = {0, 0};
  frames(1);
  EXPECT_EQ(told, names('+', 0, 120));
  told.clear();
  frames(3);
  EXPECT_TRUE(told.empty()) << "a crowd that stays is told once";
  for (int i = 0; i < 60; ++i) owners[size_t(i)]->position = {500, 0};
  for (int i = 120; i < 180; ++i) owners[size_t(i)]->position = {1, 1};
  frames(1);
  std::vector<std::string> want = names('-', 0, 60);
  for (const std::string& s : names('+', 120, 180)) want.push_back(s);
  EXPECT_EQ(told, want);
  EXPECT_EQ(a->overlapping_bodies().size(), 120u);
}

// A handler that reshapes a body mid-step: the areas after it in the same step see the new shape,
// with the step's shortcuts as without them.
TEST_F(Areas, ABodyReshapedByAHandlerIsSeenByTheAreasAfterIt) {
  for (bool shortcuts : {true, false}) {
    SCOPED_TRACE(shortcuts ? "shortcuts" : "plain");
    tree.shortcuts = shortcuts;
    const float y = shortcuts ? 0.f : 1000.f;  // each round on ground of its own
    Area2D* first = area("first", {0, y}, {20, 20});
    Area2D* second = area("second", {200, y}, {20, 20});
    auto* bodies = scene->make_child<Node2D>("bodies");  // not the areas' own
    auto* trigger = bodies->make_child<CollisionBody>("trigger");
    trigger->position = {500, y};
    trigger->shape = Shape2D::circle(2);
    auto* grows = bodies->make_child<CollisionBody>("grows");
    grows->position = {150, y};  // in a cell the second area covers, but well clear of it
    grows->shape = Shape2D::circle(2);
    first->body_entered.connect(first, [grows](Node*) { grows->shape = Shape2D::circle(60); });
    frames(1);
    EXPECT_TRUE(second->overlapping_bodies().empty());
    trigger->position = {0, y};
    frames(1);
    EXPECT_EQ(second->overlapping_bodies(), (std::vector<CollisionBody*>{grows}));
  }
}
