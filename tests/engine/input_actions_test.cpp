/*
 * Checks that an action is held while a bound button or key is down, first through a SceneTree's
 * dispatch, then on a bare InputActions fed by hand. Events go in one at a time and is_pressed is
 * read between them, so their order matters.
 */
#include "engine/input_actions.h"

#include <gtest/gtest.h>

#include "engine/tree.h"

using namespace eng;

namespace {

InputEvent button(MouseButton b, bool down) {
  return {.type = InputEvent::Type::MouseButton, .button = b, .pressed = down};
}

TEST(InputActions, HeldFromPressToRelease) {
  SceneTree tree;
  tree.actions().bind_button("zuo_jian", MouseButton::Left);
  EXPECT_FALSE(tree.actions().is_pressed("zuo_jian"));
  InputEvent down = button(MouseButton::Left, true);
  // Starts false, so the check after dispatch also fails if the watcher is never called.
  bool seen_held = false;
  struct Watcher : Node {
    bool* seen;
    void input(InputEvent&) override { *seen = tree()->actions().is_pressed("zuo_jian"); }
  };
  tree.set_scene(std::make_unique<Node>("scene"));
  auto* w = tree.current_scene()->make_child<Watcher>();
  w->seen = &seen_held;
  w->set_process_input(true);
  tree.dispatch_input(down);
  EXPECT_TRUE(seen_held) << "held already while its own press is handled";
  // A release, not a press: letting go on just any button's release would fail here.
  InputEvent other = button(MouseButton::Right, false);
  tree.dispatch_input(other);
  EXPECT_TRUE(tree.actions().is_pressed("zuo_jian")) << "another button changes nothing";
  InputEvent up = button(MouseButton::Left, false);
  tree.dispatch_input(up);
  EXPECT_FALSE(tree.actions().is_pressed("zuo_jian"));
}

TEST(InputActions, AnyBindingHoldsAndUnknownActionsNeverDo) {
  InputActions a;
  a.bind_button("fire", MouseButton::Left);
  a.bind_key("fire", Key::Space);
  a.bind_key("fire", Key::Space);
  EXPECT_FALSE(a.is_pressed("nothing"));
  EXPECT_FALSE(a.has_action("nothing"));
  InputEvent k{.type = InputEvent::Type::Key, .pressed = true, .key = Key::Space};
  a.feed(k);
  EXPECT_TRUE(a.is_pressed("fire"));
  // Pressed before the key is let go, so the two bindings overlap.
  a.feed(button(MouseButton::Left, true));
  k.pressed = false;
  a.feed(k);
  EXPECT_TRUE(a.is_pressed("fire")) << "the button still holds it";
  // No release of the left button was fed, so it is this call that must end the hold.
  a.release_all();
  EXPECT_FALSE(a.is_pressed("fire"));
}

TEST(InputActions, WheelNotchesAreNeverHeld) {
  InputActions a;
  a.bind_button("zoom", MouseButton::WheelUp);
  // No release follows, so a notch treated like an ordinary button would stay held.
  a.feed(button(MouseButton::WheelUp, true));
  EXPECT_FALSE(a.is_pressed("zoom"));
}

}  // namespace
