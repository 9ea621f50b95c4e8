// The scene tree's nodes. A node has a name, a parent, ordered children it owns, groups, marks and
// its own tasks. Start-up (`ready`) runs once per node, children before parents, at the moment the
// node enters a tree; `queue_free` removes it at the end of the frame.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"

namespace eng {

class SceneTree;
class FieldArchive;
struct InputEvent;
struct DrawContext;

// Groups are interned once: a name becomes a small id for the program's life.
using GroupId = int32_t;
GroupId intern_group(std::string_view name);
// Never creates a group; "" and unknown names give nothing.
std::optional<GroupId> find_group(std::string_view name);
const std::string& group_name(GroupId id);

// A node as the walk of a subtree entering the tree met it, with where its list of children was
// then and the size of its subtree: what later walks ask for ahead of them (only addresses, never
// read through: the node may be gone by then).
class Node;
struct EnteredNode {
  const Node* node;
  const void* children;
  uint32_t size;
};

// Asks for the first `lines` cache lines of an object ahead of a walk that will read them: only the
// address is used, so the object may be gone by then.
inline void prefetch_lines(const void* p, size_t lines) {
  for (size_t l = 0; l < lines; ++l) __builtin_prefetch(static_cast<const char*>(p) + 64 * l);
}

// A node's name as its maker gives it. Text given as a C string (a literal in the code, as the fixed
// parts of a scene are named) that is longer than the small-string buffer is kept once for the program
// and shared by every node of that name, so such a node costs no allocation for its name. A
// `std::string` (a name made at run time, a saved one) stays the node's own.
class NodeName {
 public:
  NodeName(const char* s);
  NodeName(std::string s) : own_(std::move(s)) {}
  NodeName(std::string_view s) : own_(s) {}

 private:
  friend class Node;
  std::string own_;
  const std::string* shared_ = nullptr;
};

class Node : public Object {
 public:
  explicit Node(NodeName name = "Node");
  ~Node() override;

  // --- identity
  const std::string& name() const { return shared_name_ ? *shared_name_ : name_; }
  void set_name(std::string n) {
    name_ = std::move(n);
    shared_name_ = nullptr;
  }
  // The prefab this node was made from, "" for nodes that are part of a prefab.
  const std::string& prefab_key() const { return prefab_key_; }
  void set_prefab_key(std::string k) { prefab_key_ = std::move(k); }
  Ref<Node> ref() { return Ref<Node>(this); }

  // --- structure
  Node* parent() const { return parent_; }
  size_t child_count() const { return children_.size(); }
  Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Adds a child; when this node is in a tree, the child's start-up runs inside this call.
  Node* add_child_node(std::unique_ptr<Node> c) { return add_child_node(std::move(c), nullptr); }
  template <class T>
  T* add_child(std::unique_ptr<T> c) {
    T* p = c.get();
    add_child_node(std::unique_ptr<Node>(std::move(c)));
    return p;
  }
  template <class T, class... A>
  T* make_child(A&&... a) {
    return add_child(std::make_unique<T>(std::forward<A>(a)...));
  }
  std::unique_ptr<Node> remove_child(Node* c);
  void move_child(Node* c, size_t index);
  int index() const;  // position among the parent's children, -1 without parent
  // "a/b", "../c", "/root/x": nullptr when nothing is there.
  Node* get_node(std::string_view path) const;
  template <class T>
  T* get(std::string_view path) const { return dynamic_cast<T*>(get_node(path)); }
  Node* find_child(std::string_view name, bool recursive = true) const;
  std::string path() const;
  bool is_ancestor_of(const Node* n) const;

  SceneTree* tree() const { return tree_; }
  bool inside_tree() const { return tree_ != nullptr; }
  bool is_ready() const { return ready_done_; }
  int controls_below() const { return controls_below_; }

  // --- life
  virtual void enter_tree() {}
  virtual void ready() {}
  virtual void exit_tree() {}
  virtual void process(double dt) {}
  // World input handlers run before any UI control sees the event.
  virtual void input(InputEvent& ev) {}
  void set_process(bool on);
  bool is_processing() const { return process_on_; }
  void set_process_input(bool on);
  bool is_processing_input() const { return input_on_; }
  void queue_free();
  bool is_queued_for_deletion() const { return queued_free_; }

