// Save, load, auto-save and achievements: what comes back, what does not, and the files that are
// refused without touching the running world or any flag.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <set>
#include <unistd.h>

#include "engine/config_file.h"
#include "engine/dict_store.h"
#include "engine/world_file.h"
#include "game/world/ambience.h"
#include "game/monsters/birds.h"
#include "game/monsters/kinds.h"
#include "game/monsters/monster.h"
#include "game/assembly/save_load.h"
#include "game/assembly/spawner.h"
#include "game/world/terrain.h"
#include "game/world/world_navigation.h"
#include "world_fixture.h"

using eng::Vec2;
using eng::Vec2i;
using json = nlohmann::json;

namespace {
constexpr const char* kCloud = "地图场景/祥云场景";
constexpr const char* kShadow = "地图场景/阴影场景";

// Something in flight: never marked, so never saved.
class Projectile : public eng::Node2D {
 public:
  Projectile() : eng::Node2D("远程伤害") {}
};

std::vector<game::怪物单位*> monsters(eng::SceneTree& t) {
  std::vector<game::怪物单位*> out;
  for (eng::Node* n : t.members("紫色飞行怪物"))
    if (auto* m = dynamic_cast<game::怪物单位*>(n)) out.push_back(m);
  return out;
}
}  // namespace

class SaveLoadTest : public WorldTest {
 protected:
  void SetUp() override { start(); }
  std::filesystem::path save_file() const { return data_.file(game::kWorldSaveFile); }
  std::filesystem::path achievement_file() const { return data_.file(game::kAchievementFile); }
  // Presses the load button and lets the frame end (the scene change happens there).
  bool load() {
    const bool r = main()->加载();
    step();
    return r;
  }
  void set_achievements(bool v) {
    lan().达成筑基成就 = lan().达成金丹成就 = lan().达成元婴成就 = lan().达成化神成就 = v;
  }
  std::vector<bool> achievements() {
    return {lan().达成筑基成就, lan().达成金丹成就, lan().达成元婴成就, lan().达成化神成就};
  }
  // Bare ground under `cells`, and snow in the brush.
  void clear_for_walls(std::initializer_list<Vec2i> cells) {
    for (Vec2i c : cells) {
      main()->墙体层()->erase_cell(c);
      main()->装饰图层()->erase_cell(c);
    }
    main()->_on_选择雪地_pressed();
  }
};

TEST_F(SaveLoadTest, SaveThenPaintThenLoadForgetsThePaint) {
  const Vec2i saved_cell{20, 20}, later_cell{60, 20};
  clear_for_walls({saved_cell, later_cell});
  main()->add_wall(saved_cell);
  run_seconds(0.3);
  ASSERT_TRUE(main()->保存());
  EXPECT_EQ(main()->当前提示词(), "存档中请稍等..");
  main()->_on_选择高峰_pressed();
  main()->add_wall(later_cell);
  run_seconds(0.3);
  ASSERT_TRUE(load());
  EXPECT_EQ(main()->墙体层()->get_cell_source_id(later_cell), -1);
  EXPECT_EQ(main()->墙体层()->get_cell(saved_cell), (eng::TileCell{game::地形::雪地, game::kLasting}));
  EXPECT_EQ(main()->当前提示词(), "存档已加载");
  EXPECT_FALSE(lan().地块已选择) << "the brush is put down by the start-up";
}

TEST_F(SaveLoadTest, APaintBetweenTwoSavesIsInTheSecond) {
  const Vec2i first{20, 20}, second{60, 20}, after{100, 20};
  clear_for_walls({first, second, after});
  main()->add_wall(first);
  run_seconds(0.3);
  ASSERT_TRUE(main()->保存());
  main()->add_wall(second);
  run_seconds(0.3);
  ASSERT_TRUE(main()->保存());
  main()->add_wall(after);
  run_seconds(0.3);
  ASSERT_TRUE(load());
  for (Vec2i c : {first, second}) EXPECT_EQ(main()->墙体层()->get_cell(c), (eng::TileCell{game::地形::雪地, game::kLasting}));
  EXPECT_EQ(main()->墙体层()->get_cell_source_id(after), -1);
}

