// A save file is outside input: a damaged or crafted one is refused (the running world stays, the
// file is put aside) or its value mended, never taken as written; and the save slot keeps the
// player's world against the auto-save of a world that is not it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/cbor.h"
#include "engine/config_file.h"
#include "engine/files.h"
#include "art/sprites.h"
#include "engine/world_file.h"
#include "game/monsters/birds.h"
#include "game/prototypes/prototypes.h"
#include "game/sects/main_building.h"
#include "game/units/market.h"
#include "game/units/cultivator.h"
#include "game/units/life_log.h"
#include "game/units/unit_base.h"
#include "game/units/schools/area_magic.h"
#include "game/world/ambience.h"
#include "game/world/player_camera.h"
#include "game/assembly/spawner.h"
#include "game/world/terrain.h"
#include "game/world/file_notice.h"
#include "game/assembly/save_load.h"
#include "game/world/yin.h"
#include "world_fixture.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCloud = "地图场景/祥云场景";
constexpr const char* kBird = "已完成人物/杂项单位/飞鸟";
// The right edge of where a saved place may lie.
const double kExtentRight = game::存档可信范围().end().x;

class LoadGuardTest : public WorldTest {
 public:
  using WorldTest::main;
  void SetUp() override {
    start();
    // A cultivator of a sect, so that the table below has a record with groups to edit.
    auto n = eng::instantiate(game::k01号范围法修预制);
    ASSERT_NE(n, nullptr);
    n->set_mark(eng::kDynamicMark, 1);
    auto* u = static_cast<game::Unit*>(main()->单位根节点()->add_child_node(std::move(n)));
    u->position = {400, 100};
    for (const char* g : {"全局单位", "全局好人", "一号势力单位"}) u->add_to_group(g);
    run_seconds(1.0);
  }
  // The program starting again: a fresh world over the same data folder.
  void restart(uint64_t seed) {
    tree_.reset();
    start(seed);
  }
  fs::path save_file() const { return data_.file(game::kWorldSaveFile); }
  fs::path aside_file(int n = 1) const {
    return data_.file(std::string(game::kWorldSaveFile) + game::kRefusedSaveSuffix + (n == 1 ? "" : "." + std::to_string(n)));
  }
  game::Unit* unit() { return dynamic_cast<game::Unit*>(tree().first_in_group("全局好人")); }
  eng::Node* first_of(std::string_view prefab) {
    eng::Node* found = nullptr;
    for (auto& c : main()->单位根节点()->children())
      if (!found && c->prefab_key() == prefab && !c->is_queued_for_deletion()) found = c.get();
    return found;
  }
  // The world as saved now.
  json saved() {
    EXPECT_TRUE(main()->保存());
    game::读档结果 r = game::读取世界存档();
    EXPECT_EQ(r.status, game::读档结果::可用) << r.why;
    return r.json();
  }
  // The save file made `good` with `edit` done to it.
  // The edited world written as it is, past the save's own checks (a save would not write it).
  bool put_edited(const json& good, const std::function<void(json&)>& edit) {
    json w = good;
    edit(w);
    return eng::write_world_file(save_file(), w).ok;
  }
  static json& entry_of(json& w, std::string_view prefab) {
    for (auto& e : w["nodes"])
      if (e["prefab"] == prefab) return e;
    ADD_FAILURE() << "no saved " << prefab;
    static json none;
    return none;
  }
};

