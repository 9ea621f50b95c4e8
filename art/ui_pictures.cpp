// The interface: toolbar icons, head icons, emotes, panels, buttons and the opening backdrop.
#include <cmath>
#include <string>

#include "art/cache.h"
#include "art/paint.h"
#include "art/sprites.h"

namespace art {

using eng::Color;
using eng::Image;
using eng::Vec2;

namespace {

// Side of every square toolbar icon. Token bevels and place() are computed from it, but
// icon_cultivator, icon_terrain and the fallback disc in make_icon use fixed pixel positions that
// suit a side of 24, so a new size means revisiting those numbers too.
constexpr int S = kIconSize;

// Tabs of the tool bag, each with its own token colour.
enum class Tab { Creatures, Terrain, Gifts, Tools, World };

Color tab_colour(Tab t) {
  switch (t) {
    case Tab::Creatures: return hex(0x3f7a5a);
    case Tab::Terrain: return hex(0x7a5a3a);
    case Tab::Gifts: return hex(0x8a3a3a);
    case Tab::Tools: return hex(0x3a5a8a);
    case Tab::World: return hex(0x5a4a6a);
  }
  // Reached only by a value outside the enum, since each tab returns from its own case. A new tab
  // without a case would show this grey.
  return hex(0x555555);
}

// A rounded, bevelled token with a gold rim: the face of every toolbar button.
Image token(Tab t) {
  Image img(S, S);
  Color c = tab_colour(t), rim = hex(0xd8b060), rim_d = hex(0x8a6a30);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // True for the 2 x 2 block at each corner of the token.
      bool corner = (x < 2 || x > S - 3) && (y < 2 || y > S - 3);
      // Of each corner block only the inner diagonal pixel is painted, for example (1, 1) at the
      // top left. The other three are skipped, which rounds the corner.
      if (corner && !((x == 1 || x == S - 2) && (y == 1 || y == S - 2))) continue;
      Color col = c;
      float g = float(y) / S;
      // Vertical gradient: a quarter lighter than the tab colour at the top, passing through
      // roughly the plain colour halfway down, a quarter darker at the bottom.
      col = mix(shade(c, 0.25f), shade(c, -0.25f), g);
      // The order of tests decides who owns a shared pixel: dark outline first, then bright rim on
      // the top and left, dim rim on the bottom and right, and last the inner highlight. Bright
      // top-left against dim bottom-right makes the token look raised.
      if (x == 0 || y == 0 || x == S - 1 || y == S - 1) col = hex(0x2a1e18);
      else if (x == 1 || y == 1) col = rim;
      else if (x == S - 2 || y == S - 2) col = rim_d;
      else if (x == 2 || y == 2) col = shade(c, 0.4f);
      img.set(x, y, col);
    }
  return img;
}

// The opaque bounding box of a picture.
eng::Rect2i bounds(const Image& img) {
  // Starts as an inside-out box, so the first opaque pixel sets all four sides. If none is found,
  // x1 stays at -1, which is the test for an empty picture below.
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if ((img.get(x, y) & 255) > 20) {
        // Alpha is the low byte of a colour. Pixels at 20 or less count as empty, so faint fringes
        // do not push a picture off centre.
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // An empty picture gives a zero-size box, and place() then works with a width and height of 0.
  if (x1 < 0) return {{0, 0}, {0, 0}};
  // The maxima are inclusive, hence the + 1: opaque columns 3 to 7 give a width of 5.
  return {{x0, y0}, {x1 - x0 + 1, y1 - y0 + 1}};
}

// Puts a picture in the middle of the icon, cut to the inner 20 x 20 when larger.
void place(Image& icon, const Image& pic, int dx = 0, int dy = 0) {
  // Centring uses the painted area rather than the canvas, so blank margins in a sprite frame do
  // not matter.
  eng::Rect2i b = bounds(pic);
  int w = std::min(b.size.x, S - 4), h = std::min(b.size.y, S - 4);
  // Too wide a picture loses the same on both sides, but a tall one loses only a third of the
  // excess from the top, which favours heads over feet. With 32 painted rows and h = 20, 4 rows go
  // from the top and 8 from the bottom.
  int sx = b.position.x + (b.size.x - w) / 2, sy = b.position.y + (b.size.y - h) / 3;
  // dx and dy move the picture after it has been centred and cut. A full 20-pixel picture starts 2
  // pixels from the edge, so larger shifts push it over the rim.
  blit_part(icon, pic, sx, sy, w, h, (S - w) / 2 + dx, (S - h) / 2 + dy);
}

// Copies one frame out of a sheet whose frames lie side by side in a single row: with 16-pixel
// frames, frame 2 starts at x = 32. The index is not checked here, so callers must pass a frame
// the sheet has.
Image frame_of(const SpriteSheet& sh, int i) {
  Image f(sh.frame_w, sh.frame_h);
  blit_part(f, sh.image, sh.frame_w * i, 0, sh.frame_w, sh.frame_h, 0, 0);
  return f;
}

Image icon_cultivator(SkinSet set, int pack, WeaponKind weapon_kind, int weapon_no, Tab tab = Tab::Creatures) {
  Image icon = token(tab);
  // pack indexes the palettes of this skin set directly, so it must be a valid position in them.
  const SkinPalette& p = skin_palettes(set)[pack];
  Image f = frame_of(cultivator_sheet(p, Clip::Idle), 0);
  Image cut(20, 20);
  // A fixed 20 x 20 window of the first idle frame, not the bounding box place() would use, so
  // figures of different skin sets sit at the same spot on their tokens.
  blit_part(cut, f, 6, 4, 20, 20, 0, 0);
  blit(icon, cut, 2, 3);
  const Picture& w = weapon(weapon_kind, weapon_no);
  // Anchored to the bottom right corner with one pixel to spare, and drawn after the figure so
  // that the weapon lies on top. A weapon 16 pixels wide starts at x = 24 - 16 - 1 = 7.
  blit(icon, w.image, S - w.image.width - 1, S - w.image.height - 1);
  return icon;
}

// dx and dy are passed on to place() to nudge a frame that looks wrong when centred by its painted
// area.
Image icon_sheet(Tab tab, const SpriteSheet& sh, int frame, int dx = 0, int dy = 0) {
  Image icon = token(tab);
  place(icon, frame_of(sh, frame), dx, dy);
  return icon;
}

Image icon_picture(Tab tab, const Image& pic) {
  Image icon = token(tab);
  place(icon, pic);
  return icon;
}

Image icon_glyph(Tab tab, std::initializer_list<std::string_view> rows, const Legend& L) {
  Image icon = token(tab);
  // Glyphs are drawn from the top left and may be at most 18 x 18. They need no centring in their
  // rows, because place() goes by the painted area, and 18 fits its 20-pixel limit uncut.
  Image g(18, 18);
  stamp(g, 0, 0, rows, L);
  // Outlined before it goes onto the token: there the glyph still stands alone on an empty canvas,
  // so its own shape is what gets traced, and the outline counts towards the centring.
  outline(g);
  place(icon, g);
  return icon;
}

Image icon_terrain(Terrain t) {
  Image icon = token(Tab::Terrain);
  const Image& atlas = terrain_atlas(t);
  // Shows the 16 x 16 block at the top left of the terrain's atlas, at pixels 4 to 19 of the icon.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) icon.set(4 + x, 4 + y, atlas.get(x + (x / 8) * 0, y));
  // Dark frame one pixel outside the tile: rows and columns 3 and 20, each running from 3 to 20.
  for (int k = 3; k < 21; ++k) {
    icon.set(k, 3, hex(0x2a1e18));
    icon.set(k, 20, hex(0x2a1e18));
    icon.set(3, k, hex(0x2a1e18));
    icon.set(20, k, hex(0x2a1e18));
  }
  return icon;
}

Image icon_brush(int size) {
  Image icon = token(Tab::Terrain);
  // Cells shrink as the brush grows, so that each grid fits the token: 1 x 6 = 6, 3 x 4 = 12 and 5
  // x 3 = 15 pixels. Any size other than 1 or 3 gets 3-pixel cells.
  int cell = size == 1 ? 6 : size == 3 ? 4 : 3;
  int total = cell * size, ox = (S - total) / 2;
  // Each square is one pixel smaller than its cell, which leaves the gaps that make the grid
  // countable. For size 5, ox = (24 - 15) / 2 = 4 and the squares are 2 x 2.
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) fill_rect(icon, ox + i * cell, ox + j * cell, cell - 1, cell - 1, hex(0xe8d8a8));
  return icon;
}

// Glyph legends shared by the tool icons.
Legend ink() {
  // Where a letter comes in both cases, the capital is the lighter tone and the small letter its
  // shade. '.' has no entry and marks the empty parts of a drawing. The legend is returned by
  // value, so callers can add letters to their copy without affecting other icons.
  return Legend()('W', hex(0xfff8e8))('w', hex(0xd8d0c0))('G', hex(0xf0c040))('g', hex(0xb08020))('R', hex(0xe04040))(
      'r', hex(0x902828))('B', hex(0x6ab0f0))('b', hex(0x3a70b0))('K', hex(0x2a2430))('N', hex(0x8a5a34))(
      'n', hex(0x5a3a20))('P', hex(0x9ae070))('p', hex(0x4a9a40))('V', hex(0xb080f0));
}

// Finds a picture by exact name; the first match returns. The names are lookup keys, so renaming
// one here without its callers and kIconNames turns the button into the plain disc at the end.
Image make_icon(std::string_view n) {
  using std::string_view;
  Legend L = ink();
  // creatures
  if (n == "红方") return icon_cultivator(SkinSet::SwordBackup, 0, WeaponKind::Sword, 7);
  if (n == "蓝方") return icon_cultivator(SkinSet::RangedMagic, 0, WeaponKind::Staff, 1);
  if (n == "范围法修") return icon_cultivator(SkinSet::AreaMagic, 4, WeaponKind::Book, 1);
  if (n == "劫修近") return icon_cultivator(SkinSet::MeleeRobber, 0, WeaponKind::Sword, 3);
  if (n == "劫修法") return icon_cultivator(SkinSet::AreaRobber, 3, WeaponKind::Book, 6);
  if (n == "邪修") return icon_cultivator(SkinSet::Evil, 0, WeaponKind::Staff, 4);
  if (n == "魔修") return icon_cultivator(SkinSet::Demonic, 6, WeaponKind::Staff, 8);
  // Monsters are shown by the first frame of their idle clip; place() cuts the big ones down to
  // the token.
  if (n == "紫色飞行怪物") return icon_sheet(Tab::Creatures, monster_sheet(Monster::Bat, MonsterClip::Idle), 0);
  if (n == "红色钳子") return icon_sheet(Tab::Creatures, monster_sheet(Monster::Crab, MonsterClip::Idle), 0);
  if (n == "蓝色海底") return icon_sheet(Tab::Creatures, monster_sheet(Monster::SeaLord, MonsterClip::Idle), 0);
  if (n == "岩石怪") return icon_sheet(Tab::Creatures, monster_sheet(Monster::RockGiant, MonsterClip::Idle), 0);
  if (n == "妖尊1") return icon_sheet(Tab::Creatures, monster_sheet(Monster::FireLord, MonsterClip::Idle), 0);
  if (n == "三昧妖神") return icon_sheet(Tab::Creatures, monster_sheet(Monster::FireGod, MonsterClip::Idle), 0);
  if (n == "炎钳魔") return icon_sheet(Tab::Creatures, monster_sheet(Monster::FlameCrab, MonsterClip::Idle), 0);
  if (n == "兽巢") return icon_picture(Tab::Creatures, beast_nest().image);
  // gifts
  if (n == "宝箱") return icon_picture(Tab::Gifts, item(Item::Chest).image);
  if (n == "聚气丹") return icon_picture(Tab::Gifts, item(Item::GatherQiPill).image);
  if (n == "破阶丹") return icon_picture(Tab::Gifts, item(Item::BreakStagePill).image);
  if (n == "筑基丹") return icon_picture(Tab::Gifts, item(Item::FoundationPill).image);
  if (n == "陨铁") return icon_picture(Tab::Gifts, item(Item::MeteorIron).image);
  if (n == "庚金矿") return icon_picture(Tab::Gifts, item(Item::GengGoldOre).image);
  if (n == "玄铁矿") return icon_picture(Tab::Gifts, item(Item::XuanIronOre).image);
  if (n == "生生造化") return icon_picture(Tab::Gifts, item(Item::LifeScroll).image);
  if (n == "万象金身") return icon_picture(Tab::Gifts, item(Item::GoldBodyScroll).image);
  if (n == "流光遁术") return icon_picture(Tab::Gifts, item(Item::StreamlightScroll).image);
  if (n == "洗髓经") return icon_picture(Tab::Gifts, item(Item::MarrowScroll).image);
  if (n == "天降灵宝") return icon_picture(Tab::Gifts, item(Item::SkyTreasure).image);
  // hazards
  if (n == "火焰") return icon_sheet(Tab::Gifts, hazard(Hazard::Flame), 2);
  if (n == "毒雾") return icon_sheet(Tab::Gifts, hazard(Hazard::PoisonFog), 0);
  if (n == "阴雷子") return icon_sheet(Tab::Gifts, hazard(Hazard::YinThunderSeed), 2);
  if (n == "鬼火") return icon_sheet(Tab::Gifts, hazard(Hazard::GhostFire), 2);
  if (n == "炸弹") return icon_sheet(Tab::Gifts, hazard(Hazard::Thunderbolt), 3);
  if (n == "劫云") return icon_sheet(Tab::Gifts, hazard(Hazard::CloudStrike), 2);
  if (n == "罡风") return icon_sheet(Tab::Gifts, hazard(Hazard::Gale), 0);
  // Nudged 2 pixels down from the centred position.
  if (n == "天劫") return icon_sheet(Tab::Gifts, hazard(Hazard::DryThunder), 3, 0, 2);
  // terrain
  if (n == "选择沙地") return icon_terrain(Terrain::Sand);
  if (n == "选择森林") return icon_terrain(Terrain::Forest);
  if (n == "选择草地") return icon_terrain(Terrain::Grass);
  if (n == "选择山峰") return icon_terrain(Terrain::Mountain);
  if (n == "选择高峰") return icon_terrain(Terrain::HighPeak);
  if (n == "选择雪地") return icon_terrain(Terrain::Snow);
  if (n == "选择浅海") return icon_terrain(Terrain::ShallowSea);
  if (n == "选择近海") return icon_terrain(Terrain::NearSea);
  if (n == "选择深海") return icon_terrain(Terrain::DeepSea);
  // The brush icons show their size as a grid of 5, 3 or 1 squares a side, the sizes icon_brush
  // has cells for.
  if (n == "大") return icon_brush(5);
  if (n == "中") return icon_brush(3);
  if (n == "小") return icon_brush(1);
  // tools
  if (n == "查看单位")
    return icon_glyph(Tab::Tools,
                      {"....wwww......", "...wBBBBw.....", "..wBWBBBBw....", "..wBWBBBBw....", "..wBBBBBBw....",
                       "..wBBBBBBw....", "...wBBBBw.....", "....wwwwNN....", "........NN....", ".........NN...",
                       "..........NN..", "...........N.."},
                      L);
  if (n == "星标") {
    Image icon = token(Tab::Tools);
    place(icon, star_mark().image);
    return icon;
  }
  if (n == "生命")
    return icon_glyph(Tab::Tools,
                      {".RR...RR..", "RWRR.RRRR.", "RWRRRRRRRr", "RRRRRRRRRr", ".RRRRRRRr.", "..RRRRRr..", "...RRRr...",
                       "....Rr....", "..........", ".........."},
                      L);
  if (n == "增寿")
    return icon_glyph(Tab::Tools,
                      {"....pp....", "...pPp....", "..RRpRR...", ".RWRRRRR..", ".RWRRRRRr.", ".RRRRRRRr.", "..RRRRRr..",
                       "...rrrr..."},
                      L);
  if (n == "更改姓名")
    return icon_glyph(Tab::Tools,
                      {"..........GK", ".........GGK", "........NGK.", ".......NNK..", "......NNK...", ".....NNK....",
                       "....NNK.....", "...wNK......", "..wwK.......", "..KK........", ".K..........", "............"},
                      L);
  if (n == "势力旗帜") {
    Image icon = token(Tab::Tools);
    // Frame 1 is the second frame of the flag's sheet, as frames count from 0.
    place(icon, frame_of(flag(1), 1));
    return icon;
  }
  if (n == "天骄榜")
    return icon_glyph(Tab::Tools,
                      {"G..G..G.", "GG.GG.GG", "GGGGGGGG", "GWGGGGWG", "gggggggg", "........", "NWWWWWWN",
                       "NWKKKKWN", "NWWWWWWN", "NWKKKWWN", "NWWWWWWN", "nnnnnnnn"},
                      L);
  // Brings its own two-letter legend; the values for W and K are the same as in ink().
  if (n == "关于游戏")
    return icon_glyph(Tab::World,
                      {"..WWWW..", ".WWKKWW.", ".WKWWKW.", "....WKW.", "...WKW..", "...KW...", "........", "...KK...",
                       "...KK..."},
                      Legend()('W', hex(0xfff8e8))('K', hex(0x2a2430)));
  if (n == "全部教程") {
    Image icon = token(Tab::World);
    place(icon, weapon(WeaponKind::Book, 5).image);
    return icon;
  }
  if (n == "设置")
    return icon_glyph(Tab::World,
                      {"....ww....", ".w.wWWw.w.", "..wWWWWw..", ".wWWwwWWw.", "wWWw..wWWw", "wWWw..wWWw",
                       ".wWWwwWWw.", "..wWWWWw..", ".w.wWWw.w.", "....ww...."},
                      L);
  // Two names lead to the same drawing. Only the first is listed in kIconNames.
  if (n == "关闭按钮" || n == "关闭")
    return icon_glyph(Tab::World,
                      {"RR....RR", "RRR..RRR", ".RRRRRR.", "..RRRR..", "..RRRR..", ".RRRRRR.", "RRR..RRR",
                       "RR....RR"},
                      L);
  if (n == "存档")
    return icon_glyph(Tab::World,
                      {"NNNNNNNNNN", "NWWWWWWWWN", "NWKKKKKKWN", "NWWWWWWWWN", "NWKKKKWWWN", "NWWWWWWWWN",
                       "NNNNPPNNNN", "....PP....", "..PPPPPP..", "...PPPP...", "....PP...."},
                      L);
  if (n == "读档")
    return icon_glyph(Tab::World,
                      {"....BB....", "...BBBB...", "..BBBBBB..", "....BB....", "NNNNBBNNNN", "NWWWWWWWWN",
                       "NWKKKKKKWN", "NWWWWWWWWN", "NWKKKKWWWN", "NWWWWWWWWN", "NNNNNNNNNN"},
                      L);
  if (n == "自动存档")
    return icon_glyph(Tab::World,
                      {"NNNNNNNN", ".WWWWWW.", "..WGGW..", "...GG...", "...WW...", "..WGGW..", ".WGGGGW.",
                       "NNNNNNNN"},
                      L);
  if (n == "全屏按钮")
    return icon_glyph(Tab::World,
                      {"WWW..WWW", "W......W", "W......W", "........", "........", "W......W", "W......W",
                       "WWW..WWW"},
                      L);
  if (n == "退出游戏")
    return icon_glyph(Tab::World,
                      {"NNNNNN..", "NnnnnN..", "NnnnnN.G", "NnnGnNGG", "NnnnnN.G", "NnnnnN..", "NnnnnN..",
                       "NNNNNN.."},
                      L);
  if (n == "相机")  // back to the starting view: a sight on the map
    return icon_glyph(Tab::World,
                      {"...BB...", "...BB...", "..WWWW..", "BBW..WBB", "BBW..WBB", "..WWWW..", "...BB...",
                       "...BB..."},
                      L);
  // a plain round token: visible, harmless
  Image icon = token(Tab::Tools);
  // An unknown name still yields a usable button instead of an error, so a misspelt key shows up
  // as this disc.
  fill_ellipse(icon, 12, 12, 5, 5, hex(0xe8d8a8));
  return icon;
}

// Kept in step with make_icon by hand: nothing checks one against the other. A name listed here
// without a branch there gets the plain disc, and a branch missing here still works through icon()
// but is not reported by icon_names().
constexpr std::string_view kIconNames[] = {
    "红方", "蓝方", "范围法修", "劫修近", "劫修法", "邪修", "魔修", "紫色飞行怪物", "红色钳子", "蓝色海底", "岩石怪",
    "妖尊1", "三昧妖神", "炎钳魔", "兽巢", "宝箱", "聚气丹", "破阶丹", "筑基丹", "陨铁", "庚金矿", "玄铁矿", "生生造化",
    "万象金身", "流光遁术", "洗髓经", "天降灵宝", "火焰", "毒雾", "阴雷子", "鬼火", "炸弹", "劫云", "罡风", "天劫", "选择沙地",
    "选择森林", "选择草地", "选择山峰", "选择高峰", "选择雪地", "选择浅海", "选择近海", "选择深海", "大", "中", "小",
    "查看单位", "星标", "生命", "增寿", "更改姓名", "势力旗帜", "天骄榜", "关于游戏", "全部教程", "设置", "关闭按钮",
    "相机", "存档", "读档", "自动存档", "全屏按钮", "退出游戏"};

// ---------------------------------------------------------------------------------------------
// Head icons and emotes

Image make_head_icon(std::string_view n) {
  Legend L = ink();
  // These additions change only this local copy of the legend. S and s are a light and dark pair,
  // but O is a flame orange and o a separate brown.
  L('Y', hex(0xf0d040))('S', hex(0xb8b8c8))('s', hex(0x6a6a7a))('C', hex(0x7af0e0))('O', hex(0xff8020))('o', hex(0xb07a34));
  // The drawings are stamped from the top left corner and leave the last row and column empty, so
  // new ones should keep to 11 x 11.
  Image img(12, 12);
  auto put = [&](std::initializer_list<std::string_view> rows) { stamp(img, 0, 0, rows, L); };
  // One chain of else-if, so at most one drawing is stamped. Unlike make_icon there is no
  // fallback: an unknown name stamps nothing.
  if (n == "种田") put({".....p......", "....pPp.....", "...pP.Pp....", "..pP.p.Pp...", ".....p......", "..p..p..p...",
                       ".pPp.p.pPp..", "..p..p..p...", "NNNNNNNNNNN.", "nNnNnNnNnNn.", "nnnnnnnnnnn."});
  else if (n == "挖矿") put({"..SSSS......", ".SsssSS.....", "S....NSS....", ".....N.S....", "....N.......",
                            "...N........", "..N...CC....", ".N...CCCC...", "N....CCCC...", ".....sCCs...", "...........",
                            "..........."});
  else if (n == "御兽") put({".NN....NN...", "NnnN..NnnN..", "NnnN..NnnN..", ".NN....NN...", "...NNNN.....",
                            "..NnnnnN....", ".NnnnnnnN...", ".NnnnnnnN...", "..NnnnnN....", "...NNNN....."});
  else if (n == "符箓") put({"..YYYYYY....", "..YRRRRY....", "..YYRYYY....", "..YRRRRY....", "..YYRYYY....",
                            "..YRYRYY....", "..YYRYYY....", "..YRRRRY....", "..YYYYYY....", "...Y..Y....."});
  else if (n == "炉子") put({"....O.......", "...OYO......", "...OYO......", "..sssss.....", ".sSSSSSs....",
                            "sSSSSSSSs...", "...sSs......", "..sSSSs.....", ".sssssss...."});
  else if (n == "丹炉") put({".....ww.....", "....w.......", "..o.....o...", "..ooooooo...", ".oGGGGGGGo..",
                            ".oGoooooGo..", ".oGGGOGGGo..", "..ooooooo...", "..o..o..o...", ".oo.....oo.."});
  else if (n == "法阵") put({"...BBBBB....", "..B.....B...", ".B..WWW..B..", "B..W...W..B.", "B..W.B.W..B.",
                            "B..W...W..B.", ".B..WWW..B..", "..B.....B...", "...BBBBB...."});
  else if (n == "书籍") put({"RRRRRRRRW...", "RrRRRRRRW...", "RrRWWWRRW...", "RrRRRRRRW...", "RrRWWRRRW...",
                            "RrRRRRRRW...", "RrRRRRRRW...", "RrRRRRRRW...", "rrrrrrrrr..."});
  else if (n == "令牌") put({"..GGGGGG....", ".GgggggggG..", ".GgRRRRgG...", ".GgRggRgG...", ".GgRRRRgG...",
                            ".GgggRggG...", ".GgRRRRgG...", ".GggggggG...", "..GGGGGG....", "....RR......",
                            "....RR......"});
  else if (n == "购物") put({"....NN......", "...N..N.....", "..NNNNNN....", ".NnnnnnnN...", "NnnnGGnnnN..",
                            "NnnGnnnnnN..", "NnnnGGnnnN..", "NnnnnnGnnN..", "NnnnGGnnnN..", ".NnnnnnnN...",
                            "..NNNNNN...."});
  outline(img);
  return img;
}

// Holds a name for each branch of make_head_icon; add to both together.
constexpr std::string_view kHeadIcons[] = {"种田", "挖矿", "御兽", "符箓", "炉子", "丹炉", "法阵", "书籍", "令牌", "购物"};

Image make_emote(int i) {
  Image img(14, 14);
  // the bubble with its tail
  Color paper = hex(0xfffcf0), edge = hex(0x3a3040);
  // Paper covers x 1 to 12 and y 1 to 9 of the 14 x 14 canvas. The free pixel on each side is
  // where the outline goes.
  fill_rect(img, 1, 1, 12, 9, paper);
  // Clearing the four corner pixels rounds the bubble. This has to precede the outline, which
  // follows the shape as it is then.
  img.set(1, 1, 0);
  img.set(12, 1, 0);
  img.set(1, 9, 0);
  img.set(12, 9, 0);
  // Three pixels form the tail, two down at x = 4 and one beside them, joined to the bottom row of
  // the paper.
  img.set(4, 10, paper);
  img.set(4, 11, paper);
  img.set(5, 10, paper);
  // Traced before the face is stamped, so the edge follows the bubble alone.
  outline_with(img, edge);
  Legend L = ink();
  // O is a blue here, used for the tear of the sad face, not the orange it is in the head icons.
  L('Y', hex(0xf6c43a))('y', hex(0xc8901a))('O', hex(0x50a0f0));
  // An 8 x 7 face at (3, 2) covers x 3 to 10 and y 2 to 8, so it stays on the paper with a margin
  // all round.
  auto face = [&](std::initializer_list<std::string_view> rows) { stamp(img, 3, 2, rows, L); };
  switch (i) {
    case 0: face({"..YYYY..", ".YYYYYY.", "YYKYYKYY", "YYYYYYYY", "YKYYYYKY", ".YYKKYY.", "..YYYY.."}); break;  // happy
    case 1: face({"..YYYY..", ".YYYYYY.", "YKYYYYKY", "YYYYYYYY", "YYRRRRYY", ".YYRRYY.", "..YYYY.."}); break;  // laughing
    case 2: face({"..YYYY..", ".KYYYYK.", "YYKYYKYY", "YYYYYYYY", "YYKKKKYY", ".YKYYKY.", "..YYYY.."}); break;  // angry
    case 3: face({"..YYYY..", ".YYYYYY.", "YYKYYKYY", "YOYYYYYY", "YOYKKYYY", ".YKYYKY.", "..YYYY.."}); break;  // sad
    case 4: face({"...RR...", "...RR...", "...RR...", "...RR...", "...RR...", "........", "...RR..."}); break;  // alarmed
    case 5: face({"..BBBB..", ".BB..BB.", ".....BB.", "....BB..", "...BB...", "........", "...BB..."}); break;  // puzzled
    case 6: face({".RR..RR.", "RWRRRRRR", "RRRRRRRR", "RRRRRRRR", ".RRRRRR.", "..RRRR..", "...RR..."}); break;  // fond
    // Any index above 6 ends up here as well, so a new emote needs its own case as well as a
    // higher kEmoteCount.
    default: face({"........", "........", "........", "KK.KK.KK", "KK.KK.KK", "........", "........"}); break;  // …
  }
  return img;
}

// ---------------------------------------------------------------------------------------------
// Panels and controls

NineSlice make_panel(PanelStyle s) {
  NineSlice n;
  // A nine-slice keeps its corners unscaled and stretches the rest. 6 of 24 pixels leaves a
  // 12-pixel middle, and the three edge rings and the corner ornaments all lie within the 6, so
  // they are not distorted.
  n.border = 6;
  Image img(24, 24);
  // Set only by the switch, which has no default: a new style must assign all four.
  Color fill, edge, edge_l, corner;
  switch (s) {
    case PanelStyle::Paper: fill = hex(0xf2e6c8); edge = hex(0x8a5a34); edge_l = hex(0xc89a5a); corner = hex(0xd8a040); break;
    case PanelStyle::Jade: fill = hex(0x2e5a4a, 0.92f); edge = hex(0x1a3a30); edge_l = hex(0x6ab08a); corner = hex(0xe0c060); break;
    case PanelStyle::Dark: fill = hex(0x1e1a26, 0.86f); edge = hex(0x0e0c12); edge_l = hex(0x6a6080); corner = hex(0xa898c8); break;
    case PanelStyle::Banner: fill = hex(0x9a2a28, 0.95f); edge = hex(0x4a1010); edge_l = hex(0xe0a040); corner = hex(0xf0d070); break;
  }
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      Color c = fill;
      // Darkens roughly one paper pixel in seven for a fibrous look. The hash depends only on
      // position and a fixed seed, so the grain is the same each time.
      if (s == PanelStyle::Paper && hash01(x, y, 3) > 0.85f) c = shade(fill, -0.06f);
      // Distance to the nearest side, which turns the border into concentric rings: (2, 10) gives
      // 2 and falls in the third ring. The rings overwrite the grain.
      int d = std::min({x, y, 23 - x, 23 - y});
      if (d == 0) c = edge;
      else if (d == 1) c = edge_l;
      else if (d == 2) c = shade(edge, 0.2f);
      img.set(x, y, c);
    }
  // corner ornaments
  for (int cy : {3, 20})
    for (int cx : {3, 20}) {
      // Each ornament is an L of three pixels whose arms point inwards: at (3, 3) it adds (4, 3)
      // and (3, 4), at (20, 20) it adds (19, 20) and (20, 19).
      img.set(cx, cy, corner);
      img.set(cx + (cx < 12 ? 1 : -1), cy, corner);
      img.set(cx, cy + (cy < 12 ? 1 : -1), corner);
    }
  // Knocks out the outermost corner pixels. It must follow the loop above, which paints them in
  // the edge colour.
  for (int c : {0, 23})
    for (int k : {0, 23}) img.set(c, k, 0);
  n.image = std::move(img);
  return n;
}

