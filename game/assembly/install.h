// What this area of the game hands the world builder: the UI layer and the camera of the main
// scene, the prefabs of the clouds, the tree shadows, the floating damage number and the click ripple,
// and the program-long sound nodes (the music and the click feedback).
#pragma once
#include "engine/tree.h"

namespace game {

// Sets the world builder's factories for the UI layer and the camera (unless another maker was set
// already) and registers the prefabs. Safe to call more than once.
void 安装界面部件();
// Adds the music and the click feedback under the tree's root, beside Lan and Yin.
void 添加界面单例(eng::SceneTree& tree);

}  // namespace game
