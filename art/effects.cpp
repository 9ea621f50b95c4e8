// Items, weapons, projectiles, blasts, hazards and the effects that play on units.
//
// Index: 1. frame helpers  2. items  3. weapons  4. bolts and blasts  5. hazards  6. unit effects
#include <cmath>
#include <functional>

#include "art/cache.h"
#include "art/paint.h"
#include "art/sheet.h"
#include "art/sprites.h"

namespace art {

using eng::Color;
using eng::Image;
using eng::Vec2;

namespace {

// One full turn in radians. Points spread round a circle use k * kTau / n for equal spacing. Image
// rows grow downward, so a positive sine points down the picture and angles near -1.57 point
// straight up.
constexpr float kTau = 6.2831853f;

// ---------------------------------------------------------------------------------------------
// 1. Frame helpers

// Each frame is painted knowing its index and how far through the clip it stands (0 to below 1).
SpriteSheet sheet_of(int w, int h, int frames, int fps, eng::Vec2i origin, bool loop,
                     const std::function<void(Image&, int, float)>& paint) {
  // Progress is i / frames, so an 8-frame clip sees 0, 0.125 and so on up to 0.875. A fade written
  // as 1 - t therefore ends at 0.125, not at zero. The inner lambda holds paint by reference and
  // is valid just for the length of this call.
  return strip_sheet(w, h, frames, fps, origin, loop, [&](Image& f, int i) { paint(f, i, float(i) / float(frames)); });
}

// A soft glow: concentric discs of fading alpha.
void glow(Image& f, float cx, float cy, float r, Color c, float a) {
  // Largest disc first, so the smaller and stronger ones land on top of it. With r = 6 and a = 0.5
  // the radii are 6, 4 and 2 and the alphas 0.175, 0.275 and 0.375.
  for (int k = 3; k >= 1; --k) fill_ellipse(f, cx, cy, r * k / 3.f, r * k / 3.f, with_alpha(c, a * (0.35f + 0.2f * (3 - k))));
}

// A four-pointed sparkle.
void sparkle(Image& f, int x, int y, int r, Color c) {
  f.set(x, y, hex(0xffffff));
  for (int k = 1; k <= r; ++k) {
    // The arms lose a quarter of their alpha per pixel: 1, 0.75, 0.5. That reaches zero at the
    // fifth pixel, so r must stay small; the calls here pass 1 to 3.
    Color e = with_alpha(c, 1.f - 0.25f * (k - 1));
    f.set(x + k, y, e);
    f.set(x - k, y, e);
    f.set(x, y + k, e);
    f.set(x, y - k, e);
  }
}

// A jagged lightning path from a to b, with a bright core and a coloured halo.
void lightning(Image& f, Vec2 a, Vec2 b, Color halo, uint32_t seed, int segments = 7, float jag = 3.f) {
  // The whole halo is painted before any of the core. Done in one loop, the wide halo of each new
  // segment would cover the end of the white core before it.
  Rng r(seed);
  Vec2 prev = a;
  for (int s = 1; s <= segments; ++s) {
    Vec2 p = a.lerp(b, float(s) / segments);
    // Sideways jitter is applied to the inner joints alone, so the bolt starts exactly at a and
    // ends exactly at b. Callers rely on that to make strikes land on the sheet's origin.
    if (s < segments) p.x += r.uniform(-jag, jag);
    thick_line(f, prev, p, 3, halo);
    prev = p;
  }
  // A second generator with the same seed replays the same jitter, which keeps the core inside the
  // halo. Both loops must draw random numbers in the same order and under the same condition.
  Rng r2(seed);
  prev = a;
  for (int s = 1; s <= segments; ++s) {
    Vec2 p = a.lerp(b, float(s) / segments);
    if (s < segments) p.x += r2.uniform(-jag, jag);
    line(f, int(prev.x), int(prev.y), int(p.x), int(p.y), hex(0xffffff));
    prev = p;
  }
}

// Flame tongues rising from a base line; t animates.
void flames(Image& f, float cx, float base, float half_w, float height, int phase, Color hot, Color mid, Color cool) {
  for (int x = int(cx - half_w); x <= int(cx + half_w); ++x) {
    float e = std::abs(x - cx) / half_w;
    // The parabola 1 - e * e gives full height at the centre and none at the edges. Noise then
    // varies each column, and feeding phase into it makes the tongues flicker from frame to frame.
    // Beyond the edge h turns negative and the inner loop does not run.
    float h = height * (1 - e * e) * (0.65f + 0.35f * value_noise(x * 0.45f, phase * 0.9f, 31));
    for (int j = 0; j < int(h); ++j) {
      // Here t is the height within this column, not clip time. The max keeps the divisor at 1 or
      // more for columns shorter than a pixel.
      float t = float(j) / std::max(h, 1.f);
      // The sideways sway is scaled by t, so the root of the flame stays put and the tip moves by
      // up to about a pixel.
      int wx = x + int(std::lround(std::sin(phase * 1.3f + j * 0.5f) * t * 1.2f));
      // In a central column with h = 10, rows 0 to 3 are hot, 4 to 6 mid and 7 to 9 cool. Columns
      // with e of 0.55 or more skip the hot colour, which keeps the bright core narrow.
      Color c = t < 0.35f && e < 0.55f ? hot : t < 0.7f ? mid : cool;
      f.set(wx, int(base - j), c);
    }
  }
}

// Puffs of smoke or fog.
void puff(Image& f, float cx, float cy, float r, Color c, float a, uint32_t seed) {
  for (int y = int(cy - r); y <= int(cy + r); ++y)
    for (int x = int(cx - r); x <= int(cx + r); ++x) {
      // Distance is measured from the pixel's centre and scaled so that 1 is the rim. Corners of
      // the bounding square lie beyond 1 and are skipped.
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      if (d > 1) continue;
      float n = value_noise(x * 0.4f, y * 0.4f, seed);
      // Coverage falls to zero at the rim, so dithering thins the edge into scattered pixels
      // instead of a hard circle. Halfway out with n = 0.5 it is 0.5 * 1.6 * 1 = 0.8. Near the
      // centre it can pass 1, hence the min before dither.
      float cover = (1 - d) * 1.6f * (0.5f + n);
      if (!dither(x, y, std::min(cover, 1.f))) continue;
      Color col = d < 0.5f && n > 0.5f ? shade(c, 0.25f) : c;
      blend(f, x, y, with_alpha(col, a));
    }
}

// Fast start, slow finish: 0.5 maps to 0.75. Past t = 1 the curve turns back down, so callers that
// speed the clip up, as in t * 2, clamp to 1 first.
float ease_out(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// 2. Items

namespace {

// Draws a chest 16 wide whose closed form spans rows oy to oy + 12, with the lid in the first
// five. lid_open runs from 0 to 1. The caller adds the outline, so the chest needs an empty pixel
// around it in the image passed in.
void paint_chest(Image& f, int ox, int oy, bool building_chest, float lid_open) {
  Color wood = building_chest ? hex(0xa83a2c) : hex(0x9a6434), wood_l = shade(wood, 0.3f), wood_d = shade(wood, -0.3f);
  Color band = hex(0xe8b840), band_d = hex(0xa87a20);
  // box
  fill_rect(f, ox, oy + 5, 16, 8, wood);
  fill_rect(f, ox, oy + 5, 16, 1, wood_l);
  fill_rect(f, ox, oy + 12, 16, 1, wood_d);
  for (int y = oy + 5; y < oy + 13; ++y) {
    f.set(ox + 3, y, band);
    f.set(ox + 12, y, band_d);
  }
  // lid: lifts and tips back as it opens
  int lift = int(lid_open * 5);
  // A rising lid also loses rows, which reads as tipping back. At lid_open 0.5 the lift is 2 and
  // four rows remain; at 1 the lift is 5 and three remain, leaving a dark gap above the box.
  for (int j = 0; j < 5 - lift / 2; ++j)
    for (int i = 0; i < 16; ++i) {
      Color c = j == 0 ? wood_l : j == 4 ? wood_d : wood;
      if (i == 3) c = band;
      if (i == 12) c = band_d;
      f.set(ox + i, oy + j - lift, c);
    }
  // lock
  if (lid_open < 0.3f) {
    fill_rect(f, ox + 7, oy + 4, 2, 3, band);
    f.set(ox + 7, oy + 5, hex(0x3a2a10));
  }
  if (building_chest) {  // the sect's seal
    f.set(ox + 7, oy + 9, hex(0xf8e8c0));
    f.set(ox + 8, oy + 9, hex(0xf8e8c0));
    f.set(ox + 7, oy + 10, hex(0xf8e8c0));
  }
}

// Builds the lump in a scratch image so that outline traces the rock alone. The sparkles go on
// afterwards, straight into f, and get no outline. The seed fixes both the silhouette and the
// veins, so an ore looks the same each time it is painted.
void paint_ore(Image& f, Color rock, Color vein, Color glint, uint32_t seed) {
  Image r(20, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      float dx = (x + 0.5f - 10) / 9.5f, dy = (y + 0.5f - 10) / 8.f;
      // Stretching distances below the centre brings the rim closer there, so the rock sits on a
      // flattened base.
      if (dy > 0) dy *= 1.5f;
      // The hash is taken on x / 2 and y / 2, so the rim is pushed in or out in blocks of two
      // pixels. That gives a chipped edge rather than single-pixel noise.
      float d = dx * dx + dy * dy + (hash01(x / 2, y / 2, seed) - 0.5f) * 0.3f;
      if (d > 1) continue;
      // Light comes from the upper left: the value grows as dx and dy become negative, and the two
      // thresholds split it into light, plain and shadowed rock.
      float lit = -dx * 0.5f - dy * 0.8f;
      Color c = lit > 0.4f ? shade(rock, 0.3f) : lit > -0.2f ? rock : shade(rock, -0.35f);
      // facets
      if ((x + y * 2) % 7 == 0) c = shade(c, -0.2f);
      r.set(x, y, c);
    }
  // veins of metal
  Rng rg(seed);
  for (int v = 0; v < 3; ++v) {
    int x = rg.range(4, 14), y = rg.range(4, 11);
    for (int k = 0; k < 4; ++k) {
      // The low byte of a pixel is its alpha, so metal is laid just where rock already exists and
      // cannot change the silhouette. A vein starts at x 4 to 14 and y 4 to 11 and takes three
      // further steps, which keeps it inside the 20 by 16 image.
      if (r.get(x, y) & 255) r.set(x, y, k % 2 ? vein : shade(vein, 0.3f));
      x += rg.range(-1, 1);
      y += 1;
    }
  }
  outline(r);
  blit(f, r, 0, 0);
  sparkle(f, 6, 5, 1, glint);
  sparkle(f, 14, 8, 1, glint);
}

// The glow goes into f first and the pill over it. The pill is outlined in its own small image,
// because outlining f would trace the glow as well.
void paint_pill(Image& f, int cx, int cy, Color c, float glow_a) {
  glow(f, float(cx) + 0.5f, float(cy) + 0.5f, 6, shade(c, 0.4f), glow_a);
  Image p(8, 8);
  // Radius 3 in an 8 by 8 image leaves a pixel free on each side. The blit offset of -4 puts this
  // centre back on cx, cy.
  fill_ellipse(p, 4, 4, 3, 3, c);
  p.set(3, 2, shade(c, 0.7f));
  p.set(2, 3, shade(c, 0.4f));
  p.set(4, 5, shade(c, -0.3f));
  p.set(5, 5, shade(c, -0.3f));
  outline(p);
  blit(f, p, cx - 4, cy - 4);
}

// The scroll is assembled in a scratch image and outlined there as one shape. It is 12 rows high
// and lands two rows down, so f must be at least 18 by 14.
void paint_scroll(Image& f, Color ribbon, Color paper_mark) {
  Color paper = hex(0xf0e4c4), paper_d = hex(0xcdbb92), rod = hex(0x6a4020);
  Image s(18, 12);
  fill_rect(s, 3, 2, 12, 8, paper);
  for (int x = 3; x < 15; ++x) s.set(x, 9, paper_d);
  fill_rect(s, 1, 1, 2, 10, rod);
  fill_rect(s, 15, 1, 2, 10, rod);
  s.set(1, 1, shade(rod, 0.4f));
  s.set(15, 1, shade(rod, 0.4f));
  for (int k = 0; k < 3; ++k) {  // lines of script
    for (int x = 5; x < 13; x += 2) s.set(x, 4 + k * 2, paper_mark);
  }
  // The ribbon is painted after the script so that it lies over it: columns 8 and 9 cover the
  // marks set at x = 9.
  fill_rect(s, 8, 2, 2, 8, ribbon);
  s.set(9, 10, ribbon);
  s.set(8, 11, shade(ribbon, -0.2f));
  outline(s);
  blit(f, s, 0, 2);
}

// Each picture pairs the image with an anchor near the foot of the drawing, at its middle, such as
// {9, 15} for an 18 by 16 chest. If an image changes size, its anchor must change with it.
Picture make_item(Item it) {
  switch (it) {
    case Item::Chest:
    case Item::BuildingChest: {
      Image f(18, 16);
      paint_chest(f, 1, 2, it == Item::BuildingChest, 0);
      outline(f);
      return {std::move(f), {9, 15}};
    }
    case Item::XuanIronOre: {
      Image f(20, 16);
      paint_ore(f, hex(0x3a4050), hex(0x8aa0c8), hex(0xd0e0ff), 11);
      return {std::move(f), {10, 15}};
    }
    case Item::GengGoldOre: {
      Image f(20, 16);
      paint_ore(f, hex(0x7a6a58), hex(0xf0c040), hex(0xfff0a0), 12);
      return {std::move(f), {10, 15}};
    }
    case Item::MeteorIron: {
      Image f(20, 16);
      paint_ore(f, hex(0x2e2a30), hex(0xe8502a), hex(0xffa060), 13);
      return {std::move(f), {10, 15}};
    }
    case Item::FoundationPill:
    case Item::GatherQiPill:
    case Item::BreakStagePill: {
      Image f(14, 14);
      // pill_idle repeats these three colours. Change them in both places, or the still picture
      // and the animated one will no longer match.
      Color c = it == Item::FoundationPill ? hex(0xd8a040) : it == Item::GatherQiPill ? hex(0x6ab8f0) : hex(0xd83a3a);
      paint_pill(f, 7, 7, c, 0.45f);
      return {std::move(f), {7, 12}};
    }
    case Item::LifeScroll:
    case Item::GoldBodyScroll:
    case Item::StreamlightScroll:
    case Item::MarrowScroll: {
      Image f(18, 14);
      static const uint32_t kRibbon[4] = {0x3aa858, 0xe0b030, 0x3ac0d8, 0x9a5ad0};
      // The index is the distance from LifeScroll, so the four scroll values must be consecutive
      // in the enum with LifeScroll first. A value added between them would shift the ribbons and
      // push the last one past the end of the table.
      int k = int(it) - int(Item::LifeScroll);
      paint_scroll(f, hex(kRibbon[k]), hex(0x3a2a20));
      return {std::move(f), {9, 13}};
    }
    case Item::SkyTreasure: {
      Image f(20, 24);
      glow(f, 10, 10, 9, hex(0xfff0a0), 0.35f);
      for (int k = 0; k < 8; ++k) {  // rays
        float a = k * kTau / 8;
        for (int r = 6; r < 10; ++r) f.set(int(10 + std::cos(a) * r), int(10 + std::sin(a) * r), hex(0xfff6c0, 0.7f));
      }
      Image s(8, 20);
      // Borrows the finished sword picture from weapon(), which keeps its own cache, so this
      // nested request does not re-enter the item cache that is being filled. The 8 by 20 copy
      // drops the sword image's last two rows.
      const Picture& sw = weapon(WeaponKind::Sword, 12);
      blit(s, sw.image, 0, 0);
      blit(f, s, 7, 0);
      sparkle(f, 15, 4, 2, hex(0xfff0a0));
      return {std::move(f), {10, 23}};
    }
    case Item::SpiritStone: {
      Image f(10, 12);
      stamp(f, 0, 0,
            {"....WL....", "...WLLM...", "..WLLLMM..", ".WLLLMMMD.", ".LLLMMMDD.", ".LLMMMDDD.", "..LMMMDD..",
             "...MMDD...", "....DD....", ".........."},
            Legend()('W', hex(0xf0ffff))('L', hex(0x9af0e8))('M', hex(0x4ac8c8))('D', hex(0x2a8a9a)));
      outline(f);
      return {std::move(f), {5, 10}};
    }
    // Count marks the end of the enum and is not a real item. It falls through to an empty
    // Picture.
    case Item::Count: break;
  }
  return {};
}

}  // namespace

// The enum value is the cache key, and the drawing work sits in a callback that the cache runs to
// fill a missing entry. The callback refers to the local argument, so it has to run before this
// function returns.
const Picture& item(Item it) {
  static Cache<int, Picture> cache;
  return cache.get(int(it), [&] { return make_item(it); });
}

// The one-shot opening clip. The chest is drawn at x 1, y 4 of a small image and blitted to 7, 13,
// which puts its lowest row at 29, the same row as the sheet's origin.
const SpriteSheet& chest_open(bool building_chest) {
  static Cache<int, SpriteSheet> cache;
  return cache.get(building_chest ? 1 : 0, [&] {
    return sheet_of(32, 32, 6, 12, {16, 29}, false, [&](Image& f, int i, float t) {
      Image c(18, 18);
      // The lid opens in the first half of the clip. The values are 0, 0.33, 0.67 and then 1 from
      // frame 3 on, so the lock, shown below 0.3, is gone by the second frame.
      paint_chest(c, 1, 4, building_chest, std::min(1.f, t * 2));
      outline(c);
      // The light starts on frame 2, when the lid is well up, and is drawn before the chest so
      // that it shines from behind.
      if (i >= 2) glow(f, 16, 20, 4 + i * 1.5f, hex(0xfff0a0), 0.5f * (1 - t * 0.5f));
      blit(f, c, 7, 13);
      if (i >= 2) {  // spirit stones leaping out
        for (int k = 0; k < 4; ++k) {
          // The four angles run from -1.9 to -0.25 radians, which all point upward. The 0.3 offset
          // makes the stones start near the chest, with r = 0.7 on frame 2, and the r * r term
          // bends their paths back down.
          float a = -1.9f + k * 0.55f, r = (t - 0.3f) * 22;
          int x = int(16 + std::cos(a) * r), y = int(18 + std::sin(a) * r + r * r * 0.02f);
          f.set(x, y, hex(0x7af0e0));
          f.set(x, y - 1, hex(0xd0fff8));
        }
      }
      if (i == 5) multiply_alpha(f, 0.6f);
    });
  });
}

// Items other than the two named here take the gold colour, yet still get a cache entry under
// their own key.
const SpriteSheet& pill_idle(Item pill) {
  static Cache<int, SpriteSheet> cache;
  return cache.get(int(pill), [&] {
    Color c = pill == Item::GatherQiPill ? hex(0x6ab8f0) : pill == Item::BreakStagePill ? hex(0xd83a3a) : hex(0xd8a040);
    return sheet_of(16, 20, 6, 8, {8, 18}, true, [&](Image& f, int i, float) {
      // One sine period over the six frames, so the loop closes without a jump: the offsets are 0,
      // 1, 1, 0, -1, -1. The ground shadow ignores the bob, which is what makes the pill seem to
      // float.
      int bob = int(std::lround(std::sin(i * kTau / 6) * 1.5f));
      fill_ellipse(f, 8, 17, 4, 1.3f, hex(0x102018, 0.25f));
      paint_pill(f, 8, 9 + bob, c, 0.35f + 0.15f * float(i % 3 == 0));
      if (i % 3 == 1) sparkle(f, 12, 5 + bob, 1, shade(c, 0.5f));
    });
  });
}

// ---------------------------------------------------------------------------------------------
// 3. Weapons

namespace {

// Derives a weapon's look from its number with remainders, so the same number gives the same
// picture and neighbours differ. Numbers above the kWeaponImages or fixed limits tested below
// select the enemies' variants.
Picture make_weapon(WeaponKind kind, int n) {
  static const uint32_t kTones[8] = {0xd8dde8, 0x7ad0a8, 0xf0c850, 0xe0584a, 0x6aa8f0, 0xb07ae8, 0x9a9aa8, 0xf4f0e0};
  // Three shares no factor with eight, so eight numbers in a row use all eight tones. Numbers 1, 2
  // and 3 take entries 3, 6 and 1, far enough apart to tell neighbours from each other.
  Color tone = hex(kTones[(n * 3) % 8]);
  Rng r(900 + uint32_t(n) * 3 + uint32_t(kind));
  switch (kind) {
    case WeaponKind::Sword: {
      Image f(8, 22);
      Color blade = mix(hex(0xe6ecf4), tone, 0.35f + 0.05f * (n % 4));
      const bool robber = n > kWeaponImages;  // the robbers' blades: dark iron, broad at the back
      if (robber) blade = mix(hex(0x7a808c), tone, 0.25f);
      // Length follows n % 4 (12 to 15), guard colour n % 3 and tone n % 8. Two plain swords share
      // all three when their numbers differ by a multiple of 24.
      int len = 12 + n % 4;
      for (int y = 1; y <= len; ++y) {
        f.set(3, y, shade(blade, 0.35f));
        f.set(4, y, y == 1 ? shade(blade, 0.35f) : shade(blade, -0.15f));
        if (robber && y > 2) f.set(5, y, shade(blade, -0.35f));
      }
      f.set(3, 0, shade(blade, 0.5f));
      // The guard row depends on the blade length, and the grip, pommel, tassel and hand anchor
      // are all placed from it. Position new parts from gy too, or they will come loose on longer
      // blades.
      int gy = len + 1;
      Color guard = n % 3 == 0 ? hex(0xe8c050) : n % 3 == 1 ? hex(0x8a5a34) : tone;
      if (robber) guard = n % 3 == 0 ? hex(0x3a3a44) : n % 3 == 1 ? hex(0x8a2a2a) : hex(0x6a5a30);
      fill_rect(f, 1 + (n % 2), gy, 6 - 2 * (n % 2), 1, guard);
      // Upturned guard tips. A number with n % 4 == 2 is even and so has the wide guard over
      // columns 1 to 6, which makes columns 0 and 7 its immediate neighbours.
      if (n % 4 == 2) {
        f.set(0, gy - 1, guard);
        f.set(7, gy - 1, guard);
      }
      for (int y = gy + 1; y < gy + 4; ++y) {
        f.set(3, y, hex(0x5a3a28));
        f.set(4, y, y % 2 ? hex(0x3a2418) : hex(0x5a3a28));
      }
      f.set(3, gy + 4, guard);
      f.set(4, gy + 4, guard);
      if (n >= 9) {  // tassel
        f.set(5, gy + 5, hex(0xe04050));
        f.set(5, gy + 6, hex(0xe04050));
      }
      outline(f);
      // The anchor is the middle of the three grip rows, gy + 1 to gy + 3, so swords of different
      // lengths are held at the same point.
      return {std::move(f), {4, gy + 2}};
    }
    case WeaponKind::Staff: {
      Image f(10, 26);
      Color wood = n % 2 ? hex(0x7a5030) : hex(0x5a4a5a);
      // This test must stay ahead of the kWeaponImages one. If that limit is below 35, a number
      // above 35 passes both tests, and the other order would give it the demonic colours.
      if (n > 35) {  // the evil sects' staves: bleached bone, sickly green heads
        wood = n % 2 ? hex(0xd8d0b8) : hex(0xa8a090);
        tone = mix(tone, hex(0x40c060), 0.6f);
      } else if (n > kWeaponImages) {  // the demonic sects' staves: blackened wood, blood-red heads
        wood = n % 2 ? hex(0x3a2428) : hex(0x2a2a38);
        tone = mix(tone, hex(0xc01838), 0.6f);
      }
      for (int y = 8; y < 26; ++y) {
        f.set(4, y, shade(wood, 0.2f));
        f.set(5, y, wood);
      }
      // Bands on the shaft, one more for each eight numbers: the head's shape and hue repeat every
      // eight, so no two staves look alike.
      for (int i = 0; i < (n - 1) / 8; ++i) fill_rect(f, 4, 12 + 2 * i, 2, 1, hex(0xe8c050));
      // The head is picked by n % 4 while the hue goes by n % 8, so a shape comes round every four
      // numbers, in a different tone the next time.
      switch (n % 4) {
        case 0:  // orb in prongs
          f.set(2, 3, wood);
          f.set(7, 3, wood);
          f.set(2, 4, wood);
          f.set(7, 4, wood);
          f.set(3, 7, wood);
          f.set(6, 7, wood);
          fill_ellipse(f, 5, 4.5f, 2.5f, 2.5f, tone);
          f.set(4, 3, shade(tone, 0.6f));
          break;
        case 1:  // crescent
          // The crescent starts as a full ring, and the writes below replace its lower part with
          // transparent pixels. That has to happen before outline runs, so that the border follows
          // the cut shape.
          ring(f, 5, 5, 2.5f, 4, tone);
          fill_rect(f, 3, 6, 5, 3, Color{0, 0, 0, 0});
          for (int x = 2; x < 9; ++x) f.set(x, 6, Color{0, 0, 0, 0});
          f.set(5, 3, shade(tone, 0.5f));
          break;
        case 2:  // ring with charms
          ring(f, 5, 4, 2, 3.2f, hex(0xe8c050));
          f.set(2, 7, tone);
          f.set(8, 7, tone);
          f.set(5, 4, tone);
          break;
        default:  // a gnarled head with a gem
          line(f, 5, 8, 2, 3, wood);
          line(f, 5, 8, 8, 2, wood);
          f.set(5, 4, tone);
          f.set(5, 5, shade(tone, -0.3f));
          break;
      }
      if (n >= 10) f.set(6, 10, hex(0xe04050));
      outline(f);
      // The shaft covers the same rows for all staves, so unlike the sword's anchor this one can
      // be a constant.
      return {std::move(f), {5, 18}};
    }
    case WeaponKind::Book: {
      Image f(14, 14);
      Color cover = tone;
      // A near-white cover would merge with the cream label and page edge, so the pale tones are
      // swapped for darker ones. The darkening for higher numbers comes after this, so it applies
      // to the swapped colours as well.
      if (luma(cover) > 0.8f) cover = (n * 3) % 8 == 0 ? hex(0x8a5a34) : hex(0x5a7a4a);  // the pale tones, each its own
      if (n > 30) cover = mix(cover, hex(0x2a2030), 0.45f);  // the robbers' books: soot-darkened
      fill_rect(f, 2, 2, 10, 11, cover);
      fill_rect(f, 2, 2, 2, 11, shade(cover, -0.35f));  // spine
      for (int y = 3; y < 13; y += 3) f.set(3, y, hex(0xe8c050));
      fill_rect(f, 12, 3, 1, 10, hex(0xf0e6cc));  // pages
      fill_rect(f, 6, 4, 4, 6, hex(0xf4ecd8));
      // the book's mark
      int m = n % 5;
      // The ink is taken from the final cover colour, so the mark suits the book. Five marks
      // against eight tones repeat as a pair every 40 numbers.
      Color ink = shade(cover, -0.4f);
      if (m == 0) { f.set(7, 6, ink); f.set(8, 7, ink); f.set(7, 8, ink); }
      if (m == 1) { for (int y = 5; y < 9; ++y) f.set(8, y, ink); }
      if (m == 2) { f.set(7, 5, ink); f.set(8, 6, ink); f.set(7, 7, ink); f.set(8, 8, ink); }
      if (m == 3) { fill_rect(f, 7, 6, 2, 2, ink); }
      if (m == 4) { f.set(7, 5, ink); f.set(8, 5, ink); f.set(7, 8, ink); f.set(8, 8, ink); }
      if (n >= 13) sparkle(f, 11, 2, 1, hex(0xfff0a0));
      outline(f);
      (void)r;
      return {std::move(f), {7, 12}};
    }
  }
  return {};
}

}  // namespace

// Numbers outside the range are clamped, not rejected: 0 gives the first image, and one past the
// end gives the last. Clamping needs weapon_images to return at least 1 for the kind.
const Picture& weapon(WeaponKind kind, int number) {
  static Cache<int, Picture> cache;
  number = std::clamp(number, 1, weapon_images(kind));
  // Kind and number share one integer key, so kind 1 number 12 is 112. A kind may have at most 100
  // images, since 1 * 100 + 101 would collide with 2 * 100 + 1.
  return cache.get(int(kind) * 100 + number, [&] { return make_weapon(kind, number); });
}

const SpriteSheet& blade_light() {
  static Cache<int, SpriteSheet> cache;
  return cache.get(0, [] {
    return sheet_of(32, 24, 5, 20, {16, 12}, false, [](Image& f, int i, float t) {
      // an arc sweeping from the top to the front, fading out
      float a0 = -2.2f, a1 = -2.2f + 2.6f * ease_out(std::min(1.f, t * 1.6f));
      // Full strength for three frames, then 0.65 and 0.3.
      float fade = i < 3 ? 1.f : 1.f - (i - 2) * 0.35f;
      // At the outer radius of 13 pixels a step of 0.03 radians moves about 0.4 of a pixel, so the
      // arc has no holes. Pixels are blended more than once as a result, and changing the step
      // also changes the brightness.
      for (float a = a0; a <= a1; a += 0.03f) {
        // Position along the arc, 0 at the tail and 1 at the leading edge, which brightens the
        // front. On the first frame a1 equals a0, and the max prevents a division by zero.
        float k = (a - a0) / std::max(0.01f, a1 - a0);
        for (int w = 0; w < 3; ++w) {
          float r = 10 - w;
          int x = int(12 + std::cos(a) * r * 1.3f), y = int(13 + std::sin(a) * r);
          Color c = w == 0 ? hex(0xffffff) : w == 1 ? hex(0xc8f0ff) : hex(0x6ac8ff);
          blend(f, x, y, with_alpha(c, fade * (0.35f + 0.65f * k)));
        }
      }
    });
  });
}

// Two styles of slash built on the same sweeping arc as blade_light, though wider and in other
// colours.
const SpriteSheet& sword_light(int look) {
  static Cache<int, SpriteSheet> cache;
  // Any look other than 6 becomes 1 before it is used as a key, so the cache holds at most two
  // sheets.
  look = look == 6 ? 6 : 1;
  return cache.get(look, [look] {
    return sheet_of(32, 24, 5, 20, {16, 12}, false, [look](Image& f, int i, float t) {
      // 1: one broad golden crescent; 6: two violet sweeps, the inner trailing the outer
      const bool gold = look == 1;
      const float fade = i < 3 ? 1.f : 1.f - (i - 2) * 0.3f;
      const float a0 = -2.4f, a1 = -2.4f + 2.9f * ease_out(std::min(1.f, t * 1.5f));
      const int sweeps = gold ? 1 : 2;
      for (int sw = 0; sw < sweeps; ++sw) {
        // The inner sweep stops half a radian behind the outer one and runs three pixels closer
        // in. On the first frame its end lies before its start, so just the outer sweep is drawn.
        const float lag = float(sw) * 0.5f, shrink = float(sw) * 3.f;
        for (float a = a0; a <= a1 - lag; a += 0.025f) {
          // Both sweeps measure brightness against the full outer arc, so the lagging one stops
          // short of full brightness.
          float k = (a - a0) / std::max(0.01f, a1 - a0);
          for (int w = 0; w < (gold ? 5 : 3); ++w) {
            float r = 11 - shrink - float(w);
            int x = int(15 + std::cos(a) * r * 1.3f), y = int(12 + std::sin(a) * r);
            Color c = gold ? (w == 0 ? hex(0xfffbe0) : w < 3 ? hex(0xffd650) : hex(0xe08a20))
                           : (w == 0 ? hex(0xf4e8ff) : w == 1 ? hex(0xc080ff) : hex(0x7030c0));
            blend(f, x, y, with_alpha(c, fade * (0.4f + 0.6f * k)));
          }
        }
      }
    });
  });
}

// ---------------------------------------------------------------------------------------------
// 4. Bolts and blasts

namespace {

// The three colours go from the bright centre of a bolt, through its body, to the tail. The flight
// and burst sheets share them, so a hit matches the shot that caused it.
struct BoltLook {
  Color core, mid, trail;
};
BoltLook bolt_look(Bolt b) {
  switch (b) {
    case Bolt::Qi: return {hex(0xffffff), hex(0x8ad8ff), hex(0x3a8ae0)};
    case Bolt::Golden: return {hex(0xfffbe0), hex(0xffd650), hex(0xe08a20)};
    case Bolt::Divine: return {hex(0xffffff), hex(0xd8b0ff), hex(0x8a4ae0)};
    case Bolt::Evil: return {hex(0xd0ffd0), hex(0x4ad070), hex(0x1a4a2a)};
    case Bolt::EvilGolden: return {hex(0xe8ffd0), hex(0x9ae040), hex(0x2a4a18)};
    case Bolt::EvilDivine: return {hex(0xf0e0ff), hex(0x9a50d0), hex(0x201030)};
    case Bolt::Demonic: return {hex(0xffe0e0), hex(0xf04050), hex(0x600818)};
    case Bolt::Count: break;
  }
  return {hex(0xffffff), hex(0xffffff), hex(0xffffff)};
}

// The element and shape of each of the area school's blasts.
enum class Shape : uint8_t { Blades, Ball, Thunder, Soul, Fire, Tornado, Pillar, Lotus, Wheel, Stele, Star };
// Colour a is the light tone used for cores and highlights, and b the stronger tone for bodies and
// halos. Both area blasts and staff shots read this table, so one entry changes the two together.
struct BlastLook {
  Shape shape;
  Color a, b;
};
constexpr int kBlastCount = 13;
// The default case draws number 13 and would also catch anything out of range. Both public callers
// clamp the number before it gets here.
BlastLook blast_look(int n) {
  switch (n) {
    case 1: return {Shape::Blades, hex(0xc8f0ff), hex(0x4aa0f0)};   // 分光化影刃
    case 2: return {Shape::Blades, hex(0xfff0a0), hex(0xe0a020)};   // 烁金飞刃
    case 3: return {Shape::Ball, hex(0xc8ccd8), hex(0x6a7080)};     // 沉铁破甲丸
    case 4: return {Shape::Thunder, hex(0xe0c8ff), hex(0x7a40d0)};  // 玄雷子
    case 5: return {Shape::Soul, hex(0xc8fff0), hex(0x30b0a0)};     // 镇魂梭
    case 6: return {Shape::Fire, hex(0xfff0a0), hex(0xe85020)};     // 爆炎丸
    case 7: return {Shape::Tornado, hex(0xe8fff0), hex(0x6ac090)};  // 龙卷
    case 8: return {Shape::Pillar, hex(0xffe0a0), hex(0xe04020)};   // 焚心炉
    case 9: return {Shape::Lotus, hex(0xfff0a0), hex(0xf07a20)};    // 熔火金莲
    case 10: return {Shape::Thunder, hex(0xfff8c0), hex(0xf0b020)}; // 至阳雷
    case 11: return {Shape::Wheel, hex(0xfff0b0), hex(0xe8a020)};   // 大日真言轮
    case 12: return {Shape::Stele, hex(0xffc080), hex(0xd04020)};   // 焚道碑
    default: return {Shape::Star, hex(0xf0f8ff), hex(0x5a8af0)};    // 天陨星核
  }
}

// The inner radius is held at zero, so a wave younger than its own width shows as a disc instead
// of getting a negative radius.
void burst_ring(Image& f, float cx, float cy, float r, float width, Color c, float a) {
  ring(f, cx, cy, std::max(0.f, r - width), r, with_alpha(c, a));
}

// Paints one frame of a blast. The shape picks the animation, while n also feeds the lightning
// seed, so two thunder blasts differ in path as well as colour. Clip progress t drives the motion,
// and the frame index i varies the noise.
void paint_blast(Image& f, int n, int i, float t) {
  BlastLook L = blast_look(n);
  // This centre must match the origin that area_blast gives its 40 by 40 sheet, or the blast will
  // sit off its target.
  float cx = 20, cy = 22;
  // Solid until 0.7, then down towards zero at 1. With eight frames the last two get about 0.83
  // and 0.42.
  float fade = t < 0.7f ? 1.f : 1.f - (t - 0.7f) / 0.3f;
  switch (L.shape) {
    case Shape::Blades: {
      for (int k = 0; k < 6; ++k) {
        float a = k * kTau / 6 + t * 2.5f;
        float r0 = 3 + t * 6, r1 = r0 + 8;
        // Heights are scaled by 0.7 so that the ring of blades looks as if it lies on the ground.
        Vec2 p0{cx + std::cos(a) * r0, cy + std::sin(a) * r0 * 0.7f}, p1{cx + std::cos(a) * r1, cy + std::sin(a) * r1 * 0.7f};
        thick_line(f, p0, p1, 2.5f, with_alpha(L.b, fade));
        line(f, int(p0.x), int(p0.y), int(p1.x), int(p1.y), with_alpha(L.a, fade));
      }
      glow(f, cx, cy, 5 * (1 - t) + 1, L.a, 0.6f * fade);
      break;
    }
    case Shape::Ball: {
      // The pellet falls for the first third. Over eight frames drop is 1, 0.625 and 0.25, then
      // zero from frame 3, which starts the impact. At drop 1 it hangs 16 pixels above the centre.
      float drop = std::max(0.f, 1 - t * 3);
      if (drop > 0) {
        fill_ellipse(f, cx, cy - drop * 16, 5, 5, L.b);
        fill_ellipse(f, cx - 1, cy - drop * 16 - 1, 3, 3, L.a);
      } else {
        // Subtracting 0.33 makes the wave begin near radius 4: frame 3, at t = 0.375, gives about
        // 5, and the last frame about 17.
        float r = 4 + (t - 0.33f) * 24;
        burst_ring(f, cx, cy, r, 3, L.a, fade);
        burst_ring(f, cx, cy, r * 0.6f, 2, L.b, fade);
        for (int k = 0; k < 8; ++k) {
          float a = k * kTau / 8;
          f.set(int(cx + std::cos(a) * r * 0.9f), int(cy + std::sin(a) * r * 0.5f), with_alpha(hex(0x8a7a6a), fade));
        }
      }
      break;
    }
    case Shape::Thunder: {
      // The bolt is absent from the first and the last two frames, leaving the glow to open and
      // close the clip. Its top swaps sides and its seed changes each frame, so it seems to strike
      // repeatedly.
      if (i >= 1 && i <= 5) {
        lightning(f, Vec2{cx + (i % 2 ? -3.f : 3.f), 0}, Vec2{cx, cy}, with_alpha(L.b, fade), 40 + uint32_t(i) + uint32_t(n));
        for (int k = 0; k < 3; ++k) {
          float a = k * 2.1f + i;
          lightning(f, Vec2{cx, cy}, Vec2{cx + std::cos(a) * 12, cy + std::sin(a) * 6}, with_alpha(L.b, fade * 0.8f),
                    60 + uint32_t(i * 3 + k), 3, 2);
        }
      }
      glow(f, cx, cy, 4 + t * 8, L.a, 0.5f * fade);
      break;
    }
    case Shape::Soul: {
      // The shuttle covers one and a half turns in the clip, while the three rings around it widen
      // and grow fainter outward.
      float a = t * kTau * 1.5f;
      for (int k = 0; k < 3; ++k) {
        float r = 6 + k * 4 + t * 4;
        ring(f, cx, cy, r - 1, r, with_alpha(L.b, fade * (0.8f - k * 0.2f)));
      }
      Vec2 p{cx + std::cos(a) * 10, cy + std::sin(a) * 6};
      thick_line(f, p - Vec2{4, 0}, p + Vec2{4, 0}, 2.5f, with_alpha(L.a, fade));
      f.set(int(p.x), int(p.y), hex(0xffffff));
      break;
    }
    case Shape::Fire: {
      float r = 3 + ease_out(t) * 14;
      glow(f, cx, cy, r, L.b, 0.6f * fade);
      puff(f, cx, cy, r * 0.8f, L.b, fade, 70 + uint32_t(i));
      puff(f, cx, cy - 1, r * 0.5f, L.a, fade, 80 + uint32_t(i));
      // Smoke comes in during the second half. Its alpha rises from zero at t = 0.5 and is also
      // multiplied by the fade, so it neither pops in nor outlasts the fire. Being drawn last, it
      // lies over the flames.
      if (t > 0.5f) puff(f, cx, cy - 4, r * 0.6f, hex(0x5a4a4a), 0.6f * (t - 0.5f) * 2 * fade, 90 + uint32_t(i));
      break;
    }
    case Shape::Tornado: {
      for (int y = 4; y < 36; ++y) {
        // The funnel is wide at the top and narrow at the foot: about 13 pixels at row 4 and 2 at
        // row 35. Its two strands run half a turn apart.
        float w = 2 + (36 - y) * 0.35f;
        float ph = t * kTau * 2 + y * 0.35f;
        int x0 = int(cx + std::sin(ph) * w), x1 = int(cx + std::sin(ph + 3.14f) * w);
        blend(f, x0, y, with_alpha(L.a, fade * 0.9f));
        blend(f, x1, y, with_alpha(L.b, fade * 0.7f));
        if (y % 4 == 0) line(f, x0, y, x1, y, with_alpha(L.b, fade * 0.35f));
      }
      break;
    }
    case Shape::Pillar: {
      // The column reaches its full 30 pixels by mid-clip and then burns at that height.
      float h = ease_out(std::min(1.f, t * 2)) * 30;
      flames(f, cx, cy + 4, 7, h, i, with_alpha(L.a, fade), with_alpha(hex(0xffa030), fade), with_alpha(L.b, fade));
      glow(f, cx, cy + 3, 8, L.b, 0.4f * fade);
      break;
    }
    case Shape::Lotus: {
      float open = ease_out(std::min(1.f, t * 1.6f));
      for (int k = 0; k < 8; ++k) {
        float a = k * kTau / 8 + 0.2f;
        float r = 3 + open * 9;
        // Petal tips lift by up to three pixels as the flower opens, on top of moving outward, so
        // it seems to unfold rather than just grow.
        Vec2 tip{cx + std::cos(a) * r, cy + std::sin(a) * r * 0.6f - open * 3};
        fill_poly(f, {Vec2{cx, cy}, tip + Vec2{-2, 0}, tip, tip + Vec2{2, 0}}, with_alpha(k % 2 ? L.a : L.b, fade));
      }
      glow(f, cx, cy - 2, 4, hex(0xffffff), 0.7f * fade);
      if (t > 0.4f) flames(f, cx, cy, 5, 10 * t, i, with_alpha(L.a, fade), with_alpha(L.b, fade), with_alpha(hex(0xd03020), fade));
      break;
    }
    case Shape::Wheel: {
      float r = 6 + ease_out(std::min(1.f, t * 2)) * 8;
      ring(f, cx, cy, r - 2, r, with_alpha(L.b, fade));
      ring(f, cx, cy, r * 0.45f - 1, r * 0.45f, with_alpha(L.a, fade));
      for (int k = 0; k < 8; ++k) {
        // The spokes run from the inner ring to the outer one and turn by t * 3 radians, while the
        // white dots sit 0.4 radians ahead of them, outside the rim.
        float a = k * kTau / 8 + t * 3;
        line(f, int(cx + std::cos(a) * r * 0.45f), int(cy + std::sin(a) * r * 0.45f), int(cx + std::cos(a) * r),
             int(cy + std::sin(a) * r), with_alpha(L.a, fade));
        f.set(int(cx + std::cos(a + 0.4f) * (r + 2)), int(cy + std::sin(a + 0.4f) * (r + 2)), with_alpha(hex(0xffffff), fade));
      }
      glow(f, cx, cy, r * 0.4f, hex(0xfff8e0), 0.6f * fade);
      break;
    }
    case Shape::Stele: {
      // The tablet comes down during the first 0.4 of the clip. Its top starts at row -10, above
      // the frame, and rests at row 4 once drop reaches zero on frame 4.
      float drop = std::max(0.f, 1 - t * 2.5f);
      int top = int(cy - 18 - drop * 14);
      Image st(10, 20);
      fill_rect(st, 1, 2, 8, 18, hex(0x7a7470));
      fill_rect(st, 1, 2, 2, 18, hex(0x9a948e));
      fill_rect(st, 0, 0, 10, 3, hex(0x5a5450));
      for (int y = 5; y < 17; y += 3) fill_rect(st, 4, y, 2, 1, L.b);
      outline(st);
      blit(f, st, int(cx - 5), top);
      if (drop <= 0) {
        flames(f, cx, cy + 3, 10, 8 + 6 * t, i, with_alpha(L.a, fade), with_alpha(hex(0xffa030), fade), with_alpha(L.b, fade));
        // The wave's clock starts at 0.4, the moment of landing, so on frame 4 (t = 0.5) its
        // radius is 4 + 0.1 * 20 = 6.
        burst_ring(f, cx, cy + 2, 4 + (t - 0.4f) * 20, 2, L.a, fade);
      }
      break;
    }
    case Shape::Star: {
      // The star falls in from the upper right. It starts 14 pixels right of the centre and 20
      // above, moves straight to the centre, and is replaced by the burst from frame 3 on.
      float fall = std::max(0.f, 1 - t * 3);
      if (fall > 0) {
        Vec2 p{cx + fall * 14, cy - fall * 20};
        thick_line(f, p, p + Vec2{8, -10}, 3, with_alpha(L.b, 0.6f));
        fill_ellipse(f, p.x, p.y, 3.5f, 3.5f, L.a);
      } else {
        float r = 3 + (t - 0.33f) * 26;
        glow(f, cx, cy, r * 0.7f, L.b, 0.5f * fade);
        burst_ring(f, cx, cy, r, 2.5f, L.a, fade);
        for (int k = 0; k < 6; ++k) {
          float a = k * kTau / 6 + 0.3f;
          sparkle(f, int(cx + std::cos(a) * r * 0.8f), int(cy + std::sin(a) * r * 0.6f), 2, with_alpha(L.a, fade));
        }
      }
      break;
    }
  }
  (void)kBlastCount;
}

// A staff's shot in flight: a small travelling form of its element, trailing light; the demonic
// sects' shots burn in their own dark crimson.
void paint_staff_shot(Image& f, int n, int i, bool demonic) {
  BlastLook L = blast_look(n);
  if (demonic) {
    // L is a local copy, so tinting it leaves the table and the ordinary shots unchanged. Mixing,
    // instead of replacing, keeps the elements distinguishable.
    L.a = mix(L.a, hex(0xffc0c8), 0.5f);
    L.b = mix(L.b, hex(0xb01830), 0.65f);
  }
  // Must agree with the origin {14, 7} set in staff_shot. The centre sits right of the middle to
  // leave room for the trail on the left, so the art faces right.
  const float cx = 14, cy = 7;
  const Color trail = demonic ? hex(0x400818) : shade(L.b, -0.3f);
  for (int k = 0; k < 7; ++k) {  // the trail behind it
    // Each frame moves the wave on by 1.57, a quarter turn, so four frames make a full cycle and
    // the loop has no seam. The trail shrinks and fades from x = 11 back to x = 2.
    float x = cx - 3 - k * 1.5f, y = cy + std::sin(i * 1.57f + k * 0.9f) * 0.5f;
    float r = 2.2f * (1 - k / 8.f);
    fill_ellipse(f, x, y, r, r * 0.8f, with_alpha(k < 2 ? L.b : trail, 0.7f - k * 0.09f));
  }
  // A quarter turn per frame brings shapes that use the full spin back to their start after four
  // frames. The wheel uses half of it, and its four spokes coincide again after half a turn.
  const float spin = i * kTau / 4;
  switch (L.shape) {
    case Shape::Blades: {  // a crescent edge
      for (int k = -3; k <= 3; ++k) {
        float a = k * 0.32f;
        int x = int(cx + 1 + std::cos(a) * 3), y = int(cy + std::sin(a) * 5);
        f.set(x, y, L.a);
        f.set(x - 1, y, L.b);
      }
      sparkle(f, int(cx + 2), int(cy), 1, L.a);
      break;
    }
    case Shape::Ball:  // an iron pellet
      fill_ellipse(f, cx, cy, 3, 3, L.b);
      fill_ellipse(f, cx - 0.8f, cy - 0.8f, 1.4f, 1.4f, L.a);
      break;
    case Shape::Thunder:  // a crackling seed
      glow(f, cx, cy, 4, L.b, 0.5f);
      fill_ellipse(f, cx, cy, 2, 2, L.a);
      for (int k = 0; k < 3; ++k) {
        float a = spin + k * 2.1f;
        line(f, int(cx), int(cy), int(cx + std::cos(a) * 5), int(cy + std::sin(a) * 4), with_alpha(L.a, 0.9f));
      }
      break;
    case Shape::Soul:  // a ghostly shuttle
      fill_poly(f, {Vec2{cx - 4, cy}, Vec2{cx, cy - 2.5f}, Vec2{cx + 5, cy}, Vec2{cx, cy + 2.5f}}, L.b);
      line(f, int(cx - 2), int(cy), int(cx + 4), int(cy), L.a);
      break;
    case Shape::Fire:
    case Shape::Pillar:  // a fireball, the furnace's with a glowing square heart
      glow(f, cx, cy, 4.5f, L.b, 0.55f);
      fill_ellipse(f, cx, cy, 3, 2.6f, L.b);
      if (L.shape == Shape::Pillar) fill_rect(f, int(cx - 1), int(cy - 1), 3, 3, L.a);
      else fill_ellipse(f, cx + 0.5f, cy - 0.5f, 1.5f, 1.5f, L.a);
      break;
    case Shape::Lotus:  // a spinning lotus
      for (int k = 0; k < 6; ++k) {
        float a = spin * 0.5f + k * kTau / 6;
        fill_ellipse(f, cx + std::cos(a) * 2.5f, cy + std::sin(a) * 2.5f, 1.4f, 1.4f, k % 2 ? L.a : L.b);
      }
      f.set(int(cx), int(cy), hex(0xffffff));
      break;
    case Shape::Wheel:  // a turning wheel of words
      ring(f, cx, cy, 2.5f, 4, L.b);
      for (int k = 0; k < 4; ++k) {
        float a = spin * 0.5f + k * kTau / 4;
        line(f, int(cx), int(cy), int(cx + std::cos(a) * 4), int(cy + std::sin(a) * 4), L.a);
      }
      break;
    case Shape::Stele: {  // a small burning tablet
      fill_rect(f, int(cx - 2), int(cy - 4), 5, 8, hex(0x7a7470));
      fill_rect(f, int(cx - 2), int(cy - 4), 1, 8, hex(0x9a948e));
      f.set(int(cx), int(cy - 1), L.b);
      f.set(int(cx), int(cy + 1), L.b);
      glow(f, cx - 3, cy, 3, L.b, 0.5f);
      break;
    }
    // The tornado has no travelling form of its own and shares the star's core, in its own
    // colours.
    case Shape::Tornado:
    case Shape::Star:  // a star's core, sparkling
      glow(f, cx, cy, 4.5f, L.b, 0.55f);
      fill_ellipse(f, cx, cy, 2.4f, 2.4f, L.a);
      sparkle(f, int(cx), int(cy), 2 + i % 2, L.a);
      break;
  }
}

}  // namespace

// The looping flight sheet. The head sits at x = 13 with the trail behind it to the left, so the
// bolt faces right. The evil kinds differ in having a stronger wobble and two dark eye pixels.
const SpriteSheet& bolt(Bolt b) {
  static Cache<int, SpriteSheet> cache;
  return cache.get(int(b), [&] {
    BoltLook L = bolt_look(b);
    bool evil = b == Bolt::Evil || b == Bolt::EvilGolden || b == Bolt::EvilDivine;
    // The divine pair is one pixel larger. This feeds the trail, glow, body and core alike, so
    // they keep their proportions.
    int size = (b == Bolt::Divine || b == Bolt::EvilDivine) ? 1 : 0;
    return sheet_of(20, 12, 4, 12, {12, 6}, true, [&](Image& f, int i, float) {
      for (int k = 0; k < 8; ++k) {
        // The same quarter-turn step as in paint_staff_shot, which closes the four-frame loop.
        float x = 12 - k * 1.4f, y = 6 + std::sin(i * 1.57f + k * 0.9f) * (evil ? 1.2f : 0.5f);
        float r = (2.6f + size) * (1 - k / 9.f);
        fill_ellipse(f, x, y, r, r * 0.85f, with_alpha(L.trail, 0.75f - k * 0.08f));
      }
      glow(f, 13, 6, 4.5f + size, L.mid, 0.5f);
      fill_ellipse(f, 13, 6, 2.6f + size, 2.6f + size, L.mid);
      fill_ellipse(f, 13.5f, 5.5f, 1.4f + size * 0.5f, 1.4f + size * 0.5f, L.core);
      if (evil) {  // a wailing face in the green fire
        f.set(13, 5, L.trail);
        f.set(15, 5, L.trail);
      }
      if (i % 2) sparkle(f, 9, 3 + i, 1, L.mid);
    });
  });
}

// The one-shot hit that goes with bolt, in the same colours: a widening ring, sparks ahead of it,
// and a core that shrinks from 3.5 to 1.5 over three frames.
const SpriteSheet& bolt_burst(Bolt b) {
  static Cache<int, SpriteSheet> cache;
  return cache.get(int(b), [&] {
    BoltLook L = bolt_look(b);
    return sheet_of(28, 28, 6, 16, {14, 14}, false, [&](Image& f, int i, float t) {
      float r = 2 + ease_out(t) * 11, fade = 1 - t * 0.8f;
      glow(f, 14, 14, r * 0.8f, L.mid, 0.55f * fade);
      ring(f, 14, 14, r - 1.5f, r, with_alpha(L.mid, fade));
      if (i < 3) fill_ellipse(f, 14, 14, 3.5f - i, 3.5f - i, L.core);
      for (int k = 0; k < 6; ++k) {
        float a = k * kTau / 6 + 0.5f;
        // The sparks run a tenth ahead of the ring. On the last frame r is about 12.7 and rr just
        // under 14, so they still fit the 28-pixel frame; a larger growth factor would need a
        // larger sheet.
        float rr = r * 1.1f;
        f.set(int(14 + std::cos(a) * rr), int(14 + std::sin(a) * rr), with_alpha(L.core, fade));
      }
    });
  });
}

const SpriteSheet& area_blast(int number) {
  static Cache<int, SpriteSheet> cache;
  // Clamped before the lookup, so an out-of-range number shares the entry of the nearest valid one
  // instead of adding another.
  number = std::clamp(number, 1, kAreaBlasts);
  return cache.get(number, [&] {
    return sheet_of(40, 40, 8, 14, {20, 22}, false, [&](Image& f, int i, float t) { paint_blast(f, number, i, t); });
  });
}

const SpriteSheet& staff_shot(int element, bool demonic) {
  static Cache<int, SpriteSheet> cache;
  element = std::clamp(element, 1, kAreaBlasts);
  // Two keys per element, plain on the even and demonic on the odd: element 3 uses 6 and 7.
  return cache.get(element * 2 + (demonic ? 1 : 0), [&] {
    return sheet_of(20, 14, 4, 12, {14, 7}, true, [&](Image& f, int i, float) { paint_staff_shot(f, element, i, demonic); });
  });
}

// A larger blast in three tiers. Tier changes the colours, the sheet size (48, 56 or 64), the
// width of the light pillar and the glow. Values outside 0 to 2 are clamped.
const SpriteSheet& group_blast(int tier) {
  static Cache<int, SpriteSheet> cache;
  tier = std::clamp(tier, 0, 2);
  return cache.get(tier, [&] {
    static const uint32_t kA[3] = {0xc8f0ff, 0xfff0a0, 0xf0e0ff}, kB[3] = {0x4a9af0, 0xe8a020, 0x9a50e0};
    Color a = hex(kA[tier]), b = hex(kB[tier]);
    int size = 48 + tier * 8;
    // The centre lies four pixels below the middle, leaving more height for the pillar. The origin
    // passed below repeats the same sum in integers, so change the two together.
    float cx = size / 2.f, cy = size / 2.f + 4;
    return sheet_of(size, size, 8, 14, {size / 2, size / 2 + 4}, false, [&](Image& f, int i, float t) {
      // Multiplying by four uses up the last quarter of the clip: the final frame, at t = 0.875,
      // is at half strength.
      float fade = t < 0.75f ? 1.f : 1.f - (t - 0.75f) * 4;
      float r = 4 + ease_out(t) * (size / 2.f - 4);
      // the ground seal, a shockwave and a pillar of light
      ring(f, cx, cy, r * 0.9f - 1.5f, r * 0.9f, with_alpha(b, 0.7f * fade));
      for (int k = 0; k < 12; ++k) {
        float ang = k * kTau / 12 + t;
        f.set(int(cx + std::cos(ang) * r * 0.75f), int(cy + std::sin(ang) * r * 0.4f), with_alpha(a, fade));
      }
      float pw = 5 + tier * 1.5f;
      for (int y = 0; y < int(cy); ++y)
        for (int x = int(cx - pw); x <= int(cx + pw); ++x) {
          float e = std::abs(x - cx) / pw;
          // The pillar's alpha is a product: strongest on the axis, fading to the sides and
          // towards the top, and halved for the last two frames. Values up to 0.05 are skipped as
          // too faint to matter.
          float al = (1 - e) * fade * (i < 6 ? 0.8f : 0.4f) * (float(y) / cy);
          if (al > 0.05f) blend(f, x, y, with_alpha(e < 0.35f ? hex(0xffffff) : a, al));
        }
      glow(f, cx, cy, 6 + tier * 2.f, b, 0.6f * fade);
      // The sparks climb and wrap round after 24 pixels. The k * 7 offset staggers them so that
      // they do not rise in a row.
      for (int k = 0; k < 5; ++k)
        sparkle(f, int(cx - 10 + k * 5), int(cy - 4 - std::fmod(t * 30 + k * 7, 24.f)), 1, with_alpha(a, fade));
    });
  });
}

// ---------------------------------------------------------------------------------------------
// 5. Hazards

namespace {

// A dark storm cloud, lit from below when it flashes.
void storm_cloud(Image& f, float cx, float cy, int phase, float flash) {
  // flash runs from 0 for a dark cloud to 1 for a fully lit one, and moves the body, highlight and
  // outline colours together.
  Color base = mix(hex(0x3a3a52), hex(0xc8c8f0), flash), top = mix(hex(0x5a5a78), hex(0xffffff), flash);
  static constexpr float kPuffs[5][3] = {{-14, 2, 7}, {-6, -2, 9}, {4, -3, 9}, {13, 1, 7}, {0, 3, 8}};
  // All bodies are drawn before any highlight. In a single loop, a later puff's body would cover
  // the highlight of its neighbour. The phase shifts the bodies sideways by a fraction of a pixel
  // so that the cloud seems to churn.
  for (auto& p : kPuffs) fill_ellipse(f, cx + p[0] + std::sin(phase * 0.8f + p[0]) * 0.6f, cy + p[1], p[2], p[2] * 0.7f, base);
  for (auto& p : kPuffs) fill_ellipse(f, cx + p[0] - 1, cy + p[1] - 2, p[2] * 0.6f, p[2] * 0.35f, top);
  // Darkens one row along the underside, but just where a pixel is already present, so the shadow
  // cannot stick out past the cloud.
  for (int x = int(cx - 18); x <= int(cx + 18); ++x)
    if (f.get(x, int(cy + 5)) & 255) f.set(x, int(cy + 5), shade(base, -0.3f));
  // Traces whatever the image holds at this point, so the cloud should be drawn into an empty
  // image and anything else added afterwards.
  outline_with(f, mix(hex(0x20202e), hex(0xffffff), flash * 0.5f));
}

// Each case sets its own size, speed and origin. Flame, poison fog, gale and the drifting cloud
// loop; the rest play once.
SpriteSheet make_hazard(Hazard h) {
  switch (h) {
    case Hazard::Flame:
      return sheet_of(36, 32, 8, 12, {18, 28}, true, [](Image& f, int i, float) {
        fill_ellipse(f, 18, 28, 13, 3, hex(0x401810, 0.5f));
        // Three fires run on different phases so that they do not flicker in step. The tall middle
        // one is drawn last and stands in front.
        flames(f, 11, 29, 5, 14, i, hex(0xfff3a0), hex(0xffa530), hex(0xe8442a));
        flames(f, 25, 29, 5, 13, i + 3, hex(0xfff3a0), hex(0xffa530), hex(0xe8442a));
        flames(f, 18, 29, 7, 22, i + 1, hex(0xfff3a0), hex(0xffa530), hex(0xe8442a));
        sparkle(f, 8 + (i * 7) % 20, 6 + (i * 3) % 8, 1, hex(0xffc040));
      });
    case Hazard::PoisonFog:
      return sheet_of(56, 40, 8, 8, {28, 24}, true, [](Image& f, int i, float) {
        for (int k = 0; k < 6; ++k) {
          // The ring of puffs turns 0.25 radians a frame, or 2.0 over the loop. That is close to
          // two puff spacings (2.09), so the last frame leads into the first without a visible
          // jump.
          float a = k * kTau / 6 + i * 0.25f;
          puff(f, 28 + std::cos(a) * 14, 22 + std::sin(a) * 7, 10, hex(0x7ac040), 0.55f, 200 + uint32_t(k * 8 + i));
        }
        puff(f, 28, 21, 12, hex(0x9ad050), 0.6f, 300 + uint32_t(i));
        // The remainder is taken before the doubling, so a bubble climbs two pixels a frame from
        // row 30 to row 16 and then starts again. The cycle is eight frames, the same as the loop.
        for (int k = 0; k < 4; ++k) f.set(14 + k * 9, 30 - (i + k * 2) % 8 * 2, hex(0xd0ff80, 0.8f));  // bubbles
      });
    case Hazard::DryThunder:
      return sheet_of(32, 64, 8, 14, {16, 58}, false, [](Image& f, int i, float t) {
        float fade = 1 - t;
        // The seed changes with the frame, so the bolt takes a new path each time while its end
        // stays on the origin at {16, 58}.
        if (i >= 1 && i <= 5) lightning(f, Vec2{16 + (i % 2) * 3.f, 0}, Vec2{16, 58}, with_alpha(hex(0xfff0a0), fade), 100 + uint32_t(i), 9, 4);
        glow(f, 16, 58, 4 + t * 10, hex(0xfff0a0), 0.6f * fade);
        ring(f, 16, 58, t * 14 - 1.5f, t * 14, with_alpha(hex(0xffffc0), fade));
      });
    case Hazard::YinThunderSeed:
      return sheet_of(36, 36, 8, 12, {18, 20}, false, [](Image& f, int i, float t) {
        // Four frames of a swelling, crackling seed, then the burst.
        if (i < 4) {
          float r = 4 + i * 0.5f;
          glow(f, 18, 20, r + 4, hex(0x9a50e0), 0.5f);
          fill_ellipse(f, 18, 20, r, r, hex(0x3a1a5a));
          f.set(16, 18, hex(0xe0c0ff));
          for (int k = 0; k < 3; ++k) {
            float a = k * 2.1f + i * 1.3f;
            lightning(f, Vec2{18, 20}, Vec2{18 + std::cos(a) * 10, 20 + std::sin(a) * 9}, hex(0xb070ff, 0.8f), 120 + uint32_t(i * 3 + k), 3, 1.5f);
          }
        } else {
          // The burst starts at t = 0.5, so subtracting 0.43 gives it a first radius of about 8,
          // already larger than the seed it replaces. By the last frame it is about 18 wide at
          // 0.29 strength.
          float r = 6 + (t - 0.43f) * 28, fade = 1 - (t - 0.43f) * 1.6f;
          glow(f, 18, 20, r * 0.7f, hex(0x9a50e0), 0.6f * fade);
          ring(f, 18, 20, r - 2, r, with_alpha(hex(0xe0c0ff), fade));
          for (int k = 0; k < 6; ++k) {
            float a = k * kTau / 6 + i;
            lightning(f, Vec2{18, 20}, Vec2{18 + std::cos(a) * r, 20 + std::sin(a) * r}, with_alpha(hex(0xb070ff), fade), 140 + uint32_t(i * 6 + k), 3, 2);
          }
        }
      });
    case Hazard::GhostFire:
      return sheet_of(28, 32, 8, 10, {14, 28}, false, [](Image& f, int i, float t) {
        float fade = t < 0.7f ? 1.f : 1 - (t - 0.7f) / 0.3f;
        for (int k = 0; k < 3; ++k) {
          // The middle flame stands four pixels higher than the other two, and k inside both sines
          // makes the three drift separately.
          float x = 7 + k * 7 + std::sin(i * 0.8f + k) * 2, y = 18 - k % 2 * 4 - std::sin(i * 0.6f + k * 2) * 2;
          glow(f, x, y, 5, hex(0x40f0d0), 0.4f * fade);
          flames(f, x, y + 3, 2.5f, 9, i + k * 3, with_alpha(hex(0xe0fff8), fade), with_alpha(hex(0x60f0e0), fade),
                 with_alpha(hex(0x2a80c0), fade));
        }
      });
    case Hazard::Thunderbolt:
      return sheet_of(44, 48, 8, 14, {22, 30}, false, [](Image& f, int i, float t) {
        float fade = 1 - t * 0.9f;
        // The main bolt shows on frames 1 to 4, while the ground forks run through the whole clip
        // and lengthen with r.
        if (i >= 1 && i <= 4) lightning(f, Vec2{22, 0}, Vec2{22, 30}, with_alpha(hex(0xa0d8ff), fade), 160 + uint32_t(i), 7, 3);
        float r = 3 + ease_out(t) * 18;
        glow(f, 22, 30, r * 0.6f, hex(0x80c0ff), 0.6f * fade);
        for (int k = 0; k < 5; ++k) {
          float a = k * kTau / 5 + i * 0.4f;
          lightning(f, Vec2{22, 30}, Vec2{22 + std::cos(a) * r, 30 + std::sin(a) * r * 0.6f}, with_alpha(hex(0xa0d8ff), fade), 180 + uint32_t(i * 5 + k), 4, 2);
        }
        if (t > 0.3f) puff(f, 22, 30, r * 0.7f, hex(0x6a6a7a), 0.5f * fade, 190 + uint32_t(i));
      });
    case Hazard::Meteor:
      return sheet_of(48, 64, 10, 14, {24, 52}, false, [](Image& f, int i, float t) {
        if (i < 5) {
          // The fall takes frames 0 to 4, with k from 0 to 1. The rock moves from {40, 6} to {24,
          // 52}, so it reaches the sheet's origin exactly on the frame before the explosion.
          float k = i / 4.f;
          Vec2 p{40 - k * 16, 6 + k * 46};
          for (int s = 0; s < 10; ++s) {
            // The tail is laid up and to the right, back along the fall, with discs that shrink
            // and fade away from the rock.
            Vec2 q = p + Vec2{s * 1.6f, -s * 3.f};
            fill_ellipse(f, q.x, q.y, 3.5f - s * 0.3f, 3.5f - s * 0.3f, with_alpha(s < 3 ? hex(0xffe080) : hex(0xe85020), 0.9f - s * 0.08f));
          }
          fill_ellipse(f, p.x, p.y, 4, 4, hex(0x5a4a44));
          f.set(int(p.x - 1), int(p.y - 1), hex(0xa08a7a));
        } else {
          // The explosion has its own clock over the last five frames, again from 0 to 1, so r
          // grows from 4 to 24 and the fade ends at 0.15.
          float k = (i - 5) / 4.f, r = 4 + ease_out(k) * 20, fade = 1 - k * 0.85f;
          glow(f, 24, 52, r * 0.7f, hex(0xff9030), 0.6f * fade);
          puff(f, 24, 50, r * 0.7f, hex(0xe85020), fade, 210 + uint32_t(i));
          puff(f, 24, 47, r * 0.5f, hex(0x6a5a50), 0.7f * fade, 220 + uint32_t(i));
          ring(f, 24, 52, r - 2, r, with_alpha(hex(0xffd080), fade));
          // The absolute value keeps the debris at or above the ground line at row 52.
          for (int s = 0; s < 6; ++s) f.set(int(24 + std::cos(s * 1.05f) * r * 1.1f), int(52 - std::abs(std::sin(s * 1.05f)) * r * 0.9f), hex(0x5a4a44));
        }
      });
    case Hazard::SelfDestruct:
      return sheet_of(48, 48, 8, 12, {24, 26}, false, [](Image& f, int i, float t) {
        // Two frames of swelling light as a warning, after which the ring, fire and glow take
        // over.
        if (i < 2) {
          glow(f, 24, 26, 6 + i * 2, hex(0xffd040), 0.7f);
          fill_ellipse(f, 24, 26, 3 + i, 3 + i, hex(0xfff0a0));
        } else {
          float k = (t - 0.28f) / 0.72f, r = 4 + ease_out(k) * 20, fade = 1 - k * 0.85f;
          glow(f, 24, 26, r * 0.8f, hex(0xffb030), 0.6f * fade);
          puff(f, 24, 26, r * 0.75f, hex(0xffa030), fade, 230 + uint32_t(i));
          puff(f, 24, 25, r * 0.45f, hex(0xfff0a0), fade, 240 + uint32_t(i));
          ring(f, 24, 26, r - 2, r, with_alpha(hex(0xffffff), fade));
        }
      });
    case Hazard::Gale:
      return sheet_of(36, 44, 8, 12, {18, 40}, true, [](Image& f, int i, float) {
        fill_ellipse(f, 18, 40, 10, 2.5f, hex(0x405040, 0.3f));
        for (int y = 2; y < 40; ++y) {
          float w = 2.5f + y * 0.3f * (y < 32 ? 1.f : 0.8f);
          w = 14 - (40 - y) * 0.0f - std::abs(y - 16) * 0.25f;
          // Two full turns over the eight frames, so the strands return to their starting places
          // when the clip loops.
          float ph = i * kTau / 8 * 2 + y * 0.4f;
          float cx = 18 + std::sin(y * 0.15f + i * 0.4f) * 2;
          int x0 = int(cx + std::sin(ph) * w), x1 = int(cx + std::sin(ph + 2.2f) * w * 0.7f);
          blend(f, x0, y, hex(0xeef8ff, 0.85f));
          blend(f, x1, y, hex(0xa8d0e8, 0.6f));
          if (y % 5 == i % 5) line(f, x0, y, x1, y, hex(0xd8ecf8, 0.35f));
        }
        // leaves caught in the wind
        for (int k = 0; k < 3; ++k) {
          // Eight steps of 0.8 make 6.4 radians, just over one turn, so the leaves join up closely
          // across the loop.
          float a = i * 0.8f + k * 2.1f;
          f.set(int(18 + std::cos(a) * 11), int(14 + k * 9 + std::sin(a) * 3), hex(0x6ab04a));
        }
      });
    case Hazard::CloudMove:
      return sheet_of(48, 28, 4, 6, {24, 16}, true, [](Image& f, int i, float) {
        storm_cloud(f, 24, 13, i, 0);
        if (i == 2) f.set(30, 20, hex(0xfff0a0));
      });
    case Hazard::CloudHit:
      return sheet_of(48, 28, 4, 12, {24, 16}, false, [](Image& f, int i, float) {
        // The cloud is drawn into its own image so that the whole of it, outline included, can be
        // shifted one pixel right and then left as a shake.
        Image c(48, 28);
        storm_cloud(c, 24, 13, i, i == 0 ? 0.8f : i == 1 ? 0.4f : 0.f);
        blit(f, c, i == 1 ? 1 : i == 2 ? -1 : 0, 0);
      });
    case Hazard::CloudStrike:
      return sheet_of(48, 28, 6, 12, {24, 16}, false, [](Image& f, int i, float) {
        // The flash builds and dies over frames 1 to 3 as 0.7, 1, 0.7. The other frames keep a
        // faint 0.1.
        float fl = (i == 1 || i == 3) ? 0.7f : i == 2 ? 1.f : 0.1f;
        storm_cloud(f, 24, 13, i, fl);
      });
    case Hazard::CloudBolt:
      return sheet_of(20, 56, 6, 16, {10, 54}, false, [](Image& f, int i, float t) {
        float fade = 1 - t;
        // The bolt is a tall sheet of its own, apart from the cloud, running from the top row down
        // to the origin at {10, 54}.
        if (i <= 3) lightning(f, Vec2{10, 0}, Vec2{10, 54}, with_alpha(hex(0xc0c8ff), fade), 260 + uint32_t(i), 8, 3);
        glow(f, 10, 54, 3 + t * 6, hex(0xe0e0ff), 0.6f * fade);
      });
    case Hazard::Count: break;
  }
  return {};
}

}  // namespace

// Works like the other sheet getters: the enum value is the key and the callback paints the
// missing sheet. Count gives an empty sheet.
const SpriteSheet& hazard(Hazard h) {
  static Cache<int, SpriteSheet> cache;
  return cache.get(int(h), [&] { return make_hazard(h); });
}

// ---------------------------------------------------------------------------------------------
// 6. Unit effects

namespace {

// Draws motes that drift up from base. The generator is reseeded on each call, so a mote has the
// same start, delay and speed in all frames of a clip. Callers must pass the same seed and count
// throughout, or the motes would jump about.
void rising_motes(Image& f, float t, int count, float cx, float base, float spread, float rise, Color c, uint32_t seed,
                  bool crosses = false) {
  Rng r(seed);
  for (int k = 0; k < count; ++k) {
    // All three numbers are drawn before the skip below. Drawing them after it would change the
    // sequence whenever a mote is hidden, and so move the motes that follow.
    float x0 = cx + r.uniform(-spread, spread), delay = r.uniform(0, 0.4f), speed = r.uniform(0.7f, 1.2f);
    // The mote's own progress, rescaled so that a late starter still finishes with the clip: at t
    // = 0.5 with a delay of 0.2 it is 0.3 / 0.8 = 0.375. A negative value means it has not started
    // yet.
    float local = (t - delay) / (1 - delay);
    if (local < 0 || local > 1) continue;
    float y = base - local * rise * speed;
    float a = local < 0.7f ? 1.f : 1 - (local - 0.7f) / 0.3f;
    int x = int(x0 + std::sin(local * 6 + k) * 1.5f), yy = int(y);
    if (crosses) {
      Color cc = with_alpha(c, a);
      f.set(x, yy, cc);
      f.set(x - 1, yy, cc);
      f.set(x + 1, yy, cc);
      f.set(x, yy - 1, cc);
      f.set(x, yy + 1, cc);
      f.set(x, yy, with_alpha(hex(0xffffff), a));
    } else {
      f.set(x, yy, with_alpha(hex(0xffffff), a));
      f.set(x, yy + 1, with_alpha(c, a * 0.8f));
    }
  }
}

// One-shot clips played on or around a unit. None of them loops, and most fade with t so that the
// last frame is faint.
SpriteSheet make_effect(Effect e) {
  switch (e) {
    case Effect::Placement:
      return sheet_of(40, 40, 8, 14, {20, 32}, false, [](Image& f, int i, float t) {
        float r = 3 + ease_out(t) * 16, fade = 1 - t;
        ring(f, 20, 32, r - 1.5f, r, with_alpha(hex(0xfff6c0), fade));
        ring(f, 20, 32, r * 0.6f - 1, r * 0.6f, with_alpha(hex(0xa8e8ff), fade * 0.8f));
        for (int y = 0; y < 32; ++y)
          for (int x = 16; x <= 24; ++x) {
            // The column fades to the sides, with zero alpha at x = 16 and 24, and towards the
            // top, so the light seems to gather on the ground.
            float al = (1 - std::abs(x - 20) / 4.f) * fade * float(y) / 32.f * (i < 5 ? 0.8f : 0.3f);
            if (al > 0.05f) blend(f, x, y, hex(0xffffff, al));
          }
        rising_motes(f, t, 10, 20, 32, 10, 28, hex(0xfff0a0), 301);
      });
    case Effect::Death:
      return sheet_of(32, 32, 8, 10, {16, 28}, false, [](Image& f, int i, float t) {
        float fade = 1 - t;
        for (int k = 0; k < 4; ++k) {
          float a = k * 1.6f;
          // The seed k + i * 4 differs for each of the four puffs in each frame, so the smoke
          // changes texture as it spreads and rises.
          puff(f, 16 + std::cos(a) * t * 8, 24 - t * 10 + std::sin(a) * 3, 5 + t * 5, hex(0xb8b4c0), 0.7f * fade, 320 + uint32_t(k + i * 4));
        }
        rising_motes(f, t, 6, 16, 24, 8, 22, hex(0xc0d0ff), 331);
      });
    case Effect::Heal:
      return sheet_of(28, 36, 8, 10, {14, 32}, false, [](Image& f, int, float t) {
        fill_ellipse(f, 14, 30, 10 * (1 - t * 0.5f), 3, hex(0x60e080, 0.35f * (1 - t)));
        rising_motes(f, t, 7, 14, 30, 9, 28, hex(0x50e070), 341, true);
      });
    case Effect::CultivationGain:
      return sheet_of(36, 36, 8, 10, {18, 30}, false, [](Image& f, int i, float t) {
        // motes drawn inward, then a soft flash
        Rng r(351);
        // The generator restarts with each frame, so a mote keeps its angle and starting distance.
        // Scaling that distance by 1 - t draws it straight in towards the centre.
        for (int k = 0; k < 10; ++k) {
          float a = r.uniform(0, kTau), d = r.uniform(12, 17) * (1 - t);
          int x = int(18 + std::cos(a) * d), y = int(18 + std::sin(a) * d);
          f.set(x, y, hex(0xffffff));
          f.set(x + 1, y, hex(0x8ad8ff, 0.7f));
        }
        // The flash fills the last three frames, widening from 5 to 9 while its alpha drops from
        // 0.5 to about 0.17.
        if (i >= 5) glow(f, 18, 18, 5 + (i - 5) * 2.f, hex(0x8ad8ff), 0.5f * (1 - (i - 5) / 3.f));
      });
    case Effect::Breakthrough:
    case Effect::BreakthroughHigh: {
      bool high = e == Effect::BreakthroughHigh;
      Color a = high ? hex(0xfff0a0) : hex(0xc8f0ff), b = high ? hex(0xf0a020) : hex(0x4a9af0);
      // The two levels share this painter. The higher one gets gold tones, a wider pillar, an
      // extra halo and other mote paths.
      return sheet_of(36, 72, 12, 12, {18, 66}, false, [=](Image& f, int i, float t) {
        float fade = t < 0.7f ? 1.f : 1 - (t - 0.7f) / 0.3f;
        // The pillar shoots up during the first third of the clip, with top moving from row 66,
        // the origin's row, to row 0, and then stands until the fade at 0.7.
        float grow = ease_out(std::min(1.f, t * 3));
        float pw = 4 + (high ? 3.f : 1.f) * grow;
        int top = int(66 - grow * 66);
        for (int y = top; y < 66; ++y)
          for (int x = int(18 - pw); x <= int(18 + pw); ++x) {
            float ex = std::abs(x - 18) / pw;
            float al = (1 - ex) * fade * 0.85f;
            if (al > 0.05f) blend(f, x, y, with_alpha(ex < 0.3f ? hex(0xffffff) : a, al));
          }
        ring(f, 18, 66, 4 + t * 14 - 1.5f, 4 + t * 14, with_alpha(b, fade));
        if (high) {
          float rr = 6 + t * 10;
          for (int x = int(18 - rr); x <= int(18 + rr); ++x) {
            // Half the height of a flat ellipse at this column. Truncating the loop bounds can put
            // x slightly beyond rr, where the root would get a negative number; the max turns that
            // into zero height. The upper and lower halves use different colours, like a far and a
            // near edge.
            float dy = std::sqrt(std::max(0.f, 1 - std::pow((x - 18) / rr, 2.f))) * rr * 0.3f;
            blend(f, x, int(40 - dy), with_alpha(a, fade));
            blend(f, x, int(40 + dy), with_alpha(b, fade * 0.8f));
          }
        }
        rising_motes(f, t, 12, 18, 64, 12, 60, a, high ? 361u : 371u);
        (void)i;
      });
    }
    case Effect::Lifespan:
      return sheet_of(28, 36, 8, 10, {14, 32}, false, [](Image& f, int i, float t) {
        rising_motes(f, t, 8, 14, 30, 9, 28, hex(0xff9ab8), 381);
        // a spirit peach rising
        int y = int(24 - t * 14);
        // The peach holds full strength while it climbs and fades over the last part of the clip.
        float fade = t < 0.7f ? 1.f : 1 - (t - 0.7f) / 0.3f;
        fill_ellipse(f, 14, float(y), 3, 3, with_alpha(hex(0xffa8b8), fade));
        f.set(13, y - 1, with_alpha(hex(0xffe0e8), fade));
        f.set(15, y - 3, with_alpha(hex(0x5ab04a), fade));
        f.set(16, y - 3, with_alpha(hex(0x5ab04a), fade));
        (void)i;
      });
    case Effect::Earn:
      return sheet_of(28, 32, 8, 12, {14, 28}, false, [](Image& f, int, float t) {
        Rng r(391);
        for (int k = 0; k < 5; ++k) {
          float vx = r.uniform(-8, 8), vy = r.uniform(16, 22), d = r.uniform(0, 0.2f);
          // The piece waits at its starting point until its delay has passed, instead of running
          // backwards.
          float lt = std::max(0.f, t - d);
          // A thrown arc: the upward speed is overtaken by the squared term. With vy = 20 the top
          // comes at lt of about 0.42, some four pixels up, and the piece is back at row 26 near
          // 0.83.
          int x = int(14 + vx * lt), y = int(26 - vy * lt + 24 * lt * lt);
          float fade = lt < 0.7f ? 1.f : 1 - (lt - 0.7f) / 0.3f;
          f.set(x, y, with_alpha(hex(0x7af0e0), fade));
          f.set(x, y - 1, with_alpha(hex(0xe0fff8), fade));
          f.set(x + 1, y, with_alpha(hex(0x3ab0c0), fade));
        }
      });
    case Effect::Ascension:
      return sheet_of(56, 100, 12, 10, {28, 94}, false, [](Image& f, int i, float t) {
        float fade = t < 0.8f ? 1.f : 1 - (t - 0.8f) / 0.2f;
        // Leaving out each third frame makes the lightning flicker, and the parity of i moves its
        // top from side to side.
        if (i % 3 != 2) lightning(f, Vec2{28 + (i % 2 ? -8.f : 8.f), 0}, Vec2{28, 90}, with_alpha(hex(0xd0c0ff), fade), 400 + uint32_t(i), 10, 5);
        float pw = 5 + t * 6;
        for (int y = 0; y < 94; ++y)
          for (int x = int(28 - pw); x <= int(28 + pw); ++x) {
            float ex = std::abs(x - 28) / pw;
            // Multiplying by t makes the light build from nothing as the pillar widens, until the
            // fade takes over at 0.8.
            float al = (1 - ex) * fade * 0.6f * t;
            if (al > 0.05f) blend(f, x, y, with_alpha(ex < 0.3f ? hex(0xffffff) : hex(0xfff0c0), al));
          }
        rising_motes(f, t, 16, 28, 92, 16, 90, hex(0xfff0a0), 411);
      });
    case Effect::ClickRipple:
      return sheet_of(24, 24, 6, 20, {12, 12}, false, [](Image& f, int, float t) {
        float r = 2 + ease_out(t) * 9, fade = 1 - t;
        ring(f, 12, 12, r - 1.2f, r, hex(0xffffff, 0.9f * fade));
        if (t > 0.2f) ring(f, 12, 12, r * 0.55f - 1, r * 0.55f, hex(0xbfefff, 0.7f * fade));
      });
    case Effect::HitFlash:
      return sheet_of(16, 16, 4, 20, {8, 8}, false, [](Image& f, int i, float) {
        int r = 2 + i * 2;
        float a = 1 - i * 0.22f;
        for (int k = 0; k < 8; ++k) {
          float ang = k * kTau / 8;
          // Long and short rays alternate into a star: on frame 2, r is 6 and the short rays are 4
          // long.
          int len = k % 2 ? r / 2 + 1 : r;
          line(f, 8, 8, int(8 + std::cos(ang) * len), int(8 + std::sin(ang) * len), hex(0xffffff, a));
        }
        if (i < 2) fill_ellipse(f, 8, 8, 2, 2, hex(0xfff8c0));
      });
    case Effect::BuildingHit:
      return sheet_of(28, 20, 5, 14, {14, 16}, false, [](Image& f, int i, float t) {
        puff(f, 14, 14 - t * 4, 5 + t * 6, hex(0xc8b8a0), 0.7f * (1 - t), 420 + uint32_t(i));
        // Reseeding with a constant on each frame gives a chip the same throw throughout, so it
        // follows one arc; the squared term in y brings it down.
        Rng r(431);
        for (int k = 0; k < 5; ++k) {
          float vx = r.uniform(-10, 10), vy = r.uniform(8, 14);
          int x = int(14 + vx * t), y = int(14 - vy * t + 18 * t * t);
          f.set(x, y, hex(0x8a6a4a));
        }
      });
    case Effect::Vanish:
      return sheet_of(24, 24, 6, 12, {12, 18}, false, [](Image& f, int, float t) {
        Rng r(441);
        for (int k = 0; k < 7; ++k) {
          // The spread is t times a fixed random speed, so the sparkles leave a small ring of
          // radius 2 and fly outward, while the t * 4 term below lifts the whole group.
          float a = r.uniform(0, kTau), d = 2 + t * r.uniform(6, 10);
          sparkle(f, int(12 + std::cos(a) * d), int(14 + std::sin(a) * d - t * 4), t < 0.6f ? 2 : 1,
                  with_alpha(hex(0xfff0a0), 1 - t));
        }
      });
    case Effect::Count: break;
  }
  return {};
}

}  // namespace

// The two breakthrough effects have separate keys, so each gets its own sheet even though one
// painter makes both.
const SpriteSheet& effect(Effect e) {
  static Cache<int, SpriteSheet> cache;
  return cache.get(int(e), [&] { return make_effect(e); });
}

}  // namespace art
