// The scene tree: the root, the singletons, the current scene, groups, the clock, chance, timers,
// tasks, input dispatch and the end-of-frame work.
//
// One step of the world, in order: queued input (world handlers, then UI controls), timers, tasks,
// per-frame processing, animation players and tweens (they are processing nodes), overlap areas,
// then the end of the frame: deferred calls (FIFO; calls to freed targets dropped), frees, and a
// pending scene change, which takes the whole old scene out without any death path and keeps the
// singletons.
//
// A scene change takes the old scene out of the tree at once: its tasks are destroyed, its exits
// run, it leaves every group, processing and input list, the controls and the physics lists, and
// every id of it is retired (Refs, timers, signal connections, deferred calls and the world's own
// id-keyed tables find nothing of it). Its destruction, which is most of a large world's change,
// goes on over the following frames: each end of frame frees parts of it for a small budget of
// time. Parts are whole subtrees of at most kFreedWhole nodes (a unit is freed whole, in the order
// its own destruction takes); larger subtrees are freed child by child, last child first, and
// their head after them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/input_actions.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/task.h"
#include "engine/timer.h"

namespace eng {

class Control;
class Area2D;
class PhysicsSpace;

class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  static SceneTree* current();

  Node* root() { return root_.get(); }
  // Singletons sit under the root before the scene and outlive scene changes.
  Node* add_singleton(std::unique_ptr<Node> n);
  Node* current_scene() const { return scene_; }
  // Enters a scene now (program start).
  Node* set_scene(std::unique_ptr<Node> scene);
  // Replaces the scene at the end of this frame.
  void change_scene(std::function<std::unique_ptr<Node>()> make);
  bool scene_change_pending() const { return bool(pending_scene_); }

  // --- the freeing of scenes that have left
  static constexpr size_t kFreedWhole = 256;
  // Parts of left scenes still to free (0: all freed).
  size_t parts_to_free() const { return to_free_.size(); }
  // Time each end of frame may spend freeing (at least one part is freed); 0 frees one part a frame.
  void set_free_budget(double seconds) { free_budget_ = seconds; }
  // Time the last end of frame spent freeing left scenes, in seconds.
  double last_free_time() const { return last_free_time_; }
  // Frees what is left of left scenes now, and gives the memory they took back to the system.
  void finish_freeing();
  // Makes room for a scene about to be built beside the current one, to come in by a change at the
  // end of this frame: what is left of left scenes is freed now, so that while the new scene is built
  // only the current scene lives beside it. The freed memory stays with the process, for the build
  // takes it again at once.
  void make_room_for_scene();

  // --- the frame
  void step(double dt);
  void push_input(InputEvent ev) { input_queue_.push_back(std::move(ev)); }
  // Sends an event at once: the named actions see it first, then the world handlers, then the UI
  // controls; pointer motion then tells the pickable areas where the pointer is (unless it is over a
  // control).
  void dispatch_input(InputEvent& ev);
  // The control that a pointer event at this screen point goes to: the topmost one on show that is
  // neither disabled nor set to ignore the pointer; nullptr over bare world.
  Control* control_at(Vec2 screen);
  InputActions& actions() { return actions_; }
  const InputActions& actions() const { return actions_; }
  void flush_end_of_frame();

  // --- clock and chance
  // World time: whole microseconds, so that sixty steps of 1/60 s make exactly one second or more.
  double time() const { return static_cast<double>(time_us_) * 1e-6; }
  int64_t msec() const { return time_us_ / 1000; }
  int64_t frame() const { return frame_; }
  Random& rng() { return rng_; }

  // The step's shortcuts: work passed over because it cannot change the world (the looks of a clip
  // nobody sees) and memory asked for ahead of the walks that wait on it. On in the game; a test
  // turns them off to see the world step exactly the same without them.
  bool shortcuts = true;