  // --- groups (members are kept in joining order)
  void add_to_group(std::string_view g);
  void add_to_group(GroupId g);
  void remove_from_group(std::string_view g);
  void remove_from_group(GroupId g);
  bool is_in_group(std::string_view g) const;
  bool is_in_group(GroupId g) const {
    // Most asks are of groups the node is not in: the summary bits answer those without the list.
    if (!(group_bits_ & group_bit(g))) return false;
    for (GroupId h : groups_)
      if (h == g) return true;
    return false;
  }
  const std::vector<GroupId>& groups() const { return groups_; }

  // --- marks: small named whole numbers ("is_dynamic_unit", "LOD_ID")
  void set_mark(std::string_view key, int64_t v = 1);
  bool has_mark(std::string_view key) const;
  int64_t mark(std::string_view key, int64_t def = 0) const;
  void remove_mark(std::string_view key);
  const std::vector<std::pair<std::string, int64_t>>& marks() const { return marks_; }
  // Whether a node below this one may carry a mark: set once one does (or a subtree holding one is
  // added), never cleared. A walk looking for marked nodes passes over the rest (a unit's sprites).
  bool marks_below() const { return marks_below_; }
  // Whether a node below this one may be drawn (a canvas item): set once one is added, never cleared.
  // The draw walk passes over the rest (a unit's clip players and timers).
  bool items_below() const { return items_below_; }

  // --- saved fields: one function lists them, used for save and for load
  virtual void saved_fields(FieldArchive& ar) {}
  // What a dump of the running world shows of this node (only ever written, never read back): its
  // saved fields, plus whatever state it keeps outside the save (a global object's flags, say).
  virtual void shown_fields(FieldArchive& ar) { saved_fields(ar); }

  // Whether this is a Node2D: transforms compose up the chain of these without a cast per step.
  bool is_2d() const { return kinds_ & kIs2d; }
  // Whether this is a CollisionBody: those that look for a body among many nodes ask this first.
  bool is_body() const { return kinds_ & kIsBody; }

  // --- tasks
  size_t task_count() const;
  // Destroys every chain of tasks this node (not its children) takes part in.
  void cancel_tasks();

 protected:
  void mark_2d() { kinds_ |= kIs2d; }
  enum : uint8_t { kIsControl = 1, kIsBody = 2, kIsArea = 4, kIs2d = 8, kIsItem = 16 };
  void mark_kind(uint8_t k) { kinds_ |= k; }

 private:
  friend class SceneTree;
  friend void detail::link_task(Node*, detail::PromiseBase*);
  friend void detail::unlink_task(detail::PromiseBase*);
  // A subtree entering the tree: every node enters (parents first), then every node's start-up
  // runs (children first). Both walks wait on memory more than they work: the enter walk lists the
  // nodes in the order it meets them, and the ready walk, which meets them in that same order
  // (unless a start-up moves nodes about), asks for the nodes a few places ahead of it.
  // `keep`, when given, gets the list of a subtree entering a tree where nothing else is entering.
  void enter_and_ready(SceneTree* t, std::vector<EnteredNode>* keep = nullptr);
  Node* add_child_node(std::unique_ptr<Node> c, std::vector<EnteredNode>* keep);
  struct ReadyAhead {
    const std::vector<EnteredNode>& order;
    size_t next, end;
  };
  void propagate_enter(SceneTree* t);
  void propagate_ready(ReadyAhead& ahead);
  void propagate_exit();
  // The exit of a node whose whole scene leaves the tree at once (SceneTree::leave_whole): its
  // chains of tasks are destroyed, exits run children first as in propagate_exit, and the tree's
  // group and physics lists drop it in one sweep afterwards. Returns the size of its subtree; the
  // ids of the nodes are added to `ids`.
  // `order` is the scene's list as it entered: the walk asks for the next subtree's nodes by it.
  size_t exit_with_scene(std::vector<ObjectId>& ids, const std::vector<EnteredNode>& order);
  // Asks for this node's subtree as it entered, when the list still knows this node.
  void prefetch_entered(const std::vector<EnteredNode>& order) const;
  void cancel_tasks_recursive();
  void prefetch_children() const {
    if (!children_.empty()) __builtin_prefetch(children_.data());
  }
  void note_marks_below();
  void note_items_below();

