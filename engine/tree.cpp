#include "engine/tree.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/area.h"
#include "engine/control.h"
#include "engine/list_erase.h"
#include "engine/services.h"

namespace eng {
namespace {
SceneTree*& current_tree() {
  static SceneTree* t = nullptr;
  return t;
}
const std::vector<Node*> kNoMembers;
SceneTree* g_leaving = nullptr;

}  // namespace

SceneTree::SceneTree() : physics_(std::make_unique<PhysicsSpace>()) {
#ifdef __GLIBC__
  // A left scene is freed a little every frame. glibc keeps small freed blocks apart in its fast
  // bins and merges them all in one go when a large block is freed later: a world's worth of them
  // made single frames 5-20 ms long. Without fast bins small blocks are merged as they are freed.
  static const bool no_fast_bins = mallopt(M_MXFAST, 0) != 0;
  (void)no_fast_bins;
#endif
  prev_ = current_tree();
  current_tree() = this;
  root_ = std::make_unique<Node>("root");
  root_->enter_and_ready(this);
}

SceneTree::~SceneTree() {
  if (text_input_on_) window().set_text_input(false, {});
  // Scenes that left go first, as they would have in the coming frames, while the singletons live.
  finish_freeing();
  // Take the world apart while every object is still whole: exits first, then destruction.
  while (root_->child_count()) {
    Node* last = root_->child(root_->child_count() - 1);
    last->cancel_tasks_recursive();
    root_->remove_child(last).reset();
  }
  root_->propagate_exit();
  root_.reset();
  current_tree() = prev_;
}

SceneTree* SceneTree::current() { return current_tree(); }

Node* SceneTree::add_singleton(std::unique_ptr<Node> n) {
  Node* raw = n.get();
  if (scene_) {
    // Keep singletons before the scene in the root's child order.
    root_->add_child_node(std::move(n));
    root_->move_child(raw, static_cast<size_t>(scene_->index()));
  } else {
    root_->add_child_node(std::move(n));
  }
  return raw;
}

Node* SceneTree::set_scene(std::unique_ptr<Node> scene) {
  if (scene_) free_now(scene_);
  scene_ = scene.get();
  root_->add_child_node(std::move(scene), &scene_entered_);
  return scene_;
}

void SceneTree::change_scene(std::function<std::unique_ptr<Node>()> make) { pending_scene_ = std::move(make); }

// --- groups ------------------------------------------------------------------------------------
void SceneTree::group_add(Node* n, GroupId g) {
  if (static_cast<size_t>(g) >= groups_.size()) groups_.resize(static_cast<size_t>(g) + 1);
  groups_[static_cast<size_t>(g)].push_back(n);
}

void SceneTree::group_remove(Node* n, GroupId g) {
  if (static_cast<size_t>(g) >= groups_.size()) return;
  erase_one(groups_[static_cast<size_t>(g)], n);
}

const std::vector<Node*>& SceneTree::members(GroupId g) const {
  if (g < 0 || static_cast<size_t>(g) >= groups_.size()) return kNoMembers;
  return groups_[static_cast<size_t>(g)];
}

const std::vector<Node*>& SceneTree::members(std::string_view g) const {
  auto id = find_group(g);
  return id ? members(*id) : kNoMembers;
}

Node* SceneTree::first_in_group(std::string_view g) const {
  auto& m = members(g);
  return m.empty() ? nullptr : m.front();
}

std::vector<Node*> SceneTree::group_snapshot(std::string_view g) const { return members(g); }

void SceneTree::call_group(std::string_view g, const std::function<void(Node&)>& fn) {
  std::vector<Ref<Node>> snap;
  for (Node* n : members(g)) snap.emplace_back(n);
  for (auto& r : snap)
    if (Node* n = r.get()) fn(*n);
}

void SceneTree::call_group_deferred(std::string_view g, std::function<void(Node&)> fn) {
  for (Node* n : members(g)) {
    Ref<Node> r(n);
    call_deferred(n, [r, fn] {
      if (Node* m = r.get()) fn(*m);
    });
  }
}

// --- processing lists --------------------------------------------------------------------------
void SceneTree::process_add(Node* n) {
  n->process_slot_ = static_cast<int>(processing_.size());
  processing_.push_back(n);
}
void SceneTree::process_remove(Node* n) {
  // Only the slot is emptied: removal costs the same however many nodes process.
  if (n->process_slot_ >= 0 && static_cast<size_t>(n->process_slot_) < processing_.size() &&
      processing_[static_cast<size_t>(n->process_slot_)] == n)
    processing_[static_cast<size_t>(n->process_slot_)] = nullptr;
  n->process_slot_ = -1;
  processing_dirty_ = true;
}
void SceneTree::input_add(Node* n) {
  n->input_slot_ = static_cast<int>(input_nodes_.size());
  input_nodes_.push_back(n);
}
void SceneTree::input_remove(Node* n) {
  if (n->input_slot_ >= 0 && static_cast<size_t>(n->input_slot_) < input_nodes_.size() &&
      input_nodes_[static_cast<size_t>(n->input_slot_)] == n)
    input_nodes_[static_cast<size_t>(n->input_slot_)] = nullptr;
  n->input_slot_ = -1;
  input_dirty_ = true;
}

namespace {
// Drops emptied slots and tells each node its new place.
template <class SlotOf>
void compact(std::vector<Node*>& list, SlotOf slot_of) {
  size_t out = 0;
  for (Node* n : list)
    if (n) {
      slot_of(n) = static_cast<int>(out);
      list[out++] = n;
    }
  list.resize(out);
}
}  // namespace

// --- end of frame ------------------------------------------------------------------------------
void SceneTree::call_deferred(Node* target, std::function<void()> fn) {
  deferred_.push_back({target ? target->object_id() : ObjectId{}, target != nullptr, std::move(fn)});
}

void SceneTree::queue_free(Node* n) { free_queue_.push_back(n->object_id()); }

void SceneTree::free_now(Node* n) {
  if (!n || n == root_.get()) return;
  if (n == scene_) scene_ = nullptr;
  n->cancel_tasks_recursive();
  if (Node* p = n->parent()) p->remove_child(n).reset();
}

SceneTree* SceneTree::leaving_tree() { return g_leaving; }

void SceneTree::leave_whole(Node* scene) {
  g_leaving = this;
  std::vector<ObjectId> ids;
  scene->exit_with_scene(ids, scene_entered_);
  // The lists drop the whole scene in one pass each, in place of a search per node and list.
  auto left = [](const Node* n) { return n->left_with_scene_; };
  for (auto& members : groups_) std::erase_if(members, left);
  physics_->remove_all_if(left);
  g_leaving = nullptr;
  if (!rescued_.empty()) {
    std::erase_if(ids, [&](ObjectId id) { return std::find(rescued_.begin(), rescued_.end(), id) != rescued_.end(); });
    rescued_.clear();
  }
  Object::retire(ids);
  if (scene == scene_) scene_ = nullptr;
  if (Node* p = scene->parent()) to_free_.push_back(p->remove_child(scene));
}

void SceneTree::forget_left(Node* n) {
  for (GroupId g : n->groups_) group_remove(n, g);
  if (n->kinds_ & Node::kIsBody) physics_->remove_body(static_cast<CollisionBody*>(n));
  if (n->kinds_ & Node::kIsArea) physics_->remove_area(static_cast<Area2D*>(n));
}

void SceneTree::rescue(Node* n) {
  forget_left(n);
  n->left_with_scene_ = false;
  rescued_.push_back(n->object_id());
}

namespace {
void give_back_freed_memory() {
#ifdef __GLIBC__
  std::thread([] { malloc_trim(0); }).detach();
#endif
}
}  // namespace

void SceneTree::free_some(double budget, bool give_back) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  const bool freeing = !to_free_.empty();
  while (!to_free_.empty()) {
    Node* n = to_free_.back().get();
    if (n->free_in_parts_ && !n->children_.empty()) {
      // Its children go first, last child first; it stays below them and goes after them.
      n->free_in_parts_ = false;
      std::vector<std::unique_ptr<Node>> children = std::move(n->children_);
      n->children_.clear();
      for (auto& c : children) {
        c->parent_ = nullptr;
        to_free_.push_back(std::move(c));
      }
      continue;
    }
    std::unique_ptr<Node> part = std::move(to_free_.back());
    to_free_.pop_back();
    part.reset();
    if (std::chrono::duration<double>(Clock::now() - t0).count() >= budget) break;
  }
  // The last of a left scene is gone: the memory it took goes back to the system rather than staying
  // with the process, so load after load does not keep the worlds before. The trim walks the whole
  // heap (several milliseconds after a full world), so it runs beside the frame, not in it.
  if (give_back && freeing && to_free_.empty()) give_back_freed_memory();
  last_free_time_ = std::chrono::duration<double>(Clock::now() - t0).count();
}