TEST_F(SaveLoadTest, EverySavedObjectComesBackWithItsFields) {
  run_seconds(1.0);
  auto ms = monsters(tree());
  ASSERT_EQ(ms.size(), 10u);
  ms[0]->血量 = 37.5;
  ms[1]->当前境界 = "筑基";
  ms[2]->总灵石 = 999;
  // An object in flight and a floating number are not part of the world.
  main()->单位根节点()->make_child<Projectile>();
  main()->单位根节点()->add_child_node(eng::instantiate("一次性伤害场景/伤害飘字/float"));
  main()->自动存档开关 = main()->自动存档状态 = false;
  // Saved object states, keyed by prefab and position.
  auto snapshot = [&] {
    std::multiset<std::string> out;
    const json packed = game::打包世界(*main());  // kept alive for the loop
    for (auto& e : packed["nodes"]) {
      json s = e["state"];
      s["marks"].erase("LOD_ID");  // an object's own id: a new one after the load
      if (e["prefab"] == game::k飞鸟预制体) s.erase("modulate");  // a bird fades in again at start-up
      out.insert(e["prefab"].get<std::string>() + e["parent"].get<std::string>() + s.dump());
    }
    return out;
  };
  const auto before = snapshot();
  const size_t clouds = count_prefab(kCloud), shadows = count_prefab(kShadow),
               birds = count_prefab(game::k飞鸟预制体), mons = count_prefab(game::k怪物01);
  ASSERT_TRUE(main()->保存());
  ASSERT_TRUE(load());
  EXPECT_EQ(count_prefab(game::k怪物01), mons) << "a loaded world scatters no monsters";
  EXPECT_EQ(count_prefab(kCloud), clouds) << "a loaded world keeps its own scenery";
  EXPECT_EQ(count_prefab(kShadow), shadows);
  EXPECT_EQ(count_prefab(game::k飞鸟预制体), birds) << "a loaded world keeps its own birds and adds none";
  EXPECT_EQ(tree().current_scene()->find_child("远程伤害"), nullptr);
  EXPECT_EQ(count_prefab("一次性伤害场景/伤害飘字/float"), 0u);
  EXPECT_FALSE(main()->自动存档开关);
  EXPECT_FALSE(main()->自动存档状态);
  EXPECT_TRUE(main()->已初始化);
  // The objects saved are all there as they were, clouds flying the way they flew, and nothing more.
  std::multiset<std::string> after = snapshot();
  for (const std::string& s : before) {
    auto it = after.find(s);
    ASSERT_NE(it, after.end()) << s.substr(0, 200);
    after.erase(it);
  }
  EXPECT_TRUE(after.empty()) << after.size() << " saved objects more than before, the first "
                             << (after.empty() ? "" : after.begin()->substr(0, 200));
  bool found = false;
  for (auto* m : monsters(tree()))
    if (m->血量 == 37.5) found = true;
  EXPECT_TRUE(found);
  for (auto* m : monsters(tree())) EXPECT_TRUE(m->已初始化 && m->is_in_group("全局单位"));
  for (const char* t : game::k世界定时器) EXPECT_FALSE(main()->世界定时器(t)->is_stopped()) << t;
}

// Worlds saved while some entries still placed the empty marker hold such markers: they load, and
// the marker stays where it stood.
TEST_F(SaveLoadTest, AWorldHoldingTheEmptyMarkerStillLoads) {
  auto* marker = dynamic_cast<eng::Node2D*>(main()->单位根节点()->add_child_node(eng::instantiate(game::k空预制体)));
  ASSERT_NE(marker, nullptr);
  marker->position = {321, 123};
  marker->set_mark(eng::kDynamicMark, 1);
  ASSERT_TRUE(main()->保存());
  ASSERT_TRUE(load());
  ASSERT_EQ(count_prefab(std::string(game::k空预制体)), 1u);
  eng::Node* back = nullptr;
  for (auto& c : main()->单位根节点()->children())
    if (c->prefab_key() == game::k空预制体) back = c.get();
  ASSERT_NE(dynamic_cast<eng::Node2D*>(back), nullptr);
  EXPECT_EQ(dynamic_cast<eng::Node2D*>(back)->position, (Vec2{321, 123}));
}

