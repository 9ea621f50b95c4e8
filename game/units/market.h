// The cultivator's gear and its market: every table a book, robe, boots, ring or sundry comes from,
// with the words the market and the heaven-sent treasures write into the life log.
//
// Index
//   1. Realms and tiers       the five realms that have gear, the three tiers a tendency names
//   2. 书卷表                 the core's fifteen books: tier, stored name, price, bonus, picture, blast
//   3. 法袍表 / 法靴表         robes and boots by realm and tier
//   4. 境界戒指血量范围        rings by realm, and the ten ring names
//   5. Sundries               one list per realm, with the purse it needs and what it spends
//   6. Words                  venue words per realm, the 33 short-of-money lines
//   7. Look-ups               rows by realm and tier, books by stored name, blast paths
//
// Stored names: a few names carry zero-width spaces (U+200B) inside them. They are the names as the
// game keeps them: they go into the record and into the log as they stand, and a look-up by name
// compares the stored value. The log shows them as the plain name, since the space is invisible.
//
// Price words: the market and the treasures name a price in several irregular ways ("花费灵石50",
// "作价45灵石", "800灵石", "作60价灵石", the bare "800"). Each row carries its own words, so the
// irregular ones stand in the table beside the regular ones.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "game/units/school.h"

namespace eng {
class Sprite2D;
}

