// The headless driver as a user runs it: a fresh data folder, a script, a dump.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/sects/main_building.h"
#include "game/units/cultivator.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/world.h"
#include "tools/sim_driver.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {
struct SimRun {
  int code = -1;
  nlohmann::json dump;
};

// A run in a fresh data folder, or in `data` when given (which then stays for the next run).
SimRun run_sim(const std::string& args, const std::string& script = {}, const fs::path& data = {}) {
  fs::path dir = fs::temp_directory_path() / ("qp-sim-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::rand()));
  fs::create_directories(dir / "data");
  const fs::path data_dir = data.empty() ? dir / "data" : data;
  std::string cmd = std::string("'") + QP_SIM_PATH + "' --data-dir '" + data_dir.string() + "' --dump '" +
                    (dir / "dump.json").string() + "' " + args;
  if (!script.empty()) {
    std::ofstream(dir / "script.jsonl") << script;
    cmd += " --script '" + (dir / "script.jsonl").string() + "'";
  }
  cmd += " 2>/dev/null";
  SimRun r;
  int rc = std::system(cmd.c_str());
  r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream in(dir / "dump.json");
  if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
  fs::remove_all(dir);
  return r;
}

// The shipped world in this process, one frame in, for the driver's operations and dump.
struct DriverWorld {
  DataFolder data;
  eng::SceneTree tree;
  DriverWorld() {
    tree.rng().seed(9);
    game::构建世界(tree);
    game::世界步进(tree);
  }
};

int count_prefab(const nlohmann::json& dump, const std::string& key) {
  int n = 0;
  for (auto& node : dump["nodes"]) n += node.value("prefab", std::string()) == key;
  return n;
}
}  // namespace

TEST(SimDriver, BuildsTheShippedWorldAndDumpsIt) {
  SimRun r = run_sim("--seed 7 --seconds 5");
  ASSERT_EQ(r.code, 0);
  ASSERT_TRUE(r.dump.is_object());
  EXPECT_GE(r.dump["time"].get<double>(), 5.0);
  const int monsters = count_prefab(r.dump, "已完成人物/怪物单位/怪物01");
  EXPECT_GE(monsters, 1);
  EXPECT_LE(monsters, 10);
  EXPECT_TRUE(r.dump["singletons"].contains("Lan"));
}

TEST(SimDriver, TheSameSeedGivesTheSameWorld) {
  SimRun a = run_sim("--seed 42 --seconds 3"), b = run_sim("--seed 42 --seconds 3");
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  EXPECT_EQ(a.dump["nodes"], b.dump["nodes"]);
}