NineSlice make_button(ButtonState s) {
  NineSlice n;
  n.border = 4;
  Image img(16, 16);
  // The normal state has no test of its own: it takes the last colour, as would any state added
  // later.
  Color face = s == ButtonState::Hover ? hex(0xf0d8a0) : s == ButtonState::Pressed ? hex(0xc8a060)
               : s == ButtonState::Disabled ? hex(0x9a948a) : hex(0xe2c48a);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      Color c = face;
      bool pressed = s == ButtonState::Pressed;
      // The bevel is lit from the top left. Pressed swaps light and dark, so the same square looks
      // sunken.
      if (y == 1 || x == 1) c = pressed ? shade(face, -0.3f) : shade(face, 0.35f);
      if (y == 14 || x == 14) c = pressed ? shade(face, 0.2f) : shade(face, -0.35f);
      // Later tests win: bottom and right shading overrides top and left where they meet, as at
      // (14, 1), and the outline overrides both.
      if (x == 0 || y == 0 || x == 15 || y == 15) c = hex(0x3a2418);
      img.set(x, y, c);
    }
  for (int c : {0, 15})
    for (int k : {0, 15}) img.set(c, k, 0);
  n.image = std::move(img);
  return n;
}

NineSlice make_tab(bool selected) {
  NineSlice n;
  n.border = 4;
  Image img(16, 16);
  // The selected face is the same colour as the fill of PanelStyle::Paper, so the tab can merge
  // with such a panel.
  Color face = selected ? hex(0xf2e6c8) : hex(0xb89a70);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      Color c = face;
      if (y == 1) c = shade(face, 0.3f);
      if (x == 0 || x == 15 || y == 0) c = hex(0x5a3a20);
      // Only an unselected tab is closed off at the bottom. The selected one stays open there,
      // apart from its side lines, so that it runs into what lies below.
      if (!selected && y == 15) c = hex(0x5a3a20);
      img.set(x, y, c);
    }
  // Only the top corners are rounded; the bottom ones stay square to meet the panel edge.
  img.set(0, 0, 0);
  img.set(15, 0, 0);
  n.image = std::move(img);
  return n;
}