namespace game {

// ---- 1. realms and tiers ---------------------------------------------------------------------------
// The realm's place among 练气 ... 化神 (0 ... 4); -1 for a realm without gear (渡劫) or an unknown name.
int 装备境界序号(std::string_view 境界);

inline constexpr std::string_view k上品法器 = "上品法器";
inline constexpr std::string_view k中品法器 = "中品法器";
inline constexpr std::string_view k下品法器 = "下品法器";

// ---- 2. books -----------------------------------------------------------------------------------------
// The blast prefab each book places on its target.
namespace 书卷爆破 {
inline constexpr std::string_view 分光化影刃 = "一次性伤害场景/远程伤害2/范围1";
inline constexpr std::string_view 烁金飞刃 = "一次性伤害场景/远程伤害2/范围2";
inline constexpr std::string_view 沉铁破甲丸 = "一次性伤害场景/远程伤害2/范围3";
inline constexpr std::string_view 玄雷子 = "一次性伤害场景/远程伤害2/范围4";
inline constexpr std::string_view 镇魂梭 = "一次性伤害场景/远程伤害2/范围5";
inline constexpr std::string_view 爆炎丸 = "一次性伤害场景/远程伤害2/范围6";
inline constexpr std::string_view 龙卷 = "一次性伤害场景/远程伤害2/范围7";
inline constexpr std::string_view 焚心炉 = "一次性伤害场景/远程伤害2/范围8";
inline constexpr std::string_view 熔火金莲 = "一次性伤害场景/远程伤害2/范围9";
inline constexpr std::string_view 至阳雷 = "一次性伤害场景/远程伤害2/范围10";
inline constexpr std::string_view 大日真言轮 = "一次性伤害场景/远程伤害2/范围11";
inline constexpr std::string_view 焚道碑 = "一次性伤害场景/远程伤害2/范围12";
inline constexpr std::string_view 天陨星核 = "一次性伤害场景/远程伤害2/范围13";
}  // namespace 书卷爆破

// The picture each book shows in the hand (书N of the book set).
namespace 书卷图 {
inline constexpr std::string_view 流波真解 = "苍梧翠屿图片素材/武器包/书/集合包/书1";
inline constexpr std::string_view 沉石玉简 = "苍梧翠屿图片素材/武器包/书/集合包/书2";
inline constexpr std::string_view 灵杉玉简 = "苍梧翠屿图片素材/武器包/书/集合包/书3";
inline constexpr std::string_view 幽潭宝卷 = "苍梧翠屿图片素材/武器包/书/集合包/书4";
inline constexpr std::string_view 碧华宝卷 = "苍梧翠屿图片素材/武器包/书/集合包/书5";
inline constexpr std::string_view 赤焰宝卷 = "苍梧翠屿图片素材/武器包/书/集合包/书6";
inline constexpr std::string_view 乙木云帛 = "苍梧翠屿图片素材/武器包/书/集合包/书7";
inline constexpr std::string_view 离火云帛 = "苍梧翠屿图片素材/武器包/书/集合包/书8";
inline constexpr std::string_view 玄元云帛 = "苍梧翠屿图片素材/武器包/书/集合包/书9";
inline constexpr std::string_view 北冥道典 = "苍梧翠屿图片素材/武器包/书/集合包/书10";
inline constexpr std::string_view 乾元道典 = "苍梧翠屿图片素材/武器包/书/集合包/书13";
inline constexpr std::string_view 星陨道典 = "苍梧翠屿图片素材/武器包/书/集合包/书14";
inline constexpr std::string_view 太乙青皇仙箓 = "苍梧翠屿图片素材/武器包/书/集合包/书16";
inline constexpr std::string_view 焚天灵卷 = "苍梧翠屿图片素材/武器包/书/集合包/书19";
inline constexpr std::string_view 太白精气天书 = "苍梧翠屿图片素材/武器包/书/集合包/书20";
}  // namespace 书卷图

// A picture as a weapon sprite (or the sword light) shows it: its texture, its frames side by side (1
// for a still picture) and the offset that puts its grip, or its centre, on the sprite's place.
struct 武器贴图 {
  eng::TextureId 贴图 = eng::kNoTexture;
  int 帧数 = 1;
  eng::Vec2 偏移;
  eng::Vec2 尺寸;  // one frame's, in pixels
};
// How a picture path of the schools' weapon tables, or a look of the sword light, becomes a texture:
// the painted pictures of art/ (a test may put another in). A path it does not know gives nothing,
// and the sprite keeps the picture it has.
extern std::function<std::optional<武器贴图>(std::string_view 图片)> 武器贴图查找;
// Puts such a picture on a sprite: its texture, its frames and its offset.
void 套上武器贴图(eng::Sprite2D& s, const 武器贴图& 图);
// Where diagnostic lines go that the player never sees (standard error unless set).
extern std::function<void(const std::string& 行)> 调试输出;

// The core cultivator's weapons: its books (the start book first).
inline constexpr std::array<武器行, 15> 书卷表 = {{
    {"", "", "流波真解", 0, 4, 书卷图::流波真解, 书卷爆破::分光化影刃, "", ""},
    {"练气", k中品法器, "沉石玉简", 50, 6, 书卷图::沉石玉简, 书卷爆破::烁金飞刃, "花费灵石50", "作价50灵石"},
    {"练气", k上品法器, "\u200B灵杉玉简", 60, 7, 书卷图::灵杉玉简, 书卷爆破::沉铁破甲丸, "花费灵石60", "作60价灵石"},
    {"筑基", k下品法器, "幽潭宝卷", 200, 13, 书卷图::幽潭宝卷, 书卷爆破::玄雷子, "花费灵石200", "作价200灵石"},
    {"筑基", k中品法器, "碧华宝卷", 240, 14, 书卷图::碧华宝卷, 书卷爆破::镇魂梭, "花费灵石240", "作价240灵石"},
    {"筑基", k上品法器, "赤焰宝卷", 280, 16, 书卷图::赤焰宝卷, 书卷爆破::爆炎丸, "花费灵石280", "作价280灵石"},
    {"金丹", k下品法器, "乙木云帛", 800, 24, 书卷图::乙木云帛, 书卷爆破::龙卷, "800灵石", "800"},
    {"金丹", k中品法器, "离火云帛", 1000, 27, 书卷图::离火云帛, 书卷爆破::焚心炉, "1000灵石", "1000"},
    {"金丹", k上品法器, "\u200B玄元云帛", 1200, 32, 书卷图::玄元云帛, 书卷爆破::熔火金莲, "1200灵石", "1200"},
    {"元婴", k下品法器, "北冥道典", 3200, 48, 书卷图::北冥道典, 书卷爆破::至阳雷, "花费灵石3200", "作价3200灵石"},
    {"元婴", k中品法器, "乾元道典", 3400, 56, 书卷图::乾元道典, 书卷爆破::至阳雷, "花费灵石3400", "作价3400灵石"},
    {"元婴", k上品法器, "星陨道典", 3500, 64, 书卷图::星陨道典, 书卷爆破::大日真言轮, "花费灵石3500", "作价3500灵石"},
    {"化神", k下品法器, "太乙青皇仙箓", 3500, 90, 书卷图::太乙青皇仙箓, 书卷爆破::焚道碑, "花费灵石3500", "作价3500灵石"},
    {"化神", k中品法器, "焚天灵卷", 4200, 100, 书卷图::焚天灵卷, 书卷爆破::焚道碑, "花费4200灵石", "作价4200灵石"},
    {"化神", k上品法器, "太白精气天书", 4400, 110, 书卷图::太白精气天书, 书卷爆破::天陨星核, "花费4400灵石", "作价4400灵石"},
}};
inline constexpr const 武器行& 起始书卷 = 书卷表[0];

// ---- 3. robes and boots -------------------------------------------------------------------------------
struct 护具行 {
  std::string_view 境界;
  std::string_view 品阶;
  std::string_view 名称;
  int 价格;
  int 防御值;             // the bonus inside 血量 and 最大血量
  std::string_view 价词;  // the price in its market line
};

inline constexpr std::array<护具行, 14> 法袍表 = {{
    {"练气", k中品法器, "百变袍", 45, 25, "作价45灵石"},
    {"练气", k上品法器, "云纹袍", 55, 30, "作价55灵石"},
    {"筑基", k下品法器, "归元袍", 150, 40, "作价150灵石"},
    {"筑基", k中品法器, "无极袍", 170, 50, "作价170灵石"},
    {"筑基", k上品法器, "万象袍", 200, 60, "作价200灵石"},
    {"金丹", k下品法器, "雷纹袍", 600, 80, "600灵石"},
    {"金丹", k中品法器, "两仪袍", 700, 90, "700灵石"},
    {"金丹", k上品法器, "火凤袍", 800, 100, "800灵石"},
    {"元婴", k下品法器, "星辉袍", 2300, 150, "作价2300灵石"},
    {"元婴", k中品法器, "天罡袍", 2400, 170, "作价2400灵石"},
    {"元婴", k上品法器, "衔日袍", 2500, 190, "作价2500灵石"},
    {"化神", k下品法器, "玄冥袍", 3500, 300, "作价3500灵石"},
    {"化神", k中品法器, "太虚袍", 3600, 350, "作价3600灵石"},
    {"化神", k上品法器, "往生袍", 3700, 400, "作价3700灵石"},
}};

inline constexpr std::array<护具行, 14> 法靴表 = {{
    {"练气", k中品法器, "成寸靴", 30, 7, "作价30灵石"},
    {"练气", k上品法器, "逐风履", 35, 9, "作价35灵石"},
    {"筑基", k下品法器, "遁地靴", 100, 10, "作价100灵石"},
    {"筑基", k中品法器, "无痕靴", 120, 13, "作价120灵石"},
    {"筑基", k上品法器, "迷踪靴", 140, 15, "作价140灵石"},
    {"金丹", k下品法器, "寒光靴", 400, 20, "400灵石"},
    {"金丹", k中品法器, "赤炎履", 450, 28, "450灵石"},
    {"金丹", k上品法器, "北斗靴", 500, 35, "500灵石"},
    {"元婴", k下品法器, "踏云履", 1600, 50, "1600灵石"},
    {"元婴", k中品法器, "八荒靴", 1800, 70, "1800灵石"},
    {"元婴", k上品法器, "揽月履", 1900, 90, "1900灵石"},
    {"化神", k下品法器, "须弥靴", 2000, 100, "作价2000灵石"},
    {"化神", k中品法器, "御虚履", 2200, 140, "作价2200灵石"},
    {"化神", k上品法器, "天罡履", 2400, 180, "作价2400灵石"},
}};

// ---- 4. rings -------------------------------------------------------------------------------------------
struct 戒指行 {
  std::string_view 境界;
  int 最小, 最大;  // the bonus is drawn from min to max, both included
  int 消耗;        // its price
};
inline constexpr std::array<戒指行, 5> 境界戒指血量范围 = {{
    {"练气", 2, 4, 80},
    {"筑基", 5, 8, 300},
    {"金丹", 14, 18, 1200},
    {"元婴", 40, 45, 4600},
    {"化神", 70, 80, 5000},
}};
inline constexpr std::array<std::string_view, 10> 修仙戒指列表 = {
    "青木戒", "玄铁戒", "白石戒", "汉玉戒", "陶戒", "素环戒", "陨星戒", "枯藤戒", "简戒", "无名戒",
};

// ---- 5. sundries ----------------------------------------------------------------------------------------
inline constexpr std::array<std::string_view, 14> 练气杂项列表 = {
    "益气丹", "黄龙丹", "金髓丸", "辟谷丹", "金刚符", "灵火符", "\u200B疾行符\u200B\u200B",
    "青竹储物袋", "灵米", "含灵丹", "天雷子", "灵植养护杂书", "鹤嘴镐", "御兽养护杂书",
};
inline constexpr std::array<std::string_view, 14> 筑基杂项列表 = {
    "真元丹\u200B\u200B", "忘尘丹", "钟乳丹", "钟乳精华", "冰盾符", "雷击符", "玄冰符",
    "新储物袋", "炼丹耗材", "炼器材料", "符皮", "炼丹杂书", "炼器法书", "制符心得",
};
inline constexpr std::array<std::string_view, 16> 金丹杂项列表 = {
    "凝金丹\u200B\u200B", "地心火芝", "破障丹", "隐匿符", "五行遁符", "封魂符", "剑胎\u200B\u200B", "新储物袋",
    "炼丹耗材", "炼器材料", "符皮", "炼丹杂书", "炼器法书", "制符心得", "法宝胚胎", "法阵阵图",
};
inline constexpr std::array<std::string_view, 15> 元婴杂项列表 = {
    "天道丹\u200B\u200B", "深海水晶", "九转还魂丹", "天雷符", "神遁符", "震慑符", "蛟龙角\u200B\u200B", "新储物袋",
    "炼丹耗材", "炼器材料", "符皮", "炼丹杂书", "炼器法书", "制符心得", "法宝胚胎",
};
inline constexpr std::array<std::string_view, 15> 化神杂项列表 = {
    "\u200B\u200B化神丹\u200B\u200B", "涅槃丹", "悟道茶", "轮回丹", "虚空挪移符", "元神符", "雷兽甲", "新储物袋",
    "炼丹耗材", "炼器材料", "符皮", "炼丹杂书", "炼器法书", "制符心得", "一套法阵",
};

// A realm's sundry purchase: it buys only with more than 门槛 stones, and spends 最少 to 最多.
struct 杂项行 {
  std::string_view 境界;
  int 门槛;
  int 最少, 最多;
  std::span<const std::string_view> 物品;
  bool 先叹气;  // the short-of-money line comes before the purchase (练气, 筑基) rather than after
};
inline constexpr std::array<杂项行, 5> 杂项表 = {{
    {"练气", 2, 1, 2, 练气杂项列表, true},
    {"筑基", 4, 2, 4, 筑基杂项列表, true},
    {"金丹", 8, 4, 8, 金丹杂项列表, false},
    {"元婴", 32, 16, 32, 元婴杂项列表, false},
    {"化神", 64, 32, 64, 化神杂项列表, false},
}};

// ---- 6. words ---------------------------------------------------------------------------------------------
// Every market line and every treasure line opens with the words of the cultivator's realm.
inline constexpr std::array<std::string_view, 5> 坊市开场词 = {
    "前往坊市后，四处挑选，几经砍价后",
    "前往坊市后，四处挑选后",
    "前往坊市后，私人交易会上豪掷千金",
    "前往坊市后，拍卖会上力压群雄",
    "前往坊市后，坊市主人推荐了稀世珍宝，",
};

inline constexpr std::array<std::string_view, 33> 囊中羞涩表达 = {
    "囊中羞涩，虽欲购上等法器，奈何灵石不足，只得作罢。",
    "本欲购置上等法器，奈何囊中羞涩，只能看看杂项。",
    "灵石寥寥，看中数件法器，却无一能购，只得叹息离去。",
    "手中灵石有限，面对心仪法器，只能望而兴叹。",
    "本欲购置一柄灵光流转的法器，奈何囊中灵石不足，只能作罢。",
    "看中一柄寒光凛凛的法器，奈何灵石不够，只能忍痛割爱。",
    "灵石如水，囊中已涸，空对琳琅法器，无缘购置。",
    "囊中如洗，灵石无多，面对上等法器，只能过眼瘾。",
    "灵石如流水，去不返，囊中羞涩，法器难求。",
    "叹息一声，将法器放回原处，心中万般不舍，奈何灵石不足。",
    "抚摸法器良久，终因灵石不够，只能黯然离去。",
    "法器虽好，奈何灵石不多，只能多看几眼，以解心中之憾。",
    "思量再三，还是觉得灵石该省着用，法器虽好，不急于一时。",
    "法器虽心仪，但价格不菲，还是等灵石充裕时再作打算。",
    "今日囊中羞涩，待他日灵石充足，定要将此法器收入囊中。",
    "暂将法器记在心中，待灵石攒够，再来购置。",
    "摸了摸干瘪的储物袋，只能对着法器苦笑摇头。",
    "囊中羞涩，法器虽好，只能远观不可亵玩焉。",
    "灵石不足，机缘未到，与这法器终究无缘。",
    "法器有灵，奈何无缘，只因囊中羞涩，灵石不济。",
    "在法器铺前徘徊许久，终因灵石不足，只能转身离去。",
    "与店家讨价还价半天，奈何价格不松，只能悻悻而归。",
    "看着他人豪掷灵石购置法器，自己囊中羞涩，只能羡慕不已。",
    "见同门师兄弟购置上等法器，自己却囊中羞涩，只能暗自叹息。",
    "今日囊中羞涩，他日修为精进，定要购置上等法器。",
    "灵石不足，只能加倍修炼，待修为提升，自有机会购置法器。",
    "囊中羞涩，阮囊羞涩，面对法器只能望洋兴叹。",
    "一文钱难倒英雄汉，几块灵石愁煞修仙者。",
    "灵石不够，法器不购。",
    "囊中空空，法器难求。",
    "看中了，买不起，徒叹奈何。",
    "心中天人交战，一边是心仪法器，一边是有限灵石，终是理性占上风。",
    "数次拿起法器，又数次放下，终因灵石不足，无法下定决心。",
};

inline constexpr std::string_view k变卖灵宝 = "天降灵宝，获得后变卖至坊市";

// ---- 7. look-ups -------------------------------------------------------------------------------------------
// A table's weapon, robe or boots of a realm and tier, or nullptr (练气 has no 下品法器; an unknown tier
// matches nothing; the start weapon has no realm).
const 武器行* 查找武器(std::span<const 武器行> 表, std::string_view 境界, std::string_view 品阶);
const 护具行* 查找护具(std::span<const 护具行> 表, std::string_view 境界, std::string_view 品阶);
// The weapon of a stored name (the zero-width spaces included), or nullptr.
const 武器行* 按名称查找武器(std::span<const 武器行> 表, std::string_view 名称);
// Whether a path is the prefab of one of the table's weapons.
bool 表含爆破(std::span<const 武器行> 表, std::string_view 路径);

}  // namespace game