TEST_F(SaveLoadTest, TheGlobalStateCarriesOverALoadAndTheCounterIsRecounted) {
  ASSERT_TRUE(main()->保存());
  lan().当前全局单位数量 = 123;
  lan().temp_center_grids.push_back({1, 2});
  lan().选中恢复生命 = true;
  ASSERT_TRUE(load());
  EXPECT_EQ(lan().当前全局单位数量, static_cast<int>(monsters(tree()).size()));
  EXPECT_TRUE(lan().temp_center_grids.contains({1, 2}));
  EXPECT_TRUE(lan().选中恢复生命);
}

TEST_F(SaveLoadTest, TheCounterFollowsTheLivingThroughLoadsWithDeaths) {
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(main()->保存());
    ASSERT_TRUE(load());
    // Two deaths after each load: the count goes down by two, and the next load counts what lives.
    auto ms = monsters(tree());
    ASSERT_GE(ms.size(), 2u);
    for (int k = 0; k < 2; ++k) ms[k]->take_damage(1e6, nullptr);
    run_seconds(1.0);
    ASSERT_TRUE(main()->保存());
    ASSERT_TRUE(load());
    EXPECT_EQ(lan().当前全局单位数量, static_cast<int>(monsters(tree()).size())) << "round " << round;
  }
  EXPECT_GE(lan().当前全局单位数量, 0);
}

// The world a load replaces is freed over the frames after the load, and from the load on nothing
// of it is found: not by id, not among the neighbours, not in anyone's way. It stands exactly where
// the loaded world stands, so a walker of the old world left in the lists would be met at once.
TEST_F(SaveLoadTest, TheReplacedWorldIsOutOfReachWhileItIsFreed) {
  run_seconds(1.0);
  std::vector<eng::ObjectId> old_ids;
  for (game::怪物单位* m : monsters(tree())) old_ids.push_back(m->object_id());
  ASSERT_EQ(old_ids.size(), 10u);
  ASSERT_TRUE(main()->保存());
  tree().set_free_budget(0);  // one part a frame: the old world is long in going
  for (int loads = 1; loads <= 2; ++loads) {
    SCOPED_TRACE(loads == 1 ? "one load" : "a second load while the first's world is still being freed");
    for (int i = 0; i < loads; ++i) ASSERT_TRUE(load());
    ASSERT_GT(tree().parts_to_free(), 0u);
    for (eng::ObjectId id : old_ids) EXPECT_EQ(game::UnitBase::按编号(id), nullptr);
    const auto now = monsters(tree());
    ASSERT_EQ(now.size(), 10u);
    for (game::怪物单位* m : now) {
      ASSERT_TRUE(m->inside_tree());
      for (eng::Node2D* n : lan().spatial_grid.get_nearby_units(m->世界位置(), 400)) EXPECT_TRUE(n->inside_tree());
      for (game::UnitBase* u : m->check_future_collisions()) EXPECT_TRUE(u->inside_tree());
    }
    // The loaded world runs on while the old one goes.
    for (int frames = 0; tree().parts_to_free() > 0 && frames < 100000; ++frames) step();
    EXPECT_EQ(tree().parts_to_free(), 0u);
    EXPECT_EQ(lan().当前全局单位数量, static_cast<int>(monsters(tree()).size()));
    old_ids.clear();
    for (game::怪物单位* m : monsters(tree())) old_ids.push_back(m->object_id());
    ASSERT_TRUE(main()->保存());
  }
}

