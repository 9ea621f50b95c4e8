#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/area.h"
#include "engine/control.h"
#include "engine/tree.h"

using namespace eng;

namespace {
// Records its start-up into a shared log.
struct Probe : Node2D {
  Probe(std::string n, std::vector<std::string>* log) : Node2D(std::move(n)), log(log) {}
  void ready() override { log->push_back(name()); }
  std::vector<std::string>* log;
};
}  // namespace

TEST(SceneTree, StartUpRunsChildrenBeforeParentsAndOnlyOnce) {
  SceneTree tree;
  std::vector<std::string> log;
  auto scene = std::make_unique<Probe>("scene", &log);
  auto* a = scene->make_child<Probe>("a", &log);
  a->make_child<Probe>("a1", &log);
  scene->make_child<Probe>("b", &log);
  tree.set_scene(std::move(scene));
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a", "b", "scene"}));
  // Adding into a running tree starts the child inside the call.
  log.clear();
  tree.current_scene()->make_child<Probe>("late", &log);
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
  // Moving a started node elsewhere does not start it again.
  auto moved = tree.current_scene()->remove_child(a);
  tree.current_scene()->add_child_node(std::move(moved));
  EXPECT_EQ(log.size(), 1u);
}

namespace {
// A game object that is a body by way of a second base, as the world's units are.
struct Hurtable {
  virtual ~Hurtable() = default;
  int hits = 0;
};
struct HurtableBody : Hurtable, CollisionBody {
  using CollisionBody::CollisionBody;
};
struct NamedButton : Control {
  using Control::Control;
};
}  // namespace

// Controls, bodies and areas of any derived class are on the tree's lists while they are in the
// tree, whole subtrees included, and off them once they leave (the pointer's and the overlap step's
// lists never hold a node that went).
TEST(SceneTree, ControlsBodiesAndAreasAreListedWhileInTheTree) {
  SceneTree tree;
  auto scene = std::make_unique<Node2D>("scene");
  auto* unit = scene->make_child<Node2D>("unit");
  auto* body = unit->make_child<HurtableBody>("body");
  unit->make_child<Area2D>("area");
  auto* button = unit->make_child<NamedButton>("button");
  scene->make_child<Node2D>("plain");
  tree.set_scene(std::move(scene));
  EXPECT_EQ(tree.physics().body_count(), 1u);
  ASSERT_EQ(tree.controls().size(), 1u);
  EXPECT_EQ(tree.controls()[0], button);
  EXPECT_EQ(unit->controls_below(), 1);
  EXPECT_EQ(body->hits, 0);

  auto out = tree.current_scene()->remove_child(unit);
  EXPECT_EQ(tree.physics().body_count(), 0u);
  EXPECT_TRUE(tree.controls().empty());
  tree.current_scene()->add_child_node(std::move(out));
  EXPECT_EQ(tree.physics().body_count(), 1u);
  EXPECT_EQ(tree.controls().size(), 1u);
  tree.set_scene(std::make_unique<Node>("next"));
  EXPECT_EQ(tree.physics().body_count(), 0u);
  EXPECT_TRUE(tree.controls().empty());
}

TEST(SceneTree, PathLookupAndTransforms) {
  SceneTree tree;
  auto scene = std::make_unique<Node2D>("根节点");
  scene->position = {100, 50};
  auto* spawner = scene->make_child<Node2D>("单位根节点");
  spawner->scale = {2, 2};
  auto* unit = spawner->make_child<Node2D>("修士");
  unit->position = {10, 5};
  tree.set_scene(std::move(scene));
  EXPECT_EQ(tree.current_scene()->get_node("单位根节点/修士"), unit);
  EXPECT_EQ(unit->get_node("../../单位根节点"), spawner);
  EXPECT_EQ(unit->get_node("/root/根节点/单位根节点/修士"), unit);
  EXPECT_EQ(unit->get_node("nothing/here"), nullptr);
  EXPECT_EQ(unit->global_position(), (Vec2{120, 60}));
  unit->set_global_position({0, 0});
  EXPECT_EQ(unit->global_position(), (Vec2{0, 0}));
}

