// The ranged-magic school's two members and their prefabs: the core cultivator with the staff layer.
#pragma once
#include <string_view>

#include "game/units/school.h"

namespace game {

inline constexpr std::string_view k03号远程法修预制 = "已完成人物/02号人物/03号远程法修";
inline constexpr std::string_view k03_02号远程法修预制 = "已完成人物/02号人物/03_02号远程法修";

const 流派档案& 档案_03号远程法修();
const 流派档案& 档案_03_02号远程法修();

// Registers both members' prefabs.
void 注册远程法修预制体();

}  // namespace game
