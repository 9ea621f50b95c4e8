// Level of detail, window modes, the news banner and the first monster's damage contract.
#include <gtest/gtest.h>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/services.h"
#include "engine/ui/rich_text_label.h"
#include "game/world/lod.h"
#include "game/monsters/kinds.h"
#include "game/monsters/monster.h"
#include "world_fixture.h"

using eng::Vec2;

namespace {
// A walker that only records the modes it is told.
class Walker : public eng::Node2D, public game::LOD接收者 {
 public:
  Walker() : eng::Node2D("walker") {}
  void ready() override { add_to_group("全局单位"); }
  // Counts every call, including one that repeats the current mode, so a test can tell "not
  // called" from "called with the same value".
  void 设置LOD模式(std::string_view m) override {
    mode = std::string(m);
    ++calls;
  }
  // Starts as 近处, so an untouched walker reads the same as a near one; `calls` separates the two.
  std::string mode = "近处";
  int calls = 0;
};
// A building: in the group, with no detail mode.
class Hall : public eng::Node2D {
 public:
  Hall() : eng::Node2D("hall") {}
  // Joins the same group as Walker but does not implement LOD接收者, so a pass over the group meets a
  // node it cannot send a mode to.
  void ready() override { add_to_group("全局单位"); }
};
}  // namespace

class LodTest : public WorldTest {
 protected:
  void SetUp() override {
    start();
    // The camera is looked up only after start(). A failed assertion here is fatal in SetUp, so
    // gtest skips the test body and no test dereferences a null `cam`.
    cam = eng::current_camera(tree());
    ASSERT_NE(cam, nullptr);
  }
  // Places the walker relative to the camera, so `offset` is its distance vector. The parent takes
  // ownership through the moved pointer; the returned raw pointer only observes.
  Walker* walker_at(Vec2 offset) {
    auto w = std::make_unique<Walker>();
    w->position = cam->global_position() + offset;
    return main()->单位根节点()->add_child(std::move(w));
  }
  eng::Camera2D* cam = nullptr;
};

TEST_F(LodTest, ModesByDistanceWithExactEdges) {
  // Each band includes its lower edge: 499.9 is still 近处, 500 is already 中等, and 1000 is already
  // 远处. The offset {600, 800} has length 1000 although neither axis reaches it, so it fails if
  // distance is measured per axis.
  struct Case {
    Vec2 offset;
    const char* mode;
  } cases[] = {{{0, 0}, "近处"},    {{499.9f, 0}, "近处"}, {{500, 0}, "中等"},
               {{0, -999.9f}, "中等"}, {{600, 800}, "远处"}, {{3000, 0}, "远处"}};
  std::vector<Walker*> ws;
  for (auto& c : cases) ws.push_back(walker_at(c.offset));
  world_.lod->更新LOD分组();
  for (size_t i = 0; i < ws.size(); ++i) EXPECT_EQ(ws[i]->mode, cases[i].mode) << i;
  EXPECT_EQ(game::Lod::模式(1000), "远处");
}

TEST_F(LodTest, ThePassRunsEveryTenthDrawnFrame) {
  Walker* w = walker_at({0, 0});
  step(1);
  // The baseline is taken after one frame, so calls made while settling do not count. Any 30
  // consecutive frames hold exactly three multiples of ten, whatever the counter's phase.
  const int first = w->calls;
  step(30);
  EXPECT_EQ(w->calls - first, 3);
}

TEST_F(LodTest, NoCameraLeavesModesAlone) {
  // At 2000 a pass with a camera would switch this walker to 远处, so an unchanged mode shows that
  // the pass did nothing.
  Walker* w = walker_at({2000, 0});
  cam->clear_current();
  cam->enabled = false;
  ASSERT_EQ(eng::current_camera(tree()), nullptr);
  world_.lod->更新LOD分组();
  EXPECT_EQ(w->calls, 0);
  EXPECT_EQ(w->mode, "近处");
}

TEST_F(LodTest, BuildingsAreNeverCalledAndWalkersRegisterOnce) {
  auto h = std::make_unique<Hall>();
  Hall* hall = main()->单位根节点()->add_child(std::move(h));
  Walker* w = walker_at({10, 0});
  world_.lod->更新LOD分组();  // would crash or misbehave if it called the hall
  world_.lod->自动注册所有单位();
  EXPECT_FALSE(hall->has_mark("LOD_ID"));
  const int64_t id = w->mark("LOD_ID");
  EXPECT_EQ(id, game::单位ID(*w));
  // 42 stands in for an earlier id. If registering again assigned a new one, 单位ID would overwrite
  // it.
  w->set_mark("LOD_ID", 42);
  world_.lod->注册单位(w);
  EXPECT_EQ(w->mark("LOD_ID"), 42) << "a registered unit keeps its first id";
}

TEST_F(LodTest, FreshWalkersAreRegisteredAfterOneFrame) {
  // The walkers present when Lod starts are registered one frame later: the world's own monsters.
  step(2);
  for (eng::Node* n : tree().members("紫色飞行怪物")) EXPECT_TRUE(n->has_mark("LOD_ID"));
}

// ---- window, news banner, world timers --------------------------------------------------------

