// The prefab keys of the combat objects, and their registration.
//
// Blasts of the area school: 一次性伤害场景/远程伤害2/范围1 ... 范围13, one per book (see 范围爆破表 for
// the behaviour each carries). Hazards: the keys the spawn table and the dying golden cores use.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/combat/blasts.h"

namespace game {

// ---- blasts of the area school --------------------------------------------------------------------------
inline constexpr int k范围爆破数 = 13;
std::string 范围爆破预制键(int 编号);  // "一次性伤害场景/远程伤害2/范围" + 编号, 1 ... 13
struct 范围爆破项 {
  战斗物件种类 种类;
  float 触及半径;
};
// By book tier: 练气 books a single blast, 筑基 and 金丹 group blasts, 元婴 an area burst, 化神 the
// widest group blast and the widest burst.
inline constexpr std::array<范围爆破项, k范围爆破数> 范围爆破表 = {{
    {战斗物件种类::范围单伤, 16},           // 1 分光化影刃
    {战斗物件种类::范围单伤, 16},           // 2 烁金飞刃
    {战斗物件种类::范围单伤, 18},           // 3 沉铁破甲丸
    {战斗物件种类::固定群伤, 24},           // 4 玄雷子
    {战斗物件种类::固定群伤, 24},           // 5 镇魂梭
    {战斗物件种类::固定群伤, 26},           // 6 爆炎丸
    {战斗物件种类::固定群伤_金丹元婴, 28},  // 7 龙卷
    {战斗物件种类::固定群伤_金丹元婴, 28},  // 8 焚心炉
    {战斗物件种类::固定群伤_金丹元婴, 30},  // 9 熔火金莲
    {战斗物件种类::范围法伤_金丹元婴, 28},  // 10 至阳雷
    {战斗物件种类::范围法伤_金丹元婴, 30},  // 11 大日真言轮
    {战斗物件种类::固定群伤_化神, 32},      // 12 焚道碑
    {战斗物件种类::范围法伤_化神, 32},      // 13 天陨星核
}};

// ---- shots of the staff schools ----------------------------------------------------------------------------
// 一次性伤害场景/远程伤害1/<名>: the projectiles a staff fires from the caster's own hand. Each carries
// one of the travelling variants and the element of its blast (the numbering of 范围爆破表: 1 分光化影刃
// ... 13 天陨星核), whose picture is its burst; the demonic sects' shots burn crimson. 练气 staves fire
// a single bolt, 筑基 staves an area shot, 金丹 and 元婴 staves the wider one, 化神 staves the widest.
struct 法杖飞弹项 {
  std::string_view 名;
  战斗物件种类 种类;
  int 元素;
  bool 魔修;
};
inline constexpr std::array<法杖飞弹项, 36> 法杖飞弹表 = {{
    // the ranged-magic sects
    {"未定17", 战斗物件种类::练气01, 1, false},             // 分光化影刃
    {"未定12", 战斗物件种类::练气01, 2, false},             // 烁金飞刃
    {"未定14", 战斗物件种类::练气01, 3, false},             // 沉铁破甲丸
    {"未定15", 战斗物件种类::范围法伤, 4, false},           // 玄雷子
    {"未定16", 战斗物件种类::范围法伤, 5, false},           // 镇魂梭
    {"未定20", 战斗物件种类::范围法伤, 6, false},           // 爆炎丸
    {"未定08", 战斗物件种类::范围法伤_金丹元婴, 8, false},  // 焚心炉
    {"未定09", 战斗物件种类::范围法伤_金丹元婴, 9, false},  // 熔火金莲
    {"未定05", 战斗物件种类::范围法伤_金丹元婴, 10, false}, // 至阳雷
    {"未定04", 战斗物件种类::范围法伤_金丹元婴, 11, false}, // 大日真言轮
    {"未定03", 战斗物件种类::范围法伤_化神, 12, false},     // 焚道碑
    {"未定02", 战斗物件种类::范围法伤_化神, 13, false},     // 天陨星核
    // the demonic sects
    {"未定21", 战斗物件种类::练气01, 1, true},              // 分光化影刃
    {"未定13", 战斗物件种类::练气01, 2, true},              // 烁金飞刃
    {"练气01", 战斗物件种类::练气01, 3, true},              // 沉铁破甲丸
    {"未定19", 战斗物件种类::范围法伤, 4, true},            // 玄雷子
    {"未定18", 战斗物件种类::范围法伤, 5, true},            // 镇魂梭
    {"未定07", 战斗物件种类::范围法伤, 6, true},            // 爆炎丸
    {"未定06", 战斗物件种类::范围法伤_金丹元婴, 8, true},   // 焚心炉
    {"未定11", 战斗物件种类::范围法伤_金丹元婴, 9, true},   // 熔火金莲
    {"未定10", 战斗物件种类::范围法伤_金丹元婴, 11, true},  // 大日真言轮
    {"练气02", 战斗物件种类::范围法伤_金丹元婴, 10, true},  // 至阳雷
    {"未定01", 战斗物件种类::范围法伤_化神, 12, true},      // 焚道碑
    {"筑基01", 战斗物件种类::范围法伤_化神, 13, true},      // 天陨星核
    // the evil cultivators: a single hit up to 筑基, at most four damage calls at 金丹 and 元婴, five at 化神
    {"邪远程02", 战斗物件种类::练气01, 1, true},            // 分光化影刃
    {"邪远程11", 战斗物件种类::练气01, 2, true},            // 烁金飞刃
    {"邪远程08", 战斗物件种类::练气01, 3, true},            // 沉铁破甲丸
    {"邪远程04", 战斗物件种类::练气01, 4, true},            // 玄雷子
    {"邪远程05", 战斗物件种类::练气01, 5, true},            // 镇魂梭
    {"邪远程01", 战斗物件种类::练气01, 6, true},            // 爆炎丸
    {"邪远程09", 战斗物件种类::范围法伤_金丹元婴, 8, true}, // 焚心炉
    {"邪远程03", 战斗物件种类::范围法伤_金丹元婴, 9, true}, // 熔火金莲
    {"邪远程12", 战斗物件种类::范围法伤_金丹元婴, 11, true},// 大日真言轮
    {"邪远程06", 战斗物件种类::范围法伤_金丹元婴, 10, true},// 至阳雷
    {"邪远程07", 战斗物件种类::范围法伤_化神, 12, true},    // 焚道碑
    {"邪远程10", 战斗物件种类::范围法伤_化神, 13, true},    // 天陨星核
}};
inline constexpr std::string_view k法杖飞弹目录 = "一次性伤害场景/远程伤害1/";
std::string 法杖飞弹预制键(std::string_view 名);
// The row of a prefab key, or nullptr when the key names no staff shot.
const 法杖飞弹项* 查找法杖飞弹(std::string_view 预制键);

// ---- the variants by name (for the schools that bring their own prefabs) ---------------------------------
// "一次性伤害场景/战斗物件/" + the variant's name, with the variant's own look.
std::string 战斗物件预制键(战斗物件种类 k);

// ---- hazards -----------------------------------------------------------------------------------------------
inline constexpr std::string_view k火焰预制 = "一次性伤害场景/火焰";        // spawn key 10
inline constexpr std::string_view k毒雾预制 = "一次性伤害场景/毒雾";        // 11
inline constexpr std::string_view k旱雷预制 = "一次性伤害场景/旱雷";        // 12
inline constexpr std::string_view k阴雷子预制 = "一次性伤害场景/阴雷子";    // 13
inline constexpr std::string_view k鬼火预制 = "一次性伤害场景/鬼火";        // 14
inline constexpr std::string_view k炸弹预制 = "一次性伤害场景/炸弹";        // 15
inline constexpr std::string_view k劫云预制 = "一次性伤害场景/劫云";        // 17
inline constexpr std::string_view k罡风预制 = "一次性伤害场景/新罡风";      // 29
inline constexpr std::string_view k陨星预制 = "一次性伤害场景/陨星";        // no spawn entry
inline constexpr std::string_view k劫云闪电预制 = "一次性伤害场景/劫云闪电";
inline constexpr std::string_view k自爆金丹预制 = "红色/普通修士功能性节点/自爆金丹";

// Registers every prefab above (replacing a stand-in under the same key).
void 注册战斗物件预制体();

}  // namespace game
