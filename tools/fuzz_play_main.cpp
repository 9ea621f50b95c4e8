// qingping-fuzz-play: the shipped world played by a random player, with every save checked.
//   qingping-fuzz-play [--seed N] [--steps N | --seconds S] [--data-dir D] [--script FILE] [--log FILE]
// On a fixed seed, plays random player scripts through the headless driver (the player's own input
// path): every toolbar tab and control, every click tool on living cultivators, floods of placements
// (hundreds to thousands of presses and wheel notches on the map with a spawn entry selected), terrain
// brush strokes, touch drags and far swipes, Space drags, pinches, the camera keys and its reset, typed
// names, and presses on 存档 and 读档 at random moments, some on the very frame the auto-save ticks.
// After every save, once it is on disk, the file must read and build as a load would (neither refused
// nor set aside as 游戏存档.无法读取) and hold the same objects as the world at the press: per prefab
// key, and each object's prefab, parent and name, in order. An auto-save's file must build and hold what
// it lists. A press on 读档 over such a file must be taken. A save that is refused, said to fail, or
// said to succeed without reaching the file, a mismatch, a crash or a sanitizer report is the failure:
// it prints the seed, the step and the last operations and exits 1.
//
// Every operation is a line of the driver's script, so the run is a script: --log FILE writes all of
// it, and --script FILE plays such a script (a failure's steps, cut down by hand) under the same
// checks instead of random steps. The world steps by fixed 1/60 s frames and takes its randomness from
// the seed, so the same seed (and the same --steps) gives the same run.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include "engine/control.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/scene_archive.h"
#include "engine/timer.h"
#include "engine/tree.h"
#include "engine/world_file.h"
#include "game/ui/toolbar_table.h"
#include "game/world/lan.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/save_load.h"
#include "game/assembly/world.h"
#include "tools/fuzz_options.h"
#include "tools/save_compare.h"
#include "tools/sim_driver.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kScreenW = 1280, kScreenH = 720;
// Controls a random press never takes: the quit button ends the run, and the save and load buttons
// are pressed on purpose, each press checked.
constexpr std::string_view kNotPressedAtRandom[] = {"退出游戏", "存档", "读档"};
// The panels' close buttons and shields, pressed to give the map back.
constexpr const char* kClosers[] = {"关闭设置", "天骄面板关闭按钮", "关于关闭按钮", "教程关闭按钮", "关闭按钮"};
constexpr const char* kTerrains[] = {"选择森林", "选择草地", "选择山峰", "选择高峰", "选择沙地", "选择雪地", "选择浅海"};
constexpr const char* kGifts[] = {"宝箱", "筑基丹", "破阶丹", "陨铁", "玄铁矿", "庚金矿", "天降灵宝", "聚气丹"};
constexpr const char* kBrushes[] = {"大", "中", "小"};
constexpr const char* kButtons[] = {"left", "left", "left", "right", "middle", "wheel_up", "wheel_down"};
constexpr const char* kNames[] = {"韩立", "南宫婉", "厉飞雨", "墨大夫", "紫灵", "a", ""};
constexpr const char* kCameraKeys[] = {"w", "a", "s", "d", "up", "down", "left", "right"};

// One object of a save as the check compares it.
std::string object_line(const json& e) {
  return e.value("prefab", std::string()) + " @ " + e.value("parent", std::string()) + " / " +
         e.value("name", std::string());
}

// What differs between the objects of the world at the save and those a load of its file makes ("" for
// nothing): the count per prefab first, then the first object out of place.
std::string compare_objects(const json& want, const json& got) {
  std::map<std::string, std::pair<size_t, size_t>> per_prefab;
  for (const json& e : want) ++per_prefab[e.value("prefab", std::string())].first;
  for (const json& e : got) ++per_prefab[e.value("prefab", std::string())].second;
  std::string why;
  for (const auto& [prefab, n] : per_prefab)
    if (n.first != n.second)
      why += "  " + prefab + ": " + std::to_string(n.first) + " in the world, " + std::to_string(n.second) + " loaded\n";
  if (!why.empty()) return "the objects per prefab differ:\n" + why;
  for (size_t i = 0; i < want.size() && i < got.size(); ++i)
    if (object_line(want[i]) != object_line(got[i]))
      return "object " + std::to_string(i) + " is " + object_line(want[i]) + " in the world, " + object_line(got[i]) +
             " loaded";
  return {};
}