Image make_backdrop() {
  Image img(320, 180);
  // sky: pale dawn from the top to the mist
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      float t = float(y) / 180;
      Color c = mix(hex(0xe8eef0), hex(0xf6ead4), t);
      img.set(x, y, c);
    }
  fill_ellipse(img, 236, 46, 16, 16, hex(0xf0a060, 0.85f));  // the sun behind the peaks
  fill_ellipse(img, 236, 46, 12, 12, hex(0xf6b070));
  // ranges of ink mountains, far ones pale
  static const uint32_t kInk[4] = {0xc4ccd0, 0x9aa8b0, 0x6a7c88, 0x3a4a58};
  // Painted from far to near, so each range covers the foot of the one behind. Base lines are at
  // 92, 114, 136 and 158, and nearer ranges are darker and lower in relief.
  for (int layer = 0; layer < 4; ++layer) {
    Color c = hex(kInk[layer]);
    float base = 92 + layer * 22.f;
    for (int x = 0; x < 320; ++x) {
      // Rolling height from noise, with offsets and a seed per layer so the ranges do not repeat
      // each other. The scale drops from 70 for the farthest to 40 for the nearest.
      float h = fbm(x * 0.012f + layer * 7, layer * 3.f, 600 + uint32_t(layer), 4) * (70 - layer * 10);
      // Adds separate summits. Cubing narrows them, and the absolute value is needed because an
      // odd power would keep the sign and carve pits between them.
      float peak = std::pow(std::abs(std::sin(x * 0.011f + layer * 1.7f)), 3.f) * (30 - layer * 4);
      int top = int(base - h - peak);
      // A ridge may reach above the picture: at full height the farthest has 92 - 70 - 30 = -8.
      // The fill then starts at row 0 and always runs to the bottom edge.
      for (int y = std::max(0, top); y < 180; ++y) {
        Color col = c;
        if (y < top + 3) col = shade(c, 0.25f);  // lit ridge
        // Mist thickens downwards from the ridge and is full after 40 rows. 20 rows below the
        // ridge it is 0.5, which mixes in 0.5 * 0.55 = 27.5 % of the mist colour.
        float mist = std::clamp((y - top) / 40.f, 0.f, 1.f);
        col = mix(col, hex(0xf2eee4), mist * 0.55f);
        img.set(x, y, col);
      }
    }
  }
  // drifting mist bands
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      // The noise changes four times faster down than across, which stretches the patches into
      // flat bands.
      float m = value_noise(x * 0.02f, y * 0.08f, 650);
      // Dithering thins the bands towards their edges: a value of 0.7 gives a density of (0.7 -
      // 0.6) * 3 = 0.3.
      if (m > 0.6f && dither(x, y, (m - 0.6f) * 3.f)) blend(img, x, y, hex(0xffffff, 0.35f));
    }
  // two cranes
  for (int k = 0; k < 2; ++k) {
    // The second bird is 26 pixels to the right and 8 lower, so they stand at (90, 40) and (116,
    // 48). Two strokes make the wings and two pixels the body.
    int cx = 90 + k * 26, cy = 40 + k * 8;
    Color ink = hex(0x2a2a30);
    line(img, cx - 6, cy - 2, cx, cy, ink);
    line(img, cx, cy, cx + 6, cy - 3, ink);
    img.set(cx + 1, cy + 1, ink);
    img.set(cx + 2, cy + 1, ink);
  }
  return img;
}

}  // namespace

