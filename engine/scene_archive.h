// Prefabs and the packing of a live scene into one saved value.
//
// A prefab is a key (the game's prefab path, such as "已完成人物/怪物单位/怪物01") and a factory.
// Packing walks the scene and keeps every node carrying the dynamic mark: its prefab key, its
// parent (as a path below the scene), its child index, transform, visibility, tint, marks and saved
// fields. Unpacking makes each node from its prefab, restores all of that *before* the node enters
// the tree, so its start-up already sees its saved fields, and then adds it under its parent.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace eng {

using PrefabFactory = std::function<std::unique_ptr<Node>()>;

class PrefabRegistry {
 public:
  static PrefabRegistry& instance();
  void add(std::string key, PrefabFactory make);
  bool has(std::string_view key) const;
  // A fresh node of the prefab with its key set, or nullptr for an unknown key.
  std::unique_ptr<Node> make(std::string_view key) const;
  std::vector<std::string> keys() const;

 private:
  std::vector<std::pair<std::string, PrefabFactory>> entries_;
};

// Shorthand for PrefabRegistry::instance().make(key).
std::unique_ptr<Node> instantiate(std::string_view key);
template <class T>
std::unique_ptr<T> instantiate_as(std::string_view key) {
  auto n = instantiate(key);
  if (n && dynamic_cast<T*>(n.get())) return std::unique_ptr<T>(static_cast<T*>(n.release()));
  return nullptr;
}

constexpr const char* kDynamicMark = "is_dynamic_unit";
// The most marks a saved node may carry: objects carry a handful, so a longer map is no node's.
constexpr size_t kMaxSavedMarks = 256;

// The nodes of `scene` (at any depth) that carry `mark`, packed in tree order. A marked node's
// marked descendants are packed as their own entries; unmarked ones are rebuilt by its prefab.
nlohmann::json pack_nodes(Node& scene, std::string_view mark = kDynamicMark);

// The nodes a packing of `scene` would list, counted by prefab (the keys view the nodes' own, valid
// while they live).
std::map<std::string_view, size_t> count_packed(Node& scene, std::string_view mark = kDynamicMark);

struct UnpackResult {
  int restored = 0;
  // The list was refused: an entry names no prefab or place, a prefab this build does not have, a
  // parent that does not exist or may not hold saved objects, or a state that broke the load rules
  // or its class's own checks. The game writes none of these, so the file is damaged; `problems`
  // says why. Nodes made before the refusal stay under their parents: whoever loads throws the
  // whole scene away.
  bool refused = false;
  std::vector<std::string> problems;
};

// What a load takes beyond the kinds of the values.
struct LoadRules {
  // Where saved objects may hang, by the parent's path below the scene ("" the scene itself); null:
  // under any parent that exists.
  std::function<bool(std::string_view parent_path)> parent_allowed;
  // Every loaded position lies within this rectangle (the world's extent with a margin; offsets of
  // nested objects are far smaller), and every scale within max_scale of zero on each axis.
  Rect2 extent{-1e6f, -1e6f, 2e6f, 2e6f};
  float max_scale = 1000.f;
  // Threads the saved objects of a CBOR file may be made on at once, their states read there too;
  // 1: all on this thread, in order. With more, every prefab's making and every class's saved fields
  // must be safe beside one another (they touch nothing shared that is not guarded, and make no
  // texture there: a picture is only registered, its textures made at its first draw). Either way the result is the same scene, object for object, with the
  // same slots for the same number of threads, and the same first refusal.
  size_t threads = 1;
  // Runs on this thread before the threads start, the objects' slots reserved (so a table by slot
  // can be made large enough for them now).
  std::function<void()> before_threads;
  // Work of the load that needs neither the archive nor the objects' slots, run on threads beside the
  // finding of the list's objects, before they are made (on one thread: first, on this one).
  std::vector<std::function<void()>> beside_finding;
  // How many entries of each prefab the list may hold, told before anything of it is made: an answer
  // that is not empty refuses the list with it. So a list holding far more than a world ever does is
  // refused at once, in memory that follows the file's size, not what its objects would take. Null:
  // any number.
  std::function<std::string(const std::map<std::string_view, size_t>& per_prefab)> counts_allowed;
  // The most entries the list may hold in all, told from its count before any entry is looked at (a
  // CBOR file read apart).
  size_t max_nodes = static_cast<size_t>(-1);
};

// Checks the packed list before anything is made: a value that is not a list of entries is refused
// whole and nothing changes.
bool packed_nodes_valid(const nlohmann::json& packed);
// Makes the packed nodes and adds them under their parents in `scene`, in saved order.
UnpackResult unpack_nodes(Node& scene, const nlohmann::json& packed, const LoadRules& rules = {});

// The same, on any archive carrier (json or straight CBOR): saving lists the marked nodes under
// "nodes"; loading makes them under their parents in `scene` and counts into `result`.
class FieldArchive;
void archive_nodes(FieldArchive& ar, Node& scene, UnpackResult* result = nullptr, std::string_view mark = kDynamicMark,
                   const LoadRules& rules = {});
// One node's own state; on load the transform is held to `rules` (a breach marks the archive damaged)
// and a rotation is brought within one turn.
void archive_node_state(FieldArchive& ar, Node& n, const LoadRules& rules = {});

// One node's own state (transform, visibility, tint, marks, saved fields) to and from json.
nlohmann::json pack_node_state(Node& n);
// false when the state broke `rules` or its class's checks (the node may be partly restored).
bool unpack_node_state(Node& n, const nlohmann::json& j, const LoadRules& rules = {}, std::string* why = nullptr);

}  // namespace eng
