// Work shared out over threads while the calling thread waits (a world built from its file), and
// what of that work must run on the calling thread meanwhile (a texture made for the window, whose
// renderer belongs to the thread that made it).
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>

namespace eng {

// Runs work(k) for each k below n on `threads` threads (kept from call to call), while this thread
// waits and runs what they hand it through on_calling_thread. Thread t runs works t, t + threads,
// t + 2 * threads ... in that order, on every call the same thread (the kept threads, that is: a call
// while another has them gets threads of its own); the works of a thread that cannot be had are run
// by those there are, and where not one can be started, this thread runs them all. The first
// exception a work throws is thrown here once all have stopped.
void share_out(size_t n, size_t threads, const std::function<void(size_t)>& work);

// fn() on the thread that called share_out, this one waiting for it to finish, when called from a
// work of share_out; anywhere else fn() at once.
void on_calling_thread(const std::function<void()>& fn);

// Makes share_out's kept threads now, up to `threads` of them, each first growing its heap by `bytes`
// and giving them back (the pages go back to the system; the heap stays grown, and a thread's first
// making of that much waits on no one else's). Returns at once; the threads grow their heaps meanwhile.
void ready_share_out(size_t threads, size_t bytes);

// True inside a work of share_out, on a thread of its own.
bool on_shared_thread();

// Holds `m` on share_out's threads only: guards what the main thread alone uses otherwise, while the
// works of a share_out use it too (the main thread waits meanwhile).
template <class Mutex>
class LockOnSharedThread {
 public:
  explicit LockOnSharedThread(Mutex& m) {
    if (on_shared_thread()) hold_ = std::unique_lock<Mutex>(m);
  }

 private:
  std::unique_lock<Mutex> hold_;
};

}  // namespace eng