// Each public picture function keeps its own static cache and hands it a painter to run for a key.
// The cache outlives the call, so callers get a reference and not a copy.
const Image& icon(std::string_view control) {
  static Cache<std::string, Image> cache;
  // The key is copied into a std::string because the caller's view may point at text that is gone
  // by the next call.
  return cache.get(std::string(control), [&] { return make_icon(control); });
}

// A view of a constant array with static lifetime, so it may be kept.
std::span<const std::string_view> icon_names() { return kIconNames; }

const Image& lock_icon() {
  static Cache<int, Image> cache;
  // There is a single picture, so the constant key 0 serves. The same holds for the slider parts,
  // the close button and the two backdrops.
  return cache.get(0, [] {
    Image img(12, 14);
    stamp(img, 0, 0,
          {"...SSSSS....", "..S.....S...", "..S.....S...", "..S.....S...", "GGGGGGGGGG..", "GWGGGGGGGg..",
           "GGGGKKGGGg..", "GGGGKKGGGg..", "GGGGGKGGGg..", "GGGGGKGGGg..", "GGGGGGGGGg..", "gggggggggg.."},
          Legend()('S', hex(0xb8b8c8))('G', hex(0xe8b840))('g', hex(0xa87a20))('W', hex(0xfff0b0))('K', hex(0x3a2a10)));
    outline(img);
    return img;
  });
}

