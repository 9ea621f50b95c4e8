#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/object.h"
#include "engine/parallel.h"

using namespace eng;

TEST(ShareOut, EveryWorkRunsOnceAndHandsItsCallsToTheCallingThread) {
  const auto caller = std::this_thread::get_id();
  constexpr size_t n = 12;
  std::vector<std::atomic<int>> ran(n);
  std::vector<std::thread::id> ran_on(n), called_on(n);
  share_out(n, 4, [&](size_t k) {
    ++ran[k];
    ran_on[k] = std::this_thread::get_id();
    EXPECT_TRUE(on_shared_thread());
    on_calling_thread([&] {
      called_on[k] = std::this_thread::get_id();
      EXPECT_FALSE(on_shared_thread());
    });
  });
  for (size_t k = 0; k < n; ++k) {
    EXPECT_EQ(ran[k], 1) << k;
    EXPECT_NE(ran_on[k], caller) << k;
    EXPECT_EQ(called_on[k], caller) << k;
  }
  EXPECT_FALSE(on_shared_thread());
  bool here = false;
  on_calling_thread([&] { here = true; });  // outside a share_out: at once
  EXPECT_TRUE(here);
}

TEST(ShareOut, WhatAWorkOrItsCallThrowsReachesTheCallerOnceAllHaveStopped) {
  std::atomic<int> finished = 0;
  EXPECT_THROW(share_out(6, 3,
                         [&](size_t k) {
                           if (k == 2) throw std::runtime_error("work");
                           std::this_thread::sleep_for(std::chrono::milliseconds(5));
                           ++finished;
                         }),
               std::runtime_error);
  EXPECT_EQ(finished, 5) << "the others still ran to their end";
  bool caught_in_work = false;
  share_out(2, 2, [&](size_t k) {
    if (k != 0) return;
    try {
      on_calling_thread([] { throw std::runtime_error("call"); });
    } catch (const std::runtime_error&) {
      caught_in_work = true;  // thrown again where it was asked for
    }
  });
  EXPECT_TRUE(caught_in_work);
}

