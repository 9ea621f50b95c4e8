#include "engine/scene_archive.h"

#include <algorithm>

#include "engine/archive.h"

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
// The path of `n` below `scene` ("" for the scene itself); nodes outside it have no path.
std::optional<std::string> path_below(const Node& scene, const Node* n) {
  std::vector<const std::string*> parts;
  for (; n && n != &scene; n = n->parent()) parts.push_back(&n->name());
  if (n != &scene) return std::nullopt;
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += **it;
  }
  return out;
}

void collect(Node& scene, Node& n, std::string_view mark, json& out) {
  for (size_t i = 0; i < n.child_count(); ++i) {
    Node* c = n.child(i);
    if (c->has_mark(mark) && !c->prefab_key().empty() && !c->is_queued_for_deletion()) {
      json e = json::object();
      e["prefab"] = c->prefab_key();
      e["parent"] = *path_below(scene, &n);
      e["index"] = i;
      e["name"] = c->name();
      e["state"] = pack_node_state(*c);
      out.push_back(std::move(e));
    }
    collect(scene, *c, mark, out);
  }
}
}  // namespace

json pack_node_state(Node& n) {
  json j = json::object();
  if (auto* n2 = dynamic_cast<Node2D*>(&n)) {
    j["position"] = {n2->position.x, n2->position.y};
    j["rotation"] = n2->rotation;
    j["scale"] = {n2->scale.x, n2->scale.y};
  }
  if (auto* ci = dynamic_cast<CanvasItem*>(&n)) {
    j["visible"] = ci->visible;
    j["modulate"] = {ci->modulate.r, ci->modulate.g, ci->modulate.b, ci->modulate.a};
  }
  json marks = json::object();
  for (auto& [k, v] : n.marks()) marks[k] = v;
  j["marks"] = std::move(marks);
  json fields;
  FieldArchive ar = FieldArchive::saver(fields);
  n.saved_fields(ar);
  j["fields"] = std::move(fields);
  return j;
}

void unpack_node_state(Node& n, const json& j) {
  if (!j.is_object()) return;
  json base;
  {
    // The node's own base state goes through the same checked reader as its fields.
    FieldArchive ar = FieldArchive::loader(j);
    if (auto* n2 = dynamic_cast<Node2D*>(&n)) {
      ar.field("position", n2->position);
      ar.field("rotation", n2->rotation);
      ar.field("scale", n2->scale);
    }
    if (auto* ci = dynamic_cast<CanvasItem*>(&n)) {
      ar.field("visible", ci->visible);
      ar.field("modulate", ci->modulate);
    }
  }
  if (auto it = j.find("marks"); it != j.end() && it->is_object())
    for (auto& [k, v] : it->items())
      if (v.is_number_integer()) n.set_mark(k, v.get<int64_t>());
  if (auto it = j.find("fields"); it != j.end()) {
    FieldArchive ar = FieldArchive::loader(*it);
    n.saved_fields(ar);
  }
}

json pack_nodes(Node& scene, std::string_view mark) {
  json out = json::array();
  collect(scene, scene, mark, out);
  return out;
}

bool packed_nodes_valid(const json& packed) {
  if (!packed.is_array()) return false;
  for (auto& e : packed) {
    if (!e.is_object()) return false;
    auto p = e.find("prefab"), par = e.find("parent"), idx = e.find("index");
    if (p == e.end() || !p->is_string() || par == e.end() || !par->is_string() || idx == e.end() ||
        !idx->is_number_unsigned())
      return false;
  }
  return true;
}

UnpackResult unpack_nodes(Node& scene, const json& packed) {
  UnpackResult r;
  if (!packed_nodes_valid(packed)) {
    r.problems.push_back("saved node list is damaged");
    return r;
  }
  for (auto& e : packed) {
    const std::string& key = e["prefab"].get_ref<const std::string&>();
    const std::string& parent_path = e["parent"].get_ref<const std::string&>();
    Node* parent = parent_path.empty() ? &scene : scene.get_node(parent_path);
    if (!parent) {
      ++r.skipped;
      r.problems.push_back("no parent " + parent_path + " for " + key);
      continue;
    }
    std::unique_ptr<Node> n = instantiate(key);
    if (!n) {
      ++r.skipped;
      r.problems.push_back("unknown prefab " + key);
      continue;
    }
    if (auto it = e.find("name"); it != e.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
      n->set_name(it->get<std::string>());
    if (auto it = e.find("state"); it != e.end()) unpack_node_state(*n, *it);
    const size_t index = e["index"].get<size_t>();
    Node* raw = n.get();
    parent->add_child_node(std::move(n));
    parent->move_child(raw, index);
    ++r.restored;
  }
  return r;
}

}  // namespace eng
