// The camera: touch pan and pinch, the elastic bounds, the reset glide, the keyboard, and its
// silence while a panel is open.
#include <gtest/gtest.h>

#include "engine/ui/line_edit.h"
#include "ui_fixture.h"

using eng::Vec2;
using game::相机;

namespace {
constexpr Vec2 kMap{640, 200};  // a screen point over the map, clear of the toolbar
}

TEST_F(UiTest, OneFingerDragsTheMapAndTheBagSlidesAway) {
  start_ui();
  const Vec2 start = cam().position;
  touch(0, kMap, true);
  drag(0, kMap + Vec2{-30, 60});
  // Screen distance is divided by the zoom of 3, and the view moves against the finger: 30 pixels
  // left is 10 units right, and 60 pixels down is 20 units up.
  EXPECT_FLOAT_EQ(cam().position.x, start.x + 30 / 3.f);
  EXPECT_FLOAT_EQ(cam().position.y, start.y - 60 / 3.f);
  step(30);
  // The bag slides down while the finger drags and comes back to 0 only after it lifts.
  EXPECT_GT(ui().背包区域->rect.position.y, 100);
  touch(0, kMap + Vec2{-30, 60}, false);
  step(30);
  EXPECT_FLOAT_EQ(ui().背包区域->rect.position.y, 0);
}

TEST_F(UiTest, AFingerThatStartsOnTheToolbarNeitherDragsNorIsTracked) {
  start_ui();
  const Vec2 on_bar = ui().UI区域->global_rect().center();
  const Vec2 start = cam().position;
  touch(0, on_bar, true);
  // The drag ends far above the toolbar, yet nothing moves: where the finger first touched
  // decides, not where it is now.
  drag(0, on_bar + Vec2{0, -300});
  EXPECT_EQ(cam().position, start);
  EXPECT_TRUE(cam().触摸点字典.empty());
  EXPECT_FALSE(cam().是否拖动);
}

TEST_F(UiTest, APinchZoomsWithinOneAndFour) {
  start_ui();
  touch(0, {600, 300}, true);
  touch(1, {700, 300}, true);
  EXPECT_TRUE(cam().是否双指缩放);
  drag(1, {1000, 300});  // four times as far apart
  // The fingers start 100 pixels apart and end 400 apart. From zoom 3 that asks for 12, which is
  // held at 4.
  EXPECT_FLOAT_EQ(cam().缩放比例, 4.f);
  drag(1, {605, 300});  // almost together
  // Five pixels apart asks for far less than 1, so the lower limit applies.
  EXPECT_FLOAT_EQ(cam().缩放比例, 1.f);
  step(120);
  // 缩放比例 is the zoom aimed at and changes at once; zoom follows it over the frames, hence the
  // steps before this check.
  EXPECT_NEAR(cam().zoom, 1.f, 1e-3);
}

// When one finger of a pinch lifts, the other is still down but must not start to drag, or the map
// would jump. Only a new touch after both are up drags again: 30 pixels give 10 units.
TEST_F(UiTest, AfterAPinchNoDragUntilEveryFingerHasLifted) {
  start_ui();
  touch(0, {600, 300}, true);
  touch(1, {700, 300}, true);
  touch(1, {700, 300}, false);
  const Vec2 before = cam().position;
  drag(0, {500, 200});
  EXPECT_EQ(cam().position, before);
  touch(0, {500, 200}, false);
  touch(0, {500, 200}, true);
  drag(0, {470, 200});
  EXPECT_FLOAT_EQ(cam().position.x, before.x + 10);
}

TEST_F(UiTest, LettingGoPastABoundSpringsBackThirtyPercentCappedAtForty) {
  start_ui();
  struct Case {
    // 30 % of 100 is 30, but 30 % of 200 would be 60, so the cap of 40 applies.
    float past;
    float first_push;
  } cases[] = {{100, 30}, {200, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.past);
    相机& k = cam();
    // The zoom aimed at and the shown zoom are both set, so no easing runs during the case and one
    // pixel equals one unit.
    k.缩放比例 = 1;
    k.zoom = 1;
    // Starts 500 inside the right bound, so a drag of 500 + past ends exactly past units beyond
    // it.
    k.position = {相机::右上角.x - 500, 0};
    touch(0, kMap, true);
    drag(0, kMap - Vec2{500 + c.past, 0});  // the map follows the finger: the view goes right
    ASSERT_FLOAT_EQ(k.position.x, 相机::右上角.x + c.past);
    touch(0, kMap - Vec2{500 + c.past, 0}, false);
    EXPECT_FLOAT_EQ(k.position.x, 相机::右上角.x + c.past - c.first_push);
    // Then every frame closes 30 % of what is left, never more than 40.
    const float left = c.past - c.first_push;
    step(1);
    // From 100 past, 70 is left after the release and the next frame takes 21; from 200 past, 160
    // is left and the cap allows only 40.
    EXPECT_NEAR(k.position.x, 相机::右上角.x + left - std::min(0.3f * left, 40.f), 1e-3);
    step(120);
    EXPECT_NEAR(k.position.x, 相机::右上角.x, 0.01);
  }
}