TEST(ShareOut, ItsThreadsAreKeptFromOneCallToTheNext) {
  ready_share_out(3, 1 << 20);
  // What a thread remembers of an earlier call: a thread made anew remembers nothing.
  static thread_local int calls_seen = 0;
  for (int call = 0; call < 4; ++call) {
    std::atomic<int> fresh = 0, arrived = 0;
    share_out(3, 3, [&](size_t) {
      if (calls_seen++ == 0 && call > 0) ++fresh;
      // Each work holds its thread until all three are in, so every thread takes one.
      ++arrived;
      for (int i = 0; i < 2000 && arrived < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(fresh, 0) << "threads made anew on call " << call;
  }
}

// Each kept thread runs the same works on every call, however the threads are held up: what a thread
// keeps from one call (its heap, grown to its works) fits its works of the next.
TEST(ShareOut, EachThreadRunsTheSameWorksOnEveryCall) {
  constexpr size_t n = 10, threads = 4;
  std::vector<std::thread::id> first(n);
  for (int call = 0; call < 6; ++call) {
    std::vector<std::thread::id> ran_on(n);
    std::vector<size_t> order;
    std::mutex order_lock;
    share_out(n, threads, [&](size_t k) {
      // A different thread is held up on each call: a work handed to whoever comes first would move.
      if (k % threads == static_cast<size_t>(call) % threads)
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
      ran_on[k] = std::this_thread::get_id();
      std::lock_guard<std::mutex> g(order_lock);
      order.push_back(k);
    });
    if (call == 0) first = ran_on;
    for (size_t k = 0; k < n; ++k) {
      EXPECT_EQ(ran_on[k], ran_on[k % threads]) << "call " << call << " work " << k;
      EXPECT_EQ(ran_on[k], first[k]) << "call " << call << " work " << k;
      if (k % threads != 0) {
        EXPECT_NE(ran_on[k], ran_on[k - 1]) << "call " << call << " work " << k;
      }
    }
    // A thread's works run in their order.
    for (size_t t = 0; t < threads; ++t) {
      size_t last = 0;
      bool any = false;
      for (size_t k : order)
        if (k % threads == t) {
          if (any) {
            EXPECT_GT(k, last) << "call " << call;
          }
          last = k;
          any = true;
        }
    }
  }
}

// A share_out while the kept threads are taken, from one of their works or from another thread,
// runs on threads of its own, and every work of each runs once.
TEST(ShareOut, AShareOutWhileAnotherRunsGetsThreadsOfItsOwn) {
  std::atomic<int> outer = 0, inner = 0, called = 0;
  share_out(4, 2, [&](size_t) {
    ++outer;
    share_out(3, 2, [&](size_t) {
      ++inner;
      on_calling_thread([&] { ++called; });
    });
  });
  EXPECT_EQ(outer, 4);
  EXPECT_EQ(inner, 12);
  EXPECT_EQ(called, 12);
  std::atomic<int> handed = 0;  // and from what a work hands back to the calling thread
  share_out(2, 2, [&](size_t) { on_calling_thread([&] { share_out(3, 2, [&](size_t) { ++handed; }); }); });
  EXPECT_EQ(handed, 6);
  std::atomic<int> ran = 0;
  std::vector<std::thread> callers;
  for (int c = 0; c < 4; ++c)
    callers.emplace_back([&] {
      for (int round = 0; round < 20; ++round) share_out(5, 3, [&](size_t) { ++ran; });
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(ran, 4 * 20 * 5);
}

namespace {
struct Thing : Object {};
}  // namespace

TEST(ObjectSlotRuns, EachRunGivesItsOwnSlotsInOrderHoweverTheThreadsInterleave) {
  const size_t live = Object::live_count();
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "last thread first" : "first thread first");
    std::vector<std::vector<uint32_t>> got(3);
    std::vector<std::unique_ptr<Thing>> kept;
    std::mutex kept_lock;
    {
      ObjectSlotRuns runs(3, 64);
      share_out(3, 3, [&](size_t k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(reverse ? 3 * (2 - k) : 3 * k));
        runs.enter(k);
        std::vector<std::unique_ptr<Thing>> mine;
        for (int i = 0; i < 20; ++i) {
          mine.push_back(std::make_unique<Thing>());
          got[k].push_back(mine.back()->object_id().index);
          if (i % 5 == 4) mine.erase(mine.begin());  // some go at once, on the thread
        }
        EXPECT_EQ(runs.left(k), 64u - 20u);
        ObjectSlotRuns::leave();
        std::lock_guard<std::mutex> g(kept_lock);
        for (auto& t : mine) kept.push_back(std::move(t));
      });
      for (size_t k = 0; k < 3; ++k)
        for (size_t i = 0; i < 20; ++i) EXPECT_EQ(got[k][i], runs.slot(k, i)) << k << " " << i;
      for (size_t a = 0; a < 3; ++a)
        for (size_t b = a + 1; b < 3; ++b)
          for (size_t i = 0; i < 64; ++i)
            for (size_t j = 0; j < 64; ++j) ASSERT_NE(runs.slot(a, i), runs.slot(b, j));
    }
    for (auto& t : kept) EXPECT_EQ(Object::lookup(t->object_id()), t.get());
    EXPECT_EQ(Object::live_count(), live + kept.size()) << "made and destroyed on threads, counted once back";
    // What the runs left unused, and the slots of what went, are free again: objects made now take
    // them, and the table does not grow.
    const size_t table = Object::slot_count();
    std::vector<std::unique_ptr<Thing>> after;
    for (int i = 0; i < 3 * 64 - 30; ++i) after.push_back(std::make_unique<Thing>());
    EXPECT_EQ(Object::slot_count(), table);
  }
  EXPECT_EQ(Object::live_count(), live);
}
