// The whole world, built one way for the game, the headless driver and the tests: the global
// singletons (Lan, Yin, Lod and the navigation map) under the tree's root, then the main scene 根节点
// with the shipped map.
//
// Parts of the main scene that belong to other areas of the game (the UI layer, the spawner, the
// camera) are made by factories those areas fill in (game/assembly/install.h); a test may put its own.
#pragma once
#include <functional>
#include <memory>

#include "engine/tree.h"
#include "game/world/contracts.h"
#include "game/assembly/main_scene.h"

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

// Adds the singletons to `tree` and enters the shipped world. The game starts on the opening screen
// (`开场画面`), which paints the pictures behind its animation and then switches to the shipped
// world; the headless driver and the tests enter the world at once.
世界 构建世界(eng::SceneTree& tree, bool 开场画面 = false);

// One step of the world as the frame loop makes it: a fixed step, then a drawn frame counted for Lod.
void 世界步进(eng::SceneTree& tree, double dt = 1.0 / 60.0);

// Every prefab of the world frame (monster, bird, clouds, shadows, the floating number). Areas that
// bring the real thing register their prefab under the same key afterwards.
void 注册世界预制体();

// The main scene with its parts and empty map layers: what a load fills from the save.
std::unique_ptr<主场景> 创建主场景骨架();
// The scene as shipped: the skeleton with the shipped map painted.
std::unique_ptr<主场景> 创建出厂主场景();

// Makers of the parts other areas own; null members fall back to the game's own.
struct 主场景部件工厂 {
  std::function<std::unique_ptr<eng::Node>()> UI;          // named "UI"
  std::function<std::unique_ptr<eng::Node2D>()> 单位根节点;  // named "单位根节点", at the origin
  std::function<std::unique_ptr<eng::Node2D>()> 相机;        // named "Camera2D"
};
主场景部件工厂& 部件工厂();

}  // namespace game