TEST(SimDriver, BadScriptsStopBeforeTheWorldMoves) {
  struct Case {
    const char* script;
    int code;
  };
  const Case cases[] = {
      {"not json\n", 2},
      {"{\"seconds\": 1}\n", 2},                     // no op
      {"{\"op\": \"advance\", \"at\": \"soon\"}\n", 2},  // at must be a number
      {"{\"op\": \"tap\", \"control\": \"没有这个按钮\"}\n", 3},
      {"{\"op\": \"fly\"}\n", 3},
      // Fields of the wrong kind stop the script; they never abort the driver.
      {"{\"op\": \"tap\", \"control\": 7}\n", 2},
      {"{\"op\": \"drag\", \"from\": [1, 2], \"to\": [3, 4], \"steps\": \"ten\"}\n", 2},
      {"{\"op\": \"drag\", \"from\": [1], \"to\": [3, 4]}\n", 2},
      {"{\"op\": \"pointer\", \"x\": \"1\", \"y\": 2}\n", 2},
      {"{\"op\": \"pinch\", \"center\": [1, 2], \"from\": 10, \"to\": null}\n", 2},
      {"{\"op\": \"key\", \"key\": 13}\n", 2},
      {"{\"op\": \"tab\", \"index\": 1.5}\n", 2},
      {"{\"op\": \"pointer\", \"x\": 1, \"y\": 2, \"button\": 1}\n", 2},
      // Whole numbers out of their range, and text that is not UTF-8.
      {"{\"op\": \"drag\", \"from\": [1, 2], \"to\": [3, 4], \"steps\": 1000000000}\n", 2},
      {"{\"op\": \"drag\", \"from\": [1, 2], \"to\": [3, 4], \"steps\": -1}\n", 2},
      {"{\"op\": \"drag\", \"from\": [1, 2], \"to\": [3, 4], \"finger\": 10}\n", 2},
      {"{\"op\": \"pinch\", \"center\": [1, 2], \"from\": 10, \"to\": 20, \"steps\": 0}\n", 2},
      {"{\"op\": \"tab\", \"index\": 18446744073709551615}\n", 2},
      {"{\"op\": \"tab\", \"index\": -1}\n", 2},
      {"{\"op\": \"text\", \"text\": \"\xE4\xB8\"}\n", 2},
      {"{\"op\": \"text\", \"text\": \"\xFF\"}\n", 2},
      // Times beyond any sensible run are refused, not run for hours.
      {"{\"op\": \"advance\", \"at\": 1e12}\n", 2},
      {"{\"op\": \"advance\", \"seconds\": 1e9}\n", 2},
      {"{\"op\": \"advance\", \"seconds\": -1}\n", 2},
      // A control a player cannot see cannot be pressed; nor a tab that is not there.
      {"{\"op\": \"tap\", \"control\": \"选择森林\"}\n", 3},
      {"{\"op\": \"tap\", \"control\": \"音乐滑块\"}\n", 3},
      {"{\"op\": \"tab\", \"index\": 9}\n", 3},
      {"{\"op\": \"screen\", \"x\": 10, \"y\": 10, \"action\": \"hold\"}\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run_sim("--seed 1", c.script).code, c.code);
  }
  EXPECT_EQ(run_sim("--seed x").code, 2);
  EXPECT_EQ(run_sim("--frobnicate").code, 2);
  EXPECT_EQ(run_sim("--seed 1 --seconds 1e9").code, 2);
  EXPECT_EQ(run_sim("--seed 1 --seconds ''").code, 2);  // an empty number is none, not 0
}

// Ops built in code meet the same rules as a script's lines.
TEST(SimDriver, OpsBuiltInCodeAreCheckedAsScriptLinesAre) {
  struct Case {
    nlohmann::json op;
    bool ok;
  };
  const Case cases[] = {
      {{{"op", "text"}, {"text", "青萍"}}, true},
      {{{"op", "text"}, {"text", std::string("\xC0\x80")}}, false},  // overlong
      {{{"op", "tap"}, {"control", std::string("\xED\xA0\x80")}}, false},  // a surrogate
      {{{"op", "drag"}, {"from", {1, 2}}, {"to", {3, 4}}, {"steps", 1000}}, true},
      {{{"op", "drag"}, {"from", {1, 2}}, {"to", {3, 4}}, {"steps", 1001}}, false},
      {{{"op", "tab"}, {"index", uint64_t{1} << 63}}, false},
      {{{"op", "tab"}, {"index", 3}}, true},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(sim::check_op(c.op, why), c.ok) << c.op.dump(-1, ' ', true);
    EXPECT_EQ(why.empty(), c.ok) << why;
  }
}

TEST(SimDriver, TheSingletonsShowTheirState) {
  SimRun r = run_sim("--seed 5 --seconds 1");
  ASSERT_EQ(r.code, 0);
  const auto& s = r.dump["singletons"];
  for (const char* k : {"当前选中类型", "生成数字", "地块已选择", "选中单位信息", "进入ui", "全局单位数量限制",
                        "当前全局单位数量", "当前年份数字", "达成金丹成就", "新游戏", "按钮教程开关"})
    EXPECT_TRUE(s["Lan"].contains(k)) << k;
  EXPECT_TRUE(s["Lan"]["生成数字"].is_null());
  EXPECT_EQ(s["Lan"]["全局单位数量限制"], 800);
  EXPECT_NEAR(s["Yin"]["音乐音量"].get<double>(), 0.5, 1e-6);
  EXPECT_NEAR(s["Yin"]["音效音量"].get<double>(), 0.7, 1e-6);
  // The first monsters registered for level of detail.
  EXPECT_GE(s["Lod"]["已注册数"].get<int>(), 1);
}

TEST(SimDriver, TabsAndScreenPressesReachTheToolbar) {
  // The terrain tab, then forest: the brush is selected; a screen press on the map paints.
  SimRun r = run_sim("--seed 5",
                     "{\"op\":\"tab\",\"index\":1}\n"
                     "{\"op\":\"tap\",\"control\":\"选择森林\"}\n"
                     "{\"op\":\"screen\",\"x\":640,\"y\":300}\n");
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.dump["singletons"]["Lan"]["地块已选择"], true);
  bool painted = false;
  for (auto& n : r.dump["nodes"])
    if (n["path"] == "根节点") painted = n["fields"]["地图已更改"].get<bool>();
  EXPECT_TRUE(painted);
}

