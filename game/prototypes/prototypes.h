// The earlier scenes that the live world no longer reaches: their prefab keys, their registration and
// the bare scenes that hold one of them with what it needs. No spawn entry, toolbar button or part of
// the main scene names them; the headless driver and the tests place them.
#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/tree.h"

namespace game::原型 {

inline constexpr std::string_view k像素地图UI预制 = "原型/像素地图UI";
inline constexpr std::string_view k地图预制 = "原型/地图";
inline constexpr std::string_view k简易镜头预制 = "原型/简易镜头";
inline constexpr std::string_view k实验相机预制 = "原型/实验相机";
inline constexpr std::string_view k边缘相机预制 = "原型/CamerBody";
inline constexpr std::string_view k渡劫成功预制 = "原型/渡劫成功";
inline constexpr std::string_view k设定预制 = "原型/设定";
inline constexpr std::string_view k邪修预制 = "原型/邪修";
inline constexpr std::string_view k蓝方预制 = "原型/蓝方";
inline constexpr std::string_view k罡风预制 = "原型/罡风";
inline constexpr std::string_view k建筑2号预制 = "原型/建筑2号";
inline constexpr std::string_view k靶子预制 = "原型/靶子";  // the bare scenes' stand-in target

// What a world holds of them, and so what a file may (prototypes.cpp says why): of one kind, of the
// pixel map's blocks, and of them all together.
inline constexpr size_t k每种原型上限 = 2;
inline constexpr size_t k地图块上限 = 3;
inline constexpr size_t k原型合计上限 = 8;

// Every key above, in this order.
std::span<const std::string_view> 原型键();
bool 是原型键(std::string_view key);

// Registers every prototype under its key (again: nothing changes).
void 注册原型预制体();

// The bare scene of a prototype: the prototype with what it needs (a camera, the buttons it listens
// to, stand-in targets in the groups it hunts), its navigation map baked on open ground. nullptr for
// a key that is not a prototype's.
std::unique_ptr<eng::Node> 创建原型场景(std::string_view key);

// Adds a prototype to the running world at a world point, under the spawner (or the scene when there
// is none), marked to be saved with the world. nullptr for a key that is not a prototype's, and when
// the world holds already what a file may of the prototypes (of that kind, or of them all).
eng::Node* 添加原型(eng::SceneTree& tree, std::string_view key, eng::Vec2 at);

}  // namespace game::原型
