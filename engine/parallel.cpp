#include "engine/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace {
// What one share_out's threads hand their calling thread.
struct Handed {
  std::mutex lock;
  std::condition_variable changed;
  struct Call {
    const std::function<void()>* fn;
    bool* done;
    std::exception_ptr* failed;  // what fn threw, thrown again on the thread that asked
  };
  std::deque<Call> calls;
  size_t running = 0;
};
thread_local Handed* t_handed = nullptr;  // set on share_out's threads
}  // namespace

bool on_shared_thread() { return t_handed != nullptr; }

void on_calling_thread(const std::function<void()>& fn) {
  Handed* h = t_handed;
  if (!h) {
    fn();
    return;
  }
  bool done = false;
  std::exception_ptr failed;
  {
    std::unique_lock<std::mutex> hold(h->lock);
    h->calls.push_back({&fn, &done, &failed});
    h->changed.notify_all();
    h->changed.wait(hold, [&] { return done; });
  }
  if (failed) std::rethrow_exception(failed);
}

void share_out(size_t n, size_t threads, const std::function<void(size_t)>& work) {
  if (n == 0) return;
  Handed h;
  std::atomic<size_t> next{0};
  std::exception_ptr failed;
  std::mutex failed_lock;
  auto run = [&](bool own_thread) {
    if (own_thread) t_handed = &h;
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < n;) {
      try {
        work(k);
      } catch (...) {
        std::lock_guard<std::mutex> g(failed_lock);
        if (!failed) failed = std::current_exception();
      }
    }
    if (own_thread) {
      t_handed = nullptr;
      std::lock_guard<std::mutex> g(h.lock);
      --h.running;
      h.changed.notify_all();
    }
  };
  std::vector<std::thread> started;
  const size_t want = std::clamp<size_t>(threads, 1, n);
  for (size_t t = 0; t < want; ++t) {
    {
      std::lock_guard<std::mutex> g(h.lock);
      ++h.running;
    }
    try {
      started.emplace_back(run, true);
    } catch (const std::exception&) {  // no more threads to be had: those there are do it all
      std::lock_guard<std::mutex> g(h.lock);
      --h.running;
      break;
    }
  }
  {
    std::unique_lock<std::mutex> hold(h.lock);
    for (;;) {
      h.changed.wait(hold, [&] { return !h.calls.empty() || h.running == 0; });
      if (h.calls.empty()) break;
      Handed::Call c = h.calls.front();
      h.calls.pop_front();
      hold.unlock();
      try {
        (*c.fn)();
      } catch (...) {
        *c.failed = std::current_exception();
      }
      hold.lock();
      *c.done = true;
      h.changed.notify_all();
    }
  }
  for (auto& t : started) t.join();
  if (started.empty()) run(false);  // not one thread: all of it here
  if (failed) std::rethrow_exception(failed);
}

}  // namespace eng