// The result is the vector to add to a position to bring it back, and zero inside. The rows put
// the bounds at x -1281 and 3765 and at y -1394 and 1394; a point exactly on a bound counts as
// inside.
TEST(CameraBoundsTest, ExcessPointsBackIntoTheBounds) {
  struct Case {
    Vec2 at, want;
  } cases[] = {
      {{0, 0}, {0, 0}},
      {{-1381, 0}, {100, 0}},
      {{3865, 0}, {-100, 0}},
      {{0, 1500}, {0, -106}},
      {{0, -1500}, {0, 106}},
      {{-1281, 1394}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(相机::超出量(c.at), c.want);
}

TEST_F(UiTest, WhileAPanelIsOpenTouchesNeitherDragNorPinch) {
  start_ui();
  // The flag alone stands for an open panel, so the test does not depend on any particular one.
  lan().进入ui = true;
  const Vec2 start = cam().position;
  touch(0, kMap, true);
  drag(0, kMap + Vec2{100, 100});
  touch(1, {900, 300}, true);
  drag(1, {1200, 300});
  EXPECT_EQ(cam().position, start);
  EXPECT_FLOAT_EQ(cam().缩放比例, 3.f);
}

TEST_F(UiTest, TheResetButtonZoomsAtOnceAndGlidesHome) {
  start_ui();
  const Vec2 home = cam().默认相机位置;
  touch(0, kMap, true);
  drag(0, kMap + Vec2{300, 0});
  touch(0, kMap + Vec2{300, 0}, false);
  // Only the zoom aimed at is changed; the steps let the shown zoom leave 3, so that the reset has
  // something to undo.
  cam().缩放比例 = 1.5f;
  step(60);
  click("相机");
  // Checked with no step after the click: the zoom is back at once, while the position needs more
  // than 15 frames and is home after 45.
  EXPECT_FLOAT_EQ(cam().zoom, 3.f);
  EXPECT_FLOAT_EQ(cam().缩放比例, 3.f);
  EXPECT_NE(cam().position, home);
  step(15);
  EXPECT_NE(cam().position, home);
  step(30);
  EXPECT_NEAR(cam().position.x, home.x, 1e-3);
  EXPECT_NEAR(cam().position.y, home.y, 1e-3);
}

TEST_F(UiTest, KeysPanAndZoomTheView) {
  start_ui();
  const Vec2 start = cam().position;
  key('d', true);
  step(60);
  key('d', false);
  // One second at 600 screen pixels per second, at zoom 3.
  EXPECT_NEAR(cam().position.x - start.x, 200, 5);
  step(10);
  const float x = cam().position.x;
  step(10);
  EXPECT_FLOAT_EQ(cam().position.x, x);  // let go: it stops
  key('e', true);
  // Each press of e multiplies by 1.25: 3 becomes 3.75, and the next press would give 4.69 but
  // stops at 4. A press of q multiplies by 0.8, so 4 becomes 3.2.
  EXPECT_FLOAT_EQ(cam().缩放比例, 3.75f);
  key('e', true);
  EXPECT_FLOAT_EQ(cam().缩放比例, 4.f);
  key('q', true);
  EXPECT_FLOAT_EQ(cam().缩放比例, 3.2f);
}

TEST_F(UiTest, HoldingSpaceDragsTheMapWithThePointerWithoutAPress) {
  start_ui();
  // The pointer is placed before Space goes down, so the drag is measured from a known point: 60
  // pixels left is 20 units right.
  move_to(kMap);
  const Vec2 start = cam().position;
  key(eng::Key::Space, true);
  key(eng::Key::Space, true);  // the key's repeat changes nothing
  move_to(kMap + Vec2{-60, 0});
  EXPECT_FLOAT_EQ(cam().position.x, start.x + 20);
  key(eng::Key::Space, false);
  move_to(kMap + Vec2{-200, 0});
  EXPECT_FLOAT_EQ(cam().position.x, start.x + 20);
  EXPECT_FALSE(lan().生成单位);  // nothing was pressed on the map
}

TEST_F(UiTest, KeysTypedIntoATextBoxLeaveTheCameraAlone) {
  start_ui();
  auto* box = ui().make_child<eng::LineEdit>("改名框");
  box->rect = {500, 300, 200, 30};
  // The focus is what keeps d and e from the camera: the same keys pan and zoom when no text box
  // holds it.
  box->grab_focus();
  const Vec2 start = cam().position;
  key('d', true);
  key('e', true);
  step(30);
  key('d', false);
  EXPECT_EQ(cam().position, start);
  EXPECT_FLOAT_EQ(cam().缩放比例, 3.f);
}

// A tab takes the focus when pressed; the keyboard camera works on at once, after every tab and
// after a button.
TEST_F(UiTest, AfterAPressOnAnyTabOrButtonTheKeysMoveTheCamera) {
  start_ui();
  // 0 to 3 are tabs; -1 stands for the button 红方.
  for (int tab : {0, 1, 2, 3, -1}) {
    SCOPED_TRACE(tab);
    if (tab >= 0) open_tab(tab);
    else click("红方");
    const Vec2 start = cam().position;
    const float zoom = cam().缩放比例;
    key('d', true);
    step(30);
    key('d', false);
    // Half a second of panning gives about 100 units at zoom 3, so 20 is a loose floor that shows
    // the key got through.
    EXPECT_GT(cam().position.x, start.x + 20);
    key('q', true);
    key('q', false);
    EXPECT_LT(cam().缩放比例, zoom);
    // 1.25 undoes the 0.8 of q, so the next round starts from the same zoom.
    key('e', true);
    key('e', false);
  }
}

TEST_F(UiTest, ALoadWithAPanelOpenLeavesTheCameraWorking) {
  start_ui();
  // Saved before the panel opens, so the load goes back to a state without one; a flag left
  // standing would block the drag below.
  ASSERT_TRUE(main()->保存());
  click("天骄榜");
  ASSERT_TRUE(lan().进入ui);
  ASSERT_TRUE(main()->加载());
  step(2);
  EXPECT_FALSE(lan().进入ui);
  const Vec2 start = cam().position;
  touch(0, kMap, true);
  drag(0, kMap + Vec2{-30, 0});
  EXPECT_FLOAT_EQ(cam().position.x, start.x + 10);
}
