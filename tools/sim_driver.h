// The headless driver's two halves: a script of player inputs fed through the same input path as a
// player's, and a dump of the whole world as JSON.
//
// Script: one JSON object per line ("#" lines and blank lines are skipped). An optional "at" (world
// seconds) first advances the world to that time. Operations:
//   {"op":"advance","seconds":S}
//   {"op":"press"|"release"|"tap","control":"红方"}           a UI control on show, found by node name
//   {"op":"tab","index":k}                                   opens toolbar tab k
//   {"op":"pointer","x":X,"y":Y,"button":"left"|"right"|"middle"|"wheel_up"|"wheel_down",
//    "action":"press"|"release"|"click"|"move"}              at a world point (default: click left;
//                                                           "move" only moves the pointer there)
//   {"op":"screen","x":SX,"y":SY,...}                        the same at a screen point
//   {"op":"drag","finger":0,"from":[sx,sy],"to":[sx,sy],"steps":10}   touch drag, screen pixels
//   {"op":"pinch","center":[sx,sy],"from":D0,"to":D1,"steps":10}      two fingers, screen pixels
//   {"op":"text","text":"韩立"}                               typed text (IME-composed)
//   {"op":"key","key":"enter"|"backspace"|"escape"|"left"|"right"|"up"|"down"|"delete"|"home"|"end"|
//    "space"|"w" (any printable character), "action":"tap"|"press"|"release"}   (default: tap)
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/tree.h"

namespace sim {

constexpr double kStep = 1.0 / 60.0;
// The longest world time a script may ask for (ten hours: about two minutes of a quiet world).
constexpr double kMaxWorldSeconds = 36000;
// The toolbar's tab bar, which the "tab" operation presses.
constexpr const char* kToolbarTabs = "选项卡";

struct ScriptError {
  int line = 0;
  std::string message;
};

// Whether one operation's fields are all of the right kind; false with a message when not.
bool check_op(const nlohmann::json& op, std::string& error);

// Parses the whole script first, so that a bad line stops the run before the world moves.
bool parse_script(const std::string& text, std::vector<nlohmann::json>& ops, ScriptError& err);

class Driver {
 public:
  explicit Driver(eng::SceneTree& tree) : tree_(tree) {}
  // Steps the world by whole frames until `seconds` more have passed.
  void advance(double seconds);
  void advance_to(double world_time);
  // Runs one operation; false with a message when it cannot (an unknown control, say).
  bool run(const nlohmann::json& op, std::string& error);

 private:
  void send(eng::InputEvent ev);
  // A pointer button at a screen point, with the op's "button" and "action".
  bool pointer_at(eng::Vec2 at, const nlohmann::json& op, std::string& error);
  eng::Vec2 world_to_screen(eng::Vec2 w) const;
  eng::SceneTree& tree_;
};

// The world as JSON: every node below the scene (path, prefab, groups, position, visibility, marks,
// shown fields), the singletons' state, the shown hint word, hint box and banner, the focus and
// whether typing is on, the files in the data folder, and the console lines of the earlier scenes.
nlohmann::json dump_world(eng::SceneTree& tree);

}  // namespace sim
