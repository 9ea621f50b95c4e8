// Cultivators: the body cuts of every school, their colour packs, the three clips, portraits and the
// small companions (shadow, flying cloud, faction ring, star).
//
// Index: 1. colours of the packs  2. body cuts  3. skin tables  4. painting a figure  5. sheets
#include <cmath>

#include "art/cache.h"
#include "art/paint.h"
#include "art/sheet.h"
#include "art/sprites.h"

namespace art {

using eng::Color;
using eng::Image;

// ---------------------------------------------------------------------------------------------
// 1. Colours

namespace {

// What a colour pack adds to a body: its name and the two cloth colours. Hair, skin, eyes and sash
// come from BodyInfo.
struct HueInfo {
  std::string_view name;
  uint32_t robe;
  uint32_t trim;
};
// Indexed by the numeric value of Hue, so the rows must stand in the order of that enum.
constexpr HueInfo kHues[] = {
    {"橙色", 0xe0873a, 0xf8e2b0},   {"灰色", 0x8f9098, 0xe6e2d6},   {"粉色", 0xe893b4, 0xfff0f4},
    {"紫色", 0x7c4fb0, 0xe8c860},   {"红色", 0xc23c38, 0xf2d27a},   {"绿色", 0x4a965a, 0xe8f0c8},
    {"蓝色", 0x3f6fc4, 0xe6eefa},   {"黄色", 0xdcb848, 0x8a4a2a},   {"青色", 0x2fa0a8, 0xe4fff8},
    {"淡紫色", 0xb49ad8, 0x5a3f8a}, {"淡蓝色", 0x8cc0ea, 0x2f5f9a}, {"深蓝色", 0x2c3f74, 0xc8d4f0},
    {"棕色", 0x86603f, 0xe8d2a8},   {"灰蓝色", 0x647c98, 0xdfe6ee},
};
// Catches a missing or surplus row but not two swapped ones, which would compile and give the
// wrong colours.
static_assert(std::size(kHues) == size_t(Hue::Count));

// ---------------------------------------------------------------------------------------------
// 2. Body cuts

enum class Hair : uint8_t { Bun, Ponytail, Long, TwinBuns, Short, Spiky, Loose };
// Hood and Veil also suppress the hair cap in paint_head, and StrawHat and ScholarHat suppress the
// buns.
enum class Headgear : uint8_t { None, Guan, StrawHat, Hood, Headband, Horns, Veil, ScholarHat, Hairpin, Circlet };
enum class Cut : uint8_t { Robe, Tunic, Cloak };

// The part of a look that stays the same in all colour packs of a body. The cut also steers
// paint_body: a Tunic shows the legs, a Cloak adds a cape, a Robe gets the pendant.
struct BodyInfo {
  Hair hair;
  Headgear head;
  Cut cut;
  uint32_t hair_colour, skin, eyes, sash;
  bool scarf;  // a cloth over mouth and neck (robbers)
};

constexpr uint32_t kBlack = 0x2a2430, kBrown = 0x5a3a2a, kAuburn = 0x7a3a2a, kWhite = 0xdcdce6, kSilver = 0xa8aab8,
                   kCrimson = 0x8a1e2e;
constexpr uint32_t kSkin = 0xf2c9a0, kSkinWarm = 0xe8b488, kSkinPale = 0xe6dcd6, kSkinAsh = 0xcfc6d4;
// kEyes has a second role: paint_head compares against it, and a body with another eye colour gets
// glowing eyes.
constexpr uint32_t kEyes = 0x2a2030, kRed = 0xe02838, kGreen = 0x40e070, kGold = 0xe8c040;

// Indexed by the numeric value of Body, one row per body in enum order. The assertion after the
// table checks the count, not the order.
constexpr BodyInfo kBodies[] = {
    // sword
    {Hair::Ponytail, Headgear::Headband, Cut::Tunic, kBlack, kSkin, kEyes, 0x3a3040, false},
    {Hair::Bun, Headgear::Hairpin, Cut::Tunic, kBrown, kSkinWarm, kEyes, 0xe8d8b0, false},
    {Hair::Long, Headgear::Circlet, Cut::Robe, kBlack, kSkin, kEyes, 0x404a60, false},
    // area magic
    {Hair::Bun, Headgear::Guan, Cut::Robe, kBlack, kSkin, kEyes, 0xf0e6cc, false},
    {Hair::Long, Headgear::Hairpin, Cut::Robe, kBrown, kSkin, kEyes, 0x3a3040, false},
    {Hair::TwinBuns, Headgear::None, Cut::Robe, kBlack, kSkin, kEyes, 0xf4e8d0, false},
    {Hair::Bun, Headgear::ScholarHat, Cut::Robe, kBlack, kSkinWarm, kEyes, 0x504038, false},
    {Hair::Loose, Headgear::Circlet, Cut::Robe, kSilver, kSkin, kEyes, 0x3a3a58, false},
    {Hair::Ponytail, Headgear::Guan, Cut::Robe, kBrown, kSkin, kEyes, 0xe8d0a0, false},
    // ranged magic
    {Hair::Long, Headgear::Hood, Cut::Robe, kBlack, kSkin, kEyes, 0xe6dcc0, false},
    {Hair::Bun, Headgear::ScholarHat, Cut::Robe, kBlack, kSkin, kEyes, 0x3a3040, false},
    {Hair::TwinBuns, Headgear::Hairpin, Cut::Robe, kBrown, kSkin, kEyes, 0xf0e0c8, false},
    {Hair::Long, Headgear::Guan, Cut::Cloak, kBlack, kSkinWarm, kEyes, 0x3a3040, false},
    {Hair::Ponytail, Headgear::Circlet, Cut::Robe, kAuburn, kSkin, kEyes, 0xece0c4, false},
    {Hair::Short, Headgear::Hood, Cut::Cloak, kBrown, kSkin, kEyes, 0x504030, false},
    // melee robbers
    {Hair::Spiky, Headgear::Headband, Cut::Tunic, kBlack, kSkinWarm, kEyes, 0x5a4030, true},
    {Hair::Short, Headgear::Headband, Cut::Tunic, kBrown, kSkinWarm, kEyes, 0x3a2a20, false},
    {Hair::Ponytail, Headgear::None, Cut::Tunic, kBlack, kSkinWarm, kEyes, 0x6a4a2a, true},
    {Hair::Spiky, Headgear::None, Cut::Tunic, kAuburn, kSkinWarm, kEyes, 0x3a2a20, true},
    {Hair::Bun, Headgear::Headband, Cut::Tunic, kBlack, kSkin, kEyes, 0x4a3a30, false},
    {Hair::Short, Headgear::StrawHat, Cut::Tunic, kBrown, kSkinWarm, kEyes, 0x5a4030, true},
    // area robbers
    {Hair::Short, Headgear::StrawHat, Cut::Cloak, kBlack, kSkinWarm, kEyes, 0x4a3a30, false},
    {Hair::Long, Headgear::StrawHat, Cut::Cloak, kBrown, kSkin, kEyes, 0x3a3040, false},
    {Hair::Spiky, Headgear::Hood, Cut::Cloak, kBlack, kSkinWarm, kEyes, 0x4a3a30, true},
    {Hair::Ponytail, Headgear::StrawHat, Cut::Tunic, kBlack, kSkinWarm, kEyes, 0x5a4030, false},
    {Hair::Bun, Headgear::Veil, Cut::Cloak, kBlack, kSkin, kEyes, 0x3a3040, false},
    {Hair::Short, Headgear::Headband, Cut::Cloak, kAuburn, kSkinWarm, kEyes, 0x3a2a20, true},
    // evil
    {Hair::Long, Headgear::Hood, Cut::Cloak, kWhite, kSkinPale, kGreen, 0x203028, false},
    {Hair::Loose, Headgear::Veil, Cut::Cloak, kWhite, kSkinPale, kGreen, 0x202a24, false},
    {Hair::Spiky, Headgear::Hood, Cut::Cloak, kSilver, kSkinAsh, kGreen, 0x203028, true},
    {Hair::Long, Headgear::Veil, Cut::Robe, kBlack, kSkinPale, kGreen, 0x1a2420, false},
    // demonic
    {Hair::Long, Headgear::Horns, Cut::Cloak, kCrimson, kSkinPale, kRed, 0x2a1420, false},
    {Hair::Spiky, Headgear::Horns, Cut::Cloak, kBlack, kSkinAsh, kRed, 0x2a1420, false},
    {Hair::Long, Headgear::Circlet, Cut::Cloak, kBlack, kSkinPale, kRed, 0x401018, false},
    {Hair::Ponytail, Headgear::Horns, Cut::Robe, kCrimson, kSkinPale, kGold, 0x2a1420, false},
    {Hair::Loose, Headgear::Horns, Cut::Cloak, kWhite, kSkinAsh, kRed, 0x2a1420, false},
};
static_assert(std::size(kBodies) == size_t(Body::Count));

// Expects a real body; Body::Count is one past the last row.
const BodyInfo& info(Body b) { return kBodies[size_t(b)]; }

}  // namespace

std::string_view hue_name(Hue h) { return kHues[size_t(h)].name; }

// Joins the fixed colours of a body with the cloth colours of a hue. The result depends on its two
// arguments alone, so equal calls give equal palettes and share their cached sheets.
SkinPalette make_palette(Body body, Hue hue) {
  const BodyInfo& b = info(body);
  const HueInfo& h = kHues[size_t(hue)];
  SkinPalette p;
  p.body = body;
  p.hue = hue;
  p.robe = hex(h.robe);
  p.robe_trim = hex(h.trim);
  p.sash = hex(b.sash);
  p.hair = hex(b.hair_colour);
  p.skin = hex(b.skin);
  p.eyes = hex(b.eyes);
  // A gold accent would hardly show on a yellow or orange robe, so those two get pale blue.
  p.accent = hue == Hue::Yellow || hue == Hue::Orange ? hex(0xc8e0f0) : hex(0xf0c850);
  // Taken from the plain table colour before the dulling below, so boots do not change with it.
  p.boots = shade(mix(hex(h.robe), hex(0x3a2e2a), 0.7f), -0.2f);
  // Outlaws and demons wear their colours dulled and darkened.
  if (b.cut == Cut::Cloak && (body >= Body::Evil17)) {
    // The comparison relies on enum order: a body at or after Evil17 is dulled if it wears a
    // cloak. Cloaked robbers come earlier and bodies with another cut fail the first test, so both
    // keep full colours.
    p.robe = shade(desaturate(p.robe, 0.35f), -0.35f);
    // Uses the table colour again because p.robe has just been darkened.
    p.robe_trim = mix(p.robe_trim, hex(h.robe), 0.4f);
  }
  return p;
}

// ---------------------------------------------------------------------------------------------
// 3. Skin tables

namespace {

// The lists refer to temporary arrays that last until the end of the full expression calling
// expand. A PackRow must therefore not be stored for later.
struct PackRow {
  Body body;
  std::initializer_list<Hue> hues;
};

// Flattens the rows in order, body by body and hue by hue. The position in the result is the
// pack's index, so reordering or inserting entries renumbers the packs after them.
std::vector<SkinPalette> expand(std::initializer_list<PackRow> rows) {
  std::vector<SkinPalette> out;
  for (const PackRow& r : rows)
    for (Hue h : r.hues) out.push_back(make_palette(r.body, h));
  return out;
}

using H = Hue;
using B = Body;

std::vector<SkinPalette> make_table(SkinSet set) {
  // Shared hue lists. Being named variables they keep their arrays alive until the function
  // returns, long enough for expand to copy from them.
  const auto eight = {H::Orange, H::Grey, H::Pink, H::Purple, H::Red, H::Green, H::Blue, H::Yellow};
  const auto five = {H::DarkBlue, H::Purple, H::Red, H::Green, H::Yellow};
  switch (set) {
    case SkinSet::AreaMagic:
      // Indexes by row: Area09 takes 0 to 6, Area19 takes 7 to 14 and Area29 takes 15 to 21, so
      // pack 7 is Area19 in orange.
      return expand({{B::Area09, {H::Grey, H::Purple, H::Red, H::Green, H::Blue, H::Cyan, H::Yellow}},
                     {B::Area19, eight},
                     {B::Area29, {H::Orange, H::Grey, H::Pink, H::Purple, H::Red, H::Blue, H::Yellow}}});
    case SkinSet::AreaMagicTwin: return expand({{B::Area34, eight}, {B::Area35, eight}, {B::Area36, eight}});
    case SkinSet::Sword02_02:
      return expand({{B::Sword11, {H::Orange, H::Purple, H::Green, H::Blue, H::Yellow}}});
    case SkinSet::Sword02_03:
      return expand({{B::Sword52, {H::Orange, H::Purple, H::Green, H::Blue, H::Yellow}}});
    case SkinSet::SwordBackup:
      return expand({{B::Sword01,
                      {H::Yellow, H::LightPurple, H::Grey, H::Pink, H::Purple, H::Red, H::Green, H::Blue}}});
    case SkinSet::RangedMagic:
      return expand({{B::Ranged02,
                      {H::Blue, H::Orange, H::LightPurple, H::Grey, H::Pink, H::Purple, H::Red, H::Green, H::Yellow}},
                     {B::Ranged12, {H::Orange, H::Grey, H::Purple, H::Green, H::Blue, H::Yellow}},
                     {B::Ranged22, {H::Orange, H::Grey, H::Purple, H::Green, H::Blue, H::Yellow}}});
    case SkinSet::RangedMagicTwin:
      return expand({{B::Ranged31, {H::Orange, H::Purple, H::Red, H::Green, H::Blue, H::Yellow}},
                     {B::Ranged32, {H::Orange, H::Purple, H::Red, H::Green, H::Blue, H::Yellow}},
                     {B::Ranged33, {H::Orange, H::Purple, H::Green, H::Blue, H::Yellow}}});
    case SkinSet::MeleeRobber:
      // Robber28 appears twice on purpose of the numbering: its first four hues are packs 4 to 7,
      // the other three 15 to 17. Merging the rows would shift the packs of Robber18 between them.
      return expand({{B::Robber08, {H::Brown, H::Grey, H::Cyan, H::GreyBlue}},
                     {B::Robber28, {H::Brown, H::Grey, H::Purple, H::Red}},
                     {B::Robber18, {H::Brown, H::DarkBlue, H::Grey, H::Purple, H::Red, H::Green, H::Yellow}},
                     {B::Robber28, {H::Green, H::Blue, H::Yellow}}});
    case SkinSet::MeleeRobberTwin: return expand({{B::Robber43, five}, {B::Robber44, five}, {B::Robber45, five}});
    case SkinSet::AreaRobber:
      return expand(
          {{B::AreaRobber04, {H::LightPurple, H::LightBlue, H::DarkBlue, H::Purple, H::Red, H::Green, H::Yellow}},
           {B::AreaRobber14, {H::LightPurple, H::Purple, H::Red, H::Green, H::Blue, H::Yellow}},
           {B::AreaRobber24, {H::LightPurple, H::DarkBlue, H::Purple, H::Red, H::Green, H::Blue, H::Yellow}}});
    case SkinSet::AreaRobberTwin:
      return expand({{B::AreaRobber46, five}, {B::AreaRobber47, five}, {B::AreaRobber48, five}});
    case SkinSet::Evil: {
      const auto six = {H::DarkBlue, H::Grey, H::Purple, H::Red, H::Green, H::Blue};
      return expand({{B::Evil17, six}, {B::Evil27, six}});
    }
    case SkinSet::EvilTwin:
      return expand({{B::Evil37, {H::Grey, H::Purple, H::Red, H::Green, H::Blue}},
                     {B::Evil39, {H::DarkBlue, H::Purple, H::Red, H::Green, H::Blue}}});
    case SkinSet::Demonic:
      return expand({{B::Demonic05, {H::Brown, H::Grey, H::Pink, H::Blue, H::Yellow}},
                     {B::Demonic15, {H::Orange, H::DarkBlue, H::Grey, H::Purple, H::Red, H::Green, H::Blue, H::Yellow}},
                     {B::Demonic25, {H::Orange, H::Grey, H::Purple, H::Green, H::Blue, H::Yellow}}});
    case SkinSet::DemonicTwin: {
      // pack k is the first cut in the k-th colour, pack k + 6 the second cut in the same colour
      const auto six = {H::Grey, H::Purple, H::Red, H::Green, H::Blue, H::Yellow};
      return expand({{B::Demonic40, six}, {B::Demonic42, six}});
    }
    case SkinSet::Count: break;
  }
  // Count and values outside the enum give an empty table, which skin_palettes passes on as an
  // empty span.
  return {};
}

}  // namespace

// The table is built on first use and kept. The span points into the cached vector without owning
// it, so it is valid until reset_caches.
std::span<const SkinPalette> skin_palettes(SkinSet set) {
  static Cache<int, std::vector<SkinPalette>> cache;
  const auto& v = cache.get(int(set), [&] { return make_table(set); });
  return {v.data(), v.size()};
}

// ---------------------------------------------------------------------------------------------
// 4. Painting a figure

namespace {

// The state of one animation frame. make_sheet fills it; paint_frame hands it to the body and head
// painters. A seated body reads just bob, though the head still uses sway and eyes_closed.
struct Pose {
  int bob = 0;         // whole body up (negative) or down
  int head_bob = 0;    // extra for the head
  float step = -1;     // walk phase 0..1, or < 0 standing
  int sway = 0;        // sleeves and hair tips, -1..1
  bool sitting = false;
  bool eyes_closed = false;
};

// Four tones from one colour, so that cloth, hair and metal are shaded by the same steps.
struct Ramp {
  Color d2, d, m, l;  // darkest, dark, mid, light
  explicit Ramp(Color c) : d2(shade(c, -0.55f)), d(shade(c, -0.3f)), m(c), l(shade(c, 0.3f)) {}
};

// Head: 12 x 10 with the face to the right; (hx, hy) is its top-left.
void paint_head(Image& img, int hx, int hy, const SkinPalette& p, const BodyInfo& b, const Pose& pose) {
  // Layers go from back to front: hair behind the head, face, eyes, hair cap, buns, headgear,
  // scarf. Later layers cover earlier ones, so the order decides what stays visible.
  Ramp hair(p.hair);
  Color skin = p.skin, skin_d = shade(p.skin, -0.25f);
  Color blush = mix(p.skin, hex(0xe86a6a), 0.35f);
  Legend L;
  L('K', skin)('k', skin_d)('H', hair.m)('h', hair.d)('J', hair.l)('b', blush);
  // back hair behind the head first (long styles)
  int sw = pose.sway;
  if (b.hair == Hair::Long || b.hair == Hair::Loose) {
    for (int y = 5; y < 15; ++y)
      for (int x = 0; x < 4; ++x) {
        // The strand drifts left by one column at rows 12 and 13 and by two at row 14. Sway
        // reaches just rows 12 and below, so the hair stays fixed at the head and swings at its
        // ends.
        int xx = x - (y > 10 ? (y - 10) / 2 : 0) + (y > 11 ? sw : 0);
        if (x == 3 && y > 9) continue;
        img.set(hx + xx, hy + y, x == 0 ? hair.d : (x == 1 && y % 3 == 0 ? hair.l : hair.m));
      }
  }
  if (b.hair == Hair::Ponytail) {
    for (int i = 0; i < 8; ++i) {
      // The tail steps one column back every three rows, and its last three rows follow the sway.
      // The accent pixel set after the loop is the tie and must cover the root.
      int x = hx - 1 - i / 3 + (i > 4 ? sw : 0), y = hy + 2 + i;
      img.set(x, y, i % 3 == 1 ? hair.l : hair.m);
      img.set(x + 1, y, hair.d);
    }
    img.set(hx, hy + 2, p.accent);
  }
  stamp(img, hx, hy,
        {"...KKKKKK...",
         "..KKKKKKKK..",
         ".KKKKKKKKKK.",
         ".KKKKKKKKKKK",
         ".KKKKKKKKKKK",
         ".KKKKKKKKKKK",
         ".kKKKKKKKKKK",
         "..kKKKKbKKK.",
         "...kKKKKKK..",
         ".....kkk...."},
        L);
  // eyes
  if (pose.eyes_closed) {
    img.set(hx + 7, hy + 6, shade(p.skin, -0.55f));
    img.set(hx + 8, hy + 6, shade(p.skin, -0.55f));
    img.set(hx + 10, hy + 6, shade(p.skin, -0.55f));
  } else {
    img.set(hx + 7, hy + 5, p.eyes);
    img.set(hx + 7, hy + 6, p.eyes);
    img.set(hx + 10, hy + 5, p.eyes);
    img.set(hx + 10, hy + 6, p.eyes);
    // Both colours come from hex(), so the comparison is exact: ordinary eyes match kEyes and stay
    // dark, the red, green and gold ones get a brighter upper pixel.
    if (p.eyes != hex(kEyes)) {  // glowing eyes of evil and demonic cultivators
      img.set(hx + 7, hy + 5, shade(p.eyes, 0.5f));
      img.set(hx + 10, hy + 5, shade(p.eyes, 0.5f));
    }
  }
  // hair cap and fringe
  bool hooded = b.head == Headgear::Hood || b.head == Headgear::Veil;
  // A hood or veil takes the place of cap, spikes and buns. The hair behind the head has been
  // painted already and can still show below it.
  if (!hooded) {
    stamp(img, hx, hy - 1,
          {"...hhhhhh...",
           "..hHHHHHHhh.",
           ".hHHJJJHHHHh",
           "hHHJJHHHHHHh",
           "hHHHHHHHHHHH",
           "hHHHHHhHHhHH",
           "hHHHHH....h.",
           "hHHHk.......",
           "hhHHk.......",
           ".hhh........"},
          L);
    if (b.hair == Hair::Spiky) {
      stamp(img, hx, hy - 4, {"..h..h..h...", ".hH.hH.hHh..", ".hHHHHHHHHh."}, L);
      img.set(hx - 1, hy + 2, hair.m);
      img.set(hx - 1, hy + 4, hair.m);
    }
    if (b.hair == Hair::Short) {
      // Writes fully transparent pixels to trim the nape for short hair. That works because the
      // body starts lower down, at row top, so no cloth is cut away here.
      img.set(hx, hy + 7, 0);
      img.set(hx + 1, hy + 8, 0);
    }
    if (b.hair == Hair::Loose) {  // strands framing the face
      img.set(hx + 11, hy + 5, hair.m);
      img.set(hx + 11, hy + 6, hair.d);
      img.set(hx + 11, hy + 7, hair.d);
    }
  }
  // top of the head
  auto bun = [&](int x, int y) {
    // The bun reuses the hair legend, so its tones match the cap it sits on.
    stamp(img, hx + x, hy + y, {".hHh.", "hHJHh", "hHHHh", ".hhh."}, L);
  };
  // Both hats left out here cover the crown, where a bun would stick out through them.
  if (!hooded && b.head != Headgear::StrawHat && b.head != Headgear::ScholarHat) {
    if (b.hair == Hair::Bun) bun(3, -5);
    if (b.hair == Hair::TwinBuns) {
      bun(-1, -3);
      bun(7, -4);
    }
  }
  Ramp acc(p.accent);
  switch (b.head) {
    case Headgear::Guan:
      // The crown needs a bun to sit on. Hair::Bun has already painted one, so it is added just
      // for the other styles.
      if (b.hair != Hair::Bun) bun(3, -5);
      stamp(img, hx + 3, hy - 6, {".AAA.", "AaAaA", "AAAAA"}, Legend()('A', acc.m)('a', acc.l));
      img.set(hx + 1, hy - 4, acc.d);
      img.set(hx + 2, hy - 4, acc.m);
      img.set(hx + 8, hy - 4, acc.m);
      break;
    case Headgear::Hairpin:
      img.set(hx + 1, hy - 3, acc.l);
      img.set(hx + 2, hy - 3, acc.m);
      img.set(hx + 9, hy - 4, acc.m);
      img.set(hx + 10, hy - 5, hex(0xe04858));
      break;
    case Headgear::Circlet:
      for (int x = 1; x < 12; ++x) img.set(hx + x, hy + 2, x % 2 ? acc.m : acc.l);
      img.set(hx + 9, hy + 2, hex(0x50d0f0));
      img.set(hx + 9, hy + 1, hex(0xb0f0ff));
      break;
    case Headgear::Headband: {
      Color band = p.robe_trim;
      for (int x = 0; x < 12; ++x) img.set(hx + x, hy + 2, x < 3 ? shade(band, -0.2f) : band);
      // The loose end is four pixels behind the head, falling one row halfway; the outer two move
      // with the sway and the inner two stay at the knot.
      for (int i = 0; i < 4; ++i) img.set(hx - 1 - i, hy + 2 + i / 2 + (i > 1 ? sw : 0), shade(band, -0.15f));
      break;
    }
    case Headgear::StrawHat: {
      Color s = hex(0xd8b66a), sd = hex(0xa8843e), sl = hex(0xf0d690);
      stamp(img, hx - 2, hy - 5,
            {"......ss......", "....sSSSs.....", "...sSLSSSs....", "..sSLSSSSSs...", ".sSSSSSSSSSs..",
             "ddddddddddddd."},
            Legend()('s', sd)('S', s)('L', sl)('d', shade(sd, -0.25f)));
      break;
    }
    case Headgear::ScholarHat: {
      Color c = hex(0x2a2430), cl = hex(0x4a4458);
      stamp(img, hx + 1, hy - 4, {"..cccc...", ".cCCCCc..", "cCCCCCCc.", "cccccccc."}, Legend()('c', c)('C', cl));
      img.set(hx - 1, hy - 1, c);
      img.set(hx - 2, hy - 1, c);
      img.set(hx - 3, hy - 2, c);
      break;
    }
    case Headgear::Hood:
    case Headgear::Veil: {
      // One stamp serves both: the veil is a darker robe colour with two more rows across the
      // mouth further down.
      Ramp hood(b.head == Headgear::Veil ? shade(p.robe, -0.3f) : p.robe);
      stamp(img, hx - 1, hy - 2,
            {"...dddddd....", "..dMMMMMMdd..", ".dMLLMMMMMMd.", "dMLMMMMMMMMMd", "dMMMMMMMMddMd",
             "dMMMMMd......", "dMMMMd.......", "dMMMMd.......", "dMMMMd.......", "dMMMMMd......",
             ".dMMMMMd.....", "..ddddd......"},
            Legend()('d', hood.d)('M', hood.m)('L', hood.l));
      // Long hair gets a short strand at the edge of the opening, since the hood has just covered
      // the rest of the front.
      if (b.hair == Hair::Long || b.hair == Hair::Loose) {
        img.set(hx + 5, hy + 4, hair.m);
        img.set(hx + 5, hy + 5, hair.d);
      }
      if (b.head == Headgear::Veil) {
        Color v = shade(p.robe, -0.5f);
        for (int x = 6; x < 12; ++x) {
          img.set(hx + x, hy + 7, v);
          img.set(hx + x, hy + 8, shade(v, 0.15f));
        }
      }
      break;
    }
    case Headgear::Horns: {
      Color hc = hex(0xe8dcc8), hd = hex(0x9a8878);
      stamp(img, hx + 1, hy - 5, {"h.....h..", "H.....Hh.", "Hh....hH.", ".Hh..hH.."}, Legend()('H', hc)('h', hd));
      break;
    }
    case Headgear::None: break;
  }
  // Painted last so that the cloth lies over face, hair and hood alike. The knot's end drops one
  // row when the sway is positive.
  if (b.scarf) {
    Color s = shade(p.robe_trim, -0.15f);
    for (int x = 5; x < 12; ++x) {
      img.set(hx + x, hy + 7, s);
      img.set(hx + x, hy + 8, shade(s, -0.2f));
    }
    img.set(hx + 3, hy + 9, s);
    img.set(hx + 2, hy + 10 + (sw > 0), s);
  }
}

// Standing or walking body below the head, with the robe cut of the body model.
void paint_body(Image& img, const SkinPalette& p, const BodyInfo& b, const Pose& pose) {
  // Works from back to front: feet, cape, back sleeve, robe, collar, sash, front sleeve. The head
  // follows separately in paint_frame.
  Ramp robe(p.robe), trim(p.robe_trim), sash(p.sash);
  Color boot = p.boots, boot_l = shade(p.boots, 0.35f);
  int by = pose.bob;
  // s drives the stride and c the lift of the feet. A standing pose has a negative step, which
  // leaves both at 0 and everything that depends on them at rest.
  float s = pose.step >= 0 ? std::sin(pose.step * 6.2831853f) : 0.f;
  float c = pose.step >= 0 ? std::cos(pose.step * 6.2831853f) : 0.f;
  int top = 17 + by;
  // A tunic moves as a whole with the bob. The hem of a robe or cloak stays on row 27, just above
  // the feet, so bobbing stretches the cloth instead of lifting it off the ground.
  int hem = b.cut == Cut::Tunic ? 24 + by : 27;

  // feet (and legs under a tunic)
  int front_x = 17 + int(std::lround(2 * s)), back_x = 12 - int(std::lround(2 * s));
  // The front foot lifts while c is high and the back foot while it is low: step 0 gives c = 1 and
  // raises the front one, step 0.5 gives c = -1 and raises the back one. footsteps() times its
  // puffs to these two moments.
  int front_lift = pose.step >= 0 && c > 0.5f ? 1 : 0, back_lift = pose.step >= 0 && c < -0.5f ? 1 : 0;
  auto foot = [&](int x, int lift, bool back) {
    Color f = back ? shade(boot, -0.25f) : boot;
    fill_rect(img, x, 28 - lift, 3, 2, f);
    img.set(x + 2, 28 - lift, back ? f : boot_l);
    if (b.cut == Cut::Tunic) {
      Color leg = back ? shade(p.boots, 0.05f) : shade(p.boots, 0.25f);
      // Legs fill the rows between hem and boot. Under the longer cuts the cloth reaches down to
      // the boots, so no legs are painted there.
      for (int y = hem + 1; y < 28 - lift; ++y) fill_rect(img, x, y, 2, 1, leg);
      img.set(x, hem + 2, shade(leg, 0.2f));
    }
  };
  foot(back_x, back_lift, true);
  foot(front_x, front_lift, false);

  // cape behind the back
  if (b.cut == Cut::Cloak) {
    Ramp cape(shade(p.robe_trim, -0.1f));
    // A pale trim would make a glaring cape, so above luma 0.7 the cape takes a dark shade of the
    // robe instead.
    if (luma(p.robe_trim) > 0.7f) cape = Ramp(shade(p.robe, -0.35f));
    for (int y = top; y <= 27; ++y) {
      // The cape widens by a pixel every three rows: with top at 17 it is 2 wide at the shoulder
      // and 5 on row 27.
      int w = 2 + (y - top) / 3;
      // Just the lower rows swing. Walking pulls the rows from 24 down one pixel further back, as
      // if the cape trailed.
      int sway = (y > 22 ? pose.sway : 0) - (pose.step >= 0 && y > 23 ? 1 : 0);
      for (int x = 0; x < w; ++x) img.set(12 - x + sway, y, x == w - 1 ? cape.d : (x == 0 ? cape.m : cape.d));
    }
  }
  // back sleeve
  for (int y = top + 1; y <= top + 7; ++y) {
    // The shift grows from the shoulder down. At s = 0.87 the rows up to top + 3 stay in place and
    // those from top + 4 move one pixel back, while the front sleeve goes forward.
    int off = pose.step >= 0 ? -int(std::lround(s * (y - top) / 6.f)) : 0;
    img.set(10 + off, y, robe.d2);
    img.set(11 + off, y, robe.d);
  }
  img.set(10 - int(std::lround(s)), top + 8, shade(p.skin, -0.25f));

  // robe: rows widening from the shoulders to the hem
  for (int y = top; y <= hem; ++y) {
    // The position between shoulder (0) and hem (1). std::max keeps the divisor above zero if the
    // two should ever meet.
    float f = float(y - top) / float(std::max(1, hem - top));
    // With top at 17 and hem at 27 the robe spans columns 12 to 19 near the shoulders and 10 to 21
    // at the hem. The first row is then cut by one at each end to round the shoulders.
    int half_l = 4 + int(f * 2.f + 0.3f), half_r = 4 + int(f * 2.2f + 0.3f);
    // The last three rows lag behind the step, which makes the skirt swing.
    int sway = (y >= hem - 2 && pose.step >= 0) ? -int(std::lround(s)) : 0;
    int x0 = 16 - half_l + sway, x1 = 15 + half_r + sway;
    if (y == top) {
      x0 += 1;
      x1 -= 1;
    }
    for (int x = x0; x <= x1; ++x) {
      float t = float(x - x0) / float(std::max(1, x1 - x0));
      Color col = t < 0.18f ? robe.l : t > 0.82f ? robe.d : robe.m;
      // folds in the skirt
      if (y > top + 6 && (x - x0) % 4 == 2 && t > 0.2f && t < 0.85f && dither(x, y, 0.6f)) col = robe.d;
      if (y == hem) col = t < 0.5f ? robe.d : robe.d2;
      img.set(x, y, col);
    }
    // trim along the hem and the front opening
    if (y == hem - 1 || y == hem) {
      for (int x = x0 + 1; x < x1; ++x) img.set(x, hem - 1, trim.m);
    }
  }
  // crossed collar: inner white, then the trim running down to the sash
  img.set(16, top, hex(0xf4f0e6));
  img.set(17, top, hex(0xf4f0e6));
  img.set(16, top + 1, hex(0xf4f0e6));
  // Pairs of column and row below top. The trim runs diagonally from the neck at column 15 to
  // column 18, one row above the sash.
  static constexpr int kCollar[][2] = {{15, 0}, {15, 1}, {16, 2}, {17, 3}, {18, 4}};
  for (auto& k : kCollar) img.set(k[0], top + k[1], trim.m);
  img.set(18, top, trim.m);
  img.set(18, top + 1, trim.d);
  // sash with a hanging knot
  int sy = top + 5;
  for (int x = 11; x <= 20; ++x) {
    // The low byte of a pixel is its alpha. Skipping empty pixels keeps the belt within the cloth
    // already painted, whatever width the cut has at this row.
    if (!(img.get(x, sy) & 255)) continue;
    img.set(x, sy, sash.l);
    img.set(x, sy + 1, x > 18 ? sash.d : sash.m);
  }
  img.set(18, sy + 2, sash.m);
  img.set(18, sy + 3 + (pose.sway > 0), sash.d);
  img.set(19, sy + 2, sash.d);
  if (b.cut == Cut::Robe) {  // a jade pendant on the sash
    img.set(18, sy + 4 + (pose.sway > 0), hex(0x6ad0a0));
  }
  // front sleeve over the body, swinging with the step
  int swing = pose.step >= 0 ? int(std::lround(s * 1.5f)) : 0;
  for (int y = top + 1; y <= top + 7; ++y) {
    float f = float(y - top) / 7.f;
    // The sleeve hangs from column 17 and widens from 2 to 4 pixels. Its last row starts at 18 +
    // swing, which is also cuff_x, so cuff and hand stay attached while it swings.
    int x0 = 17 + int(f * (1 + swing)), w = 2 + int(f * 2);
    for (int x = x0; x < x0 + w; ++x) {
      Color col = x == x0 ? robe.l : (x == x0 + w - 1 ? robe.d : robe.m);
      img.set(x, y, col);
    }
  }
  int cuff_x = 18 + swing, cuff_y = top + 8;
  for (int x = cuff_x; x < cuff_x + 4; ++x) img.set(x, cuff_y - 1, trim.m);
  img.set(cuff_x + 2, cuff_y, p.skin);
  img.set(cuff_x + 3, cuff_y, shade(p.skin, -0.2f));
}

// Seated with crossed legs, hands resting in the lap.
void paint_seated(Image& img, const SkinPalette& p, const BodyInfo& b, const Pose& pose) {
  // The legs stay on rows 24 to 28 whatever the bob, so breathing shortens or lengthens the torso
  // and the figure remains seated on the ground.
  Ramp robe(p.robe), trim(p.robe_trim), sash(p.sash);
  int top = 19 + pose.bob;
  if (b.cut == Cut::Cloak) {
    Ramp cape(luma(p.robe_trim) > 0.7f ? shade(p.robe, -0.35f) : shade(p.robe_trim, -0.1f));
    for (int y = top; y <= 28; ++y)
      for (int x = 0; x < 2 + (y - top) / 3; ++x) img.set(12 - x, y, x == 0 ? cape.m : cape.d);
  }
  // folded legs: a wide low mound
  for (int y = 24; y <= 28; ++y) {
    // The mound covers columns 11 to 20 on its first row, 9 to 22 on the second and 8 to 23 below.
    int inset = y == 24 ? 3 : y == 25 ? 1 : 0;
    for (int x = 8 + inset; x <= 23 - inset; ++x) {
      // Measured from column 8 and not from the inset, so the light and dark bands line up from
      // row to row.
      float t = float(x - 8) / 15.f;
      Color col = t < 0.15f ? robe.l : t > 0.85f ? robe.d : robe.m;
      if (y == 28) col = robe.d2;
      if (y == 25 && (x == 11 || x == 20)) col = robe.l;  // the knees
      img.set(x, y, col);
    }
  }
  for (int x = 10; x <= 21; ++x) img.set(x, 27, trim.m);
  img.set(21, 26, p.boots);
  img.set(22, 26, shade(p.boots, 0.3f));
  // torso
  for (int y = top; y < 24; ++y) {
    int x0 = 12, x1 = 19 + (y - top) / 3;
    if (y == top) {
      ++x0;
      --x1;
    }
    for (int x = x0; x <= x1; ++x) {
      float t = float(x - x0) / float(x1 - x0);
      img.set(x, y, t < 0.2f ? robe.l : t > 0.8f ? robe.d : robe.m);
    }
  }
  img.set(16, top, hex(0xf4f0e6));
  img.set(17, top, hex(0xf4f0e6));
  static constexpr int kCollar[][2] = {{15, 0}, {15, 1}, {16, 2}, {17, 3}};
  for (auto& k : kCollar) img.set(k[0], top + k[1], trim.m);
  for (int x = 12; x <= 20; ++x) {
    img.set(x, top + 4, sash.l);
  }
  // sleeves round the hands in the lap
  for (int y = top + 1; y <= top + 5; ++y) {
    img.set(11, y, robe.d);
    img.set(19, y, robe.m);
    img.set(20, y, robe.d);
  }
  fill_rect(img, 15, 23, 4, 1, trim.m);
  img.set(16, 22, p.skin);
  img.set(17, 22, p.skin);
  img.set(18, 22, shade(p.skin, -0.2f));
}

// Paints one complete figure on a transparent square. The outline comes last because it has to
// follow the joined shape of body and head; outlining them separately would draw a line across the
// neck.
Image paint_frame(const SkinPalette& p, const Pose& pose) {
  const BodyInfo& b = info(p.body);
  Image img(kCultivatorFrame, kCultivatorFrame);
  if (pose.sitting) {
    paint_seated(img, p, b, pose);
    // The face is ten rows high and starts at 9 + bob, so it ends right above the seated torso at
    // 19 + bob. The standing pair, 7 and 17, meets in the same way; move head and body together.
    paint_head(img, 10, 9 + pose.bob + pose.head_bob, p, b, pose);
  } else {
    paint_body(img, p, b, pose);
    paint_head(img, 10, 7 + pose.bob + pose.head_bob, p, b, pose);
  }
  outline(img);
  return img;
}

SpriteSheet make_sheet(const SkinPalette& p, Clip clip) {
  SpriteSheet sh;
  sh.frame_w = sh.frame_h = kCultivatorFrame;
  sh.origin = kCultivatorOrigin;
  std::vector<Pose> poses;
  switch (clip) {
    case Clip::Idle:
      sh.fps = 6;
      // The fields are bob, head_bob, step and sway. The sleeves move a frame before the body
      // sinks, and a step of -1 marks standing.
      poses = {Pose{0, 0, -1, 0}, Pose{0, 0, -1, 1}, Pose{1, 0, -1, 1}, Pose{1, 0, -1, 0}};
      break;
    case Clip::Walk: {
      sh.fps = 10;
      static constexpr int kBob[6] = {0, -1, 0, 0, -1, 0};
      for (int i = 0; i < 6; ++i) {
        Pose q;
        q.bob = kBob[i];
        // The phase stops at 5/6, because a frame at 1 would repeat frame 0 and make the loop
        // stumble.
        q.step = i / 6.f;
        q.sway = i < 3 ? 1 : -1;
        poses.push_back(q);
      }
      break;
    }
    case Clip::Meditate:
      sh.fps = 5;
      for (int i = 0; i < 4; ++i) {
        Pose q;
        q.sitting = true;
        q.eyes_closed = true;
        q.bob = i == 2 ? 1 : 0;
        q.sway = i >= 2 ? 1 : 0;
        poses.push_back(q);
      }
      break;
  }
  // The number of poses fixes both the frame count and the width of the strip, so adding a pose
  // needs no other change here.
  sh.frames = int(poses.size());
  sh.image = Image(sh.frame_w * sh.frames, sh.frame_h);
  for (int i = 0; i < sh.frames; ++i) {
    Image f = paint_frame(p, poses[i]);
    if (clip == Clip::Meditate) {
      // qi gathering: a faint pulse behind the figure and motes rising round it
      Image glow(kCultivatorFrame, kCultivatorFrame);
      // Strength of the pulse by frame: 0.10, 0.16, 0.15, 0.16.
      float a = 0.10f + 0.06f * float(i % 2 == 0 ? 0 : 1) + (i == 2 ? 0.05f : 0);
      fill_ellipse(glow, 16, 21, 11, 9, hex(0xbff0ff, a));
      fill_ellipse(glow, 16, 21, 8, 7, hex(0xe8ffff, a));
      // The outlined figure goes over the glow and the motes are set afterwards. So the glow lies
      // behind, gets no outline, and the motes pass in front.
      blit(glow, f, 0, 0);
      static constexpr int kMotes[4][2] = {{6, 20}, {25, 16}, {8, 12}, {24, 24}};
      for (int m = 0; m < 4; ++m) {
        // A mote climbs two pixels a frame and starts again after four. Adding m staggers them:
        // the first goes 20, 18, 16, 14 while the second goes 14, 12, 10, 16.
        int y = kMotes[m][1] - ((i + m) % 4) * 2;
        glow.set(kMotes[m][0], y, hex(0xd8ffff, 0.9f));
        if ((i + m) % 2 == 0) glow.set(kMotes[m][0], y + 1, hex(0x9ee8ff, 0.5f));
      }
      f = std::move(glow);
    }
    blit(sh.image, f, i * sh.frame_w, 0);
  }
  return sh;
}

// Folds body, hue, extra and the eight colours into a cache key; unsigned overflow simply wraps.
// The colours are included so that a palette altered by hand gets its own sheet.
uint64_t palette_key(const SkinPalette& p, int extra) {
  uint64_t h = uint64_t(p.body) * 131 + uint64_t(p.hue) * 7 + uint64_t(extra);
  // Multiplying by an odd number and xoring with a fixed colour can both be undone, so the same
  // palette with a different extra always gets a different key. A new colour field that affects
  // the painting must join this list.
  for (const Color* c : {&p.robe, &p.robe_trim, &p.sash, &p.hair, &p.skin, &p.eyes, &p.accent, &p.boots})
    h = h * 1000003ull ^ pack(*c);
  return h;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 5. Sheets and companions

const SpriteSheet& cultivator_sheet(const SkinPalette& p, Clip clip) {
  static Cache<uint64_t, SpriteSheet> cache;
  return cache.get(palette_key(p, int(clip)), [&] { return make_sheet(p, clip); });
}

// Asks for all three clips, so the first call for a palette paints them all. The pack holds plain
// pointers to cached sheets and dangles after reset_caches.
SkinPack skin_pack(const SkinPalette& p) {
  return {&cultivator_sheet(p, Clip::Idle), &cultivator_sheet(p, Clip::Walk), &cultivator_sheet(p, Clip::Meditate)};
}

const Image& portrait(const SkinPalette& p) {
  static Cache<uint64_t, Image> cache;
  return cache.get(palette_key(p, 99), [&] {
    // Runs while the portrait cache holds the shared lock, and cultivator_sheet takes it again on
    // the same thread. This nesting needs the re-entrant lock.
    const SpriteSheet& idle = cultivator_sheet(p, Clip::Idle);
    Image crop(kPortraitCrop.size.x, kPortraitCrop.size.y);
    // The crop position is used without a frame offset, so the rectangle has to lie within the
    // first frame of the strip to show a single idle pose.
    blit_part(crop, idle.image, kPortraitCrop.position.x, kPortraitCrop.position.y, crop.width, crop.height, 0, 0);
    return scaled(crop, kPortraitScale);
  });
}

const Picture& unit_shadow() {
  static Cache<int, Picture> cache;
  return cache.get(0, [] {
    Image img(16, 6);
    fill_ellipse(img, 8, 3, 7, 2.6f, hex(0x102018, 0.22f));
    fill_ellipse(img, 8, 3, 5, 1.8f, hex(0x102018, 0.18f));
    return Picture{std::move(img), {8, 3}};
  });
}

const SpriteSheet& flying_cloud() {
  static Cache<int, SpriteSheet> cache;
  return cache.get(0, [] {
    SpriteSheet sh;
    sh.frame_w = 28;
    sh.frame_h = 12;
    sh.frames = 4;
    sh.fps = 8;
    sh.origin = {14, 5};
    sh.image = Image(sh.frame_w * sh.frames, sh.frame_h);
    for (int i = 0; i < 4; ++i) {
      Image f(28, 12);
      // A quarter turn per frame closes the loop after four. The outer puffs move against each
      // other: at frame 1 they sit at 9 and 20, at frame 3 at 7 and 22.
      float ph = i * 1.5708f;
      fill_ellipse(f, 8 + std::sin(ph), 6, 6, 3.5f, hex(0xffffff));
      fill_ellipse(f, 15, 5 + std::cos(ph) * 0.6f, 7, 4, hex(0xffffff));
      fill_ellipse(f, 21 - std::sin(ph), 6.5f, 5, 3, hex(0xffffff));
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 28; ++x)
          if ((f.get(x, y) & 255) && y >= 7) f.set(x, y, hex(0xcfe2f6));
      // trailing wisps
      f.set(2 - (i % 2), 7, hex(0xe6f0fb));
      f.set(1, 8 - (i % 2), hex(0xe6f0fb));
      // Outline first, fade second: in this order the edge becomes slightly transparent together
      // with the cloud.
      outline_with(f, hex(0x9fb8d8));
      multiply_alpha(f, 0.92f);
      blit(sh.image, f, i * 28, 0);
    }
    return sh;
  });
}

// Six frames at 10 a second, the same as Clip::Walk, so the puffs keep time with the feet. A
// change to the walk's length or speed has to be repeated here.
const SpriteSheet& footsteps() {
  static Cache<int, SpriteSheet> cache;
  return cache.get(0, [] {
    // A foot leaves the ground at frames 0 and 3 of the walk: each time a puff rises behind the
    // heels, spreads and thins out over three frames.
    struct Puff {
      float x, r, a;
    };
    // Over three frames a puff drifts from column 7 back to 5, grows from 1.5 to 2.8 and fades
    // from 0.8 to 0.32. The second half repeats this for the other foot.
    static constexpr Puff kPuffs[6] = {{7, 1.5f, 0.8f}, {6, 2.2f, 0.6f}, {5, 2.8f, 0.32f},
                                       {7, 1.5f, 0.8f}, {6, 2.2f, 0.6f}, {5, 2.8f, 0.32f}};
    return strip_sheet(20, 7, 6, 10, {14, 6}, true, [](Image& f, int i) {
      const Color dust = hex(0xb09a70), light = hex(0xeadfc4);
      const Puff& q = kPuffs[i];
      const float lift = i % 3;  // the puff rises as it spreads
      fill_ellipse(f, q.x, 5.f - lift * 0.5f, q.r * 1.5f, q.r * 0.85f, with_alpha(dust, q.a));
      fill_ellipse(f, q.x + 0.5f, 4.2f - lift * 0.5f, q.r * 0.9f, q.r * 0.5f, with_alpha(light, q.a));
      // specks thrown back by the foot
      if (i % 3 != 0) {
        blend(f, int(q.x - q.r * 1.5f) - 1, 3 - int(lift) / 2, with_alpha(dust, q.a));
        blend(f, int(q.x + q.r * 1.2f) + 1, 2, with_alpha(light, q.a * 0.8f));
      }
    });
  });
}

// Pure white throughout, with just the alpha varying: a strong rim, a softer inner band and a
// sparse dithered fill.
const Picture& foot_ring() {
  static Cache<int, Picture> cache;
  return cache.get(0, [] {
    Image img(22, 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 22; ++x) {
        float dx = (x + 0.5f - 11) / 10.5f, dy = (y + 0.5f - 4.5f) / 4.2f;
        float d = std::sqrt(dx * dx + dy * dy);
        // Along the middle row, columns 0 and 1 get alpha 0.9 and column 2 gets 0.55; column 3, at
        // d = 0.71, already belongs to the dithered fill.
        if (d <= 1 && d > 0.72f) img.set(x, y, Color{1, 1, 1, d > 0.86f ? 0.9f : 0.55f});
        else if (d <= 0.72f && dither(x, y, 0.18f)) img.set(x, y, Color{1, 1, 1, 0.35f});
      }
    return Picture{std::move(img), {11, 4}};
  });
}

const Picture& star_mark() {
  static Cache<int, Picture> cache;
  return cache.get(0, [] {
    Image img(11, 11);
    // The empty last row leaves room for the outline under the two lower points; the origin (5,
    // 10) lies in that row, at the middle.
    stamp(img, 0, 0,
          {".....Y.....", ".....Y.....", "....YWY....", "YYYYWWWYYYY", ".YYWWWWWYY.", "..YYWWWYY..",
           "..YYYYYYY..", ".YYYY.YYYY.", ".YYY...YYY.", "YY.......YY", "..........."},
          Legend()('Y', hex(0xf6c43a))('W', hex(0xfff2a8)));
    outline_with(img, hex(0x8a4a12));
    return Picture{std::move(img), {5, 10}};
  });
}

}  // namespace art
