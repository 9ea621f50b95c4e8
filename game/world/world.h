// The whole world, built one way for the game, the headless driver and the tests: the global
// singletons (Lan, Yin, Lod and the navigation map) under the tree's root, then the main scene 根节点
// with the shipped map.
//
// Parts of the main scene that belong to other areas of the game (the UI layer, the spawner, the
// camera) are made by replaceable factories. Until an area brings its own, a small stand-in answers
// for it: the stand-in UI layer carries the labels and players the main scene shows its words on and
// reads the new-game file at start-up; the stand-in spawner sends the birds.
#pragma once
#include <functional>
#include <memory>

#include "engine/tree.h"
#include "engine/ui/label.h"
#include "game/units/contracts.h"
#include "game/world/main_scene.h"

namespace game {

class Lan;
class Lod;
class Yin;
class 世界导航;

// ---- building the world -------------------------------------------------------------------------

struct 世界 {
  eng::SceneTree* tree = nullptr;
  Lan* lan = nullptr;
  Yin* yin = nullptr;
  Lod* lod = nullptr;
  世界导航* 导航 = nullptr;
  主场景* main = nullptr;  // the first main scene (a load replaces it: ask 当前主场景())
};

// Adds the singletons to `tree` and enters the shipped world, as a program start does.
世界 构建世界(eng::SceneTree& tree);

// One step of the world as the frame loop makes it: a fixed step, then a drawn frame counted for Lod.
void 世界步进(eng::SceneTree& tree, double dt = 1.0 / 60.0);

// Every prefab of the world frame (monster, bird, clouds, shadows, the floating number). Areas that
// bring the real thing register their prefab under the same key afterwards.
void 注册世界预制体();

// The main scene with its parts and empty map layers: what a load fills from the save.
std::unique_ptr<主场景> 创建主场景骨架();
// The scene as shipped: the skeleton with the shipped map painted.
std::unique_ptr<主场景> 创建出厂主场景();

// Makers of the parts other areas own; null members fall back to the stand-ins below.
struct 主场景部件工厂 {
  std::function<std::unique_ptr<eng::Node>()> UI;          // named "UI"
  std::function<std::unique_ptr<eng::Node2D>()> 单位根节点;  // named "单位根节点", at the origin
  std::function<std::unique_ptr<eng::Node2D>()> 相机;        // named "Camera2D"
};
主场景部件工厂& 部件工厂();

// ---- stand-ins ----------------------------------------------------------------------------------

// The UI layer as far as the world frame needs it: the hint word, the close-all button's player, the
// news banner; at start-up it reads the new-game file and puts back the year it saved.
class 临时界面层 : public eng::CanvasLayer, public 排行接收者, public 时间定时接收者, public 最强修士小报接收者 {
 public:
  临时界面层();
  int 年份副本 = 1;  // saved: the year, put back into the global state at start-up

  void saved_fields(eng::FieldArchive& ar) override;
  void ready() override;
  void 接收单位信息数组(const std::string& 角色名, const std::string& 当前门派, double 单位战斗力) override {}
  void _on_时间定时_timeout() override;
  void _on_最强修士小报定时_timeout() override {}
};

// The spawner as far as the world frame needs it: the parent of everything placed, and the birds.
class 临时单位根节点 : public eng::Node2D, public 飞鸟定时接收者 {
 public:
  临时单位根节点();
  void ready() override;
  void _on_飞鸟定时_timeout() override { 生成飞鸟(1); }
  void 生成飞鸟(int 数量);
};

}  // namespace game
