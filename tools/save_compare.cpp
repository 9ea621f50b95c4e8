#include "tools/save_compare.h"

#include <algorithm>
#include <cmath>

#include "engine/cbor.h"
#include "game/world/player_camera.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/save_load.h"

namespace fuzz {

using json = nlohmann::json;

namespace {

// The field that holds a life log: its lines are compared one by one, as text.
constexpr std::string_view kLogField = "日志记录数组";
// The part whose place a load takes (within the camera's bounds).
constexpr std::string_view kCamera = "Camera2D";
// A log line's value when its number lies past the file's texts.
constexpr const char* kPastTexts = "past the texts";

// The lines an object's start-up sets afresh, whatever the file held: these differ between a file and
// the world it gives by the game's own rules, and are not compared.
struct StartUpLine {
  std::string_view owner, line;  // an object's prefab or a part ("part UI"), "" for any; and the line
};
constexpr StartUpLine kStartUpLines[] = {
    {"", "modulate"},  // a unit's hit tint is not carried over, and a bird fades in again from nothing
    {"part UI", "field 当前播放的选项卡"},         // the toolbar starts with no tab open
    {"", "field 搜索半径"},                        // a cultivator searches as far as at its start again
    {"part UI", "field 锁头可见"},                 // an achievement of any game opens its control
    {"part UI", "field 聚气丹锁头可见"},
};
bool set_by_start_up(std::string_view owner, std::string_view line) {
  for (const StartUpLine& s : kStartUpLines)
    if ((s.owner.empty() || s.owner == owner) && s.line == line) return true;
  return false;
}

// An object saved before its start-up ended (during its placement clip) is born again by a load: its
// fields and log are rolled afresh, and only its place and state are its file's.
// So is one whose flag a mutation took away (it loads as an older save's would, with its start value).
bool born_again(const SaveLines::Lines& file, const SaveLines::Lines* before) {
  auto it = file.find("field 已初始化");
  if (it == file.end()) return before && before->contains("field 已初始化");
  return it->second == false;
}
bool born_line(std::string_view key) { return key.starts_with("field ") || key.starts_with("log "); }

// A rotation as a load leaves it: a float, within one turn.
json rotation_line(const json& r) {
  if (!r.is_number()) return r;
  const float f = static_cast<float>(r.get<double>());
  return std::remainder(f, 2.f * static_cast<float>(M_PI));
}

// The camera's place as a load leaves it: within its bounds.
json camera_line(const json& p) {
  if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return p;
  const eng::Vec2 at{static_cast<float>(p[0].get<double>()), static_cast<float>(p[1].get<double>())};
  const eng::Vec2 in = at + game::相机::超出量(at);
  return json::array({in.x, in.y});
}

// A log's line as its text: a number is looked up among the file's texts.
json log_line(const json& line, const json& texts) {
  if (!line.is_number_integer() && !line.is_number_unsigned()) return line;
  const int64_t k = line.get<int64_t>();
  if (!texts.is_array() || k < 0 || static_cast<uint64_t>(k) >= texts.size()) return json{{kPastTexts, k}};
  return texts[static_cast<size_t>(k)];
}

// The lines of one saved state, each key `key` and its name; `owner` as kStartUpLines names it.
void state_lines(const std::string& key, std::string_view owner, const json& state, const json& texts, bool part,
                 SaveLines::Lines& out) {
  if (!state.is_object()) {
    out[key + "state"] = state;
    return;
  }
  for (const auto& [name, value] : state.items()) {
    if (name == "fields") {
      if (!value.is_object()) {
        out[key + "fields"] = value;
        continue;
      }
      for (const auto& [field, v] : value.items()) {
        if (field == kLogField && v.is_array()) {
          out[key + "log " + field] = v.size();
          for (size_t i = 0; i < v.size(); ++i) out[key + "log " + field + " line " + std::to_string(i)] = log_line(v[i], texts);
        } else {
          if (!set_by_start_up(owner, "field " + field)) out[key + "field " + field] = v;
        }
      }
    } else if (name == "marks") {
      out[key + "marks"] = value;
    } else if (!part && !set_by_start_up(owner, name)) {
      out[key + name] = name == "rotation" ? rotation_line(value) : value;
    }
  }
}

std::string cut(const json& v) {
  std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
  return s.size() > 160 ? s.substr(0, 160) + "..." : s;
}

}  // namespace

SaveLines save_lines(const json& payload) {
  SaveLines out;
  if (!payload.is_object()) return out;
  const json none;
  auto at = [&](const char* key) -> const json& {
    auto it = payload.find(key);
    return it == payload.end() ? none : *it;
  };
  const json& texts = at("texts");
  out.top["game"] = at("game");
  if (const json& layers = at("layers"); layers.is_object()) {
    for (const auto& [name, cells] : layers.items()) out.top["layer " + name] = cells;
  } else {
    out.top["layers"] = layers;
  }
  if (const json& parts = at("parts"); parts.is_object()) {
    for (const auto& [path, state] : parts.items()) {
      const std::string key = "part " + (path.empty() ? std::string("(root)") : path);
      state_lines(key + " ", key, state, texts, true, out.top);
      if (path == kCamera && state.is_object() && state.contains("position"))
        out.top[key + " position"] = camera_line(state["position"]);
    }
  } else {
    out.top["parts"] = parts;
  }
  const json& nodes = at("nodes");
  if (!nodes.is_array()) {
    out.top["nodes"] = nodes;
    return out;
  }
  out.objects.resize(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const json& e = nodes[i];
    SaveLines::Object& o = out.objects[i];
    if (!e.is_object()) {
      o.place = cut(e);
      continue;
    }
    auto text = [&](const char* key) {
      auto it = e.find(key);
      return it != e.end() && it->is_string() ? it->get<std::string>() : it == e.end() ? std::string("?") : cut(*it);
    };
    const std::string prefab = text("prefab");
    o.place = prefab + " @ " + text("parent") + " / " + text("name");
    // The index is not a line: it counts the parent's children that are not saved too (the insects a
    // start-up makes afresh), and the order of the saved ones is that of the list.
    for (const auto& [name, value] : e.items())
      if (name == "state") state_lines("", prefab, value, texts, false, o.lines);
      else if (name == "index") o.index = value;
      else o.lines[name] = value;
  }
  return out;
}

namespace {
const json kAbsent = "(absent)";
const json& value_in(const SaveLines::Lines& lines, const std::string& key) {
  auto it = lines.find(key);
  return it == lines.end() ? kAbsent : it->second;
}

// A sect cultivator reads its faction from its groups in every start-up: the faction fields of one
// saved before its first check are set then from the groups its file listed, which the save keeps.
bool faction_line(std::string_view key) {
  return key == "field 单位当前势力" || key == "field 炸弹单位当前势力单位" || key == "field 炸弹单位当前势力建筑";
}
bool faction_from_groups(const SaveLines::Lines& file, const SaveLines::Lines& saved) {
  const json& unit_group = value_in(saved, "field 炸弹单位当前势力单位");
  const json& groups = value_in(file, "field 存档分组");
  return unit_group.is_string() && !unit_group.get_ref<const std::string&>().empty() && groups.is_array() &&
         std::find(groups.begin(), groups.end(), unit_group) != groups.end();
}

// Whether a mutation left a value as it was: of the same kind too, where json's == holds a number
// wrapped into another kind (18446744073709551615 for -1) for the same.
bool identical(const json& a, const json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_array())
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const json& x, const json& y) { return identical(x, y); });
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
      if (auto o = b.find(it.key()); o == b.end() || !identical(it.value(), *o)) return false;
    return true;
  }
  return a == b;
}

