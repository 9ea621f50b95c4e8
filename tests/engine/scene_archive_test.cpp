#include <gtest/gtest.h>

#include <cmath>

#include "engine/archive.h"
#include "engine/cbor.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "engine/world_file.h"

using namespace eng;

namespace {
// A saved object with a child that its prefab makes (the child is not saved on its own).
struct Saved : Node2D {
  Saved() : Node2D("saved") { make_child<Node2D>("碰撞框"); }
  int 血量 = 75;
  std::string 角色名;
  std::vector<std::string> 日志;
  int readies = 0;
  int 血量_at_ready = -1;
  void ready() override {
    ++readies;
    血量_at_ready = 血量;
  }
  void saved_fields(FieldArchive& ar) override {
    ar.field("血量", 血量);
    ar.require(血量 >= 0, "血量");
    ar.field("角色名", 角色名);
    ar.field("日志", 日志);
  }
};

struct Registered {
  Registered() {
    PrefabRegistry::instance().add("测试/存档单位", [] { return std::make_unique<Saved>(); });
  }
} registered;

std::unique_ptr<Node> make_scene() {
  auto s = std::make_unique<Node2D>("根节点");
  s->make_child<Node2D>("单位根节点");
  return s;
}

// A saved state as a save writes it: `extra` over the marks and the (empty) fields every save holds.
json saved_state(json extra = json::object()) {
  json st{{"marks", {{kDynamicMark, 1}}}, {"fields", json::object()}};
  for (auto& [k, v] : extra.items()) st[k] = v;
  return st;
}
}  // namespace

TEST(SceneArchive, SaveLoadSaveIsByteIdenticalAndFieldsArriveBeforeStartUp) {
  std::string first;
  {
    SceneTree tree;
    Node* scene = tree.set_scene(make_scene());
    Node* spawner = scene->get_node("单位根节点");
    for (int i = 0; i < 3; ++i) {
      auto u = instantiate_as<Saved>("测试/存档单位");
      u->position = {10.f * i, -5.5f};
      u->血量 = 40 + i;
      u->角色名 = "韩立%s" + std::to_string(i);
      u->日志 = {"[仙历第1年] 开启了修仙之路"};
      u->modulate = {1, 0.5f, 0.5f, 1};
      u->set_mark(kDynamicMark);
      u->set_mark("LOD_ID", 7 + i);
      spawner->add_child(std::move(u));
    }
    spawner->make_child<Node2D>("未标记");  // never saved
    first = encode_world(pack_nodes(*scene));
  }
  SceneTree tree;
  auto scene = make_scene();
  auto decoded = decode_world(first);
  ASSERT_EQ(decoded.status, WorldReadResult::Status::Ok);
  UnpackResult r = unpack_nodes(*scene, decoded.payload);
  EXPECT_EQ(r.restored, 3);
  Node* s = tree.set_scene(std::move(scene));
  auto* u = s->get<Saved>("单位根节点/saved");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->readies, 1);
  EXPECT_EQ(u->血量_at_ready, 40);
  EXPECT_EQ(u->mark("LOD_ID"), 7);
  EXPECT_EQ(u->角色名, "韩立%s0");
  EXPECT_EQ(u->position, (Vec2{0, -5.5f}));
  EXPECT_EQ(encode_world(pack_nodes(*s)), first);
}