bool has_refused_file(const fs::path& dir) {
  std::error_code ec;
  const std::string stem = std::string(game::kWorldSaveFile) + game::kRefusedSaveSuffix;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (eng::path_to_utf8(e.path().filename()).starts_with(stem)) return true;
  return false;
}

std::string read_save_bytes() {
  auto path = eng::user_data_file(game::kWorldSaveFile);
  if (!path) return {};
  return eng::read_file(*path, eng::kMaxWorldFileBytes).bytes;
}

class Player {
 public:
  Player(uint64_t seed, fs::path dir) : seed_(seed), dir_(std::move(dir)), driver_(tree_) {
    tree_.rng().seed(seed);
    rng_.seed(seed * 6364136223846793005ull + 1442695040888963407ull);
    game::构建世界(tree_);
    step_frames(1);  // the frame in which the world starts up
  }

  // Runs one operation of the driver's script under the checks; false once a check failed.
  bool run(const json& op) {
    remember(op);
    game::主场景* main = game::当前主场景();
    const int saves_before = main ? main->存档次数 : 0;
    const std::string kind = op.value("op", std::string());
    const std::string control = op.value("control", std::string());
    const bool press = kind == "tap" || kind == "press";
    if (kind == "advance" && !op.contains("at")) {
      // Frame by frame, so that an auto-save is checked on its own frame.
      const long frames = std::lround(op["seconds"].get<double>() / sim::kStep);
      for (long f = 0; f < frames; ++f)
        if (!step_frames(1)) return false;
      return true;
    }
    if (press && control == "存档") return pressed_save(op);
    if (press && control == "读档") return pressed_load(op);
    std::string error;
    driver_.run(op, error);  // a control that is not on show, say: the player's press missed
    return after_op(main, saves_before);
  }

  // One random step of play: a few operations of one kind.
  bool random_step() {
    switch (pick_weighted({6, 10, 10, 5, 7, 4, 4, 5, 2, 3, 8, 6, 4, 3, 2})) {
      case 0: return play({{"op", "tab"}, {"index", rng_.pick(4)}});
      case 1: return press_random_control();
      case 2: return flood();
      case 3: return click_tool_on_units();
      case 4: return brush_stroke();
      case 5: return touch_drag();
      case 6: return space_drag();
      case 7: return camera_keys();
      case 8: return pinch();
      case 9: return play({{"op", "tap"}, {"control", "相机"}});
      case 10: return advance_a_while();
      case 11: return save();
      case 12: return load();
      case 13: return on_autosave_frame();
      default: return close_panels();
    }
  }

  size_t dynamic_count() {
    game::主场景* main = game::当前主场景();
    size_t n = 0;
    if (main)
      for (const auto& [prefab, count] : eng::count_packed(*main)) n += count;
    return n;
  }
  int saves_checked() const { return saves_checked_; }
  int autosaves_checked() const { return autosaves_checked_; }
  int loads_taken() const { return loads_taken_; }
  int loads_compared() const { return loads_compared_; }
  const std::vector<std::string>& log() const { return log_; }

  void report(long step, const std::string& what) {
    std::fprintf(stderr, "qingping-fuzz-play: FAILURE at seed %llu, step %ld (world %.2f s, frame %llu):\n%s\n",
                 static_cast<unsigned long long>(seed_), step, tree_.time(),
                 static_cast<unsigned long long>(tree_.frame()), what.c_str());
    std::fprintf(stderr, "the last steps:\n");
    for (const std::string& s : recent_steps_) std::fprintf(stderr, "  %s\n", s.c_str());
    std::fprintf(stderr, "the last operations (driver script lines):\n");
    for (const std::string& s : recent_ops_) std::fprintf(stderr, "  %s\n", s.c_str());
  }
  std::string failure;

