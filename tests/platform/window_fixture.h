// A real window lent to the world as its services, and a data folder of the test's own (removed
// afterwards). A test skips when no window can be opened. WorldWindowTest adds the shipped world,
// stepped as the game steps it with the window's events.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/assembly/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"

// Lets the window system deliver what a window call set off (a resize, a switch to full screen);
// true once `done` holds. On a busy machine the X server may take its time, so the wait is for the
// state itself, given up only after a generous half minute.
inline bool pump_until(plat::SdlPlatform& platform, const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<eng::InputEvent> events;
  while (!done() && std::chrono::steady_clock::now() < give_up) {
    platform.poll(events);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// A left press and release at a screen point, handed to the tree as the window would hand it (the
// pointer moves there first).
inline void click_at(eng::SceneTree& tree, eng::Vec2 screen) {
  eng::InputEvent ev;
  ev.type = eng::InputEvent::Type::MouseMotion;
  ev.position = screen;
  tree.dispatch_input(ev);
  ev.type = eng::InputEvent::Type::MouseButton;
  ev.button = eng::MouseButton::Left;
  ev.pressed = true;
  tree.dispatch_input(ev);
  ev.pressed = false;
  ev.handled = false;
  tree.dispatch_input(ev);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    platform_ = plat::SdlPlatform::create({}, &why);
    if (!platform_) GTEST_SKIP() << why;
    eng::set_services({&platform_->window(), &platform_->canvas(), &platform_->audio()});
    dir_ = (std::filesystem::temp_directory_path() / "qp-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir_.data()), nullptr);
    setenv("QINGPING_DATA_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    eng::set_services({});
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  // One frame of `tree` drawn through `cam` and read back, in the surface's pixels.
  eng::Image shot(eng::SceneTree& tree, const eng::Camera2D* cam, eng::DrawWalk how = {}) {
    eng::Canvas& c = platform_->canvas();
    c.begin_frame(eng::Color::rgba8(24, 32, 40));
    eng::draw_tree(tree, c, cam, how);
    eng::Image img = platform_->sdl_canvas().read_pixels({{0, 0}, platform_->sdl_canvas().view().output});
    c.end_frame();
    return img;
  }
  const plat::View& view() const { return platform_->sdl_canvas().view(); }

  std::unique_ptr<plat::SdlPlatform> platform_;
  std::string dir_;
};

class WorldWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    tree_.reset();
    WindowTest::TearDown();
  }
  // The shipped world, made with the given seed (call after WindowTest::SetUp).
  void build(uint64_t seed) {
    tree_ = std::make_unique<eng::SceneTree>();
    tree_->rng().seed(seed);
    game::构建世界(*tree_);
  }
  // One frame's step as the game takes it: the window's events into the world, then the step.
  void step_with_events() {
    std::vector<eng::InputEvent> events;
    platform_->poll(events);
    for (auto& ev : events) tree_->push_input(std::move(ev));
    game::世界步进(*tree_);
  }
  // The world's camera, fitted to the surface.
  eng::Camera2D* camera() {
    eng::Camera2D* cam = eng::current_camera(*tree_);
    if (cam) cam->viewport_size = platform_->canvas().surface_size();
    return cam;
  }
  // A press and release queued where a logical point of the surface is shown, as SDL reports a click.
  void queue_press(eng::Vec2 logical) { platform_->queue_click(view().to_window(logical)); }

  std::unique_ptr<eng::SceneTree> tree_;
};
