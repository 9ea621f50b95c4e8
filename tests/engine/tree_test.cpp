#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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
// Logs its entry ("+name") and its start-up ("name"); its start-up may change the tree meanwhile.
struct Changer : Node2D {
  Changer(std::string n, std::vector<std::string>* log) : Node2D(std::move(n)), log(log) {}
  void enter_tree() override { log->push_back("+" + name()); }
  void ready() override {
    log->push_back(name());
    if (on_ready) on_ready(*this);
  }
  std::vector<std::string>* log;
  std::function<void(Changer&)> on_ready;
};
}  // namespace

// The start-ups of an entering scene free nodes not started yet and add others: the freed ones never
// start, the added ones start inside the call that adds them, and the rest keep the order.
TEST(SceneTree, StartUpsThatFreeOrAddNodesKeepTheOrderOfTheOthers) {
  SceneTree tree;
  std::vector<std::string> log;
  auto scene = std::make_unique<Changer>("scene", &log);
  auto* a = scene->make_child<Changer>("a", &log);
  auto* a1 = a->make_child<Changer>("a1", &log);
  a->make_child<Changer>("a2", &log);
  auto* b = scene->make_child<Changer>("b", &log);
  for (int i = 0; i < 40; ++i) b->make_child<Changer>("b" + std::to_string(i), &log);
  auto* c = scene->make_child<Changer>("c", &log);
  Node* root = scene.get();
  a1->on_ready = [&](Changer&) {
    root->remove_child(b).reset();
    c->make_child<Changer>("x", &log);
  };
  tree.set_scene(std::move(scene));
  std::vector<std::string> want = {"+scene", "+a", "+a1", "+a2", "+b"};
  for (int i = 0; i < 40; ++i) want.push_back("+b" + std::to_string(i));
  for (const char* n : {"+c", "a1", "+x", "x", "a2", "a", "c", "scene"}) want.push_back(n);
  EXPECT_EQ(log, want);
  ASSERT_EQ(root->child_count(), 2u);
  EXPECT_EQ(c->child(0)->name(), "x");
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

// A long name given as C text is kept once and shared; every other way of naming stays the node's own.
// A buffer written again between two nodes must not hand the first node's name to the second.
TEST(SceneTree, NodesKeepTheNamesTheyWereGivenHoweverTheNameCame) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s", "单位提升修为图包甲");
  Node a(buffer);
  std::snprintf(buffer, sizeof buffer, "%s", "单位提升修为图包乙");
  Node b(buffer);
  std::snprintf(buffer, sizeof buffer, "%s", "短名");
  Node c(buffer);
  const std::string made = std::string("角色移动") + std::to_string(12345678);
  Node d(made);
  Node e(std::string_view("单位突破图包").substr(0, 6));
  Node f("单位提升修为图包甲");
  Node g;
  EXPECT_EQ(a.name(), "单位提升修为图包甲");
  EXPECT_EQ(b.name(), "单位提升修为图包乙");
  EXPECT_EQ(c.name(), "短名");
  EXPECT_EQ(d.name(), made);
  EXPECT_EQ(e.name(), "单位");
  EXPECT_EQ(f.name(), a.name());
  EXPECT_EQ(g.name(), "Node");
  // Renaming a node with a shared name changes that node alone.
  a.set_name("换了");
  EXPECT_EQ(a.name(), "换了");
  EXPECT_EQ(f.name(), "单位提升修为图包甲");
  // Paths and lookups go by the name, however it is held.
  auto root = std::make_unique<Node>("单位提升修为图包甲");
  auto* kid = root->make_child<Node>(buffer);
  auto* grandchild = kid->make_child<Node2D>(std::string("单位突破图包"));
  EXPECT_EQ(root->get_node("短名/单位突破图包"), grandchild);
  EXPECT_EQ(root->find_child("单位突破图包"), grandchild);
  EXPECT_EQ(grandchild->path(), "/单位提升修为图包甲/短名/单位突破图包");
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

namespace {
// A node of a world that is replaced: it shows any sign of life (a frame, an input, its timer's
// end, its task's end, a call from a signal that outlives its world) and counts its instances.
struct Lively : Node2D {
  Lively(std::string n, int* signs, int* alive, Signal<>* outside)
      : Node2D(std::move(n)), signs(signs), alive(alive), outside(outside) {
    ++*alive;
  }
  ~Lively() override { --*alive; }
  void ready() override {
    set_process(true);
    set_process_input(true);
    add_to_group("lively");
    make_child<Timer>("timer", 0.5, false, true)->timeout.connect(this, [this] { ++*signs; });
    outside->connect(this, [this] { ++*signs; });
    wake_later();
  }
  Task<> wake_later() {
    co_await wait(0.5);
    ++*signs;
  }
  void process(double) override { ++*signs; }
  void input(InputEvent&) override { ++*signs; }
  int* signs;
  int* alive;
  Signal<>* outside;
};

struct Outside : Node {
  using Node::Node;
  Signal<> ping;
};

// A world of `groups` containers of `each` lively nodes, with a body, an area and a control.
std::unique_ptr<Node> lively_world(const char* name, int groups, int each, int* signs, int* alive, Signal<>* outside) {
  auto world = std::make_unique<Node2D>(name);
  for (int g = 0; g < groups; ++g) {
    auto* box = world->make_child<Node2D>("box" + std::to_string(g));
    for (int i = 0; i < each; ++i) box->make_child<Lively>("n" + std::to_string(i), signs, alive, outside);
  }
  world->make_child<HurtableBody>("body");
  world->make_child<Area2D>("area");
  world->make_child<NamedButton>("button");
  return world;
}
}  // namespace

// The old scene is out of reach from the frame of the change on, though most of it is freed over
// the frames after; the new one runs meanwhile, and in the end every object of the old is gone.
TEST(SceneChange, TheOldSceneIsOutOfReachAtOnceAndFreedOverTheNextFrames) {
  SceneTree tree;
  tree.set_free_budget(0);  // one part a frame, whatever the machine
  auto* outside = static_cast<Outside*>(tree.add_singleton(std::make_unique<Outside>("Lan")));
  int old_signs = 0, old_alive = 0, new_signs = 0, new_alive = 0;
  const size_t objects_before = Object::live_count();
  tree.set_scene(lively_world("old", 2, 300, &old_signs, &old_alive, &outside->ping));
  Ref<Node> old_node(tree.current_scene()->get_node("box1/n7"));
  ASSERT_TRUE(old_node);
  ASSERT_EQ(tree.members("lively").size(), 600u);

  tree.change_scene([&] { return lively_world("new", 1, 3, &new_signs, &new_alive, &outside->ping); });
  tree.step(1.0 / 60);
  ASSERT_EQ(tree.current_scene()->name(), "new");
  EXPECT_GT(old_alive, 0) << "freed over the coming frames";
  EXPECT_FALSE(old_node.alive()) << "but its ids find nothing already";
  EXPECT_EQ(tree.members("lively").size(), 3u);
  EXPECT_EQ(tree.physics().body_count(), 1u);
  ASSERT_EQ(tree.controls().size(), 1u);
  EXPECT_TRUE(tree.current_scene()->is_ancestor_of(tree.controls()[0]));
  EXPECT_EQ(tree.root()->child_count(), 2u) << "the singleton and the new scene alone";

  old_signs = 0;
  InputEvent key;
  key.type = InputEvent::Type::Key;
  int frames = 0;
  for (; tree.parts_to_free() > 0 && frames < 10000; ++frames) {
    tree.push_input(key);
    outside->ping.emit();
    tree.step(1.0 / 60);
  }
  EXPECT_GT(frames, 30) << "one part a frame";
  EXPECT_EQ(old_signs, 0) << "no frame, input, timer, task or signal reached the old scene";
  EXPECT_GT(new_signs, 3 * frames) << "the new scene ran all along, its timers and tasks too";
  EXPECT_EQ(old_alive, 0);
  // What is left: "new", its box, its lively nodes and their timers, its body, area and control.
  EXPECT_EQ(Object::live_count(), objects_before + 2 + 3 * 2 + 3);
}

// A change while the last left scene is still being freed, or the tree's end, frees everything.
TEST(SceneChange, EveryLeftSceneIsFreedThoughAnotherChangeOrTheEndComesFirst) {
  struct Case {
    const char* what;
    bool second_change;
    bool end_tree;
  };
  for (const Case& c : {Case{"second change", true, false}, Case{"end of the tree", false, true},
                        Case{"both", true, true}}) {
    SCOPED_TRACE(c.what);
    int signs = 0, alive = 0;
    Signal<> outside;
    const size_t objects_before = Object::live_count();
    {
      SceneTree tree;
      tree.set_free_budget(0);
      tree.set_scene(lively_world("first", 2, 200, &signs, &alive, &outside));
      tree.change_scene([&] { return lively_world("second", 2, 200, &signs, &alive, &outside); });
      tree.step(1.0 / 60);
      tree.step(1.0 / 60);
      ASSERT_GT(tree.parts_to_free(), 0u);
      if (c.second_change) {
        tree.change_scene([&] { return lively_world("third", 1, 1, &signs, &alive, &outside); });
        tree.step(1.0 / 60);
      }
      if (!c.end_tree) {
        for (int i = 0; tree.parts_to_free() > 0 && i < 10000; ++i) tree.step(1.0 / 60);
        EXPECT_EQ(tree.parts_to_free(), 0u);
        EXPECT_EQ(alive, c.second_change ? 1 : 400);
      }
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Object::live_count(), objects_before);
  }
}

// Changes closer together than a scene's freeing never pile scenes up: whenever a scene is made,
// only the one that just left is still alive beside it, and after each frame at most that one waits.
TEST(SceneChange, ChangesEveryFrameKeepAtMostOneLeftSceneWaiting) {
  constexpr int kEach = 2 * 300;  // lively nodes in one scene, freed a part a frame over many frames
  int signs = 0, alive = 0;
  Signal<> outside;
  const size_t objects_before = Object::live_count();
  {
    SceneTree tree;
    tree.set_free_budget(0);
    tree.set_scene(lively_world("w0", 2, 300, &signs, &alive, &outside));
    int most_at_making = 0, most_after_frame = 0;
    for (int i = 1; i <= 60; ++i) {
      tree.change_scene([&, i] {
        most_at_making = std::max(most_at_making, alive);
        return lively_world(("w" + std::to_string(i)).c_str(), 2, 300, &signs, &alive, &outside);
      });
      tree.step(1.0 / 60);
      ASSERT_EQ(tree.current_scene()->name(), "w" + std::to_string(i));
      ASSERT_GT(tree.parts_to_free(), 0u) << "the left scene is long in going";
      most_after_frame = std::max(most_after_frame, alive);
    }
    EXPECT_EQ(most_at_making, kEach) << "the scene that just left, nothing older";
    EXPECT_EQ(most_after_frame, 2 * kEach) << "the current scene and the one left";
    EXPECT_EQ(tree.members("lively").size(), size_t(kEach)) << "the current scene alone is reached";
    for (int i = 0; tree.parts_to_free() > 0 && i < 10000; ++i) tree.step(1.0 / 60);
    EXPECT_EQ(alive, kEach);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(Object::live_count(), objects_before);
}

namespace {
struct Logged : Node {
  Logged(std::string n, std::vector<std::string>* log) : Node(std::move(n)), log(log) {}
  ~Logged() override { log->push_back(name()); }
  std::vector<std::string>* log;
};
}  // namespace

// A subtree small enough is freed whole, in its own order (the head, then its children, last
// first); a larger one child by child, last child first, and its head after them.
TEST(SceneChange, PartsAreFreedLastChildFirstSmallSubtreesWhole) {
  std::vector<std::string> log;
  SceneTree tree;
  auto old = std::make_unique<Logged>("old", &log);
  auto* big = old->make_child<Logged>("big", &log);
  for (size_t i = 0; i < SceneTree::kFreedWhole + 1; ++i) big->make_child<Logged>("c" + std::to_string(i), &log);
  auto* small = old->make_child<Logged>("small", &log);
  small->make_child<Logged>("s0", &log);
  small->make_child<Logged>("s1", &log);
  tree.set_scene(std::move(old));
  tree.change_scene([] { return std::make_unique<Node>("new"); });
  tree.step(1.0 / 60);
  tree.finish_freeing();
  std::vector<std::string> want{"small", "s1", "s0"};
  for (size_t i = SceneTree::kFreedWhole + 1; i-- > 0;) want.push_back("c" + std::to_string(i));
  want.push_back("big");
  want.push_back("old");
  EXPECT_EQ(log, want);
}