void SceneTree::finish_freeing() { free_some(std::numeric_limits<double>::infinity(), true); }

void SceneTree::make_room_for_scene() { free_some(std::numeric_limits<double>::infinity(), false); }

void SceneTree::flush_end_of_frame() {
  // Deferred calls, in the order they were made; calls made meanwhile run in this same flush.
  for (size_t i = 0; i < deferred_.size(); ++i) {
    Deferred d = std::move(deferred_[i]);
    if (d.targeted && !Object::lookup(d.target)) continue;
    d.fn();
  }
  deferred_.clear();
  // Frees; a node freed twice, or inside a freed parent, is already gone.
  std::vector<ObjectId> frees;
  frees.swap(free_queue_);
  for (ObjectId id : frees)
    if (auto* n = static_cast<Node*>(Object::lookup(id))) free_now(n);
  if (pending_scene_) {
    auto make = std::move(pending_scene_);
    pending_scene_ = nullptr;
    // At most one left scene waits to be freed: changes closer together than a scene's freeing
    // would otherwise pile whole worlds up in memory. What is left of the last one goes now, before
    // the scene leaving joins it and its successor is made.
    make_room_for_scene();
    if (scene_) leave_whole(scene_);
    deferred_.clear();
    free_queue_.clear();
    set_scene(make());
  } else if (!to_free_.empty()) {
    free_some(free_budget_, true);
  } else {
    last_free_time_ = 0;
  }
  // A text box hidden, freed, gone with its scene or out of use this frame stops the typing now.
  typing_target();
  update_text_input();
}