  void begin_step(long step) { step_ = step; }

 private:
  // ---- the checks ------------------------------------------------------------------------------

  bool fail(std::string why) {
    failure = std::move(why);
    return false;
  }

  // Steps the world by whole frames; an auto-save on any of them is checked once it is on disk.
  bool step_frames(long frames) {
    for (long f = 0; f < frames; ++f) {
      game::主场景* main = game::当前主场景();
      const int saves = main ? main->存档次数 : 0;
      const bool swap_pending = main && main->读档待换;
      game::世界步进(tree_, sim::kStep);
      if (!check_taken_load()) return false;
      if (main && game::当前主场景() == main && main->存档次数 > saves && !swap_pending)
        if (!check_file_builds("the auto-save")) return false;
      if (!check_no_failure_word("a step")) return false;
    }
    return true;
  }

  // After any other operation (a drag or pinch steps the world too): an auto-save in it is checked.
  bool after_op(game::主场景* main, int saves_before) {
    if (!check_taken_load()) return false;
    if (main && game::当前主场景() == main && main->存档次数 > saves_before && !main->读档待换)
      if (!check_file_builds("an auto-save during the operation")) return false;
    return check_no_failure_word("an operation");
  }

  bool check_no_failure_word(const char* when) {
    game::主场景* main = game::当前主场景();
    if (!main) return fail(std::string("no main scene after ") + when);
    const std::string word = main->当前提示词();
    if (word == game::k存档失败 || word == game::k成就存档失败) return fail(std::string("the game says ") + word + " after " + when);
    if (has_refused_file(dir_)) return fail(std::string("a save was set aside as refused after ") + when);
    return true;
  }

  // Reads and builds the save as a load would; the built objects in `objects`.
  bool build_save(const std::string& what, json* objects, json* listed) {
    game::等待存档写完();
    if (has_refused_file(dir_)) return fail(what + ": the save was set aside as refused");
    game::读档结果 r = game::读取世界存档();
    if (r.status != game::读档结果::可用)
      return fail(what + ": the save does not read (" + (r.status == game::读档结果::无存档 ? "no save" : r.why) + ")");
    if (listed) {
      json payload = r.json();
      *listed = payload.contains("nodes") ? payload["nodes"] : json::array();
    }
    std::string why;
    std::unique_ptr<game::主场景> scene = game::由存档构建主场景(r.数据.view(), &why);
    if (!scene) return fail(what + ": the load refuses the save: " + why);
    if (objects) *objects = eng::pack_nodes(*scene);
    return true;
  }

  bool check_file_builds(const std::string& what) {
    json built, listed;
    if (!build_save(what, &built, &listed)) return false;
    if (std::string diff = compare_objects(listed, built); !diff.empty())
      return fail(what + ": the file lists objects its load does not make: " + diff);
    ++autosaves_checked_;
    return true;
  }

  bool pressed_save(const json& op) {
    game::主场景* main = game::当前主场景();
    if (!main) return fail("no main scene");
    const int saves = main->存档次数;
    const bool swap_pending = main->读档待换;
    const std::string before = swap_pending ? read_save_bytes() : std::string();
    std::string error;
    if (!driver_.run(op, error)) return after_op(main, saves);  // not on show: nothing was pressed
    if (main->存档次数 == saves) return after_op(main, saves);  // a panel took the press
    if (main->存档次数 != saves + 1) return fail("one press on 存档 saved " + std::to_string(main->存档次数 - saves) + " times");
    const std::string word = main->当前提示词();
    if (word == game::k存档失败 || word == game::k成就存档失败) return fail("the save button says " + word);
    if (swap_pending) {
      // A load was taken in this frame: the file holds the world that goes on show, and stays.
      game::等待存档写完();
      if (read_save_bytes() != before) return fail("a save pressed after a load in the same frame wrote over the file");
      return check_no_failure_word("a save after a load in its frame");
    }
    const json want = eng::pack_nodes(*main);
    json got, listed;
    if (!build_save("the save pressed at this step", &got, &listed)) return false;
    if (std::string diff = compare_objects(want, listed); !diff.empty())
      return fail("the save said it succeeded, but its file does not hold the world: " + diff);
    if (std::string diff = compare_objects(want, got); !diff.empty())
      return fail("the save's load does not give the world saved: " + diff);
    ++saves_checked_;
    return check_no_failure_word("a save");
  }

