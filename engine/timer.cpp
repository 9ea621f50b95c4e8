#include "engine/timer.h"

#include <algorithm>

#include "engine/tree.h"

namespace eng {

Timer::~Timer() = default;

void Timer::start(double t) {
  if (t > 0) wait_time = t;
  ++token_;
  if (!tree()) {
    start_on_enter_ = true;
    return;
  }
  running_ = true;
  due_ = tree()->time() + wait_time;
  tree()->timers().schedule(*this, due_);
}

void Timer::stop() {
  ++token_;
  running_ = false;
  start_on_enter_ = false;
}

double Timer::time_left() const {
  if (!running_ || !tree()) return 0;
  return std::max(0.0, due_ - tree()->time());
}

void Timer::enter_tree() {
  if (autostart || start_on_enter_) {
    start_on_enter_ = false;
    start();
  }
}

void Timer::exit_tree() {
  // A timer out of the tree keeps its countdown state but is no longer on the queue.
  if (running_) start_on_enter_ = true;
  ++token_;
  running_ = false;
}

void Timer::fire(double due) {
  if (one_shot) {
    running_ = false;
    ++token_;
  } else {
    due_ = due + std::max(wait_time, 1e-6);
    tree()->timers().schedule(*this, due_);
  }
  timeout.emit();
}

bool TimerQueue::stale(const Entry& e) {
  const auto* t = static_cast<const Timer*>(Object::lookup(e.timer));
  return !t || t->token_ != e.token;
}

void TimerQueue::schedule(Timer& t, double due) {
  // An entry stays until its time even when its timer has gone or started again; a world that leaves
  // takes its timers with it, and load after load their long countdowns would pile up here (a full
  // world's in a few dozen loads took more than a million entries). Before the queue grows, what can
  // never fire goes: the queue stays within twice what is waiting, and the order of the rest, by due
  // time and then by when they were put in, does not change.
  constexpr size_t kFewEntries = 1024;
  heap_.push_shedding({due, seq_++, t.object_id(), t.token_}, kFewEntries, stale);
}

void TimerQueue::run(double now, bool ask_ahead) {
  now_ = now;
  batch_.clear();
  heap_.take_due(now, batch_);
  std::vector<Entry> batch;
  batch.swap(batch_);
  // Between two frames the timers fall out of the caches: the slot of a timer some places on is
  // asked for, and a nearer timer itself (its slot has come in by then).
  constexpr size_t kAhead = 4, kTimerLines = 5;
  for (size_t i = 0; i < batch.size(); ++i) {
    if (ask_ahead) {
      if (i + 2 * kAhead < batch.size()) Object::prefetch_slot(batch[i + 2 * kAhead].timer);
      if (i + kAhead < batch.size())
        if (const Object* o = Object::lookup(batch[i + kAhead].timer)) prefetch_lines(o, kTimerLines);
    }
    const Entry& e = batch[i];
    auto* t = static_cast<Timer*>(Object::lookup(e.timer));
    if (!t || !t->running_ || t->token_ != e.token || !t->tree()) continue;
    t->fire(e.due);
  }
  batch.clear();
  batch_.swap(batch);
}

}  // namespace eng
