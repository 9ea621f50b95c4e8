// The game's pictures and sounds are made in code: these tests check that they come out the same on
// every start, that every sheet holds the frames it declares, that the skin packs can be told apart,
// and that the sounds are audible, in range, and that the music loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "art/cache.h"
#include "art/paint.h"
#include "art/sounds.h"
#include "art/sprites.h"

namespace {

using art::SpriteSheet;

// Holds a getter, not the sheet, so building the list does not fetch the sheets, and a list used
// after reset_caches() asks for them afresh. The name identifies the sheet when a check fails.
struct NamedSheet {
  std::string name;
  std::function<const SpriteSheet&()> get;
};

// Every sprite sheet the game can ask for.
std::vector<NamedSheet> all_sheets() {
  using namespace art;
  std::vector<NamedSheet> v;
  for (int s = 0; s < int(SkinSet::Count); ++s) {
    // the first and the last pack of each member is enough to cover every body cut
    auto packs = skin_palettes(SkinSet(s));
    // A set must have at least one pack, since size() - 1 would wrap on an empty one. With exactly
    // one pack both indices are 0 and its sheets are listed twice.
    for (size_t i : {size_t(0), packs.size() - 1})
      for (Clip c : {Clip::Idle, Clip::Walk, Clip::Meditate}) {
        // The palette is copied and captured by value because the getter is called long after
        // `packs` has gone out of scope.
        SkinPalette p = packs[i];
        v.push_back({"skin " + std::to_string(s) + "/" + std::to_string(i) + " clip " + std::to_string(int(c)),
                     [p, c]() -> const SpriteSheet& { return cultivator_sheet(p, c); }});
      }
  }
  for (int m = 0; m < int(Monster::Count); ++m)
    for (MonsterClip c : {MonsterClip::Idle, MonsterClip::Walk, MonsterClip::Attack})
      v.push_back({"monster " + std::to_string(m) + " clip " + std::to_string(int(c)),
                   [m, c]() -> const SpriteSheet& { return monster_sheet(Monster(m), c); }});
  // These clips are named one by one, so a new clip is covered only once it is added here; the
  // loops that run up to a Count pick up new values by themselves.
  for (CatClip c : {CatClip::Walk, CatClip::Lick, CatClip::Meow, CatClip::Sleep, CatClip::Lie})
    v.push_back({"cat " + std::to_string(int(c)), [c]() -> const SpriteSheet& { return cat(c); }});
  v.push_back({"bird", []() -> const SpriteSheet& { return bird(); }});
  v.push_back({"monster bolt", []() -> const SpriteSheet& { return monster_bolt(); }});
  v.push_back({"flying cloud", []() -> const SpriteSheet& { return flying_cloud(); }});
  v.push_back({"footsteps", []() -> const SpriteSheet& { return footsteps(); }});
  v.push_back({"blade light", []() -> const SpriteSheet& { return blade_light(); }});
  for (int look : kSwordLightLooks)
    v.push_back({"sword light " + std::to_string(look), [look]() -> const SpriteSheet& { return sword_light(look); }});
  v.push_back({"building fire", []() -> const SpriteSheet& { return building_fire(); }});
  for (int k = 1; k <= 10; ++k) v.push_back({"flag " + std::to_string(k), [k]() -> const SpriteSheet& { return flag(k); }});
  for (bool b : {false, true}) v.push_back({"chest open", [b]() -> const SpriteSheet& { return chest_open(b); }});
  for (Item p : {Item::FoundationPill, Item::GatherQiPill, Item::BreakStagePill})
    v.push_back({"pill " + std::to_string(int(p)), [p]() -> const SpriteSheet& { return pill_idle(p); }});
  for (int b = 0; b < int(Bolt::Count); ++b) {
    v.push_back({"bolt " + std::to_string(b), [b]() -> const SpriteSheet& { return bolt(Bolt(b)); }});
    v.push_back({"bolt burst " + std::to_string(b), [b]() -> const SpriteSheet& { return bolt_burst(Bolt(b)); }});
  }
  for (int n = 1; n <= kAreaBlasts; ++n)
    v.push_back({"area blast " + std::to_string(n), [n]() -> const SpriteSheet& { return area_blast(n); }});
  for (int t = 0; t < 3; ++t) v.push_back({"group blast " + std::to_string(t), [t]() -> const SpriteSheet& { return group_blast(t); }});
  for (int h = 0; h < int(Hazard::Count); ++h)
    v.push_back({"hazard " + std::to_string(h), [h]() -> const SpriteSheet& { return hazard(Hazard(h)); }});
  for (int e = 0; e < int(Effect::Count); ++e)
    v.push_back({"effect " + std::to_string(e), [e]() -> const SpriteSheet& { return effect(Effect(e)); }});
  return v;
}

// A fingerprint of a broad sample of the art: sheets, tiles, decorations, buildings, icons.
uint64_t fingerprint_of_everything() {
  using namespace art;
  uint64_t h = 0;
  // Multiplying by 31 before adding makes the order count: hashes 2 then 3 give 65, but 3 then 2
  // give 95. Two pictures that trade places therefore change the fingerprint.
  auto add = [&](const eng::Image& img) { h = h * 31 + image_hash(img); };
  for (const NamedSheet& s : all_sheets()) add(s.get().image);
  for (Terrain t : kTerrains) add(terrain_atlas(t));
  add(ground_atlas());
  for (int i = 0; i < kDecorationCount; ++i) add(decoration(i).image);
  for (int i = 0; i < kCloudCount; ++i) add(cloud(i).image);
  for (int i = 0; i < kTreeShadowCount; ++i) add(tree_shadow(i).image);
  // Odd buildings are painted in the demonic style and the roof colours run through factions 1 to
  // 8: building 9 is demonic with faction 2. This samples the combinations without painting each
  // one.
  for (int b = 0; b < int(Building::Count); ++b) add(building_picture(Building(b), b % 2 == 1, faction_roof_colour(b % 8 + 1)));
  for (std::string_view n : icon_names()) add(icon(n));
  add(loader_backdrop());
  add(ascension_backdrop());
  return h;
}

// The figure of every pack and pose keeps inside the body a press on the unit is tested against, and
// reaches each of its edges.
TEST(Art, EveryCultivatorFigureFillsTheBodyRectangle) {
  using namespace art;
  // The bounds start inside out, so the first visible pixel sets all four of them.
  int x0 = 99, y0 = 99, x1 = -99, y1 = -99;
  for (int s = 0; s < int(SkinSet::Count); ++s)
    for (const SkinPalette& p : skin_palettes(SkinSet(s)))
      for (Clip c : {Clip::Idle, Clip::Walk, Clip::Meditate}) {
        const SpriteSheet& sh = cultivator_sheet(p, c);
        for (int y = 0; y < sh.image.height; ++y)
          for (int x = 0; x < sh.image.width; ++x) {
            // Alpha is the low byte of a pixel; wholly transparent pixels do not belong to the
            // figure.
            if ((sh.image.get(x, y) & 0xff) == 0) continue;
            // The remainder folds all frames of the strip onto one, then the origin is taken off:
            // with frames 32 wide and origin 16, x = 70 falls at 6 in its frame and at -10 from
            // the origin.
            const int fx = x % sh.frame_w - sh.origin.x, fy = y - sh.origin.y;
            x0 = std::min(x0, fx), x1 = std::max(x1, fx), y0 = std::min(y0, fy), y1 = std::max(y1, fy);
          }
      }
  // Both bounds are pixels that were hit, hence the + 1: -5 to 4 is 10 pixels wide. The bounds
  // cover all packs and poses together, so one stray pixel in a single frame is enough to fail.
  EXPECT_EQ((eng::Rect2i{{x0, y0}, {x1 - x0 + 1, y1 - y0 + 1}}), kCultivatorBody)
      << x0 << ".." << x1 << " x " << y0 << ".." << y1;
}

// The ascension card's background is a picture, not a flat fill: the shaft of light and the dark
// storm and peaks around it both take a good share of it, and it is opaque throughout.
TEST(Art, TheAscensionBackdropHasItsLightAndItsStorm) {
  const eng::Image& img = art::ascension_backdrop();
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 180);
  int bright = 0, dark = 0, opaque = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const eng::Color c = art::unpack(img.get(x, y));
      // Each comparison adds 0 or 1, so the three totals count pixels. A pixel between the two
      // brightness limits counts as neither bright nor dark.
      opaque += c.a > 0.99f;
      bright += art::luma(c) > 0.7f;
      dark += art::luma(c) < 0.25f;
    }
  // 320 x 180 is 57600 pixels, so more than 2880 must be bright and more than 11520 dark.
  const int n = img.width * img.height;
  EXPECT_EQ(opaque, n);
  EXPECT_GT(bright, n / 20);
  EXPECT_GT(dark, n / 5);
}