// --- the frame ---------------------------------------------------------------------------------
void SceneTree::step(double dt) {
  ++frame_;
  time_us_ += static_cast<int64_t>(std::llround(dt * 1e6));
  std::vector<InputEvent> events;
  events.swap(input_queue_);
  for (auto& ev : events) dispatch_input(ev);
  timers_.run(time(), shortcuts);
  tasks_.run(time());
  // Between two frames the processing nodes fall out of the caches, and each would wait for its
  // memory in turn (an animation player also looks at its parent's place).
  for (size_t i = 0; i < processing_.size(); ++i) {
    if (shortcuts) ask_ahead_of(processing_, i);
    if (Node* n = processing_[i]) n->process(dt);
  }
  if (processing_dirty_) {
    compact(processing_, [](Node* n) -> int& { return n->process_slot_; });
    processing_dirty_ = false;
  }
  physics_->step(*this);
  flush_end_of_frame();
}

void SceneTree::dispatch_input(InputEvent& ev) {
  using T = InputEvent::Type;
  const bool wheel = ev.type == T::MouseButton && ev.button >= MouseButton::WheelUp;
  const bool press = (ev.type == T::MouseButton || ev.type == T::Touch) && ev.pressed && !wheel;
  // A press outside the text box lets it go before anyone sees the press (which may focus another).
  if (press)
    if (auto* t = dynamic_cast<TextTaker*>(focused_node()); t && !t->text_rect().has_point(ev.position)) set_focus(nullptr);
  // Typing belongs to the box alone.
  const bool typing = ev.type == T::Text || ev.type == T::Compose || (ev.type == T::Key && ev.pressed);
  if (typing)
    if (TextTaker* t = typing_target()) {
      t->text_input(ev);
      ev.handled = true;
      return;
    }
  actions_.feed(ev);
  for (size_t i = 0; i < input_nodes_.size() && !ev.handled; ++i)
    if (Node* n = input_nodes_[i]) n->input(ev);
  if (input_dirty_) {
    compact(input_nodes_, [](Node* n) -> int& { return n->input_slot_; });
    input_dirty_ = false;
  }
  if (!ev.handled) dispatch_ui(ev);
  if (ev.type == InputEvent::Type::MouseMotion) {
    std::optional<Vec2> world;
    if (!hovered_control()) world = screen_to_world ? screen_to_world(ev.position) : ev.position;
    physics_->pointer_moved(world);
  }
}

