// The melee robbers: 04号近战劫修 and its skin twin 04_02号近战劫修 (spawn key 34, kind "怪物"). Robbers
// of the kind "劫修" who strike with the sword school's blow and climb its ladder, on their own swords.
#pragma once
#include <string_view>

#include "game/units/school.h"

namespace game {

inline constexpr std::string_view k04号近战劫修预制 = "已完成人物/02号人物/黄色/04号近战劫修";
inline constexpr std::string_view k04_02号近战劫修预制 = "已完成人物/02号人物/04_02号近战劫修";

const 流派档案& 档案_04号近战劫修();
const 流派档案& 档案_04_02号近战劫修();
// The robbers' swords (their start swords have no row: nothing sells, gives or restores them).
const 武器档案& 劫修剑档案();

void 注册近战劫修预制体();

}  // namespace game
