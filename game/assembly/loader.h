// The program's first screen. `开场动画保持窗口` switches the window to full screen, paints the
// world's pictures and sounds on a background thread behind its opening animation ("发射_3"), and
// once both are done plays its closing animation ("加载完成动画") and hands the window to the main
// scene. The opening screen `开场动画` is the ink-wash picture behind it, always covering the screen.
//
// The main scene itself is built on the main thread at the switch: nodes belong to the tree's thread,
// while the long part of a start, the painting, is what the background thread takes.
#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/control.h"
#include "engine/ui/panel.h"

namespace game {

// `开场动画`: the opening screen's picture, at least 1.5 times the view in each direction, its
// proportions kept by its width and centred.
class 开场动画 : public eng::Control {
 public:
  开场动画();
  void ready() override;
  void process(double dt) override;
  // Sets the picture's least size for a view of this size.
  void 适应视图(eng::Vec2 视图);
  eng::TextureRect* 背景 = nullptr;
  eng::Vec2 最小尺寸;

 private:
  eng::Vec2 view_;
};

class 开场动画保持窗口 : public eng::Control {
 public:
  using 场景工厂 = std::function<std::unique_ptr<eng::Node>()>;
  // Without a factory the scene is made from the prefab named by `游戏内容场景路径`.
  explicit 开场动画保持窗口(场景工厂 make = nullptr);
  ~开场动画保持窗口() override;

  std::string 游戏内容场景路径 = "根节点";  // saved: what is loaded and switched to
  // The background work; by default every picture and sound of the game.
  std::function<void()> 后台加载;

  void ready() override;
  void process(double dt) override;
  void saved_fields(eng::FieldArchive& ar) override;

  enum class 阶段 { 加载中, 收尾, 已切换, 失败 };
  阶段 当前阶段() const { return stage_; }
  // Blocks until the background work has ended (a headless start that must not race its thread).
  void 等待后台加载();
  eng::AnimationPlayer* 发射光球 = nullptr;

 private:
  eng::Task<> run();
  bool load_done() const;
  // The title and the curtain cover the view, which changes once the window has gone full screen.
  void 适应视图(eng::Vec2 v);
  场景工厂 make_;
  eng::Vec2 view_;
  std::future<void> work_;
  eng::Task<> task_;
  阶段 stage_ = 阶段::加载中;
};

// The loader of a program start: it enters the shipped world (the main scene as the world builder
// makes it) once its clips and the painting are done.
std::unique_ptr<开场动画保持窗口> 创建开场画面();

}  // namespace game