  bool pressed_load(const json& op) {
    game::主场景* main = game::当前主场景();
    if (!main) return fail("no main scene");
    const int saves = main->存档次数;
    const bool had_save = game::存档存在();
    std::string error;
    if (!driver_.run(op, error)) return after_op(main, saves);
    if (has_refused_file(dir_)) return fail("a press on 读档 refused the save");
    if (had_save && main->读档待换) {
      ++loads_taken_;
      // The file as the load read it, to be held against the world it gives once that is on show.
      if (!taken_.from) {
        eng::WorldPayload payload;
        if (!eng::check_world_bytes(read_save_bytes(), payload).ok()) return fail("a load was taken of a file that does not read");
        taken_ = {main, tree_.frame(), std::string(payload.view())};
      }
    }
    return after_op(main, saves);
  }

  // The world a load took, on show from the end of the frame of the press with its start-up run:
  // saved at once, before a frame of it has run, it must hold what the file did, line for line. (Once
  // it has run a frame, it is not compared: it has lived on from the file.)
  bool check_taken_load() {
    if (!taken_.from || game::当前主场景() == taken_.from) return true;
    const TakenLoad taken = std::move(taken_);
    taken_ = {};
    game::主场景* main = game::当前主场景();
    if (!main || tree_.frame() != taken.frame + 1) return true;
    if (std::string diff = fuzz::compare_with_save(taken.payload, *main); !diff.empty())
      return fail("the world a load took does not save what its file held: " + diff);
    ++loads_compared_;
    return true;
  }

  // ---- the random player ----------------------------------------------------------------------

  bool play(json j) {
    if (!run(j)) return false;
    return true;
  }

  void remember(const json& j) {
    std::string line = j.dump();
    if (keep_log_) log_.push_back(line);
    recent_ops_.push_back(std::move(line));
    if (recent_ops_.size() > 40) recent_ops_.pop_front();
  }
  void describe(const std::string& s) {
    recent_steps_.push_back("step " + std::to_string(step_) + ": " + s);
    if (trace_) std::fprintf(stderr, "%s (%zu dynamic objects)\n", recent_steps_.back().c_str(), dynamic_count());
    if (recent_steps_.size() > 16) recent_steps_.pop_front();
  }

 public:
  bool keep_log_ = false;
  bool trace_ = false;  // each step told on standard error as it starts

 private:
  size_t pick_weighted(std::initializer_list<int> weights) {
    int total = 0;
    for (int w : weights) total += w;
    int r = static_cast<int>(rng_.pick(static_cast<size_t>(total)));
    size_t i = 0;
    for (int w : weights) {
      if (r < w) return i;
      r -= w;
      ++i;
    }
    return 0;
  }
  template <class T, size_t N>
  const T& any(const T (&a)[N]) {
    return a[rng_.pick(N)];
  }
  double coin() { return rng_.randf(); }
  json screen_point() { return json::array({rng_.randf_range(0, kScreenW), rng_.randf_range(0, kScreenH)}); }
  // Where the toolbar's controls on show lie, so that a flood's presses reach the map.
  std::vector<eng::Rect2> toolbar_rects() {
    std::vector<eng::Rect2> out;
    auto add = [&](std::string_view name) {
      if (auto* c = dynamic_cast<eng::Control*>(tree_.root()->find_child(std::string(name), true)); c && c->is_visible_in_tree())
        out.push_back(c->global_rect());
    };
    add("UI区域");
    for (const game::工具栏控件& c : game::工具栏控件表()) add(c.名称);
    for (std::string_view n : game::无提示词控件()) add(n);  // the tab bar, the year, the panels' shields
    return out;
  }
  // A screen point off the toolbar (mostly), where a press reaches the map.
  json map_screen_point(const std::vector<eng::Rect2>& toolbar) {
    json p = screen_point();
    // Mostly where the screen shows the map, which a camera swiped aside may hardly show.
    const eng::Rect2 m = game::Lan::kMapArea;
    for (int i = 0; i < 8 && coin() < 0.9; ++i) {
      const eng::Vec2 w = tree_.screen_to_world({p[0].get<float>(), p[1].get<float>()});
      if (m.has_point(w)) break;
      p = screen_point();
    }
    auto on_toolbar = [&] {
      for (const eng::Rect2& r : toolbar)
        if (r.has_point({p[0].get<float>(), p[1].get<float>()})) return true;
      return false;
    };
    for (int i = 0; i < 8 && on_toolbar(); ++i) p = screen_point();
    return p;
  }
  // A world point on the map (or just beyond its edges).
  std::pair<double, double> map_point() {
    const eng::Rect2 m = game::Lan::kMapArea;
    return {rng_.randf_range(m.position.x - 64, m.position.x + m.size.x + 64),
            rng_.randf_range(m.position.y - 64, m.position.y + m.size.y + 64)};
  }