// One edited field per row: the file is refused (the world runs on and the file goes aside), or it
// loads with the value mended.
TEST_F(LoadGuardTest, EditedFieldsAreRefusedOrMended) {
  const std::string unit_key(game::k01号范围法修预制);
  struct Row {
    const char* name;
    std::function<void(json&)> edit;
    bool refused;
    std::function<void(LoadGuardTest&)> check = nullptr;  // after an accepted load
  };
  auto unit_field = [&](const char* key, json v) {
    return [=](json& w) { entry_of(w, unit_key)["state"]["fields"][key] = v; };
  };
  const Row rows[] = {
      {"an engine group", unit_field("存档分组", {"全局单位", "__camera2d"}), true},
      {"the main scene's group", unit_field("存档分组", {"主场景"}), true},
      {"the game's own groups", unit_field("存档分组", {"全局单位", "全局好人", "二号势力单位"}), false,
       [](LoadGuardTest& t) { EXPECT_TRUE(t.unit()->is_in_group("二号势力单位")); }},
      // Lists longer than the game ever keeps, of values it would take one by one.
      {"a hundred groups", unit_field("存档分组", json(std::vector<std::string>(100, "全局单位"))), true},
      {"a life log twice its length and one", unit_field("日志记录数组", json(std::vector<int>(2 * game::生平日志::上限 + 1, 0))), true},
      {"three hundred marks",
       [&](json& w) {
         for (int i = 0; i < 300; ++i) entry_of(w, unit_key)["state"]["marks"]["m" + std::to_string(i)] = 1;
       },
       true},
      {"twenty pixel map blocks",
       [](json& w) {
         json copy = entry_of(w, kCloud);
         copy["prefab"] = "原型/像素地图UI";
         copy["state"]["fields"] = json::object();
         for (int i = 0; i < 20; ++i) w["nodes"].push_back(copy);
       },
       true},
      {"a huge position", [&](json& w) { entry_of(w, unit_key)["state"]["position"] = {1e15, 3.0}; }, true},
      {"a position of 2^64", [&](json& w) { entry_of(w, unit_key)["state"]["position"] = {18446744073709551616.0, 3.0}; }, true},
      {"a huge scale", [&](json& w) { entry_of(w, unit_key)["state"]["scale"] = {1e30, 1.0}; }, true},
      // The camera is no object of the world: a view far away comes back within its bounds.
      {"a camera far away", [](json& w) { w["parts"]["Camera2D"]["position"] = {1e30, 0.0}; }, false,
       [](LoadGuardTest& t) {
         auto* cam = t.main()->get<eng::Node2D>("Camera2D");
         ASSERT_NE(cam, nullptr);
         EXPECT_EQ(game::相机::超出量(cam->position), (eng::Vec2{})) << cam->position.x;
       }},
      {"a camera at NaN", [](json& w) { w["parts"]["Camera2D"]["position"] = {std::nan(""), 0.0}; }, true},
      // What every save writes of an object, and a name no part of the scene takes.
      {"a unit without its fields", [&](json& w) { entry_of(w, unit_key)["state"].erase("fields"); }, true},
      {"a cloud without its fields (its drift unchecked)",
       [](json& w) {
         json& c = entry_of(w, kCloud);
         c["state"]["position"] = {kExtentRight - 100, 0.0};
         c["state"]["fields"] = 3;
       },
       true},
      {"a mark of one half", [&](json& w) { entry_of(w, unit_key)["state"]["marks"]["is_dynamic_unit"] = 0.5; }, true},
      {"a unit without marks", [&](json& w) { entry_of(w, unit_key)["state"].erase("marks"); }, true},
      {"a unit named as the map", [&](json& w) {
         json& e = entry_of(w, unit_key);
         e["parent"] = "";
         e["name"] = "map";
       }, true},
      {"a unit named as the spawner", [&](json& w) {
         json& e = entry_of(w, unit_key);
         e["parent"] = "";
         e["name"] = "单位根节点";
       }, true},
      {"an unborn unit without a name",
       [&](json& w) {
         json& f = entry_of(w, unit_key)["state"]["fields"];
         f["角色名"] = "";
         f["已出生"] = false;
       },
       true},
      {"an invisible root", [](json& w) { w["parts"][""]["visible"] = false; }, false,
       [](LoadGuardTest& t) { EXPECT_TRUE(t.main()->visible); }},
      {"an invisible layer", [](json& w) { w["parts"]["map"]["visible"] = false; }, false,
       [](LoadGuardTest& t) { EXPECT_TRUE(t.main()->get<eng::Node2D>("map")->visible); }},
      {"a unit under the UI", [&](json& w) { entry_of(w, unit_key)["parent"] = "UI"; }, true},
      {"a unit under the camera", [&](json& w) { entry_of(w, unit_key)["parent"] = "Camera2D"; }, true},
      {"a missing parent", [&](json& w) { entry_of(w, unit_key)["parent"] = "单位根节点/不存在"; }, true},
      {"an unknown prefab", [&](json& w) { entry_of(w, unit_key)["prefab"] = "已完成人物/没有这个"; }, true},
      {"health below zero", unit_field("血量", -50.0), true},
      {"health of 1e30", unit_field("血量", 1e30), true},
      {"max health 0", unit_field("最大血量", 0.0), true},
      {"age below zero", unit_field("寿命", -100), true},
      {"an unknown realm", unit_field("当前境界", "未知境界"), true},
      {"a name of 1 MB", unit_field("角色名", std::string(1 << 20, 'a')), true},
      {"a name of 100 characters", unit_field("角色名", std::string(100, 'a')), true},
      {"text that is not UTF-8", unit_field("角色名", std::string("\xff\xfe名", 5)), true},
      {"a health stage of 200", unit_field("血量百分比", 200), false,
       [](LoadGuardTest& t) { EXPECT_EQ(t.unit()->血量百分比, 100); }},
      // Parents only as a save writes them, and no number that is not one.
      {"a unit under the camera by ..", [&](json& w) { entry_of(w, unit_key)["parent"] = "单位根节点/../Camera2D"; }, true},
      {"a unit under the spawner by .", [&](json& w) { entry_of(w, unit_key)["parent"] = "单位根节点/."; }, true},
      {"a unit under an empty step", [&](json& w) { entry_of(w, unit_key)["parent"] = "单位根节点/"; }, true},
      {"a unit named with a /", [&](json& w) { entry_of(w, unit_key)["name"] = "单位根节点/甲"; }, true},
      {"a position of NaN", [&](json& w) { entry_of(w, unit_key)["state"]["position"] = {std::nan(""), 3.0}; }, true},
      {"a reach of NaN", unit_field("攻击范围", std::nan("")), true},
      {"a search radius of infinity", unit_field("搜索半径", HUGE_VAL), true},
      {"a search radius of 1e6", unit_field("搜索半径", 1e6), true},
      {"a cloud at 1e15 a second", [](json& w) { entry_of(w, kCloud)["state"]["fields"]["移动速度"] = 1e15; }, true},
      {"a cloud's travel of NaN", [](json& w) { entry_of(w, kCloud)["state"]["fields"]["已移动距离"] = std::nan(""); }, true},
      {"a cloud that would drift off the world",
       [](json& w) { entry_of(w, kCloud)["state"]["position"] = {kExtentRight - 100, 0.0}; }, true},
      {"a bird's travel of NaN", [](json& w) { entry_of(w, kBird)["state"]["fields"]["已移动距离"] = std::nan(""); }, true},
      {"a bird that would fly off the world",
       [](json& w) {
         json& b = entry_of(w, kBird);
         b["state"]["position"] = {kExtentRight - 1000, 0.0};
         b["state"]["fields"]["移动方向"] = 1;
         b["state"]["fields"]["已移动距离"] = 0.0;
       },
       true},
      {"a bird past its way", [](json& w) { entry_of(w, kBird)["state"]["fields"]["已移动距离"] = 1e9; }, false,
       [](LoadGuardTest& t) {
         auto* b = dynamic_cast<game::飞鸟*>(t.first_of(kBird));
         ASSERT_NE(b, nullptr);
         EXPECT_GE(b->已移动距离, game::飞鸟::目标距离) << "mended to the end of its way";
       }},
      {"a bird saved in its fade-out", [](json& w) { entry_of(w, kBird)["state"]["fields"]["已移动距离"] = game::飞鸟::目标距离 + 20; },
       false,
       [](LoadGuardTest& t) {
         auto* b = dynamic_cast<game::飞鸟*>(t.first_of(kBird));
         ASSERT_NE(b, nullptr);
         EXPECT_GE(b->已移动距离, game::飞鸟::目标距离 + 20) << "the travel its file held";
       }},
      {"a monster's max health 0", [](json& w) { entry_of(w, game::k怪物01)["state"]["fields"]["最大血量"] = 0.0; }, true},
      {"a tile cell at the int32 limit",
       [](json& w) {
         std::vector<uint8_t> extra(4 + 4 + 4, 0);
         const int32_t far = INT32_MAX;
         std::memcpy(extra.data(), &far, 4);
         std::memcpy(extra.data() + 4, &far, 4);
         std::vector<uint8_t> cell = w["layers"]["WallLayer"]["block"].get_binary();
         std::memcpy(extra.data() + 8, cell.data(), 4);
         w["layers"]["WallLayer"]["extra"] = json::binary(extra);
       },
       true},
  };
  const json good = saved();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(put_edited(good, row.edit));
    fs::remove(aside_file());
    game::主场景* before = main();
    main()->播放提示词("");
    const bool loaded = main()->加载();
    step();
    if (row.refused) {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(main(), before) << "the running world stays";
      EXPECT_EQ(main()->当前提示词(), "存档无法读取");
      EXPECT_TRUE(fs::exists(aside_file())) << "the refused file is kept aside";
      EXPECT_FALSE(fs::exists(save_file()));
    } else {
      ASSERT_TRUE(loaded);
      EXPECT_NE(main(), before);
      ASSERT_NE(unit(), nullptr);
      if (row.check) row.check(*this);
    }
    step(3);  // and it runs
  }
}

