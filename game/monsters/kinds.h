// The monster kinds: their prefab keys and profiles.
#pragma once
#include <string_view>

namespace game {

// A declaration is enough for functions that return references; code that reads a profile's fields
// needs monster.h.
struct 怪物档案;

// Profiles store these as views without copying, which holds because the text is a literal.
inline constexpr std::string_view k紫翼蝠妖预制 = "已完成人物/怪物单位/怪物01";
inline constexpr std::string_view k海渊之主预制 = "已完成人物/怪物单位/怪物03";
inline constexpr std::string_view k三昧妖神预制 = "已完成人物/怪物单位/怪物05";
inline constexpr std::string_view k龙鳞力士预制 = "已完成人物/怪物单位/怪物02";
inline constexpr std::string_view k炎钳魔预制 = "已完成人物/怪物单位/怪物02待定";
inline constexpr std::string_view k燃火妖尊预制 = "已完成人物/怪物单位/怪物04";
inline constexpr std::string_view k磐岗巨灵预制 = "已完成人物/怪物单位/怪物06";

const 怪物档案& 紫翼蝠妖档案();
const 怪物档案& 海渊之主档案();
const 怪物档案& 三昧妖神档案();
const 怪物档案& 龙鳞力士档案();
const 怪物档案& 炎钳魔档案();
const 怪物档案& 磐岗巨灵档案();
const 怪物档案& 燃火妖尊档案();

}  // namespace game
