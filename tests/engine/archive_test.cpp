#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/archive.h"
#include "engine/world_file.h"
#include "temp_data_dir.h"

using namespace eng;

namespace {

enum class Realm : int { 练气 = 0, 筑基 = 1, 金丹 = 2 };
enum class Omen : uint8_t { 吉 = 1, 平 = 4, 凶 = 9 };

struct Item {
  std::string 名称 = "无";
  int 数量 = 1;
  bool operator==(const Item&) const = default;
  void fields(FieldArchive& ar) {
    ar.field("名称", 名称);
    ar.field("数量", 数量);
  }
};

// One field of every kind the archive offers, each with a start value that differs from its kind's
// zero, so a field wrongly reset (rather than left) shows.
struct Record {
  bool 已初始化 = false;
  int 血量 = 100;
  int64_t 编号 = -1;
  float 速度 = 1.5f;
  double 修为 = 0.25;
  std::string 角色名 = "无名";
  Vec2 位置{1, 2};
  Vec2i 格子{3, 4};
  Color 颜色{1, 0.5f, 0.25f, 1};
  Rect2 区域{0, 0, 8, 8};
  std::vector<std::string> 日志{"[一年] 出生"};
  std::vector<int> 数字{1, 2};
  std::vector<float> 权重{0.5f};
  std::vector<Vec2> 路径{{0, 0}, {1, 1}};
  json 杂项 = {{"k", 1}};
  Realm 境界 = Realm::练气;
  Omen 征兆 = Omen::平;
  Item 法宝;
  std::vector<Item> 背包{Item{}};
  std::map<std::string, int> 好感{{"甲", 1}};
  std::map<std::string, Item> 仓库;
  static constexpr int kFieldCount = 21;

  bool operator==(const Record&) const = default;
  void fields(FieldArchive& ar) {
    ar.field("已初始化", 已初始化);
    ar.field("血量", 血量);
    ar.field("编号", 编号);
    ar.field("速度", 速度);
    ar.field("修为", 修为);
    ar.field("角色名", 角色名);
    ar.field("位置", 位置);
    ar.field("格子", 格子);
    ar.field("颜色", 颜色);
    ar.field("区域", 区域);
    ar.field("日志", 日志);
    ar.field("数字", 数字);
    ar.field("权重", 权重);
    ar.field("路径", 路径);
    ar.field("杂项", 杂项);
    ar.field("境界", 境界, Realm::练气, Realm::金丹);
    ar.field("征兆", 征兆, [](Omen o) { return o == Omen::吉 || o == Omen::平 || o == Omen::凶; });
    ar.object("法宝", 法宝);
    ar.list("背包", 背包);
    ar.map("好感", 好感);
    ar.map("仓库", 仓库);
  }
};

Record changed() {
  Record r;
  r.已初始化 = true;
  r.血量 = -7;
  r.编号 = std::numeric_limits<int64_t>::max();
  r.速度 = 0.1f;
  r.修为 = 0.1;
  r.角色名 = "青萍";
  r.位置 = {-3.25f, 1e7f};
  r.格子 = {-9, 12};
  r.颜色 = Color::rgba8(10, 20, 30, 40);
  r.区域 = {1, 2, 3, 4};
  r.日志 = {"a", "", "青"};
  r.数字 = {std::numeric_limits<int>::min(), 0, 5};
  r.权重 = {};
  r.路径 = {{1, 2}, {3, 4}, {5, 6}};
  r.杂项 = {1, "x", nullptr};
  r.境界 = Realm::金丹;
  r.征兆 = Omen::凶;
  r.法宝 = {"剑", 3};
  r.背包 = {{"丹", 2}, {"符", 9}};
  r.好感 = {{"乙", -2}, {"丙", 3}};
  r.仓库 = {{"东", {"铁", 4}}};
  return r;
}

json save(Record& r) {
  json j;
  FieldArchive ar = FieldArchive::saver(j);
  r.fields(ar);
  return j;
}

// The same fields written straight as CBOR.
std::string save_cbor(Record& r) {
  std::string bytes;
  {
    CborWriter w(bytes);
    FieldArchive ar = FieldArchive::saver(w);
    r.fields(ar);
  }
  return bytes;
}

struct Loaded {
  Record r;
  int refused, missing;
};

enum class Carrier { Json, Cbor };
const char* name(Carrier c) { return c == Carrier::Json ? "json" : "cbor"; }

// Loads through either carrier; for CBOR the json is encoded first (to_cbor orders keys by name, not
// as the field list does, so the out-of-order lookup is what runs).
Loaded load(const json& j, Carrier via = Carrier::Json, Record start = {}) {
  if (via == Carrier::Json) {
    FieldArchive ar = FieldArchive::loader(j);
    start.fields(ar);
    return {start, ar.refused(), ar.missing()};
  }
  std::string bytes;
  append_cbor(j, bytes);
  EXPECT_TRUE(check_cbor(bytes));
  FieldArchive ar = FieldArchive::loader(cbor_root(bytes));
  start.fields(ar);
  return {start, ar.refused(), ar.missing()};
}

Loaded load_cbor_bytes(const std::string& bytes, Record start = {}) {
  EXPECT_TRUE(check_cbor(bytes));
  FieldArchive ar = FieldArchive::loader(cbor_root(bytes));
  start.fields(ar);
  return {start, ar.refused(), ar.missing()};
}

class Archive : public TempDataDir {};

}  // namespace