  // What a walk over a whole subtree reads of each node (a scene leaving the tree, its freeing)
  // comes first, in the object's first cache line with the vtable pointer and the id.
  std::vector<std::unique_ptr<Node>> children_;
  SceneTree* tree_ = nullptr;
  detail::PromiseBase* tasks_ = nullptr;
  bool ready_done_ = false;
  bool process_on_ = false;
  bool input_on_ = false;
  bool queued_free_ = false;
  // Left the tree with its whole scene: the tree's lists still hold it until their sweep.
  bool left_with_scene_ = false;
  // Left with its scene and heads a large subtree: freed child by child, over several frames.
  bool free_in_parts_ = false;
  // Which of the tree's own lists (controls, bodies, areas) the node belongs in, set by those
  // classes' constructors: entering and leaving the tree ask no cast.
  uint8_t kinds_ = 0;
  bool marks_below_ = false;
  bool items_below_ = false;
  Node* parent_ = nullptr;
  uint32_t entered_slot_ = 0;  // place in the list of the subtree it entered the tree with (a hint)
  int process_slot_ = -1;  // place in the tree's processing list
  int controls_below_ = 0;  // UI controls in this subtree, itself included (pointer dispatch skips the rest)
  int input_slot_ = -1;
  // One bit per group id modulo 64, set for every group the node is in: a clear bit means "not in".
  uint64_t group_bits_ = 0;
  static uint64_t group_bit(GroupId g) { return uint64_t{1} << (static_cast<uint32_t>(g) & 63u); }
  std::vector<GroupId> groups_;
  std::string name_;
  const std::string* shared_name_ = nullptr;  // a name kept for the program, in place of name_
  std::string prefab_key_;
  std::vector<std::pair<std::string, int64_t>> marks_;
};

// A walk over a list of nodes that fell out of the caches between two frames (the processing nodes,
// the physics bodies), at place `i`: the node two strides on is asked for, through its place and
// shape, and the parent of the node one stride on, whose own lines have come in by then (a placed
// node's world place waits on its parent's). Beyond that only addresses are asked for, never read
// through: a node further on may be freed by then. Empty places are passed over.
template <class N>
void ask_ahead_of(const std::vector<N*>& list, size_t i) {
  constexpr size_t kStride = 8, kLines = 6, kParentLines = 5;
  if (i + 2 * kStride < list.size())
    if (const Node* far = list[i + 2 * kStride]) prefetch_lines(far, kLines);
  if (i + kStride < list.size())
    if (const Node* near = list[i + kStride])
      if (const Node* p = near->parent()) prefetch_lines(p, kParentLines);
}

// Anything drawn: visibility and tint pass down to children.
class CanvasItem : public Node {
 public:
  explicit CanvasItem(NodeName name = "Node") : Node(std::move(name)) { mark_kind(kIsItem); }
  bool visible = true;
  Color modulate{1, 1, 1, 1};       // tint of this item and its children
  Color self_modulate{1, 1, 1, 1};  // tint of this item alone
  int z_index = 0;
  // An item of the world drawn over the screen layers: after every layer numbered up to this one
  // and before the higher ones, though it stands in the world and follows the camera. Its children
  // go with it. kWithTheWorld: drawn with the world.
  static constexpr int kWithTheWorld = -1 << 30;
  int over_layer = kWithTheWorld;

  bool is_visible_in_tree() const;
  Color tint_in_tree() const;
  void show() { visible = true; }
  void hide() { visible = false; }
  virtual void draw(DrawContext& dc) {}
};

// A node placed in the 2D world; transforms compose through Node2D parents.
class Node2D : public CanvasItem {
 public:
  explicit Node2D(NodeName name = "Node") : CanvasItem(std::move(name)) { mark_2d(); }
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};

  Transform2D transform() const { return {position, rotation, scale}; }
  Transform2D global_transform() const;
  Vec2 global_position() const;
  void set_global_position(Vec2 p);
  Vec2 to_global(Vec2 local) const { return global_transform().xform(local); }
  Vec2 to_local(Vec2 global) const { return global_transform().inverse_xform(global); }
};

// Children of a layer are drawn in screen space, over the world (the UI).
class CanvasLayer : public Node {
 public:
  using Node::Node;
  int layer = 1;
  bool visible = true;
};

}  // namespace eng