TEST(SceneTree, GroupsKeepJoiningOrderAndUnknownNamesCreateNothing) {
  SceneTree tree;
  auto* scene = tree.set_scene(std::make_unique<Node>("s"));
  auto* a = scene->make_child<Node>("a");
  auto* b = scene->make_child<Node>("b");
  auto* c = scene->make_child<Node>("c");
  c->add_to_group("全局单位");
  a->add_to_group("全局单位");
  b->add_to_group("全局单位");
  a->add_to_group("全局单位");  // a second join changes nothing
  EXPECT_EQ(tree.members("全局单位"), (std::vector<Node*>{c, a, b}));
  EXPECT_EQ(tree.first_in_group("全局单位"), c);
  EXPECT_EQ(tree.group_size("全局单位"), 3u);
  c->remove_from_group("全局单位");
  EXPECT_EQ(tree.first_in_group("全局单位"), a);
  EXPECT_TRUE(a->is_in_group("全局单位"));
  EXPECT_FALSE(c->is_in_group("全局单位"));

  for (const char* name : {"", "从未有过的分组"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(tree.first_in_group(name), nullptr);
    EXPECT_EQ(tree.group_size(name), 0u);
    a->remove_from_group(name);
    EXPECT_FALSE(a->is_in_group(name));
    EXPECT_FALSE(find_group(name).has_value());
  }
  a->add_to_group("");
  EXPECT_FALSE(find_group("").has_value());
}

// Group ids sixty-four apart share a summary bit: membership of one never answers for the other,
// through joins and leaves in any order.
TEST(SceneTree, GroupsSharingASummaryBitAreToldApart) {
  Node n("n");
  const GroupId base = intern_group("summary-bit-base");
  std::vector<GroupId> ids = {base};
  for (int k = 1; ids.back() < base + 64 * 3; ++k) ids.push_back(intern_group("summary-bit-" + std::to_string(k)));
  const GroupId a = base, b = base + 64, c = base + 128;
  n.add_to_group(b);
  EXPECT_FALSE(n.is_in_group(a));
  EXPECT_TRUE(n.is_in_group(b));
  n.add_to_group(a);
  n.add_to_group(c);
  n.remove_from_group(b);
  EXPECT_TRUE(n.is_in_group(a));
  EXPECT_FALSE(n.is_in_group(b));
  EXPECT_TRUE(n.is_in_group(c));
  n.remove_from_group(a);
  n.remove_from_group(c);
  for (GroupId g : ids) EXPECT_FALSE(n.is_in_group(g)) << g;
}

TEST(SceneTree, GroupCallsRunOverASnapshotAndDeferredCallsWait) {
  SceneTree tree;
  auto* scene = tree.set_scene(std::make_unique<Node>("s"));
  std::vector<std::string> log;
  for (const char* n : {"a", "b"}) scene->make_child<Node>(n)->add_to_group("g");
  tree.call_group("g", [&](Node& n) {
    log.push_back(n.name());
    // Joining during the call does not extend this call.
    if (n.name() == "a") scene->make_child<Node>("c")->add_to_group("g");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  tree.call_group_deferred("g", [&](Node& n) { log.push_back("deferred " + n.name()); });
  EXPECT_TRUE(log.empty());
  tree.step(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"deferred a", "deferred b", "deferred c"}));
}

TEST(SceneTree, EndOfFrameRunsDeferredCallsThenFreesThenTheSceneChange) {
  SceneTree tree;
  auto* singleton = tree.add_singleton(std::make_unique<Node>("Lan"));
  auto* scene = tree.set_scene(std::make_unique<Node>("old"));
  auto* victim = scene->make_child<Node>("victim");
  auto* other = scene->make_child<Node>("other");
  victim->add_to_group("全局单位");
  Ref<Node> vref(victim), oref(other);
  std::vector<std::string> log;

  victim->queue_free();
  victim->queue_free();  // twice is once
  // Still in its groups and lookups until the end of the frame.
  EXPECT_EQ(tree.first_in_group("全局单位"), victim);
  EXPECT_TRUE(vref.alive());
  tree.call_deferred(victim, [&] { log.push_back("victim still here"); });
  tree.call_deferred(other, [&] { log.push_back("other 1"); });
  tree.call_deferred([&] {
    log.push_back("untargeted");
    tree.call_deferred([&] { log.push_back("queued during flush"); });
  });
  tree.step(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"victim still here", "other 1", "untargeted", "queued during flush"}));
  EXPECT_FALSE(vref.alive());
  EXPECT_EQ(tree.first_in_group("全局单位"), nullptr);

  // A call deferred to a node freed before the flush is dropped.
  log.clear();
  tree.call_deferred(other, [&] { log.push_back("to freed"); });
  scene->remove_child(other).reset();  // gone before the flush
  tree.change_scene([] { return std::make_unique<Node>("new"); });
  tree.step(1.0 / 60);
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_FALSE(oref.alive());
  EXPECT_EQ(tree.current_scene()->name(), "new");
  EXPECT_EQ(tree.root()->get_node("Lan"), singleton);
}

TEST(Ref, TestsForAFreedObjectEvenWhenItsSlotIsReused) {
  SceneTree tree;
  auto* scene = tree.set_scene(std::make_unique<Node>("s"));
  Ref<Node> r(scene->make_child<Node>("a"));
  r->queue_free();
  tree.step(0.016);
  EXPECT_FALSE(r.alive());
  EXPECT_EQ(r.get(), nullptr);
  // New objects take the freed slot; the old handle must still say "gone".
  for (int i = 0; i < 10; ++i) scene->make_child<Node>("b");
  EXPECT_FALSE(r.alive());
  Ref<Node2D> typed(scene->make_child<Node2D>("n2d"));
  Ref<Node> base = typed;
  EXPECT_NE(base.as<Node2D>(), nullptr);
  EXPECT_EQ(Ref<Node>(scene).as<Node2D>(), nullptr);
}
