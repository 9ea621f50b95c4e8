#include "engine/workers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

// The work of one call: the next index to take, shared by all who run it.
struct Job {
  const std::function<void(size_t)>* work = nullptr;
  size_t n = 0;
  std::atomic<size_t> next{0};
  void run() {
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) (*work)(i);
  }
};

// The kept helpers. A call puts its job up with a number of seats and wakes them; each helper that
// takes a seat runs the job and says so when done. The caller runs it too, then closes the seats it
// did not need filled (a helper slow to wake then finds none) and waits for the helpers seated.
class Pool {
 public:
  // Helpers made so far, at most `want`; fewer when the system gives no more threads.
  size_t helpers(size_t want) {
    while (made_ < want) {
      try {
        std::thread(&Pool::serve, this).detach();
      } catch (const std::exception&) {
        break;
      }
      ++made_;
    }
    return std::min(made_, want);
  }

  void run(size_t n, size_t helpers, const std::function<void(size_t)>& work) {
    job_.work = &work;
    job_.n = n;
    job_.next.store(0, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    seats_.store(helpers, std::memory_order_release);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    job_.run();
    const auto seated = static_cast<uint32_t>(helpers - seats_.exchange(0, std::memory_order_acq_rel));
    for (uint32_t d; (d = done_.load(std::memory_order_acquire)) < seated;) done_.wait(d, std::memory_order_acquire);
  }

  std::mutex busy;  // one call at a time on the kept helpers

 private:
  void serve() {
    uint32_t seen = 0;
    for (;;) {
      round_.wait(seen, std::memory_order_acquire);
      seen = round_.load(std::memory_order_acquire);
      // A seat, if any is left: only then is the job this helper's to read.
      size_t s = seats_.load(std::memory_order_acquire);
      while (s > 0 && !seats_.compare_exchange_weak(s, s - 1, std::memory_order_acq_rel)) {
      }
      if (s == 0) continue;
      job_.run();
      done_.fetch_add(1, std::memory_order_release);
      done_.notify_one();
    }
  }

  Job job_;
  size_t made_ = 0;  // under `busy`
  std::atomic<uint32_t> round_{0};
  std::atomic<size_t> seats_{0};
  std::atomic<uint32_t> done_{0};
};

// Never destroyed: its helpers wait on it until the program ends.
Pool& pool() {
  static Pool* p = new Pool();
  return *p;
}

// Threads of the call's own, let go of when it returns.
void run_on_own_threads(size_t n, size_t threads, const std::function<void(size_t)>& work) {
  Job job;
  job.work = &work;
  job.n = n;
  std::vector<std::jthread> helpers;
  try {
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back([&job] { job.run(); });
  } catch (const std::exception&) {  // no more threads to be had: those there are do it all
  }
  job.run();
}

}  // namespace

size_t cores() { return std::max(1u, std::thread::hardware_concurrency()); }

void run_on_workers(size_t n, size_t threads, const std::function<void(size_t)>& work) {
  threads = std::min(n, threads);
  if (threads <= 1) {
    for (size_t i = 0; i < n; ++i) work(i);
    return;
  }
  Pool& p = pool();
  std::unique_lock lock(p.busy, std::try_to_lock);
  if (!lock.owns_lock()) return run_on_own_threads(n, threads, work);
  p.run(n, p.helpers(threads - 1), work);
}

}  // namespace eng
