#include "engine/scene_archive.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/archive.h"
#include "engine/parallel.h"

namespace eng {

PrefabRegistry& PrefabRegistry::instance() {
  static PrefabRegistry r;
  return r;
}

void PrefabRegistry::add(std::string key, PrefabFactory make) {
  for (auto& [k, f] : entries_)
    if (k == key) {
      f = std::move(make);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(make));
}

bool PrefabRegistry::has(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.first == key; });
}

std::unique_ptr<Node> PrefabRegistry::make(std::string_view key) const {
  for (auto& [k, f] : entries_)
    if (k == key) {
      std::unique_ptr<Node> n = f();
      if (n) n->set_prefab_key(k);
      return n;
    }
  return nullptr;
}

std::vector<std::string> PrefabRegistry::keys() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.first);
  return out;
}

std::unique_ptr<Node> instantiate(std::string_view key) { return PrefabRegistry::instance().make(key); }

namespace {
struct Listed {
  Node* node;
  std::string parent;
  size_t index;
};

// `path` is n's path below the scene ("" for the scene itself), made once for all its children.
void collect(Node& n, const std::string& path, std::string_view mark, std::vector<Listed>& out) {
  for (size_t i = 0; i < n.child_count(); ++i) {
    Node* c = n.child(i);
    if (c->has_mark(mark) && !c->prefab_key().empty() && !c->is_queued_for_deletion()) out.push_back({c, path, i});
    if (c->marks_below()) collect(*c, path.empty() ? c->name() : path + '/' + c->name(), mark, out);
  }
}
void count_below(Node& n, std::string_view mark, std::map<std::string_view, size_t>& out) {
  for (size_t i = 0; i < n.child_count(); ++i) {
    Node* c = n.child(i);
    if (c->has_mark(mark) && !c->prefab_key().empty() && !c->is_queued_for_deletion()) ++out[c->prefab_key()];
    if (c->marks_below()) count_below(*c, mark, out);
  }
}
}  // namespace

std::map<std::string_view, size_t> count_packed(Node& scene, std::string_view mark) {
  std::map<std::string_view, size_t> out;
  count_below(scene, mark, out);
  return out;
}

namespace {
constexpr std::string_view kNotANumberTransform = "a transform that is not a number";
}  // namespace

// One function lists a node's own state, for saving and for loading, on either carrier; its checks
// hold both ways (a save that breaks them is marked damaged and not written).
void archive_node_state(FieldArchive& ar, Node& n, const LoadRules& rules) {
  if (auto* n2 = dynamic_cast<Node2D*>(&n)) {
    // A transform that is there but not finite numbers is no place the game wrote: never (0, 0).
    // Saving, it is asked before the fields are written, so the save names it as its load does
    // (not as a real of the field the codec would turn away).
    auto finite = [n2] {
      return std::isfinite(n2->position.x) && std::isfinite(n2->position.y) && std::isfinite(n2->rotation) &&
             std::isfinite(n2->scale.x) && std::isfinite(n2->scale.y);
    };
    if (ar.saving()) ar.require(finite(), kNotANumberTransform);
    const int refused_before = ar.refused();
    ar.field("position", n2->position);
    ar.field("rotation", n2->rotation);
    ar.field("scale", n2->scale);
    ar.require(ar.refused() == refused_before && finite(), kNotANumberTransform);
    ar.require(rules.extent.has_point(n2->position), "a position outside the world");
    ar.require(std::abs(n2->scale.x) <= rules.max_scale && std::abs(n2->scale.y) <= rules.max_scale, "a scale out of range");
    if (ar.loading()) n2->rotation = std::remainder(n2->rotation, 2.f * static_cast<float>(M_PI));
  }
  if (auto* ci = dynamic_cast<CanvasItem*>(&n)) {
    ar.field("visible", ci->visible);
    ar.field("modulate", ci->modulate);
  }
  if (ar.saving()) {
    // Straight from the node's own list (the same map of name to number a load reads), held to the
    // bound its load holds it to.
    if (n.marks().size() > kMaxSavedMarks) ar.require(false, "marks: list too long");
    ar.object("marks", [&](FieldArchive& m) {
      for (auto& [k, v] : n.marks()) {
        int64_t x = v;
        m.field(k, x);
      }
    });
  } else {
    // Taken exactly as a save writes them, or not at all: a mark that is no whole number, or no
    // marks, would load an object that its next save leaves out.
    const int refused_before = ar.refused(), missing_before = ar.missing();
    std::map<std::string, int64_t> marks;
    ar.map("marks", marks, kMaxSavedMarks);
    ar.require(ar.refused() == refused_before && ar.missing() == missing_before, "marks that are not whole numbers");
    for (auto& [k, v] : marks) n.set_mark(k, v);
  }
  // A save always writes the fields, as a map: without them the class's own checks would never run.
  const bool listed = ar.object("fields", [&](FieldArchive& f) { n.saved_fields(f); });
  ar.require(listed, "a saved node without its fields");
}