// --- UI ----------------------------------------------------------------------------------------
void SceneTree::register_control(Control* c) {
  controls_.push_back(c);
  for (Node* n = c; n; n = n->parent()) ++n->controls_below_;
}
void SceneTree::unregister_control(Control* c) {
  std::erase(controls_, c);
  for (Node* n = c; n; n = n->parent()) --n->controls_below_;
  if (hovered_ == c->object_id()) hovered_ = {};
  if (focused_ == c->object_id()) {
    focused_ = {};  // it leaves without a word; typing into it stops all the same
    update_text_input();
  }
  if (pressed_ == c->object_id()) pressed_ = {};
}
Control* SceneTree::hovered_control() const { return static_cast<Control*>(Object::lookup(hovered_)); }
Node* SceneTree::focused_node() const { return static_cast<Node*>(Object::lookup(focused_)); }
Control* SceneTree::focused_control() const { return dynamic_cast<Control*>(focused_node()); }

void SceneTree::set_focus(Node* n) {
  Node* old = focused_node();
  if (old != n) {
    focused_ = n ? n->object_id() : ObjectId{};
    if (auto* c = dynamic_cast<Control*>(old)) c->focus_exited.emit();
    if (auto* c = dynamic_cast<Control*>(n)) c->focus_entered.emit();
  }
  update_text_input();
}

TextTaker* SceneTree::typing_target() {
  Node* n = focused_node();
  if (!n) {
    focused_ = {};
    return nullptr;
  }
  auto* t = dynamic_cast<TextTaker*>(n);
  if (!t) return nullptr;
  auto* item = dynamic_cast<CanvasItem*>(n);
  if (n->tree() == this && (!item || item->is_visible_in_tree()) && t->keeps_focus()) return t;
  set_focus(nullptr);
  return nullptr;
}

void SceneTree::update_text_input() {
  auto* t = dynamic_cast<TextTaker*>(focused_node());
  if (!t) {
    if (text_input_on_) window().set_text_input(false, {});
    text_input_on_ = false;
    return;
  }
  const Rect2 r = t->text_rect();
  if (text_input_on_ && r == text_input_rect_) return;
  text_input_on_ = true;
  text_input_rect_ = r;
  window().set_text_input(true, r);
}

namespace {
// The topmost control under the point: later in the draw order is on top; layers by number.
void collect_controls(Node* n, int layer, std::vector<std::pair<int, Control*>>& out) {
  if (n->controls_below() == 0) return;  // the world's units hold no controls: never walked
  if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
    if (!cl->visible) return;
    layer = cl->layer;
  }
  if (auto* ci = dynamic_cast<CanvasItem*>(n); ci && !ci->visible) return;
  if (auto* c = dynamic_cast<Control*>(n)) out.emplace_back(layer, c);
  for (size_t i = 0; i < n->child_count(); ++i) collect_controls(n->child(i), layer, out);
}
}  // namespace

