#include "engine/node.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <string>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/area.h"
#include "engine/control.h"
#include "engine/list_erase.h"
#include "engine/tree.h"

namespace eng {

// --- group names -------------------------------------------------------------------------------
namespace {
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// A world built on several threads joins its groups there: the table is guarded, and a name's
// text never moves once interned.
struct GroupNames {
  std::mutex lock;
  std::unordered_map<std::string, GroupId, NameHash, std::equal_to<>> ids;
  std::deque<std::string> names;
};
GroupNames& group_names() {
  static GroupNames g;
  return g;
}
}  // namespace

GroupId intern_group(std::string_view name) {
  auto& g = group_names();
  std::lock_guard<std::mutex> hold(g.lock);
  auto it = g.ids.find(name);
  if (it != g.ids.end()) return it->second;
  GroupId id = static_cast<GroupId>(g.names.size());
  g.names.emplace_back(name);
  g.ids.emplace(std::string(name), id);
  return id;
}

std::optional<GroupId> find_group(std::string_view name) {
  if (name.empty()) return std::nullopt;
  auto& g = group_names();
  std::lock_guard<std::mutex> hold(g.lock);
  auto it = g.ids.find(name);
  if (it == g.ids.end()) return std::nullopt;
  return it->second;
}

const std::string& group_name(GroupId id) {
  auto& g = group_names();
  std::lock_guard<std::mutex> hold(g.lock);
  return g.names.at(static_cast<size_t>(id));
}

// --- node names ------------------------------------------------------------------------------
namespace {
// Every name kept for the program. The set's nodes never move, so a kept name's address holds.
struct KeptNames {
  std::mutex lock;
  std::unordered_set<std::string, NameHash, std::equal_to<>> names;
};
KeptNames& kept_names() {
  static KeptNames k;
  return k;
}

const std::string& keep_name(std::string_view s) {
  // Most names come from a few literals: each thread remembers by the text's address where its
  // kept copy is. The text is compared all the same, so a C string that is not a literal (a buffer
  // written again) never gets another's name.
  struct Seen {
    const char* text = nullptr;
    const std::string* kept = nullptr;
  };
  constexpr size_t kSeen = 256;
  thread_local Seen seen[kSeen];
  const auto addr = reinterpret_cast<uintptr_t>(s.data());
  Seen& slot = seen[(addr ^ (addr >> 9)) % kSeen];
  if (slot.text == s.data() && *slot.kept == s) return *slot.kept;
  KeptNames& k = kept_names();
  std::lock_guard<std::mutex> hold(k.lock);
  auto it = k.names.find(s);
  if (it == k.names.end()) it = k.names.emplace(s).first;
  slot = {s.data(), &*it};
  return *it;
}
}  // namespace

NodeName::NodeName(const char* s) {
  std::string_view v(s);
  if (v.size() <= own_.capacity()) own_.assign(v);  // fits the small buffer: nothing to allocate
  else shared_ = &keep_name(v);
}

// --- tasks of a node ---------------------------------------------------------------------------
namespace detail {
void link_task(Node* owner, PromiseBase* p) {
  p->owner = owner;
  p->owner_prev = nullptr;
  p->owner_next = owner->tasks_;
  if (owner->tasks_) owner->tasks_->owner_prev = p;
  owner->tasks_ = p;
}
void unlink_task(PromiseBase* p) {
  if (!p->owner) return;
  if (p->owner_prev) p->owner_prev->owner_next = p->owner_next;
  else p->owner->tasks_ = p->owner_next;
  if (p->owner_next) p->owner_next->owner_prev = p->owner_prev;
  p->owner = nullptr;
  p->owner_prev = p->owner_next = nullptr;
}
}  // namespace detail

size_t Node::task_count() const {
  size_t n = 0;
  for (auto* p = tasks_; p; p = p->owner_next) ++n;
  return n;
}

void Node::cancel_tasks() {
  // First find the chains, then destroy them: destroying one chain may end frames of this list.
  std::vector<detail::PromiseBase*> roots;
  for (auto* p = tasks_; p; p = p->owner_next) {
    detail::PromiseBase* r = p->root();
    if (r->detached) {
      if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
    } else {
      r->cancelled = true;  // a Task object still holds it; it will never run again
    }
  }
  for (auto* r : roots) r->self.destroy();
  while (tasks_) detail::unlink_task(tasks_);
}

void Node::cancel_tasks_recursive() {
  for (auto& c : children_) c->cancel_tasks_recursive();
  cancel_tasks();
}

// --- structure ---------------------------------------------------------------------------------
Node::Node(NodeName name) : name_(std::move(name.own_)), shared_name_(name.shared_) {}

Node::~Node() {
  cancel_tasks();
  if (tree_) propagate_exit();
  // Freed while its scene is still leaving: the tree's lists must not keep it.
  if (left_with_scene_)
    if (SceneTree* t = SceneTree::leaving_tree()) t->forget_left(this);
  // Children go first, last child first, so a child never outlives its parent's fields.
  while (!children_.empty()) children_.pop_back();
}

Node* Node::add_child_node(std::unique_ptr<Node> c, std::vector<EnteredNode>* keep) {
  assert(c && !c->parent_);
  Node* raw = c.get();
  raw->parent_ = this;
  children_.push_back(std::move(c));
  if (!raw->marks_.empty() || raw->marks_below_) raw->note_marks_below();
  if ((raw->kinds_ & kIsItem) || raw->items_below_) raw->note_items_below();
  if (tree_) raw->enter_and_ready(tree_, keep);
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* c) {
  auto it = find_from_back(children_, [&](auto& p) { return p.get() == c; });
  if (it == children_.end()) return nullptr;
  if (c->tree_) c->propagate_exit();
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

void Node::move_child(Node* c, size_t index) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == c; });
  if (it == children_.end()) return;
  std::unique_ptr<Node> keep = std::move(*it);
  children_.erase(it);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
}

