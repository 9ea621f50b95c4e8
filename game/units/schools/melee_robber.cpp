// The melee robbers: the core cultivator with the sword school's blow and ladder, the robbers' stance
// and data, their own swords and their own skins.

#include "game/units/schools/melee_robber.h"

#include <array>

#include "game/units/cultivator.h"
#include "game/units/market.h"
#include "game/units/schools/melee.h"
#include "game/units/schools/robbers.h"
#include "game/units/schools/sword.h"

namespace game {

namespace {

// The robbers' sword pictures: 32 (N) of the second sword folder.
namespace 劫修剑图 {
constexpr std::string_view 木灵剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (9).png";
constexpr std::string_view 陨铁剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (12).png";
constexpr std::string_view 斩异剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (11).png";
constexpr std::string_view 千钧剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (10).png";
constexpr std::string_view 双龙剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (8).png";
constexpr std::string_view 斩妖剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (4).png";
constexpr std::string_view 破邪剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (5).png";
constexpr std::string_view 亢龙剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (6).png";
constexpr std::string_view 烁金剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (13).png";
constexpr std::string_view 荡魔剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (14).png";
constexpr std::string_view 碧水剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (7).png";
constexpr std::string_view 赤炼剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (3).png";
constexpr std::string_view 正气剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (1).png";
constexpr std::string_view 天道剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (2).png";
constexpr std::string_view 银叶剑 = "苍梧翠屿图片素材/武器包/刀剑/分类2/32 (15).png";  // the start swords' look
}  // namespace 劫修剑图

// Market line: the realm's opening, the price words, "购买了", the name. Gift line: "天降灵宝，获得价值",
// the gift's price words, "的", the name. No sword fires anything.
constexpr std::array<武器行, 14> k劫修剑表 = {{
    {"练气", k中品法器, "青锋剑", 50, 6, 劫修剑图::木灵剑, "", "作价50灵石", "50灵石"},
    {"练气", k上品法器, "松纹剑", 60, 8, 劫修剑图::陨铁剑, "", "作价60灵石", "60灵石"},
    {"筑基", k下品法器, "寒铁剑", 200, 12, 劫修剑图::斩异剑, "", "200灵石", "200灵石"},
    {"筑基", k中品法器, "磐石剑", 240, 16, 劫修剑图::千钧剑, "", "240灵石", "240灵石"},
    {"筑基", k上品法器, "缠丝剑", 280, 19, 劫修剑图::双龙剑, "", "280灵石", "280灵石"},
    {"金丹", k下品法器, "九转锋", 800, 27, 劫修剑图::斩妖剑, "", "800", "800灵石"},
    {"金丹", k中品法器, "丹华剑", 1000, 32, 劫修剑图::破邪剑, "", "1000", "1000"},
    {"金丹", k上品法器, "斩道锋", 1200, 36, 劫修剑图::亢龙剑, "", "1200", "1200"},
    {"元婴", k下品法器, "太乙锋", 3200, 54, 劫修剑图::烁金剑, "", "3200灵石", "3200灵石"},
    {"元婴", k中品法器, "五行锋", 3400, 63, 劫修剑图::荡魔剑, "", "3400灵石", "3400灵石"},
    {"元婴", k上品法器, "灵台剑", 3500, 72, 劫修剑图::碧水剑, "", "3500灵石", "3500灵石"},
    {"化神", k下品法器, "空明剑", 3500, 108, 劫修剑图::赤炼剑, "", "3500灵石", "3500灵石"},
    {"化神", k中品法器, "道痕剑", 4200, 126, 劫修剑图::正气剑, "", "4200灵石", "4200灵石"},
    {"化神", k上品法器, "开天锋", 4400, 144, 劫修剑图::天道剑, "", "4400灵石", "4400灵石"},
}};

// 04号近战劫修: three bodies under the eighth figure's first model, 18 packs.
constexpr std::array<皮肤包, 18> k近战劫修皮肤 = {{
    {"08人物", "棕色"}, {"08人物", "灰色"}, {"08人物", "青色"}, {"08人物", "灰蓝色（原皮）"},
    {"28人物(8号变种)", "棕色"}, {"28人物(8号变种)", "灰色"}, {"28人物(8号变种)", "紫色"},
    {"28人物(8号变种)", "红色（原皮）"},
    {"18人物(8号变种)", "棕色"}, {"18人物(8号变种)", "深蓝色"}, {"18人物(8号变种)", "灰色"},
    {"18人物(8号变种)", "紫色"}, {"18人物(8号变种)", "红色（原皮）"}, {"18人物(8号变种)", "绿色"},
    {"18人物(8号变种)", "黄色"},
    {"28人物(8号变种)", "绿色"}, {"28人物(8号变种)", "蓝色"}, {"28人物(8号变种)", "黄色"},
}};

// 04_02号近战劫修: three bodies of five colours each.
constexpr std::array<皮肤包, 15> k近战劫修二皮肤 = [] {
  constexpr std::array<std::string_view, 3> bodies = {"43人物(4-8号变种1型)", "44人物(4-8号变种2型)",
                                                      "45人物(4-8号变种3型)"};
  constexpr std::array<std::string_view, 5> colours = {"深蓝色", "紫色", "红色（原皮）", "绿色", "黄色"};
  std::array<皮肤包, 15> out{};
  for (size_t b = 0; b < 3; ++b)
    for (size_t c = 0; c < 5; ++c) out[b * 5 + c] = {bodies[b], colours[c]};
  return out;
}();

}  // namespace

const 武器档案& 劫修剑档案() {
  static const 武器档案 w{.表 = k劫修剑表,
                         .赠送开头 = "天降灵宝，获得价值",
                         .赠送连接 = "的",
                         .未知名称用起始图 = false,
                         .场景图片 = 劫修剑图::银叶剑};
  return w;
}

// The sword school's ladder, announced with the robbers' news.
const 突破档案& 近战劫修突破() {
  static const 突破档案 d = 带劫修新闻(剑修突破());
  return d;
}

const 流派档案& 档案_04号近战劫修() {
  static const 流派档案 p = [] {
    流派档案 a;
    a.名称 = "04号近战劫修";
    a.预制键 = k04号近战劫修预制;
    a.生成键 = 34;
    设为劫修(a);
    a.血量 = 45;
    a.最大血量 = 45;
    a.攻击力 = 8;
    a.攻击范围 = 20;
    a.当前武器名称 = "铁脊剑";
    a.武器路径 = "";
    a.武器攻击力值 = 5;
    a.裁剪区域 = {0, 8, 24, 28};
    a.武器 = &劫修剑档案();
    a.突破 = &近战劫修突破();
    a.攻击 = &劫修近战();
    用核心名表(a);
    a.皮肤包表 = k近战劫修皮肤;
    a.皮肤根 = "苍梧翠屿图片素材/新人物素材/8号人物素材/型号1/";
    a.皮肤文件 = "npc8";
    return a;
  }();
  return p;
}

const 流派档案& 档案_04_02号近战劫修() {
  static const 流派档案 p = [] {
    流派档案 a = 档案_04号近战劫修();
    a.名称 = "04_02号近战劫修";
    a.预制键 = k04_02号近战劫修预制;
    a.当前武器名称 = "灵剑";
    a.皮肤包表 = k近战劫修二皮肤;
    a.皮肤根 = "单位图包/人物08/";
    return a;
  }();
  return p;
}

void 注册近战劫修预制体() {
  注册修士预制体(档案_04号近战劫修(), art::SkinSet::MeleeRobber);
  注册修士预制体(档案_04_02号近战劫修(), art::SkinSet::MeleeRobberTwin);
}

}  // namespace game
