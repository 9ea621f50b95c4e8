// The companions: clouds and tree shadows, the cat, the click feedback, the music and the floating
// damage number.
#include <gtest/gtest.h>

#include "engine/archive.h"
#include "engine/scene_archive.h"
#include "engine/services.h"
#include "game/ui/cat.h"
#include "game/ui/damage_number.h"
#include "game/world/ambience.h"
#include "game/world/sound_players.h"
#include "ui_fixture.h"

using eng::Vec2;

namespace {

// A bare tree for the companions that need no world.
struct Bare {
  eng::SceneTree tree;
  // Not owning: the tree holds the scene, so this pointer is good only while the tree lives and
  // keeps it.
  eng::Node* root;
  Bare() {
    // Seeded before the scene is set, so random draws from the tree repeat from run to run.
    tree.rng().seed(11);
    root = tree.set_scene(std::make_unique<eng::Node2D>("根"));
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) tree.step(1.0 / 60.0);
  }
};

// The tool-bag cat in its bag, its marker 中心位置 at x 600.
game::猫动效* 放猫(Bare& w) {
  auto* bag = w.root->add_child(std::make_unique<eng::Control>("背包区域"));
  auto* centre = bag->make_child<eng::Control>("中心位置");
  centre->rect.position = {600, 0};
  auto cat = std::make_unique<game::猫动效>();
  // The marker is handed over before the cat enters the tree. The returned pointer belongs to the
  // bag.
  cat->中心位置 = centre;
  return bag->add_child(std::move(cat));
}

}  // namespace

TEST(CloudTest, ANewCloudDriftsAThousandUnitsAndFades) {
  Bare w;
  auto* c = w.root->add_child(std::make_unique<game::祥云脚本>());
  EXPECT_TRUE(c->已初始化);
  EXPECT_GE(c->移动速度, 20.f);
  EXPECT_LE(c->移动速度, 25.f);
  const float x0 = c->position.x;
  w.step(60);
  // Each frame counts as 0.016 s, not 1/60, so a cloud at speed 20 covers 19.2 units in 60 frames.
  // The absolute value allows for drift either way.
  EXPECT_NEAR(std::abs(c->position.x - x0), c->移动速度 * 0.016f * 60, 1.0f);
  // The cloud is freed during the next steps, so it is watched through a reference that can tell,
  // not through c.
  eng::Ref<eng::Node> ref(c);
  // Even the slowest cloud has then gone 3660 * 0.016 * 20, about 1171 units, which is past the
  // thousand.
  w.step(60 * 60);
  EXPECT_FALSE(ref.alive());
}

TEST(CloudTest, ARestoredCloudKeepsPictureAndSpeedAndFadesWhenItsTravelReachesAThousand) {
  Bare w;
  game::祥云脚本 first;
  // With this flag saved as true, entering the tree must keep the restored picture and speed
  // instead of drawing new ones.
  first.已初始化 = true;
  first.随机祥云 = 4;
  first.移动速度 = 22.5f;
  first.已移动距离 = 990;
  nlohmann::json saved;
  {
    auto ar = eng::FieldArchive::saver(saved);
    first.saved_fields(ar);
  }
  auto restored = std::make_unique<game::祥云脚本>();
  {
    auto ar = eng::FieldArchive::loader(saved);
    // Loaded before it joins the tree, so the saved values are in place when the cloud starts.
    restored->saved_fields(ar);
  }
  auto* c = w.root->add_child(std::move(restored));
  EXPECT_EQ(c->随机祥云, 4);
  EXPECT_FLOAT_EQ(c->移动速度, 22.5f);
  auto* out = c->get<eng::AnimationPlayer>("退出动画");
  // At 22.5 * 0.016 = 0.36 units a frame, the last 10 units take 28 frames; 30 frames reach the
  // fade and stop while its clip is still current.
  w.step(30);  // about 10 units of travel: 990 + 10 reaches 1000
  EXPECT_EQ(out->current_animation(), "退出");
}

TEST(ShadowTest, AShadowFadesInStaysAndGoes) {
  Bare w;
  auto* s = w.root->add_child(std::make_unique<game::阴影脚本>());
  EXPECT_TRUE(s->已初始化);
  eng::Ref<eng::Node> ref(s);
  // Stops ten frames short of the stay, when the shadow must still exist; the four seconds after
  // that cover the rest of the stay and the fade.
  w.step(int(game::阴影脚本::存在时长 * 60) - 10);
  EXPECT_TRUE(ref.alive());
  w.step(60 * 4);
  EXPECT_FALSE(ref.alive());
}

TEST(CatTest, ATargetTooCloseIsMovedAHundredFromTheMarker) {
  Bare w;
  game::猫动效* c = 放猫(w);
  // Draw targets until one lands within 10 of the cat; each such draw must be replaced by 600 +- 100.
  int near_draws = 0;
  for (int i = 0; i < 400; ++i) {
    // Half the width is taken off because the cat's place is measured at its centre, while
    // rect.position is its left edge.
    c->rect.position.x = 600 - c->rect.size.x * 0.5f;  // the cat stands on the marker
    c->开始移动();
    const float t = c->目标位置;
    EXPECT_TRUE((t >= 400 && t <= 800)) << t;
    EXPECT_FALSE(std::abs(t - 600) < 10) << t;
    // Counts targets exactly 100 from the marker, the mark of a replaced draw. At least one is
    // required below, so the test cannot pass without meeting the case.
    if (t == 500 || t == 700) ++near_draws;
  }
  EXPECT_GT(near_draws, 0);
}