TEST(Art, PaintingIsTheSameEveryTime) {
  uint64_t first = fingerprint_of_everything();
  // The reset has to stand between the two passes; without it the second could simply read back
  // the pictures kept from the first.
  art::reset_caches();
  uint64_t second = fingerprint_of_everything();
  EXPECT_EQ(first, second) << "some picture depends on state left over from painting another";
}

TEST(Art, SoundsAreTheSameEveryTime) {
  std::vector<uint64_t> first;
  for (std::string_view n : art::sound_names()) {
    const auto& s = art::sound(n)->samples;
    uint64_t h = 1469598103934665603ull;
    // Samples are compared in millionths, so 0.25 enters the hash as 250000 and differences far
    // below that step do not count. Negative values wrap in the unsigned conversion, which is well
    // defined and gives the same result each time.
    for (float v : s) h = (h ^ uint64_t(std::lround(v * 1e6))) * 1099511628211ull;
    first.push_back(h);
  }
  art::reset_caches();
  size_t i = 0;
  // This pass pairs sounds with the first by position, so sound_names() must list them in the same
  // order both times.
  for (std::string_view n : art::sound_names()) {
    const auto& s = art::sound(n)->samples;
    uint64_t h = 1469598103934665603ull;
    for (float v : s) h = (h ^ uint64_t(std::lround(v * 1e6))) * 1099511628211ull;
    EXPECT_EQ(h, first[i++]) << n;
  }
}