const Image& head_icon(std::string_view name) {
  static Cache<std::string, Image> cache;
  return cache.get(std::string(name), [&] { return make_head_icon(name); });
}

std::span<const std::string_view> head_icon_names() { return kHeadIcons; }

const Image& emote(int index) {
  static Cache<int, Image> cache;
  // Must come before the lookup: the clamped value is both the cache key and what the painter
  // captures, so -3 shares the entry of emote 0.
  index = std::clamp(index, 0, kEmoteCount - 1);
  return cache.get(index, [&] { return make_emote(index); });
}

const NineSlice& panel(PanelStyle style) {
  // Enum values serve as plain int keys. Panels, buttons and tabs need separate caches, because
  // their numbers would otherwise collide.
  static Cache<int, NineSlice> cache;
  return cache.get(int(style), [&] { return make_panel(style); });
}

const NineSlice& button_frame(ButtonState s) {
  static Cache<int, NineSlice> cache;
  return cache.get(int(s), [&] { return make_button(s); });
}

const NineSlice& tab_frame(bool selected) {
  static Cache<int, NineSlice> cache;
  return cache.get(selected ? 1 : 0, [&] { return make_tab(selected); });
}

const Image& slider_track() {
  static Cache<int, Image> cache;
  return cache.get(0, [] {
    Image img(64, 6);
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 6; ++y) {
        // The outline is tested first, then the darker row beneath the top edge, whose shadow
        // makes the track look like a groove.
        Color c = y == 0 || y == 5 || x == 0 || x == 63 ? hex(0x3a2418) : y == 1 ? hex(0x5a4030) : hex(0x7a5a40);
        img.set(x, y, c);
      }
    img.set(0, 0, 0);
    img.set(63, 0, 0);
    img.set(0, 5, 0);
    img.set(63, 5, 0);
    return img;
  });
}

