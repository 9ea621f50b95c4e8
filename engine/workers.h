// Work spread over the cores by threads kept for the whole run: a load inflates and checks its
// chunks on them, and a save compresses on them. Starting a dozen threads costs a few milliseconds
// of a load that takes a few more, so the threads are started once and wait, asleep, between calls.
#pragma once
#include <cstddef>
#include <functional>

namespace eng {

// The cores this machine has (at least 1).
size_t cores();

// Runs work(i) for every i below n on up to `threads` threads, the calling one among them, and
// returns once every call has returned. `work` must not throw. The helpers are the kept ones; a
// call made while another is running on them (from another thread) gets threads of its own for the
// time of the call, and where no thread can be had at all the calling thread does the whole.
void run_on_workers(size_t n, size_t threads, const std::function<void(size_t)>& work);

}  // namespace eng
