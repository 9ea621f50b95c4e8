// Who gets the keyboard: a text box holding the focus takes every key press and typed text, and
// nothing else sees them; any other focus leaves the keys to the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/ui.h"
#include "tests/engine/scene_fixture.h"

using namespace eng;

namespace {

// A text box standing in the world, as the rename box over a unit does.
struct WorldBox final : Node2D, TextTaker {
  using Node2D::Node2D;
  Rect2 on_screen{100, 100, 80, 20};
  std::vector<std::string> got;
  void text_input(InputEvent& ev) override {
    if (ev.type == InputEvent::Type::Key) got.push_back("key " + std::to_string(ev.key));
    else got.push_back((ev.type == InputEvent::Type::Text ? "text " : "compose ") + ev.text);
  }
  Rect2 text_rect() const override { return on_screen; }
};

// A world handler: the camera, a shortcut.
struct Listener final : Node {
  explicit Listener(WorldBox** focus_on_press) : Node("listener"), focus_on_press_(focus_on_press) {
    set_process_input(true);
  }
  std::vector<std::string> got;
  void input(InputEvent& ev) override {
    if (ev.type == InputEvent::Type::Key) got.push_back(std::string(ev.pressed ? "down " : "up ") + std::to_string(ev.key));
    if (ev.type == InputEvent::Type::Text) got.push_back("text " + ev.text);
    // A press on a unit shows its box and gives it the focus, as the rename tool does.
    if (ev.type == InputEvent::Type::MouseButton && ev.pressed && *focus_on_press_) tree()->set_focus(*focus_on_press_);
  }
  WorldBox** focus_on_press_;
};

struct Focus : SceneFixture {
  WorldBox* box = scene->make_child<WorldBox>("box");
  WorldBox* focus_on_press = nullptr;
  Listener* world = scene->make_child<Listener>(&focus_on_press);
  HeadlessWindow& window = headless_window();

  void send(InputEvent ev) { tree.dispatch_input(ev); }
  void key(int k, bool down) {
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.key = k;
    ev.pressed = down;
    send(ev);
  }
  void text(InputEvent::Type type, std::string t) {
    InputEvent ev;
    ev.type = type;
    ev.text = std::move(t);
    send(ev);
  }
  void press(Vec2 at) {
    for (bool down : {true, false}) {
      InputEvent ev;
      ev.type = InputEvent::Type::MouseButton;
      ev.button = MouseButton::Left;
      ev.pressed = down;
      ev.position = at;
      send(ev);
    }
  }
};

}  // namespace

TEST_F(Focus, ATextBoxInTheWorldTakesEveryKeyPressAndTextAndNothingElseSeesThem) {
  tree.actions().bind_key("left", 'a');
  key('a', true);  // held before the box takes the focus
  tree.set_focus(box);
  EXPECT_TRUE(window.text_input());
  EXPECT_EQ(window.text_input_rect, box->on_screen);
  key('q', true);
  text(InputEvent::Type::Compose, "qing");
  text(InputEvent::Type::Text, "青");
  key(Key::Space, true);
  key(Key::Enter, true);
  EXPECT_EQ(box->got, (std::vector<std::string>{"key 113", "compose qing", "text 青", "key 32", "key 13"}));
  // Releases go everywhere: the key held before lets go of its action.
  key('a', false);
  key('q', false);
  EXPECT_FALSE(tree.actions().is_pressed("left"));
  EXPECT_EQ(world->got, (std::vector<std::string>{"down 97", "up 97", "up 113"}));
}

TEST_F(Focus, ThePressThatShowsTheBoxKeepsItFocusedAndAPressElsewhereLetsItGo) {
  focus_on_press = box;
  press({400, 400});  // bare world: a handler gives the box the focus
  ASSERT_EQ(tree.focused_node(), box);
  focus_on_press = nullptr;
  press({110, 105});  // inside the box
  EXPECT_EQ(tree.focused_node(), box);
  EXPECT_TRUE(window.text_input());
  press({400, 400});
  EXPECT_EQ(tree.focused_node(), nullptr);
  EXPECT_FALSE(window.text_input());
  key('w', true);
  EXPECT_TRUE(box->got.empty());
  EXPECT_EQ(world->got, (std::vector<std::string>{"down 119"}));
}

TEST_F(Focus, AHiddenBoxTakesNoKeysAndLetsGoOfTheFocusByTheEndOfTheFrame) {
  tree.set_focus(box);
  box->hide();
  key('d', true);
  EXPECT_TRUE(box->got.empty());
  EXPECT_EQ(world->got, (std::vector<std::string>{"down 100"}));
  EXPECT_EQ(tree.focused_node(), nullptr);
  EXPECT_FALSE(window.text_input());

  box->show();
  tree.set_focus(box);
  box->hide();  // hidden by the world's step, no key after it
  frames(1);
  EXPECT_EQ(tree.focused_node(), nullptr);
  EXPECT_FALSE(window.text_input());

  box->show();
  tree.set_focus(box);
  box->queue_free();
  frames(1);
  EXPECT_FALSE(window.text_input()) << "a box freed while typing stops the typing";
}

// A tab bar takes the focus when pressed, but it types nothing: the keys go on to the world.
TEST_F(Focus, AFocusedControlThatTakesNoTextLeavesTheKeysToTheWorld) {
  auto* layer = scene->make_child<CanvasLayer>("UI");
  auto* tabs = layer->make_child<TabBar>("tabs");
  tabs->rect = {0, 600, 400, 30};
  tabs->add_tab("a");
  tabs->add_tab("b");
  press({300, 610});
  ASSERT_EQ(tree.focused_control(), tabs);
  EXPECT_FALSE(window.text_input());
  key('d', true);
  key('d', false);
  EXPECT_EQ(world->got, (std::vector<std::string>{"down 100", "up 100"}));
}