TEST(SceneArchive, DamagedListsUnknownPrefabsAndMissingParentsAreRefused) {
  SceneTree tree;
  Node* scene = tree.set_scene(make_scene());
  for (const char* bad : {R"({"a":1})", R"([1,2])", R"([{"prefab":3,"parent":"","index":0}])",
                          R"([{"prefab":"测试/存档单位","parent":"","index":-1}])",
                          R"([{"prefab":"没有这个","parent":"","index":0}])",
                          R"([{"prefab":"测试/存档单位","parent":"不存在","index":0}])",
                          R"([{"prefab":"测试/存档单位","parent":"","index":0,"name":".."}])"}) {
    SCOPED_TRACE(bad);
    UnpackResult r = unpack_nodes(*scene, json::parse(bad));
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.restored, 0);
    EXPECT_FALSE(r.problems.empty());
  }
  EXPECT_EQ(scene->child_count(), 1u);
  auto r = unpack_nodes(*scene, json::parse(R"([
      {"prefab":"测试/存档单位","parent":"单位根节点","index":0,
       "state":{"marks":{"is_dynamic_unit":1},"fields":{"血量":"很多"}}}])"));
  EXPECT_FALSE(r.refused);
  EXPECT_EQ(r.restored, 1);
  EXPECT_EQ(scene->get<Saved>("单位根节点/saved")->血量, 75) << "a wrong type keeps the start value";
}

