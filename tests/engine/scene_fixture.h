// A scene tree holding an empty scene, stepped by whole frames at 60 a second: the ground the clip,
// tween and task tests stand their nodes on.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/tree.h"

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  void frames(int n) {
    for (int i = 0; i < n; ++i) tree.step(kFrame);
  }

  eng::SceneTree tree;
  eng::Node* scene = tree.set_scene(std::make_unique<eng::Node>("scene"));
};
