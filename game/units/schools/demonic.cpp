// The demonic cultivators: 07号远程魔修 (spawn key 37) and its twin 07_02号远程魔修, which only a demonic
// hall's recruitment brings. They are the ranged-magic cultivator of the demonic sects: the staff layer,
// the sect stance over all eight factions, a cheaper and shorter-lived ladder (900 up to 22000), staves
// of their own, other ore shares, and idle and wander lines of the demonic way. Their wander looks for
// a target first, as the core's does. The twin differs in its skins, its start staff's name and the
// words of the restore's diagnostic line.
//
// Index: skins, staves, the realm ladder, the two profiles.

#include "game/units/schools/demonic.h"

#include <array>

#include "game/units/cultivator.h"
#include "game/units/market.h"
#include "game/units/schools/ranged_magic.h"

namespace game {

namespace {

// ---- skins ---------------------------------------------------------------------------------------------
constexpr std::string_view k五号 = "05人物", k十五号 = "15人物(5号变种)", k二十五号 = "25人物(5号变种)";
constexpr std::array<皮肤包, 19> k魔修皮肤 = {{
    {k五号, "棕色"},       {k五号, "灰色"},     {k五号, "粉色"},         {k五号, "蓝色"},
    {k五号, "黄色"},       {k十五号, "橙色"},   {k十五号, "深蓝色"},     {k十五号, "灰色"},
    {k十五号, "紫色"},     {k十五号, "红色（原皮）"}, {k十五号, "绿色"}, {k十五号, "蓝色"},
    {k十五号, "黄色"},     {k二十五号, "橙色"}, {k二十五号, "灰色"},     {k二十五号, "紫色"},
    {k二十五号, "绿色"},   {k二十五号, "蓝色"}, {k二十五号, "黄色"},
}};
// The twin: pack k and pack k + 6 are the two bodies in one colour.
constexpr std::string_view k一型 = "40人物(7-5号变种1型)", k三型 = "42人物(7-5号变种3型)";
constexpr std::array<皮肤包, 12> k魔修二皮肤 = {{
    {k一型, "灰色"}, {k一型, "紫色"}, {k一型, "红色（原皮）"}, {k一型, "绿色"}, {k一型, "蓝色"}, {k一型, "黄色"},
    {k三型, "灰色"}, {k三型, "紫色"}, {k三型, "红色（原皮）"}, {k三型, "绿色"}, {k三型, "蓝色"}, {k三型, "黄色"},
}};

// ---- staves -----------------------------------------------------------------------------------------------
namespace 法杖图 {
constexpr std::string_view 分光 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖22";
constexpr std::string_view 烁金 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖26";
constexpr std::string_view 沉铁 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖31";
constexpr std::string_view 玄雷 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖32";
constexpr std::string_view 镇魂 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖30";
constexpr std::string_view 爆炎 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖34";
constexpr std::string_view 金莲 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖35";
constexpr std::string_view 焚心 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖29";
constexpr std::string_view 熔火 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖28";
constexpr std::string_view 大日 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖27";
constexpr std::string_view 真言 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖25";
constexpr std::string_view 至阳 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖33";
constexpr std::string_view 星核 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖24";
constexpr std::string_view 天陨 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖21";
constexpr std::string_view 焚道 = "苍梧翠屿图片素材/武器包/法杖/分类2/法杖23";
}  // namespace 法杖图
namespace 飞弹 {
constexpr std::string_view 分光化影刃 = "一次性伤害场景/远程伤害1/未定21";
constexpr std::string_view 烁金飞刃 = "一次性伤害场景/远程伤害1/未定13";
constexpr std::string_view 沉铁破甲丸 = "一次性伤害场景/远程伤害1/练气01";
constexpr std::string_view 玄雷子 = "一次性伤害场景/远程伤害1/未定19";
constexpr std::string_view 镇魂梭 = "一次性伤害场景/远程伤害1/未定18";
constexpr std::string_view 爆炎丸 = "一次性伤害场景/远程伤害1/未定07";
constexpr std::string_view 焚心炉 = "一次性伤害场景/远程伤害1/未定06";
constexpr std::string_view 熔火金莲 = "一次性伤害场景/远程伤害1/未定11";
constexpr std::string_view 大日真言轮 = "一次性伤害场景/远程伤害1/未定10";
constexpr std::string_view 至阳雷 = "一次性伤害场景/远程伤害1/练气02";
constexpr std::string_view 焚道碑 = "一次性伤害场景/远程伤害1/未定01";
constexpr std::string_view 天陨星核 = "一次性伤害场景/远程伤害1/筑基01";
}  // namespace 飞弹

// The restore knows "榆木法杖" (the twin's start staff) and the realms' staves; "暗星法杖", the first
// member's start staff, is not in it, so its restore writes the diagnostic line and shows 法杖分光 all
// the same. Market lines price with "作价…灵石" (金丹: the bare number), gifts with "价值…灵石的".
constexpr std::array<武器行, 15> k魔修法杖表 = {{
    {"", "", "榆木法杖", 0, 4, 法杖图::分光, 飞弹::分光化影刃, "", ""},
    {"练气", k中品法器, "碧毒法杖", 50, 7, 法杖图::烁金, 飞弹::烁金飞刃, "作价50灵石", "50灵石"},
    {"练气", k上品法器, "风刃法杖", 60, 8, 法杖图::沉铁, 飞弹::沉铁破甲丸, "作价60灵石", "60灵石"},
    {"筑基", k下品法器, "鸩毒法杖", 200, 14, 法杖图::玄雷, 飞弹::玄雷子, "作价200灵石", "200灵石"},
    {"筑基", k中品法器, "幽冥法杖", 240, 15, 法杖图::镇魂, 飞弹::镇魂梭, "作价240灵石", "240灵石"},
    {"筑基", k上品法器, "炎魔法杖", 280, 17, 法杖图::爆炎, 飞弹::爆炎丸, "作价280灵石", "280灵石"},
    {"金丹", k下品法器, "业火法杖", 800, 25, 法杖图::金莲, 飞弹::焚心炉, "800", "800灵石"},
    {"金丹", k中品法器, "灾厄法杖", 1000, 28, 法杖图::焚心, 飞弹::熔火金莲, "1000", "1000灵石"},
    {"金丹", k上品法器, "天灾法杖", 1200, 34, 法杖图::熔火, 飞弹::熔火金莲, "1200", "1200灵石"},
    {"元婴", k下品法器, "阴雷法杖", 3200, 50, 法杖图::大日, 飞弹::大日真言轮, "作价3200灵石", "3200灵石"},
    {"元婴", k中品法器, "阳雷法杖", 3400, 58, 法杖图::真言, 飞弹::大日真言轮, "作价3400灵石", "3400灵石"},
    {"元婴", k上品法器, "噬魂法杖", 3500, 67, 法杖图::至阳, 飞弹::至阳雷, "作价3500灵石", "3500灵石"},
    {"化神", k下品法器, "阴煞法杖", 3500, 94, 法杖图::星核, 飞弹::焚道碑, "作价3500灵石", "3500灵石"},
    {"化神", k中品法器, "天煞法杖", 4200, 105, 法杖图::天陨, 飞弹::焚道碑, "作价4200灵石", "4200灵石"},
    {"化神", k上品法器, "九幽法杖", 4400, 115, 法杖图::焚道, 飞弹::天陨星核, "作价4400灵石", "4400灵石"},
}};
const 武器档案 k魔修法杖档案{k魔修法杖表, "天降灵宝，获得价值", "的", true, "，使用默认榆木法杖"};
const 武器档案 k魔修二法杖档案{k魔修法杖表, "天降灵宝，获得价值", "的", true, "，使用默认分光法杖"};

// ---- the realm ladder -----------------------------------------------------------------------------------
// Lower thresholds and lifespans than the core's, more 筑基 tries, wider draws in most rows.
constexpr std::array<筑基行, 6> k筑基表 = {{
    {18, 6, 19, 48},
    {24, 5, 19, 48},
    {37, 4, 19, 48},
    {63, 3, 19, 48},
    {105, 0, 24, 58},
    {106, 0, 26, 58},
}};
constexpr std::array<突破行, 6> k金丹表 = {{
    {18, 22, 成功于({0}), 1, 1, 600, 加攻(29), 0, true},
    {24, 18, 成功于({0, 2}), 1, 1, 600, 加攻(29), 0, true},
    {37, 9, 成功于({0, 2, 3, 4}), 1, 1, 600, 加攻(29)},
    {63, 9, 成功于({0, 2, 3, 4, 5, 6}), 1, 1, 600, 设攻(30, 32)},
    {105, 5, 成功于({0, 1, 2, 3}), 1, 永不, 100, 设攻(34, 36)},
    {106, 2, 成功于({0, 1, 2}), 1, 永不, 0, 设攻(38, 40)},
}};
constexpr std::array<突破行, 6> k元婴表 = {{
    {18, 44, 成功于({0}), 1, 44, 0, 加攻(60), 0, true},
    {24, 35, 成功于({0, 1}), 2, 35, 0, 加攻(60), 0, true},
    {37, 9, 成功于({0, 1, 2}), 3, 9, 0, 加攻(60)},
    {63, 7, 成功于({0, 2, 3, 4}), 1, 1, 200, 设攻(64, 66)},
    {105, 5, 成功于({0, 2, 3}), 4, 5, 100, 设攻(66, 68)},
    {106, 5, 成功于({0, 2, 3}), 4, 5, 100, 设攻(70, 72)},
}};
constexpr std::array<突破行, 6> k化神表 = {{
    {18, 88, 成功于({0}), 1, 88, 0, 加攻(120), 390, true},
    {24, 70, 成功于({0}), 1, 70, 0, 加攻(120), 390, true},
    {37, 33, 成功于({0}), 1, 33, 0, 加攻(120), 390, true},
    {63, 15, 成功于({0}), 2, 15, 1000, 设攻(120, 125), 390},
    {105, 4, 成功于({0}), 2, 4, 500, 设攻(125, 130), 500},
    {106, 4, 成功于({0}), 2, 4, 400, 设攻(125, 130), 550},
}};

const 突破档案& 魔修突破档案() {
  static const 突破档案 d = [] {
    突破档案 a = 核心突破档案();
    a.瓶颈 = {900, 2700, 5400, 11000, 22000};
    a.加寿命 = {120, 135, 180, 350};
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

constexpr std::array<std::string_view, 1> k搜寻日志 = {"四处搜寻修炼资源"};

}  // namespace

const 流派档案& 档案_07号远程魔修() {
  static const 流派档案 p = [] {
    流派档案 a = 档案_03号远程法修();  // the staff layer, the staff school's flight and manuals
    a.名称 = "07号远程魔修";
    a.预制键 = k07号远程魔修预制;
    a.生成键 = 37;
    a.攻击力 = 9;
    a.当前武器名称 = "暗星法杖";
    a.武器路径 = 飞弹::分光化影刃;
    a.武器 = &k魔修法杖档案;
    a.突破 = &魔修突破档案();
    a.寿命上限 = 90;
    a.寿命范围 = {80, 90};
    a.破阶丹加成 = 4;
    a.裁剪区域 = {2, 6, 28, 32};
    a.闲逛先寻敌 = true;
    a.游玩日志 = k搜寻日志;
    a.游玩状态 = "正在搜寻";
    a.发呆状态 = "正在感悟";
    a.发呆日志 = "感悟了魔道道法";
    a.玄铁矿 = {110, 50, "于玄铁矿脉采得灵矿，炼化得160灵石，其中50灵石上缴宗门执事，110灵石自留囊中。"};
    a.庚金矿 = {0, 100, "于庚金矿脉采得精矿，炼化得100灵石，尽数上缴宗门宗门执事。"};
    a.势力表 = 八势力表();
    a.皮肤包表 = k魔修皮肤;
    a.皮肤根 = "苍梧翠屿图片素材/新人物素材/5号人物素材/型号1/";
    a.皮肤文件 = "npc5-Sheet.png";
    return a;
  }();
  return p;
}

const 流派档案& 档案_07_02号远程魔修() {
  static const 流派档案 p = [] {
    流派档案 a = 档案_07号远程魔修();
    a.名称 = "07_02号远程魔修";
    a.预制键 = k07_02号远程魔修预制;
    a.当前武器名称 = "榆木法杖";
    a.武器 = &k魔修二法杖档案;
    a.皮肤包表 = k魔修二皮肤;
    a.皮肤根 = "单位图包/人物05/";
    return a;
  }();
  return p;
}

void 注册远程魔修预制体() {
  注册修士预制体(档案_07号远程魔修(), art::SkinSet::Demonic);
  注册修士预制体(档案_07_02号远程魔修(), art::SkinSet::DemonicTwin);
}

}  // namespace game