// The map is read beside the saved objects, but a file damaged in several places is still refused
// for its map first, then for the scene's parts, then for the objects.
TEST_F(LoadGuardTest, AFileDamagedInSeveralPlacesIsRefusedForTheFirstOfThem) {
  const std::string unit_key(game::k01号范围法修预制);
  auto damage_map = [](json& w) { w["layers"]["WallLayer"] = 5; };
  auto damage_part = [](json& w) { w["parts"]["Camera2D"]["position"] = {std::nan(""), 0.0}; };
  auto damage_unit = [&](json& w) { entry_of(w, unit_key)["state"]["fields"]["血量"] = -50.0; };
  struct Row {
    const char* name;
    std::vector<std::function<void(json&)>> edits;
    std::string why;  // how the refusal begins
  };
  const Row rows[] = {
      {"map and part", {damage_part, damage_map}, "map layer WallLayer is damaged"},
      {"map and object", {damage_unit, damage_map}, "map layer WallLayer is damaged"},
      {"no map and an object", {damage_unit, [](json& w) { w.erase("layers"); }}, "the save has no map"},
      {"part and object", {damage_unit, damage_part}, "scene part: "},
      {"object alone", {damage_unit}, "saved " + unit_key + ": "},
  };
  const json good = saved();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    json w = good;
    for (auto& edit : row.edits) edit(w);
    ASSERT_TRUE(game::写入世界存档(w).ok);
    game::读档结果 r = game::读取世界存档();
    ASSERT_EQ(r.status, game::读档结果::可用) << r.why;
    std::string why;
    EXPECT_EQ(game::由存档构建主场景(r.数据, &why), nullptr);
    EXPECT_EQ(why.substr(0, row.why.size()), row.why) << why;
  }
}

// A world file whose top map names `nodes` twice (an empty list, then the world's own objects) is
// refused by every reader, not read one way by the load and another by the decoder: the file's
// check refuses it, and a payload handed to the load unchecked is refused there too.
TEST_F(LoadGuardTest, AFileNamingAPartTwiceIsRefused) {
  const json good = saved();
  std::string payload;
  {
    eng::CborWriter w(payload);
    w.map(good.size() + 1);
    w.text("nodes");
    w.array(0);
    for (auto& [key, value] : good.items()) {
      w.text(key);
      w.value(value);
    }
  }
  const std::string file = eng::frame_world(payload);
  EXPECT_FALSE(eng::decode_world(file).ok());
  DataFolder::put(save_file(), file);
  game::读档结果 r = game::读取世界存档();
  EXPECT_EQ(r.status, game::读档结果::无法读取);
  EXPECT_NE(r.why.find(eng::kRepeatedKey), std::string::npos) << r.why;
  std::string why;
  EXPECT_EQ(game::由存档构建主场景(payload, &why), nullptr);
  EXPECT_EQ(why.rfind(eng::kRepeatedKey, 0), 0u) << why;
  EXPECT_FALSE(main()->加载());
  EXPECT_EQ(DataFolder::get(aside_file()), file);
}

TEST_F(LoadGuardTest, ARefusedFileIsKeptAsideOnceAndANewSaveGoesBesideIt) {
  const std::string junk = "QPWORLD\x1a but damaged";
  DataFolder::put(save_file(), junk);
  EXPECT_FALSE(main()->加载());
  EXPECT_EQ(DataFolder::get(aside_file()), junk);
  EXPECT_FALSE(fs::exists(save_file()));
  // With no save left, the auto-save may write this world; the refused file stays beside it.
  main()->_on_自动保存定时_timeout();
  EXPECT_TRUE(fs::exists(save_file()));
  EXPECT_EQ(DataFolder::get(aside_file()), junk);
  // A second refusal goes aside under its own name.
  DataFolder::put(save_file(), "second");
  EXPECT_FALSE(main()->加载());
  EXPECT_EQ(DataFolder::get(aside_file()), junk);
  EXPECT_EQ(DataFolder::get(aside_file(2)), "second");
}

TEST_F(LoadGuardTest, StartingWithoutLoadingLeavesTheSaveAlone) {
  ASSERT_TRUE(main()->保存());
  const std::string players_world = DataFolder::get(save_file());
  restart(99);
  for (int tick = 0; tick < 4; ++tick) {
    run_seconds(game::k世界定时周期[4] + 1);
    main()->_on_自动保存定时_timeout();
  }
  EXPECT_EQ(DataFolder::get(save_file()), players_world);
  // A press on 存档 always writes; from then on the auto-save keeps this world saved.
  ASSERT_TRUE(main()->保存());
  const std::string pressed = DataFolder::get(save_file());
  EXPECT_NE(pressed, players_world);
  run_seconds(5);
  main()->_on_自动保存定时_timeout();
  EXPECT_NE(DataFolder::get(save_file()), pressed);
}

TEST_F(LoadGuardTest, ALoadedWorldIsAutoSaved) {
  ASSERT_TRUE(main()->保存());
  restart(7);
  ASSERT_TRUE(main()->加载());
  step();
  const std::string loaded = DataFolder::get(save_file());
  run_seconds(2);
  main()->_on_自动保存定时_timeout();
  EXPECT_NE(DataFolder::get(save_file()), loaded);
}