int Node::index() const {
  if (!parent_) return -1;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return -1;
}

Node* Node::get_node(std::string_view path) const {
  const Node* cur = this;
  if (!path.empty() && path.front() == '/') {
    while (cur->parent_) cur = cur->parent_;
    path.remove_prefix(1);
    // "/root/..." names the root itself first.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    if (first != cur->name()) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      continue;
    }
    const Node* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name() == part) {
        next = ch.get();
        break;
      }
    cur = next;
  }
  return const_cast<Node*>(cur);
}

Node* Node::find_child(std::string_view name, bool recursive) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  if (recursive)
    for (auto& c : children_)
      if (Node* f = c->find_child(name, true)) return f;
  return nullptr;
}

std::string Node::path() const {
  if (!parent_) return "/" + name();
  return parent_->path() + "/" + name();
}

bool Node::is_ancestor_of(const Node* n) const {
  for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void Node::enter_and_ready(SceneTree* t, std::vector<EnteredNode>* keep) {
  std::vector<EnteredNode>& order = t->entered_;
  const size_t from = order.size();
  propagate_enter(t);
  ReadyAhead ahead{order, from, order.size()};
  propagate_ready(ahead);
  if (keep && from == 0) {
    std::swap(*keep, order);
    order.clear();
  } else {
    if (keep) keep->clear();
    order.resize(from);
  }
}

void Node::propagate_enter(SceneTree* t) {
  // Taken out of a scene while that scene was leaving, and put back into a tree: it stays alive.
  if (left_with_scene_)
    if (SceneTree* leaving = SceneTree::leaving_tree()) leaving->rescue(this);
  const size_t at = t->entered_.size();
  entered_slot_ = static_cast<uint32_t>(at);
  t->entered_.push_back({this, children_.data(), 1});
  tree_ = t;
  for (GroupId g : groups_) t->group_add(this, g);
  if (process_on_) t->process_add(this);
  if (input_on_) t->input_add(this);
  if (kinds_ & kIsControl) t->register_control(static_cast<Control*>(this));
  if (kinds_ & kIsBody) t->physics().add_body(static_cast<CollisionBody*>(this));
  if (kinds_ & kIsArea) t->physics().add_area(static_cast<Area2D*>(this));
  enter_tree();
  // The children's lines are asked for together; then, while one child's subtree is walked, the
  // next child's lists.
  for (const auto& c : children_) {
    __builtin_prefetch(c.get());
    __builtin_prefetch(reinterpret_cast<const char*>(c.get()) + 64);
  }
  // A child's enter may add or remove siblings; walk by index.
  for (size_t i = 0; i < children_.size(); ++i) {
    if (i + 1 < children_.size()) {
      const Node* next = children_[i + 1].get();
      next->prefetch_children();
      if (!next->groups_.empty()) __builtin_prefetch(next->groups_.data());
    }
    children_[i]->propagate_enter(t);
  }
  if (at < t->entered_.size() && t->entered_[at].node == this)
    t->entered_[at].size = static_cast<uint32_t>(t->entered_.size() - at);
}

void Node::propagate_ready(ReadyAhead& ahead) {
  // Only addresses are asked for: a node further on may be gone by the time the walk gets there.
  constexpr size_t kFar = 16, kNear = 8;
  const size_t at = ahead.next++;
  if (at + kFar < ahead.end) {
    const Node* far = ahead.order[at + kFar].node;
    __builtin_prefetch(far);
    __builtin_prefetch(reinterpret_cast<const char*>(far) + 64);
  }
  if (at + kNear < ahead.end)
    if (const void* list = ahead.order[at + kNear].children) __builtin_prefetch(list);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready(ahead);
  if (!ready_done_ && tree_) {
    ready_done_ = true;
    ready();
  }
}

void Node::propagate_exit() {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->propagate_exit();
  exit_tree();
  SceneTree* t = tree_;
  if (kinds_ & kIsControl) t->unregister_control(static_cast<Control*>(this));
  if (kinds_ & kIsBody) t->physics().remove_body(static_cast<CollisionBody*>(this));
  if (kinds_ & kIsArea) t->physics().remove_area(static_cast<Area2D*>(this));
  for (GroupId g : groups_) t->group_remove(this, g);
  if (process_on_) t->process_remove(this);
  if (input_on_) t->input_remove(this);
  tree_ = nullptr;
}

void Node::prefetch_entered(const std::vector<EnteredNode>& order) const {
  // A unit's worth of nodes: a larger subtree asks for its head's children as it goes.
  constexpr size_t kMost = 128;
  if (entered_slot_ >= order.size() || order[entered_slot_].node != this) return;
  const size_t end = std::min(order.size(), entered_slot_ + std::min<size_t>(order[entered_slot_].size, kMost));
  for (size_t i = entered_slot_ + 1; i < end; ++i) {
    const EnteredNode& e = order[i];
    __builtin_prefetch(e.node);
    __builtin_prefetch(reinterpret_cast<const char*>(e.node) + 64);
    if (e.children) __builtin_prefetch(e.children);
  }
}

size_t Node::exit_with_scene(std::vector<ObjectId>& ids, const std::vector<EnteredNode>& order) {
  cancel_tasks();
  // The walk touches every node once, and most of its time is waiting for memory: the children's
  // lines are asked for together; then, while one child's subtree is walked, the list of the child
  // that goes next, and that child's whole subtree as the scene's list had it when it entered (a
  // hint only: nodes came and went since, and the list's entries are never read through).
  for (const auto& c : children_) {
    __builtin_prefetch(c.get());
    __builtin_prefetch(reinterpret_cast<const char*>(c.get()) + 64);
  }
  if (!children_.empty()) {
    children_.back()->prefetch_children();
    children_.back()->prefetch_entered(order);
  }
  size_t size = 1;
  for (size_t i = children_.size(); i-- > 0;) {
    if (i > 0 && i - 1 < children_.size()) {
      children_[i - 1]->prefetch_children();
      children_[i - 1]->prefetch_entered(order);
    }
    size += children_[i]->exit_with_scene(ids, order);
  }
  exit_tree();
  SceneTree* t = tree_;
  if (kinds_ & kIsControl) t->unregister_control(static_cast<Control*>(this));
  if (process_on_) t->process_remove(this);
  if (input_on_) t->input_remove(this);
  left_with_scene_ = true;
  tree_ = nullptr;
  ids.push_back(object_id());
  free_in_parts_ = size > SceneTree::kFreedWhole;
  return size;
}

// --- life --------------------------------------------------------------------------------------
void Node::set_process(bool on) {
  if (on == process_on_) return;
  process_on_ = on;
  if (tree_) on ? tree_->process_add(this) : tree_->process_remove(this);
}

void Node::set_process_input(bool on) {
  if (on == input_on_) return;
  input_on_ = on;
  if (tree_) on ? tree_->input_add(this) : tree_->input_remove(this);
}

void Node::queue_free() {
  if (queued_free_) return;
  queued_free_ = true;
  // A node outside any tree belongs to whoever holds it; only the mark is kept.
  if (tree_) tree_->queue_free(this);
}

// --- groups ------------------------------------------------------------------------------------
void Node::add_to_group(std::string_view g) {
  if (g.empty()) return;
  add_to_group(intern_group(g));
}

void Node::add_to_group(GroupId g) {
  if (is_in_group(g)) return;
  groups_.push_back(g);
  group_bits_ |= group_bit(g);
  if (tree_) tree_->group_add(this, g);
}

void Node::remove_from_group(std::string_view g) {
  if (auto id = find_group(g)) remove_from_group(*id);
}

void Node::remove_from_group(GroupId g) {
  auto it = std::find(groups_.begin(), groups_.end(), g);
  if (it == groups_.end()) return;
  groups_.erase(it);
  group_bits_ = 0;
  for (GroupId h : groups_) group_bits_ |= group_bit(h);
  if (tree_) tree_->group_remove(this, g);
}

bool Node::is_in_group(std::string_view g) const {
  auto id = find_group(g);
  return id && is_in_group(*id);
}


// --- marks -------------------------------------------------------------------------------------
void Node::set_mark(std::string_view key, int64_t v) {
  for (auto& [k, val] : marks_)
    if (k == key) {
      val = v;
      return;
    }
  marks_.emplace_back(std::string(key), v);
  note_marks_below();
}

void Node::note_marks_below() {
  for (Node* p = parent_; p && !p->marks_below_; p = p->parent_) p->marks_below_ = true;
}

void Node::note_items_below() {
  for (Node* p = parent_; p && !p->items_below_; p = p->parent_) p->items_below_ = true;
}

bool Node::has_mark(std::string_view key) const {
  return std::any_of(marks_.begin(), marks_.end(), [&](auto& m) { return m.first == key; });
}

int64_t Node::mark(std::string_view key, int64_t def) const {
  for (auto& [k, v] : marks_)
    if (k == key) return v;
  return def;
}

void Node::remove_mark(std::string_view key) {
  std::erase_if(marks_, [&](auto& m) { return m.first == key; });
}

// --- canvas items ------------------------------------------------------------------------------
bool CanvasItem::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->parent()) {
    if (auto* ci = dynamic_cast<const CanvasItem*>(n); ci && !ci->visible) return false;
    if (auto* cl = dynamic_cast<const CanvasLayer*>(n); cl && !cl->visible) return false;
  }
  return true;
}

Color CanvasItem::tint_in_tree() const {
  Color c = self_modulate;
  for (const Node* n = this; n; n = n->parent())
    if (auto* ci = dynamic_cast<const CanvasItem*>(n)) c = c * ci->modulate;
  return c;
}

Transform2D Node2D::global_transform() const {
  Transform2D t = transform();
  for (const Node* n = parent(); n; n = n->parent()) {
    if (!n->is_2d()) break;
    t = static_cast<const Node2D*>(n)->transform() * t;
  }
  return t;
}

Vec2 Node2D::global_position() const {
  Vec2 p = position;
  for (const Node* n = parent(); n; n = n->parent()) {
    if (!n->is_2d()) break;
    const auto* q = static_cast<const Node2D*>(n);
    // Most parents neither turn nor scale: their offset is the whole transform.
    if (q->rotation == 0 && q->scale.x == 1 && q->scale.y == 1) p += q->position;
    else p = q->transform().xform(p);
  }
  return p;
}

void Node2D::set_global_position(Vec2 p) {
  const Node2D* q = parent() && parent()->is_2d() ? static_cast<const Node2D*>(parent()) : nullptr;
  position = q ? q->global_transform().inverse_xform(p) : p;
}

}  // namespace eng