// Presses on 读档 a frame apart, and two in one frame, while the world each replaced is still being
// freed: no more than the running world and the one loaded are ever alive (the objects counted,
// one settled world being the measure), and the world that stays is the saved one, whole.
TEST_F(SaveLoadTest, FastLoadsKeepNoMoreThanTheRunningWorldAndTheLoadedOne) {
  run_seconds(1.0);
  ASSERT_TRUE(main()->保存());
  ASSERT_TRUE(load());
  for (int frames = 0; tree().parts_to_free() > 0 && frames < 100000; ++frames) step();
  const size_t one_world = eng::Object::live_count();  // the singletons beside it are few
  tree().set_free_budget(0);  // one part a frame: each replaced world is long in going
  for (int press = 0; press < 30; ++press) {
    SCOPED_TRACE(press);
    const int presses = press % 10 == 9 ? 2 : 1;
    for (int p = 0; p < presses; ++p) {
      ASSERT_TRUE(main()->加载());
      EXPECT_EQ(tree().parts_to_free(), 0u) << "the world before went before the saved one was built";
      EXPECT_LE(eng::Object::live_count(), 2 * one_world);
    }
    step();
    ASSERT_GT(tree().parts_to_free(), 0u);
    EXPECT_LE(eng::Object::live_count(), 2 * one_world);
  }
  for (int frames = 0; tree().parts_to_free() > 0 && frames < 100000; ++frames) step();
  EXPECT_LE(eng::Object::live_count(), one_world + one_world / 10);
  ASSERT_EQ(monsters(tree()).size(), 10u);
  for (game::怪物单位* m : monsters(tree())) EXPECT_TRUE(m->inside_tree());
  EXPECT_EQ(lan().当前全局单位数量, static_cast<int>(monsters(tree()).size()));
  EXPECT_EQ(main()->当前提示词(), "存档已加载");
}

TEST_F(SaveLoadTest, LoadWithNoSaveDoesNothing) {
  main()->播放提示词("");
  game::主场景* before = main();
  EXPECT_FALSE(main()->加载());
  EXPECT_FALSE(tree().scene_change_pending());
  step();
  EXPECT_EQ(main(), before);
  EXPECT_EQ(main()->当前提示词(), "");
}

TEST_F(SaveLoadTest, AfterALoadTheWalkersMapFollowsTheLoadedMap) {
  const Vec2i c{100, 0};
  for (int x = -3; x <= 3; ++x)
    for (int y = -3; y <= 3; ++y) main()->墙体层()->erase_cell(c + Vec2i{x, y});
  main()->地图已更改 = true;
  run_seconds(0.6);
  ASSERT_TRUE(main()->保存());
  main()->_on_选择山峰_pressed();
  main()->_on_中_button_down();
  main()->add_wall(c);
  main()->地图已更改 = true;
  run_seconds(0.6);
  auto& nav = game::世界导航::instance()->地图();
  const Vec2 p = main()->墙体层()->map_to_local(c);
  ASSERT_GT(nav.closest_point(p).distance_to(p), 8.f);
  const int bakes = game::世界导航::instance()->烘焙次数;
  ASSERT_TRUE(load());
  EXPECT_EQ(game::世界导航::instance()->烘焙次数, bakes + 1);
  EXPECT_LT(nav.closest_point(p).distance_to(p), 1.f) << "the mountain painted after the save is gone";
}

TEST_F(SaveLoadTest, AutoSaveSwitch) {
  lan().选中单位信息 = true;
  main()->_on_自动存档_pressed();
  EXPECT_EQ(main()->当前提示词(), "自动存档(关)");
  EXPECT_FALSE(lan().选中单位信息);
  main()->_on_自动存档_mouse_entered();
  EXPECT_EQ(main()->当前提示词(), "自动存档(关)");
  main()->播放提示词("");
  main()->_on_自动保存定时_timeout();
  EXPECT_FALSE(std::filesystem::exists(save_file())) << "off: the tick does nothing";
  EXPECT_EQ(main()->当前提示词(), "");
  main()->_on_自动存档_pressed();
  EXPECT_EQ(main()->当前提示词(), "自动存档(开)");
  EXPECT_TRUE(main()->自动存档状态);
  main()->_on_自动保存定时_timeout();
  EXPECT_TRUE(std::filesystem::exists(save_file()));
  EXPECT_EQ(main()->当前提示词(), "自动保存中");
}

TEST_F(SaveLoadTest, TheAutoSaveTimerSavesOnItsOwn) {
  run_seconds(game::k世界定时周期[4] + 1);
  EXPECT_TRUE(std::filesystem::exists(save_file()));
}