// Of a key written twice the reader would take the first or the second by the order it asks in; so
// the record is damaged whichever order that is, and a map without a repeat is not.
TEST(FieldArchive, AMapNamingAKeyTwiceIsDamagedInAnyOrderOfReading) {
  const std::string twice("\xA3\x61" "a" "\x01\x61" "b" "\x02\x61" "a" "\x03", 10);
  const std::string once("\xA2\x61" "a" "\x01\x61" "b" "\x02", 7);
  struct Case {
    const std::string* bytes;
    std::vector<std::string> order;
    bool damaged;
  };
  const Case cases[] = {
      {&twice, {"b", "a"}, true},  // out of order: the map is indexed
      {&twice, {"a", "b"}, true},  // in order, then asked about
      {&once, {"b", "a"}, false},
      {&once, {"a", "b"}, false},
  };
  for (const Case& c : cases) {
    // The check refuses such bytes; the archive still tells a repeat in bytes no check has seen.
    EXPECT_EQ(check_cbor(*c.bytes), !c.damaged);
    FieldArchive ar = FieldArchive::loader(cbor_root(*c.bytes));
    for (const std::string& k : c.order) {
      int v = 0;
      ar.field(k, v);
    }
    EXPECT_EQ(ar.names_a_key_twice(), c.damaged) << c.order[0];
    EXPECT_EQ(ar.damaged(), c.damaged) << c.order[0];
    if (c.damaged) EXPECT_EQ(ar.damage().rfind(kRepeatedKey, 0), 0u) << ar.damage();
  }
}

TEST(FieldArchive, EveryKindRoundTripsThroughEitherCarrier) {
  Record r = changed();
  // json tree, through CBOR bytes and back.
  json j = save(r);
  std::string bytes;
  append_cbor(j, bytes);
  auto back = decode_cbor(bytes);
  ASSERT_TRUE(back.has_value());
  Loaded l = load(*back);
  EXPECT_EQ(l.r, r);
  EXPECT_EQ(l.refused, 0);
  EXPECT_EQ(l.missing, 0);
  // Straight CBOR, read in the order written.
  const std::string direct = save_cbor(r);
  Loaded d = load_cbor_bytes(direct);
  EXPECT_EQ(d.r, r);
  EXPECT_EQ(d.refused, 0);
  EXPECT_EQ(d.missing, 0);
  // Both carriers write the same forms: each reads what the other wrote.
  auto direct_as_json = decode_cbor(direct);
  ASSERT_TRUE(direct_as_json.has_value());
  EXPECT_EQ(*direct_as_json, j);
  EXPECT_EQ(json::from_cbor(direct), j) << "the library's own reader agrees";
}

