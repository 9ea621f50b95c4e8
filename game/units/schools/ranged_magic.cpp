// The ranged-magic cultivators: 03号远程法修 (spawn key 1) and its skin twin 03_02号远程法修, which only
// a sect's recruitment brings. They are the core cultivator with the staff layer in place of the area
// blast: a shorter range, a staff in hand, their own skins, staves and breakthrough gains, a wander that
// does not look for a target first, health manuals that leave the cap, a flight without a log line.
//
// Index: skins, staves, the realm ladder, the two profiles.

#include "game/units/schools/ranged_magic.h"

#include <array>

#include "engine/scene_archive.h"
#include "game/units/cultivator.h"
#include "game/units/market.h"
#include "game/units/schools/area_magic.h"
#include "game/units/staff_layer.h"

namespace game {

namespace {

// ---- skins -------------------------------------------------------------------------------------------
// 03号远程法修: packs 1-9 of the 02 body, 10-15 and 16-21 of its two variants. Sheets are named
// "npc 3动画"; a few walking (and one meditating) sheets have their own names.
constexpr std::string_view k二号 = "单位图包/02人物";
constexpr std::string_view k十二号 = "苍梧翠屿图片素材/新人物素材/2号人物素材/型号1/12人物(2号变种)";
constexpr std::string_view k二十二号 = "苍梧翠屿图片素材/新人物素材/2号人物素材/型号1/22人物(2号变种)";
constexpr std::string_view k走路三 = "npc 3动画3";
constexpr std::array<皮肤包, 21> k远程法修皮肤 = {{
    {k二号, "原皮（蓝色）"},
    {k二号, "橙色", {}, k走路三},
    {k二号, "淡紫色", {}, {}, "npc 3打坐动画"},
    {k二号, "灰色"},
    {k二号, "粉色"},
    {k二号, "紫色"},
    {k二号, "红色"},
    {k二号, "绿色", {}, k走路三},
    {k二号, "黄色"},
    {k十二号, "橙色", {}, k走路三},
    {k十二号, "灰色", {}, k走路三},
    {k十二号, "紫色", {}, k走路三},
    {k十二号, "绿色", {}, k走路三},
    {k十二号, "蓝色", {}, k走路三},
    {k十二号, "黄色", {}, k走路三},
    {k二十二号, "橙色"},
    {k二十二号, "灰色", {}, k走路三},
    {k二十二号, "紫色"},
    {k二十二号, "绿色", {}, k走路三},
    {k二十二号, "蓝色"},
    {k二十二号, "黄色"},
}};

// 03_02号远程法修: three variants of the 9-2 body, under 单位图包/02人物/全部02.
constexpr std::string_view k一型 = "31人物(9-2号变种1型)", k二型 = "32人物(9-2号变种2型)", k三型 = "33人物(9-2号变种3型)";
constexpr std::array<皮肤包, 17> k远程法修二皮肤 = {{
    {k一型, "橙色"},
    {k一型, "紫色"},
    {k一型, "红色（原皮）"},
    {k一型, "绿色"},
    {k一型, "蓝色"},
    {k一型, "黄色"},
    {k二型, "橙色", {}, k走路三},
    {k二型, "紫色", {}, k走路三},
    {k二型, "红色（原皮）", {}, k走路三},
    {k二型, "绿色", {}, k走路三},
    {k二型, "蓝色", {}, k走路三},
    {k二型, "黄色", {}, k走路三},
    {k三型, "橙色", {}, k走路三},
    {k三型, "紫色", {}, k走路三},
    {k三型, "绿色", {}, k走路三},
    {k三型, "蓝色", {}, k走路三},
    {k三型, "黄色", {}, k走路三},
}};

// ---- staves ------------------------------------------------------------------------------------------
// The pictures of 法杖集合包01, and the shots they fire. The shots' names do not follow the staves'
// names, and some staves share a shot.
namespace 法杖图 {
constexpr std::string_view 分光 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖1";
constexpr std::string_view 烁金 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖3";
constexpr std::string_view 沉铁 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖2";
constexpr std::string_view 玄雷 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖5";
constexpr std::string_view 镇魂 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖15";
constexpr std::string_view 爆炎 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖4";
constexpr std::string_view 金莲 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖12";
constexpr std::string_view 焚心 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖9";
constexpr std::string_view 熔火 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖8";
constexpr std::string_view 大日 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖13";
constexpr std::string_view 真言 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖16";
constexpr std::string_view 至阳 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖19";
constexpr std::string_view 星核 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖17";
constexpr std::string_view 天陨 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖11";
constexpr std::string_view 焚道 = "苍梧翠屿图片素材/武器包/法杖/法杖集合包01/法杖20";
}  // namespace 法杖图
namespace 飞弹 {
constexpr std::string_view 分光化影刃 = "一次性伤害场景/远程伤害1/未定17";
constexpr std::string_view 烁金飞刃 = "一次性伤害场景/远程伤害1/未定12";
constexpr std::string_view 沉铁破甲丸 = "一次性伤害场景/远程伤害1/未定14";
constexpr std::string_view 玄雷子 = "一次性伤害场景/远程伤害1/未定15";
constexpr std::string_view 镇魂梭 = "一次性伤害场景/远程伤害1/未定16";
constexpr std::string_view 爆炎丸 = "一次性伤害场景/远程伤害1/未定20";
constexpr std::string_view 焚心炉 = "一次性伤害场景/远程伤害1/未定08";
constexpr std::string_view 熔火金莲 = "一次性伤害场景/远程伤害1/未定09";
constexpr std::string_view 大日真言轮 = "一次性伤害场景/远程伤害1/未定04";
constexpr std::string_view 至阳雷 = "一次性伤害场景/远程伤害1/未定05";
constexpr std::string_view 焚道碑 = "一次性伤害场景/远程伤害1/未定03";
constexpr std::string_view 天陨星核 = "一次性伤害场景/远程伤害1/未定02";
}  // namespace 飞弹

// The start staff, then the realms' staves at the shared price ladder. A market line reads "<the
// realm's words><price>购买了<staff>", a gift "天降灵宝，获得价值<price>的<staff>"; 金丹 prices name no
// 灵石 in either.
constexpr std::array<武器行, 15> k法杖表 = {{
    {"", "", "分光法杖", 0, 4, 法杖图::分光, 飞弹::分光化影刃, "", ""},
    {"练气", k中品法器, "烁金法杖", 50, 6, 法杖图::烁金, 飞弹::烁金飞刃, "50灵石", "50灵石"},
    {"练气", k上品法器, "沉铁法杖", 60, 7, 法杖图::沉铁, 飞弹::沉铁破甲丸, "60灵石", "60灵石"},
    {"筑基", k下品法器, "玄雷法杖", 200, 13, 法杖图::玄雷, 飞弹::玄雷子, "200灵石", "200灵石"},
    {"筑基", k中品法器, "镇魂法杖", 240, 14, 法杖图::镇魂, 飞弹::镇魂梭, "240灵石", "240灵石"},
    {"筑基", k上品法器, "爆炎法杖", 280, 16, 法杖图::爆炎, 飞弹::爆炎丸, "280灵石", "280灵石"},
    {"金丹", k下品法器, "金莲法杖", 800, 24, 法杖图::金莲, 飞弹::焚心炉, "800", "800"},
    {"金丹", k中品法器, "焚心法杖", 1000, 27, 法杖图::焚心, 飞弹::熔火金莲, "1000", "1000"},
    {"金丹", k上品法器, "熔火法杖", 1200, 32, 法杖图::熔火, 飞弹::熔火金莲, "1200", "1200"},
    {"元婴", k下品法器, "大日法杖", 3200, 48, 法杖图::大日, 飞弹::大日真言轮, "3200灵石", "3200灵石"},
    {"元婴", k中品法器, "真言法杖", 3400, 56, 法杖图::真言, 飞弹::大日真言轮, "3400灵石", "3400灵石"},
    {"元婴", k上品法器, "至阳法杖", 3500, 64, 法杖图::至阳, 飞弹::至阳雷, "3500灵石", "3500灵石"},
    {"化神", k下品法器, "星核法杖", 3500, 90, 法杖图::星核, 飞弹::焚道碑, "3500灵石", "3500灵石"},
    {"化神", k中品法器, "天陨法杖", 4200, 100, 法杖图::天陨, 飞弹::焚道碑, "4200灵石", "4200灵石"},
    {"化神", k上品法器, "焚道法杖", 4400, 110, 法杖图::焚道, 飞弹::天陨星核, "4400灵石", "4400灵石"},
}};

const 武器档案 k法杖档案{k法杖表, "天降灵宝，获得价值", "的", true, "，使用默认分光法杖"};

// ---- the realm ladder ---------------------------------------------------------------------------------
// The core's draws, stays and texts with gains of the school's own. 105 and 106 reach 筑基 at the first
// try with their inline gains only: no achievement, the try count untouched.
constexpr std::array<筑基行, 6> k筑基表 = {{
    {18, 5, 18, 48},
    {24, 4, 18, 48},
    {37, 3, 18, 48},
    {63, 2, 18, 48},
    {105, 0, 22, 58},
    {106, 0, 24, 58},
}};
constexpr std::array<突破行, 6> k金丹表 = {{
    {18, 20, 成功于({0}), 1, 1, 600, 加攻(27), 0, true},
    {24, 16, 成功于({0, 2}), 1, 1, 600, 加攻(27), 0, true},
    {37, 8, 成功于({0, 2, 3, 4}), 1, 1, 600, 加攻(27)},
    {63, 8, 成功于({0, 2, 3, 4, 5, 6}), 1, 1, 600, 设攻(28, 32)},
    {105, 4, 成功于({0, 1, 2, 3}), 1, 永不, 100, 设攻(32, 34)},
    {106, 0, 成功于({0}), 1, 永不, 0, 设攻(34, 40)},
}};
constexpr std::array<突破行, 6> k元婴表 = {{
    {18, 40, 成功于({0}), 1, 40, 0, 加攻(58), 0, true},
    {24, 32, 成功于({0, 1}), 2, 32, 0, 加攻(58), 0, true},
    {37, 8, 成功于({0, 1, 2}), 3, 8, 0, 加攻(58)},
    {63, 6, 成功于({0, 2, 3, 4}), 1, 1, 200, 设攻(62, 64)},
    {105, 4, 成功于({0, 2, 3}), 4, 4, 100, 设攻(64, 68)},
    {106, 4, 成功于({0, 2, 3}), 4, 4, 100, 设攻(70, 72)},
}};
constexpr std::array<突破行, 6> k化神表 = {{
    {18, 80, 成功于({0}), 1, 80, 0, 加攻(115), 390, true},
    {24, 64, 成功于({0}), 1, 64, 0, 加攻(115), 390, true},
    {37, 30, 成功于({0}), 1, 30, 0, 加攻(115), 390, true},
    {63, 14, 成功于({0}), 2, 14, 1000, 设攻(115, 125), 390},
    {105, 3, 成功于({0}), 2, 3, 500, 设攻(120, 130), 500},
    {106, 3, 成功于({0}), 2, 3, 400, 设攻(125, 130), 550},
}};

const 突破档案& 法修突破档案() {
  static const 突破档案 d = [] {
    突破档案 a = 核心突破档案();
    a.筑基表 = k筑基表;
    a.金丹表 = k金丹表;
    a.元婴表 = k元婴表;
    a.化神表 = k化神表;
    a.金丹血量 = 95;
    a.直入筑基得成就 = false;
    return a;
  }();
  return d;
}

}  // namespace

const 流派档案& 档案_03号远程法修() {
  static const 流派档案 p = [] {
    流派档案 a = 档案_01号范围法修();  // the core cultivator's names and titles
    a.名称 = "03号远程法修";
    a.预制键 = k03号远程法修预制;
    a.生成键 = 1;
    a.攻击范围 = 80;
    a.当前武器名称 = "分光法杖";
    a.武器路径 = 飞弹::分光化影刃;
    a.武器攻击力值 = 4;
    a.武器 = &k法杖档案;
    a.突破 = &法修突破档案();
    a.玄铁矿.日志 = "于玄铁矿脉采得灵矿，炼化得160灵石，其中80灵石上缴宗门执事，80灵石自留囊中。";
    a.逃跑记日志 = false;
    a.功法加血上限 = false;
    a.闲逛先寻敌 = false;
    a.皮肤包表 = k远程法修皮肤;
    a.皮肤根 = "";
    a.皮肤文件 = "npc 3动画";
    a.攻击 = &法杖();
    return a;
  }();
  return p;
}

const 流派档案& 档案_03_02号远程法修() {
  static const 流派档案 p = [] {
    流派档案 a = 档案_03号远程法修();
    a.名称 = "03_02号远程法修";
    a.预制键 = k03_02号远程法修预制;
    a.皮肤包表 = k远程法修二皮肤;
    a.皮肤根 = "单位图包/02人物/全部02/";
    return a;
  }();
  return p;
}

void 注册远程法修预制体() {
  注册修士预制体(档案_03号远程法修(), art::SkinSet::RangedMagic);
  注册修士预制体(档案_03_02号远程法修(), art::SkinSet::RangedMagicTwin);
}

}  // namespace game