const Image& slider_knob() {
  static Cache<int, Image> cache;
  return cache.get(0, [] {
    Image img(10, 14);
    stamp(img, 0, 0,
          {"..GGGGGG..", ".GWWGGGGg.", "GWGGGGGGGg", "GWGGGGGGGg", "GGGGJJGGGg", "GGGJGGJGGg", "GGGJGGJGGg",
           "GGGGJJGGGg", "GGGGGGGGGg", "GGGGGGGGGg", ".GGGGGGGg.", "..gggggg..", "..........", ".........."},
          Legend()('G', hex(0x6ab08a))('g', hex(0x3a7058))('W', hex(0xc8f0d8))('J', hex(0xe0c060)));
    outline(img);
    return img;
  });
}

const Image& close_button() {
  static Cache<int, Image> cache;
  return cache.get(0, [] {
    Image img(16, 16);
    fill_ellipse(img, 8, 8, 7, 7, hex(0xb83a30));
    // The lighter disc sits one pixel up and left of the dark one, leaving a crescent of shade at
    // the lower right.
    fill_ellipse(img, 7, 7, 5, 5, hex(0xd04a3a));
    // Draws both diagonals of the cross from (5, 5) to (11, 11) and from (5, 11) to (11, 5). Each
    // bright pixel has a duller one to its right, making the strokes two pixels wide.
    for (int k = -3; k <= 3; ++k) {
      img.set(8 + k, 8 + k, hex(0xfff0e0));
      img.set(8 + k, 8 - k, hex(0xfff0e0));
      img.set(9 + k, 8 + k, hex(0xf0d0c0));
      img.set(9 + k, 8 - k, hex(0xf0d0c0));
    }
    outline(img);
    return img;
  });
}

