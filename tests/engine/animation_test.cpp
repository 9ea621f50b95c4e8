/*
 * Plays clips in a small scene stepped frame by frame, at 1/60 s a frame, and checks what the
 * nodes look like and which end signals arrive. A test builds Animation values out of tracks,
 * hands them to an AnimationPlayer, calls play() and then frames(n), and reads back node
 * properties and the names its handlers recorded. The sprite tests do the same with
 * AnimatedSprite2D and a SpriteFrames sheet. The last group runs two players in lockstep, one
 * holding its looks off screen, and compares them. Most expectations sit one frame before and
 * exactly on a boundary, so a timing change of a single frame shows up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/sprite.h"
#include "engine/tree.h"
#include "tests/engine/scene_fixture.h"

using namespace eng;

namespace {

// The banner and the player are both children of unit, because track paths such as "banner" are
// looked up from the player's parent. The initialisers run in declaration order, so unit has to
// stay above the two that use it.
struct Clips : SceneFixture {
  Node2D* unit = scene->make_child<Node2D>("unit");
  Node2D* banner = unit->make_child<Node2D>("banner");
  AnimationPlayer* player = unit->make_child<AnimationPlayer>("player");
  // One entry for each end signal, in order of arrival, so a clip that ends twice appears twice.
  std::vector<std::string> finished;

  void SetUp() override {
    player->animation_finished.connect([this](std::string name) { finished.push_back(name); });
  }
  // A one-second showing: the banner appears at once, fades out from 0.5 s, hides at the end.
  void add_showing(const char* name = "显示大事", double length = 1.0) {
    Animation a{name, length, false, {}};
    a.tracks.push_back(Track::visible("banner", {{0.0, true}, {length, false}}));
    a.tracks.push_back(Track::modulate("banner", {{0.0, Color{1, 1, 1, 1}}, {0.5, Color{1, 1, 1, 1}}, {length, Color{1, 1, 1, 0}}}));
    player->add_animation(std::move(a));
  }
};

// Thirty frames bring the clip to 0.5 s. Had the second play() restarted it, the end would come at
// frame 90 rather than 60, so the checks at 59 and 60 tell the two apart.
TEST_F(Clips, PlayingTheRunningClipLetsItRunOnAndItFinishesOnceAtItsOriginalEnd) {
  add_showing();
  player->play("显示大事");
  frames(30);
  player->play("显示大事");  // a second news item arrives halfway
  EXPECT_NEAR(player->current_position(), 0.5, 1e-9) << "not restarted";
  frames(29);
  EXPECT_TRUE(finished.empty());
  EXPECT_TRUE(banner->visible);
  frames(1);
  EXPECT_EQ(finished, (std::vector<std::string>{"显示大事"}));
  EXPECT_FALSE(player->is_playing());
  // Ending clears the current name but keeps the assigned one, so the last clip can still be asked
  // for after it has finished.
  EXPECT_EQ(player->current_animation(), "");
  EXPECT_EQ(player->assigned_animation(), "显示大事");
  EXPECT_FALSE(banner->visible);
  frames(120);
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(Clips, PlayingAnEndedOrStoppedClipStartsItFromTheBeginning) {
  add_showing();
  player->play("显示大事");
  frames(60);
  ASSERT_EQ(finished.size(), 1u);
  ASSERT_FALSE(banner->visible);

  player->play("显示大事");
  EXPECT_TRUE(player->is_playing());
  // No frame has run since play(), so position 0 and the visible banner come from play() itself
  // applying the keys at time 0.
  EXPECT_EQ(player->current_position(), 0);
  EXPECT_TRUE(banner->visible) << "the state at time 0 shows at once";
  EXPECT_FLOAT_EQ(banner->modulate.a, 1);
  frames(59);
  EXPECT_EQ(finished.size(), 1u);
  frames(1);
  EXPECT_EQ(finished.size(), 2u);

  // Stopped halfway: the next play starts over and runs a full length.
  player->play("显示大事");
  // The stop comes at 0.5 s. If play() resumed from there, the third end would arrive after 30
  // frames; the checks at 59 and 60 require the full second.
  frames(30);
  player->stop();
  frames(10);
  player->play("显示大事");
  frames(59);
  EXPECT_EQ(finished.size(), 2u);
  frames(1);
  EXPECT_EQ(finished.size(), 3u);
}

// Clip a stands at 0.75 s when b takes over and would have ended 15 frames later. The 29 silent
// frames cover that moment, and the last 60 show that a does not come back once b is over.
TEST_F(Clips, PlayingAnotherClipSwitchesAndTheFirstNeverReportsItsEnd) {
  add_showing("a", 1.0);
  add_showing("b", 0.5);
  player->play("a");
  frames(45);
  player->play("b");
  EXPECT_EQ(player->current_animation(), "b");
  frames(29);
  EXPECT_TRUE(finished.empty());
  frames(1);
  EXPECT_EQ(finished, (std::vector<std::string>{"b"}));
  frames(60);
  EXPECT_EQ(finished, (std::vector<std::string>{"b"}));
}

// A unit's death: the routine waits for the clip, then the unit goes.
struct Dying : Node2D {
  using Node2D::Node2D;
  AnimationPlayer* death = nullptr;
  std::string got;
  // Stays -1 until the task resumes, which no real frame number can be mistaken for.
  int64_t resumed_frame = -1;
  Task<> die() {
    // play() returns at once, and the wait is set up before another frame can run, so the end
    // signal cannot slip by in between.
    death->play("单位死亡");
    got = co_await on_signal(death->animation_finished);
    resumed_frame = tree()->frame();
    queue_free();
  }
};

TEST_F(Clips, ATaskAwaitingTheClipsEndResumesOnTheFrameAfterItWithTheName) {
  auto* u = scene->make_child<Dying>("dying");
  u->death = u->make_child<AnimationPlayer>("death");
  u->death->add_animation(Animation{"放置单位", 0.2, false, {}});
  // There are no tracks here: the length alone decides when the clip ends, 0.5 s or 30 frames.
  u->death->add_animation(Animation{"单位死亡", 0.5, false, {}});
  // This handle does not keep the node alive; it turns false once the node is freed. After the
  // last frame it must be tested instead of u, which then dangles.
  Ref<Node> alive(u);
  u->die();
  frames(29);
  EXPECT_EQ(u->resumed_frame, -1);
  frames(1);  // the clip ends in frame 30
  // The signal has gone out in frame 30, but the waiting task is only resumed in the next frame,
  // so the node still exists and may be read here.
  EXPECT_EQ(u->resumed_frame, -1);
  frames(1);
  EXPECT_FALSE(alive) << "resumed in frame 31, freed at its end";
}

// Started mid-frame (a task resumes before the players move): the clip still takes its full time.
struct Starter : Node {
  using Node::Node;
  AnimationPlayer* player = nullptr;
  Task<> later() {
    // 0.5 s is 30 frames, so play() is called from inside frame 30, before the players advance.
    co_await wait(0.5);
    player->play("显示大事");
  }
};

TEST_F(Clips, AClipStartedDuringAFrameEndsItsLengthOfWorldTimeLater) {
  add_showing();
  int64_t end_frame = -1;
  player->animation_finished.connect([&](const std::string&) { end_frame = tree.frame(); });
  auto* s = scene->make_child<Starter>("starter");
  s->player = player;
  s->later();
  frames(120);
  // The clip starts in frame 30 and lasts 60 frames. If the rest of its starting frame counted
  // towards its time, it would end at 89.
  EXPECT_EQ(end_frame, 30 + 60);
}

TEST_F(Clips, TracksSetTheirValuesAtTheRightTimes) {
  auto* body = banner->make_child<Sprite2D>("body");
  // Four columns give the sprite frames 0 to 3, which covers the highest value the frame track
  // sets.
  body->hframes = 4;
  std::vector<std::pair<std::string, int64_t>> calls;
  Animation a{"clip", 1.0, false, {}};
  a.tracks.push_back(Track::visible("banner/body", {{0.0, false}, {0.25, true}}));
  a.tracks.push_back(Track::position("banner", {{0.0, Vec2{0, 0}}, {1.0, Vec2{100, -50}}}));
  // At 0.75 s the time is halfway between the keys at 0.5 and 1.0, so alpha is 0.5.
  a.tracks.push_back(Track::self_modulate("banner/body", {{0.5, Color{1, 0, 0, 1}}, {1.0, Color{1, 0, 0, 0}}}));
  // A track can hold its target node directly instead of a path from the player's parent.
  a.tracks.push_back(Track::scale(Ref<Node2D>(body), {{0.0, Vec2{1, 1}}, {1.0, Vec2{3, 3}}}));
  a.tracks.push_back(Track::rotation("banner/body", {{0.0, 0.f}, {1.0, 2.f}}));
  // Frame numbers step and do not blend: at 0.5 s the key at 0.3 still rules and gives 1, and at
  // 0.75 s the key at 0.6 gives 3.
  a.tracks.push_back(Track::frame("banner/body", {{0.0, 0}, {0.3, 1}, {0.6, 3}}));
  // The second key lies exactly at the clip's length and must still run, in frame 60, as the clip
  // ends.
  a.tracks.push_back(Track::method({{0.0, [&](Node& n) { calls.push_back({n.name(), tree.frame()}); }},
                                    {1.0, [&](Node& n) { calls.push_back({"end", tree.frame()}); }}}));
  // A property track takes its own setter, here for a single component of the offset. Floats
  // blend, so 0.25 s gives 2.5.
  a.tracks.push_back(Track::property<float, Sprite2D>(
      "banner/body", [](Sprite2D& s, float v) { s.offset.x = v; }, {{0.0, 0.f}, {1.0, 10.f}}));
  a.tracks.push_back(Track::visible("nobody/here", {{0.0, true}}));  // a missing target is skipped
  player->add_animation(std::move(a));

  player->play("clip");
  EXPECT_EQ(calls, (decltype(calls){{"unit", 0}})) << "a call at 0 runs as the clip starts, on the parent";

  // Frame counts are measured from the start of the clip, and the loop steps only the difference
  // to the row before. The first row steps nothing and so checks what play() alone has set.
  struct Row {
    int frames;  // since the start
    bool visible;
    Vec2 position;
    float alpha, scale, rotation, offset;
    int frame;
  };
  const Row rows[] = {
      {0, false, {0, 0}, 1.0f, 1.0f, 0.0f, 0.0f, 0},     //
      {15, true, {25, -12.5f}, 1.0f, 1.5f, 0.5f, 2.5f, 0},  // 0.25 s
      {30, true, {50, -25}, 1.0f, 2.0f, 1.0f, 5.0f, 1},    // 0.5 s
      {45, true, {75, -37.5f}, 0.5f, 2.5f, 1.5f, 7.5f, 3}, // 0.75 s
      {60, true, {100, -50}, 0.0f, 3.0f, 2.0f, 10.0f, 3},  // the end
  };
  int at = 0;
  for (const Row& r : rows) {
    frames(r.frames - at);
    at = r.frames;
    SCOPED_TRACE(r.frames);
    EXPECT_EQ(body->visible, r.visible);
    EXPECT_NEAR(banner->position.x, r.position.x, 1e-3);
    EXPECT_NEAR(banner->position.y, r.position.y, 1e-3);
    EXPECT_NEAR(body->self_modulate.a, r.alpha, 1e-3);
    EXPECT_NEAR(body->scale.x, r.scale, 1e-3);
    EXPECT_NEAR(body->rotation, r.rotation, 1e-3);
    EXPECT_NEAR(body->offset.x, r.offset, 1e-3);
    EXPECT_EQ(body->frame, r.frame);
  }
  EXPECT_EQ(calls, (decltype(calls){{"unit", 0}, {"end", 60}}));
  EXPECT_EQ(finished, (std::vector<std::string>{"clip"}));
}

// The key at 0 is passed by play() and the next visibility key waits at 1.0 s, so nothing between
// frames 10 and 20 may touch the banner.
TEST_F(Clips, StepTracksSetValuesOnlyAsTheyArePassed) {
  add_showing();
  player->play("显示大事");
  frames(10);
  banner->visible = false;  // the game hides the banner itself meanwhile
  frames(10);
  EXPECT_FALSE(banner->visible) << "a step track does not keep re-applying its last key";
}

TEST_F(Clips, ALoopingClipWrapsRunsItsKeysEveryRoundAndNeverFinishes) {
  int rounds = 0;
  Animation a{"待机", 0.5, true, {}};
  a.tracks.push_back(Track::method({{0.0, [&](Node&) { ++rounds; }}}));
  a.tracks.push_back(Track::position("banner", {{0.0, Vec2{0, 0}}, {0.5, Vec2{10, 0}}}));
  player->add_animation(std::move(a));
  player->play("待机");
  // The key at 0 runs inside play(), before any frame, and counts as the first round.
  EXPECT_EQ(rounds, 1);
  frames(75);  // 1.25 s: rounds begin at 0, 0.5 and 1.0
  EXPECT_EQ(rounds, 3);
  // 75 frames are two rounds of 30 and 15 more, which is 0.25 s into the third; the banner is then
  // halfway to 10.
  EXPECT_NEAR(player->current_position(), 0.25, 1e-6);
  EXPECT_NEAR(banner->position.x, 5, 1e-3);
  EXPECT_TRUE(finished.empty());
  EXPECT_TRUE(player->is_playing());
}

TEST_F(Clips, SpeedScaleAndSeek) {
  add_showing();
  player->speed_scale = 2;
  player->play("显示大事");
  // At double speed the one-second clip takes 30 frames.
  frames(29);
  EXPECT_TRUE(finished.empty());
  frames(1);
  EXPECT_EQ(finished.size(), 1u);

  player->speed_scale = 1;
  player->play("显示大事");
  player->seek(0.75);
  // seek() applies the blended value at once, without a frame: 0.75 s is halfway through the fade
  // from 0.5 to 1.0. The 0.25 s left are the 15 frames below.
  EXPECT_NEAR(banner->modulate.a, 0.5, 1e-3);
  frames(15);
  EXPECT_EQ(finished.size(), 2u);
}

// play() is called here while the player is still reporting an end. The clip started by the
// handler must survive that, so the player may not clear its current clip after the signal.
TEST_F(Clips, AnAnimationFinishedHandlerMayStartTheNextClip) {
  add_showing("攻击", 0.25);
  add_showing("待机", 1.0);
  const std::string attack = "攻击";
  player->animation_finished.connect([this, attack](const std::string& name) {
    if (name == attack) player->play("待机");
  });
  player->play("攻击");
  frames(15);
  EXPECT_EQ(player->current_animation(), "待机");
  // The first clip ends in frame 15 and the second needs 60 more, so the handover neither gains
  // nor loses a frame.
  frames(59);
  EXPECT_EQ(finished, (std::vector<std::string>{"攻击"}));
  frames(1);
  EXPECT_EQ(finished, (std::vector<std::string>{"攻击", "待机"}));
}

// Two units play one shared list of clips, each its own clip at its own time; a clip added to one
// player later is that player's alone. The list sorts its keys and keeps the later of two names.
TEST_F(Clips, PlayersSharingOneListOfClipsPlayApartAndAddToTheirOwnCopy) {
  Node2D* other = scene->make_child<Node2D>("other");
  Node2D* other_banner = other->make_child<Node2D>("banner");
  AnimationPlayer* other_player = other->make_child<AnimationPlayer>("player");
  Animation show{"显示", 1.0, false, {}};
  show.tracks.push_back(Track::visible("banner", {{1.0, false}, {0.0, true}}));  // keys out of order
  // This one has no tracks. If it were kept instead of the later clip of the same name, the other
  // unit's banner would stay visible.
  Animation old_hide{"隐藏", 0.5, false, {}};
  Animation hide{"隐藏", 0.5, false, {}};
  hide.tracks.push_back(Track::visible("banner", {{0.0, false}}));
  auto lib = AnimationLibrary::make({std::make_shared<const Animation>(show), std::make_shared<const Animation>(old_hide),
                                     std::make_shared<const Animation>(hide)});
  ASSERT_EQ(lib->clips().size(), 2u);
  player->use_library(lib);
  other_player->use_library(lib);
  player->play("显示");
  frames(30);
  // Starts 30 frames after the first player, on the same list, so any playing state kept in the
  // shared clips would show up as a wrong time or a wrong banner.
  other_player->play("隐藏");
  frames(1);
  EXPECT_TRUE(banner->visible);
  EXPECT_FALSE(other_banner->visible) << "the later 隐藏 is the one kept";
  frames(29);
  EXPECT_EQ(finished, (std::vector<std::string>{"显示"}));
  EXPECT_FALSE(banner->visible) << "the sorted keys hide it at the end";
  add_showing("显示大事");
  EXPECT_TRUE(player->has_animation("显示大事"));
  EXPECT_FALSE(other_player->has_animation("显示大事")) << "added to the first player's own copy";
  EXPECT_EQ(lib->clips().size(), 2u);
  EXPECT_EQ(other_player->animation_names(), (std::vector<std::string>{"显示", "隐藏"}));
}

TEST_F(Clips, ARunningClipReplacedByNameStopsAndPlaysAsTheNewOneAfterwards) {
  Animation slide{"移动", 1.0, true, {}};
  slide.tracks.push_back(Track::position("banner", {{0.0, Vec2{0, 0}}, {1.0, Vec2{10, 0}}}));
  player->add_animation(std::move(slide));
  player->play("移动");
  frames(30);
  EXPECT_NEAR(banner->position.x, 5, 1e-3);
  // The same name, another way: the old clip is gone, with nothing left playing it.
  Animation lift{"移动", 2.0, false, {}};
  lift.tracks.push_back(Track::position("banner", {{0.0, Vec2{0, 0}}, {2.0, Vec2{0, 20}}}));
  // Replacing the clip that is playing stops it without an end signal. The assigned name stays, so
  // current_length() already reports the new clip's 2.0 s.
  player->add_animation(std::move(lift));
  EXPECT_FALSE(player->is_playing());
  EXPECT_DOUBLE_EQ(player->current_length(), 2.0);
  frames(5);
  EXPECT_NEAR(banner->position.x, 5, 1e-3) << "a stopped clip moves nothing";
  player->play("移动");
  // x returns to 0 because play() applies the new clip's first key, not because the replacement
  // did.
  EXPECT_NEAR(banner->position.x, 0, 1e-3);
  frames(60);
  EXPECT_NEAR(banner->position.y, 10, 1e-3);
  frames(60);
  EXPECT_NEAR(banner->position.y, 20, 1e-3);
  EXPECT_EQ(finished, (std::vector<std::string>{"移动"}));
}

// --- animated sprites --------------------------------------------------------------------------

struct SpriteClips : SceneFixture {
  AnimatedSprite2D* body = scene->make_child<AnimatedSprite2D>("body");
  int finished = 0;
  void SetUp() override {
    auto f = std::make_shared<SpriteFrames>();
    // Four frames at 10 a second, looping: a round takes 0.4 s, or 24 steps. The other sheet has
    // three frames and does not loop, so it ends after 0.3 s, or 18 steps.
    f->add_sheet("移动", 0, {16, 16}, 4, 10, true);
    f->add_sheet("打坐", 1, {16, 16}, 3, 10, false);
    body->frames = f;
    body->animation_finished.connect([this] { ++finished; });
  }
};

TEST_F(SpriteClips, FramesAdvanceAtTheClipsRateAndALoopWraps) {
  body->play("移动");
  // Each value is read before its six steps are taken, so the checks fall at steps 0, 6, 12, 18,
  // 24 and 30, exactly where a new frame must appear; step 24 is the wrap.
  const int expect[] = {0, 1, 2, 3, 0, 1};  // each frame shows 0.1 s = 6 steps
  for (int f : expect) {
    EXPECT_EQ(body->frame, f);
    frames(6);
  }
  EXPECT_EQ(finished, 0);
}

TEST_F(SpriteClips, AClipThatDoesNotLoopEndsOnItsLastFrameAndReplayingFollowsTheSameRules) {
  body->play("打坐");
  frames(12);
  // 12 steps are done and 6 remain. A restart would show frame 0 and end at step 30 instead of 18.
  body->play("打坐");  // runs on
  EXPECT_EQ(body->frame, 2);
  frames(5);
  EXPECT_EQ(finished, 0);
  frames(1);  // 0.3 s
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(body->frame, 2);
  EXPECT_FALSE(body->is_playing());
  frames(30);
  EXPECT_EQ(finished, 1);
  body->play("打坐");  // ended: from the first frame
  EXPECT_EQ(body->frame, 0);
  frames(18);
  EXPECT_EQ(finished, 2);
  body->play("移动");
  EXPECT_EQ(body->animation(), "移动");
  EXPECT_EQ(body->frame, 0);
}

}  // namespace

// ---- looks held off screen ------------------------------------------------------------------------
// Two units play the same clips in step, one of them holding its looks off screen: whatever the game
// can see besides the picture (calls, ends, properties that are not looks) never differs, the held one
// shows nothing new while no camera sees it, and the moment it comes into view, or its clip ends,
// stops or pauses, its picture is the other's.
struct HeldLooks : SceneFixture {
  struct Twin {
    Node2D* unit;
    Sprite2D* body;
    Node2D* halo;
    AnimationPlayer* player;
    // Each entry carries the frame number, so comparing two logs compares the timing of calls and
    // ends as well as their order.
    std::vector<std::string> log;
    int speed = 0;  // set by a property track that is no look
  };
  Camera2D* camera = scene->make_child<Camera2D>("camera");
  Twin held, plain;

  void SetUp() override {
    camera->viewport_size = {200, 100};
    camera->make_current();
    camera->position = {0, 0};
    // Both units are built by the same loop, so the hold flag set afterwards on one player is the
    // only difference between them.
    for (Twin* t : {&held, &plain}) {
      t->unit = scene->make_child<Node2D>("unit");
      t->unit->position = {5000, 5000};  // far off screen
      t->body = t->unit->make_child<Sprite2D>("body");
      t->body->hframes = 8;
      t->halo = t->unit->make_child<Node2D>("halo");
      t->player = t->unit->make_child<AnimationPlayer>("player");
      // The handler keeps a pointer to the twin, which is a member of the fixture and stays where
      // it is for the whole test.
      t->player->animation_finished.connect([t, this](std::string n) { t->log.push_back(n + " ended @" + std::to_string(tree.frame())); });
      add_clips(*t);
    }
    held.player->set_hold_looks_offscreen(true);
  }
  void add_clips(Twin& t) {
    std::vector<std::pair<double, int>> walk_frames, cast_frames;
    // The keys lie at 0.05, 0.15 and so on up to 0.45 s. With none at 0, the sprite keeps the
    // frame it had for the first three steps of a round, and catching up has to reproduce that
    // too.
    for (int i = 0; i < 5; ++i) walk_frames.push_back({0.05 + i * 0.1, i});
    for (int i = 0; i < 4; ++i) cast_frames.push_back({i * 0.1, 4 + i});
    Animation walk{"walk", 0.5, true, {}};
    walk.tracks.push_back(Track::frame("body", walk_frames));
    walk.tracks.push_back(Track::visible("halo", {{0.15, false}, {0.35, true}}));
    walk.tracks.push_back(Track::modulate("halo", {{0.0, Color{1, 1, 1, 1}}, {0.5, Color{1, 1, 1, 0}}}));
    // look_property() marks a custom setter as part of the picture, so it may wait off screen. The
    // plain property() track below is not a look and must keep running there.
    walk.tracks.push_back(Track::look_property<bool, Sprite2D>("body", [](Sprite2D& s, bool f) { s.flip_h = f; }, {{0.0, true}}, Interp::Step));
    walk.tracks.push_back(Track::property<int>("", [&t](Node&, int v) { t.speed = v; }, {{0.0, 1}, {0.2, 2}}));
    walk.tracks.push_back(Track::method({{0.25, [&t, this](Node&) { t.log.push_back("step @" + std::to_string(tree.frame())); }}}));
    Animation cast{"cast", 0.4, false, {}};
    cast.tracks.push_back(Track::frame("body", cast_frames));
    cast.tracks.push_back(Track::visible("halo", {{0.0, true}, {0.4, false}}));
    cast.tracks.push_back(Track::look_property<bool, Sprite2D>("body", [](Sprite2D& s, bool f) { s.flip_h = f; }, {{0.0, false}}, Interp::Step));
    cast.tracks.push_back(Track::method({{0.2, [&t, this](Node&) { t.log.push_back("hit @" + std::to_string(tree.frame())); }}}));
    // The setters and calls above hold references to t, so callers have to pass the fixture's own
    // twin and not a temporary copy.
    t.player->add_animation(std::move(walk));
    t.player->add_animation(std::move(cast));
  }
  void play(const char* clip) {
    held.player->play(clip);
    plain.player->play(clip);
  }
  void same_picture(const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(held.body->frame, plain.body->frame);
    EXPECT_EQ(held.body->flip_h, plain.body->flip_h);
    EXPECT_EQ(held.halo->visible, plain.halo->visible);
    EXPECT_EQ(held.halo->modulate, plain.halo->modulate);
  }
  // Compares what must match at any moment, seen or not. same_picture() only holds once waiting
  // looks have been settled.
  void same_rules(const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(held.log, plain.log);
    EXPECT_EQ(held.speed, plain.speed);
    EXPECT_EQ(held.player->is_playing(), plain.player->is_playing());
    EXPECT_DOUBLE_EQ(held.player->current_position(), plain.player->current_position());
  }
  void look_at_them(bool on) { camera->position = on ? Vec2{5000, 5000} : Vec2{0, 0}; }
};

TEST_F(HeldLooks, OffScreenOnlyThePictureWaitsAndItCatchesUpExactly) {
  // Seen for a while first (or not at all), then off screen within a round, for one round or for
  // several, before the camera comes.
  for (int seen_first : {0, 25})
    for (int off : {2, 7, 23, 31, 40, 95}) {
      // The twins are not rebuilt between combinations, so each one starts from the nodes and logs
      // the last one left behind. A round is 30 frames: after 26 frames, 2 more stay within it,
      // while 95 more cross several.
      SCOPED_TRACE(std::to_string(seen_first) + " frames seen, then " + std::to_string(off) + " off");
      look_at_them(seen_first > 0);
      play("walk");
      frames(1 + seen_first);
      look_at_them(false);
      // The game draws over the clip's looks meanwhile: the clip's keys win only as they are passed.
      for (Twin* t : {&held, &plain}) {
        // The walk only uses frames 0 to 4, so a 7 still standing later proves that no key was
        // applied. After one frame seen and two off, the halo's first visibility key, at frame 9,
        // has not been passed, so the flip must also survive the catching up.
        t->body->frame = 7;
        t->halo->visible = !t->halo->visible;
      }
      frames(off);
      EXPECT_TRUE(held.player->looks_waiting());
      EXPECT_EQ(held.body->frame, 7) << "nothing new is drawn off screen";
      same_rules("off screen");
      look_at_them(true);
      // The player needs a frame to notice the camera; the waiting looks are settled within it.
      frames(1);
      EXPECT_FALSE(held.player->looks_waiting());
      same_picture("in view");
      frames(13);
      same_picture("in view, later");
      same_rules("in view, later");
      look_at_them(false);
      frames(3);
      // stop() has to settle the looks by itself, since no frame runs before the comparison.
      held.player->stop();
      plain.player->stop();
      same_picture("stopped off screen");
    }
}

// The camera stays at the origin throughout, so each match below comes from a switch, an end, a
// pause or the flag, and not from the units coming into view.
TEST_F(HeldLooks, AClipThatEndsSwitchesOrIsPausedOffScreenLeavesItsLooksAndEndsOnTime) {
  play("walk");
  frames(9);
  play("cast");  // the walk's waiting looks are settled; the cast's own wait in turn
  // The cast lasts 0.4 s, or 24 frames, so it has been over for 6 frames by now. Its halo key at
  // 0.4 falls exactly on the end and must still be applied.
  frames(30);
  same_rules("the cast ended off screen, on the same frame");
  EXPECT_FALSE(held.player->is_playing());
  ASSERT_FALSE(held.log.empty());
  // A result of 0 means that the entry begins with this text; the frame number after it was
  // already compared through the logs.
  EXPECT_EQ(held.log.back().rfind("cast ended", 0), 0u);
  same_picture("ended off screen");
  play("walk");
  frames(11);
  held.player->pause();
  plain.player->pause();
  same_picture("paused off screen");
  play("walk");
  frames(4);
  // Turning the flag off in the middle of a clip settles the waiting looks at once, again without
  // a frame in between.
  held.player->set_hold_looks_offscreen(false);
  same_picture("holding turned off");
}