TEST(SceneArchive, LoadRulesHoldParentsAndTransforms) {
  SceneTree tree;
  Node* scene = tree.set_scene(make_scene());
  LoadRules rules;
  rules.parent_allowed = [](std::string_view p) { return p == "单位根节点"; };
  rules.extent = Rect2(-100, -100, 200, 200);
  rules.max_scale = 10;
  auto entry = [](const char* parent, json state) {
    return json::array({json{{"prefab", "测试/存档单位"}, {"parent", parent}, {"index", 0}, {"state", saved_state(state)}}});
  };
  struct Case {
    const char* name;
    json list;
    bool refused;
  } cases[] = {
      {"allowed", entry("单位根节点", json{{"position", {5.0, 5.0}}}), false},
      {"under the scene root", entry("", json::object()), true},
      {"far away", entry("单位根节点", json{{"position", {1e15, 5.0}}}), true},
      {"huge scale", entry("单位根节点", json{{"scale", {1e30, 1.0}}}), true},
      // A transform that is there but no numbers is refused, not read as the start (0, 0).
      {"a position of NaN", entry("单位根节点", json{{"position", {std::nan(""), 5.0}}}), true},
      {"an infinite rotation", entry("单位根节点", json{{"rotation", HUGE_VAL}}), true},
      {"a scale of text", entry("单位根节点", json{{"scale", "big"}}), true},
      {"a position of one number", entry("单位根节点", json{{"position", {5.0}}}), true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnpackResult r = unpack_nodes(*scene, c.list, rules);
    EXPECT_EQ(r.refused, c.refused);
  }
  UnpackResult r = unpack_nodes(*scene, entry("单位根节点", json{{"rotation", 1e6}}), rules);
  ASSERT_FALSE(r.refused);
  auto* n = dynamic_cast<Node2D*>(scene->get_node("单位根节点")->children().back().get());
  ASSERT_NE(n, nullptr);
  EXPECT_LE(std::abs(n->rotation), 3.1416f) << "a rotation is brought within one turn";
}

// A parent is found only by the path packing writes: the names down to it joined by "/". Any other
// spelling of a path that exists ("..", ".", empty steps, a leading "/") is refused, and so is a name
// holding "/", which no path could reach again.
TEST(SceneArchive, ParentPathsAreTakenOnlyAsPackingWritesThem) {
  SceneTree tree;
  Node* scene = tree.set_scene(make_scene());
  scene->get_node("单位根节点")->make_child<Node2D>("营地");
  auto entry = [](std::string parent, std::string name = "") {
    return json::array(
        {json{{"prefab", "测试/存档单位"}, {"parent", parent}, {"index", 0}, {"name", name}, {"state", saved_state()}}});
  };
  struct Case {
    const char* parent;
    const char* name;
    bool refused;
  } cases[] = {
      {"", "", false},
      {"单位根节点", "", false},
      {"单位根节点/营地", "", false},
      {"单位根节点/营地/..", "", true},
      {"单位根节点/../单位根节点", "", true},
      {"./单位根节点", "", true},
      {"单位根节点/.", "", true},
      {"单位根节点//营地", "", true},
      {"单位根节点/", "", true},
      {"/根节点/单位根节点", "", true},
      {"单位根节点", "营地/saved", true},
      {"单位根节点", ".", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + " | " + c.name);
    UnpackResult r = unpack_nodes(*scene, entry(c.parent, c.name));
    EXPECT_EQ(r.refused, c.refused);
    EXPECT_EQ(r.restored, c.refused ? 0 : 1);
  }
}

// The walk passes over subtrees that never held a mark; a mark set late, deep, or in a subtree built
// apart and attached later must still be found, in tree order.
TEST(SceneArchive, MarkedNodesAreFoundAtAnyDepthHoweverTheyWereMarked) {
  SceneTree tree;
  Node* scene = tree.set_scene(make_scene());
  Node* spawner = scene->get_node("单位根节点");
  auto saved = [](const char* name) {
    auto u = instantiate_as<Saved>("测试/存档单位");
    u->set_name(name);
    return u;
  };
  // Marked after it entered the tree, two unmarked levels down.
  Node* deep = spawner->make_child<Node2D>("甲")->make_child<Node2D>("乙")->add_child(saved("深"));
  deep->set_mark(kDynamicMark);
  // Marked inside a marked one.
  Node* outer = spawner->add_child(saved("外"));
  outer->set_mark(kDynamicMark);
  outer->make_child<Node2D>("内层")->add_child(saved("内"))->set_mark(kDynamicMark);
  // Built apart, marked there, and attached whole.
  auto apart = std::make_unique<Node2D>("丙");
  apart->make_child<Node2D>("丁")->add_child(saved("远"))->set_mark(kDynamicMark);
  spawner->add_child_node(std::move(apart));
  // Moved out of an unmarked branch into another.
  auto moved = scene->make_child<Node2D>("戊");
  Node* far = moved->add_child(saved("迁"));
  far->set_mark(kDynamicMark);
  spawner->get_node("甲")->add_child_node(scene->remove_child(moved));

  std::vector<std::string> names;
  for (auto& e : pack_nodes(*scene)) names.push_back(e["parent"].get<std::string>() + "/" + e["name"].get<std::string>());
  EXPECT_EQ(names, (std::vector<std::string>{"单位根节点/甲/乙/深", "单位根节点/甲/戊/迁", "单位根节点/外",
                                             "单位根节点/外/内层/内", "单位根节点/丙/丁/远"}));
}

namespace {
// A list as the world file holds it (CBOR), read on `threads` threads into a fresh scene.
struct ReadOnThreads {
  std::unique_ptr<Node> scene = make_scene();
  UnpackResult r;
  int refused = 0, missing = 0;
  ReadOnThreads(const json& nodes, size_t threads) {
    const std::vector<uint8_t> bytes = json::to_cbor(json{{"nodes", nodes}});
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_TRUE(check_cbor(view));
    FieldArchive ar = FieldArchive::loader(cbor_root(view));
    LoadRules rules;
    rules.threads = threads;
    archive_nodes(ar, *scene, &r, kDynamicMark, rules);
    refused = ar.refused();
    missing = ar.missing();
  }
};

json saved_entry(const std::string& parent, size_t index, int hp, const std::string& name = "") {
  json e{{"prefab", "测试/存档单位"}, {"parent", parent}, {"index", index},
         {"state", saved_state({{"position", {float(index), 2.0}}, {"fields", {{"血量", hp}, {"角色名", "第" + std::to_string(hp)}}}})}};
  if (!name.empty()) e["name"] = name;
  return e;
}
}  // namespace

// Made on several threads, a list gives the very scene, and the very first refusal, that it gives
// made one by one.
TEST(SceneArchive, ObjectsMadeOnThreadsMakeTheSameSceneAsMadeInOrder) {
  // Forty objects, every fifth holding the next four (their parent is made by an entry before them).
  json good = json::array();
  for (int i = 0; i < 40; ++i) {
    const bool holder = i % 5 == 0;
    const std::string name = "单位" + std::to_string(i);
    good.push_back(holder ? saved_entry("单位根节点", size_t(i / 5), i, name)
                          : saved_entry("单位根节点/单位" + std::to_string(i - i % 5), size_t(i % 5), i, name));
  }
  good[7]["state"]["fields"]["角色名"] = 12;  // a wrong kind: refused alone, the object stays
  ReadOnThreads one(good, 1), many(good, 4);
  EXPECT_FALSE(many.r.refused);
  EXPECT_EQ(many.r.restored, 40);
  EXPECT_EQ(many.refused, one.refused);
  EXPECT_EQ(many.refused, 1);
  EXPECT_EQ(pack_nodes(*many.scene), pack_nodes(*one.scene));

  struct Case {
    const char* what;
    size_t at;
    json entry;
  } cases[] = {
      {"an unknown prefab", 9, json{{"prefab", "没有这个"}, {"parent", "单位根节点"}, {"index", 0}}},
      {"a parent that is not there", 13, saved_entry("单位根节点/没有", 0, 1)},
      {"a parent made after it", 3, saved_entry("单位根节点/单位30", 0, 1)},
      {"a name that is a path word", 21, saved_entry("单位根节点", 0, 1, "..")},
      {"a state its class refuses", 26, saved_entry("单位根节点", 0, -5)},
      {"no place", 33, json{{"prefab", "测试/存档单位"}, {"parent", "单位根节点"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json bad = good;
    bad[c.at] = c.entry;
    bad[c.at + 4]["state"]["fields"]["血量"] = -1;  // a second fault, after the first: never the one told
    ReadOnThreads one(bad, 1), many(bad, 4);
    EXPECT_TRUE(many.r.refused);
    EXPECT_EQ(many.r.problems, one.r.problems);
    EXPECT_EQ(many.r.restored, one.r.restored);
    EXPECT_EQ(many.refused, one.refused);
    EXPECT_EQ(pack_nodes(*many.scene), pack_nodes(*one.scene));
  }
  json not_objects = good;
  not_objects[5] = 3;
  ReadOnThreads one_whole(not_objects, 1), many_whole(not_objects, 4);
  EXPECT_EQ(many_whole.r.restored, 0);
  EXPECT_EQ(many_whole.refused, one_whole.refused);
  EXPECT_EQ(many_whole.missing, one_whole.missing);
  ReadOnThreads none(json::object(), 4);
  EXPECT_EQ(none.r.restored, 0);
  EXPECT_EQ(none.refused, ReadOnThreads(json::object(), 1).refused);
}

// A load takes only what its next save writes again: a record that lacks what every save writes (its
// marks as whole numbers, the dynamic mark among them, its fields as a map), or whose name would
// stand before a part of the scene in a path, is refused, made one by one or on threads alike.
TEST(SceneArchive, ARecordItsNextSaveWouldNotWriteAgainIsRefused) {
  auto with_state = [](json state, const std::string& name = "") {
    json e = saved_entry("单位根节点", 0, 5, name);
    e["state"] = state;
    return e;
  };
  json no_marks = saved_state(), no_fields = saved_state();
  no_marks.erase("marks");
  no_fields.erase("fields");
  struct Case {
    const char* what;
    json entry;
  } cases[] = {
      {"no state", json{{"prefab", "测试/存档单位"}, {"parent", "单位根节点"}, {"index", 0}}},
      {"no marks", with_state(no_marks)},
      {"a mark that is no whole number", with_state(saved_state({{"marks", {{kDynamicMark, 0.5}}}}))},
      {"marks that are no map", with_state(saved_state({{"marks", json::array({1})}}))},
      {"without the dynamic mark", with_state(saved_state({{"marks", {{"LOD_ID", 3}}}}))},
      {"no fields", with_state(no_fields)},
      {"fields that are no map", with_state(saved_state({{"fields", 7}}))},
      {"a class check failing with no fields given", with_state(saved_state({{"fields", {{"血量", -3}}}}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json list = json::array({saved_entry("单位根节点", 0, 5), c.entry});
    ReadOnThreads one(list, 1), many(list, 4);
    EXPECT_TRUE(one.r.refused);
    EXPECT_EQ(one.r.restored, 1);
    EXPECT_EQ(many.r.problems, one.r.problems);
    UnpackResult r = unpack_nodes(*make_scene(), list);
    EXPECT_TRUE(r.refused);
  }
  // Named as the scene's own part, or as a part its parent's prefab made ("碰撞框").
  json under_root = saved_entry("", 0, 5, "单位根节点");
  json under_unit = json::array({saved_entry("单位根节点", 0, 5, "甲"), saved_entry("单位根节点/甲", 0, 5, "碰撞框")});
  for (const json& list : {json::array({under_root}), under_unit}) {
    SCOPED_TRACE(list.dump());
    ReadOnThreads one(list, 1), many(list, 4);
    EXPECT_TRUE(one.r.refused);
    EXPECT_EQ(many.r.problems, one.r.problems);
    ASSERT_FALSE(one.r.problems.empty());
    EXPECT_NE(one.r.problems.front().find("part of the scene"), std::string::npos) << one.r.problems.front();
    EXPECT_TRUE(unpack_nodes(*make_scene(), list).refused);
  }
}

// What a load would refuse, a save of the live scene marks damaged (and the game does not write it):
// the class's own checks, the transform's, the place's and the counts, from the same rules.
TEST(SceneArchive, ASaveMarksDamagedWhatItsLoadWouldRefuse) {
  SceneTree tree;
  Node* scene = tree.set_scene(make_scene());
  Node* spawner = scene->get_node("单位根节点");
  LoadRules rules;
  rules.parent_allowed = [](std::string_view p) { return p == "单位根节点"; };
  rules.extent = Rect2(-100, -100, 200, 200);
  rules.counts_allowed = [](const std::map<std::string_view, size_t>& per) {
    auto it = per.find("测试/存档单位");
    return it != per.end() && it->second > 3 ? std::string("too many") : std::string();
  };
  auto damage_of_save = [&] {
    json out;
    FieldArchive ar = FieldArchive::saver(out);
    archive_nodes(ar, *scene, nullptr, kDynamicMark, rules);
    return ar.damage();
  };
  auto add = [&](Node& parent) {
    Saved* u = parent.add_child(instantiate_as<Saved>("测试/存档单位"));
    u->set_mark(kDynamicMark);
    return u;
  };
  Saved* u = add(*spawner);
  EXPECT_EQ(damage_of_save(), "");
  u->血量 = -1;
  EXPECT_EQ(damage_of_save(), "血量");
  u->血量 = 1;
  u->position = {500, 0};
  EXPECT_EQ(damage_of_save(), "a position outside the world");
  u->position = {std::nanf(""), 0};
  EXPECT_EQ(damage_of_save(), "a transform that is not a number");
  u->position = {};
  Saved* at_root = add(*scene);
  EXPECT_NE(damage_of_save().find("holds no saved objects"), std::string::npos);
  at_root->queue_free();
  tree.flush_end_of_frame();
  EXPECT_EQ(damage_of_save(), "");
  for (int i = 0; i < 3; ++i) add(*spawner);
  EXPECT_EQ(damage_of_save(), "too many");
  // The list's length, the marks' bound and the parts' names, each alone.
  rules.counts_allowed = nullptr;
  EXPECT_EQ(damage_of_save(), "");
  rules.max_nodes = 3;
  EXPECT_EQ(damage_of_save(), "nodes: list too long");
  rules.max_nodes = 4;
  EXPECT_EQ(damage_of_save(), "");
  for (size_t i = 0; i < kMaxSavedMarks; ++i) u->set_mark("记号" + std::to_string(i));
  EXPECT_EQ(damage_of_save(), "marks: list too long");
  u->remove_mark("记号0");
  EXPECT_EQ(damage_of_save(), "");
  spawner->make_child<Node2D>("计时器");
  u->set_name("计时器");
  EXPECT_NE(damage_of_save().find("as a part of the scene"), std::string::npos);
  u->set_name("甲");
  EXPECT_EQ(damage_of_save(), "");
}