// A live record holding a value its load would not take is marked damaged when saved, under the
// field's key, on every carrier (json, CBOR, a snapshot), and the value is indeed one its load turns
// away; the same record one step inside the bound saves clean and reads back whole.
TEST(FieldArchive, ASaveMarksDamagedExactlyTheValuesItsLoadWouldNotTake) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::string longest(FieldCodec<std::string>::kMaxText, 'x'), too_long = longest + "x";
  struct Case {
    const char* key;  // the field the damage names
    std::function<void(Record&)> set;
  };
  const Case cases[] = {
      {"角色名", [&](Record& r) { r.角色名 = too_long; }},
      {"日志", [&](Record& r) { r.日志 = {"a", too_long}; }},
      {"名称", [&](Record& r) { r.法宝.名称 = too_long; }},  // inside a nested object
      {"名称", [&](Record& r) { r.仓库["东"].名称 = too_long; }},  // an object in a map
      {"修为", [&](Record& r) { r.修为 = nan; }},
      {"速度", [&](Record& r) { r.速度 = -inf; }},
      {"位置", [&](Record& r) { r.位置.y = float(nan); }},
      {"颜色", [&](Record& r) { r.颜色.a = inf; }},
      {"权重", [&](Record& r) { r.权重 = {0.5f, float(nan)}; }},
      {"路径", [&](Record& r) { r.路径.back().x = inf; }},
      {"境界", [&](Record& r) { r.境界 = static_cast<Realm>(3); }},
      {"征兆", [&](Record& r) { r.征兆 = static_cast<Omen>(2); }},  // a gap between valid values
  };
  // The damage of a save of `r` on each carrier, and the bytes it wrote.
  auto saves = [](Record& r) {
    std::vector<std::pair<std::string, std::string>> out;  // damage, CBOR of what was written
    json j;
    {
      FieldArchive ar = FieldArchive::saver(j);
      r.fields(ar);
      std::string bytes;
      append_cbor(j, bytes);
      out.emplace_back(ar.damage(), bytes);
    }
    {
      std::string bytes;
      std::string damage;
      {
        CborWriter w(bytes);
        FieldArchive ar = FieldArchive::saver(w);
        r.fields(ar);
        damage = ar.damage();
      }
      out.emplace_back(damage, bytes);
    }
    {
      std::string bytes, damage;
      LaterValues later;
      {
        CborWriter w(bytes);
        FieldArchive ar = FieldArchive::snapshot(w, later);
        r.fields(ar);
        damage = ar.damage();
      }
      SharedTexts texts;
      out.emplace_back(damage, finish_cbor(bytes, later, texts));
    }
    return out;
  };
  const char* carriers[] = {"json", "cbor", "snapshot"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Record r = changed();
    c.set(r);
    const auto got = saves(r);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first.rfind(std::string(c.key) + ": ", 0), 0u) << carriers[i] << ": " << got[i].first;
      EXPECT_GE(load_cbor_bytes(got[i].second).refused, 1) << carriers[i] << ": its load turns the value away";
    }
  }
  Record edge = changed();
  edge.角色名 = longest;
  edge.修为 = std::numeric_limits<double>::max();
  edge.速度 = std::numeric_limits<float>::lowest();
  edge.境界 = Realm::金丹;
  edge.征兆 = Omen::吉;
  for (const auto& [damage, bytes] : saves(edge)) {
    EXPECT_EQ(damage, "");
    const Loaded back = load_cbor_bytes(bytes);
    EXPECT_EQ(back.refused, 0);
    EXPECT_EQ(back.r, edge);
  }
}