TEST_F(LoadGuardTest, ASaveTheGameCannotReadIsReplacedByOneItCan) {
  ASSERT_TRUE(main()->保存());
  ASSERT_EQ(chmod(save_file().c_str(), 0), 0);
  if (geteuid() != 0) {  // root reads any file
    EXPECT_FALSE(main()->加载());
    EXPECT_TRUE(fs::exists(aside_file()));
  }
  ASSERT_TRUE(main()->保存());
  struct stat st {};
  ASSERT_EQ(stat(save_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0600, 0600u) << "the new file gets the usual permissions";
  EXPECT_EQ(game::读取世界存档().status, game::读档结果::可用);
  // A file the player made private keeps that choice.
  ASSERT_EQ(chmod(save_file().c_str(), 0600), 0);
  ASSERT_TRUE(main()->保存());
  ASSERT_EQ(stat(save_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A save the player made read-only stays so after a load and the next auto-save.
TEST_F(LoadGuardTest, AReadOnlySaveStaysReadOnlyAfterTheNextAutoSave) {
  ASSERT_TRUE(main()->保存());
  game::等待存档写完();
  ASSERT_EQ(chmod(save_file().c_str(), 0400), 0);
  ASSERT_TRUE(main()->加载());
  step();
  const std::string loaded = DataFolder::get(save_file());
  run_seconds(2);
  main()->_on_自动保存定时_timeout();
  game::等待存档写完();
  EXPECT_NE(DataFolder::get(save_file()), loaded) << "the auto-save wrote";
  struct stat st {};
  ASSERT_EQ(stat(save_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0400u);
}

// A damaged side file stays on disk as it is, its defaults (or the flags before it) stand, and the
// player is told once, however often it is read again: the settings and the new-game file at the
// start, the achievements at a load.
TEST_F(LoadGuardTest, ADamagedSideFileIsToldOnceAndKept) {
  struct Row {
    const char* file;
    const char* word;
    bool read_at_load;
  };
  const Row rows[] = {{game::Yin::kSettingsFile, game::k设置无法读取, false},
                      {game::Lan::kNewGameFile, game::k新游戏记录无法读取, false},
                      {game::kAchievementFile, game::k成就无法读取, true}};
  const std::string junk = "[[[ 不是设置 \x01 = ";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ASSERT_TRUE(main()->保存());
    game::等待存档写完();
    DataFolder::put(data_.file(row.file), junk);
    auto read_again = [&] {
      restart(5);
      step(2);
      if (row.read_at_load) {
        ASSERT_TRUE(main()->加载());
        step(2);
      }
    };
    read_again();
    EXPECT_EQ(main()->当前提示词(), row.read_at_load ? std::string("存档已加载，") + row.word : std::string(row.word));
    EXPECT_EQ(DataFolder::get(data_.file(row.file)), junk) << "the file stays as it is";
    read_again();
    EXPECT_EQ(main()->当前提示词().find(row.word), std::string::npos) << "told once";
    EXPECT_EQ(DataFolder::get(data_.file(row.file)), junk);
    fs::remove(data_.file(row.file));
  }
}

TEST(LoadGuardStart, TemporariesOfAKilledWriteGoAtTheNextStart) {
  DataFolder data;
  const fs::path stale = data.file(".游戏存档.tmp-999999-3");  // no such process
  const fs::path live = data.file(".设置.cfg.tmp-" + std::to_string(getpid()) + "-0");
  const fs::path other = data.file(".notes.tmp-x");
  for (auto& p : {stale, live, other}) DataFolder::put(p, "half a file");
  eng::SceneTree tree;
  game::构建世界(tree);
  tree.step(1.0 / 60);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live)) << "a running game may be writing it";
  EXPECT_TRUE(fs::exists(other));
}

// The small files in odd shapes: a pipe (never waited on) and a huge sparse file read as damaged.
TEST(LoadGuardStart, PipesAndHugeSmallFilesReadAsDamaged) {
  for (const char* shape : {"pipe", "huge"}) {
    SCOPED_TRACE(shape);
    DataFolder data;
    for (const char* name : {game::Yin::kSettingsFile, game::kAchievementFile, game::Lan::kNewGameFile}) {
      const fs::path p = data.file(name);
      if (std::string(shape) == "pipe") {
        ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
      } else {
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t{1} << 40), 0);  // 1 TiB, sparse
        ::close(fd);
      }
    }
    eng::SceneTree tree;
    game::世界 w = game::构建世界(tree);
    tree.step(1.0 / 60);
    EXPECT_EQ(w.yin->音乐音量, game::Yin::kDefaultMusic);
    EXPECT_EQ(w.yin->音效音量, game::Yin::kDefaultEffects);
    EXPECT_FALSE(game::读成就文件());
    EXPECT_TRUE(w.lan->新游戏);
  }
}

}  // namespace

// Each crafted file that a load takes, at the edges of what it takes: the world it gives runs, is
// saved, and that save loads again (a file the game accepts never leads to one it refuses).
TEST_F(LoadGuardTest, EveryFileALoadTakesSavesIntoOneItTakesAgain) {
  const std::string unit_key(game::k01号范围法修预制);
  const double left = game::存档可信范围().position.x, top = game::存档可信范围().position.y;
  struct Row {
    const char* name;
    std::function<void(json&)> edit;
  };
  const Row rows[] = {
      {"as saved", [](json&) {}},
      {"a unit nested as a save writes it", [&](json& w) { entry_of(w, unit_key)["parent"] = "单位根节点"; }},
      {"a unit at the far corner of the world",
       [&](json& w) { entry_of(w, unit_key)["state"]["position"] = {kExtentRight - 1, top + 1}; }},
      {"a unit at the near corner", [&](json& w) { entry_of(w, unit_key)["state"]["position"] = {left, top}; }},
      {"a monster turned a million times", [](json& w) { entry_of(w, game::k怪物01)["state"]["rotation"] = 1e6; }},
      {"a unit's search radius at its bound", [&](json& w) { entry_of(w, unit_key)["state"]["fields"]["搜索半径"] = 1e5; }},
      {"a health stage of 200", [&](json& w) { entry_of(w, unit_key)["state"]["fields"]["血量百分比"] = 200; }},
      {"the fastest cloud at the edge of its room",
       [](json& w) {
         json& c = entry_of(w, kCloud);
         c["state"]["fields"]["移动速度"] = 100.0;
         c["state"]["fields"]["已移动距离"] = 0.0;
         c["state"]["position"] = {kExtentRight - 1000 - 2 * 100 - 1, 0.0};
       }},
      {"a cloud past its way", [](json& w) { entry_of(w, kCloud)["state"]["fields"]["已移动距离"] = 9000.0; }},
      {"a bird with the rest of its way up to the edge",
       [](json& w) {
         json& b = entry_of(w, kBird);
         b["state"]["position"] = {kExtentRight - 300 - 29, 0.0};
         b["state"]["fields"]["移动方向"] = 1;
         b["state"]["fields"]["已移动距离"] = game::飞鸟::目标距离 - 300;
       }},
      {"a bird past its way", [](json& w) { entry_of(w, kBird)["state"]["fields"]["已移动距离"] = 1e9; }},
  };
  const json good = saved();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(put_edited(good, row.edit));
    ASSERT_TRUE(main()->加载()) << "the crafted file is one a load takes";
    step();
    // Long enough for the fastest cloud and the bird at the edge to go their whole ways.
    run_seconds(15);
    ASSERT_TRUE(main()->保存());
    game::等待存档写完();
    game::主场景* before = main();
    EXPECT_TRUE(main()->加载()) << "its save is taken again";
    step();
    EXPECT_NE(main(), before);
    EXPECT_FALSE(fs::exists(aside_file()));
  }
}

