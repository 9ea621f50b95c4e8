// The demonic school's two members and their prefabs: the staff cultivator of factions six to eight.
#pragma once
#include <string_view>

#include "game/units/school.h"

namespace game {

inline constexpr std::string_view k07号远程魔修预制 = "已完成人物/02号人物/07号远程魔修";
inline constexpr std::string_view k07_02号远程魔修预制 = "已完成人物/02号人物/07_02号远程魔修";

const 流派档案& 档案_07号远程魔修();
const 流派档案& 档案_07_02号远程魔修();

// Registers both members' prefabs.
void 注册远程魔修预制体();

}  // namespace game
