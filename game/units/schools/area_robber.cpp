// The area robbers: the core cultivator with the robbers' stance and data, their own books (the core's
// rows, prices and blasts, with their own names, pictures and lower bonuses) and their own skins.

#include "game/units/schools/area_robber.h"

#include <array>

#include "game/units/cultivator.h"
#include "game/units/market.h"
#include "game/units/schools/robbers.h"

namespace game {

namespace {

// The robbers' book pictures (the start book's is also what an unknown name shows).
namespace 劫修书图 {
constexpr std::string_view 流波真解 = "苍梧翠屿图片素材/武器包/书/分类2/书21";
constexpr std::string_view 沉石玉简 = "苍梧翠屿图片素材/武器包/书/分类2/书23";
constexpr std::string_view 灵杉玉简 = "苍梧翠屿图片素材/武器包/书/分类2/书24";
constexpr std::string_view 幽潭宝卷 = "苍梧翠屿图片素材/武器包/书/分类2/书25";
constexpr std::string_view 碧华宝卷 = "苍梧翠屿图片素材/武器包/书/分类2/书26";
constexpr std::string_view 赤焰宝卷 = "苍梧翠屿图片素材/武器包/书/分类2/书27";
constexpr std::string_view 乙木云帛 = "苍梧翠屿图片素材/武器包/书/分类2/书28";
constexpr std::string_view 离火云帛 = "苍梧翠屿图片素材/武器包/书/分类2/书29";
constexpr std::string_view 玄元云帛 = "苍梧翠屿图片素材/武器包/书/分类2/书30";
constexpr std::string_view 北冥道典 = "苍梧翠屿图片素材/武器包/书/集合包/书11";
constexpr std::string_view 乾元道典 = "苍梧翠屿图片素材/武器包/书/集合包/书17";
constexpr std::string_view 星陨道典 = "苍梧翠屿图片素材/武器包/书/集合包/书12";
constexpr std::string_view 太乙青皇仙箓 = "苍梧翠屿图片素材/武器包/书/集合包/书22";
constexpr std::string_view 焚天灵卷 = "苍梧翠屿图片素材/武器包/书/分类2/书22";
constexpr std::string_view 太白精气天书 = "苍梧翠屿图片素材/武器包/书/集合包/书23";
}  // namespace 劫修书图

// A robber's book purchase writes what its gift writes: the core's gift price words.
constexpr std::array<武器行, 15> k劫修书卷表 = {{
    {"", "", "土布云帛", 0, 4, 劫修书图::流波真解, 书卷爆破::分光化影刃, "", ""},
    {"练气", k中品法器, "火炼真解", 50, 5, 劫修书图::沉石玉简, 书卷爆破::烁金飞刃, "作价50灵石", "作价50灵石"},
    {"练气", k上品法器, "水浸玉简", 60, 6, 劫修书图::灵杉玉简, 书卷爆破::沉铁破甲丸, "作60价灵石", "作60价灵石"},
    {"筑基", k下品法器, "玄黄宝卷", 200, 12, 劫修书图::幽潭宝卷, 书卷爆破::玄雷子, "作价200灵石", "作价200灵石"},
    {"筑基", k中品法器, "青云云帛", 240, 13, 劫修书图::碧华宝卷, 书卷爆破::镇魂梭, "作价240灵石", "作价240灵石"},
    {"筑基", k上品法器, "地火宝卷", 280, 15, 劫修书图::赤焰宝卷, 书卷爆破::爆炎丸, "作价280灵石", "作价280灵石"},
    {"金丹", k下品法器, "元磁灵卷", 800, 22, 劫修书图::乙木云帛, 书卷爆破::龙卷, "800", "800"},
    {"金丹", k中品法器, "锐木灵卷", 1000, 25, 劫修书图::离火云帛, 书卷爆破::焚心炉, "1000", "1000"},
    {"金丹", k上品法器, "金乌灵卷", 1200, 29, 劫修书图::玄元云帛, 书卷爆破::熔火金莲, "1200", "1200"},
    {"元婴", k下品法器, "虚影云帛", 3200, 44, 劫修书图::北冥道典, 书卷爆破::至阳雷, "作价3200灵石", "作价3200灵石"},
    {"元婴", k中品法器, "分神灵卷", 3400, 51, 劫修书图::乾元道典, 书卷爆破::至阳雷, "作价3400灵石", "作价3400灵石"},
    {"元婴", k上品法器, "劫灰玉简", 3500, 60, 劫修书图::星陨道典, 书卷爆破::大日真言轮, "作价3500灵石", "作价3500灵石"},
    {"化神", k下品法器, "阳神道典", 3500, 84, 劫修书图::太乙青皇仙箓, 书卷爆破::焚道碑, "作价3500灵石", "作价3500灵石"},
    {"化神", k中品法器, "鸿蒙宝卷", 4200, 95, 劫修书图::焚天灵卷, 书卷爆破::焚道碑, "作价4200灵石", "作价4200灵石"},
    {"化神", k上品法器, "太初玉简", 4400, 105, 劫修书图::太白精气天书, 书卷爆破::天陨星核, "作价4400灵石", "作价4400灵石"},
}};

// Every sheet of both members is npc4-Sheet (2).png, the walk sheet npc4-Sheet (3).png.
constexpr std::string_view k静 = "npc4-Sheet (2).png";
constexpr std::string_view k走 = "npc4-Sheet (3).png";
constexpr 皮肤包 包(std::string_view 身体, std::string_view 颜色) { return {身体, 颜色, k静, k走, k静}; }

constexpr std::array<皮肤包, 20> k范围劫修皮肤 = {{
    包("04人物", "淡紫色"), 包("04人物", "淡蓝色"), 包("04人物", "深蓝色"), 包("04人物", "紫色"),
    包("04人物", "红色（原皮）"), 包("04人物", "绿色"), 包("04人物", "黄色"),
    包("14人物(4号变种)", "淡紫色"), 包("14人物(4号变种)", "紫色"), 包("14人物(4号变种)", "红色（原皮）"),
    包("14人物(4号变种)", "绿色"), 包("14人物(4号变种)", "蓝色"), 包("14人物(4号变种)", "黄色"),
    包("24人物(4号变种)", "淡紫色"), 包("24人物(4号变种)", "深蓝色"), 包("24人物(4号变种)", "紫色"),
    包("24人物(4号变种)", "红色（原皮）"), 包("24人物(4号变种)", "绿色"), 包("24人物(4号变种)", "蓝色"),
    包("24人物(4号变种)", "黄色"),
}};

constexpr std::array<皮肤包, 15> k范围劫修二皮肤 = [] {
  constexpr std::array<std::string_view, 3> bodies = {"46人物(8-4号变种1型)", "47人物(8-4号变种2型)",
                                                      "48人物(8-4号变种3型)"};
  constexpr std::array<std::string_view, 5> colours = {"深蓝色", "紫色", "红色（原皮）", "绿色", "黄色"};
  std::array<皮肤包, 15> out{};
  for (size_t b = 0; b < 3; ++b)
    for (size_t c = 0; c < 5; ++c) out[b * 5 + c] = 包(bodies[b], colours[c]);
  return out;
}();

}  // namespace

// The core's ladder, announced with the robbers' news.
const 突破档案& 范围劫修突破() {
  static const 突破档案 d = 带劫修新闻(核心突破档案());
  return d;
}

const 武器档案& 劫修书卷档案() {
  static const 武器档案 w{.表 = k劫修书卷表, .未知名称提示 = "，使用默认土布云帛"};
  return w;
}

const 流派档案& 档案_05号范围劫修() {
  static const 流派档案 p = [] {
    流派档案 a;
    a.名称 = "05号范围劫修";
    a.预制键 = k05号范围劫修预制;
    a.生成键 = 35;
    设为劫修(a);
    a.血量 = 45;
    a.最大血量 = 45;
    a.攻击范围 = 90;
    a.当前武器名称 = "土布云帛";
    a.武器攻击力值 = 4;
    a.炸弹单位当前势力单位 = "劫修";  // its blasts, and its burst, spare every robber
    a.破阶丹加成 = 4;
    a.裁剪区域 = {14, 6, 22, 32};
    a.武器 = &劫修书卷档案();
    a.突破 = &范围劫修突破();
    用核心名表(a);
    a.皮肤包表 = k范围劫修皮肤;
    a.皮肤根 = "苍梧翠屿图片素材/新人物素材/4号人物素材/型号1/";
    return a;
  }();
  return p;
}

const 流派档案& 档案_05_02号范围劫修() {
  static const 流派档案 p = [] {
    流派档案 a = 档案_05号范围劫修();
    a.名称 = "05_02号范围劫修";
    a.预制键 = k05_02号范围劫修预制;
    a.皮肤包表 = k范围劫修二皮肤;
    a.皮肤根 = "单位图包/人物04/";
    return a;
  }();
  return p;
}

void 注册范围劫修预制体() {
  注册修士预制体(档案_05号范围劫修(), art::SkinSet::AreaRobber);
  注册修士预制体(档案_05_02号范围劫修(), art::SkinSet::AreaRobberTwin);
}

}  // namespace game