  // --- groups
  const std::vector<Node*>& members(GroupId g) const;
  const std::vector<Node*>& members(std::string_view g) const;
  size_t group_size(std::string_view g) const { return members(g).size(); }
  Node* first_in_group(std::string_view g) const;
  std::vector<Node*> group_snapshot(std::string_view g) const;
  // Calls `fn` on each member now (over a snapshot taken first).
  void call_group(std::string_view g, const std::function<void(Node&)>& fn);
  // Queues one deferred call per member, to run at the end of the frame.
  void call_group_deferred(std::string_view g, std::function<void(Node&)> fn);

  // --- end of frame
  void call_deferred(Node* target, std::function<void()> fn);
  void call_deferred(std::function<void()> fn) { call_deferred(nullptr, std::move(fn)); }
  void queue_free(Node* n);
  size_t pending_frees() const { return free_queue_.size(); }

  TimerQueue& timers() { return timers_; }
  TaskScheduler& tasks() { return tasks_; }
  PhysicsSpace& physics() { return *physics_; }

  // --- the UI side (controls register themselves while in the tree)
  void register_control(Control* c);
  void unregister_control(Control* c);
  const std::vector<Control*>& controls() const { return controls_; }
  Control* hovered_control() const;
  // The focus: at most one node holds it, a control (a slider, a tab bar, a text box) or a text box
  // in the world (a TextTaker, see engine/input.h). While a TextTaker holds it on show, the
  // window's text input is on.
  Node* focused_node() const;
  Control* focused_control() const;
  void set_focus(Node* n);
  // Set by the screen/camera so world nodes can turn screen points into world points.
  std::function<Vec2(Vec2)> screen_to_world;

 private:
  friend class Node;
  void group_add(Node* n, GroupId g);
  void group_remove(Node* n, GroupId g);
  void process_add(Node* n);
  void process_remove(Node* n);
  void input_add(Node* n);
  void input_remove(Node* n);
  void free_now(Node* n);
  // The scene goes out of the tree as a whole; its destruction waits in to_free_.
  void leave_whole(Node* scene);
  // Frees parts of left scenes for `budget` seconds (at least one part); when the last is gone and
  // `give_back`, the memory they took goes back to the system.
  void free_some(double budget, bool give_back);
  // The tree whose scene is leaving right now, if any; a node freed or entering meanwhile is
  // dropped from that tree's lists at once (forget_left), an entering one is not retired (rescue).
  static SceneTree* leaving_tree();
  void forget_left(Node* n);
  void rescue(Node* n);
  void dispatch_ui(InputEvent& ev);
  // The focused TextTaker when it is on show; one that hid, left or no longer keeps the focus lets
  // go of it here.
  TextTaker* typing_target();
  // The window's text input follows the focused TextTaker (on, and placed where it is drawn).
  void update_text_input();

  std::unique_ptr<Node> root_;
  Node* scene_ = nullptr;
  std::function<std::unique_ptr<Node>()> pending_scene_;
  std::vector<std::vector<Node*>> groups_;
  std::vector<Node*> processing_, input_nodes_;
  bool processing_dirty_ = false, input_dirty_ = false;
  struct Deferred {
    ObjectId target;
    bool targeted;
    std::function<void()> fn;
  };
  std::vector<Deferred> deferred_;
  std::vector<ObjectId> free_queue_;
  std::vector<InputEvent> input_queue_;
  std::vector<Control*> controls_;
  std::vector<std::pair<int, Control*>> control_order_;  // reused by each pointer event
  ObjectId hovered_, focused_, pressed_;
  bool text_input_on_ = false;
  Rect2 text_input_rect_;
  int64_t time_us_ = 0;
  int64_t frame_ = 0;
  Random rng_;
  TimerQueue timers_;
  TaskScheduler tasks_;
  InputActions actions_;
  std::unique_ptr<PhysicsSpace> physics_;
  std::vector<std::unique_ptr<Node>> to_free_;  // freed from the back
  std::vector<ObjectId> rescued_;
  std::vector<EnteredNode> entered_;  // the nodes of subtrees entering now, as the enter walk met them
  std::vector<EnteredNode> scene_entered_;  // the current scene's nodes, as it entered
  double free_budget_ = 0.0015;
  double last_free_time_ = 0;
  SceneTree* prev_ = nullptr;
};

}  // namespace eng