const Image& rating_star(bool filled) {
  static Cache<int, Image> cache;
  return cache.get(filled ? 1 : 0, [&] {
    Image img(10, 10);
    // Both states use the same shape and differ only in these two colours, so a row of stars keeps
    // its spacing when the rating changes.
    Color c = filled ? hex(0xf6c43a) : hex(0x5a5060), l = filled ? hex(0xfff2a8) : hex(0x7a7080);
    stamp(img, 0, 0,
          {"....Y.....", "....Y.....", "...YWY....", "YYYYWYYYY.", ".YYWWWYY..", "..YYYYY...", "..YYYYY...",
           ".YYY.YYY..", ".YY...YY..", ".........."},
          Legend()('Y', c)('W', l));
    outline(img);
    return img;
  });
}

const Image& gear_slot(GearSlot s) {
  static Cache<int, Image> cache;
  return cache.get(int(s), [s] {
    Image img(kIconSize, kIconSize);
    switch (s) {
      case GearSlot::Weapon: {
        // The painted sword, laid across the square.
        const Image& w = weapon(WeaponKind::Sword, 1).image;
        // Centred by the size of the canvas, not by painted pixels as in place().
        blit(img, w, (kIconSize - w.width) / 2, (kIconSize - w.height) / 2);
        break;
      }
      case GearSlot::Robe:
        // The outline is symmetrical about x = 12. Collar, belt and seam are painted over it in
        // that order, so the seam starts at the tip of the collar and crosses the belt.
        fill_poly(img, {{7, 3}, {17, 3}, {22, 9}, {19, 11}, {18, 21}, {6, 21}, {5, 11}, {2, 9}}, hex(0x4a78a8));
        fill_poly(img, {{10, 3}, {14, 3}, {12, 9}}, hex(0xe8e0c8));
        fill_rect(img, 6, 12, 12, 2, hex(0xc8a040));
        line(img, 12, 9, 12, 20, hex(0x2e5078));
        break;
      case GearSlot::Boots:
        // Each boot is a shaft with a longer foot overlapping its lowest rows. The first foot
        // covers x 4 to 12 and the second boot starts at 13, so they touch without overlapping,
        // and the lighter brown tells them apart.
        fill_rect(img, 4, 5, 6, 12, hex(0x6a4a32));
        fill_rect(img, 4, 15, 9, 5, hex(0x6a4a32));
        fill_rect(img, 13, 5, 6, 12, hex(0x7a5a3e));
        fill_rect(img, 13, 15, 9, 5, hex(0x7a5a3e));
        fill_rect(img, 4, 5, 6, 2, hex(0xc8a040));
        fill_rect(img, 13, 5, 6, 2, hex(0xc8a040));
        break;
      case GearSlot::Ring:
      // Count shares the ring's picture, so asking for it still gives a drawn square.
      case GearSlot::Count:
        ring(img, 12, 14, 5, 8, hex(0x6ab08a));
        ring(img, 12, 14, 6.5f, 7.2f, hex(0xc8f0d8));
        // The stone is painted after the band and covers its top, with a small glint to the upper
        // left.
        fill_ellipse(img, 12, 5, 3, 3, hex(0xd04a3a));
        fill_ellipse(img, 11, 4, 1, 1, hex(0xfff0e0));
        break;
    }
    outline(img);
    return img;
  });
}