TEST(Art, EverySheetHoldsItsFramesAndEveryFrameShowsSomething) {
  for (const NamedSheet& ns : all_sheets()) {
    const SpriteSheet& s = ns.get();
    SCOPED_TRACE(ns.name);
    // These two are assertions that end the test: with no frames the loop below would check
    // nothing and the sheet would seem to pass.
    ASSERT_GT(s.frames, 0);
    ASSERT_GT(s.fps, 0);
    // Frames lie side by side in a single row, so four frames 32 wide need an image exactly 128
    // wide and one frame high.
    EXPECT_EQ(s.image.width, s.frame_w * s.frames);
    EXPECT_EQ(s.image.height, s.frame_h);
    // The origin must be a pixel inside the frame; an origin equal to the frame's width or height
    // is already outside.
    EXPECT_TRUE(s.origin.x >= 0 && s.origin.x < s.frame_w && s.origin.y >= 0 && s.origin.y < s.frame_h);
    for (int f = 0; f < s.frames; ++f) {
      auto r = s.frame_rect(f);
      // A blank frame would make the sprite blink out for one step of its animation.
      EXPECT_TRUE(art::any_opaque(s.image, r.position.x, r.position.y, r.size.x, r.size.y)) << "frame " << f;
    }
  }
}

TEST(Art, AnimatedClipsMove) {
  // a looping clip whose frames are all alike would look frozen
  using namespace art;
  // The palette is copied, because the container returned by the call may be gone at the end of
  // the line.
  const SkinPalette p = skin_palettes(SkinSet::AreaMagic)[0];
  for (const SpriteSheet* s : {&cultivator_sheet(p, Clip::Walk), &monster_sheet(Monster::Bat, MonsterClip::Walk),
                               &hazard(Hazard::Flame), &flag(3), &cat(CatClip::Walk)}) {
    std::set<uint64_t> distinct;
    for (int f = 0; f < s->frames; ++f) {
      // Each frame is cut out into an image of its own, so that its hash depends on its pixels
      // alone and not on its place in the strip.
      eng::Image frame(s->frame_w, s->frame_h);
      blit_part(frame, s->image, f * s->frame_w, 0, s->frame_w, s->frame_h, 0, 0);
      distinct.insert(image_hash(frame));
    }
    // More than half of the frames must differ: 8 frames need 5 distinct pictures, 4 need 3.
    // Repeats are allowed because a walk may pass through the same pose twice.
    EXPECT_GE(distinct.size(), size_t(s->frames) / 2 + 1);
  }
}

// One row of the table below: a skin set and the exact number of packs it must offer.
struct PackCount {
  art::SkinSet set;
  size_t packs;
};

