/*
 * Checks coroutine tasks that belong to scene nodes: when a wait resumes, how a result reaches an
 * awaiting task, and when a suspended task is destroyed. Most tests start a task by calling a
 * node's method, step whole frames through the fixture, then read what the nodes appended to a
 * shared log. Freeing is queued, so its effect is looked for only after a frame. A counter of live
 * locals shows destruction, which the log cannot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tree.h"
#include "tests/engine/scene_fixture.h"

using namespace eng;

namespace {
constexpr double kFrame = 1.0 / 60;

// Counts live instances, so a test can see that a task's locals were destroyed.
struct Tracker {
  explicit Tracker(int* live) : live(live) { ++*live; }
  // A copy would lower the count when destroyed without ever having raised it.
  Tracker(const Tracker&) = delete;
  ~Tracker() { --*live; }
  int* live;
};

struct Waiter : Node {
  using Node::Node;
  std::vector<std::string>* log = nullptr;
  // The tracker is made before the wait, so it lives in the suspended task until that ends or is
  // destroyed. `what` is taken by value because a caller's temporary string is gone when the wait
  // ends.
  Task<> wait_then_log(double s, std::string what, int* live = nullptr) {
    std::unique_ptr<Tracker> t;
    if (live) t = std::make_unique<Tracker>(live);
    co_await wait(s);
    log->push_back(what);
  }
  Signal<std::string> finished;
  Task<bool> answer_after_clip() {
    std::string clip = co_await on_signal(finished);
    co_return clip != "单位死亡";  // the answer: still alive?
  }
};

struct Asker : Node {
  using Node::Node;
  std::vector<std::string>* log = nullptr;
  Task<> ask(Waiter* victim) {
    bool alive = co_await victim->answer_after_clip();
    log->push_back(alive ? "alive" : "dead");
  }
};

struct World : SceneFixture {
  std::vector<std::string> log;
  template <class T>
  T* add(const char* name) {
    auto* n = scene->make_child<T>(name);
    // The log is destroyed before the base fixture's tree, so nothing that runs during tree
    // teardown may write to it.
    n->log = &log;
    return n;
  }
};
}  // namespace

// At 60 frames a second, 0.25 s takes 15 frames and 0.5 s takes 30. The checks after 14, 16 and 31
// frames stay one frame clear of those marks, so rounding cannot tip them.
TEST_F(World, WaitResumesAfterItsTimeAndEqualTimesResumeInStartOrder) {
  auto* w = add<Waiter>("w");
  w->wait_then_log(0.5, "b");
  w->wait_then_log(0.5, "c");
  w->wait_then_log(0.25, "a");
  frames(14);  // 0.233 s
  EXPECT_TRUE(log.empty());
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(World, ZeroAndNegativeWaitsEndOnTheNextFrame) {
  auto* w = add<Waiter>("w");
  for (double s : {0.0, -3.0}) {
    log.clear();
    w->wait_then_log(s, "done");
    EXPECT_TRUE(log.empty()) << "a wait never ends inside the call that began it";
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"done"})) << s;
  }
}

TEST_F(World, AWaitBegunDuringAResumeEndsNoEarlierThanTheNextFrame) {
  struct Chain : Node {
    using Node::Node;
    std::vector<int64_t>* frames_seen = nullptr;
    Task<> run() {
      // If a wait begun in a resume could end in the same frame, a frame number would repeat.
      for (int i = 0; i < 3; ++i) {
        co_await next_frame();
        frames_seen->push_back(tree()->frame());
      }
    }
  };
  std::vector<int64_t> seen;
  auto* c = scene->make_child<Chain>("c");
  c->frames_seen = &seen;
  c->run();
  frames(5);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(World, FreedOwnerWhileWaitingIsNeverResumedAndItsLocalsAreDestroyed) {
  auto* w = add<Waiter>("w");
  int live = 0;
  w->wait_then_log(0.1, "resumed", &live);
  EXPECT_EQ(live, 1);
  EXPECT_EQ(w->task_count(), 1u);
  w->queue_free();
  frames(1);
  EXPECT_EQ(live, 0);
  frames(30);
  EXPECT_TRUE(log.empty());
}

TEST_F(World, AwaitingATaskGetsItsResultAfterTheSignal) {
  auto* victim = add<Waiter>("victim");
  auto* asker = add<Asker>("asker");
  asker->ask(victim);
  frames(3);
  EXPECT_TRUE(log.empty());
  victim->finished.emit("单位死亡");
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"dead"}));
}

TEST_F(World, FreeingTheAwaitedTasksNodeDestroysTheAwaiterToo) {
  auto* victim = add<Waiter>("victim");
  auto* asker = add<Asker>("asker");
  asker->ask(victim);
  EXPECT_EQ(asker->task_count(), 1u);
  victim->queue_free();
  frames(1);
  // The asker lives on, but its waiting task is gone and will never run.
  EXPECT_EQ(asker->task_count(), 0u);
  frames(10);
  EXPECT_TRUE(log.empty());
}

TEST_F(World, FreeingTheAwaiterLeavesTheAwaitedNodeWhole) {
  auto* victim = add<Waiter>("victim");
  auto* asker = add<Asker>("asker");
  asker->ask(victim);
  asker->queue_free();
  frames(1);
  // The victim's unfinished task goes with the awaiter that held it, though the victim itself
  // stays in the scene.
  EXPECT_EQ(victim->task_count(), 0u);
  victim->finished.emit("单位死亡");  // nobody waits any more
  frames(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(World, ATaskThatFinishesAtOnceAnswersWithoutWaiting) {
  struct Quick : Node {
    using Node::Node;
    Task<int> now() { co_return 7; }
    Task<int> twice() { co_return 2 * co_await now(); }
  };
  auto* q = scene->make_child<Quick>("q");
  Task<int> t = q->twice();
  // No frame is stepped: neither task has anything to wait for, so 2 * 7 is ready when the call
  // returns.
  ASSERT_TRUE(t.done());
  EXPECT_EQ(t.result(), 14);
}

TEST_F(World, ATaskHeldByACallerWhoseOwnerIsFreedNeverRunsAgain) {
  auto* w = add<Waiter>("w");
  int live = 0;
  {
    Task<> held = w->wait_then_log(0.05, "resumed", &live);
    w->queue_free();
    frames(10);
    EXPECT_FALSE(held.done());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(live, 1);  // the holder still owns the frame
  }
  EXPECT_EQ(live, 0);
}

TEST(TaskTeardown, TasksStillWaitingWhenTheWorldEndsAreDestroyed) {
  // Declared outside the tree's scope because the tracker still writes to it while the tree is
  // torn down.
  int live = 0;
  {
    SceneTree tree;
    auto* s = tree.set_scene(std::make_unique<Node>("s"));
    struct W : Node {
      using Node::Node;
      Task<> forever(int* live) {
        Tracker t(live);
        co_await wait(1e9);
      }
    };
    s->make_child<W>("w")->forever(&live);
    tree.step(kFrame);
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
}
