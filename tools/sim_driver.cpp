/*
 * Checks scripted operations against a table of field rules, turns each into input events for the
 * scene tree, and writes the resulting world out as JSON. parse_script refuses a script at its
 * first bad line; Driver::run then checks each operation again, advances the clock to its "at" if
 * it has one, and only then looks up controls and sends events. World and screen positions,
 * controls, tabs, drags and pinches all end in the same send. World time moves only through whole
 * kStep frames, so events sent between two steps share one moment. dump_world only reads the tree
 * and lists the data folder.
 */
#include "tools/sim_driver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/archive.h"
#include "engine/camera.h"
#include "engine/control.h"
#include "engine/files.h"
#include "engine/scene_archive.h"
#include "engine/services.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"
#include "engine/utf8.h"
#include "game/prototypes/console.h"
#include "game/assembly/world.h"

namespace sim {
using eng::InputEvent;
using eng::Vec2;
using nlohmann::json;

namespace {

// What each operation's fields must be. A field of the wrong kind stops the script before the world
// moves, as does an "at" or a span of time beyond any sensible run.
enum class Kind { Number, Whole, Text, Point };
// The limits come last so that a table row may leave them out: {"index", Whole, true, 0} sets the
// lowest to 0 and keeps the highest unbounded. Only Whole fields are held to them.
struct FieldRule {
  const char* name;
  Kind kind;
  bool required;
  // The range a whole number must lie in (both ends taken).
  int64_t lowest = std::numeric_limits<int64_t>::min(), highest = std::numeric_limits<int64_t>::max();
};
constexpr int64_t kMaxSteps = 1000;  // the steps of a drag or a pinch, one world step each
// Fingers count from 0, so the highest index a drag may name is 9.
constexpr int64_t kFingers = 10;
struct OpRule {
  const char* op;
  std::vector<FieldRule> fields;
};

// Driver::run reads fields without testing for them, relying on this table: indexing a const json
// by a key it lacks is undefined, and value() throws on a wrong type. A new operation therefore
// needs a row here as well as its branch in run. Fields that no row names are ignored, not
// refused.
const std::vector<OpRule>& op_rules() {
  static const std::vector<OpRule> rules = {
      {"advance", {{"seconds", Kind::Number, true}}},
      {"press", {{"control", Kind::Text, true}}},
      {"release", {{"control", Kind::Text, true}}},
      {"tap", {{"control", Kind::Text, true}}},
      {"tab", {{"index", Kind::Whole, true, 0}}},
      {"pointer",
       {{"x", Kind::Number, true}, {"y", Kind::Number, true}, {"button", Kind::Text, false}, {"action", Kind::Text, false}}},
      {"screen",
       {{"x", Kind::Number, true}, {"y", Kind::Number, true}, {"button", Kind::Text, false}, {"action", Kind::Text, false}}},
      {"drag",
       {{"from", Kind::Point, true},
        {"to", Kind::Point, true},
        {"finger", Kind::Whole, false, 0, kFingers - 1},
        {"steps", Kind::Whole, false, 1, kMaxSteps}}},
      {"pinch",
       {{"center", Kind::Point, true},
        {"from", Kind::Number, true},
        {"to", Kind::Number, true},
        {"steps", Kind::Whole, false, 1, kMaxSteps}}},
      {"text", {{"text", Kind::Text, true}}},
      {"key", {{"key", Kind::Text, true}, {"action", Kind::Text, false}}},
  };
  return rules;
}

bool finite_number(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// A whole number within the rule's range (one past what a signed 64-bit number holds is none).
bool whole_in(const json& v, const FieldRule& f) {
  // The test goes by how the number was written: 3 is an integer, 3.0 is a float and is refused.
  if (!v.is_number_integer()) return false;
  // Must come before the signed read below: 9223372036854775808 would wrap to a negative number
  // there, and a rule without limits would accept it.
  if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
  const int64_t n = v.get<int64_t>();
  return n >= f.lowest && n <= f.highest;
}

bool has_kind(const json& v, const FieldRule& f) {
  switch (f.kind) {
    case Kind::Number: return finite_number(v);
    case Kind::Whole: return whole_in(v, f);
    case Kind::Text: return v.is_string() && eng::utf8::valid(v.get_ref<const std::string&>());
    case Kind::Point: return v.is_array() && v.size() == 2 && finite_number(v[0]) && finite_number(v[1]);
  }
  return false;
}

// Words for an error message, with the narrowest range tested first: a drag's finger gives "a
// whole number from 0 to 9", a tab's index, which has no upper limit, "a whole number from 0".
std::string kind_word(const FieldRule& f) {
  switch (f.kind) {
    case Kind::Number: return "a number";
    case Kind::Whole:
      if (f.highest != std::numeric_limits<int64_t>::max())
        return "a whole number from " + std::to_string(f.lowest) + " to " + std::to_string(f.highest);
      if (f.lowest != std::numeric_limits<int64_t>::min()) return "a whole number from " + std::to_string(f.lowest);
      return "a whole number";
    case Kind::Text: return "a UTF-8 string";
    case Kind::Point: return "[x, y]";
  }
  return "";
}

// Both ends are allowed. The number test comes first because reading a double out of a string or
// an array would throw.
bool sensible_span(const json& v) {
  return finite_number(v) && v.get<double>() >= 0 && v.get<double>() <= kMaxWorldSeconds;
}
}  // namespace

// Stops at the first fault and describes it in error; on success error is left as it was.
bool check_op(const json& j, std::string& error) {
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  if (!j.contains("op") || !j["op"].is_string()) {
    error = "missing \"op\"";
    return false;
  }
  if (j.contains("at") && !sensible_span(j["at"])) {
    error = "\"at\" must be a number of seconds from 0 to " + std::to_string(int(kMaxWorldSeconds));
    return false;
  }
  const std::string op = j["op"].get<std::string>();
  for (const OpRule& r : op_rules()) {
    if (op != r.op) continue;
    for (const FieldRule& f : r.fields) {
      if (!j.contains(f.name)) {
        // Only an absent optional field is passed over, and run then fills in its default. One
        // that is present must have the right kind, so "steps": null is refused.
        if (!f.required) continue;
        error = op + " needs \"" + f.name + "\"";
        return false;
      }
      if (!has_kind(j[f.name], f)) {
        error = op + ": \"" + f.name + "\" must be " + kind_word(f);
        return false;
      }
    }
    // Number rules carry no range, so a value such as -1 has passed the table by now and is caught
    // here.
    if (op == "advance" && !sensible_span(j["seconds"])) {
      error = "advance needs \"seconds\" from 0 to " + std::to_string(int(kMaxWorldSeconds));
      return false;
    }
  }
  return true;  // an unknown op is refused when it is run
}

// Operations are appended as they are read, so after a failure ops still holds those from the
// lines before the bad one.
bool parse_script(const std::string& text, std::vector<json>& ops, ScriptError& err) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counts blank and "#" lines too, so that the number reported matches the line in the script.
    ++n;
    // The carriage return counts as blank so that an empty line with a CRLF ending is skipped; a
    // "#" may also be indented.
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested below.
    json j = json::parse(line, nullptr, false);
    std::string why;
    if (j.is_discarded() || !check_op(j, why)) {
      err = {n, j.is_discarded() ? "not a JSON object" : why};
      return false;
    }
    ops.push_back(std::move(j));
  }
  return true;
}

