// The area robbers: 05号范围劫修 and its skin twin 05_02号范围劫修 (spawn key 35, kind "怪物"). Robbers of
// the kind "劫修" who fight with the core's area blast, on their own books.
#pragma once
#include <string_view>

#include "game/units/school.h"

namespace game {

inline constexpr std::string_view k05号范围劫修预制 = "已完成人物/02号人物/05号范围劫修";
inline constexpr std::string_view k05_02号范围劫修预制 = "已完成人物/02号人物/05_02号范围劫修";

const 流派档案& 档案_05号范围劫修();
const 流派档案& 档案_05_02号范围劫修();
// The robbers' books: the start book first, then the realms' rows.
const 武器档案& 劫修书卷档案();

void 注册范围劫修预制体();

}  // namespace game