class WindowNewsTest : public WorldTest {
 protected:
  void SetUp() override {
    // The window must be in place before start(), so that the world runs against this one from the
    // beginning.
    eng::set_services({&window_, nullptr, nullptr});
    start();
  }
  // The world goes down first, while the window it uses is still registered. The services are then
  // cleared because they hold a pointer to `window_`, which dies with the fixture.
  void TearDown() override {
    WorldTest::TearDown();
    eng::set_services({});
  }
  eng::HeadlessWindow window_;
  std::string banner() {
    auto* l = dynamic_cast<eng::RichTextLabel*>(main()->界面层()->get_node("游戏大事提醒/背景/实际文本"));
    // A missing node or one of another type gives an empty string instead of a null dereference.
    return l ? l->text() : "";
  }
};

TEST_F(WindowNewsTest, FullScreenButtonTogglesAndCentres) {
  auto& w = window_;
  // Starting from full screen makes the first press the one that leaves it, and the second the one
  // that returns.
  w.set_fullscreen(true);
  main()->_on_全屏按钮_pressed();
  EXPECT_FALSE(w.fullscreen());
  EXPECT_EQ(w.size(), (eng::Vec2i{1280, 720}));
  const eng::Vec2i s = w.screen_size();
  // Half of the leftover space goes on each side: a 1920 by 1080 screen would give (320, 180).
  EXPECT_EQ(w.position(), (eng::Vec2i{(s.x - 1280) / 2, (s.y - 720) / 2}));
  EXPECT_EQ(main()->当前窗口状态, game::WindowState::窗口模式);
  main()->_on_全屏按钮_pressed();
  EXPECT_TRUE(w.fullscreen());
  EXPECT_TRUE(w.resizable);
  EXPECT_EQ(w.least_size, (eng::Vec2i{64, 64}));
}

TEST_F(WindowNewsTest, QuitEndsWithoutSaving) {
  main()->_on_退出游戏_pressed();
  EXPECT_TRUE(window_.quit_requested());
  EXPECT_FALSE(std::filesystem::exists(data_.file("游戏存档")));
}

TEST_F(WindowNewsTest, NewsBannerShowsTheLastTextAndIgnoresBlanks) {
  main()->播放游戏大事提醒("青云门晋升玄门");
  // Lets the clip run on before the next calls. A restart would put its position back near zero
  // and fail the 0.3 check below.
  step(30);
  main()->播放游戏大事提醒("  \t ");
  EXPECT_EQ(banner(), "青云门晋升玄门");
  main()->播放游戏大事提醒("来自青云门的张三突破金丹");
  EXPECT_EQ(banner(), "来自青云门的张三突破金丹");
  auto* player = dynamic_cast<eng::AnimationPlayer*>(main()->界面层()->get_node("游戏大事提醒/游戏大事提醒动画"));
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->is_playing());
  EXPECT_GT(player->current_position(), 0.3) << "the running showing was not restarted";
}

TEST_F(WindowNewsTest, TheYearTickAddsAYearAndShade) {
  const int year = lan().当前年份数字;
  const size_t shadows = count_prefab("地图场景/阴影场景");
  // Emitting the timeout directly runs the year's handlers at once, with no need to wait for the
  // timer.
  main()->世界定时器("时间定时")->timeout.emit();
  EXPECT_EQ(lan().当前年份数字, year + 1);
  EXPECT_EQ(count_prefab("地图场景/阴影场景"), shadows + 55);
}

// ---- the first monster ------------------------------------------------------------------------

class MonsterTest : public WorldTest {
 protected:
  void SetUp() override { start(); }
};

TEST_F(MonsterTest, AHitLowersHealthAndAKillEndsItOnce) {
  auto* m = dynamic_cast<game::怪物单位*>(tree().first_in_group("紫色飞行怪物"));
  ASSERT_NE(m, nullptr);
  // The monster is freed later in this test, so `ref` is what can still be asked about it after
  // `m` dangles.
  eng::Ref<eng::Node> ref(m);
  const int counted = lan().当前全局单位数量;
  auto t1 = m->take_damage(20, nullptr);
  ASSERT_TRUE(t1.done());
  EXPECT_TRUE(t1.result());
  EXPECT_EQ(m->血量, game::紫翼蝠妖档案().血量 - 20);
  auto kill = m->take_damage(1000, nullptr);
  EXPECT_FALSE(kill.done()) << "the answer comes after the death clip";
  // Group, grid and unit count are all updated at the moment of the kill, while the node still
  // exists to play its clip. Other code therefore stops finding it before it is freed.
  EXPECT_FALSE(m->is_in_group("全局单位"));
  EXPECT_TRUE(lan().spatial_grid.get_nearby_units(m->global_position(), 5).empty());
  EXPECT_EQ(lan().当前全局单位数量, counted - 1);
  auto again = m->take_damage(5, nullptr);
  ASSERT_TRUE(again.done());
  EXPECT_FALSE(again.result()) << "already dead";
  // The second hit must not lower the count again, or one death would be counted twice.
  EXPECT_EQ(lan().当前全局单位数量, counted - 1);
  run_seconds(0.8 + 0.1);
  EXPECT_FALSE(ref.alive());
}

TEST_F(MonsterTest, FriendsAreItsOwnSpeciesOnly) {
  auto* m = dynamic_cast<game::怪物单位*>(tree().first_in_group("紫色飞行怪物"));
  ASSERT_NE(m, nullptr);
  eng::Node other("x");
  // A null target counts as a friend, while a plain node outside the species group does not.
  EXPECT_TRUE(m->is_in_same_group(nullptr));
  EXPECT_FALSE(m->is_in_same_group(&other));
  EXPECT_TRUE(m->is_in_same_group(tree().members("紫色飞行怪物").back()));
}
