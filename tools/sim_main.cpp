// qingping-sim: the shipped world without a window.
//   qingping-sim --seed N [--data-dir D] [--script FILE] [--seconds S] [--dump FILE]
//                [--scene KEY | --prototype KEY --at X,Y ...]
// Builds the world exactly as the game does (headless platform, silent audio), feeds the script's
// inputs through the player's input path, runs S more seconds and writes the dump.
// The earlier scenes that the game itself never reaches: --scene KEY runs the bare scene of one of
// them in place of the shipped world; --prototype KEY --at X,Y (again for more) adds one to the
// shipped world at a world point (none past what a save may hold of them: it says so and goes on).
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"
#include "engine/services.h"
#include "game/prototypes/prototypes.h"
#include "game/assembly/world.h"
#include "tools/sim_driver.h"

namespace {
int usage(const char* why) {
  std::fprintf(stderr,
               "qingping-sim: %s\nusage: qingping-sim --seed N [--data-dir D] [--script FILE] [--seconds S] [--dump FILE]\n"
               "                    [--scene KEY | --prototype KEY --at X,Y ...]\nprototype keys:",
               why);
  for (std::string_view k : game::原型::原型键()) std::fprintf(stderr, " %.*s", static_cast<int>(k.size()), k.data());
  std::fprintf(stderr, "\n");
  return 2;
}

// "X,Y" as two finite numbers.
bool parse_point(const char* v, eng::Vec2& out) {
  char* end = nullptr;
  const double x = std::strtod(v, &end);
  if (end == v || *end != ',') return false;
  const char* ys = end + 1;
  const double y = std::strtod(ys, &end);
  if (end == ys || *end || !std::isfinite(x) || !std::isfinite(y)) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

struct Placement {
  std::string key;
  eng::Vec2 at;
  bool placed = false;
};
}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  std::string data_dir, script_path, dump_path;
  double seconds = 0;
  std::string scene_key;
  std::vector<Placement> placements;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)what;
      return argv[++i];
    };
    const char* v = nullptr;
    if (a == "--seed") {
      if (!(v = value("seed"))) return usage("--seed needs a number");
      auto [p, ec] = std::from_chars(v, v + std::strlen(v), seed);
      if (ec != std::errc() || *p) return usage("--seed needs a whole number");
    } else if (a == "--data-dir") {
      if (!(v = value("dir"))) return usage("--data-dir needs a folder");
      data_dir = v;
    } else if (a == "--script") {
      if (!(v = value("file"))) return usage("--script needs a file");
      script_path = v;
    } else if (a == "--seconds") {
      if (!(v = value("seconds"))) return usage("--seconds needs a number");
      char* end = nullptr;
      seconds = std::strtod(v, &end);
      if (end == v || *end || !(seconds >= 0) || seconds > sim::kMaxWorldSeconds) return usage("--seconds needs a number from 0 to 36000");
    } else if (a == "--scene") {
      if (!(v = value("key"))) return usage("--scene needs a prototype key");
      if (!game::原型::是原型键(v)) return usage("--scene: not a prototype key");
      scene_key = v;
    } else if (a == "--prototype") {
      if (!(v = value("key"))) return usage("--prototype needs a prototype key");
      if (!game::原型::是原型键(v)) return usage("--prototype: not a prototype key");
      placements.push_back({v, {}, false});
    } else if (a == "--at") {
      if (placements.empty() || placements.back().placed) return usage("--at follows --prototype KEY");
      if (!(v = value("point")) || !parse_point(v, placements.back().at)) return usage("--at needs X,Y");
      placements.back().placed = true;
    } else if (a == "--dump") {
      if (!(v = value("file"))) return usage("--dump needs a file");
      dump_path = v;
    } else {
      return usage("unknown option");
    }
  }
  for (const Placement& p : placements)
    if (!p.placed) return usage("--prototype KEY needs --at X,Y");
  if (!scene_key.empty() && !placements.empty()) return usage("--scene runs a bare scene: no --prototype beside it");
  if (!data_dir.empty()) setenv("QINGPING_DATA_DIR", data_dir.c_str(), 1);

  std::vector<nlohmann::json> ops;
  if (!script_path.empty()) {
    auto text = eng::read_file(eng::path_from_utf8(script_path), size_t{1} << 28);
    if (!text.ok()) {
      std::fprintf(stderr, "qingping-sim: cannot read script %s\n", script_path.c_str());
      return 2;
    }
    sim::ScriptError err;
    if (!sim::parse_script(text.bytes, ops, err)) {
      std::fprintf(stderr, "qingping-sim: %s:%d: %s\n", script_path.c_str(), err.line, err.message.c_str());
      return 2;
    }
  }

  eng::SceneTree tree;
  tree.rng().seed(seed);
  game::构建世界(tree);
  sim::Driver driver(tree);
  if (!scene_key.empty()) tree.change_scene([&] { return game::原型::创建原型场景(scene_key); });
  driver.advance(sim::kStep);  // the frame in which the world starts up
  for (const Placement& p : placements)
    if (!game::原型::添加原型(tree, p.key, p.at))
      std::fprintf(stderr, "qingping-sim: --prototype %s at %g,%g not placed: the world holds what a save may of it\n",
                   p.key.c_str(), p.at.x, p.at.y);
  for (size_t i = 0; i < ops.size(); ++i) {
    std::string error;
    if (!driver.run(ops[i], error)) {
      std::fprintf(stderr, "qingping-sim: script step %zu: %s\n", i + 1, error.c_str());
      return 3;
    }
  }
  driver.advance(seconds);
  if (!dump_path.empty()) {
    std::string out = sim::dump_world(tree).dump(1);
    auto r = eng::atomic_write(eng::path_from_utf8(dump_path), out);
    if (!r.ok) {
      std::fprintf(stderr, "qingping-sim: cannot write %s\n", dump_path.c_str());
      return 4;
    }
  }
  return 0;
}