namespace {
// A node's own name: short, and never one of the words or the step a path gives a meaning to.
bool plain_node_name(std::string_view name) {
  return name.size() <= 256 && name.find('\0') == std::string_view::npos && name.find('/') == std::string_view::npos &&
         name != "." && name != "..";
}

// A parent's path as packing writes it: "" (the scene), or the names down to it joined by "/", each
// a plain, non-empty name. Anything else ("..", ".", "a//b", "/a") would reach a node by a way no
// save takes, and the next save would write it under another path.
bool packed_parent_path(std::string_view path) {
  if (path.empty()) return true;
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    const std::string_view step = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (step.empty() || !plain_node_name(step)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}
}  // namespace

namespace {
// Where a saved node goes and what it is made from, as its entry lists them.
struct SavedPlace {
  std::string prefab, parent, name;
  int64_t index = -1;
};

// The refusal a place earns before its parent is looked for, or "": the same rule for a node being
// saved as for one being loaded.
std::string place_problem(std::string_view prefab, std::string_view parent, int64_t index, std::string_view name,
                          const LoadRules& rules) {
  if (prefab.empty() || index < 0) return "a saved node without prefab or place";
  if (!plain_node_name(name)) return "a saved node named " + std::string(name.substr(0, 40));
  if (parent.size() > 4096 || !packed_parent_path(parent))
    return "saved " + std::string(prefab) + " under the path " + std::string(parent.substr(0, 80)) + ", which no save writes";
  if (rules.parent_allowed && !rules.parent_allowed(parent))
    return "saved " + std::string(prefab) + " under " + std::string(parent) + ", which holds no saved objects";
  return {};
}

// Reads the place from the entry: the refusal it earns before its parent is looked for, or "".
std::string read_place(FieldArchive& e, const LoadRules& rules, SavedPlace& p) {
  e.field("prefab", p.prefab);
  e.field("parent", p.parent);
  e.field("index", p.index);
  e.field("name", p.name);
  return place_problem(p.prefab, p.parent, p.index, p.name, rules);
}

// A saved node never takes the name of one of its parent's own parts (a child the scene or the
// parent's prefab made, which carries no mark): it would stand before that part in a path, and the
// next save would find its own objects, not the part, there. The parts of each parent are looked up
// once.
class PartNames {
 public:
  explicit PartNames(std::string_view mark) : mark_(mark) {}
  // The refusal, or "".
  std::string problem(const Node& parent, std::string_view name, std::string_view prefab) {
    auto it = std::find_if(parents_.begin(), parents_.end(), [&](auto& e) { return e.first == &parent; });
    if (it == parents_.end()) {
      std::vector<std::string_view> parts;
      for (size_t i = 0; i < parent.child_count(); ++i)
        if (const Node* c = parent.child(i); !c->has_mark(mark_)) parts.push_back(c->name());
      parents_.emplace_back(&parent, std::move(parts));
      it = parents_.end() - 1;
    }
    for (std::string_view part : it->second)
      if (part == name) return "saved " + std::string(prefab) + " named " + std::string(name) + " as a part of the scene";
    return {};
  }