  // A control of the toolbar, its tab opened first (mostly); pressed and released over it, or (now and
  // then, unless `sure`) only pressed or only released.
  bool select_control(const game::工具栏控件& c, bool sure = false) {
    if (c.页 >= 0 && (sure || coin() < 0.9) && !play({{"op", "tab"}, {"index", c.页}})) return false;
    const char* how = sure || c.按下即触发 || coin() < 0.7 ? "tap" : (coin() < 0.5 ? "press" : "release");
    return play({{"op", how}, {"control", std::string(c.名称)}});
  }

  bool press_random_control() {
    auto table = game::工具栏控件表();
    const game::工具栏控件& c = table[rng_.pick(table.size())];
    for (std::string_view n : kNotPressedAtRandom)
      if (c.名称 == n) return close_panels();
    describe("control " + std::string(c.名称));
    return select_control(c);
  }

  bool close_panels() {
    describe("close the panels");
    for (const char* c : kClosers)
      if (!play({{"op", "tap"}, {"control", c}})) return false;
    return coin() < 0.3 ? play({{"op", "key"}, {"key", "escape"}}) : true;
  }

  // A spawn entry selected, then many presses on the map, now and then a frame or a few between.
  bool flood() {
    std::vector<const game::工具栏控件*> entries;
    for (const game::工具栏控件& c : game::工具栏控件表())
      if (c.作用 == game::控件作用::生成) entries.push_back(&c);
    // Half the floods are of the gifts and ores, which no cap holds back.
    const bool gift = coin() < 0.5;
    const game::工具栏控件& c = gift ? *game::查找工具栏控件(any(kGifts)) : *entries[rng_.pick(entries.size())];
    // Mostly hundreds, now and then thousands (of a gift, more often and more).
    const double r = coin();
    const int presses = r < 0.55 ? 20 + int(rng_.pick(300))
                        : r < 0.8 ? 300 + int(rng_.pick(1200))
                                  : (gift ? 3000 : 1500) + int(rng_.pick(6000));
    describe("flood " + std::string(c.名称) + " x " + std::to_string(presses));
    if (coin() < 0.7 && !close_panels()) return false;
    if (!select_control(c, /*sure=*/coin() < 0.9)) return false;
    const bool anywhere = coin() < 0.1;
    const std::vector<eng::Rect2> toolbar = toolbar_rects();
    for (int i = 0; i < presses; ++i) {
      json j;
      if (!anywhere) {
        json p = map_screen_point(toolbar);
        j = {{"op", "screen"}, {"x", p[0]}, {"y", p[1]}};
      } else {
        auto [x, y] = map_point();
        j = {{"op", "pointer"}, {"x", x}, {"y", y}};
      }
      j["button"] = any(kButtons);
      if (!play(std::move(j))) return false;
      if (rng_.pick(100) == 0 && !play({{"op", "advance"}, {"seconds", sim::kStep * double(1 + rng_.pick(30))}})) return false;
    }
    if (trace_) describe("flood done, " + std::string(game::lan().当前选中类型) + " " + std::to_string(game::lan().生成数字.value_or(-1)) + " " + std::to_string(dynamic_count()));
    // Saved at once, now and then, before the world has taken any of it up.
    return coin() < 0.3 ? save() : true;
  }