TEST(SimDriver, TheDumpReadsTheNewsBannerAndTheHintBox) {
  DriverWorld world;
  eng::SceneTree& tree = world.tree;
  game::当前主场景()->播放游戏大事提醒("青云宗晋升为二阶宗门");
  nlohmann::json d = sim::dump_world(tree);
  EXPECT_EQ(d["banner"], "青云宗晋升为二阶宗门");
  // One cultivator: the strongest-cultivator message names it in the hint box.
  sim::Driver driver(tree);
  std::string error;
  for (const char* op : {R"({"op":"tab","index":0})", R"({"op":"tap","control":"范围法修"})",
                         R"({"op":"pointer","x":800,"y":100})", R"({"op":"advance","seconds":91})"})
    ASSERT_TRUE(driver.run(nlohmann::json::parse(op), error)) << op << ": " << error;
  d = sim::dump_world(tree);
  EXPECT_NE(d["hint_box"].get<std::string>().find("是此界最强修士"), std::string::npos) << d["hint_box"];
}

namespace {
// Where the camera stands in a dump, and the zoom it aims at.
nlohmann::json camera_in(const nlohmann::json& d) {
  for (auto& n : d["nodes"])
    if (n["groups"].size() == 1 && n["groups"][0] == "__camera2d")
      return nlohmann::json::array({n["position"][0], n["position"][1], n["fields"]["缩放比例"]});
  return nlohmann::json();
}

// The first cultivator of the world, as the group of good people lists them.
game::Unit* first_cultivator(eng::SceneTree& tree) {
  for (eng::Node* n : tree.members("全局好人"))
    if (auto* u = dynamic_cast<game::Unit*>(n)) return u;
  return nullptr;
}

// A cultivator placed in the middle of the view, and 更改姓名 pressed on him (standing still when
// `stand_still`, so that the press finds him where he was): the box he opens holds the keys.
game::Unit* open_rename_box(eng::SceneTree& tree, sim::Driver& driver, bool stand_still) {
  std::string error;
  auto run = [&](const std::string& op) { EXPECT_TRUE(driver.run(nlohmann::json::parse(op), error)) << op << ": " << error; };
  for (const char* op : {R"({"op":"tab","index":0})", R"({"op":"tap","control":"范围法修"})",
                         R"({"op":"pointer","x":1248,"y":192})", R"({"op":"advance","seconds":2})",
                         R"({"op":"tab","index":3})", R"({"op":"tap","control":"更改姓名"})"})
    run(op);
  game::Unit* unit = first_cultivator(tree);
  if (!unit) return nullptr;
  if (stand_still) unit->set_process(false);
  const eng::Vec2 at = unit->global_position() + eng::Vec2{0, -8};
  run(R"({"op":"pointer","x":)" + std::to_string(at.x) + R"(,"y":)" + std::to_string(at.y) + "}");
  return unit;
}

// Whether D held for half a second pans the camera, as the dump shows it.
bool d_pans(eng::SceneTree& tree, sim::Driver& driver) {
  const nlohmann::json before = camera_in(sim::dump_world(tree));
  std::string error;
  for (const char* op : {R"({"op":"key","key":"d","action":"press"})", R"({"op":"advance","seconds":0.5})",
                         R"({"op":"key","key":"d","action":"release"})"})
    EXPECT_TRUE(driver.run(nlohmann::json::parse(op), error)) << op << ": " << error;
  return before.size() == 3 && camera_in(sim::dump_world(tree))[0].get<double>() > before[0].get<double>() + 10;
}
}  // namespace