// Lines of `a` that `b` holds alike (`strict`: identical).
size_t alike(const SaveLines::Lines& a, const SaveLines::Lines& b, bool strict = false) {
  size_t n = 0;
  for (const auto& [key, value] : a) n += strict ? identical(value_in(b, key), value) : value_in(b, key) == value;
  return n;
}

// What one comparison found: its count and the first few, told.
struct Differences {
  int count = 0;
  std::string told;
  void add(const std::string& line) {
    if (count++ < 6) told += "  " + line + "\n";
  }
};

// Compares `file` with `saved` line by line; a line in which `file` differs from `before` (when given)
// is one a mutation reached, and is passed over.
void compare_lines(const std::string& where, const SaveLines::Lines& file, const SaveLines::Lines& saved,
                   const SaveLines::Lines* before, Differences& d) {
  if (before && before->empty()) return;  // an object whose place the mutation changed: all of it reached
  auto one = [&](const std::string& key) {
    const json& in_file = value_in(file, key);
    if (before && !identical(value_in(*before, key), in_file)) return;
    if (born_again(file, before) && born_line(key)) return;
    if (faction_line(key) && faction_from_groups(file, saved)) return;
    const json& in_save = value_in(saved, key);
    if (in_file != in_save) d.add(where + key + ": " + cut(in_file) + " in the file, " + cut(in_save) + " in its save");
  };
  for (const auto& [key, value] : file) one(key);
  for (const auto& [key, value] : saved)
    if (!file.contains(key)) one(key);
}
}  // namespace

