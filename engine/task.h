// Suspended routines (C++20 coroutines) for the world's waits: "wait 0.5 s", "wait for the death
// clip", "wait one frame", "wait for the victim's answer".
//
// Rules:
// - A Task starts at once when called and runs until its first wait.
// - A Task belongs to the node it is a member of (or whose Node&/Node* is its first parameter).
//   When that node is freed, every chain of tasks it takes part in is destroyed: never resumed,
//   locals destroyed, and so is whoever awaits it.
// - A Task dropped unfinished by a caller that does not await it runs on by itself.
// - Only the tree's scheduler resumes tasks, on the main loop; a wait begun during a resume ends no
//   earlier than the next frame; equal wake times resume in the order the waits began.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/due_heap.h"
#include "engine/signal.h"

namespace eng {

class Node;

namespace detail {

struct PromiseBase {
  Node* owner = nullptr;  // cleared when the owner goes
  PromiseBase* owner_prev = nullptr;
  PromiseBase* owner_next = nullptr;
  PromiseBase* awaiter = nullptr;  // the frame that co_awaits this one
  std::coroutine_handle<> self;
  std::coroutine_handle<> continuation;
  bool detached = false;   // nobody holds the Task: the scheduler keeps it
  bool cancelled = false;  // its owner went while a Task object still holds it
  bool done = false;
  bool detached_listed = false;  // on the list of detached chains (below)
  int wait_slot = -1;
  PromiseBase* detached_prev = nullptr;
  PromiseBase* detached_next = nullptr;

  PromiseBase() = default;
  PromiseBase(const PromiseBase&) = delete;
  ~PromiseBase();
  void set_owner(Node* n);
  PromiseBase* root();
  bool chain_cancelled();
};

// Implemented in node.cpp: the owner's list of its tasks.
void link_task(Node* owner, PromiseBase* p);
void unlink_task(PromiseBase* p);
// Detached chains are kept here until they end or their owner goes.
void adopt_detached(PromiseBase* p);
void forget_detached(PromiseBase* p);

template <class A>
Node* as_owner(A& a) {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_base_of_v<Node, T>) {
    return static_cast<Node*>(&a);
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Node, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    return const_cast<Node*>(static_cast<const Node*>(a));
  } else {
    return nullptr;
  }
}

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    PromiseBase& p = h.promise();
    p.done = true;
    if (p.continuation) return p.continuation;
    if (p.detached) h.destroy();
    return std::noop_coroutine();
  }
  void await_resume() const noexcept {}
};

template <class Derived>
struct PromiseCommon : PromiseBase {
  PromiseCommon() { self = std::coroutine_handle<Derived>::from_promise(static_cast<Derived&>(*this)); }
  template <class First, class... Rest>
  PromiseCommon(First& first, Rest&...) : PromiseCommon() {
    set_owner(as_owner(first));
  }
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { std::terminate(); }
};

}  // namespace detail

template <class T = void>
class Task;

namespace detail {
template <class T>
struct TaskPromise : PromiseCommon<TaskPromise<T>> {
  using PromiseCommon<TaskPromise<T>>::PromiseCommon;
  std::optional<T> value;
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};
template <>
struct TaskPromise<void> : PromiseCommon<TaskPromise<void>> {
  using PromiseCommon<TaskPromise<void>>::PromiseCommon;
  Task<void> get_return_object();
  void return_void() {}
};
}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      release();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() { release(); }

  bool valid() const { return bool(h_); }
  bool done() const { return h_ && h_.promise().done; }
  // A finished task's result (T) — only when done().
  template <class U = T>
    requires(!std::is_void_v<U>)
  const U& result() const { return *h_.promise().value; }
  // Hand the task to `n`: it is destroyed with `n` from now on.
  Task& owned_by(Node* n) {
    if (h_) h_.promise().set_owner(n);
    return *this;
  }

  struct Awaiter {
    handle h;
    bool await_ready() const noexcept { return !h || h.promise().done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) noexcept {
      h.promise().continuation = parent;
      h.promise().awaiter = &parent.promise();
    }
    T await_resume() {
      if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
    }
  };
  Awaiter operator co_await() & noexcept { return {h_}; }
  Awaiter operator co_await() && noexcept { return {h_}; }

 private:
  void release() {
    if (!h_) return;
    auto& p = h_.promise();
    if (p.done || p.awaiter || p.chain_cancelled()) {
      h_.destroy();
    } else {
      p.detached = true;
      detail::adopt_detached(&p);
    }
    h_ = {};
  }
  handle h_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// The scheduler of one scene tree: a heap of (wake time, start order, slot).
class TaskScheduler {
 public:
  TaskScheduler();
  ~TaskScheduler();
  static TaskScheduler& current();

  // Suspends `p` until `now + max(seconds, 0)`, but never into the batch being resumed.
  void sleep(detail::PromiseBase& p, double seconds);
  // Reserves a slot for a wait that something else ends (a signal); returns (slot, gen).
  std::pair<int, uint32_t> reserve(detail::PromiseBase& p);
  bool slot_live(int slot, uint32_t gen) const;
  void wake(int slot, uint32_t gen);  // from a signal: resumes at the next resume pass
  void release_slot(int slot);

  // Resumes everything due at `now`, in wake-time then start order.
  void run(double now);
  double now() const { return now_; }
  size_t waiting() const;

 private:
  struct Slot {
    detail::PromiseBase* p = nullptr;
    uint32_t gen = 1;
    bool used = false;
  };
  struct Entry {
    double due;
    uint64_t seq;
    int slot;
    uint32_t gen;
  };
  void push(Entry e);
  int alloc(detail::PromiseBase& p);

  std::vector<Slot> slots_;
  std::vector<int> free_;
  DueHeap<Entry> heap_;
  std::vector<Entry> batch_;
  uint64_t seq_ = 0;
  double now_ = 0;
  TaskScheduler* prev_ = nullptr;
};

// co_await wait(0.5): resumes after that much world time (zero or less: next frame).
struct WaitAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    TaskScheduler::current().sleep(h.promise(), seconds);
  }
  void await_resume() const noexcept {}
};
inline WaitAwaiter wait(double seconds) { return {seconds}; }
inline WaitAwaiter next_frame() { return {0.0}; }

// co_await on_signal(sig): resumes on the frame after the next emission, with its arguments.
template <class... A>
struct SignalAwaiter {
  Signal<A...>& sig;
  std::optional<std::tuple<std::decay_t<A>...>> got;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto& sched = TaskScheduler::current();
    auto [slot, gen] = sched.reserve(h.promise());
    sig.connect(
        nullptr,
        [this, slot = slot, gen = gen, s = &sched](A... a) {
          if (!s->slot_live(slot, gen)) return;
          got.emplace(a...);
          s->wake(slot, gen);
        },
        true);
  }
  auto await_resume() {
    if constexpr (sizeof...(A) == 1) return std::get<0>(std::move(*got));
    else if constexpr (sizeof...(A) > 1) return std::move(*got);
  }
};
template <class... A>
SignalAwaiter<A...> on_signal(Signal<A...>& s) { return {s, {}}; }

}  // namespace eng