// Each row damages one place in a good save; loading must take everything else and leave the field
// named by `reverts` at its start value.
TEST(FieldArchive, WrongKindsOutOfRangeAndNonFiniteLeaveStartValues) {
  Record good_rec = changed();
  Record start_rec;
  const json good = save(good_rec);
  const json start = save(start_rec);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* at;
    json bad;
    const char* reverts;  // nullptr: the same place as `at`
  };
  const Case cases[] = {
      {"/已初始化", 1, nullptr},
      {"/血量", 1.5, nullptr},
      {"/血量", "3", nullptr},
      {"/血量", true, nullptr},
      {"/血量", nullptr, nullptr},
      {"/血量", int64_t{1} << 40, nullptr},
      {"/编号", UINT64_MAX, nullptr},
      {"/速度", nan, nullptr},
      {"/速度", inf, nullptr},
      {"/速度", 1e300, nullptr},  // finite as a double, infinite as a float
      {"/速度", "1", nullptr},
      {"/修为", -inf, nullptr},
      {"/角色名", 5, nullptr},
      {"/位置", json::array({1}), nullptr},
      {"/位置", json::array({1, 2, 3}), nullptr},
      {"/位置", json::array({1, "a"}), nullptr},
      {"/位置", json::array({nan, 1}), nullptr},
      {"/位置", json({{"x", 1}, {"y", 2}}), nullptr},
      {"/格子", json::array({1.5, 2}), nullptr},
      {"/颜色", json::array({1, 1, 1}), nullptr},
      {"/区域", json::array({0, 0, inf, 1}), nullptr},
      {"/日志", json::array({"a", 1}), nullptr},
      {"/数字", json::array({1, "x", 3}), nullptr},
      {"/数字", json::array({1, 2.0}), nullptr},
      {"/数字", json::array({int64_t{1} << 31, 0}), nullptr},
      {"/数字", json::array({0, -(int64_t{1} << 31) - 1}), nullptr},
      {"/数字", json::array({json::array({1})}), nullptr},
      {"/权重", json::array({nan}), nullptr},
      {"/路径", json::array({1, 2, 3}), nullptr},
      {"/境界", 3, nullptr},
      {"/境界", -1, nullptr},
      {"/境界", 1.0, nullptr},
      {"/征兆", 2, nullptr},
      {"/征兆", 300, nullptr},  // past the enum's byte
      {"/法宝", json::array(), nullptr},
      {"/法宝/数量", "x", nullptr},  // only the nested field reverts
      {"/背包", json::object(), nullptr},
      {"/背包/1", 5, "/背包"},            // a list is taken whole or not at all
      {"/背包/0/数量", "x", "/背包/0/数量"},  // a damaged field inside an element reverts alone
      {"/好感", json::array(), nullptr},
      {"/好感/乙", "x", "/好感"},
      {"/仓库/东", 5, "/仓库"},
  };
  for (const Case& c : cases) {
    json damaged = good;
    damaged[json::json_pointer(c.at)] = c.bad;
    json want = good;
    const json::json_pointer reverts(c.reverts ? c.reverts : c.at);
    want[reverts] = start[reverts];
    for (Carrier via : {Carrier::Json, Carrier::Cbor}) {
      Loaded l = load(damaged, via);
      EXPECT_EQ(save(l.r), want) << name(via) << ": " << c.at << " = " << c.bad.dump();
      EXPECT_EQ(l.refused, 1) << name(via) << ": " << c.at << " = " << c.bad.dump();
    }
  }
}

