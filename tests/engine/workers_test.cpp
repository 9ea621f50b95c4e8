#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/workers.h"

using namespace eng;

namespace {
// Runs one call and says how often each index was run.
std::vector<int> runs_of(size_t n, size_t threads) {
  std::vector<std::atomic<int>> runs(n);
  run_on_workers(n, threads, [&](size_t i) { runs[i].fetch_add(1, std::memory_order_relaxed); });
  std::vector<int> out;
  for (auto& r : runs) out.push_back(r.load());
  return out;
}
}  // namespace

TEST(Workers, EveryIndexRunsOnceForAnyCountOfWorkAndThreads) {
  struct Case {
    size_t n, threads;
  } cases[] = {{0, 8}, {1, 8}, {5, 1}, {3, 16}, {57, 15}, {1000, 4}, {1000, 64}};
  for (const Case& c : cases)
    EXPECT_EQ(runs_of(c.n, c.threads), std::vector<int>(c.n, 1)) << c.n << " on " << c.threads;
}

// The kept helpers serve call after call; each call returns only when its work is all done, so a
// call's results are all there when it returns (a helper slow to wake takes no part in a later one).
TEST(Workers, CallAfterCallOnTheKeptHelpersEachSeesItsWorkDoneWhenItReturns) {
  for (int round = 0; round < 300; ++round) {
    const size_t n = 1 + round % 40;
    std::vector<int> done(n, 0);  // plain ints: the return must order the helpers' writes before reads
    run_on_workers(n, 1 + round % 16, [&](size_t i) { done[i] = round + 1; });
    ASSERT_EQ(done, std::vector<int>(n, round + 1)) << "round " << round;
  }
}

// The first index waits for the second: only another thread can run it, so the call returning at
// all shows the work shared out. No more threads than asked for are ever inside at once, and one
// thread keeps it all on the caller.
TEST(Workers, WorkIsSharedOutOnNoMoreThreadsThanAskedFor) {
  std::atomic<bool> second_ran{false};
  std::thread::id first, second;
  run_on_workers(2, 2, [&](size_t i) {
    if (i == 0) {
      first = std::this_thread::get_id();
      second_ran.wait(false);
    } else {
      second = std::this_thread::get_id();
      second_ran = true;
      second_ran.notify_one();
    }
  });
  EXPECT_NE(first, second);

  std::atomic<int> inside{0}, most{0};
  run_on_workers(64, 5, [&](size_t) {
    const int now = inside.fetch_add(1) + 1;
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::yield();
    inside.fetch_sub(1);
  });
  EXPECT_LE(most.load(), 5);

  std::mutex m;
  std::set<std::thread::id> seen;
  run_on_workers(20, 1, [&](size_t) {
    std::lock_guard lock(m);
    seen.insert(std::this_thread::get_id());
  });
  EXPECT_EQ(seen, std::set<std::thread::id>{std::this_thread::get_id()});
}

// A call from a second thread while the helpers serve another gets threads of its own; both finish.
TEST(Workers, TwoCallsAtOnceFromTwoThreadsBothDoAllTheirWork) {
  for (int round = 0; round < 20; ++round) {
    std::vector<int> a, b;
    std::jthread other([&] { a = runs_of(200, 6); });
    b = runs_of(200, 6);
    other.join();
    ASSERT_EQ(a, std::vector<int>(200, 1));
    ASSERT_EQ(b, std::vector<int>(200, 1));
  }
}
