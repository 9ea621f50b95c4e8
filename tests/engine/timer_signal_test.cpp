/*
 * Steps a scene tree at 60 frames a second and checks when timers fire, then how a signal treats
 * its connections. The timer tests share a fixture whose timers write the tree's time into one
 * list on timeout, so the list's size counts firings and its entries tell when they came. A test
 * clears the list before it counts a new stretch. The signal test has its own tree, which it steps
 * only to free a listener.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tree.h"

using namespace eng;

namespace {
constexpr double kFrame = 1.0 / 60;
struct Clocked : ::testing::Test {
  SceneTree tree;
  Node* scene = tree.set_scene(std::make_unique<Node>("scene"));
  std::vector<double> fired;
  Timer* add_timer(double wait, bool one_shot, bool autostart) {
    auto t = std::make_unique<Timer>("t", wait, one_shot, autostart);
    t->timeout.connect([this] { fired.push_back(tree.time()); });
    return scene->add_child(std::move(t));
  }
  void run_for(double seconds) {
    // The cast drops the fraction, so 0.5 is added to round to the nearest frame: 0.25 s gives 15
    // steps even if the division lands just under 15.
    int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) tree.step(kFrame);
  }
};
}  // namespace

TEST_F(Clocked, AutostartRepeatsAndOneShotFiresOnce) {
  add_timer(0.5, false, true);
  run_for(2.0);
  EXPECT_EQ(fired.size(), 4u);
  fired.clear();
  auto* once = add_timer(0.25, true, false);
  EXPECT_TRUE(once->is_stopped());
  run_for(1.0);
  EXPECT_EQ(fired.size(), 2u);  // only the repeating one
  fired.clear();
  once->start();
  run_for(1.0);
  EXPECT_EQ(fired.size(), 3u);  // repeating twice, one-shot once
  EXPECT_TRUE(once->is_stopped());
}

TEST_F(Clocked, RestartWithANewPeriodForgetsTheOldCountdown) {
  auto* t = add_timer(1.0, false, true);
  run_for(0.9);
  t->start(2.0);
  run_for(1.5);
  EXPECT_TRUE(fired.empty()) << "the old 1 s countdown must not fire";
  // The time is 2.4 s here; 0.6 s more passes the new due time, 0.9 + 2.0 = 2.9 s.
  run_for(0.6);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(fired[0], 2.9, kFrame * 1.5);
  t->stop();
  // The period is now 2 s, so without the stop it would fire again at about 4.9 s and 6.9 s.
  run_for(5);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Clocked, ATimerFreedBeforeItsTimeNeverFires) {
  auto* t = add_timer(0.1, false, true);
  t->queue_free();
  run_for(1);
  EXPECT_TRUE(fired.empty());
}

// Scenes that come and go, each with timers far from their time, and timers started again and again,
// leave no more on the queue than about twice what waits; those still waiting fire on time.
TEST_F(Clocked, TimersGoneOrStartedAgainDoNotPileUpOnTheQueue) {
  auto* kept = add_timer(3.0, true, false);
  kept->start();
  auto* restarted = add_timer(600, false, true);
  constexpr int kTimers = 2000;
  for (int round = 0; round < 50; ++round) {
    auto world = std::make_unique<Node>("world");
    for (int i = 0; i < kTimers; ++i) world->make_child<Timer>("long", 600.0, false, true);
    Node* w = scene->add_child(std::move(world));
    tree.step(kFrame);
    restarted->start();
    w->queue_free();
    tree.step(kFrame);
  }
  // The rounds made 100,000 timers in all; the bound is 8,064.
  EXPECT_LE(tree.timers().pending(), 4u * kTimers + 64);
  EXPECT_TRUE(fired.empty());
  run_for(1.5);
  ASSERT_EQ(fired.size(), 1u) << "the one-shot still fires when due";
  EXPECT_NEAR(fired[0], 3.0, kFrame * 1.5);
  // The last start came after frame 99 and 91 frames have run since, which leaves about 598.5 s;
  // counted from the first start it would be about 596.8 s.
  EXPECT_GT(restarted->time_left(), 598) << "the last start counts";
}

TEST(Signal, DeliversInConnectionOrderAndDropsFreedOwners) {
  SceneTree tree;
  auto* s = tree.set_scene(std::make_unique<Node>("s"));
  auto* listener = s->make_child<Node>("l");
  Signal<int> sig;
  std::vector<int> got;
  sig.connect(nullptr, [&](int v) { got.push_back(v * 10); });
  sig.connect(listener, [&](int v) { got.push_back(v * 100); });
  sig.connect(nullptr, [&](int v) {
    got.push_back(v);
    sig.connect(nullptr, [&](int) { got.push_back(-1); });  // waits for the next emission
  }, true);
  sig.emit(1);
  EXPECT_EQ(got, (std::vector<int>{10, 100, 1}));
  listener->queue_free();
  tree.step(kFrame);
  got.clear();
  // The listener's handler went with its node and the third was spent by its single emission,
  // which leaves the first and the one connected meanwhile.
  sig.emit(2);
  EXPECT_EQ(got, (std::vector<int>{20, -1}));
  EXPECT_EQ(sig.connection_count(), 2u);
}