// A field with a range: what is there must be a finite number within it, else the record is damaged
// (a wrong kind too, where a plain field would keep its start value); an absent key keeps it.
TEST(FieldArchive, RangedFieldsRefuseWhatIsNotAFiniteNumberWithinTheirRange) {
  struct Drift {
    float 速度 = 20;
    int 周期 = 15;
    Vec2 终点{1, 2};
    void fields(FieldArchive& ar) {
      ar.field_in("速度", 速度, 0.f, 100.f);
      ar.field_in("周期", 周期, 1, 3600);
      ar.field_in("终点", 终点, Rect2(-10, -10, 20, 20));
    }
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    json file;
    bool damaged;
  } cases[] = {
      {"within", json{{"速度", 100.0}, {"周期", 1}, {"终点", {-10.0, 9.5}}}, false},
      {"absent", json::object(), false},
      {"a speed of 1e15", json{{"速度", 1e15}}, true},
      {"a speed of NaN", json{{"速度", nan}}, true},
      {"an infinite speed", json{{"速度", -inf}}, true},
      {"a negative speed", json{{"速度", -1.0}}, true},
      {"a speed of text", json{{"速度", "fast"}}, true},
      {"a period of 0", json{{"周期", 0}}, true},
      {"a period of 2^40", json{{"周期", int64_t{1} << 40}}, true},
      {"an end far off", json{{"终点", {1e9, 0.0}}}, true},
      {"an end of NaN", json{{"终点", {0.0, nan}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drift d;
    FieldArchive ar = FieldArchive::loader(c.file);
    d.fields(ar);
    EXPECT_EQ(ar.damaged(), c.damaged) << ar.damage();
  }
  Drift d;
  FieldArchive ar = FieldArchive::loader(cases[0].file);
  d.fields(ar);
  EXPECT_EQ(d.速度, 100.f);
  EXPECT_EQ(d.周期, 1);
  EXPECT_EQ(d.终点, (Vec2{-10, 9.5f}));
}

TEST(FieldArchive, AbsentKeysKeepTheCurrentValues) {
  for (Carrier via : {Carrier::Json, Carrier::Cbor}) {
    Loaded empty = load(json::object(), via);
    EXPECT_EQ(empty.r, Record{}) << name(via);
    EXPECT_EQ(empty.missing, Record::kFieldCount) << name(via);
    EXPECT_EQ(empty.refused, 0) << name(via);

    // Not only the start values of a fresh object: whatever the field holds when the load runs.
    Loaded partial = load({{"血量", 5}, {"未知", 1}}, via, changed());
    Record want = changed();
    want.血量 = 5;
    EXPECT_EQ(partial.r, want) << name(via);
    EXPECT_EQ(partial.missing, Record::kFieldCount - 1) << name(via);

    for (const json& not_an_object : {json(), json(5), json::array({1, 2}), json("x")}) {
      Loaded l = load(not_an_object, via, changed());
      EXPECT_EQ(l.r, changed()) << name(via) << ": " << not_an_object.dump();
    }
  }
}

namespace {
// A scene in miniature: nodes of different kinds, each saved with its kind first so a loader can
// make the right object before reading its fields.
struct Scene {
  std::vector<std::pair<std::string, json>> nodes;  // kind and a stand-in for the node's own fields
  int 年份 = 0;
  void fields(FieldArchive& ar) {
    ar.field("年份", 年份);
    size_t n = ar.objects("nodes", nodes.size(), [&](size_t i, FieldArchive& sub) {
      if (ar.loading()) nodes.emplace_back();
      sub.field("prefab", nodes[i].first);
      sub.object("fields", [&](FieldArchive& f) { f.field("raw", nodes[i].second); });
    });
    if (ar.loading()) nodes.resize(n);
  }
};
}  // namespace

TEST(FieldArchive, ListsOfObjectsListedByFunctions) {
  Scene scene;
  scene.年份 = 12;
  scene.nodes = {{"单位/剑修", {{"血量", 3}}}, {"建筑/主建筑", json::array({1, 2})}, {"云", nullptr}};
  std::string bytes;
  {
    CborWriter w(bytes);
    FieldArchive ar = FieldArchive::saver(w);
    scene.fields(ar);
  }
  json tree;
  {
    FieldArchive ar = FieldArchive::saver(tree);
    scene.fields(ar);
  }
  ASSERT_TRUE(check_cbor(bytes));
  EXPECT_EQ(*decode_cbor(bytes), tree);

  Scene back;
  FieldArchive ar = FieldArchive::loader(cbor_root(bytes));
  back.fields(ar);
  EXPECT_EQ(back.nodes, scene.nodes);
  EXPECT_EQ(back.年份, 12);

  // One element that is not an object spoils the list: none is loaded.
  tree["nodes"][1] = 5;
  Scene spoiled;
  FieldArchive bad = FieldArchive::loader(tree);
  spoiled.fields(bad);
  EXPECT_TRUE(spoiled.nodes.empty());
  EXPECT_EQ(bad.refused(), 1);
  EXPECT_EQ(spoiled.年份, 12);
}


TEST_F(Archive, SaveLoadSaveThroughTheWorldFileIsByteIdentical) {
  std::vector<Record> world(200);
  for (size_t i = 0; i < world.size(); ++i) {
    world[i] = changed();
    world[i].血量 = static_cast<int>(i);
    world[i].位置 = {static_cast<float>(i) * 0.37f, -static_cast<float>(i) / 3.0f};
    world[i].修为 = 1.0 / (static_cast<double>(i) + 3);
  }
  auto save_all = [](std::vector<Record>& recs) {
    json j = json::array();
    for (Record& r : recs) j.push_back(save(r));
    return j;
  };
  const auto path = *user_data_file("游戏存档");
  ASSERT_TRUE(write_world_file(path, save_all(world)));
  const std::string first = get(path);

  WorldReadResult r = read_world_file(path);
  ASSERT_EQ(r.status, WorldReadResult::Ok) << r.message;
  ASSERT_EQ(r.payload.size(), world.size());
  std::vector<Record> back(world.size());
  for (size_t i = 0; i < back.size(); ++i) back[i] = load(r.payload[i]).r;
  EXPECT_EQ(back, world);
  ASSERT_TRUE(write_world_file(path, save_all(back)));
  EXPECT_EQ(get(path), first);
}

TEST_F(Archive, DirectWorldSaveLoadSaveIsByteIdenticalAndReadableAsJson) {
  std::vector<Record> world(50);
  for (size_t i = 0; i < world.size(); ++i) {
    world[i] = changed();
    world[i].编号 = static_cast<int64_t>(i) - 25;
  }
  auto fill_with = [](std::vector<Record>& recs) {
    return [&recs](FieldArchive& ar) {
      size_t n = ar.objects("nodes", recs.size(), [&](size_t i, FieldArchive& sub) {
        if (ar.loading()) recs.emplace_back();
        recs[i].fields(sub);
      });
      if (ar.loading()) recs.resize(n);
    };
  };
  const auto path = *user_data_file("游戏存档");
  ASSERT_TRUE(write_world_fields(path, fill_with(world)));
  const std::string first = get(path);

  std::vector<Record> back;
  WorldReadResult r = read_world_fields(path, fill_with(back));
  ASSERT_EQ(r.status, WorldReadResult::Ok) << r.message;
  EXPECT_EQ(back, world);
  ASSERT_TRUE(write_world_fields(path, fill_with(back)));
  EXPECT_EQ(get(path), first);

  // The same container: the json reader takes it as well.
  WorldReadResult as_json = read_world_file(path);
  ASSERT_EQ(as_json.status, WorldReadResult::Ok) << as_json.message;
  ASSERT_EQ(as_json.payload["nodes"].size(), world.size());
  EXPECT_EQ(load(as_json.payload["nodes"][7]).r, world[7]);
}

// A table made last (the shared texts) stands where it was listed, before the values that fill it,
// and holds all they numbered; only a snapshot can make one.
TEST(FieldArchive, AValueMadeLastStandsBeforeTheValuesItWaitsFor) {
  std::vector<std::string> order;
  auto fill = [&order](FieldArchive& ar) {
    int n = 1;
    ar.field("前", n);
    const bool taken = ar.later_made_last("表", [&order](CborWriter& w, SharedTexts& texts) {
      order.push_back("表");
      w.array(texts.texts.size());
      for (std::string_view t : texts.texts) w.text(t);
    });
    for (auto [key, line] : {std::pair{"甲", "甲行"}, std::pair{"乙", "乙行"}})
      ar.later(key, [&order, key = key, line = line](CborWriter& w, SharedTexts& texts) {
        order.push_back(key);
        w.unsigned_integer(texts.add(line));
      });
    ar.field("后", n);
    return taken;
  };
  json tree;
  {
    FieldArchive ar = FieldArchive::saver(tree);
    EXPECT_FALSE(fill(ar));
  }
  std::string direct;
  SharedTexts direct_texts;
  {
    CborWriter w(direct);
    FieldArchive ar = FieldArchive::saver(w, &direct_texts);
    EXPECT_FALSE(fill(ar)) << "written at once, it could not hold what comes after it";
  }
  order.clear();
  std::string snapped;
  LaterValues later;
  {
    CborWriter w(snapped);
    FieldArchive ar = FieldArchive::snapshot(w, later);
    EXPECT_TRUE(fill(ar));
  }
  SharedTexts texts;
  const std::string finished = finish_cbor(snapped, later, texts);
  EXPECT_EQ(order, (std::vector<std::string>{"甲", "乙", "表"}));
  std::vector<std::string> keys;
  ASSERT_TRUE(check_cbor(finished));
  CborItem k;
  size_t pairs;
  bool open;
  ASSERT_TRUE(cbor_root(finished).get_map(k, pairs, open));
  for (; !k.at_break(); k = k.next().next()) {
    std::string_view key;
    ASSERT_TRUE(k.get_text(key));
    keys.emplace_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"前", "表", "甲", "乙", "后"}));
  const json j = *decode_cbor(finished);
  EXPECT_EQ(j["表"], json::array({"甲行", "乙行"}));
  EXPECT_EQ(j["甲"], 0);
  EXPECT_EQ(j["乙"], 1);
}

// A value left for later lands where it was listed, between the fields around it, and reads back
// as if it had been written at once.
TEST(FieldArchive, LaterValuesArePlacedWhereTheyWereListed) {
  auto fill = [](FieldArchive& ar, int& left) {
    Record before = changed(), after;
    ar.object("前", before);
    const bool taken = ar.later("后来", [&left](CborWriter& w, SharedTexts& texts) {
      --left;
      w.array(2);
      w.unsigned_integer(texts.add("甲"));
      w.unsigned_integer(texts.add("乙"));
    });
    ar.object("后", after);
    return taken;
  };
  int left = 1;
  json tree;
  {
    FieldArchive ar = FieldArchive::saver(tree);
    EXPECT_FALSE(fill(ar, left)) << "a json tree has no shared texts";
  }
  EXPECT_FALSE(tree.contains("后来"));
  std::string plain;
  {
    CborWriter w(plain);
    FieldArchive ar = FieldArchive::saver(w);
    EXPECT_FALSE(fill(ar, left)) << "nor has CBOR without them";
  }
  EXPECT_EQ(left, 1);

  std::string direct, snapped;
  SharedTexts direct_texts, later_texts;
  {
    CborWriter w(direct);
    FieldArchive ar = FieldArchive::saver(w, &direct_texts);
    EXPECT_TRUE(fill(ar, left));
  }
  EXPECT_EQ(left, 0) << "written at once";
  LaterValues later;
  {
    CborWriter w(snapped);
    FieldArchive ar = FieldArchive::snapshot(w, later);
    EXPECT_TRUE(fill(ar, left));
  }
  EXPECT_EQ(left, 0) << "not yet";
  ASSERT_EQ(later.at.size(), 1u);
  const std::string finished = finish_cbor(snapped, later, later_texts);
  EXPECT_EQ(left, -1);
  EXPECT_EQ(finished, direct);
  EXPECT_EQ(later_texts.texts, direct_texts.texts);
  auto j = decode_cbor(finished);
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["后来"], json::array({0, 1}));
  EXPECT_EQ(load((*j)["前"]).r, changed());
  EXPECT_EQ(load((*j)["后"]).r, Record{});
}
