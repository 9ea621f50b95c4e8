// The spare cameras and the ascension card.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/services.h"
#include "game/prototypes/ascension_card.h"
#include "game/prototypes/cameras.h"
#include "game/ui/unit_panel.h"
#include "tests/engine/ui_test_canvas.h"
#include "tests/game/prototype_world.h"

namespace proto_test {
namespace {

using eng::MouseButton;

TEST(ZoomSteps, FirstMatchingRowDecides) {
  struct Case {
    double factor;
    bool up;
    // No value means that the notch is refused; 0.1 upward and 10.0 downward are the two ends.
    std::optional<double> step;
  };
  // Up shrinks the factor and down raises it. The step grows with the factor, from 0.03 at 0.3 to
  // 0.6 at 8.0, and 0.05 may still go down, so a factor below the lower end can come back.
  const Case cases[] = {
      {0.1, true, std::nullopt}, {0.1, false, 0.03}, {0.05, false, 0.03}, {0.3, true, -0.03}, {0.3, false, 0.03},
      {1.0, true, -0.06},        {1.0, false, 0.06}, {1.5, true, -0.1},   {1.5, false, 0.1},  {2.0, true, -0.3},
      {7.9, false, 0.3},         {8.0, true, -0.6},  {8.0, false, 0.6},   {10.0, true, -0.6}, {10.0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << (c.up ? " up" : " down"));
    EXPECT_EQ(原型::缩放步长(c.factor, c.up), c.step);
  }
}

struct SimpleCamera : PrototypeWorld {
  void SetUp() override {
    PrototypeWorld::SetUp();
    cam = add<原型::简易镜头>(原型::k简易镜头预制, {100, 100});
    frames(1);
  }
  原型::简易镜头* cam = nullptr;
};

TEST_F(SimpleCamera, ADragPansByTheScreenTravelTimesTheFactorTheOtherWay) {
  EXPECT_FLOAT_EQ(cam->zoom, 2);
  button({300, 200}, MouseButton::Right, true);
  move_pointer({310, 200});
  // Ten pixels to the right at factor 2 move the camera 20 to the left: 100 - 20 = 80.
  EXPECT_EQ(cam->position, (Vec2{80, 100}));
  button({310, 200}, MouseButton::Right, false);
  move_pointer({400, 200});
  EXPECT_EQ(cam->position, (Vec2{80, 100})) << "the drag is over";
}

TEST_F(SimpleCamera, ADragFromTheScreensCornerPansToo) {
  // The press point is (0, 0) itself, so a zero start must not be taken for no drag.
  button({0, 0}, MouseButton::Middle, true);
  move_pointer({0, 10});
  EXPECT_EQ(cam->position, (Vec2{100, 80}));
}

TEST_F(SimpleCamera, AWheelNotchDuringADragHaltsThePanUntilThePressComesAgain) {
  button({300, 200}, MouseButton::Right, true);
  move_pointer({310, 200});
  button({310, 200}, MouseButton::WheelDown, true);
  // The step at 2.0 is 0.3, hence 2.3. The 20 pixels moved next are lost, and the new press
  // restarts the pan from where the pointer is.
  EXPECT_NEAR(cam->缩放比例, 2.3, 1e-9);
  move_pointer({330, 200});
  EXPECT_EQ(cam->position, (Vec2{80, 100})) << "halted";
  button({330, 200}, MouseButton::Right, true);
  move_pointer({340, 200});
  // The pan uses the new factor at once: 10 pixels are now worth 23, which takes x from 80 to 57.
  EXPECT_NEAR(cam->position.x, 80 - 10 * 2.3f, 1e-3) << "resumed from the new point";
}

TEST_F(SimpleCamera, TheZoomGlidesToTheFactorAndTheGuardsHold) {
  button({0, 0}, MouseButton::WheelUp, true);
  EXPECT_NEAR(cam->缩放比例, 1.7, 1e-9);
  // The wheel changes the factor at once, and zoom follows over the coming frames.
  seconds(2);
  EXPECT_NEAR(cam->zoom, 1.7, 1e-3);
  cam->缩放比例 = 0.1;
  button({0, 0}, MouseButton::WheelUp, true);
  EXPECT_DOUBLE_EQ(cam->缩放比例, 0.1);
  cam->缩放比例 = 10;
  button({0, 0}, MouseButton::WheelDown, true);
  EXPECT_DOUBLE_EQ(cam->缩放比例, 10);
  button({0, 0}, MouseButton::WheelUp, true);
  EXPECT_NEAR(cam->缩放比例, 9.4, 1e-9);
}

TEST_F(PrototypeWorld, TheTrialCameraMovesOnlyWithThePointer) {
  auto* cam = add<原型::实验相机>(原型::k实验相机预制, {0, 0});
  cam->make_current();
  frames(1);
  button({640, 360}, MouseButton::Left, true);
  seconds(1);
  // A held button alone moves nothing; the pan needs travel of the pointer.
  EXPECT_EQ(cam->position, (Vec2{0, 0}));
  move_pointer({650, 360});
  frames(1);
  EXPECT_GT(cam->position.x, 0) << "the view follows the pointer's travel";
  button({650, 360}, MouseButton::Left, false);
  const Vec2 at = cam->position;
  move_pointer({700, 360});
  frames(5);
  EXPECT_EQ(cam->position, at);
}

TEST_F(PrototypeWorld, TheEdgeBodyDriftsWhileThePointerIsInTheBandAndStopsAtOnce) {
  auto* body = add<原型::CamerBody>(原型::k边缘相机预制, {0, 0});
  frames(1);
  ASSERT_TRUE(body->镜头->is_current());
  // Worked out before the drift. The pointer then rests on this screen point while the body moves.
  const Vec2 edge = body->镜头->world_to_screen({620, 0});  // in the right-hand band
  move_pointer(body->镜头->world_to_screen({0, 0}));
  frames(10);
  EXPECT_EQ(body->position, (Vec2{0, 0}));
  move_pointer(edge);
  EXPECT_TRUE(body->mouse_in_move_area);
  seconds(0.5);
  // Half a second at 300 is 150; the margin of 6 allows for a frame more or less.
  EXPECT_NEAR(body->position.x, 150, 6) << "300 units a second toward the pointer";
  // The body's own place on the screen is outside the band. The flag drops with the pointer event,
  // before any frame runs.
  move_pointer(body->镜头->world_to_screen(body->global_position()));
  EXPECT_FALSE(body->mouse_in_move_area);
  const Vec2 at = body->position;
  frames(1);
  EXPECT_EQ(body->position, at);
}

// ---- the ascension card ------------------------------------------------------------------------------------

struct Card : PrototypeWorld {
  void SetUp() override {
    PrototypeWorld::SetUp();
    auto c = std::make_unique<原型::渡劫成功>();
    // Set before the card joins the tree, so that the fit is worked out from it: 1280 / 640 = 2
    // and 720 / 480 = 1.5. The larger ratio leaves no gap, as 480 becomes 960 against a height of
    // 720.
    c->背景图片尺寸 = {640, 480};
    card = tree.current_scene()->add_child(std::move(c));
    ref = eng::Ref<eng::Node>(card);
  }
  void click() { card->_on_点击框_pressed(); }
  原型::渡劫成功* card = nullptr;
  eng::Ref<eng::Node> ref;
};

TEST_F(Card, CoversTheScreen) {
  EXPECT_EQ(card->背景->scale, (Vec2{2, 2})) << "the larger of 2 and 1.5";
  EXPECT_EQ(card->背景->position, (Vec2{640, 360}));
  EXPECT_FALSE(card->文案总节点->visible);
  EXPECT_TRUE(card->开场动画->is_playing());
}

TEST_F(Card, StepsThroughItsStagesAndIgnoresEarlyClicks) {
  click();  // during the opening
  seconds(1.1);
  EXPECT_EQ(card->渡劫动画->current_animation(), "一阶段");
  EXPECT_TRUE(card->文案总节点->visible);
  click();  // during stage one
  // Lands just past the end of stage one, since each clip here is over within 1.1 seconds.
  seconds(1.1);
  EXPECT_TRUE(card->一完成);
  EXPECT_EQ(card->渡劫动画->assigned_animation(), "一阶段") << "the early clicks asked for nothing";
  click();
  seconds(0.5);
  click();  // while stage two plays: it runs on, and the stage ends as after one click
  // A restart would put the position back near 0.
  EXPECT_NEAR(card->渡劫动画->current_position(), 0.5, 0.05);
  seconds(0.7);
  EXPECT_TRUE(card->二完成);
  // The flags mark the last finished stage, so the old one is cleared as the next is set; a click
  // acts on whichever is up.
  EXPECT_FALSE(card->一完成);
  click();
  seconds(1.1);
  EXPECT_TRUE(card->三完成);
  click();
  EXPECT_FALSE(card->三完成);
  EXPECT_TRUE(card->结尾动画->is_playing());
  click();  // during the closing: nothing
  EXPECT_FALSE(card->二完成 || card->三完成);
  seconds(1.1);
  EXPECT_FALSE(ref) << "gone once the closing ends";
}

// What the card draws: its background over the whole screen, its title once the first stage has
// shown the text, and one more line with each later stage.
TEST_F(PrototypeWorld, TheCardDrawsItsBackgroundAndItsTextStageByStage) {
  RecordingCanvas canvas;
  eng::set_services({.canvas = &canvas});
  auto* card = tree.current_scene()->add_child(std::make_unique<原型::渡劫成功>());
  frames(1);
  EXPECT_EQ(card->背景图片尺寸, (Vec2{320, 180})) << "its own picture";
  EXPECT_EQ(card->背景->scale, (Vec2{4, 4})) << "320 x 180 fitted to 1280 x 720";
  EXPECT_NE(card->背景->texture, eng::kNoTexture);
  // Resets the canvas first, so the words returned come from a single complete drawing and not
  // from earlier ones.
  auto drawn = [&] {
    canvas.reset();
    eng::draw_tree(tree, canvas, eng::current_camera(tree));
    std::vector<std::string> words;
    for (const auto& t : canvas.texts) words.push_back(t.text);
    return words;
  };
  auto has = [](const std::vector<std::string>& w, std::string_view s) { return std::find(w.begin(), w.end(), s) != w.end(); };
  std::vector<std::string> w = drawn();
  EXPECT_GE(canvas.textures, 1) << "the background";
  EXPECT_FALSE(has(w, "渡劫成功")) << "the text waits for the first stage";
  seconds(2.1);  // the opening and stage one
  ASSERT_TRUE(card->一完成);
  w = drawn();
  EXPECT_TRUE(has(w, "渡劫成功"));
  EXPECT_FALSE(has(w, "雷劫散尽，肉身化霞，元神不灭"));
  card->_on_点击框_pressed();
  seconds(1.1);
  w = drawn();
  EXPECT_TRUE(has(w, "雷劫散尽，肉身化霞，元神不灭"));
  EXPECT_FALSE(has(w, "紫气东来，白日飞升，位列仙班"));
  card->_on_点击框_pressed();
  seconds(1.1);
  w = drawn();
  EXPECT_TRUE(has(w, "渡劫成功"));
  EXPECT_TRUE(has(w, "雷劫散尽，肉身化霞，元神不灭"));
  EXPECT_TRUE(has(w, "紫气东来，白日飞升，位列仙班"));
  // Takes the address of the local canvas out of the services before the canvas is destroyed.
  eng::set_services({});
}

TEST(SpareTable, EqualsThePanelsButForTheFirstStarOfQi) {
  const auto& spare = 原型::设定::境界星级阈值;
  EXPECT_EQ(spare[0].阈值, (std::array<double, 5>{100, 110, 120, 155, 205}));
  EXPECT_EQ(spare[4].阈值, (std::array<double, 5>{1500, 1580, 1625, 1652, 1680}));
  // Skips just the pair where r and i are both 0: there the spare table holds 100 and the panel's
  // holds 80.
  for (size_t r = 0; r < spare.size(); ++r)
    for (size_t i = 0; i < 5; ++i)
      if (r || i) EXPECT_EQ(spare[r].阈值[i], game::境界星级阈值[r].阈值[i]);
  EXPECT_EQ(game::境界星级阈值[0].阈值[0], 80);
}

}  // namespace
}  // namespace proto_test
