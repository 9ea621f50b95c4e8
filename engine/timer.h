// Timers: nodes with a wait time that emit `timeout`. All timers of a tree sit on one queue ordered
// by due time; a timer fires at most once per frame.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/due_heap.h"
#include "engine/node.h"
#include "engine/signal.h"

namespace eng {

class Timer : public Node {
 public:
  explicit Timer(NodeName name = "Timer", double wait_time = 1.0, bool one_shot = false, bool autostart = false)
      : Node(std::move(name)), wait_time(wait_time), one_shot(one_shot), autostart(autostart) {}
  ~Timer() override;

  double wait_time = 1.0;
  bool one_shot = false;
  bool autostart = false;
  Signal<> timeout;

  // Starts (or restarts) the countdown; a positive `t` first becomes the new wait time.
  void start(double t = -1);
  void stop();
  bool is_stopped() const { return !running_; }
  double time_left() const;

  void enter_tree() override;
  void exit_tree() override;

 private:
  friend class TimerQueue;
  void fire(double due);
  bool running_ = false;
  bool start_on_enter_ = false;
  double due_ = 0;
  uint32_t token_ = 0;  // bumps on every start/stop, so older queue entries are ignored
};

class TimerQueue {
 public:
  void schedule(Timer& t, double due);
  // Fires every timer due at `now`; `ask_ahead` asks for the timers due a few places on while
  // one fires (the tree's shortcuts).
  void run(double now, bool ask_ahead = false);
  double now() const { return now_; }
  size_t pending() const { return heap_.size(); }

 private:
  struct Entry {
    double due;
    uint64_t seq;
    ObjectId timer;
    uint32_t token;
  };
  // Its timer is gone, or was stopped or started again since: it would be passed over.
  static bool stale(const Entry& e);
  DueHeap<Entry> heap_;
  std::vector<Entry> batch_;
  uint64_t seq_ = 0;
  double now_ = 0;
};

}  // namespace eng