TEST(CatTest, TheCatWalksToItsTargetThenIdles) {
  Bare w;
  game::猫动效* c = 放猫(w);
  // Target and flag are set directly, bypassing the random draw in 开始移动, so the walk is a known 40
  // units to the right.
  c->目标位置 = c->x() + 40;
  c->是否正在移动 = true;
  w.step(10);
  EXPECT_EQ(c->当前动画(), "移动右");
  w.step(60 * 3);
  EXPECT_FALSE(c->是否正在移动);
  EXPECT_NEAR(c->x(), c->目标位置, 0.5f);
  w.step(2);
  // 移动 is two characters of three bytes each in UTF-8, so six bytes cover the prefix shared by the
  // walking clips.
  EXPECT_NE(c->当前动画().substr(0, 6), "移动");
}

TEST(ClickFeedbackTest, LeftAndRightPressesTickAndRippleWheelAndMiddleDoNot) {
  Bare w;
  auto* fb = static_cast<game::鼠标点击时音效*>(w.tree.add_singleton(std::make_unique<game::鼠标点击时音效>()));
  // Other tests may already have played sounds through the silent audio, so only the difference
  // from this count is checked.
  const int64_t before = eng::silent_audio().plays[int(eng::Bus::Effects)];
  struct Case {
    eng::MouseButton b;
    bool feedback;
  } cases[] = {{eng::MouseButton::Left, true},     {eng::MouseButton::Right, true},     {eng::MouseButton::Middle, false},
               {eng::MouseButton::WheelUp, false}, {eng::MouseButton::WheelDown, false}};
  int expected = 0;
  for (const Case& c : cases) {
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::MouseButton;
    ev.button = c.b;
    ev.pressed = true;
    ev.position = {100, 100};
    w.tree.dispatch_input(ev);
    ev.pressed = false;
    // The same event object is sent again, so a mark left by the press must be cleared or the
    // release might be skipped.
    ev.handled = false;
    w.tree.dispatch_input(ev);  // a release never sounds
    if (c.feedback) ++expected;
    // No frame runs inside the loop, so ripples only add up: 1, 2, then 2 for the middle button
    // and both wheel directions.
    EXPECT_EQ(fb->涟漪数量(), expected);
  }
  EXPECT_EQ(eng::silent_audio().plays[int(eng::Bus::Effects)] - before, expected);
  w.step(120);
  EXPECT_EQ(fb->涟漪数量(), 0);  // each ripple goes with its clip
}

TEST_F(UiTest, TheMusicStartsOnceTheMainSceneExistsAndRunsThroughLoads) {
  {
    eng::SceneTree bare;
    auto* alone = static_cast<game::背景音乐*>(bare.add_singleton(std::make_unique<game::背景音乐>()));
    bare.step(1.0 / 60);
    EXPECT_EQ(alone->播放次数(), 0);  // no main scene: silent
  }

  start_ui();
  auto* music = static_cast<game::背景音乐*>(tree().add_singleton(std::make_unique<game::背景音乐>()));
  step(2);
  EXPECT_EQ(music->播放次数(), 1);
  ASSERT_TRUE(main()->保存());
  ASSERT_TRUE(main()->加载());
  step(3);
  // Saving and loading must neither restart the music nor start it a second time, so the count
  // stays at 1.
  EXPECT_EQ(music->播放次数(), 1);
}

TEST(FloatingNumberTest, RisesAndSlowsByItsGravity) {
  Bare w;
  // The speed changes by 1 in half a second, or 2 per second squared, which is 0.1 * 20. The mean
  // speed of -4.5 over 0.5 s gives the rise of 2.25.
  auto f = game::创建伤害飘字(12, {0, -5}, {0, 0.1f}, 20);
  auto* n = w.root->add_child(std::move(f));
  EXPECT_EQ(n->文本, "-12");
  EXPECT_GE(n->字号, 10);
  EXPECT_LE(n->字号, 25);
  w.step(30);
  // 0.5 s: the speed has gone from -5 to -4, and the number has risen by about 2.25.
  EXPECT_NEAR(n->速度.y, -4.0, 1e-3);
  EXPECT_NEAR(n->position.y, -2.25, 0.05);
  // The number removes itself within the next second, so it is watched through a reference and n
  // is not used again.
  eng::Ref<eng::Node> ref(n);
  w.step(60);
  EXPECT_FALSE(ref.alive());
}

// Whole damage shows no decimals, a fraction keeps its digits, and a million is written out and
// not as 1e+06.
TEST(FloatingNumberTest, TextOfTheDamage) {
  EXPECT_EQ(game::飘字::伤害文本(7), "-7");
  EXPECT_EQ(game::飘字::伤害文本(2.5), "-2.5");
  EXPECT_EQ(game::飘字::伤害文本(1e6), "-1000000");
}

TEST(FloatingNumberTest, ThePrefabMakesANumberWithItsFields) {
  game::注册伤害飘字预制体();
  auto n = eng::instantiate(game::k伤害飘字预制体);
  // f only looks into the object; n still owns it and must outlive it.
  auto* f = dynamic_cast<game::伤害飘字字段*>(n.get());
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->质量, 100);
  EXPECT_FALSE(n->has_mark(eng::kDynamicMark));
}