TEST(Art, EachSchoolMemberHasItsNumberOfPacksAndTheyDiffer) {
  using art::SkinSet;
  // Adding or removing a pack means changing its number here as well.
  const PackCount kCases[] = {
      {SkinSet::AreaMagic, 22},       {SkinSet::AreaMagicTwin, 24}, {SkinSet::Sword02_02, 5},
      {SkinSet::Sword02_03, 5},       {SkinSet::SwordBackup, 8},    {SkinSet::RangedMagic, 21},
      {SkinSet::RangedMagicTwin, 17}, {SkinSet::MeleeRobber, 18},   {SkinSet::MeleeRobberTwin, 15},
      {SkinSet::AreaRobber, 20},      {SkinSet::AreaRobberTwin, 15}, {SkinSet::Evil, 12},
      {SkinSet::EvilTwin, 10},        {SkinSet::Demonic, 19},       {SkinSet::DemonicTwin, 12},
  };
  for (const PackCount& c : kCases) {
    auto packs = art::skin_palettes(c.set);
    SCOPED_TRACE(int(c.set));
    // The count is settled first, since the comparison of looks below is made against
    // packs.size().
    ASSERT_EQ(packs.size(), c.packs);
    std::set<uint64_t> looks;
    for (const art::SkinPalette& p : packs) {
      art::SkinPack pack = art::skin_pack(p);
      // The walk hash is shifted by one bit before the two are combined; otherwise a pack whose
      // idle and walk sheets were identical would give 0, and two such packs would seem alike.
      looks.insert(art::image_hash(pack.idle->image) ^ (art::image_hash(pack.walk->image) << 1));
    }
    EXPECT_EQ(looks.size(), packs.size()) << "two packs of one member look the same";
  }
}

TEST(Art, TwinsWearOtherCutsThanTheirSchool) {
  // Collects the distinct body cuts of a set, however many packs share each of them.
  auto cuts = [](art::SkinSet s) {
    std::set<art::Body> b;
    for (const auto& p : art::skin_palettes(s)) b.insert(p.body);
    return b;
  };
  for (auto [a, b] : {std::pair{art::SkinSet::AreaMagic, art::SkinSet::AreaMagicTwin},
                      std::pair{art::SkinSet::RangedMagic, art::SkinSet::RangedMagicTwin},
                      std::pair{art::SkinSet::Demonic, art::SkinSet::DemonicTwin}}) {
    // The two sets of cuts must have nothing in common; a single shared body fails. Colours play
    // no part in this check.
    for (art::Body body : cuts(a)) EXPECT_EQ(cuts(b).count(body), 0u);
  }
}

TEST(Art, TerrainAtlasesRevealFromTheCentre) {
  using namespace art;
  for (Terrain t : kTerrains) {
    const eng::Image& a = terrain_atlas(t);
    SCOPED_TRACE(int(t));
    ASSERT_EQ(a.width, 4 * kTileSize);
    ASSERT_EQ(a.height, 2 * kTileSize);
    // Counts the pixels that are not fully transparent in one cell, given as column and row.
    auto count = [&](eng::Vec2i c) {
      int n = 0;
      for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) n += (a.get(c.x * kTileSize + x, c.y * kTileSize + y) & 255) != 0;
      return n;
    };
    // The second reveal step must cover more of the tile than the first, and the lasting tile
    // covers all of it, so the ground grows in and leaves no holes.
    EXPECT_LT(count(kAtlasReveal1), count(kAtlasReveal2));
    EXPECT_EQ(count(kAtlasLasting), kTileSize * kTileSize);
    // The variants fill the second row from column 0 and are used as whole tiles, so none may have
    // a transparent pixel.
    for (int v = 0; v < kTerrainVariants; ++v) EXPECT_EQ(count({v, 1}), kTileSize * kTileSize);
    // The top left cell repeats variant 0 exactly, and the last cell of the top row stays empty.
    EXPECT_EQ(image_hash(atlas_cell(a, {0, 0})), image_hash(atlas_cell(a, {0, 1})));
    EXPECT_FALSE(any_opaque(a, 3 * kTileSize, 0, kTileSize, kTileSize));
    EXPECT_TRUE(is_terrain_source(int(t)));
  }
  EXPECT_FALSE(is_terrain_source(5));
}