const Image& loader_backdrop() {
  static Cache<int, Image> cache;
  return cache.get(0, [] { return make_backdrop(); });
}

const Image& ascension_backdrop() {
  static Cache<int, Image> cache;
  return cache.get(0, [] {
    constexpr int W = 320, H = 180;
    Image img(W, H);
    // the storm's sky: deep violet at the top, warmer toward the horizon
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) img.set(x, y, mix(hex(0x1e1830), hex(0x5a3a50), float(y) / H));
    // storm clouds rolling over it, darker at their bellies
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < W; ++x) {
        // Noise runs 2.5 times faster down than across, which flattens the clouds. They are
        // confined to the top 110 rows.
        const float n = fbm(x * 0.018f, y * 0.045f, 710, 4);
        // Clouds fade in above 0.45 and are opaque from 0.70 on: 0.55 gives an alpha of 0.4. The
        // same noise value picks the colour, so thin edges are darker than thick parts.
        if (n > 0.45f) blend(img, x, y, with_alpha(mix(hex(0x3a3450), hex(0x6a6080), n), std::min(1.f, (n - 0.45f) * 4)));
      }
    // the shaft of light where the clouds tore open, widening to the ground
    constexpr float cx = W * 0.5f;
    for (int y = 0; y < H; ++y) {
      // Half the width of the shaft: 10 pixels at the top row and about 72.7 at the bottom one,
      // which still fits in the 320-pixel picture.
      const float half = 10 + y * 0.35f;
      for (int x = int(cx - half); x <= int(cx + half); ++x) {
        // 1 on the axis, falling to about 0 at the sides, so the opacity goes from 0.95 in the
        // middle to about 0.3 at the rim and the shaft keeps a visible edge.
        const float k = 1 - std::abs(float(x) - cx) / half;
        blend(img, x, y, with_alpha(hex(0xffe8a0), 0.3f + 0.65f * k));
      }
    }
    fill_ellipse(img, cx, 14, 30, 12, hex(0xfff6d0, 0.85f));  // the opening in the clouds
    fill_ellipse(img, cx, 14, 18, 7, hex(0xffffff));
    // peaks in silhouette, lit at the ridges facing the light
    for (int layer = 0; layer < 2; ++layer) {
      const float base = 140 + layer * 18.f;
      const Color c = layer ? hex(0x1a1420) : hex(0x2e2438);
      for (int x = 0; x < W; ++x) {
        const float h = fbm(x * 0.015f + layer * 5, layer * 2.f, 720 + uint32_t(layer), 3) * (50 - layer * 15);
        const int top = int(base - h);
        // The top two rows of each column are mixed half with gold for the lit ridge; the rest is
        // flat silhouette.
        for (int y = std::max(0, top); y < H; ++y) img.set(x, y, y < top + 2 ? mix(c, hex(0xe8b860), 0.5f) : c);
      }
    }
    // motes of light drifting up the shaft
    for (int i = 0; i < 60; ++i) {
      // Later motes may stray further from the axis: mote 0 stays within 10 pixels, mote 59 within
      // about 40. The second hash argument, 0 or 1, keeps x and y independent, and the fixed seed
      // gives the same pattern each time.
      const int x = int(cx + (hash01(i, 0, 730) - 0.5f) * (20 + i)), y = int(hash01(i, 1, 730) * 150);
      blend(img, x, y, hex(0xfffbe0, 0.9f));
    }
    return img;
  });
}

}  // namespace art