  // A click tool, then presses on living cultivators and monsters (a typed name for the rename box).
  bool click_tool_on_units() {
    std::vector<const game::工具栏控件*> tools;
    for (const game::工具栏控件& c : game::工具栏控件表())
      if (c.作用 == game::控件作用::功能 || c.作用 == game::控件作用::旗帜) tools.push_back(&c);
    const game::工具栏控件& c = *tools[rng_.pick(tools.size())];
    describe("tool " + std::string(c.名称) + " on units");
    if (!select_control(c)) return false;
    const int presses = 1 + int(rng_.pick(12));
    for (int i = 0; i < presses; ++i) {
      const auto& units = tree_.members(coin() < 0.8 ? "全局单位" : "怪物");
      if (units.empty()) break;
      auto* u = dynamic_cast<eng::Node2D*>(units[rng_.pick(units.size())]);
      if (!u) continue;
      const eng::Vec2 at = u->global_position();
      if (!play({{"op", "pointer"}, {"x", at.x}, {"y", at.y}, {"button", coin() < 0.8 ? "left" : "right"}})) return false;
      if (c.工具 == game::功能工具::更改姓名 && coin() < 0.7) {
        if (!play({{"op", "text"}, {"text", any(kNames)}})) return false;
        if (coin() < 0.3 && !play({{"op", "key"}, {"key", "backspace"}})) return false;
        if (!play({{"op", "key"}, {"key", coin() < 0.8 ? "enter" : "escape"}})) return false;
      }
      if (coin() < 0.3 && !play({{"op", "advance"}, {"seconds", 0.25}})) return false;
    }
    return true;
  }

  // A terrain and a brush, then a held button drawn across the map.
  bool brush_stroke() {
    describe("brush stroke");
    if (!play({{"op", "tab"}, {"index", 1}})) return false;
    if (!play({{"op", "tap"}, {"control", any(kTerrains)}})) return false;
    if (coin() < 0.5 && !play({{"op", "tap"}, {"control", any(kBrushes)}})) return false;
    json p = map_screen_point(toolbar_rects());
    const char* button = coin() < 0.8 ? "left" : "right";
    if (!play({{"op", "screen"}, {"x", p[0]}, {"y", p[1]}, {"button", button}, {"action", "press"}})) return false;
    const int moves = 1 + int(rng_.pick(60));
    double x = p[0].get<double>(), y = p[1].get<double>();
    for (int i = 0; i < moves; ++i) {
      x += rng_.randf_range(-40, 40);
      y += rng_.randf_range(-40, 40);
      if (!play({{"op", "screen"}, {"x", x}, {"y", y}, {"button", button}, {"action", "move"}})) return false;
      if (coin() < 0.2 && !play({{"op", "advance"}, {"seconds", sim::kStep}})) return false;
    }
    return play({{"op", "screen"}, {"x", x}, {"y", y}, {"button", button}, {"action", "release"}});
  }

  // One finger across the screen: short pans, fast flicks, and swipes far past the map.
  bool touch_drag() {
    json from = screen_point(), to = screen_point();
    const bool far = coin() < 0.3;
    if (far) {
      const double reach = rng_.randf_range(5000, 60000);
      to = json::array({from[0].get<double>() + reach * (coin() < 0.5 ? -1 : 1), from[1].get<double>() + rng_.randf_range(-reach, reach)});
    }
    describe(far ? "far swipe" : "touch drag");
    json j = {{"op", "drag"}, {"from", from}, {"to", to}, {"steps", far ? 1 + int(rng_.pick(4)) : 1 + int(rng_.pick(40))}};
    if (coin() < 0.1) j["finger"] = 1 + int(rng_.pick(3));
    if (!play(std::move(j))) return false;
    // Saved while it springs back, now and then.
    if (far && coin() < 0.5) return save();
    return true;
  }