TEST(Art, DecorationsStandOnTheirCell) {
  for (int id = 0; id < art::kDecorationCount; ++id) {
    const art::Picture& d = art::decoration(id);
    SCOPED_TRACE(id);
    ASSERT_GT(d.image.width, 0);
    EXPECT_LE(d.image.width, 32);
    EXPECT_LE(d.image.height, 40);
    // The origin must be a pixel of the picture itself, since it is the point the picture is
    // placed by.
    EXPECT_TRUE(d.image.in_bounds(d.origin.x, d.origin.y));
  }
  // the forest decorations that block walking are the large trees
  for (int id : {0, 1, 3, 4, 6, 7, 9, 10}) EXPECT_GE(art::decoration(id).image.height, 24) << id;
  // The low decorations stay under 20 pixels while the trees above reach at least 24, so the two
  // groups can be told apart by height.
  for (int id : {2, 5, 8, 11, 12, 13}) EXPECT_LT(art::decoration(id).image.height, 20) << id;
  // An id without a decoration yields an empty picture of width 0.
  EXPECT_EQ(art::decoration(101).image.width, 0);
}

TEST(Art, RoofsTakeTheFactionColour) {
  using namespace art;
  for (int b = 0; b < int(Building::Count); ++b)
    for (bool demonic : {false, true}) {
      const BuildingArt& a = building(Building(b), demonic);
      SCOPED_TRACE(b);
      // Roof and body are separate layers of equal size, so they can be laid over each other
      // without an offset.
      ASSERT_EQ(a.roof.width, a.body.width);
      ASSERT_EQ(a.roof.height, a.body.height);
      int grey = 0, coloured = 0;
      for (uint32_t p : a.roof.pixels) {
        if (!(p & 255)) continue;
        // Equal red, green and blue make a grey pixel, the kind meant to take the faction's
        // colour. Transparent pixels were skipped above because their colour is not seen.
        uint32_t r = p >> 24, g = (p >> 16) & 255, bl = (p >> 8) & 255;
        (r == g && g == bl ? grey : coloured)++;
      }
      EXPECT_GT(grey, 40);
      // The division is in whole numbers: with 100 grey pixels at most 24 may be coloured.
      EXPECT_LT(coloured, grey / 4) << "only the demonic bone spikes may keep their own colour";
      // The finished pictures for two factions must differ, which shows that the colour really
      // reaches the roof and is not lost on the way.
      EXPECT_NE(image_hash(building_picture(Building(b), demonic, faction_roof_colour(1))),
                image_hash(building_picture(Building(b), demonic, faction_roof_colour(4))));
    }
  EXPECT_EQ(faction_flag_number(6), 8);
  EXPECT_EQ(faction_flag_number(8), 10);
}

TEST(Art, EveryToolbarControlHasItsOwnIcon) {
  const eng::Image& fallback = art::icon("no such control");
  std::set<uint64_t> seen;
  for (std::string_view n : art::icon_names()) {
    const eng::Image& i = art::icon(n);
    SCOPED_TRACE(std::string(n));
    EXPECT_EQ(i.width, art::kIconSize);
    EXPECT_EQ(i.height, art::kIconSize);
    EXPECT_NE(art::image_hash(i), art::image_hash(fallback));
    // insert() reports false in `second` when the hash is already in the set, that is, when an
    // earlier name had the same picture.
    EXPECT_TRUE(seen.insert(art::image_hash(i)).second) << "two controls share a picture";
  }
  // Names are looked up by their exact text, so renaming an icon without changing its users would
  // bring up the fallback, and this list catches that for the names it holds.
  for (std::string_view n : {"红方", "蓝方", "范围法修", "紫色飞行怪物", "红色钳子", "蓝色海底", "劫修近", "邪修", "宝箱",
                             "聚气丹", "破阶丹", "陨铁", "火焰", "毒雾", "阴雷子", "鬼火", "炸弹", "生生造化", "流光遁术",
                             "洗髓经", "庚金矿", "天降灵宝", "查看单位", "星标", "生命", "更改姓名"})
    EXPECT_NE(art::image_hash(art::icon(n)), art::image_hash(fallback)) << n;
  std::set<uint64_t> heads;
  // Duplicates collapse in the set, so the sizes are equal only if all the head pictures differ;
  // the emotes are checked the same way.
  for (std::string_view n : art::head_icon_names()) heads.insert(art::image_hash(art::head_icon(n)));
  EXPECT_EQ(heads.size(), art::head_icon_names().size());
  std::set<uint64_t> emotes;
  for (int e = 0; e < art::kEmoteCount; ++e) emotes.insert(art::image_hash(art::emote(e)));
  EXPECT_EQ(emotes.size(), size_t(art::kEmoteCount));
}