// Rounds to the nearest whole frame: 0.05 s is 3 frames, 0.02 s (1.2 frames) is 1, and 0.005 s
// (0.3 of a frame) is none. The longest span allowed, 36000 s, is 2,160,000 frames, well within an
// int.
void Driver::advance(double seconds) {
  int frames = static_cast<int>(std::llround(seconds / kStep));
  for (int i = 0; i < frames; ++i) game::世界步进(tree_, kStep);
}

// Stops at the frame nearest to t. The half step absorbs rounding in the summed time, which might
// otherwise cost one frame too many. A time already past steps nothing, so an "at" can't turn the
// clock back.
void Driver::advance_to(double t) {
  while (tree_.time() + kStep * 0.5 < t) game::世界步进(tree_, kStep);
}

void Driver::send(InputEvent ev) { tree_.dispatch_input(ev); }

// With no current camera the world point is used as the screen point unchanged.
Vec2 Driver::world_to_screen(Vec2 w) const {
  if (const eng::Camera2D* cam = eng::current_camera(tree_)) return cam->world_to_screen(w);
  return w;
}

namespace {

// The events a script's pointer and fingers make.
InputEvent motion_event(Vec2 at) { return {.type = InputEvent::Type::MouseMotion, .position = at}; }
InputEvent button_event(Vec2 at, eng::MouseButton b, bool pressed) {
  return {.type = InputEvent::Type::MouseButton, .position = at, .button = b, .pressed = pressed};
}
InputEvent touch_event(int finger, Vec2 at, bool pressed) {
  return {.type = InputEvent::Type::Touch, .position = at, .pressed = pressed, .finger = finger};
}
InputEvent drag_event(int finger, Vec2 at, Vec2 relative) {
  return {.type = InputEvent::Type::Drag, .position = at, .relative = relative, .finger = finger};
}

// The first control of that name that a player could see; failing that, the first of that name.
eng::Control* find_control(eng::Node* n, const std::string& name, bool visible_only) {
  // Searches depth first, a parent before its children and siblings in order. A node of that name
  // that isn't a Control doesn't match, but its children are still searched.
  if (auto* c = dynamic_cast<eng::Control*>(n); c && n->name() == name && (!visible_only || c->is_visible_in_tree()))
    return c;
  for (size_t i = 0; i < n->child_count(); ++i)
    if (auto* f = find_control(n->child(i), name, visible_only)) return f;
  return nullptr;
}

bool read_point(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// The outcome is told by ok; the None returned for an unknown name is only a filler.
eng::MouseButton button_named(const std::string& s, bool& ok) {
  ok = true;
  if (s == "left") return eng::MouseButton::Left;
  if (s == "right") return eng::MouseButton::Right;
  if (s == "middle") return eng::MouseButton::Middle;
  if (s == "wheel_up") return eng::MouseButton::WheelUp;
  if (s == "wheel_down") return eng::MouseButton::WheelDown;
  ok = false;
  return eng::MouseButton::None;
}

// Returns 0 for a name it doesn't know, which run takes as failure. The space bar needs its name,
// since the single-character rule starts above ' '.
int key_named(const std::string& s) {
  if (s == "enter") return eng::Key::Enter;
  if (s == "backspace") return eng::Key::Backspace;
  if (s == "escape") return eng::Key::Escape;
  if (s == "left") return eng::Key::Left;
  if (s == "right") return eng::Key::Right;
  if (s == "delete") return eng::Key::Delete;
  if (s == "home") return eng::Key::Home;
  if (s == "end") return eng::Key::End;
  if (s == "up") return eng::Key::Up;
  if (s == "down") return eng::Key::Down;
  if (s == "space") return eng::Key::Space;
  // A printable key by its character, as the keyboard sends it ("w", "q", "+").
  if (s.size() == 1 && s[0] > ' ' && s[0] < 127) return s[0];
  return 0;
}
}  // namespace

// Both names are checked before anything is sent, so a refused operation doesn't even move the
// pointer. "move" ignores the button, yet a given one must still be a known name.
bool Driver::pointer_at(Vec2 at, const json& op, std::string& error) {
  bool ok = true;
  eng::MouseButton b = button_named(op.value("button", std::string("left")), ok);
  if (!ok) {
    error = "unknown button";
    return false;
  }
  const std::string action = op.value("action", std::string("click"));
  if (action != "press" && action != "release" && action != "click" && action != "move") {
    error = "unknown action " + action;
    return false;
  }
  // The motion goes first so that the pointer is already at the point when the button event
  // arrives.
  send(motion_event(at));
  if (action == "press" || action == "click") send(button_event(at, b, true));
  if (action == "release" || action == "click") send(button_event(at, b, false));
  return true;
}

bool Driver::run(const json& op, std::string& error) {
  // Repeats the check made by parse_script, so an operation handed straight to run is held to the
  // same rules.
  if (!check_op(op, error)) return false;
  // Comes before any lookup, so controls and tabs are judged as they stand at that time. An
  // operation that then fails leaves the world advanced.
  if (op.contains("at")) advance_to(op["at"].get<double>());
  const std::string kind = op["op"].get<std::string>();
  if (kind == "advance") {
    advance(op["seconds"].get<double>());
    return true;
  }
  if (kind == "press" || kind == "release" || kind == "tap") {
    const std::string name = op["control"].get<std::string>();
    // Only a visible control is used. When there is none, the second search serves the message
    // alone, telling a hidden control from a name that doesn't exist.
    eng::Control* c = find_control(tree_.root(), name, /*visible_only=*/true);
    if (!c) {
      error = find_control(tree_.root(), name, false) ? "control " + name + " is not on show (its tab or panel is closed)"
                                                      : "no control named " + name;
      return false;
    }
    const Vec2 at = c->global_rect().center();
    send(motion_event(at));
    // A tap sends both events with no world step between them; a lone press stays down until a
    // later operation releases it.
    if (kind != "release") send(button_event(at, eng::MouseButton::Left, true));
    if (kind != "press") send(button_event(at, eng::MouseButton::Left, false));
    return true;
  }
  if (kind == "tab") {
    // A missing bar, a hidden one and a control of another type all come out as null here and
    // share one error.
    auto* bar = dynamic_cast<eng::TabBar*>(find_control(tree_.root(), kToolbarTabs, true));
    const int64_t k = op["index"].get<int64_t>();
    if (!bar) {
      error = std::string("the toolbar's tabs ") + kToolbarTabs + " are not on show";
      return false;
    }
    // The range is tested on the 64-bit value, before the cast to int: 4294967296 would otherwise
    // narrow to tab 0.
    if (k < 0 || k >= bar->tab_count()) {
      error = "no tab " + std::to_string(k) + " (the toolbar has " + std::to_string(bar->tab_count()) + ")";
      return false;
    }
    const Vec2 at = bar->tab_rect(int(k)).center();
    send(motion_event(at));
    send(button_event(at, eng::MouseButton::Left, true));
    send(button_event(at, eng::MouseButton::Left, false));
    return true;
  }
  if (kind == "pointer") return pointer_at(world_to_screen({op["x"].get<float>(), op["y"].get<float>()}), op, error);
  if (kind == "screen") return pointer_at({op["x"].get<float>(), op["y"].get<float>()}, op, error);
  if (kind == "drag" || kind == "pinch") {
    // The rule's lowest value of 1 also keeps the divisions by steps below from dividing by zero.
    const int steps = int(op.value("steps", int64_t{10}));  // checked with the script
    if (kind == "drag") {
      Vec2 from, to;
      read_point(op["from"], from);
      read_point(op["to"], to);
      const int finger = int(op.value("finger", int64_t{0}));
      send(touch_event(finger, from, true));
      Vec2 at = from;
      // Each move carries its offset from the previous one, and the world steps once after it.
      // From [0,0] to [100,0] in 10 steps sends x = 10, 20, up to 100, each with a relative of
      // (10,0), over a sixth of a second. The last fraction is exactly 1, so the drag ends on its
      // target.
      for (int i = 1; i <= steps; ++i) {
        Vec2 next = from.lerp(to, float(i) / float(steps));
        send(drag_event(finger, next, next - at));
        at = next;
        game::世界步进(tree_, kStep);
      }
      send(touch_event(finger, to, false));
      return true;
    }
    Vec2 c;
    read_point(op["center"], c);
    const float d0 = op["from"].get<float>(), d1 = op["to"].get<float>();
    // "from" and "to" are distances between the fingers, which lie level on either side of the
    // center: center [400,300] with from 200 puts finger 0 at x = 300 and finger 1 at x = 500.
    Vec2 a = c - Vec2{d0 * 0.5f, 0}, b = c + Vec2{d0 * 0.5f, 0};
    for (int f = 0; f < 2; ++f) send(touch_event(f, f ? b : a, true));
    // Both fingers move before the world steps, so no frame sees only one of them moved. Going
    // from 200 to 100 in 10 steps, the first distance is 190: the fingers move to x = 305 and 495,
    // with offsets of +5 and -5.
    for (int i = 1; i <= steps; ++i) {
      float d = d0 + (d1 - d0) * float(i) / float(steps);
      Vec2 na = c - Vec2{d * 0.5f, 0}, nb = c + Vec2{d * 0.5f, 0};
      for (int f = 0; f < 2; ++f) send(drag_event(f, f ? nb : na, f ? nb - b : na - a));
      a = na;
      b = nb;
      game::世界步进(tree_, kStep);
    }
    for (int f = 0; f < 2; ++f) send(touch_event(f, f ? b : a, false));
    return true;
  }
  if (kind == "text") {
    InputEvent ev;
    ev.type = InputEvent::Type::Text;
    // The whole string travels in one event, not one per character.
    ev.text = op["text"].get<std::string>();
    send(ev);
    return true;
  }
  if (kind == "key") {
    int k = key_named(op["key"].get<std::string>());
    if (!k) {
      error = "unknown key";
      return false;
    }
    const std::string action = op.value("action", std::string("tap"));
    if (action != "tap" && action != "press" && action != "release") {
      error = "unknown key action";
      return false;
    }
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.key = k;
    // "tap" satisfies both this test and the next, so it sends a press and then a release within
    // the same frame.
    if (action != "release") {
      ev.pressed = true;
      send(ev);
    }
    if (action != "press") {
      ev.pressed = false;
      ev.handled = false;
      send(ev);
    }
    return true;
  }
  // An operation absent from the rules table passes check_op and ends here, after any "at" has
  // been honoured.
  error = "unknown op " + kind;
  return false;
}

namespace {
// Appends n and then its descendants to one flat array, parents first; the nesting shows only in
// the paths. Paths are built from names alone, so siblings with the same name share one.
// "position", "visible" and "fields" appear only on nodes that have them, while "groups" and
// "marks" are written even when empty.
void dump_node(eng::Node& scene, eng::Node& n, const std::string& path, json& out) {
  json e = json::object();
  e["path"] = path;
  e["prefab"] = n.prefab_key();
  json groups = json::array();
  for (eng::GroupId g : n.groups()) groups.push_back(eng::group_name(g));
  e["groups"] = std::move(groups);
  if (auto* n2 = dynamic_cast<eng::Node2D*>(&n)) {
    Vec2 p = n2->global_position();
    e["position"] = {p.x, p.y};
  }
  // This is the node's own flag: a node under a hidden parent can still read true.
  if (auto* ci = dynamic_cast<eng::CanvasItem*>(&n)) e["visible"] = ci->visible;
  json marks = json::object();
  for (auto& [k, v] : n.marks()) marks[k] = v;
  e["marks"] = std::move(marks);
  // Starts as null, which counts as empty, so a node that shows no fields gets no "fields" key.
  json fields;
  eng::FieldArchive ar = eng::FieldArchive::saver(fields);
  n.shown_fields(ar);
  if (!fields.empty()) e["fields"] = std::move(fields);
  out.push_back(std::move(e));
  for (size_t i = 0; i < n.child_count(); ++i) {
    eng::Node* c = n.child(i);
    dump_node(scene, *c, path + "/" + c->name(), out);
  }
}

// Gives "" when the node is missing or is neither kind of label, since a dynamic_cast of null is
// null.
std::string label_text(eng::Node* root, const char* name) {
  eng::Node* n = root->find_child(name, true);
  if (auto* l = dynamic_cast<eng::Label*>(n)) return l->text;
  if (auto* r = dynamic_cast<eng::RichTextLabel*>(n)) return r->text();
  return {};
}
}  // namespace

json dump_world(eng::SceneTree& tree) {
  json d = json::object();
  d["time"] = tree.time();
  d["frame"] = tree.frame();
  json singletons = json::object();
  json nodes = json::array();
  for (size_t i = 0; i < tree.root()->child_count(); ++i) {
    eng::Node* c = tree.root()->child(i);
    // The root's other children are the singletons. They are keyed by name and give only their own
    // fields, not those of their descendants.
    if (c == tree.current_scene()) continue;
    json fields = json::object();
    eng::FieldArchive ar = eng::FieldArchive::saver(fields);
    c->shown_fields(ar);
    singletons[c->name()] = std::move(fields);
  }
  if (eng::Node* s = tree.current_scene()) dump_node(*s, *s, s->name(), nodes);
  d["singletons"] = std::move(singletons);
  d["nodes"] = std::move(nodes);
  d["hint_word"] = label_text(tree.root(), "按钮信息词标签");
  d["hint_box"] = label_text(tree.root(), "按钮信息提示标签");
  // The text is looked up below the banner, not from the root, so that a node of the same name
  // elsewhere isn't picked up.
  eng::Node* banner = tree.root()->find_child("游戏大事提醒", true);
  d["banner"] = banner ? label_text(banner, "实际文本") : std::string();
  // Who holds the focus (a path below the scene, "" for none) and whether typing is on.
  std::string focus;
  // Climbs from the focused node, putting each name in front: for B inside A it builds "B", then
  // "A/B", and stops at the scene, whose name is added afterwards. This gives the same form as the
  // paths of the nodes.
  for (eng::Node* n = tree.focused_node(); n && n != tree.current_scene(); n = n->parent())
    focus = focus.empty() ? n->name() : n->name() + "/" + focus;
  if (eng::Node* s = tree.current_scene(); s && !focus.empty()) focus = s->name() + "/" + focus;
  d["focus"] = focus;
  d["text_input"] = eng::window().text_input();
  json files = json::array();
  // With an error code, a folder that can't be opened gives an empty list instead of an exception.
  // Subfolders are neither listed nor entered, and the order of the entries is unspecified, so
  // comparisons of dumps shouldn't rely on it.
  std::error_code ec;
  for (auto& f : std::filesystem::directory_iterator(eng::user_data_dir(), ec))
    if (f.is_regular_file(ec)) files.push_back({{"name", eng::path_to_utf8(f.path().filename())}, {"bytes", f.file_size(ec)}});
  d["files"] = std::move(files);
  json console = json::array();
  for (const std::string& line : game::原型::控制台记录()) console.push_back(line);
  d["console"] = std::move(console);
  return d;
}

}  // namespace sim