  bool space_drag() {
    describe("space drag");
    if (!play({{"op", "key"}, {"key", "space"}, {"action", "press"}})) return false;
    json p = screen_point();
    double x = p[0].get<double>(), y = p[1].get<double>();
    const double speed = coin() < 0.3 ? 3000 : 60;
    const int moves = 1 + int(rng_.pick(30));
    for (int i = 0; i < moves; ++i) {
      x += rng_.randf_range(-speed, speed);
      y += rng_.randf_range(-speed, speed);
      if (!play({{"op", "screen"}, {"x", x}, {"y", y}, {"action", "move"}})) return false;
      if (coin() < 0.5 && !play({{"op", "advance"}, {"seconds", sim::kStep}})) return false;
    }
    if (coin() < 0.2 && !save()) return false;
    return play({{"op", "key"}, {"key", "space"}, {"action", "release"}});
  }

  bool camera_keys() {
    describe("camera keys");
    const int n = 1 + int(rng_.pick(4));
    for (int i = 0; i < n; ++i) {
      if (coin() < 0.4) {
        const char* zoom = coin() < 0.5 ? (coin() < 0.5 ? "q" : "-") : (coin() < 0.5 ? "e" : "+");
        if (!play({{"op", "key"}, {"key", zoom}})) return false;
        continue;
      }
      const char* k = any(kCameraKeys);
      if (!play({{"op", "key"}, {"key", k}, {"action", "press"}})) return false;
      if (!play({{"op", "advance"}, {"seconds", sim::kStep * double(1 + rng_.pick(240))}})) return false;
      if (!play({{"op", "key"}, {"key", k}, {"action", "release"}})) return false;
    }
    return true;
  }

  bool pinch() {
    describe("pinch");
    return play({{"op", "pinch"},
               {"center", screen_point()},
               {"from", rng_.randf_range(10, 900)},
               {"to", rng_.randf_range(10, 900)},
               {"steps", 1 + int(rng_.pick(30))}});
  }

  bool advance_a_while() {
    const double r = coin();
    const double s = r < 0.6 ? sim::kStep * double(1 + rng_.pick(60)) : r < 0.9 ? rng_.randf_range(1, 10) : rng_.randf_range(10, 60);
    describe("advance " + std::to_string(s) + " s");
    return play({{"op", "advance"}, {"seconds", s}});
  }

  bool save() {
    describe("save");
    if (coin() < 0.5 && !close_panels()) return false;
    return play({{"op", "tap"}, {"control", "存档"}});
  }
  bool load() {
    describe("load");
    if (!play({{"op", "tap"}, {"control", "读档"}})) return false;
    // A save or a second load in the load's own frame, now and then.
    if (coin() < 0.2) return coin() < 0.7 ? save() : play({{"op", "tap"}, {"control", "读档"}});
    return true;
  }

  // The world brought to the frame on which the auto-save ticks, then a save, a load, both, a flood or
  // nothing pressed before that frame runs.
  bool on_autosave_frame() {
    game::主场景* main = game::当前主场景();
    eng::Timer* t = main ? main->世界定时器("自动保存定时") : nullptr;
    if (!t || t->is_stopped()) return true;
    if (!main->自动存档开关 && coin() < 0.8 && !play({{"op", "tap"}, {"control", "自动存档"}})) return false;
    const long frames = std::max(0L, std::lround(t->time_left() / sim::kStep) - 1);
    describe("to the auto-save's frame (" + std::to_string(frames) + " frames)");
    if (!play({{"op", "advance"}, {"seconds", sim::kStep * double(frames)}})) return false;
    switch (rng_.pick(5)) {
      case 0: if (!save()) return false; break;
      case 1: if (!load()) return false; break;
      case 2: if (!save() || !load()) return false; break;
      case 3: if (!touch_drag()) return false; break;
      default: break;
    }
    return play({{"op", "advance"}, {"seconds", sim::kStep * double(1 + rng_.pick(3))}});
  }