TEST(Art, PortraitShowsTheHeadOfItsPack) {
  auto packs = art::skin_palettes(art::SkinSet::AreaMagicTwin);
  const eng::Image& a = art::portrait(packs[0]);
  // Index 9 relies on this set having at least ten packs; the table of pack counts gives it 24.
  const eng::Image& b = art::portrait(packs[9]);
  // The portrait is the head crop enlarged by a whole factor, so its width is the crop's width
  // times that scale.
  EXPECT_EQ(a.width, art::kPortraitCrop.size.x * art::kPortraitScale);
  EXPECT_TRUE(art::any_opaque(a, 0, 0, a.width, a.height));
  EXPECT_NE(art::image_hash(a), art::image_hash(b));
}

TEST(Sound, EveryClipIsAudibleAndInRange) {
  for (std::string_view n : art::sound_names()) {
    eng::SoundRef s = art::sound(n);
    SCOPED_TRACE(std::string(n));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, n);
    // A fiftieth of a second, 20 ms, is the least length; this also keeps the division by the
    // sample count and the call to back() valid.
    ASSERT_GT(s->samples.size(), size_t(eng::kSampleRate / 50));
    double sq = 0;
    float peak = 0;
    for (float v : s->samples) {
      // Checked before the sums, because a single NaN would spoil the loudness computed from them.
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_LE(std::abs(v), 1.f);
      sq += double(v) * v;
      peak = std::max(peak, std::abs(v));
    }
    // The root mean square measures loudness over the whole clip and the peak its loudest moment.
    // Both are needed: one short spike in a silent clip would pass the peak test alone.
    EXPECT_GT(std::sqrt(sq / double(s->samples.size())), 0.02);
    EXPECT_GT(peak, 0.3f);
    // The music must loop and no other sound may.
    EXPECT_EQ(s->loop, n == art::kMusic);
    if (!s->loop) {
      EXPECT_LT(std::abs(s->samples.back()), 0.01f) << "an effect must end on silence";
    }
  }
  // Unlike icon(), an unknown sound name gives null and no substitute.
  EXPECT_EQ(art::sound("no such sound"), nullptr);
  // The pointers are compared, not the samples: the second request must return the very same clip.
  EXPECT_EQ(art::sound(art::kSoundClick), art::sound(art::kSoundClick)) << "clips are made once";
}

TEST(Sound, MusicLoopsWithoutAClick) {
  eng::SoundRef m = art::sound(art::kMusic);
  const auto& s = m->samples;
  double seconds = double(s.size()) / eng::kSampleRate;
  EXPECT_GE(seconds, 30.0);
  EXPECT_LE(seconds, 60.0);
  // the jump from the last sample to the first is no bigger than the steps inside the tune
  std::vector<float> steps;
  // The size of each step from one sample to the next, the measure for what the ear already meets
  // within the tune.
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  // A partial sort is enough to put the 99th percentile in its place: of 1000 steps it is the one
  // at index 990. Using it instead of the maximum keeps a few sharp attacks from excusing a large
  // jump at the seam.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  float p99 = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(s.front() - s.back()), p99);
  // and the loudness does not fall off a cliff at the seam
  auto rms = [&](size_t from, size_t n) {
    double q = 0;
    for (size_t i = from; i < from + n; ++i) q += double(s[i]) * s[i];
    return std::sqrt(q / double(n));
  };
  // Half a second, counted in samples, is compared at each end of the tune.
  size_t window = eng::kSampleRate / 2;
  double head = rms(0, window), tail = rms(s.size() - window, window);
  EXPECT_GT(head, 0.01);
  EXPECT_GT(tail, 0.01);
  // The louder end must be less than four times the quieter: 0.2 against 0.06 is 3.3 and passes,
  // 0.2 against 0.04 is 5 and fails. The two checks above keep the divisor away from zero in a
  // passing run.
  EXPECT_LT(std::max(head, tail) / std::min(head, tail), 4.0);
}

}  // namespace
