/*
 * Checks tweens by stepping the scene a set number of frames and comparing the animated values,
 * the frame numbers of callbacks and the count of finishes with ones worked out by hand. A tween
 * is created on an owner node and given steps that may animate other nodes, so the tests can free
 * owner and target apart. Durations are in seconds and a frame is a sixtieth of one, so 15 frames
 * make 0.25 s. The sine test alone steps nothing and calls the easing function directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/tree.h"
#include "engine/tween.h"
#include "tests/engine/scene_fixture.h"

using namespace eng;

namespace {

// The base fixture is built first, so its scene is there for these initializers to add children
// to.
struct Tweens : SceneFixture {
  Node2D* unit = scene->make_child<Node2D>("unit");
  Camera2D* camera = scene->make_child<Camera2D>("camera");
};

TEST_F(Tweens, EasingShapesTheWayBetween) {
  struct Case {
    Ease ease;
    double at_quarter, at_half;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25, 0.5},
      {Ease::OutQuad, 0.4375, 0.75},  // fast first: the camera's glide home
      {Ease::InQuad, 0.0625, 0.25},
      {Ease::InOutQuad, 0.125, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // A tween sets out from the value it finds, so each case must begin at the origin again.
    unit->position = {0, 0};
    create_tween(*unit).set_ease(c.ease).tween_property(*unit, &Node2D::position, Vec2{100, -100}, 1.0);
    frames(15);
    // For OutQuad at a quarter of the time this is 1 - 0.75 * 0.75 = 0.4375 of the way, so x is
    // 43.75.
    EXPECT_NEAR(unit->position.x, 100 * c.at_quarter, 1e-3);
    frames(15);
    EXPECT_NEAR(unit->position.x, 100 * c.at_half, 1e-3);
    EXPECT_NEAR(unit->position.y, -100 * c.at_half, 1e-3);
    frames(30);
    EXPECT_EQ(unit->position, (Vec2{100, -100})) << "the end value exactly";
  }
}

TEST_F(Tweens, StepsRunInSequenceUnlessMadeParallel) {
  struct Case {
    bool parallel;
    float zoom_at_half;      // after 0.5 s
    int frames_to_finish;
  };
  for (const Case c : {Case{false, 3.f, 60}, Case{true, 1.f, 30}}) {
    SCOPED_TRACE(c.parallel);
    unit->position = {0, 0};
    camera->zoom = 3;
    int finished = 0;
    int64_t finished_frame = -1;
    const int64_t start = tree.frame();
    Tween& t = create_tween(*camera);
    t.tween_property(*unit, &Node2D::position, Vec2{10, 0}, 0.5);
    // Acts on the step added next, which then runs beside the one before it.
    if (c.parallel) t.parallel();
    t.tween_property(*camera, &Camera2D::zoom, 1.0, 0.5);
    t.finished.connect([&] {
      ++finished;
      finished_frame = tree.frame();
    });
    frames(30);
    EXPECT_FLOAT_EQ(unit->position.x, 10);
    EXPECT_NEAR(camera->zoom, c.zoom_at_half, 1e-4);
    frames(15);
    // At 0.75 s the sequential zoom is halfway through its own step from 3 to 1, hence 2; the
    // parallel one ended at 0.5 s.
    EXPECT_NEAR(camera->zoom, c.parallel ? 1.f : 2.f, 1e-4);
    // This makes 75 frames, past the end of both cases, so a second finish would show in the
    // count.
    frames(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finished_frame - start, c.frames_to_finish);
    EXPECT_EQ(running_tween_count(tree), 0u);
  }
}

struct Pusher : Node2D {
  using Node2D::Node2D;
  // Read only once the wait is over; it must be set by then, as the callback writes through it.
  int64_t* done_at = nullptr;
  Task<> push_later() {
    co_await wait(0.5);
    int64_t* out = done_at;
    create_tween(*this).tween_property(*this, &Node2D::position, Vec2{3, 0}, 0.2).tween_callback([this, out] {
      *out = tree()->frame();
    });
  }
};

TEST_F(Tweens, ATweenCreatedDuringAFrameTakesItsFullTime) {
  int64_t done_at = -1;
  auto* p = scene->make_child<Pusher>("pusher");
  p->done_at = &done_at;
  p->push_later();
  frames(60);
  // The wait ends in frame 30 and 0.2 s is 12 frames. Were the frame that creates the tween
  // counted as its first, this would be 41.
  EXPECT_EQ(done_at, 30 + 12);
}

TEST_F(Tweens, IntervalsAndCallbacksKeepTheirPlaceInTheSequence) {
  std::vector<int64_t> at;
  create_tween(*unit)
      .tween_callback([&] { at.push_back(tree.frame()); })
      .tween_interval(0.25)
      .tween_callback([&] { at.push_back(tree.frame()); })
      .tween_property(*unit, &Node2D::position, Vec2{5, 5}, 0.25)
      .tween_callback([&] { at.push_back(tree.frame()); });
  frames(40);
  // The callbacks take no time: the interval begins in frame 1 along with the first one and ends
  // 15 frames in, and the move takes 15 more.
  EXPECT_EQ(at, (std::vector<int64_t>{1, 15, 30}));
}

TEST_F(Tweens, AStepWhoseTargetWasFreedIsSkippedAndTheTweenStillFinishes) {
  auto* victim = scene->make_child<Node2D>("victim");
  int finished = 0;
  bool after = false;
  // Owned by the unit, not the victim, so the tween outlives the node it moves.
  Tween& t = create_tween(*unit);
  t.tween_property(*victim, &Node2D::position, Vec2{30, 0}, 0.5)
      .tween_property(*victim, &CanvasItem::modulate, Color{1, 1, 1, 1}, 0.5)
      .tween_callback([&] { after = true; });
  t.finished.connect([&] { ++finished; });
  frames(10);
  victim->queue_free();
  frames(1);  // freed at the end of this frame, mid-step
  // Both steps on the victim are passed over in this one frame, and the callback and the finish
  // come in it too.
  frames(1);
  EXPECT_TRUE(after) << "the rest of the tween ran";
  EXPECT_EQ(finished, 1);
  frames(60);
  EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, AKilledTweenOrOneWhoseOwnerWentStopsWithoutFinishing) {
  auto* owner = scene->make_child<Node2D>("owner");
  int finished = 0;
  Tween& killed = create_tween(*unit);
  killed.tween_property(*unit, &Node2D::position, Vec2{60, 0}, 1.0);
  killed.finished.connect([&] { ++finished; });
  // The owner differs from the node being scaled, so only the owner's going can stop this tween.
  // The handle is used because the tween will be freed.
  Ref<Tween> orphaned(&create_tween(*owner).tween_property(*unit, &Node2D::scale, Vec2{3, 3}, 1.0));
  orphaned->finished.connect([&] { ++finished; });
  Ref<Tween> k(&killed);
  frames(30);
  killed.kill();
  owner->queue_free();
  frames(1);
  // Read after the frame that frees the owner, since the tween may still move the unit during it.
  // Both tweens were about halfway, so the 60 frames below would have carried them to their ends.
  const Vec2 pos = unit->position, scale = unit->scale;
  frames(60);
  EXPECT_EQ(unit->position, pos);
  EXPECT_EQ(unit->scale, scale);
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(k) << "a killed tween is freed";
  EXPECT_FALSE(orphaned) << "a tween goes with its owner";
}

}  // namespace

namespace {

TEST_F(Tweens, SineEasingFollowsTheCurve) {
  EXPECT_NEAR(ease(Ease::InOutSine, 0.5), 0.5, 1e-12);
  // The curve is (1 - cos(pi * t)) / 2, and cos(pi / 4) is the square root of 0.5, which gives
  // about 0.146.
  EXPECT_NEAR(ease(Ease::InOutSine, 0.25), (1 - std::sqrt(0.5)) / 2, 1e-12);
  EXPECT_NEAR(ease(Ease::InSine, 0.5), 1 - std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(ease(Ease::OutSine, 0.5), std::sqrt(0.5), 1e-12);
  for (Ease e : {Ease::InSine, Ease::OutSine, Ease::InOutSine}) {
    EXPECT_DOUBLE_EQ(ease(e, 0), 0);
    EXPECT_NEAR(ease(e, 1), 1, 1e-12);
  }
}

TEST_F(Tweens, LoopingRunsTheRoundsAgainFromWhereEachStepStarts) {
  unit->position = {0, 0};
  int finished = 0, loops_at_finish = 0;
  Tween& t = create_tween(*unit);
  // A round is 15 frames out and 15 back, so three rounds take 90 frames.
  t.set_loops(3).tween_property(*unit, &Node2D::position, Vec2{10, 0}, 0.25);
  t.tween_property(*unit, &Node2D::position, Vec2{0, 0}, 0.25);
  // A finished tween is freed by its runner: its count is read while it still stands.
  t.finished.connect([&, tween = &t] {
    ++finished;
    loops_at_finish = tween->loops_done();
  });
  frames(30);
  EXPECT_EQ(t.loops_done(), 1);
  EXPECT_EQ(finished, 0);
  // Frame 45 is the far end of the second round.
  frames(15);
  EXPECT_NEAR(unit->position.x, 10, 1e-3);
  frames(45);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(loops_at_finish, 3);
  EXPECT_EQ(unit->position, (Vec2{0, 0}));
}

TEST_F(Tweens, EndlessLoopOfInstantStepsRunsOnceAFrame) {
  int calls = 0;
  // Zero means no last round. A round of instant steps takes no time, so it must be held to one a
  // frame or the first frame would never end.
  Tween& t = create_tween(*unit).set_loops(0);
  t.tween_callback([&] { ++calls; });
  frames(10);
  EXPECT_EQ(calls, 10);
  EXPECT_TRUE(t.is_running());
  t.kill();
}

}  // namespace