TEST_F(SaveLoadTest, AchievementsAreWrittenBesideTheSave) {
  lan().达成金丹成就 = true;
  ASSERT_TRUE(main()->保存());
  eng::ConfigFile cfg;
  ASSERT_TRUE(cfg.load(achievement_file()).ok());
  EXPECT_TRUE(cfg.get_value("成就", "达成金丹成就", false));
  EXPECT_FALSE(cfg.get_value("成就", "达成筑基成就", true));
}

TEST_F(SaveLoadTest, AnAchievementReachedAfterTheSaveSurvivesTheLoad) {
  ASSERT_TRUE(main()->保存());
  lan().达成元婴成就 = true;
  lan().保存数据();  // a breakthrough records it at once
  ASSERT_TRUE(load());
  EXPECT_TRUE(lan().达成元婴成就);
}

TEST_F(SaveLoadTest, RefusedSavesLeaveTheWorldAndEveryFlag) {
  ASSERT_TRUE(main()->保存());
  const std::string good = DataFolder::get(save_file());
  ASSERT_GT(good.size(), eng::kWorldHeaderSize + 100);
  // The achievement file disagrees with the flags: a load that read it would lower them.
  eng::ConfigFile low;
  low.set_value("成就", "达成金丹成就", false);
  ASSERT_TRUE(low.save(achievement_file()).ok);
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x10;
  std::string foreign = good;
  foreign[8] = 9;  // another format version
  const std::string not_ours = eng::encode_world(json{{"game", "another"}, {"nodes", json::array()}});
  json broken_layers = game::打包世界(*main());
  broken_layers["layers"]["WallLayer"]["block"] = json::binary({1, 2, 3});
  json broken_nodes = game::打包世界(*main());
  broken_nodes["nodes"] = json::array({json{{"prefab", 7}}});
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 17)}, {"header only", good.substr(0, 10)},
      {"bit-flipped", flipped},                          {"foreign version", foreign},
      {"another game", not_ours},                        {"damaged layer", eng::encode_world(broken_layers)},
      {"damaged nodes", eng::encode_world(broken_nodes)}, {"not a world", "hello"},
  };
  for (auto& c : cases) {
    DataFolder::put(save_file(), c.bytes);
    set_achievements(true);
    lan().新游戏 = false;
    lan().选中恢复生命 = true;
    game::主场景* before = main();
    const size_t mons = count_prefab(game::k怪物01);
    EXPECT_FALSE(main()->加载()) << c.name;
    EXPECT_FALSE(tree().scene_change_pending()) << c.name;
    step();
    EXPECT_EQ(main(), before) << c.name;
    EXPECT_EQ(count_prefab(game::k怪物01), mons) << c.name;
    EXPECT_EQ(achievements(), std::vector<bool>(4, true)) << c.name;
    EXPECT_FALSE(lan().新游戏) << c.name;
    EXPECT_TRUE(lan().选中恢复生命) << c.name;
  }
}

