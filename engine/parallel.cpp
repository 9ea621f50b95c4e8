#include "engine/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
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
thread_local bool t_holds_crew = false;    // set on a thread whose share_out has the kept threads

// Takes `bytes` from this thread's heap in small pieces and gives them back: the heap stays grown
// (its pages go back to the system, and come back at first touch without the address space's lock).
void grow_heap_by(size_t bytes) {
  constexpr size_t kPiece = 32 * 1024;  // well below the size the allocator maps apart
  std::vector<void*> pieces;
  pieces.reserve(bytes / kPiece + 1);
  for (size_t b = 0; b < bytes; b += kPiece)
    if (void* p = std::malloc(kPiece)) pieces.push_back(p);
  for (void* p : pieces) std::free(p);
}

// The threads share_out runs its works on, kept for the whole run. Each thread has a heap of the C
// library's allocator to itself, and a fresh heap grows a few pages at a time, each time under the
// address space's lock: eight fresh threads making a world spend most of their time waiting on each
// other (a world's first load took twice as long as the next). Kept threads keep the heaps they grew,
// and ready_share_out grows them ahead.
class Crew {
 public:
  struct Member {
    std::mutex lock;
    std::condition_variable changed;
    std::function<void()> task;
    bool busy = false;

    void give(std::function<void()> fn) {
      std::lock_guard<std::mutex> g(lock);
      task = std::move(fn);
      busy = true;
      changed.notify_all();
    }
    void wait_idle() {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return !busy; });
    }
  };

  std::mutex calls;  // one share_out at a time on the crew; another gets threads of its own

  // Member t, made now if need be, its heap first grown by `ready` bytes; null when no thread can
  // be had. Under `calls`.
  Member* member(size_t t, size_t ready) {
    while (members_.size() <= t) {
      auto m = std::make_unique<Member>();
      try {
        std::thread(serve, m.get(), ready).detach();
      } catch (const std::exception&) {
        return nullptr;
      }
      members_.push_back(std::move(m));
    }
    return members_[t].get();
  }

 private:
  static void serve(Member* m, size_t ready) {
    if (ready) grow_heap_by(ready);
    std::unique_lock<std::mutex> hold(m->lock);
    for (;;) {
      m->changed.wait(hold, [&] { return m->task != nullptr; });
      std::function<void()> task = std::move(m->task);
      m->task = nullptr;
      hold.unlock();
      task();
      task = nullptr;  // what it holds goes before the caller is told
      hold.lock();
      m->busy = false;
      m->changed.notify_all();
    }
  }

  std::vector<std::unique_ptr<Member>> members_;  // never destroyed: their threads wait on them
};

Crew& crew() {
  static Crew* c = new Crew();
  return *c;
}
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

// Work k goes to the k % threads-th thread, the same one on every call: each kept thread makes the
// same part of a world on every load, in its own heap, so what one world freed there is what the next
// one needs there. Works handed out to whichever thread came first gave each heap a different part
// each load, and every heap grew to the largest part it ever had: loads in quick succession, a world
// still alive beside the next, took a third more memory than loads far apart. No thread takes
// another's works, but for those of a thread that could not be had.
void share_out(size_t n, size_t threads, const std::function<void(size_t)>& work) {
  if (n == 0) return;
  Handed h;
  const size_t want = std::clamp<size_t>(threads, 1, n);
  std::unique_ptr<std::atomic<size_t>[]> taken(new std::atomic<size_t>[want]);  // of each thread's works
  for (size_t t = 0; t < want; ++t) taken[t] = 0;
  size_t seated_count = 0;  // under h.lock, once seated_all
  bool seated_all = false;
  std::exception_ptr failed;
  std::mutex failed_lock;
  auto run_works_of = [&](size_t t) {
    for (size_t i; (i = taken[t].fetch_add(1, std::memory_order_relaxed)) * want + t < n;) {
      try {
        work(i * want + t);
      } catch (...) {
        std::lock_guard<std::mutex> g(failed_lock);
        if (!failed) failed = std::current_exception();
      }
    }
  };
  auto run = [&](size_t t, bool own_thread) {
    if (own_thread) t_handed = &h;
    run_works_of(t);
    size_t had = 0;
    {
      std::unique_lock<std::mutex> hold(h.lock);
      h.changed.wait(hold, [&] { return seated_all; });
      had = seated_count;
    }
    for (size_t u = std::max(had, t + 1); u < want; ++u) run_works_of(u);
    if (own_thread) {
      t_handed = nullptr;
      std::lock_guard<std::mutex> g(h.lock);
      --h.running;
      h.changed.notify_all();
    }
  };
  // The kept threads, unless another share_out has them (one called from a work, from what a work
  // handed this thread, or from another thread): then threads of this call's own.
  Crew& c = crew();
  std::unique_lock<std::mutex> kept;
  if (!t_holds_crew) kept = std::unique_lock<std::mutex>(c.calls, std::try_to_lock);
  struct Holding {  // marks this thread as the crew's while it has them
    bool on;
    explicit Holding(bool on) : on(on) {
      if (on) t_holds_crew = true;
    }
    ~Holding() {
      if (on) t_holds_crew = false;
    }
  } holding(kept.owns_lock());
  std::vector<Crew::Member*> seated;
  std::vector<std::thread> started;
  for (size_t t = 0; t < want; ++t) {
    {
      std::lock_guard<std::mutex> g(h.lock);
      ++h.running;
    }
    bool going = false;
    if (kept.owns_lock()) {
      if (Crew::Member* m = c.member(t, 0)) {
        m->give([&run, t] { run(t, true); });
        seated.push_back(m);
        going = true;
      }
    } else {
      try {
        started.emplace_back(run, t, true);
        going = true;
      } catch (const std::exception&) {
      }
    }
    if (!going) {  // no more threads to be had: those there are do it all
      std::lock_guard<std::mutex> g(h.lock);
      --h.running;
      break;
    }
  }
  {
    std::unique_lock<std::mutex> hold(h.lock);
    seated_count = seated.size() + started.size();
    seated_all = true;
    h.changed.notify_all();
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
  for (Crew::Member* m : seated) m->wait_idle();
  for (auto& t : started) t.join();
  if (seated.empty() && started.empty()) run(0, false);  // not one thread: all of it here
  if (failed) std::rethrow_exception(failed);
}

void ready_share_out(size_t threads, size_t bytes) {
  Crew& c = crew();
  std::lock_guard<std::mutex> g(c.calls);
  for (size_t t = 0; t < threads; ++t)
    if (!c.member(t, bytes)) break;
}

}  // namespace eng