Control* SceneTree::control_at(Vec2 screen) {
  if (controls_.empty()) return nullptr;
  std::vector<std::pair<int, Control*>>& order = control_order_;
  order.clear();
  collect_controls(root_.get(), 0, order);
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Control* c = it->second;
    if (c->mouse_filter == Control::MouseFilter::Ignore || c->disabled) continue;
    if (c->has_point(screen)) return c;
  }
  return nullptr;
}

void SceneTree::dispatch_ui(InputEvent& ev) {
  const bool pointer = ev.type == InputEvent::Type::MouseButton || ev.type == InputEvent::Type::MouseMotion ||
                       ev.type == InputEvent::Type::Touch || ev.type == InputEvent::Type::Drag;
  if (!pointer) {
    if (Control* f = focused_control()) f->gui_input(ev);
    return;
  }
  if (controls_.empty()) return;
  Control* top = control_at(ev.position);
  // Hover follows the pointer.
  Control* old = hovered_control();
  if (old != top) {
    hovered_ = top ? top->object_id() : ObjectId{};
    if (old) {
      old->hovered_ = false;
      old->mouse_exited.emit();
    }
    if (top) {
      top->hovered_ = true;
      top->mouse_entered.emit();
    }
  }
  const bool wheel = ev.type == InputEvent::Type::MouseButton && ev.button >= MouseButton::WheelUp;
  // While a control holds a press, motion and the release go to it wherever the pointer is now
  // (a slider or a log being dragged).
  const bool motion = ev.type == InputEvent::Type::MouseMotion || ev.type == InputEvent::Type::Drag;
  if (motion) {
    if (Control* p = static_cast<Control*>(Object::lookup(pressed_))) {
      p->gui_input(ev);
      return;
    }
  }
  const bool release = (ev.type == InputEvent::Type::MouseButton || ev.type == InputEvent::Type::Touch) && !ev.pressed && !wheel;
  if (release) {
    if (Control* p = static_cast<Control*>(Object::lookup(pressed_))) {
      pressed_ = {};
      p->gui_input(ev);
      return;
    }
  }
  // A wheel notch scrolls what is under the pointer; it neither holds a press nor moves the focus.
  const bool press = (ev.type == InputEvent::Type::MouseButton || ev.type == InputEvent::Type::Touch) && ev.pressed && !wheel;
  if (!top) {
    // A press on the bare world leaves a text box standing there focused: the press either fell
    // inside it or gave the focus to it just now.
    if (press && !dynamic_cast<TextTaker*>(focused_node())) set_focus(nullptr);
    return;
  }
  if (press) {
    pressed_ = top->object_id();
    set_focus(top->focusable ? top : nullptr);
  }
  top->gui_input(ev);
}

// --- controls ----------------------------------------------------------------------------------
Rect2 Control::global_rect() const {
  Vec2 p = rect.position;
  for (const Node* n = parent(); n; n = n->parent()) {
    auto* c = dynamic_cast<const Control*>(n);
    if (!c) break;
    p += c->rect.position;
  }
  return {p, rect.size};
}

bool Control::has_focus() const { return tree() && tree()->focused_control() == this; }

void Control::gui_input(InputEvent& ev) {
  const bool button = ev.type == InputEvent::Type::MouseButton || ev.type == InputEvent::Type::Touch;
  if (!button) return;
  if (disabled) {
    pressed_ = false;  // a control disabled while held lets go of the press
    return;
  }
  if (ev.type == InputEvent::Type::MouseButton && ev.button != MouseButton::Left) {
    if (mouse_filter == MouseFilter::Stop) ev.handled = true;
    return;
  }
  if (ev.pressed) {
    pressed_ = true;
    button_down.emit();
  } else if (pressed_) {
    pressed_ = false;
    button_up.emit();
    if (has_point(ev.position)) pressed.emit();
  }
  if (mouse_filter == MouseFilter::Stop) ev.handled = true;
}


}  // namespace eng