TEST_F(SaveLoadTest, AFailedSaveSaysSoAndKeepsTheLastGoodFile) {
  ASSERT_TRUE(main()->保存());
  const std::string good = DataFolder::get(save_file());
  // A disk that fills up in the middle of the next save.
  run_seconds(1.0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    const bool ok = main()->保存();
    _exit(!ok && main()->当前提示词() == "存档失败" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed and said so";
  EXPECT_EQ(DataFolder::get(save_file()), good);
  EXPECT_TRUE(load());
}

// The world itself was written: the word says it was the achievements that failed.
TEST_F(SaveLoadTest, AnAchievementFileThatCannotBeWrittenFailsTheSave) {
  std::filesystem::create_directories(achievement_file());
  EXPECT_FALSE(main()->保存());
  EXPECT_EQ(main()->当前提示词(), "成就存档失败");
  game::等待存档写完();
  EXPECT_EQ(game::读取世界存档().status, game::读档结果::可用);
  EXPECT_TRUE(load());
}

TEST_F(SaveLoadTest, AcceptedLoadReadsTheAchievementFileThenTheNewGameFile) {
  lan().达成筑基成就 = true;
  lan().保存数据();
  ASSERT_TRUE(main()->保存());
  // The achievement file alone is read before the scene changes...
  eng::ConfigFile cfg;
  cfg.set_value("成就", "达成化神成就", true);
  cfg.set_value("成就", "达成筑基成就", "yes");  // wrong kind: missing
  ASSERT_TRUE(cfg.save(achievement_file()).ok);
  ASSERT_TRUE(main()->加载());
  EXPECT_TRUE(lan().达成化神成就);
  EXPECT_FALSE(lan().达成筑基成就);
  // ...and the new-game file decides once the loaded world starts.
  step();
  EXPECT_TRUE(lan().达成筑基成就);
  EXPECT_FALSE(lan().达成化神成就);
}

TEST_F(SaveLoadTest, DamagedFieldsReadAsMissing) {
  json w = game::打包世界(*main());
  int changed = 0;
  for (auto& e : w["nodes"])
    if (e["prefab"] == game::k怪物01) {
      e["state"]["fields"]["血量"] = "lots";
      e["state"]["fields"]["当前境界"] = 3;
      ++changed;
    }
  ASSERT_GT(changed, 0);
  ASSERT_TRUE(game::写入世界存档(w).ok);
  ASSERT_TRUE(load());
  for (auto* m : monsters(tree())) {
    EXPECT_EQ(m->血量, game::紫翼蝠妖档案().血量);
    EXPECT_EQ(m->当前境界, "练气");
  }
  EXPECT_TRUE(main()->已初始化);
}

TEST_F(SaveLoadTest, SaveLoadSaveGivesTheSameFileAgain) {
  ASSERT_TRUE(main()->保存());
  json first = game::读取世界存档().json();
  ASSERT_TRUE(load());
  // The load added scenery; take it away again to compare the rest.
  json second = game::打包世界(*main());
  EXPECT_EQ(first["layers"], second["layers"]);
  EXPECT_EQ(first["parts"]["UI"], second["parts"]["UI"]);
}

// Presses and ticks in one frame, in either order: when the frame ends, the file holds the world on
// show (the one loaded, or the one just saved and then loaded), never the world the load replaced.
TEST_F(SaveLoadTest, ASaveInTheFrameOfALoadLeavesTheFileHoldingTheWorldOnShow) {
  using Act = void (*)(game::主场景&);
  const Act press_load = [](game::主场景& m) { m._on_读档_button_down(); };
  const Act press_save = [](game::主场景& m) { m._on_存档_button_down(); };
  const Act auto_save = [](game::主场景& m) { m._on_自动保存定时_timeout(); };
  struct Row {
    const char* name;
    std::vector<Act> acts;
    size_t shown;  // monsters on show after the frame: 10 as saved, 15 as played since
  };
  const Row rows[] = {
      {"读档 then 存档", {press_load, press_save}, 10},
      {"存档 then 读档", {press_save, press_load}, 15},
      {"读档 then the auto-save", {press_load, auto_save}, 10},
      {"the auto-save then 读档", {auto_save, press_load}, 15},
      {"读档, 存档, the auto-save, 读档", {press_load, press_save, auto_save, press_load}, 10},
  };
  // A world's monsters by name: what tells the two worlds apart here.
  auto monsters_of = [](const json& w) {
    std::multiset<std::string> out;
    for (const json& e : w["nodes"])
      if (e["prefab"] == game::k怪物01) out.insert(e["name"].get<std::string>());
    return out;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    tree_.reset();
    std::filesystem::remove(save_file());
    start();
    run_seconds(1.0);
    ASSERT_EQ(monsters(tree()).size(), 10u);
    ASSERT_TRUE(main()->保存());
    main()->生成怪物(game::k怪物01, 5);
    run_seconds(1.0);
    ASSERT_EQ(monsters(tree()).size(), 15u);
    game::主场景* before = main();
    for (Act act : row.acts) act(*main());
    step();
    ASSERT_NE(main(), before) << "the load took place";
    EXPECT_EQ(monsters(tree()).size(), row.shown);
    game::等待存档写完();
    const game::读档结果 file = game::读取世界存档();
    ASSERT_EQ(file.status, game::读档结果::可用) << file.why;
    const auto in_file = monsters_of(file.json());
    EXPECT_EQ(in_file.size(), row.shown);
    EXPECT_TRUE(in_file == monsters_of(game::打包世界(*main())));
  }
}
