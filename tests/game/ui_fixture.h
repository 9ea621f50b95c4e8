// The world with this area's interface in it: the UI layer, the camera and the prefabs installed into
// the world builder for the test (and the builder's makers put back afterwards), a fresh data folder,
// a fixed seed. Presses reach the controls through the tree's own input path, as a player's do.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/input.h"
#include "engine/services.h"
#include "engine/ui/ui.h"
#include "game/assembly/install.h"
#include "game/ui/ui_layer.h"
#include "game/world/player_camera.h"
#include "game/world/yin.h"
#include "world_fixture.h"

class UiTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    saved_parts_ = game::部件工厂();
    game::部件工厂() = {};
    game::安装界面部件();
  }
  void TearDown() override {
    WorldTest::TearDown();
    game::部件工厂() = saved_parts_;
  }
  // Builds the world and runs its first frame (the sliders are set up at its end).
  void start_ui(uint64_t seed = 20240601) {
    start(seed);
    step(1);
  }

  game::IU& ui() const { return *game::IU::当前(); }
  game::相机& cam() const { return *dynamic_cast<game::相机*>(eng::current_camera(*tree_)); }
  game::Yin& yin() const { return *game::Yin::instance(); }
  eng::Control& control(std::string_view name) const {
    eng::Control* c = ui().控件(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }

  void send(eng::InputEvent ev) { tree_->dispatch_input(ev); }
  void move_to(eng::Vec2 p) {
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::MouseMotion;
    ev.position = p;
    send(ev);
  }
  void mouse(eng::Vec2 p, bool down, eng::MouseButton b = eng::MouseButton::Left) {
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::MouseButton;
    ev.position = p;
    ev.button = b;
    ev.pressed = down;
    send(ev);
  }
  // A left click on the middle of a control: the pointer moves there, presses and lets go.
  void click(std::string_view name) {
    const eng::Vec2 at = control(name).global_rect().center();
    move_to(at);
    mouse(at, true);
    mouse(at, false);
  }
  void hover(std::string_view name) { move_to(control(name).global_rect().center()); }
  void open_tab(int i) {
    const eng::Vec2 at = ui().选项卡->tab_rect(i).center();
    move_to(at);
    mouse(at, true);
    mouse(at, false);
  }
  void touch(int finger, eng::Vec2 p, bool down) {
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::Touch;
    ev.finger = finger;
    ev.position = p;
    ev.pressed = down;
    send(ev);
  }
  void drag(int finger, eng::Vec2 p) {
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::Drag;
    ev.finger = finger;
    ev.position = p;
    send(ev);
  }
  void key(int code, bool down) {
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::Key;
    ev.key = code;
    ev.pressed = down;
    send(ev);
  }
  std::string hint_word() const { return static_cast<eng::Label&>(control("按钮信息词标签")).text; }
  std::string hint_box() const { return static_cast<eng::Label&>(control("按钮信息提示标签")).text; }
  bool hint_box_shown() const { return control("按钮信息提示框").is_visible_in_tree(); }

  game::主场景部件工厂 saved_parts_;
};