std::string compare_with_save(std::string_view payload, game::主场景& world, const SaveLines* unchanged) {
  std::string bytes;
  {
    const game::世界快照 snap = game::拍下世界(world);
    if (!snap.refusal.empty()) return "the world it gives would not save: " + snap.refusal;
    bytes = game::完成快照(snap);
  }
  const SaveLines taken = save_lines(eng::cbor_root(payload).to_json());
  const SaveLines again = save_lines(eng::cbor_root(bytes).to_json());
  Differences d;
  auto past_texts = [&](const std::string& where, const SaveLines::Lines& lines) {
    for (const auto& [key, value] : lines)
      if (value.is_object() && value.contains(kPastTexts))
        d.add(where + key + ": a line past the file's texts (" + cut(value[kPastTexts]) + "), taken");
  };
  past_texts("", taken.top);
  compare_lines("", taken.top, again.top, unchanged ? &unchanged->top : nullptr, d);
  // An object the mutation reached: each of its lines as it stood before, or none.
  const SaveLines::Lines no_lines;
  auto before = [&](size_t i) -> const SaveLines::Lines* {
    if (!unchanged) return nullptr;
    return i < unchanged->objects.size() && unchanged->objects[i].place == taken.objects[i].place ? &unchanged->objects[i].lines
                                                                                                   : &no_lines;
  };
  // One whose index the mutation changed is moved among its parent's children by the load, out of
  // its place in the order: it is matched apart, below, with one of its prefab that order left over.
  auto moved = [&](size_t i) {
    return unchanged && i < unchanged->objects.size() && unchanged->objects[i].place == taken.objects[i].place &&
           unchanged->objects[i].index != taken.objects[i].index;
  };
  auto reached = [&](size_t i) {
    const SaveLines::Lines* b = before(i);
    return b && (b == &no_lines || moved(i) || b->size() != taken.objects[i].lines.size() ||
                 alike(taken.objects[i].lines, *b, true) != b->size());
  };
  // The objects are matched by place, each place's objects in order: a mutated parent moves one in
  // the list, and the rest keep theirs. Of more objects in the file than in its save at one place,
  // the load dropped one the mutation reached (a unit dead on arrival): the one whose dropping leaves
  // the others matched best; and likewise of more in the save.
  std::map<std::string, std::pair<std::vector<size_t>, std::vector<size_t>>> places;
  std::vector<size_t> left_in_file, left_in_save;
  for (size_t i = 0; i < taken.objects.size(); ++i)
    if (moved(i)) left_in_file.push_back(i);
    else places[taken.objects[i].place].first.push_back(i);
  for (size_t j = 0; j < again.objects.size(); ++j) places[again.objects[j].place].second.push_back(j);
  for (const auto& [place, lists] : places) {
    const auto& [in_file, in_save] = lists;
    size_t a = 0, b = 0;
    while (a < in_file.size() && b < in_save.size()) {
      const size_t i = in_file[a], j = in_save[b];
      // Several such may stand in a row: of as many as the surplus, the run whose passing over leaves
      // the next pair matched best.
      if (in_file.size() - a > in_save.size() - b) {
        const size_t surplus = (in_file.size() - a) - (in_save.size() - b);
        size_t best = 0, best_alike = alike(taken.objects[i].lines, again.objects[j].lines);
        for (size_t k = 1; k <= surplus && reached(in_file[a + k - 1]); ++k)
          if (const size_t n = alike(taken.objects[in_file[a + k]].lines, again.objects[j].lines); n > best_alike) best = k, best_alike = n;
        if (best > 0) {
          for (size_t k = 0; k < best; ++k) left_in_file.push_back(in_file[a + k]);
          a += best;
          continue;
        }
      }
      // Of more in the save, one came there from a place the mutation reached (a name made empty or
      // of another kind, which the load leaves at its prefab's).
      if (in_save.size() - b > in_file.size() - a) {
        const size_t surplus = (in_save.size() - b) - (in_file.size() - a);
        size_t best = 0, best_alike = alike(taken.objects[i].lines, again.objects[j].lines);
        for (size_t k = 1; k <= surplus; ++k)
          if (const size_t n = alike(taken.objects[i].lines, again.objects[in_save[b + k]].lines); n > best_alike) best = k, best_alike = n;
        if (best > 0) {
          for (size_t k = 0; k < best; ++k) left_in_save.push_back(in_save[b + k]);
          b += best;
          continue;
        }
      }
      past_texts("object " + std::to_string(i) + " " + place + ": ", taken.objects[i].lines);
      compare_lines("object " + std::to_string(i) + " " + place + ": ", taken.objects[i].lines, again.objects[j].lines,
                    before(i), d);
      ++a, ++b;
    }
    for (; a < in_file.size(); ++a) left_in_file.push_back(in_file[a]);
    for (; b < in_save.size(); ++b) left_in_save.push_back(in_save[b]);
  }
  // What is left: an object whose mutated place the load mended (an empty name takes its prefab's),
  // matched in order with one of its prefab left in the save; else one the load dropped, or made.
  std::sort(left_in_file.begin(), left_in_file.end());
  std::sort(left_in_save.begin(), left_in_save.end());
  // First each at its own place (an object the load moved among its parent's children), then the
  // rest with one of its prefab anywhere.
  for (const bool own_place : {true, false}) {
    std::vector<size_t> unmatched;
    for (const size_t i : left_in_file) {
      if (!reached(i)) {
        if (!own_place) d.add("object " + std::to_string(i) + " " + taken.objects[i].place + ": in the file, not in its save");
        else unmatched.push_back(i);
        continue;
      }
      // Of several, the one that holds most of its lines alike.
      const json& prefab = value_in(taken.objects[i].lines, "prefab");
      auto it = left_in_save.end();
      size_t best_alike = 0;
      for (auto c = left_in_save.begin(); c != left_in_save.end(); ++c) {
        const SaveLines::Object& o = again.objects[*c];
        if (own_place ? o.place != taken.objects[i].place : value_in(o.lines, "prefab") != prefab) continue;
        if (const size_t n = alike(taken.objects[i].lines, o.lines); it == left_in_save.end() || n > best_alike) it = c, best_alike = n;
      }
      if (it == left_in_save.end()) {
        if (own_place) unmatched.push_back(i);
        continue;  // else dropped by the load
      }
      compare_lines("object " + std::to_string(i) + " " + taken.objects[i].place + ": ", taken.objects[i].lines,
                    again.objects[*it].lines, before(i), d);
      left_in_save.erase(it);
    }
    left_in_file = std::move(unmatched);
  }
  for (const size_t j : left_in_save) d.add("object " + again.objects[j].place + ": in the save, not in the file");
  if (d.count == 0) return {};
  return std::to_string(d.count) + " lines differ:\n" + d.told;
}

}  // namespace fuzz