// The rename tool through the driver: the box takes the focus and the typing, letters and held keys
// of the camera included, and Enter gives the keys back. The cultivator stands in the middle of the
// view, where the player sees his box.
TEST(SimDriver, TheDumpShowsTheRenameBoxTakingTheKeysAndTheCameraStaying) {
  DriverWorld world;
  eng::SceneTree& tree = world.tree;
  sim::Driver driver(tree);
  std::string error;
  auto run = [&](const std::string& op) { ASSERT_TRUE(driver.run(nlohmann::json::parse(op), error)) << op << ": " << error; };
  game::Unit* unit = open_rename_box(tree, driver, false);
  ASSERT_NE(unit, nullptr);
  nlohmann::json d = sim::dump_world(tree);
  const std::string box = d["focus"];
  EXPECT_TRUE(box.ends_with("/输入框")) << box;
  EXPECT_TRUE(d["text_input"].get<bool>());
  const nlohmann::json before = camera_in(d);
  ASSERT_EQ(before.size(), 3u);
  for (int i = 0; i < 3; ++i) run(R"({"op":"key","key":"backspace"})");
  for (const char* op : {R"({"op":"key","key":"q"})", R"({"op":"text","text":"q"})", R"({"op":"key","key":"-"})",
                         R"({"op":"key","key":"d","action":"press"})",
                         R"({"op":"advance","seconds":0.5})", R"({"op":"key","key":"d","action":"release"})",
                         R"({"op":"key","key":"space"})", R"({"op":"text","text":"云"})", R"({"op":"key","key":"enter"})"})
    run(op);
  d = sim::dump_world(tree);
  EXPECT_EQ(camera_in(d), before);
  EXPECT_EQ(unit->角色名, "q云");
  EXPECT_EQ(d["focus"], "");
  EXPECT_FALSE(d["text_input"].get<bool>());
  EXPECT_TRUE(d_pans(tree, driver)) << "the keys are the camera's again";
}

