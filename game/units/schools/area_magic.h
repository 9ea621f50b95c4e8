// The area-magic school's two members and their prefabs.
#pragma once
#include <string_view>

#include "game/units/school.h"

namespace game {

inline constexpr std::string_view k01号范围法修预制 = "已完成人物/02号人物/01号范围法修";
inline constexpr std::string_view k01_02号范围法修预制 = "已完成人物/02号人物/01_02号范围法修";

const 流派档案& 档案_01号范围法修();
const 流派档案& 档案_01_02号范围法修();

// Registers both members' prefabs, and the stand-in blasts while the weapons' own are missing.
void 注册范围法修预制体();

}  // namespace game