 private:
  std::string_view mark_;
  std::vector<std::pair<const Node*, std::vector<std::string_view>>> parents_;
};

// A loaded node is saved again only with its mark: one whose state dropped it would vanish at the
// next save.
std::string mark_problem(const Node& n, std::string_view mark, std::string_view prefab) {
  return n.has_mark(mark) ? std::string() : "saved " + std::string(prefab) + " without the mark " + std::string(mark);
}

// The node made from its prefab, named as saved; null for a prefab this build does not have.
std::unique_ptr<Node> make_placed(const SavedPlace& p) {
  std::unique_ptr<Node> n = instantiate(p.prefab);
  if (n && !p.name.empty()) n->set_name(p.name);
  return n;
}

void put_in_place(Node& parent, std::unique_ptr<Node> n, const SavedPlace& p) {
  Node* raw = n.get();
  parent.add_child_node(std::move(n));
  parent.move_child(raw, static_cast<size_t>(p.index));
}

// One saved node through the refusals of a load, in their order: its place (`problem`, what
// read_place found), its parent, its prefab, its state, its mark and its name among the parent's
// parts; put in place when it passes them all. "" then, else the refusal. `make` gives the node made
// from its prefab (null for one this build does not have) and `state` reads its state into it and
// gives the damage found: a list read in order makes and reads here, one made apart hands over
// what its thread made, so both refuse the same file with the same words.
template <class Make, class State>
std::string settle_node(Node& scene, const SavedPlace& p, std::string problem, std::string_view mark, PartNames& parts,
                        Make&& make, State&& state) {
  if (!problem.empty()) return problem;
  Node* parent = p.parent.empty() ? &scene : scene.get_node(p.parent);
  if (!parent) return "no parent " + p.parent + " for " + p.prefab;
  std::unique_ptr<Node> n = make();
  if (!n) return "unknown prefab " + p.prefab;
  if (const std::string damage = state(*n); !damage.empty()) return "saved " + p.prefab + ": " + damage;
  if (std::string why = mark_problem(*n, mark, p.prefab); !why.empty()) return why;
  if (std::string why = parts.problem(*parent, n->name(), p.prefab); !why.empty()) return why;
  put_in_place(*parent, std::move(n), p);
  return {};
}

// One saved node made apart from the scene (on any thread), its state read; what it needs of the
// scene (its parent) is looked up later, in order.
struct MadeApart {
  SavedPlace place;
  std::string problem;      // a refusal found before its parent is looked for
  int fields_refused = 0;   // refused among its own four fields
  std::unique_ptr<Node> node;
  int state_refused = 0;    // refused in its state
  std::string damage;
  bool left = false;        // not made on its thread: made in order with the parents instead
};

void make_apart(CborItem item, SharedTexts* texts, const LoadRules& rules, MadeApart& m) {
  FieldArchive e = FieldArchive::loader(item, texts);
  m.problem = read_place(e, rules, m.place);
  m.fields_refused = e.refused();
  if (!m.problem.empty()) return;
  m.node = make_placed(m.place);
  if (!m.node) return;  // an unknown prefab: refused once its parent is found
  e.object("state", [&](FieldArchive& st) { archive_node_state(st, *m.node, rules); });
  m.state_refused = e.refused() - m.fields_refused;
  m.damage = e.damage();
}

// The entries of each prefab in a list found apart (the prefab is each entry's first field, so this
// reads next to nothing), for LoadRules::counts_allowed. The keys view the archive's bytes.
std::map<std::string_view, size_t> count_prefabs(const std::vector<CborItem>& items) {
  std::map<std::string_view, size_t> out;
  for (const CborItem& item : items) {
    FieldArchive e = FieldArchive::loader(item);
    std::string_view prefab;
    e.field("prefab", prefab);
    ++out[prefab];
  }
  return out;
}

// The objects of the list made on several threads: the list is dealt into K shares (share k holds
// entries k, k + K, ...), each made in order by the thread share_out gives it (the same one on every
// load), its objects' slots from a run of its own; then, on this thread and in the list's order, each
// is put under its parent and the first refusal decides, as if made one by one here. Dealt entry by
// entry, the shares cost alike (a cultivator costs far more than a pickup, and they come mixed).
void load_nodes_apart(FieldArchive& ar, Node& scene, UnpackResult& r, const LoadRules& rules, std::string_view mark) {
  std::vector<CborItem> items;
  bool found = false;
  share_out(1 + rules.beside_finding.size(), rules.threads, [&](size_t k) {
    if (k == 0) found = ar.object_items("nodes", items, rules.max_nodes);
    else rules.beside_finding[k - 1]();
  });
  if (!found) {
    if (ar.damaged()) {
      r.refused = true;
      r.problems.push_back(ar.damage());
    }
    return;
  }
  if (rules.counts_allowed)
    if (std::string why = rules.counts_allowed(count_prefabs(items)); !why.empty()) {
      r.refused = true;
      r.problems.push_back(std::move(why));
      return;
    }
  const size_t n = items.size();
  std::vector<MadeApart> made(n);
  // Slots enough for a generous share's entries, and a margin no one entry comes near.
  constexpr size_t kShares = 16, kSlotsPerEntry = 100, kMargin = 512;
  const size_t each = (n + kShares - 1) / kShares * kSlotsPerEntry + 2 * kMargin;
  {
    ObjectSlotRuns runs(kShares, each);
    if (rules.before_threads) rules.before_threads();
    share_out(kShares, rules.threads, [&](size_t k) {
      runs.enter(k);
      struct Leave {  // also when a making throws (on this thread, where no thread could be had)
        ~Leave() { ObjectSlotRuns::leave(); }
      } leave;
      for (size_t i = k; i < n; i += kShares) {
        if (runs.left(k) < kMargin) {  // the rest are made in order below
          for (size_t j = i; j < n; j += kShares) made[j].left = true;
          break;
        }
        make_apart(items[i], ar.shared_texts(), rules, made[i]);
      }
    });
  }
  auto refuse = [&](std::string why) {
    r.refused = true;
    r.problems.push_back(std::move(why));
  };
  PartNames parts(mark);
  for (size_t i = 0; i < n && !r.refused; ++i) {
    MadeApart& m = made[i];
    if (m.left) make_apart(items[i], ar.shared_texts(), rules, m);
    ar.take_tally(m.fields_refused, {});
    // Its state's tally joins the list's once the node is found to have been made, as read in order.
    std::string why = settle_node(
        scene, m.place, std::move(m.problem), mark, parts, [&] { return std::move(m.node); },
        [&](Node&) {
          ar.take_tally(m.state_refused, m.damage);
          return m.damage;
        });
    if (!why.empty()) {
      refuse(std::move(why));
      break;
    }
    ++r.restored;
  }
}
}  // namespace

void archive_nodes(FieldArchive& ar, Node& scene, UnpackResult* result, std::string_view mark, const LoadRules& rules) {
  if (ar.saving()) {
    std::vector<Listed> listed;
    collect(scene, std::string(), mark, listed);
    // What the load will ask of the list, asked of the world now: the counts, and each node's place
    // below (a save that breaks them is marked damaged, and not written).
    if (listed.size() > rules.max_nodes) ar.require(false, "nodes: list too long");
    if (rules.counts_allowed) {
      std::map<std::string_view, size_t> counts;
      for (const Listed& l : listed) ++counts[l.node->prefab_key()];
      if (std::string why = rules.counts_allowed(counts); !why.empty()) ar.require(false, why);
    }
    PartNames parts(mark);
    ar.objects("nodes", listed.size(), [&](size_t i, FieldArchive& e) {
      Listed& l = listed[i];
      // Reading a thousand large objects spread over memory waits on the memory more than it works:
      // while this node is written, the memory of the one after the next is asked for, and what the
      // next one's texts and marks point at (its own memory is at hand by now).
      if (i + 2 < listed.size()) {
        const char* ahead = reinterpret_cast<const char*>(listed[i + 2].node);
        for (size_t b = 0; b < 4096; b += 64) __builtin_prefetch(ahead + b);
      }
      if (i + 1 < listed.size()) {
        const Node* next = listed[i + 1].node;
        __builtin_prefetch(next->prefab_key().data());
        __builtin_prefetch(next->name().data());
        __builtin_prefetch(next->marks().data());
      }
      std::string_view prefab = l.node->prefab_key(), name = l.node->name();
      int64_t index = static_cast<int64_t>(l.index);
      e.field("prefab", prefab);
      e.field("parent", l.parent);
      e.field("index", index);
      e.field("name", name);
      if (std::string why = place_problem(prefab, l.parent, index, name, rules); !why.empty()) e.require(false, why);
      if (std::string why = parts.problem(*l.node->parent(), name, prefab); !why.empty()) e.require(false, why);
      e.object("state", [&](FieldArchive& st) { archive_node_state(st, *l.node, rules); });
    });
    return;
  }
  UnpackResult local;
  UnpackResult& r = result ? *result : local;
  auto refuse = [&](std::string why) {
    r.refused = true;
    r.problems.push_back(std::move(why));
  };
  // Read apart whenever there are threads to use or counts to check first (on one thread it makes the
  // same scene as the walk below).
  if (ar.reads_cbor() && (rules.threads > 1 || rules.counts_allowed)) {
    load_nodes_apart(ar, scene, r, rules, mark);
    return;
  }
  if (rules.counts_allowed) {
    // A tree read as json is in memory already: its entries are counted by walking it once.
    std::map<std::string, size_t> owned;
    ar.objects("nodes", 0, [&](size_t, FieldArchive& e) {
      std::string prefab;
      e.field("prefab", prefab);
      ++owned[prefab];
    });
    std::map<std::string_view, size_t> counts(owned.begin(), owned.end());
    if (std::string why = rules.counts_allowed(counts); !why.empty()) return refuse(std::move(why));
  }
  for (const auto& work : rules.beside_finding) work();
  PartNames parts(mark);
  ar.objects("nodes", 0, [&](size_t, FieldArchive& e) {
    if (r.refused) return;  // the first refusal decides; nothing after it is made
    SavedPlace p;
    std::string problem = read_place(e, rules, p);
    // The saved state is in place before the node enters the world, so its start-up sees it.
    std::string why = settle_node(
        scene, p, std::move(problem), mark, parts, [&] { return make_placed(p); },
        [&](Node& n) {
          e.object("state", [&](FieldArchive& st) { archive_node_state(st, n, rules); });
          return e.damage();
        });
    if (!why.empty()) return refuse(std::move(why));
    ++r.restored;
  });
  if (!r.refused && ar.damaged()) refuse(ar.damage());
}

json pack_node_state(Node& n) {
  json j;
  FieldArchive ar = FieldArchive::saver(j);
  archive_node_state(ar, n);
  return j;
}

bool unpack_node_state(Node& n, const json& j, const LoadRules& rules, std::string* why) {
  FieldArchive ar = FieldArchive::loader(j);
  archive_node_state(ar, n, rules);
  if (ar.damaged() && why) *why = ar.damage();
  return !ar.damaged();
}

json pack_nodes(Node& scene, std::string_view mark) {
  json j;
  FieldArchive ar = FieldArchive::saver(j);
  archive_nodes(ar, scene, nullptr, mark);
  return std::move(j["nodes"]);
}

bool packed_nodes_valid(const json& packed) {
  if (!packed.is_array()) return false;
  for (auto& e : packed) {
    if (!e.is_object()) return false;
    auto p = e.find("prefab"), par = e.find("parent"), idx = e.find("index");
    if (p == e.end() || !p->is_string() || par == e.end() || !par->is_string() || idx == e.end() ||
        !idx->is_number_integer() || idx->get<int64_t>() < 0)
      return false;
  }
  return true;
}

UnpackResult unpack_nodes(Node& scene, const json& packed, const LoadRules& rules) {
  UnpackResult r;
  if (!packed_nodes_valid(packed)) {
    r.refused = true;
    r.problems.push_back("saved node list is damaged");
    return r;
  }
  json wrapped = json::object();
  wrapped["nodes"] = packed;
  FieldArchive ar = FieldArchive::loader(wrapped);
  archive_nodes(ar, scene, &r, kDynamicMark, rules);
  return r;
}

}  // namespace eng