// A rename box whose cultivator can no longer be typed to gives the keys back at once, as a press
// elsewhere does: what was typed stays in the box, the name stays as it was, and a held D pans.
TEST(SimDriver, ARenameBoxNobodySeesGivesTheKeysBack) {
  struct Case {
    const char* how;
    void (*act)(game::Unit&);
  };
  const Case cases[] = {
      {"walks out of the view", [](game::Unit& u) { u.position += eng::Vec2{2000, 0}; }},
      {"dies", [](game::Unit& u) { (void)u.take_damage(1e6, nullptr); }},
      {"is removed", [](game::Unit& u) { u.queue_free(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    DriverWorld world;
    eng::SceneTree& tree = world.tree;
    sim::Driver driver(tree);
    std::string error;
    auto run = [&](const std::string& op) { ASSERT_TRUE(driver.run(nlohmann::json::parse(op), error)) << op << ": " << error; };
    game::Unit* unit = open_rename_box(tree, driver, true);
    ASSERT_NE(unit, nullptr);
    run(R"({"op":"text","text":"云"})");
    nlohmann::json d = sim::dump_world(tree);
    ASSERT_TRUE(d["focus"].get<std::string>().ends_with("/输入框")) << d["focus"];
    game::改名输入框* box = unit->节点.输入框;
    const std::string name = unit->角色名, typed = box->text;
    ASSERT_EQ(typed, name + "云");

    const eng::Ref<game::Unit> alive(unit);
    c.act(*unit);
    run(R"({"op":"advance","seconds":0.1})");
    d = sim::dump_world(tree);
    EXPECT_EQ(d["focus"], "");
    EXPECT_FALSE(d["text_input"].get<bool>());
    if (alive) {
      EXPECT_EQ(box->text, typed) << "the edit stays in the box";
      EXPECT_EQ(unit->角色名, name) << "nothing is submitted";
    }
    EXPECT_TRUE(d_pans(tree, driver)) << "D held did not pan";
  }
}

// Five swordsmen side by side found one sect; its first recruit is ranked under the sect's name from
// its first report on, and the strongest-cultivator report never reads "来自的".
TEST(SimDriver, ARecruitIsRankedUnderItsSectFromItsFirstReport) {
  DriverWorld world;
  eng::SceneTree& tree = world.tree;
  sim::Driver driver(tree);
  std::string error;
  auto run = [&](const std::string& op) { ASSERT_TRUE(driver.run(nlohmann::json::parse(op), error)) << op << ": " << error; };
  run(R"({"op":"tab","index":0})");
  run(R"({"op":"tap","control":"红方"})");
  for (int i = 0; i < 5; ++i) {
    run(R"({"op":"pointer","x":)" + std::to_string(1188 + 30 * i) + R"(,"y":192})");
    run(R"({"op":"advance","seconds":0.2})");
  }
  auto cultivators = [&] {
    std::vector<std::string> names;
    for (eng::Node* n : tree.members("全局好人"))
      if (auto* u = dynamic_cast<game::Unit*>(n)) names.push_back(u->角色名);
    return names;
  };
  const std::vector<std::string> placed = cultivators();
  ASSERT_EQ(placed.size(), 5u);
  const auto* hall = dynamic_cast<game::建筑主建筑*>(tree.first_in_group("一号势力主建筑"));
  ASSERT_NE(hall, nullptr) << "the five founded no sect";
  // Up to the first recruit, in steps shorter than the sect's name broadcast.
  std::string recruit;
  for (int s = 0; s < 60 && recruit.empty(); ++s) {
    run(R"({"op":"advance","seconds":0.5})");
    for (const std::string& n : cultivators())
      if (std::find(placed.begin(), placed.end(), n) == placed.end()) recruit = n;
  }
  ASSERT_FALSE(recruit.empty()) << "the sect recruited nobody in 30 s";
  nlohmann::json ranking;
  const nlohmann::json d = sim::dump_world(tree);
  for (auto& n : d["nodes"])
    if (n.contains("fields") && n["fields"].contains("所有单位数据")) ranking = n["fields"]["所有单位数据"];
  ASSERT_TRUE(ranking.contains(recruit)) << ranking.dump();
  EXPECT_EQ(ranking[recruit]["当前门派"], hall->门派名);

  run(R"({"op":"advance","at":91,"seconds":0})");
  const std::string hint = sim::dump_world(tree)["hint_box"];
  EXPECT_NE(hint.find("是此界最强修士"), std::string::npos) << hint;
  EXPECT_EQ(hint.find("来自的"), std::string::npos) << hint;
}

TEST(SimDriver, AScriptAdvancesTheWorldToItsTimes) {
  SimRun r = run_sim("--seed 3", "# comment\n{\"op\":\"advance\",\"seconds\":2}\n{\"at\":4.0,\"op\":\"advance\",\"seconds\":0}\n");
  ASSERT_EQ(r.code, 0);
  EXPECT_NEAR(r.dump["time"].get<double>(), 4.0, 0.05);
}

namespace {
const nlohmann::json* node_at(const nlohmann::json& dump, const std::string& path) {
  for (auto& node : dump["nodes"])
    if (node.value("path", std::string()) == path) return &node;
  return nullptr;
}
}  // namespace

TEST(SimDriver, ABareSceneHoldsOnePrototypeAndShowsItsConsole) {
  SimRun r = run_sim("--seed 5 --scene 原型/邪修 --seconds 2");
  ASSERT_EQ(r.code, 0);
  const nlohmann::json* evil = node_at(r.dump, "原型场景/邪修");
  ASSERT_NE(evil, nullptr);
  EXPECT_EQ((*evil)["prefab"], "原型/邪修");
  EXPECT_TRUE((*evil)["fields"].contains("资质"));
  EXPECT_EQ(count_prefab(r.dump, "已完成人物/怪物单位/怪物01"), 0) << "no shipped world beside it";
  ASSERT_TRUE(r.dump["console"].is_array());
  ASSERT_GE(r.dump["console"].size(), 3u);
  EXPECT_EQ(r.dump["console"][0].get<std::string>().rfind("性格为: ", 0), 0u);
}

TEST(SimDriver, PrototypesJoinTheShippedWorldWhereAsked) {
  SimRun r = run_sim("--seed 5 --prototype 原型/建筑2号 --at 100,-50 --prototype 原型/罡风 --at 300,20 --seconds 1");
  ASSERT_EQ(r.code, 0);
  ASSERT_EQ(count_prefab(r.dump, "原型/建筑2号"), 1);
  ASSERT_EQ(count_prefab(r.dump, "原型/罡风"), 1);
  EXPECT_GE(count_prefab(r.dump, "已完成人物/怪物单位/怪物01"), 1) << "the shipped world stays";
  for (auto& node : r.dump["nodes"])
    if (node.value("prefab", std::string()) == "原型/建筑2号") {
      EXPECT_EQ(node["position"], nlohmann::json::array({100.0, -50.0}));
      EXPECT_EQ(node["marks"]["is_dynamic_unit"], 1) << "saved with the world";
    }
}

// The driver places no prototype past what a save may hold: the third of a kind, nor the ninth of
// them all; the world runs on with the rest.
TEST(SimDriver, APrototypePastWhatASaveHoldsIsNotPlaced) {
  const struct {
    const char* key;
    int asked, placed;
  } kinds[] = {{"原型/罡风", 3, 2}, {"原型/邪修", 2, 2}, {"原型/蓝方", 2, 2}, {"原型/建筑2号", 2, 2}, {"原型/靶子", 1, 0}};
  std::string args = "--seed 5 --seconds 1";
  int at = 0;
  for (const auto& k : kinds)
    for (int i = 0; i < k.asked; ++i, at += 40) args += std::string(" --prototype ") + k.key + " --at " + std::to_string(at) + ",300";
  SimRun r = run_sim(args);
  ASSERT_EQ(r.code, 0);
  for (const auto& k : kinds) EXPECT_EQ(count_prefab(r.dump, k.key), k.placed) << k.key;
}

// A world saved with a prototype in it loads in a plain run (as in the game): the earlier scenes'
// prefabs are known wherever a world is built.
TEST(SimDriver, AWorldSavedWithAPrototypeLoadsInAPlainRun) {
  const fs::path data = fs::temp_directory_path() / ("qp-sim-proto-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  SimRun saved = run_sim("--seed 5 --prototype 原型/建筑2号 --at 100,-50 --seconds 1",
                         "{\"op\":\"press\",\"control\":\"存档\"}\n{\"op\":\"advance\",\"seconds\":1}\n", data);
  ASSERT_EQ(saved.code, 0);
  ASSERT_EQ(count_prefab(saved.dump, "原型/建筑2号"), 1);

  SimRun loaded = run_sim("--seed 6 --seconds 1",
                          "{\"op\":\"press\",\"control\":\"读档\"}\n{\"op\":\"advance\",\"seconds\":1}\n", data);
  ASSERT_EQ(loaded.code, 0);
  EXPECT_NE(loaded.dump["hint_word"], "存档无法读取");
  EXPECT_EQ(count_prefab(loaded.dump, "原型/建筑2号"), 1) << "the saved prototype is back";
  for (auto& f : loaded.dump["files"]) {
    const std::string name = f.value("name", std::string());
    EXPECT_EQ(name.find(".无法读取"), std::string::npos) << "the world file was put aside: " << name;
  }
  fs::remove_all(data);
}

TEST(SimDriver, PrototypeOptionsAreChecked) {
  for (const char* args : {"--scene 建筑/建筑2号", "--prototype 原型/罡风", "--prototype 原型/罡风 --at 1",
                           "--at 1,2", "--prototype 原型/罡风 --at x,2", "--scene 原型/罡风 --prototype 原型/罡风 --at 0,0"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(run_sim(args).code, 2);
  }
}

TEST(SimDriver, AScriptPaintsAMapBlockByMovingInWithTheLeftButtonHeld) {
  const std::string script =
      "{\"op\":\"tap\",\"control\":\"选择森林\"}\n"
      "{\"op\":\"pointer\",\"x\":0,\"y\":200,\"action\":\"press\"}\n"
      "{\"op\":\"pointer\",\"x\":0,\"y\":0,\"action\":\"move\"}\n"
      "{\"op\":\"pointer\",\"x\":0,\"y\":0,\"action\":\"release\"}\n";
  SimRun r = run_sim("--seed 5 --scene 原型/像素地图UI --seconds 1", script);
  ASSERT_EQ(r.code, 0);
  // The three blocks share a name; the middle one is the second of them.
  const nlohmann::json* mid = nullptr;
  int seen = 0;
  for (auto& node : r.dump["nodes"])
    if (node.value("prefab", std::string()) == "原型/像素地图UI" && ++seen == 2) mid = &node;
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ((*mid)["fields"]["森林图层开启"], true);
  EXPECT_EQ((*mid)["fields"]["草地图层开启"], false);
  EXPECT_EQ((*mid)["fields"]["森林被选择"], true);
  EXPECT_EQ(count_prefab(r.dump, "原型/靶子"), 0) << "the sweep took both stand-ins";
}
