// The evil cultivators (邪修): 06号远程邪修 and its skin twin 06_02号远程邪修 (spawn key 36, kind "怪物").
// Outlaws of their own kind "邪修", who fire the staff layer's shots and draw a quarter of a slain
// victim's reported stones into their own cultivation.
#pragma once
#include <string_view>

#include "game/units/school.h"

namespace game {

inline constexpr std::string_view k06号远程邪修预制 = "已完成人物/02号人物/06号远程邪修";
inline constexpr std::string_view k06_02号远程邪修预制 = "已完成人物/02号人物/06_02号远程邪修";

const 流派档案& 档案_06号远程邪修();
const 流派档案& 档案_06_02号远程邪修();

void 注册邪修预制体();

}  // namespace game