// A load takes a parent only by the path a save writes, names joined by "/": so no node the game
// makes (any prefab, any part of one) may hold a "/" or be named "." or "..", or its saved objects
// could not be found again.
TEST_F(LoadGuardTest, EveryNodeAPrefabMakesHasANameAPathCanReach) {
  std::function<void(const eng::Node&, const std::string&)> walk = [&](const eng::Node& n, const std::string& key) {
    const std::string& name = n.name();
    EXPECT_TRUE(!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..")
        << key << ": a node named \"" << name << "\"";
    for (auto& c : n.children()) walk(*c, key);
  };
  const std::vector<std::string> keys = eng::PrefabRegistry::instance().keys();
  ASSERT_GT(keys.size(), 20u);
  for (const std::string& key : keys) {
    if (key.starts_with("测试/")) continue;  // the tests' own stand-ins
    std::unique_ptr<eng::Node> n = eng::instantiate(key);
    ASSERT_NE(n, nullptr) << key;
    walk(*n, key);
  }
  walk(*main(), "the main scene");
}

namespace {
// A saved object of no kind the game counts apart, telling how often it was made (a load makes
// objects on its helper threads, so the tally is atomic).
std::atomic<int> g计数物做了 = 0;
struct 计数物 : eng::Node2D {
  计数物() : eng::Node2D("计数物") { ++g计数物做了; }
};
constexpr const char* k计数物 = "测试/计数物";
}  // namespace

// A file holding more objects of a kind than a world ever holds is refused with a message before any
// of them is made; one at the cap loads.
TEST_F(LoadGuardTest, AFileHoldingMoreThanAWorldCanIsRefusedBeforeAnythingIsMade) {
  eng::PrefabRegistry::instance().add(k计数物, [] { return std::make_unique<计数物>(); });
  const std::string unit_key(game::k01号范围法修预制);
  // The unit limit and the limit of monsters beside it: far short of twice the unit limit.
  const size_t unit_cap = game::存档单位上限();
  EXPECT_EQ(unit_cap, static_cast<size_t>(lan().全局单位数量限制 + lan().全局怪物数量限制));
  // The file with `n` more copies of the first entry of `prefab` (or of a 计数物).
  auto more = [&](std::string prefab, size_t n) {
    return [=](json& w) {
      json copy;
      if (prefab == k计数物) {
        copy = json{{"prefab", k计数物}, {"parent", "单位根节点"}, {"index", 0}, {"name", ""},
                    {"state", {{"marks", {{eng::kDynamicMark, 1}}}, {"fields", json::object()}}}};
      } else {
        copy = entry_of(w, prefab);
      }
      for (size_t i = 0; i < n; ++i) w["nodes"].push_back(copy);
    };
  };
  // The file with `n` more of each prototype listed, made from a cloud's entry.
  auto prototypes = [&](std::vector<std::pair<std::string_view, size_t>> kinds) {
    return [=](json& w) {
      json copy = entry_of(w, kCloud);
      copy["state"]["fields"] = json::object();
      for (const auto& [key, n] : kinds) {
        copy["prefab"] = key;
        for (size_t i = 0; i < n; ++i) w["nodes"].push_back(copy);
      }
    };
  };
  namespace 原型 = game::原型;
  const json good = saved();
  auto count_in = [&](std::string_view prefab) {
    size_t n = 0;
    for (const json& e : good["nodes"]) n += e["prefab"] == prefab;
    return n;
  };
  size_t units = 0;
  for (const json& e : good["nodes"]) units += e["prefab"] == unit_key || e["prefab"] == game::k怪物01;
  struct Row {
    const char* name;
    std::function<void(json&)> edit;
    const char* why;  // how the refusal begins; nullptr: taken
  };
  const Row rows[] = {
      {"units one past their cap", more(unit_key, unit_cap + 1 - units), "the save holds "},
      {"units at their cap", more(unit_key, unit_cap - units), nullptr},
      {"clouds past what the sky makes", more(kCloud, 1001 - count_in(kCloud)), "the save holds 1001 of "},
      {"birds past what the sky makes", more(kBird, 2001 - count_in(kBird)), "the save holds 2001 of "},
      {"other objects past their cap", more(k计数物, 5001), "the save holds 5001 other objects"},
      {"clouds at their cap", more(kCloud, 1000 - count_in(kCloud)), nullptr},
      {"other objects at their cap", more(k计数物, 5000), nullptr},
      // Each kind of the earlier scenes' prototypes within its own cap, and all of them within theirs.
      {"prototypes at their cap together",
       prototypes({{原型::k像素地图UI预制, 原型::k地图块上限}, {原型::k邪修预制, 原型::k每种原型上限}, {原型::k罡风预制, 原型::k每种原型上限},
                   {原型::k蓝方预制, 原型::k原型合计上限 - 原型::k地图块上限 - 2 * 原型::k每种原型上限}}),
       nullptr},
      {"prototypes one past their cap together",
       prototypes({{原型::k像素地图UI预制, 原型::k地图块上限}, {原型::k邪修预制, 原型::k每种原型上限}, {原型::k罡风预制, 原型::k每种原型上限},
                   {原型::k蓝方预制, 原型::k原型合计上限 - 原型::k地图块上限 - 2 * 原型::k每种原型上限}, {原型::k靶子预制, 1}}),
       "the save holds 9 of 原型 together"},
      {"a kind of prototype one past its cap", prototypes({{原型::k罡风预制, 原型::k每种原型上限 + 1}}), "the save holds 3 of 原型/罡风"},
      {"map blocks one past their cap", prototypes({{原型::k像素地图UI预制, 原型::k地图块上限 + 1}}), "the save holds 4 of 原型/像素地图UI"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(put_edited(good, row.edit));
    game::读档结果 r = game::读取世界存档();
    ASSERT_EQ(r.status, game::读档结果::可用) << r.why;
    g计数物做了 = 0;
    std::string why;
    const std::unique_ptr<game::主场景> scene = game::由存档构建主场景(r.数据, &why);
    if (row.why) {
      EXPECT_EQ(scene, nullptr);
      EXPECT_EQ(why.substr(0, std::strlen(row.why)), row.why) << why;
      EXPECT_LE(g计数物做了.load(), 1) << "nothing of the file is made (one is, once, to learn its kind)";
    } else {
      EXPECT_NE(scene, nullptr) << why;
    }
  }
  // The refusal reaches the player as any other.
  ASSERT_TRUE(put_edited(good, rows[0].edit));
  game::主场景* before = main();
  EXPECT_FALSE(main()->加载());
  step();
  EXPECT_EQ(main(), before);
  EXPECT_EQ(main()->当前提示词(), "存档无法读取");
}

namespace {
// The toolbar's selection of a 天降 entry: its spawn key and kind.
void 选中天降(int 键, bool 怪物类) {
  game::Lan& l = game::lan();
  l.关闭所有按钮选项();
  l.生成数字 = 键;
  l.生成怪物单位 = 怪物类;
  l.生成一次性伤害 = !怪物类;
}
}  // namespace

// A flood of presses with a gift selected stops where a save still loads: once the world holds what
// a save may, every kind of the 天降 tab places nothing more and says so, and the world saves into a
// file its load takes, object for object.
TEST_F(LoadGuardTest, AFloodOfPlacementsStopsWhereASaveStillLoads) {
  game::单位根节点* spawner = game::当前单位根节点();
  ASSERT_NE(spawner, nullptr);
  const std::string chest = "已完成人物/杂项单位/灵石宝箱";
  选中天降(16, true);
  size_t pressed = 0;
  for (; pressed < 6000 && spawner->最近提示词 != "当前世界生灵过多..."; ++pressed) {
    const eng::Vec2 at{-400.f + float(pressed % 60) * 55.f, -800.f + float(pressed / 60 % 50) * 30.f};
    spawner->处理按下(at, at);
    if (pressed % 25 == 24) step();  // a wheel spun fast: many presses a frame
  }
  EXPECT_EQ(spawner->最近提示词, "当前世界生灵过多...") << "after " << pressed << " presses";
  EXPECT_GT(count_prefab(chest), 3000u);
  // Every other kind of the tab is held back too (in the same frame: the world's own doings, a
  // chest opened, may make room in the next).
  const struct {
    int 键;
    bool 怪物类;
  } kinds[] = {{19, true}, {21, true}, {22, true}, {27, false}, {28, false}, {38, false}, {10, false}, {12, false}};
  const std::map<std::string_view, size_t> before = eng::count_packed(*main());
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.键);
    选中天降(k.键, k.怪物类);
    spawner->最近提示词.clear();
    spawner->处理按下({500, 300}, {500, 300});
    EXPECT_EQ(spawner->最近提示词, "当前世界生灵过多...");
  }
  EXPECT_EQ(eng::count_packed(*main()), before);
  step();
  const size_t chests = count_prefab(chest);
  ASSERT_TRUE(main()->保存());
  game::等待存档写完();
  const size_t saved_objects = eng::pack_nodes(*main()).size();
  ASSERT_TRUE(main()->加载());
  step();
  EXPECT_FALSE(fs::exists(aside_file()));
  EXPECT_EQ(count_prefab(chest), chests);
  EXPECT_EQ(eng::pack_nodes(*main()).size(), saved_objects);
}

