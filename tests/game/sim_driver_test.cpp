// The headless driver as a user runs it: a fresh data folder, a script, a dump.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
struct SimRun {
  int code = -1;
  nlohmann::json dump;
};

SimRun run_sim(const std::string& args, const std::string& script = {}) {
  fs::path dir = fs::temp_directory_path() / ("qp-sim-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::rand()));
  fs::create_directories(dir / "data");
  std::string cmd = std::string("'") + QP_SIM_PATH + "' --data-dir '" + (dir / "data").string() + "' --dump '" +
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run_sim("--seed 1", c.script).code, c.code);
  }
  EXPECT_EQ(run_sim("--seed x").code, 2);
  EXPECT_EQ(run_sim("--frobnicate").code, 2);
}

TEST(SimDriver, AScriptAdvancesTheWorldToItsTimes) {
  SimRun r = run_sim("--seed 3", "# comment\n{\"op\":\"advance\",\"seconds\":2}\n{\"at\":4.0,\"op\":\"advance\",\"seconds\":0}\n");
  ASSERT_EQ(r.code, 0);
  EXPECT_NEAR(r.dump["time"].get<double>(), 4.0, 0.05);
}
