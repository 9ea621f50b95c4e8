// A bare tree for the earlier scenes: a seeded world with an empty scene (or a prototype's own bare
// scene), no global state, open ground and straight paths, and the console kept off standard error.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/input.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/combat/pickups.h"
#include "game/prototypes/common.h"
#include "game/prototypes/console.h"
#include "game/prototypes/prototypes.h"

namespace proto_test {

using eng::Vec2;
namespace 原型 = game::原型;

class PrototypeWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.rng().seed(20240601);
    原型::注册原型预制体();
    game::注册拾取物预制体();
    原型::设置控制台写标准错误(false);
    原型::清空控制台记录();
    scene = static_cast<eng::Node2D*>(tree.set_scene(std::make_unique<eng::Node2D>("scene")));
  }
  void TearDown() override { 原型::设置控制台写标准错误(true); }

  // The prototype's own bare scene in place of the empty one.
  eng::Node* bare_scene(std::string_view key) {
    scene = nullptr;
    return tree.set_scene(原型::创建原型场景(key));
  }
  template <class T>
  T* add(std::string_view key, Vec2 at, eng::Node* parent = nullptr) {
    auto n = eng::instantiate_as<T>(key);
    EXPECT_TRUE(n);
    n->position = at;
    return (parent ? parent : tree.current_scene())->add_child(std::move(n));
  }
  原型::靶子* target(Vec2 at, std::initializer_list<const char*> groups, double hp = 100, int64_t 修为 = 40) {
    auto t = std::make_unique<原型::靶子>("靶子", hp, 修为);
    t->position = at;
    for (const char* g : groups) t->add_to_group(g);
    return tree.current_scene()->add_child(std::move(t));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) tree.step(1.0 / 60);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  // The pointer, in screen pixels (with no camera, screen and world are the same).
  void move_pointer(Vec2 screen) {
    eng::InputEvent ev{.type = eng::InputEvent::Type::MouseMotion, .position = screen};
    tree.dispatch_input(ev);
  }
  void button(Vec2 screen, eng::MouseButton b, bool down) {
    eng::InputEvent ev{.type = eng::InputEvent::Type::MouseButton, .position = screen, .button = b, .pressed = down};
    tree.dispatch_input(ev);
  }
  bool console_has(std::string_view line) const {
    for (const std::string& l : 原型::控制台记录())
      if (l == line) return true;
    return false;
  }

  eng::SceneTree tree;
  eng::Node2D* scene = nullptr;
};

}  // namespace proto_test