// The camera swiped far past its bounds is saved within them, and a file that holds it far away
// loads with the view brought back: where the view was never costs the world.
TEST_F(LoadGuardTest, ACameraSwipedOffTheMapSavesAndLoads) {
  auto* cam = main()->get<eng::Node2D>("Camera2D");
  ASSERT_NE(cam, nullptr);
  cam->position = {7485, -40};
  ASSERT_TRUE(main()->保存());
  game::等待存档写完();
  const json written = game::读取世界存档().json();
  const json& at = written["parts"]["Camera2D"]["position"];
  EXPECT_EQ(game::相机::超出量({at[0].get<float>(), at[1].get<float>()}), (eng::Vec2{}));
  ASSERT_TRUE(main()->加载());
  step();
  cam = main()->get<eng::Node2D>("Camera2D");
  EXPECT_EQ(game::相机::超出量(cam->position), (eng::Vec2{}));
}

// A world whose own load would refuse it is not written: the save says "存档失败", the last good
// file stays as it was and nothing is put aside.
TEST_F(LoadGuardTest, AWorldItsLoadWouldRefuseIsNotWritten) {
  ASSERT_TRUE(main()->保存());
  game::等待存档写完();
  const std::string good = DataFolder::get(save_file());
  auto* u = unit();
  ASSERT_NE(u, nullptr);
  struct Row {
    const char* name;
    std::function<void()> 破, 复;
  };
  const double hp = u->血量;
  const eng::Vec2 where = u->position;
  const std::string name = u->角色名;
  const eng::Vec2i off_map{game::kMapCells.position.x - 257, 0};  // past the room for painting off the edge
  const eng::Color tint = u->modulate;
  const game::离世状态 state = u->离世;
  const std::string bought = u->选中物品, node_name = u->name();
  const Row rows[] = {
      {"a living unit at no health", [&] { u->血量 = -5; }, [&] { u->血量 = hp; }},
      {"a unit far off the world", [&] { u->position = {1e7f, 0}; }, [&] { u->position = where; }},
      {"a unit without a name", [&] { u->角色名.clear(); }, [&] { u->角色名 = name; }},
      {"a wall painted off the map's bounds", [&] { main()->墙体层()->set_cell(off_map, 6); },
       [&] { main()->墙体层()->erase_cell(off_map); }},
      {"a unit named as a part of the spawner", [&] { u->set_name("检测势力存在"); }, [&] { u->set_name(node_name); }},
      {"a text longer than a load takes", [&] { u->选中物品.assign(eng::FieldCodec<std::string>::kMaxText + 1, 'x'); },
       [&] { u->选中物品 = bought; }},
      {"a tint that is no number", [&] { u->modulate.g = std::nanf(""); }, [&] { u->modulate = tint; }},
      {"a state out of its range", [&] { u->离世 = static_cast<game::离世状态>(200); }, [&] { u->离世 = state; }},
      {"more marks than a load takes",
       [&] {
         for (size_t i = 0; i < eng::kMaxSavedMarks; ++i) u->set_mark("记号" + std::to_string(i));
       },
       [&] {
         for (size_t i = 0; i < eng::kMaxSavedMarks; ++i) u->remove_mark("记号" + std::to_string(i));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.破();
    EXPECT_FALSE(main()->保存());
    game::等待存档写完();
    EXPECT_EQ(main()->当前提示词(), game::k存档失败);
    EXPECT_EQ(DataFolder::get(save_file()), good);
    EXPECT_FALSE(fs::exists(aside_file()));
    row.复();
  }
  EXPECT_TRUE(main()->保存());
}

// A refused load's word stays on show while the pointer rests off the map (the camera looking
// past its edge), instead of giving way at once to "当前位置有限制".
TEST_F(LoadGuardTest, ARefusedLoadsWordStaysWhileThePointerIsOffTheMap) {
  DataFolder::put(save_file(), "not a world");
  auto* cam = main()->get<eng::Node2D>("Camera2D");
  ASSERT_NE(cam, nullptr);
  cam->position = {7485, 0};
  EXPECT_FALSE(main()->加载());
  eng::InputEvent motion;
  motion.type = eng::InputEvent::Type::MouseMotion;
  motion.position = {5, 5};
  tree().dispatch_input(motion);
  EXPECT_EQ(main()->当前提示词(), "存档无法读取");
  run_seconds(2.0);
  cam->position = {7485, 0};
  tree().dispatch_input(motion);
  EXPECT_EQ(main()->当前提示词(), "当前位置有限制") << "and the rule holds again once it was read";
}

// However many refused files are already put aside, the next goes beside them, never over one, and
// the save slot is free for the next save.
TEST_F(LoadGuardTest, TheHundredthRefusedFileIsPutAsideToo) {
  for (int i = 1; i <= 99; ++i) DataFolder::put(aside_file(i), "kept " + std::to_string(i));
  DataFolder::put(save_file(), "not a world");
  EXPECT_FALSE(main()->加载());
  EXPECT_FALSE(fs::exists(save_file()));
  EXPECT_EQ(DataFolder::get(aside_file(100)), "not a world");
  EXPECT_EQ(DataFolder::get(aside_file(99)), "kept 99");
}

// The shared texts are lines of the units' logs, each written only when a log holds it: a file
// listing more of them than its units' logs keep is refused before a line of them is made, however
// far it stays below what a full world may list.
TEST_F(LoadGuardTest, AFileListingMoreTextsThanItsUnitsLogsHoldIsRefused) {
  const json good = saved();
  size_t units = 0;
  for (const json& e : good["nodes"]) {
    const std::unique_ptr<eng::Node> n = eng::instantiate(e["prefab"].get<std::string>());
    units += dynamic_cast<game::UnitBase*>(n.get()) != nullptr;
  }
  ASSERT_GT(units, 0u);
  const size_t listed = good["texts"].size(), most = units * game::生平日志::上限;
  ASSERT_LT(listed, most);
  for (const size_t n : {most, most + 1}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(put_edited(good, [&](json& w) {
      for (size_t i = listed; i < n; ++i) w["texts"].push_back("第" + std::to_string(i) + "行");
    }));
    game::读档结果 r = game::读取世界存档();
    ASSERT_EQ(r.status, game::读档结果::可用) << r.why;
    std::string why;
    const std::unique_ptr<game::主场景> scene = game::由存档构建主场景(r.数据, &why);
    if (n == most) {
      EXPECT_NE(scene, nullptr) << why;
    } else {
      EXPECT_EQ(scene, nullptr);
      EXPECT_NE(why.find("texts, more than its"), std::string::npos) << why;
    }
  }
}

// The scene's own parts, the objects' birth flags and the logs' shared texts are taken as the game
// writes them or not at all: a part's field of another kind would leave the scene as shipped (a
// root's 已初始化 of 7 starts a new world over the saved one), an object's would have it born again,
// and a table that is not one of texts would leave every log empty; the next save would keep each. Each such file is refused, and the running world stays.
TEST_F(LoadGuardTest, PartsSharedTextsAndBirthFlagsOfTheWrongKindAreRefused) {
  const std::string unit_key(game::k01号范围法修预制);
  auto part_field = [](const char* part, const char* key, json v) {
    return [=](json& w) { w["parts"][part]["fields"][key] = v; };
  };
  const std::string root_refused = "scene part: a saved field of the main scene of the wrong kind";
  struct Row {
    const char* name;
    std::function<void(json&)> edit;
    std::string why;  // how the refusal begins
  };
  const Row rows[] = {
      {"the root's 已初始化 as 7", part_field("", "已初始化", 7), root_refused},
      {"the root's 已初始化 as \"12\"", part_field("", "已初始化", "12"), root_refused},
      {"the root's auto-save switch as 0", part_field("", "自动存档开关", 0), root_refused},
      {"the spawner's faction choice as 7", part_field("单位根节点", "一号势力已选择", 7),
       "scene part: a saved field of 单位根节点 of the wrong kind"},
      {"the UI's year as text", part_field("UI", "储存年份", "12"), "scene part: a saved field of UI of the wrong kind"},
      {"the UI's state as a number", [](json& w) { w["parts"]["UI"] = 5; }, "scene part: a saved field of UI of the wrong kind"},
      // An object's 已初始化 of another kind would have it born again, its rolls made afresh.
      {"a cloud's 已初始化 as 7", [](json& w) { entry_of(w, kCloud)["state"]["fields"]["已初始化"] = 7; },
       "saved " + std::string(kCloud) + ": 已初始化"},
      {"a cultivator's 已初始化 as \"12\"", [&](json& w) { entry_of(w, unit_key)["state"]["fields"]["已初始化"] = "12"; },
       "saved " + unit_key + ": 已初始化"},
      {"the texts emptied", [](json& w) { w["texts"] = json::array(); }, "saved "},
      {"texts of numbers", [](json& w) { for (json& t : w["texts"]) t = 3; }, "the save's shared texts are damaged"},
      {"the texts as a map", [](json& w) { w["texts"] = json::object(); }, "the save's shared texts are damaged"},
      {"a log's line past the table",
       [&](json& w) { entry_of(w, unit_key)["state"]["fields"]["日志记录数组"].push_back(w["texts"].size()); },
       "saved " + unit_key + ": 日志记录数组"},
  };
  const json good = saved();
  ASSERT_FALSE(good["texts"].empty());
  json probe = good;
  ASSERT_FALSE(entry_of(probe, unit_key)["state"]["fields"]["日志记录数组"].empty()) << "a log to number past the table";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(put_edited(good, row.edit));
    game::读档结果 r = game::读取世界存档();
    ASSERT_EQ(r.status, game::读档结果::可用) << r.why;
    std::string why;
    EXPECT_EQ(game::由存档构建主场景(r.数据, &why), nullptr);
    EXPECT_EQ(why.substr(0, row.why.size()), row.why) << why;
    if (std::string_view(row.name) == "the texts emptied") {
      EXPECT_NE(why.find("日志记录数组"), std::string::npos) << why;
    }
    game::主场景* before = main();
    EXPECT_FALSE(main()->加载());
    step();
    EXPECT_EQ(main(), before) << "the running world stays";
    fs::remove(aside_file());
  }
}

// A root whose 已初始化 is missing, or false, is still a saved world: the load takes the reload path and
// the start-up scatters no new sky, monsters or birds over what the file holds.
TEST_F(LoadGuardTest, AWorldFromAFileStartsAsALoadedWorld) {
  const json good = saved();
  auto count = [&](std::string_view prefab) {
    size_t n = 0;
    for (const json& e : good["nodes"]) n += e["prefab"] == prefab;
    return n;
  };
  const size_t clouds = count(kCloud), birds = count(kBird), monsters = count(game::k怪物01);
  for (const json& root : {json::object(), json{{"已初始化", false}}}) {
    SCOPED_TRACE(root.dump());
    ASSERT_TRUE(put_edited(good, [&](json& w) {
      json& f = w["parts"][""]["fields"];
      f.erase("已初始化");
      f.update(root);
    }));
    ASSERT_TRUE(main()->加载());
    step();
    EXPECT_EQ(main()->当前提示词(), "存档已加载");
    EXPECT_TRUE(main()->已初始化);
    EXPECT_EQ(count_prefab(kCloud), clouds);
    EXPECT_EQ(count_prefab(kBird), birds);
    EXPECT_EQ(count_prefab(std::string(game::k怪物01)), monsters);
  }
}

namespace {
// The saved fields of the first object of `prefab`, or of the scene part `part` (a key of "parts").
json& fields_of(json& w, std::string_view prefab) {
  if (auto it = w["parts"].find(std::string(prefab)); it != w["parts"].end()) return (*it)["fields"];
  for (auto& e : w["nodes"])
    if (e["prefab"] == prefab) return e["state"]["fields"];
  ADD_FAILURE() << "no saved " << prefab;
  static json none;
  return none;
}
}  // namespace

// A world with a sect (its hall, the spawner's founder entry) and a fire on the ground besides the
// fixture's cultivator, clouds, shadows and birds: something of every kind whose fields are held.
class HeldFieldsTest : public LoadGuardTest {
 public:
  void SetUp() override {
    LoadGuardTest::SetUp();
    game::单位根节点* spawner = game::当前单位根节点();
    ASSERT_NE(spawner, nullptr);
    spawner->生成单位(2, {1500, 300});  // far from any hall: founds faction one
    spawner->生成一次性伤害(10, {1400, 500});
    step();
    ASSERT_EQ(count_prefab(std::string(game::k建筑主建筑预制体)), 1u);
  }
};

// Each field the objects' own update steps on, set to a value the game never writes: the file is
// refused; set to one the game writes (at the edge of what it writes where it has one): it loads.
TEST_F(HeldFieldsTest, AFieldOutsideWhatTheGameWritesRefusesTheFile) {
  const std::string unit_key(game::k01号范围法修预制);
  const std::string hall(game::k建筑主建筑预制体);
  const game::流派档案& school = unit()->档案();
  const int best_weapon = school.武器数据().表.empty() ? school.武器攻击力值 : school.武器数据().表.back().攻击力值;
  struct Row {
    std::string prefab;  // or the scene part
    json bad, good;      // fields set over the saved ones
  };
  const Row rows[] = {
      {kCloud, {{"移动方向", 1001}}, {{"移动方向", -1}, {"已移动距离", 1000.0}}},
      {kCloud, {{"移动方向", 0}}, {{"移动方向", 1}, {"已移动距离", 1000.0}}},
      {kCloud, {{"随机祥云", art::kCloudCount}}, {{"随机祥云", art::kCloudCount - 1}}},
      {"地图场景/阴影场景", {{"随机祥云", -1}}, {{"随机祥云", 0}}},
      {kBird, {{"移动方向", 2}}, {{"移动方向", -1}, {"已移动距离", game::飞鸟::目标距离}}},
      {unit_key, {{"资质", 50}}, {{"资质", 106}}},
      {unit_key, {{"稳妥起见", -1}}, {{"稳妥起见", 0}}},
      {unit_key, {{"稳妥起见", 6}}, {{"稳妥起见", 5}}},
      {unit_key, {{"找不到家", 21}}, {{"找不到家", 20}}},
      {unit_key, {{"破阶丹加成", 102}}, {{"破阶丹加成", 101}}},
      {unit_key, {{"灵根突破次数", -1}}, {{"灵根突破次数", 9}}},
      {unit_key, {{"武器攻击力值", -2000000000}}, {{"武器攻击力值", best_weapon}}},
      {unit_key, {{"法袍防御值", 1000000}}, {{"法袍防御值", game::法袍表.back().防御值}}},
      {unit_key, {{"法靴防御值", -1}}, {{"法靴防御值", game::法靴表.back().防御值}}},
      {unit_key, {{"戒指血量加成", 1}}, {{"戒指血量加成", 80}}},
      {unit_key, {{"戒指血量加成", 81}}, {{"戒指血量加成", 2}}},
      {hall, {{"门派等级", "魔门"}}, {{"门派等级", "圣地"}}},
      {hall, {{"门派资源", -1}}, {{"门派资源", 0}}},
      {hall, {{"一号和谈执行次数", 7}}, {{"一号和谈执行次数", game::建筑主建筑::最大执行次数 + 1}}},
      {hall, {{"宣战与停战列表", {"甲"}}, {"宣战与停战势力", {9}}}, {{"宣战与停战列表", {"甲"}}, {"宣战与停战势力", {8}}}},
      {"单位根节点", {{"势力单位类型限制", {{"九号势力", 2}}}}, {{"势力单位类型限制", {{"八号势力", 37}}}}},
      {"单位根节点", {{"势力单位类型限制", {{"一号势力", 3}}}}, {{"势力单位类型限制", {{"一号势力", 36}}}}},
      {"一次性伤害场景/火焰", {{"攻击力", -1.0}}, {{"攻击力", 0.0}}},
  };
  const json good = saved();
  for (const Row& row : rows) {
    for (const bool refused : {true, false}) {
      SCOPED_TRACE(row.prefab + (refused ? " " + row.bad.dump() : " " + row.good.dump()));
      ASSERT_TRUE(put_edited(good, [&](json& w) { fields_of(w, row.prefab).update(refused ? row.bad : row.good); }));
      fs::remove(aside_file());
      game::主场景* before = main();
      EXPECT_EQ(main()->加载(), !refused);
      step();
      if (refused) {
        EXPECT_EQ(main(), before) << "the running world stays";
        EXPECT_EQ(main()->当前提示词(), "存档无法读取");
      } else {
        EXPECT_NE(main(), before);
        EXPECT_FALSE(fs::exists(aside_file()));
        EXPECT_TRUE(main()->保存()) << "what a load takes, its save writes";
        game::等待存档写完();
      }
    }
  }
}

// The cloud of the report: a direction of 1001 in the file is refused, and a live cloud that got one
// is not saved (the save says so, and the last good file stays).
TEST_F(LoadGuardTest, ACloudFlyingAThousandAndOneTimesItsSpeedIsNeitherLoadedNorSaved) {
  const json good = saved();
  ASSERT_TRUE(put_edited(good, [](json& w) { entry_of(w, kCloud)["state"]["fields"]["移动方向"] = 1001; }));
  EXPECT_FALSE(main()->加载());
  step();
  EXPECT_EQ(main()->当前提示词(), "存档无法读取");
  auto* cloud = dynamic_cast<game::祥云脚本*>(first_of(kCloud));
  ASSERT_NE(cloud, nullptr);
  cloud->移动方向 = 1001;
  EXPECT_FALSE(main()->保存());
  game::等待存档写完();
  EXPECT_EQ(main()->当前提示词(), game::k存档失败);
  cloud->移动方向 = -1;
  EXPECT_TRUE(main()->保存());
}

// A world loaded with its counters at the edges of what a load takes lives on for ten minutes of
// its time, and every minute of it saves: nothing it holds drifts, counts or ages into what its own
// load refuses.
TEST_F(HeldFieldsTest, ALoadedWorldSteppedForTenMinutesStillSaves) {
  game::单位根节点* spawner = game::当前单位根节点();
  for (int i = 0; i < 6; ++i) spawner->生成单位(2, {1500.f + 30.f * float(i), 320});  // members of the sect
  spawner->生成怪物单位(7, {900, 600});
  run_seconds(5);
  const std::string unit_key(game::k01号范围法修预制);
  ASSERT_TRUE(put_edited(saved(), [&](json& w) {
    fields_of(w, unit_key).update({{"找不到家", 20}, {"稳妥起见", 0}, {"破阶丹加成", 101}, {"性格", "谨慎"}});
    fields_of(w, std::string(game::k建筑主建筑预制体)).update({{"一号和谈执行次数", game::建筑主建筑::最大执行次数 + 1}});
  }));
  ASSERT_TRUE(main()->加载());
  step();
  for (int minute = 1; minute <= 10; ++minute) {
    SCOPED_TRACE(minute);
    run_seconds(60);
    ASSERT_TRUE(main()->保存()) << main()->当前提示词();
    game::等待存档写完();
  }
  EXPECT_TRUE(main()->加载()) << "and the last of them loads";
}
