// The cultivators' clip names by facing (0 up, 1 down, 2 left, 3 right; upward walkers show the
// right-facing clips), shared by the core's clips and the attack layers'.
#pragma once
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/animation.h"

namespace game::剪辑 {

using 朝向表 = std::array<std::string_view, 4>;
inline constexpr 朝向表 k身体移动 = {"角色身体移动右", "角色身体移动左", "角色身体移动左", "角色身体移动右"};
inline constexpr 朝向表 k走路 = {"走路动画右", "走路动画左", "走路动画左", "走路动画右"};
inline constexpr 朝向表 k祥云 = {"单位祥云动画(右)", "单位祥云动画(左)", "单位祥云动画(左)", "单位祥云动画(右)"};
inline constexpr 朝向表 k身体待机 = {"角色待机右", "角色待机左", "角色待机左", "角色待机右"};
inline constexpr 朝向表 k武器待机 = {"武器待机右动画", "武器待机左动画", "武器待机左动画", "武器待机右动画"};
inline constexpr 朝向表 k武器攻击 = {"武器攻击右动画", "武器攻击左动画", "武器攻击左动画", "武器攻击右动画"};
inline constexpr std::string_view k打坐 = "角色打坐修炼(右)";

inline std::string_view 按朝向(const 朝向表& t, int facing) {
  return t[static_cast<size_t>(std::clamp(facing, 0, 3))];
}

inline bool 有(const eng::AnimationPlayer* p, std::string_view clip) { return p && p->has_animation(clip); }

}  // namespace game::剪辑
