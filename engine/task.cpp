/*
 * Tracks suspended coroutine chains and resumes them when their wait is over. A wait takes a slot
 * through alloc(); sleep() queues its wake time at once, while reserve() leaves that to wake().
 * run() gathers the due entries and resumes the chains whose slots are still live. Detached chains
 * stay on a linked list until they are destroyed.
 */
#include "engine/task.h"

#include <algorithm>
#include <cassert>

namespace eng {
namespace detail {
namespace {
// The detached chains, linked through their frames: keeping one costs no allocation.
PromiseBase* g_detached = nullptr;
TaskScheduler*& current_sched() {
  static TaskScheduler* s = nullptr;
  return s;
}
}  // namespace

PromiseBase::~PromiseBase() {
  unlink_task(this);
  // Once the slot is freed, heap entries and wake() calls that still name this wait fail
  // slot_live(), so they cannot resume the destroyed frame.
  if (wait_slot >= 0 && current_sched()) current_sched()->release_slot(wait_slot);
  if (detached) forget_detached(this);
}

void PromiseBase::set_owner(Node* n) {
  unlink_task(this);
  if (n) link_task(n, this);
}

PromiseBase* PromiseBase::root() {
  PromiseBase* p = this;
  while (p->awaiter) p = p->awaiter;
  return p;
}

bool PromiseBase::chain_cancelled() {
  for (PromiseBase* p = this; p; p = p->awaiter)
    if (p->cancelled) return true;
  return false;
}

void adopt_detached(PromiseBase* p) {
  if (p->detached_listed) return;
  p->detached_listed = true;
  p->detached_prev = nullptr;
  p->detached_next = g_detached;
  if (g_detached) g_detached->detached_prev = p;
  g_detached = p;
}

void forget_detached(PromiseBase* p) {
  if (!p->detached_listed) return;
  p->detached_listed = false;
  if (p->detached_prev) p->detached_prev->detached_next = p->detached_next;
  else g_detached = p->detached_next;
  if (p->detached_next) p->detached_next->detached_prev = p->detached_prev;
  p->detached_prev = p->detached_next = nullptr;
}

// Destroys every chain nobody holds any more (a world being torn down).
void destroy_all_detached() {
  while (g_detached) g_detached->self.destroy();  // its destructor forgets it
}
}  // namespace detail

TaskScheduler::TaskScheduler() : slots_(0) {
  prev_ = detail::current_sched();
  detail::current_sched() = this;
}

TaskScheduler::~TaskScheduler() {
  // Must come before current_sched() changes: a dying promise gives its slot back through it, and
  // slots_ still exists here.
  detail::destroy_all_detached();
  detail::current_sched() = prev_;
}

TaskScheduler& TaskScheduler::current() {
  assert(detail::current_sched() && "a task waited with no scene tree");
  return *detail::current_sched();
}

int TaskScheduler::alloc(detail::PromiseBase& p) {
  if (p.wait_slot >= 0) release_slot(p.wait_slot);
  int s;
  if (!free_.empty()) {
    s = free_.back();
    free_.pop_back();
  } else {
    s = static_cast<int>(slots_.size());
    slots_.push_back({});
  }
  slots_[s].p = &p;
  slots_[s].used = true;
  p.wait_slot = s;
  return s;
}

void TaskScheduler::release_slot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size()) || !slots_[slot].used) return;
  Slot& s = slots_[slot];
  if (s.p && s.p->wait_slot == slot) s.p->wait_slot = -1;
  s.p = nullptr;
  s.used = false;
  // If slot 3 is released at gen 1 and reused at gen 2, the old heap entry (3, 1) no longer
  // matches and run() skips it.
  ++s.gen;
  free_.push_back(slot);
}

void TaskScheduler::push(Entry e) {
  heap_.push(e);
}

void TaskScheduler::sleep(detail::PromiseBase& p, double seconds) {
  int s = alloc(p);
  push({now_ + std::max(0.0, seconds), seq_++, s, slots_[s].gen});
}

std::pair<int, uint32_t> TaskScheduler::reserve(detail::PromiseBase& p) {
  int s = alloc(p);
  return {s, slots_[s].gen};
}

bool TaskScheduler::slot_live(int slot, uint32_t gen) const {
  return slot >= 0 && slot < static_cast<int>(slots_.size()) && slots_[slot].used && slots_[slot].gen == gen;
}

void TaskScheduler::wake(int slot, uint32_t gen) {
  // The slot stays in use until run() takes it, so a second wake only queues an entry that is
  // dropped after the first has released the slot.
  if (slot_live(slot, gen)) push({now_, seq_++, slot, gen});
}

size_t TaskScheduler::waiting() const {
  size_t n = 0;
  for (auto& s : slots_) n += s.used;
  return n;
}

void TaskScheduler::run(double now) {
  now_ = now;
  // Take out everything due first: what a resume schedules waits for the next pass.
  batch_.clear();
  heap_.take_due(now, batch_);
  for (size_t i = 0; i < batch_.size(); ++i) {
    Entry e = batch_[i];
    // Checked entry by entry, because a resume earlier in this batch may have destroyed this
    // chain.
    if (!slot_live(e.slot, e.gen)) continue;
    detail::PromiseBase* p = slots_[e.slot].p;
    // p is read first because releasing clears it. The slot goes back before resume(), since the
    // routine may wait again or end and destroy its own frame.
    release_slot(e.slot);
    if (!p || p->chain_cancelled()) continue;
    p->self.resume();
  }
  batch_.clear();
}

}  // namespace eng
