// The sword school (剑修, spawn key 0): three members, 红方备份, 02_02号近战剑修 and 02_03号近战剑修, and
// their prefabs.
#pragma once
#include <array>
#include <string_view>

#include "game/units/school.h"

namespace game {

inline constexpr std::string_view k剑修预制 = "已完成人物/02号人物/黄色/02号人物(黄色)";  // 红方备份
inline constexpr std::string_view k02_02号剑修预制 = "已完成人物/02号人物/02_02号人物(黄色)";
inline constexpr std::string_view k02_03号剑修预制 = "已完成人物/02号人物/02_03号人物(黄色)";

// What a sword sect recruits, each with equal chances (`近战单位列表`).
inline constexpr std::array<std::string_view, 3> k近战单位列表 = {k剑修预制, k02_02号剑修预制, k02_03号剑修预制};

const 流派档案& 档案_红方备份();
const 流派档案& 档案_02_02号近战剑修();
const 流派档案& 档案_02_03号近战剑修();

// The sword school's ladder (the melee robbers climb it too).
const 突破档案& 剑修突破();

// The sword table.
std::span<const 武器行> 剑修武器表();

// Registers the three members' prefabs and skins.
void 注册剑修预制体();

}  // namespace game
