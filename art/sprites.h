// Every picture of 青萍岚汐, painted in code at start-up (the game ships no image files).
//
// Each getter paints its picture the first time it is asked for and keeps it for the whole run, so
// the same reference comes back on every call; the painting uses fixed seeds, so a picture is the
// same on every start. Getters may be called from the loader's background thread.
//
// Index
//   1. Sheets and conventions            5. Creatures (monsters, birds, insect, cat)
//   2. Terrain, decorations, ambience    6. Buildings, flags, fires
//   3. Cultivators: skins and portraits  7. Items, combat objects, hazards, unit effects
//   4. Weapons                           8. Toolbar icons, head icons, emotes, controls
//
// Conventions. World pictures are drawn at one pixel per world unit. Animated pictures are sprite
// sheets: frames side by side in one row, left to right. Every creature and cultivator faces right;
// the left-facing look is the same frame drawn mirrored (Canvas::draw_texture's flip_h). A sheet's
// `origin` is the pixel of a frame that sits on the object's position (a body's feet, an effect's
// centre); draw a frame at position - origin.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

namespace art {

// ---------------------------------------------------------------------------------------------
// 1. Sheets

struct SpriteSheet {
  eng::Image image;  // frames side by side
  int frame_w = 0, frame_h = 0, frames = 0, fps = 0;
  bool loop = true;
  eng::Vec2i origin;  // the pixel of a frame that sits on the object's position
  eng::Rect2i frame_rect(int i) const { return {{frame_w * i, 0}, {frame_w, frame_h}}; }
  float length_seconds() const { return fps > 0 ? float(frames) / float(fps) : 0.f; }
};

// A still picture with the pixel that sits on the object's position.
struct Picture {
  eng::Image image;
  eng::Vec2i origin;
};

// ---------------------------------------------------------------------------------------------
// 2. Terrain, decorations and ambience

inline constexpr int kTileSize = 16;  // edge of one map cell in world units (and pixels)

// The terrains the brush paints, by their terrain-layer source id.
enum class Terrain : int {
  Snow = 0,        // 雪地
  Forest = 2,      // 森林
  Sand = 4,        // 沙地
  Mountain = 6,    // 山地 (山峰)
  Grass = 7,       // 草地
  HighPeak = 8,    // 高山 (高峰)
  ShallowSea = 9,  // 浅海
  NearSea = 10,    // 近海
  DeepSea = 11,    // 深海
};
inline constexpr std::array<Terrain, 9> kTerrains = {Terrain::Snow,     Terrain::Forest,     Terrain::Sand,
                                                     Terrain::Mountain, Terrain::Grass,      Terrain::HighPeak,
                                                     Terrain::ShallowSea, Terrain::NearSea, Terrain::DeepSea};
bool is_terrain_source(int source_id);

// Terrain atlas of one source id: 4 columns x 2 rows of 16 x 16 cells (64 x 32 pixels).
//
//   source id  terrain      atlas (0,0)     (1,0)            (2,0)            (0..3,1)
//   0          snow         lasting look    reveal frame 1   reveal frame 2   variants of (0,0)
//   2          forest       "               "                "                "
//   4          sand         "               "                "                "
//   6          mountain     "               "                "                "
//   7          grass        "               "                "                "
//   8          high peak    "               "                "                "
//   9/10/11    seas         "               "                "                "
//   (3,0) is unused and empty.
//
// Painting a cell shows (1,0) at once, (2,0) after 0.1 s and (0,0) after 0.2 s: the reveal frames
// grow the tile from its centre. A drawer may show variant (v,1), v = a hash of the cell & 3, in place
// of (0,0) to break up large areas; (0,1) equals (0,0). Every tile repeats seamlessly.
inline constexpr eng::Vec2i kAtlasLasting{0, 0};
inline constexpr eng::Vec2i kAtlasReveal1{1, 0};
inline constexpr eng::Vec2i kAtlasReveal2{2, 0};
inline constexpr int kTerrainVariants = 4;  // row 1
const eng::Image& terrain_atlas(Terrain t);
// One cell of an atlas cut out (16 x 16).
eng::Image atlas_cell(const eng::Image& atlas, eng::Vec2i coords);

// Ground layer (the map's base, under the painted terrain): source 0, a meadow.
//   (0..3, 0) meadow variants, (0..3, 1) meadow with small flowers, (0..3, 2) bare earth path.
const eng::Image& ground_atlas();
inline constexpr int kGroundSource = 0;

// Decoration layer tiles by source id, 0 to 100:
//   0-13   forest decorations: 0,1,3,4,6,7,9,10 large trees (pines, broadleaf, bamboo clumps; the ones
//          that block), 2,5,8,11,12,13 undergrowth (bushes, ferns, mushrooms, a stump)
//   14-26  shore and stone: rocks, pebbles, reeds, lotus leaves and flowers (for the shipped map)
//   27-100 meadow decorations: grass tufts, flowers of many colours, clover, small stones, spirit herbs
// Each picture is at most 32 wide and 40 tall; `origin` is the pixel that sits on the cell's
// bottom-centre point (cell left + 8, cell top + 16). Unknown ids give an empty picture.
inline constexpr int kDecorationCount = 101;
const Picture& decoration(int source_id);

// The six auspicious clouds 祥云1..6 (index 0..5): soft, semi-transparent, drawn above the world.
inline constexpr int kCloudCount = 6;
const Picture& cloud(int index);
// The six tree shadows Treeshadow1..6 (index 0..5): dark, semi-transparent canopy shadows.
inline constexpr int kTreeShadowCount = 6;
const Picture& tree_shadow(int index);

// ---------------------------------------------------------------------------------------------
// 3. Cultivators

// Body models: each school's figures come in a few cuts (hair, headgear, robe) that its colour
// packs repaint. The numbers follow the game's own model folders.
enum class Body : uint8_t {
  // sword cultivators
  Sword01, Sword11, Sword52,
  // area-magic cultivators and their twins
  Area09, Area19, Area29, Area34, Area35, Area36,
  // ranged magic cultivators
  Ranged02, Ranged12, Ranged22, Ranged31, Ranged32, Ranged33,
  // melee robbers
  Robber08, Robber18, Robber28, Robber43, Robber44, Robber45,
  // area robbers
  AreaRobber04, AreaRobber14, AreaRobber24, AreaRobber46, AreaRobber47, AreaRobber48,
  // evil cultivators
  Evil17, Evil27, Evil37, Evil39,
  // demonic cultivators
  Demonic05, Demonic15, Demonic25, Demonic40, Demonic42,
  Count
};

// Colour families of the packs, as the game names its colour folders.
enum class Hue : uint8_t {
  Orange,     // 橙色
  Grey,       // 灰色
  Pink,       // 粉色
  Purple,     // 紫色
  Red,        // 红色
  Green,      // 绿色
  Blue,       // 蓝色
  Yellow,     // 黄色
  Cyan,       // 青色
  LightPurple,// 淡紫色
  LightBlue,  // 淡蓝色
  DarkBlue,   // 深蓝色
  Brown,      // 棕色
  GreyBlue,   // 灰蓝色
  Count
};
std::string_view hue_name(Hue h);  // the colour folder's name, "橙色" ...

// Everything a cultivator sheet is painted from: the cut of the body and its colours.
struct SkinPalette {
  Body body = Body::Area09;
  Hue hue = Hue::Grey;
  eng::Color robe, robe_trim, sash, hair, skin, eyes, accent, boots;
  bool operator==(const SkinPalette&) const = default;
};
SkinPalette make_palette(Body body, Hue hue);

// The school members whose skin tables the game draws from (number of packs in brackets).
enum class SkinSet : uint8_t {
  AreaMagic,        // 01号范围法修 (22: packs 2-23)
  AreaMagicTwin,    // 01_02号范围法修 (24)
  Sword02_02,       // 02_02号近战剑修 (5)
  Sword02_03,       // 02_03号近战剑修 (5)
  SwordBackup,      // 红方备份 (8)
  RangedMagic,      // 03号远程法修 (21)
  RangedMagicTwin,  // 03_02号远程法修 (17)
  MeleeRobber,      // 04号近战劫修 (18)
  MeleeRobberTwin,  // 04_02号近战劫修 (15)
  AreaRobber,       // 05号范围劫修 (20)
  AreaRobberTwin,   // 05_02号范围劫修 (15)
  Evil,             // 06号远程邪修 (12)
  EvilTwin,         // 06_02号远程邪修 (10)
  Demonic,          // 07号远程魔修 (19)
  DemonicTwin,      // 07_02号远程魔修 (12)
  Count
};
// The member's packs in the game's table order (pack 1 first; for 01号范围法修 the first entry is
// the game's pack 2).
std::span<const SkinPalette> skin_palettes(SkinSet set);

enum class Clip : uint8_t {
  Idle,      // "待机": 4 frames at 6 fps, looping (breathing, sleeves and hair swaying)
  Walk,      // "移动": 6 frames at 10 fps, looping
  Meditate,  // "打坐": 4 frames at 5 fps, looping (seated, a faint qi glow pulsing)
};
// Frames are 32 x 32 with the feet on origin (16, 29). Facing right.
inline constexpr int kCultivatorFrame = 32;
inline constexpr eng::Vec2i kCultivatorOrigin{16, 29};
// What the figure covers of a frame, head to feet, from the origin: the same in every pack and pose.
inline constexpr eng::Rect2i kCultivatorBody{{-11, -29}, {22, 31}};
const SpriteSheet& cultivator_sheet(const SkinPalette& p, Clip clip);

// A skin pack as the game keeps it: the three sheets of one palette.
struct SkinPack {
  const SpriteSheet* idle;      // "待机"
  const SpriteSheet* walk;      // "移动"
  const SpriteSheet* meditate;  // "打坐"
};
SkinPack skin_pack(const SkinPalette& p);

// The part of an idle frame that the unit panel shows as the portrait (head, headgear and shoulders).
inline constexpr eng::Rect2i kPortraitCrop{{4, 1}, {24, 24}};
inline constexpr int kPortraitScale = 2;
// That part of the first idle frame enlarged kPortraitScale times (48 x 48), for the unit panel.
const eng::Image& portrait(const SkinPalette& p);

// Companion sprites every cultivator carries.
const Picture& unit_shadow();        // 角色阴影: soft ellipse under the feet
const SpriteSheet& flying_cloud();   // 单位祥云: the cloud a 元婴/化神 cultivator rides (4 frames)
const Picture& foot_ring();          // 脚底光环/光环: white ring, tinted with the faction colour
// 脚步: the dust the feet kick up behind a walker, one puff per stride (6 frames at 10 fps, the walk's
// own beat); origin on the feet, drawn for a unit facing right (mirror it for the left).
const SpriteSheet& footsteps();
const Picture& star_mark();          // 星标: the player's star above a unit

// ---------------------------------------------------------------------------------------------
// 4. Weapons (one picture per table image number 1..20: the blade, staff or book held beside the body)

enum class WeaponKind : uint8_t { Sword, Staff, Book };
inline constexpr int kWeaponImages = 20;
inline constexpr int kStaffImages = 50;  // staves 21..35 are the demonic sects' (法杖/分类2), 36..50 the evil ones' (分类3)
inline constexpr int kSwordImages = 35;  // blades 21..35 are the robbers' (刀剑/分类2)
inline constexpr int kBookImages = 40;   // books 31..40 are the robbers' (书/分类2, numbered 21..30 there)
// How many pictures a kind of weapon has (numbered from 1).
constexpr int weapon_images(WeaponKind kind) {
  return kind == WeaponKind::Staff ? kStaffImages : kind == WeaponKind::Sword ? kSwordImages : kBookImages;
}
// Held weapons are drawn upright (blade or head at the top); `origin` is the grip.
const Picture& weapon(WeaponKind kind, int number);
// The blade light of a melee strike (刀光): 5 frames at 20 fps, centred on origin.
const SpriteSheet& blade_light();
// The sword light a sword cultivator takes at 化神, in one of its two looks (1: a golden crescent,
// 6: a violet double sweep); laid out as the blade light, so the strike clips drive either.
inline constexpr std::array<int, 2> kSwordLightLooks = {1, 6};
const SpriteSheet& sword_light(int look);

// ---------------------------------------------------------------------------------------------
// 5. Creatures

enum class Monster : uint8_t {
  Bat,        // 紫翼蝠妖, 紫色飞行怪物
  Crab,       // 龙鳞力士, 红色螃蟹怪物
  FlameCrab,  // 炎钳魔, the crab's variant
  SeaLord,    // 海渊之主, 蓝色海底怪物
  RockGiant,  // 磐岗巨灵 (岩石怪)
  FireLord,   // 燃火妖尊 (妖尊)
  FireGod,    // 三昧妖神
  Count
};
enum class MonsterClip : uint8_t {
  Idle,    // "角色待机右": 4 frames, 6 fps
  Walk,    // "角色身体移动右": 4 frames, 8 fps
  Attack,  // "怪物攻击右动画": 5 frames, 12 fps, one-shot
};
// Facing right; origin at the feet (or under the hovering body).
const SpriteSheet& monster_sheet(Monster m, MonsterClip clip);
const SpriteSheet& monster_bolt();  // the bat's bolt in flight: 4 frames, centred

const SpriteSheet& bird();    // 飞鸟 "右飞行": 4 frames, 10 fps; mirror for "左飞行"
const Picture& insect();      // 小虫: light grey, meant to be tinted with its 选择颜色
enum class CatClip : uint8_t { Walk, Lick, Meow, Sleep, Lie };  // 移动右, 舔毛1, 喵叫, 睡眠, 躺卧1
const SpriteSheet& cat(CatClip clip);

// ---------------------------------------------------------------------------------------------
// 6. Buildings

// The main building and the eight workshops in their growth order.
enum class Building : uint8_t {
  MainHall = 0,    // 主建筑
  SpiritField,     // 灵田坊 (1)
  SpiritMine,      // 灵石矿 (2)
  BeastHall,       // 御兽坊 (3)
  Market,          // 坊市 (4)
  TalismanHall,    // 制符坊 (5)
  AlchemyHall,     // 炼丹坊 (6)
  ForgeHall,       // 炼器坊 (7)
  ArrayHall,       // 炼阵坊 (8)
  Count
};
// A building's look in layers of one size, drawn in this order: `body` (walls, yard, signs),
// then `roof` multiplied by the faction's roof colour (the roof is painted in light greys so that
// the tint gives it its colour and shading). `construction` is shown while it is being built.
// `origin` is the building's position (the middle of its footing).
struct BuildingArt {
  eng::Image body, roof, construction;
  eng::Vec2i origin;
  eng::Vec2i flag_pole;  // where a flag's pole foot stands, relative to the picture's top-left
  eng::Vec2i name_plate; // centre of the name plate, relative to the top-left
};
// `demonic` gives the darker, spikier look of the demonic sects (factions six to eight).
const BuildingArt& building(Building kind, bool demonic = false);
// The body with the roof already tinted, for a drawer that wants one picture.
const eng::Image& building_picture(Building kind, bool demonic, eng::Color roof_colour);
// Roof colours of the eight factions (index 0 = 一号势力) and their flag numbers.
eng::Color faction_roof_colour(int faction);  // faction 1..8
int faction_flag_number(int faction);          // 1..5, 8, 9, 10
// Flag k (1..10): a small banner on a pole, waving: 4 frames at 6 fps; origin at the pole's foot.
const SpriteSheet& flag(int number);
const SpriteSheet& building_fire();    // one of the five fire sprites: 6 frames at 12 fps, origin at its base
const Picture& beast_nest();           // 兽巢
const Picture& beast_nest_construction();
const Picture& name_plate();           // 标签图包: the sect name's plate (wood, 56 x 14)

// ---------------------------------------------------------------------------------------------
// 7. Items, combat objects, hazards and unit effects

enum class Item : uint8_t {
  Chest,            // 灵石宝箱 (天降机缘)
  BuildingChest,    // 建筑宝箱 (宗门建筑)
  XuanIronOre,      // 玄铁矿
  GengGoldOre,      // 庚金矿
  MeteorIron,       // 天外陨铁
  FoundationPill,   // 筑基丹
  GatherQiPill,     // 聚气丹
  BreakStagePill,   // 破阶丹
  LifeScroll,       // 生生造化功
  GoldBodyScroll,   // 万象金身
  StreamlightScroll,// 流光遁术
  MarrowScroll,     // 洗髓经
  SkyTreasure,      // 天降灵宝
  SpiritStone,      // 灵石
  Count
};
const Picture& item(Item it);            // origin at its base
const SpriteSheet& chest_open(bool building_chest);  // "开启宝箱": 6 frames, 12 fps, one-shot
const SpriteSheet& pill_idle(Item pill);  // "筑基丹待机": 6 frames, 8 fps, the pill bobbing and glowing

// Projectiles and blasts of the cultivators and monsters.
enum class Bolt : uint8_t {
  Qi,         // 练气01 / 范围法伤: pale blue qi
  Golden,     // 金丹元婴 variants
  Divine,     // 化神 variants
  Evil,       // 邪修基础远程: green-black
  EvilGolden, // 邪修金丹元婴远程
  EvilDivine, // 邪修化神远程
  Demonic,    // the demonic school's shots: crimson
  Count
};
const SpriteSheet& bolt(Bolt b);        // in flight, "练气01": 4 frames, 12 fps, pointing right, centred
const SpriteSheet& bolt_burst(Bolt b);  // "击中爆炸": 6 frames, 16 fps, one-shot, centred
// The area school's blast prefabs 范围1..13 (分光化影刃 ... 天陨星核): "攻击", 8 frames at 14 fps.
inline constexpr int kAreaBlasts = 13;
const SpriteSheet& area_blast(int number);
// A staff school's shot in flight, by the element of the blast it carries (1..13, the numbering of
// area_blast, whose picture is its burst): 4 frames at 12 fps, pointing right, centred on its head.
// `demonic` gives the demonic sects' darker, crimson fire.
const SpriteSheet& staff_shot(int element, bool demonic = false);
// Group blasts 固定群伤 of the three tiers (0 = base, 1 = 金丹元婴, 2 = 化神).
const SpriteSheet& group_blast(int tier);

enum class Hazard : uint8_t {
  Flame,          // 火焰 "攻击"
  PoisonFog,      // 毒雾
  DryThunder,     // 旱雷
  YinThunderSeed, // 阴雷子
  GhostFire,      // 鬼火
  Thunderbolt,    // 炸弹 "闪电"
  Meteor,         // 陨星
  SelfDestruct,   // 自爆金丹 "自爆"
  Gale,           // 新罡风 "攻击" (looping)
  CloudMove,      // 劫云 "随机移动时" (looping)
  CloudHit,       // 劫云 "受击时"
  CloudStrike,    // 劫云 "攻击时"
  CloudBolt,      // 劫云闪电: one lightning strike
  Count
};
// Origin at the point the hazard was dropped on (its centre of effect).
const SpriteSheet& hazard(Hazard h);

// Effects on and around units.
enum class Effect : uint8_t {
  Placement,         // 放置单位: a puff of light where a unit appears
  Death,             // 单位死亡: smoke and fading motes
  Heal,              // 回血: green motes and crosses rising
  CultivationGain,   // 单位提升修为: blue-white motes drawn in
  Breakthrough,      // 单位突破境界: a pillar of light
  BreakthroughHigh,  // 单位突破境界(金丹以上): a golden pillar with a ring
  Lifespan,          // 增寿: peach-pink motes
  Earn,              // 赚钱: spirit stones sparkling up
  Ascension,         // 渡劫: heavenly lightning and rising light
  ClickRipple,       // 鼠标点击动效 "点击动画": an expanding ring
  HitFlash,          // 攻击时: a small white impact
  BuildingHit,       // dust and chips from a struck building
  Vanish,            // 宝箱消失: sparkles
  Count
};
const SpriteSheet& effect(Effect e);

// ---------------------------------------------------------------------------------------------
// 8. Interface

// Toolbar icons (24 x 24), one per control, by the control's name: the spawn controls ("红方",
// "蓝方", "范围法修", "紫色飞行怪物", ...), the tools ("查看单位", "星标", "生命", "更改姓名",
// "势力旗帜", ...), the panels ("天骄榜", "设置", ...), the terrain brushes ("选择沙地", ...), the
// brush sizes ("大", "中", "小"), the world buttons ("相机", "存档", "读档", "自动存档", "全屏按钮",
// "退出游戏") and the controls without a fixed entry ("兽巢", "增寿", "劫云", "罡风", ...). Unknown names get a plain
// round token, so a missing icon is visible but harmless.
inline constexpr int kIconSize = 24;
const eng::Image& icon(std::string_view control);
std::span<const std::string_view> icon_names();  // every name with its own picture
const eng::Image& lock_icon();                   // 锁头 (12 x 14)

// Head icons (12 x 12) of the work routines: "种田", "挖矿", "御兽", "符箓", "炉子", "丹炉", "法阵",
// "书籍", "令牌", "购物".
const eng::Image& head_icon(std::string_view name);
std::span<const std::string_view> head_icon_names();
// Emotes (12 x 12) in a speech bubble; index 0 is the happy face.
inline constexpr int kEmoteCount = 8;
const eng::Image& emote(int index);

// Nine-slice pictures: stretch the middle, keep `border` pixels of each edge.
struct NineSlice {
  eng::Image image;
  int border = 4;
};
enum class PanelStyle : uint8_t { Paper, Jade, Dark, Banner };
const NineSlice& panel(PanelStyle style);  // panel backgrounds (paper scroll, jade, dark glass, news banner)
enum class ButtonState : uint8_t { Normal, Hover, Pressed, Disabled };
const NineSlice& button_frame(ButtonState s);
const NineSlice& tab_frame(bool selected);
const eng::Image& slider_track();  // 64 x 6, nine-slice border 3
const eng::Image& slider_knob();   // 10 x 14
const eng::Image& close_button();  // 16 x 16 "×" seal
const eng::Image& rating_star(bool filled);  // 10 x 10, the unit panel's combat stars
// The unit panel's four gear pictures (24 x 24): a sword, a robe, a pair of boots, a jade ring.
enum class GearSlot : uint8_t { Weapon, Robe, Boots, Ring, Count };
const eng::Image& gear_slot(GearSlot s);
const eng::Image& loader_backdrop();  // 320 x 180 ink-wash mountains for the opening screen
// 320 x 180: the sky after a tribulation, storm clouds torn open on a shaft of golden light over the
// peaks (the ascension card's background).
const eng::Image& ascension_backdrop();

// Paints every picture above once (the loader's background work; the benchmark times it).
void build_all_pictures();

}  // namespace art