  uint64_t seed_;
  fs::path dir_;
  eng::SceneTree tree_;
  sim::Driver driver_;
  eng::Random rng_;
  long step_ = 0;
  int saves_checked_ = 0, autosaves_checked_ = 0, loads_taken_ = 0, loads_compared_ = 0;
  // A load pressed and taken, its world not yet compared: the world it replaces, the frame of the
  // press and the file's payload.
  struct TakenLoad {
    game::主场景* from = nullptr;
    int64_t frame = 0;
    std::string payload;
  } taken_;
  std::deque<std::string> recent_ops_, recent_steps_;
  std::vector<std::string> log_;
};

int usage(const char* why) {
  std::fprintf(stderr,
               "qingping-fuzz-play: %s\nusage: qingping-fuzz-play [--seed N] [--steps N | --seconds S] [--data-dir D] "
               "[--script FILE] [--log FILE] [--trace 1]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Options options;
  options.rounds = 200;
  std::string script_path, log_path;
  bool trace = false;
  const std::string wrong =
      fuzz::read_options(argc, argv, {"--steps", false}, options, [&](std::string_view a, const char* v) {
        if (a == "--script") script_path = v;
        else if (a == "--trace") trace = std::string_view(v) == "1";
        else if (a == "--log") log_path = v;
        else return false;
        return true;
      });
  if (!wrong.empty()) return usage(wrong.c_str());
  const uint64_t seed = options.seed;
  const long steps = options.rounds;
  const double seconds = std::max(options.seconds, 0.0);  // 0: run the steps
  std::vector<json> script;
  if (!script_path.empty()) {
    auto text = eng::read_file(eng::path_from_utf8(script_path), size_t{1} << 28);
    sim::ScriptError err;
    if (!text.ok()) return usage("cannot read the script");
    if (!sim::parse_script(text.bytes, script, err)) {
      std::fprintf(stderr, "qingping-fuzz-play: %s:%d: %s\n", script_path.c_str(), err.line, err.message.c_str());
      return 2;
    }
  }
  const fs::path dir = fuzz::data_folder(options, "qp-fuzz-play");
  if (!fuzz::use_data_folder(dir)) return usage("cannot make the data folder");
  // A run starts from no save: an earlier run's files would make its saves and loads another run's.
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (eng::path_to_utf8(e.path().filename()).starts_with(game::kWorldSaveFile)) fs::remove(e.path(), ec);

  Player player(seed, dir);
  player.keep_log_ = !log_path.empty();
  player.trace_ = trace;
  const auto started = std::chrono::steady_clock::now();
  auto out_of_time = [&] {
    return seconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >= seconds;
  };
  long step = 0;
  bool ok = true;
  if (!script.empty()) {
    for (; ok && step < static_cast<long>(script.size()); ++step) {
      player.begin_step(step);
      ok = player.run(script[static_cast<size_t>(step)]);
    }
  } else {
    for (; ok && (seconds > 0 ? !out_of_time() : step < steps); ++step) {
      player.begin_step(step);
      ok = player.random_step();
    }
  }
  if (!log_path.empty()) {
    std::string text;
    for (const std::string& l : player.log()) text += l + "\n";
    eng::atomic_write(eng::path_from_utf8(log_path), text);
  }
  if (!ok) {
    player.report(step - 1, player.failure);
    std::fprintf(stderr, "the data folder is kept: %s\n", dir.c_str());
    return 1;
  }
  std::printf(
      "qingping-fuzz-play: seed %llu, %ld steps, %d saves checked, %d auto-saves checked, %d loads taken (%d saved again "
      "at once and compared line for line)\n",
      static_cast<unsigned long long>(seed), step, player.saves_checked(), player.autosaves_checked(), player.loads_taken(),
      player.loads_compared());
  if (options.data_dir.empty()) fs::remove_all(dir, ec);
  return 0;
}
