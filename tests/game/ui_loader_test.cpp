// The loader screen: full screen at once, the opening clip, the wait for the background work, the
// closing clip and the switch to the main scene.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/services.h"
#include "engine/tree.h"
#include "game/assembly/loader.h"

namespace {

struct LoaderWorld {
  eng::SceneTree tree;
  game::开场动画保持窗口* loader = nullptr;
  int made = 0;
  explicit LoaderWorld(std::function<void()> work, bool fail = false) {
    auto l = std::make_unique<game::开场动画保持窗口>([this, fail]() -> std::unique_ptr<eng::Node> {
      ++made;
      if (fail) return nullptr;
      return std::make_unique<eng::Node>("根节点");
    });
    l->后台加载 = std::move(work);
    loader = l.get();
    tree.set_scene(std::move(l));
  }
  // Frames until the scene is the main one (or the limit).
  int frames_until_switch(int limit) {
    for (int i = 1; i <= limit; ++i) {
      tree.step(1.0 / 60);
      if (tree.current_scene() && tree.current_scene()->name() == "根节点") return i;
    }
    return -1;
  }
};

}  // namespace

TEST(LoaderTest, GoesFullScreenAndSwitchesAfterBothClipsWhenTheWorkIsQuick) {
  eng::headless_window().set_fullscreen(false);
  LoaderWorld w([] {});
  EXPECT_TRUE(eng::headless_window().fullscreen());
  w.loader->等待后台加载();
  const int frames = w.frames_until_switch(600);
  // "发射_3" (2.4 s) then "加载完成动画" (0.6 s), and a frame or two for each wait to wake.
  EXPECT_GE(frames, 180);
  EXPECT_LE(frames, 186);
  EXPECT_EQ(w.made, 1);
}

TEST(LoaderTest, ASlowLoadHoldsTheClosingClipUntilItEnds) {
  std::atomic<bool> release{false};
  LoaderWorld w([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  for (int i = 0; i < 400; ++i) w.tree.step(1.0 / 60);
  EXPECT_EQ(w.loader->当前阶段(), game::开场动画保持窗口::阶段::加载中);
  EXPECT_EQ(w.made, 0);
  // The work ends before the next frame: how soon its thread wakes is the machine's business, not
  // the loader's, and on a busy machine it may take more than a clip's time.
  release = true;
  w.loader->等待后台加载();
  int frames = -1;
  for (int i = 1; i <= 200 && frames < 0; ++i) {
    w.tree.step(1.0 / 60);
    if (w.tree.current_scene()->name() == "根节点") frames = i;
  }
  EXPECT_GE(frames, 36);  // the closing clip still plays in full
  EXPECT_LE(frames, 40);  // and a frame or two for each wait to wake
}

TEST(LoaderTest, NothingToSwitchToLeavesTheLoaderOnScreen) {
  LoaderWorld w([] {}, true);
  w.loader->等待后台加载();
  EXPECT_EQ(w.frames_until_switch(400), -1);
  EXPECT_EQ(w.loader->当前阶段(), game::开场动画保持窗口::阶段::失败);
  EXPECT_EQ(w.tree.current_scene(), w.loader);
}

TEST(LoaderTest, TheBackdropCoversOneAndAHalfViewsAfterAResize) {
  game::开场动画 screen;
  screen.适应视图({1280, 720});
  EXPECT_GE(screen.背景->rect.size.x, 1920);
  EXPECT_GE(screen.背景->rect.size.y, 1080);
  screen.适应视图({800, 1000});
  EXPECT_FLOAT_EQ(screen.最小尺寸.x, 1200);
  EXPECT_FLOAT_EQ(screen.最小尺寸.y, 1500);
  EXPECT_GE(screen.背景->rect.size.y, 1500);
  // Centred: it overhangs every edge of the view alike.
  EXPECT_FLOAT_EQ(screen.背景->rect.position.x, (800 - screen.背景->rect.size.x) / 2);
}
