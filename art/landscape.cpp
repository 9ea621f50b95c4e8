// Terrain tiles, the ground, decorations, clouds and tree shadows.
#include <cmath>
#include <functional>

#include "art/cache.h"
#include "art/paint.h"
#include "art/sprites.h"

namespace art {

using eng::Color;
using eng::Image;

namespace {

// Paints pixel art procedurally and hands it out through static caches. A tile look is a function
// from pixel and variant to colour; paint_tile runs it over one cell of an atlas, and the atlas
// functions arrange those cells. Decorations, clouds and shadows are drawn shape by shape into an
// image, later strokes covering earlier ones, and returned as a Picture with an anchor point.
// Variation comes from coordinate hashes and from generators seeded by constants or by the id, not
// from the clock or shared state. Because an Rng yields its numbers in sequence, adding, removing
// or moving a draw changes the rest of that picture.
constexpr int T = kTileSize;

// A tile texture: colour of pixel (x, y) of a 16 x 16 tile. `variant` 0 is the plain look; higher
// variants add detail away from the edges, so any two variants still meet without a seam.
using TileFn = std::function<Color(int x, int y, int variant)>;

// On a 16 pixel tile a margin of 3 accepts coordinates 3 to 12 on both axes, which keeps variant
// details off the border.
bool inner(int x, int y, int margin) { return x >= margin && y >= margin && x < T - margin && y < T - margin; }

// Periodic noise over one tile: `cells` noise cells per tile edge.
float tn(int x, int y, uint32_t seed, int cells, int octaves = 2) {
  // Scales pixels to noise cells: with 4 cells on a 16 pixel tile s is 0.25, so x = 15 samples at
  // 3.75. The cell count is also handed to fbm, so the two have to stay equal for the noise to
  // close at the tile edge.
  float s = float(cells) / T;
  return fbm(x * s, y * s, seed, octaves, cells);
}

Color pick(const Color* ramp, int n, float v) {
  // Splits 0..1 into n equal bands. With n = 4, 0.6 gives entry 2, while 1.0 would give 4 and is
  // clamped to 3. Callers add noise and dither freely and rely on this clamp for values below 0 or
  // above 1.
  int i = std::clamp(int(v * n), 0, n - 1);
  return ramp[i];
}

// Worley cells over one tile (period `n` cells per edge): the nearest and second-nearest distances
// and the id of the nearest cell, for stones and cracks.
struct Cell {
  // The difference d2 - d1 shrinks to zero on the border between two cells, which is how the
  // callers find cracks and gaps.
  float d1, d2;
  // Row times n plus column of the wrapped cell, so the parts of one stone on opposite tile edges
  // share an id.
  int id;
  float cx, cy;  // centre of the nearest cell's point
};
Cell worley(int x, int y, int n, uint32_t seed) {
  float s = float(T) / n;
  float px = x + 0.5f, py = y + 0.5f;
  int gx = int(px / s), gy = int(py / s);
  // The huge starting distances let the first candidate win; its predecessor's 1e9 moves into d2
  // until a second point is found.
  Cell best{1e9f, 1e9f, 0, 0, 0};
  // The nearest point may belong to an adjacent cell, so the 3 x 3 block around the pixel's own
  // cell is searched.
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int cx = gx + i, cy = gy + j;
      // The double modulo handles negative cells: with n = 4, cell -1 becomes 3. The hash uses the
      // wrapped cell but the position below uses the unwrapped one, so a point from the far side
      // appears just beyond this edge and the pattern tiles.
      int wx = ((cx % n) + n) % n, wy = ((cy % n) + n) % n;
      // For a hash in 0..1 the point stays between 0.2 and 0.8 of its cell, which keeps
      // neighbouring points from nearly touching.
      float fx = (cx + 0.2f + 0.6f * hash01(wx, wy, seed)) * s;
      float fy = (cy + 0.2f + 0.6f * hash01(wx, wy, seed + 1)) * s;
      float d = std::hypot(px - fx, py - fy);
      if (d < best.d1) {
        // The old nearest distance has to move to d2 before d1 is overwritten.
        best.d2 = best.d1;
        best.d1 = d;
        best.id = wy * n + wx;
        // This is the unwrapped position and may lie outside the tile, so a caller's x - cx is the
        // true offset even across an edge.
        best.cx = fx;
        best.cy = fy;
      } else if (d < best.d2) {
        best.d2 = d;
      }
    }
  return best;
}

Color sand_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0xc9a46a), hex(0xdcbb7e), hex(0xe8cc92), hex(0xf2dcaa)};
  float n = tn(x, y, 11, 4, 2);
  // soft wind ripples: diagonal bands, dithered
  float band = 0.5f + 0.5f * std::sin((x + y * 2) * (2 * 3.14159f / 16.f) * 2 + n * 3);
  // Noise sets the base brightness and the ripple band nudges it up on crests and down in troughs.
  // The band's sine advances by whole turns over 16 pixels in x or y, so the ripples continue into
  // the next tile.
  float v0 = 0.25f + 0.5f * n + (band > 0.8f ? 0.15f : 0) - (band < 0.15f ? 0.12f : 0);
  // The dither offset mixes neighbouring tones near a band limit: v0 = 0.5 becomes 0.56 or 0.44,
  // which picks entry 2 or 1.
  Color c = pick(ramp, 4, v0 + (dither(x, y, 0.5f) ? 0.06f : -0.06f));
  float g = hash01(x, y, 12);
  // Single grains override the ramp colour after the ripples, so they stay visible on light and
  // dark bands alike.
  if (g > 0.94f) c = ramp[0];
  if (g < 0.04f) c = ramp[3];
  // Variant 0 skips this block, and the margin leaves the outer three pixels identical in all
  // variants, which is what lets them meet.
  if (v > 0 && inner(x, y, 3)) {
    // Adding v to the seed gives each variant its own scatter.
    float r = hash01(x, y, 13 + v);
    if (r > 0.985f) c = hex(0xa78552);  // a pebble
    // A squared distance of at most 2 covers the 3 x 3 block around (8, 8).
    if (v == 2 && (x - 8) * (x - 8) + (y - 8) * (y - 8) <= 2) c = hex(0xefe3c8);  // a white shell
    // Odd columns fall on row 10 and even ones on row 9, which makes a five pixel zigzag.
    if (v == 3 && x >= 5 && x <= 9 && y == 9 + (x % 2)) c = hex(0xb8915c);       // a footprint trail
  }
  return c;
}

Color grass_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x3f8a3a), hex(0x55a444), hex(0x6cbb4e), hex(0x8fd262)};
  float n = tn(x, y, 21, 4, 2);
  // Passing 3 keeps the lightest ramp entry out of the base, reserved for blade tips and tufts.
  Color c = pick(ramp, 3, 0.15f + 0.7f * n);
  // blades: short vertical strokes with light tips
  uint32_t h = hash3(x, y / 3, 22);
  // The low three bits make light and dark strokes about one in eight each.
  if ((h & 7) == 0) c = ramp[3];
  else if ((h & 7) == 1) c = ramp[0];
  if ((hash3(x, y, 23) & 31) == 0) c = hex(0x2f6e34);
  if (v > 0 && inner(x, y, 3)) {
    float r = hash01(x, y, 24 + v);
    if (v == 1 && r > 0.965f) c = hex(0xf4f0a0);  // tiny yellow blooms
    if (v == 2 && r > 0.965f) c = hex(0xffffff);
    if (v == 3 && (x == 7 || x == 9) && y >= 6 && y <= 10) c = ramp[3];  // a taller tuft
  }
  return c;
}

Color forest_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x1f4a2c), hex(0x2b5e34), hex(0x38723c), hex(0x4c8a45)};
  // Four cells per edge give small leaf clumps; the pixel's offset from its clump centre drives
  // the light below.
  Cell cl = worley(x, y, 4, 34);
  float n = tn(x, y, 31, 4, 2);
  // Brightness falls to the right of and below the clump centre. Two pixels left and two above it,
  // with n = 0.5, gives 0.5 + 0.16 + 0.2 = 0.86, the lightest tone.
  float lit = 0.5f - (x + 0.5f - cl.cx) * 0.08f - (y + 0.5f - cl.cy) * 0.1f + (n - 0.5f) * 0.5f;
  Color c = pick(ramp, 4, lit + (dither(x, y, 0.5f) ? 0.04f : -0.04f));
  // Near the border of two clumps every other dithered pixel goes dark, a soft gap rather than a
  // solid outline.
  if (cl.d2 - cl.d1 < 0.6f && dither(x, y, 0.5f)) c = ramp[0];
  // fallen leaves and moss
  uint32_t h = hash3(x, y, 32);
  if ((h & 63) == 0) c = hex(0x6d7a35);
  if ((h & 63) == 1) c = hex(0x17381f);
  if (v > 0 && inner(x, y, 3)) {
    float r = hash01(x, y, 33 + v);
    if (v == 1 && r > 0.97f) c = hex(0x8a6a3a);               // twigs
    if (v == 2 && r > 0.975f) c = hex(0xd8d06a);              // a spot of sun
    if (v == 3 && (x - 8) * (x - 8) + (y - 9) * (y - 9) <= 3) c = hex(0x24502c);  // a mossy hollow
  }
  return c;
}

Color snow_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0xb9c8de), hex(0xd3deec), hex(0xe6eef7), hex(0xf8fbff)};
  float n = tn(x, y, 41, 2, 3);
  // The phase moves by two full turns over 16 pixels in x and one in y, so drifts line up across
  // tile edges.
  float drift = 0.5f + 0.5f * std::sin((x * 2 - y) * (2 * 3.14159f / 16.f) + n * 4);
  // The drift shifts brightness by at most 0.04 either way; noise does most of the work.
  float l = 0.4f + 0.5f * n + 0.08f * (drift - 0.5f);
  Color c = pick(ramp, 4, l + (dither(x, y, 0.5f) ? 0.03f : -0.03f));
  if ((hash3(x, y, 42) & 63) == 0) c = hex(0xffffff);
  if (v > 0 && inner(x, y, 3)) {
    float r = hash01(x, y, 43 + v);
    if (v == 1 && r > 0.975f) c = hex(0x9fb3cf);  // a half-buried pebble
    if (v == 2 && ((x == 6 && y == 7) || (x == 10 && y == 9))) c = hex(0xa6b8d2);  // hare tracks
    if (v == 3 && (x + y) % 5 == 0 && y > 5 && y < 11 && x > 4 && x < 12) c = hex(0xc6d3e6);
  }
  return c;
}

// Rock: rounded crags lit from the upper left, with dark cracks between them.
Color rock_px(int x, int y, int v, const Color* ramp, uint32_t seed, bool peak) {
  // Peaks use two cells per edge and mountains three, so peak crags are larger; rad below follows
  // that size.
  Cell c = worley(x, y, peak ? 2 : 3, seed);
  float edge = c.d2 - c.d1;
  float rad = peak ? 8.f : 6.f;
  // Offsets from the crag centre are scaled by its rough radius, so the light and snow thresholds
  // work for both sizes.
  float dx = (x + 0.5f - c.cx) / rad, dy = (y + 0.5f - c.cy) / rad;
  // Hashing the cell id gives a whole crag one brightness shift of up to 0.15, so neighbours
  // differ even where their slopes face the same way.
  float lit = 0.55f - dx * 0.55f - dy * 0.75f + (hash01(c.id, 0, seed + 3) - 0.5f) * 0.3f;
  lit += (tn(x, y, seed + 5, 4, 2) - 0.5f) * 0.35f;
  Color col = pick(ramp, 4, lit + (dither(x, y, 0.5f) ? 0.05f : -0.05f));
  // The crack is drawn over the lit colour. The next test then darkens a thin band inside it, on
  // the lower half of the crag only, as a contact shadow.
  if (edge < 1.1f) col = shade(ramp[0], -0.35f);
  else if (edge < 2.0f && dy > 0) col = ramp[0];
  // Snow settles on the upper part of a crag, clear of the cracks and where the light is strong;
  // the brightest pixels take the whiter tone.
  if (peak && dy < -0.2f && edge > 1.6f && lit > 0.55f) col = lit > 0.85f ? hex(0xf6f9ff) : hex(0xd8e2ef);
  if (v > 0 && inner(x, y, 3)) {
    // The callers' seeds are ten apart and this one starts at seed + 10, so changing the spacing
    // can make details echo another layer's hashes.
    float r = hash01(x, y, seed + 10 + uint32_t(v));
    if (v == 1 && r > 0.96f && edge > 2) col = shade(ramp[1], -0.4f);
    if (v == 2 && edge > 2.5f && dy < 0 && r > 0.5f) col = peak ? hex(0xf4f8ff) : hex(0x6b8a4a);  // moss or snow
    if (v == 3 && edge > 2 && r > 0.93f) col = ramp[3];
  }
  return col;
}

Color mountain_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x5e5249), hex(0x7b6c5e), hex(0x978674), hex(0xb3a28c)};
  return rock_px(x, y, v, ramp, 51, false);
}

Color peak_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x3f4658), hex(0x566076), hex(0x727d94), hex(0x96a1b5)};
  return rock_px(x, y, v, ramp, 61, true);
}

// Shared by the three sea depths, which differ in ramp, seed and foam. The base uses three ramp
// entries and leaves the fourth for wave crests.
Color sea_px(int x, int y, int v, const Color* ramp, uint32_t seed, float foam) {
  float n = tn(x, y, seed, 2, 2);
  float l = 0.2f + 0.55f * n;
  Color c = pick(ramp, 3, l + (dither(x, y, 0.5f) ? 0.02f : -0.02f));
  // wavelets: small arcs at fixed places of the tile, wrapping over its edges
  static constexpr int kWaves[5][3] = {{2, 2, 4}, {9, 5, 5}, {4, 10, 3}, {12, 12, 4}, {0, 14, 3}};
  for (auto& w : kWaves) {
    int wx = (w[0] + int(seed) % 5) % T, wy = w[1];
    // Distance to the right of the wave's start, wrapped over the tile. With seed 71 the wave at
    // 12 starts at 13 and is 4 long: x = 0 gives rx = 3, its last pixel.
    int rx = ((x - wx) % T + T) % T;
    if (rx < w[2]) {
      // The middle of a wave is bright and its ends dimmer; the row below repeats just the ends,
      // so the crest seems to bend downwards.
      if (y == wy) c = (rx == 0 || rx == w[2] - 1) ? ramp[2] : ramp[3];
      if (y == (wy + 1) % T && (rx == 0 || rx == w[2] - 1)) c = ramp[2];
    }
  }
  // Foam is the rough share of white pixels: 0.006 passes hashes above 0.994. Zero switches it
  // off.
  if (foam > 0 && hash01(x, y, seed + 3) > 1 - foam) c = hex(0xe8f6ff);
  if (v > 0 && inner(x, y, 4)) {
    float r = hash01(x, y, seed + 5 + uint32_t(v));
    if (v == 1 && r > 0.97f) c = ramp[3];
    if (v == 2 && ((x - 8) * (x - 8) + (y - 8) * (y - 8) == 8)) c = ramp[2];  // a ripple ring
    if (v == 3 && r > 0.985f) c = hex(0xffffff);
  }
  return c;
}

Color shallow_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x3fa6b8), hex(0x56bdc8), hex(0x75d0d2), hex(0xc2f0ea)};
  return sea_px(x, y, v, ramp, 71, 0.006f);
}
Color near_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x2a6fa8), hex(0x3584bb), hex(0x4a9ccb), hex(0x9ad0ee)};
  return sea_px(x, y, v, ramp, 81, 0.0f);
}
Color deep_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x17335e), hex(0x1e4172), hex(0x285286), hex(0x5f86b8)};
  return sea_px(x, y, v, ramp, 91, 0.0f);
}

// There is no default case, so a compiler that warns about unhandled enumerators can point out a
// new Terrain. A value outside the list ends up as sand.
TileFn terrain_fn(Terrain t) {
  switch (t) {
    case Terrain::Snow: return snow_px;
    case Terrain::Forest: return forest_px;
    case Terrain::Sand: return sand_px;
    case Terrain::Mountain: return mountain_px;
    case Terrain::Grass: return grass_px;
    case Terrain::HighPeak: return peak_px;
    case Terrain::ShallowSea: return shallow_px;
    case Terrain::NearSea: return near_px;
    case Terrain::DeepSea: return deep_px;
  }
  return sand_px;
}

// The reveal frames: the tile grows from a diamond at its centre, its rim sparkling.
void paint_tile(Image& atlas, int col, int row, const TileFn& fn, int variant, int reveal) {
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      Color c = fn(x, y, variant);
      if (reveal > 0) {
        // Distance along the axes from the middle of a 16 pixel tile, which makes the shape a
        // diamond; here it takes whole values from 1 to 15.
        float d = std::abs(x - 7.5f) + std::abs(y - 7.5f);
        // With r = 6, distances up to 5 keep the tile colour, 6 is brightened, 7 is brightened
        // more but dithered, and from 8 on the pixel is left unpainted.
        float r = reveal == 1 ? 6.f : 11.f;
        if (d > r + 1) continue;
        if (d > r) {
          if (!dither(x, y, 0.5f)) continue;
          c = shade(c, 0.45f);
        } else if (d > r - 1) {
          c = shade(c, 0.3f);
        }
      }
      atlas.set(col * T + x, row * T + y, c);
    }
}

// The top row holds the plain tile followed by the two reveal frames, with its fourth cell left
// blank; the bottom row holds the variants.
Image make_terrain_atlas(Terrain t) {
  Image atlas(4 * T, 2 * T);
  TileFn fn = terrain_fn(t);
  paint_tile(atlas, 0, 0, fn, 0, 0);
  paint_tile(atlas, 1, 0, fn, 0, 1);
  paint_tile(atlas, 2, 0, fn, 0, 2);
  // The atlas is four cells wide, so kTerrainVariants must not exceed 4 without widening it.
  for (int v = 0; v < kTerrainVariants; ++v) paint_tile(atlas, v, 1, fn, v, 0);
  return atlas;
}

Color meadow_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x5d9a48), hex(0x6eaa50), hex(0x7fb858), hex(0x99c96a)};
  float n = tn(x, y, 101, 2, 3);
  Color c = pick(ramp, 4, 0.2f + 0.6f * n + (dither(x, y, 0.5f) ? 0.025f : -0.025f));
  uint32_t h = hash3(x, y, 102);
  if ((h & 31) == 0) c = ramp[0];
  if ((h & 31) == 1) c = ramp[3];
  if (v > 0 && inner(x, y, 3)) {
    float r = hash01(x, y, 103 + v);
    if (v == 1 && r > 0.975f) c = ramp[3];
    if (v == 2 && r > 0.98f) c = hex(0x4e8a40);
    if (v == 3 && (x == 8 && (y == 7 || y == 8))) c = ramp[3];
  }
  return c;
}

Color meadow_flower_px(int x, int y, int v) {
  // The base stays at variant 0 whatever v is, so v affects just the flowers: their places and
  // their colour. There is no test for v > 0, so the first variant has blooms too.
  Color c = meadow_px(x, y, 0);
  static const Color petals[4] = {hex(0xfff3a8), hex(0xffffff), hex(0xf4a7c4), hex(0xa8c8ff)};
  if (inner(x, y, 2) && hash01(x, y, 111 + v) > 0.965f) c = petals[v & 3];
  return c;
}

Color path_px(int x, int y, int v) {
  static const Color ramp[4] = {hex(0x8a6c48), hex(0xa1825a), hex(0xb4966b), hex(0xc6aa80)};
  float n = tn(x, y, 121, 4, 2);
  Color c = pick(ramp, 4, 0.15f + 0.7f * n + (dither(x, y, 0.5f) ? 0.05f : -0.05f));
  if ((hash3(x, y, 122) & 31) == 0) c = hex(0x735a3c);
  // Path variants differ only by this scatter of light grit, kept off the border.
  if (v > 0 && inner(x, y, 3) && hash01(x, y, 123 + v) > 0.97f) c = hex(0xd6c29c);
  return c;
}

}  // namespace

// Tells whether an integer id matches one of kTerrains, so a caller can check it before casting to
// Terrain.
bool is_terrain_source(int id) {
  for (Terrain t : kTerrains)
    if (int(t) == id) return true;
  return false;
}

const Image& terrain_atlas(Terrain t) {
  static Cache<int, Image> cache;
  // The builder captures t by reference, so it has to run before get returns and must not be
  // stored.
  return cache.get(int(t), [&] { return make_terrain_atlas(t); });
}

// c is a cell position: (2, 1) copies the pixels starting at (32, 16) for 16 pixel tiles. The
// result is a separate image, independent of the atlas.
Image atlas_cell(const Image& atlas, eng::Vec2i c) {
  Image out(T, T);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) out.set(x, y, atlas.get(c.x * T + x, c.y * T + y));
  return out;
}

const Image& ground_atlas() {
  static Cache<int, Image> cache;
  // There is a single ground atlas, so the key is a constant. Its columns are variants and its
  // rows are meadow, flowering meadow and path, an order that users of the cells depend on.
  return cache.get(0, [] {
    Image atlas(4 * T, 3 * T);
    for (int v = 0; v < 4; ++v) {
      paint_tile(atlas, v, 0, meadow_px, v, 0);
      paint_tile(atlas, v, 1, meadow_flower_px, v, 0);
      paint_tile(atlas, v, 2, path_px, v, 0);
    }
    return atlas;
  });
}

// ---------------------------------------------------------------------------------------------
// Decorations

namespace {

// Four tones from shadow to highlight, shared by trees and bushes so one leaf_ball can paint any
// foliage.
struct Canopy {
  Color dark, mid, light, top;
};

// A round canopy made of leaf clusters, lit from the upper left.
void leaf_ball(Image& img, float cx, float cy, float rx, float ry, const Canopy& cp, uint32_t seed) {
  // The box is a pixel larger than the ellipse because the wobble below can push the rim slightly
  // outwards.
  for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      // Shifts the ellipse test by up to 0.125, which makes the outline ragged like leaves.
      float wob = (hash01(x, y, seed) - 0.5f) * 0.25f;
      float d = dx * dx + dy * dy + wob;
      if (d > 1) continue;
      // Offsets up and to the left raise the light, and the smooth noise, worth up to 0.45 either
      // way, breaks the shading into clusters.
      float light = -dx * 0.55f - dy * 0.75f + (value_noise(x * 0.45f, y * 0.45f, seed + 1) - 0.5f) * 0.9f;
      Color c = light > 0.55f ? cp.top : light > 0.05f ? cp.light : light > -0.45f ? cp.mid : cp.dark;
      // The rim goes dark unless it faces the light, so overlapping balls stay distinct.
      if (d > 0.82f && light < 0.3f) c = cp.dark;
      img.set(x, y, c);
    }
}

void trunk(Image& img, int cx, int y0, int y1, int w, Color bark) {
  // y1 is included. For w = 3 the columns run from cx - 1 to cx + 1, for w = 2 from cx - 1 to cx;
  // the left one is lit and the right one shaded.
  for (int y = y0; y <= y1; ++y)
    for (int x = cx - w / 2; x < cx - w / 2 + w; ++x) {
      Color c = bark;
      if (x == cx - w / 2) c = shade(bark, 0.25f);
      if (x == cx - w / 2 + w - 1) c = shade(bark, -0.35f);
      img.set(x, y, c);
    }
  // roots
  img.set(cx - w / 2 - 1, y1, shade(bark, -0.2f));
  img.set(cx - w / 2 + w, y1, shade(bark, -0.4f));
}

// Takes the image by value so callers can move it in. The outline has to be drawn before the image
// is moved into the result. The origin is a pixel of the image, placed at the foot of the
// decoration.
Picture finish(Image img, eng::Vec2i origin, bool with_outline = true) {
  if (with_outline) outline(img);
  return {std::move(img), origin};
}

Picture broadleaf_tree(uint32_t seed, const Canopy& cp, int h) {
  Image img(26, h + 4);
  int cx = 13;
  // The trunk goes in first so that the canopy covers its upper end.
  trunk(img, cx, h - 12, h + 1, 3, hex(0x6b4a2f));
  img.set(cx + 2, h - 8, hex(0x5a3c25));
  Rng r(seed);
  float top = 3;
  // For h = 28 this is 7.5: the side balls centre on rows 12.25 and 11.5, the middle one on 8.25.
  // The middle one is painted last and so sits in front as the crown.
  float ry = (h - 10 - top) / 2.f;
  leaf_ball(img, cx - 4 + r.uniform(-1, 1), top + ry * 1.1f + 1, 6.5f, ry * 0.8f, cp, seed + 7);
  leaf_ball(img, cx + 4 + r.uniform(-1, 1), top + ry * 1.0f + 1, 6.5f, ry * 0.8f, cp, seed + 9);
  leaf_ball(img, cx + r.uniform(-1, 1), top + ry * 0.7f, 7.5f, ry * 0.75f, cp, seed);
  return finish(std::move(img), {13, h + 1});
}

Picture pine_tree(uint32_t seed, int tiers, Color needle) {
  int h = 8 + tiers * 7;
  Image img(22, h + 3);
  int cx = 11;
  trunk(img, cx, h - 5, h + 1, 2, hex(0x5c3f2a));
  Color dark = shade(needle, -0.45f), light = shade(needle, 0.3f), top = shade(needle, 0.6f);
  for (int t = 0; t < tiers; ++t) {
    // Tiers start 6 rows apart but are 10 rows tall, so each lower tier covers the last four rows
    // of the one above.
    int y0 = 1 + t * 6, y1 = y0 + 9;
    float half = 3.f + t * 2.2f;
    for (int y = y0; y <= y1; ++y) {
      float f = float(y - y0) / (y1 - y0);
      // The tier widens from 1 to 1 + half. The fourth tier reaches 10.6 either side of column 11,
      // filling columns 0 to 21 of the 22 wide canvas, so a further tier needs a wider image.
      float w = 1 + f * half;
      for (int x = int(cx - w); x <= int(cx + w); ++x) {
        float rel = (x + 0.5f - cx) / w;
        Color c = rel < -0.35f ? light : rel > 0.45f ? dark : needle;
        // A dark bottom row, with every third pixel of the row above, gives the tier a ragged
        // shadowed hem.
        if (y == y1 || (y == y1 - 1 && (x + seed) % 3 == 0)) c = dark;
        if (rel < -0.6f && f < 0.7f && (x + y) % 3 == 0) c = top;
        img.set(x, y, c);
      }
    }
  }
  img.set(cx, 0, top);
  return finish(std::move(img), {11, h + 1});
}

Picture bamboo_clump(uint32_t seed) {
  Image img(20, 34);
  Rng r(seed);
  Color stem = hex(0x7fb04a), stem_d = hex(0x4f7f34), node = hex(0xc8d87a), leaf = hex(0x5c9a3c),
        leaf_l = hex(0x8cc45a);
  for (int k = 0; k < 5; ++k) {
    int x = 3 + k * 3 + r.range(0, 1);
    int top = 2 + r.range(0, 8);
    for (int y = top; y < 32; ++y) {
      // The test uses the image row rather than the distance from the top, so the joints of all
      // stems line up.
      img.set(x, y, (y % 7 == 0) ? node : stem);
      img.set(x + 1, y, (y % 7 == 0) ? node : stem_d);
    }
    for (int l = 0; l < 3; ++l) {
      int ly = top + 2 + l * 6 + r.range(0, 2);
      // Leaves alternate sides along a stem, and neighbouring stems start on opposite sides.
      int dir = ((k + l) & 1) ? 1 : -1;
      for (int i = 1; i <= 4; ++i) {
        // A stem is two pixels wide, so right leaves start at x + 2 and left ones at x - 1.
        // Halving i lets the leaf droop: 0, 1, 1, 2 rows.
        img.set(x + (dir > 0 ? 1 + i : -i), ly + i / 2, i < 3 ? leaf_l : leaf);
        img.set(x + (dir > 0 ? 1 + i : -i), ly + i / 2 + 1, leaf);
      }
    }
  }
  return finish(std::move(img), {10, 32});
}

Picture bush(uint32_t seed, const Canopy& cp, Color berries, bool has_berries) {
  Image img(16, 13);
  leaf_ball(img, 8, 7, 6.5f, 5, cp, seed);
  if (has_berries) {
    Rng r(seed);
    for (int i = 0; i < 5; ++i) {
      int x = r.range(3, 12), y = r.range(4, 10);
      // The low byte is alpha, so a berry lands just where foliage was painted. A miss is not
      // retried, so a bush may show fewer than five.
      if (img.get(x, y) & 255) {
        img.set(x, y, berries);
        img.set(x, y - 1, shade(berries, 0.5f));
      }
    }
  }
  return finish(std::move(img), {8, 12});
}

Picture fern(uint32_t seed) {
  Image img(16, 12);
  Color c = hex(0x3f8a3a), l = hex(0x6cbb4e), d = hex(0x2a5e2c);
  for (int f = 0; f < 5; ++f) {
    // Rows grow downwards, so negative angles point up. The five fronds fan from -2.6, low on the
    // left, to -0.4, low on the right, all rooted at (8, 11).
    float ang = -2.6f + f * 0.55f;
    for (int i = 0; i < 7; ++i) {
      int x = int(8 + std::cos(ang) * i), y = int(11 + std::sin(ang) * i * 0.9f);
      img.set(x, y, i < 3 ? d : (i % 2 ? l : c));
      if (i > 1 && i % 2 == 0) img.set(x, y - 1, l);
    }
  }
  (void)seed;
  return finish(std::move(img), {8, 11});
}

Picture mushrooms(uint32_t seed, Color cap) {
  Image img(14, 10);
  Rng r(seed);
  for (int m = 0; m < 3; ++m) {
    int x = 2 + m * 4 + r.range(0, 1), h = 3 + r.range(0, 2), y = 9;
    for (int j = 0; j < h; ++j) img.set(x, y - j, hex(0xf0e6cc));
    // The cap is centred on the row above the stalk's last pixel and is drawn after it, hiding the
    // join.
    fill_ellipse(img, x + 0.5f, float(y - h), 2.5f, 1.8f, cap);
    img.set(x - 1, y - h - 1, shade(cap, 0.5f));
    img.set(x + 1, y - h, hex(0xffffff));
  }
  return finish(std::move(img), {7, 9});
}

Picture stump() {
  Image img(14, 10);
  Color bark = hex(0x6b4a2f);
  fill_rect(img, 3, 3, 8, 6, bark);
  fill_rect(img, 3, 3, 2, 6, shade(bark, 0.2f));
  fill_rect(img, 9, 3, 2, 6, shade(bark, -0.3f));
  // The cut face is painted after the bark so that it overlaps the top edge of the trunk.
  fill_ellipse(img, 7, 3, 4, 1.6f, hex(0xc9a26b));
  img.set(7, 3, hex(0x9b7548));
  img.set(6, 3, hex(0xe0c08a));
  img.set(2, 8, bark);
  img.set(11, 8, shade(bark, -0.3f));
  return finish(std::move(img), {7, 9});
}

Picture rock(uint32_t seed, int w, int h, Color base, bool moss) {
  Image img(w + 2, h + 2);
  Rng r(seed);
  float cx = (w + 2) / 2.f, cy = h / 2.f + 1.5f;
  for (int y = 0; y < h + 2; ++y)
    for (int x = 0; x < w + 2; ++x) {
      float dx = (x + 0.5f - cx) / (w / 2.f), dy = (y + 0.5f - cy) / (h / 2.f);
      // Stretching the lower half makes it end sooner and flattens the base: for h = 10 the rock
      // rises about 5 pixels above its centre but reaches only about 3.85 below.
      if (dy > 0) dy *= 1.3f;
      float d = dx * dx + dy * dy + (hash01(x, y, seed) - 0.5f) * 0.2f;
      if (d > 1) continue;
      float l = -dx * 0.6f - dy * 0.8f;
      Color c = l > 0.45f ? shade(base, 0.45f) : l > -0.1f ? base : l > -0.6f ? shade(base, -0.3f) : shade(base, -0.5f);
      // Moss replaces the shaded colour on the upper part alone, with hash gaps that let stone
      // show through.
      if (moss && dy < -0.3f && hash01(x, y, seed + 1) > 0.35f) c = hex(0x6b9a44);
      img.set(x, y, c);
    }
  (void)r;
  return finish(std::move(img), {(w + 2) / 2, h + 1});
}

Picture reeds(uint32_t seed, bool cattail) {
  Image img(12, 18);
  Rng r(seed);
  for (int k = 0; k < 5; ++k) {
    int x = 2 + k * 2, top = 3 + r.range(0, 6);
    int lean = r.range(-1, 1);
    // The lean applies to the top four rows only, so the reed has a bent tip on a straight stalk;
    // the cattail head below uses the same shifted column.
    for (int y = top; y < 17; ++y) img.set(x + (y < top + 4 ? lean : 0), y, (k & 1) ? hex(0x7a9a40) : hex(0x9ab856));
    if (cattail && k % 2 == 0) {
      img.set(x + lean, top - 1, hex(0x7a4a2a));
      img.set(x + lean, top, hex(0x6a3c22));
      img.set(x + lean, top + 1, hex(0x6a3c22));
    }
  }
  return finish(std::move(img), {6, 17});
}

Picture lotus(uint32_t seed, bool flower) {
  Image img(16, 12);
  Color pad = hex(0x3f8f4a), pad_l = hex(0x62b05a);
  fill_ellipse(img, 7, 8, 6, 3, pad);
  fill_ellipse(img, 6, 7.5f, 4, 1.8f, pad_l);
  line(img, 7, 8, 11, 6, shade(pad, -0.3f));
  if (flower) {
    Color p = hex(0xf6a8c8), pl = hex(0xffe0ee);
    for (int i = -2; i <= 2; ++i) {
      // Petal columns are 2, 3, 4, 3 and 2 pixels tall from the common row 6, each ending in a
      // pale tip.
      int h = 4 - std::abs(i);
      for (int j = 0; j < h; ++j) img.set(8 + i, 6 - j, j == h - 1 ? pl : p);
    }
    img.set(8, 6, hex(0xffe070));
  }
  (void)seed;
  return finish(std::move(img), {8, 11});
}

Picture grass_tuft(uint32_t seed, Color base) {
  Image img(12, 10);
  Rng r(seed);
  Color l = shade(base, 0.35f), d = shade(base, -0.35f);
  int blades = r.range(4, 7);
  for (int b = 0; b < blades; ++b) {
    int x = 2 + r.range(0, 7), h = r.range(3, 8);
    int lean = r.range(-1, 1);
    for (int j = 0; j < h; ++j) {
      // The upper part of the blade moves sideways by the lean: with h = 8, steps 5 to 7 shift and
      // the root stays put.
      int px = x + (j > h / 2 ? lean : 0);
      img.set(px, 9 - j, j == h - 1 ? l : (j < 2 ? d : base));
    }
  }
  return finish(std::move(img), {6, 9});
}

// A flower of one of several shapes: 0 daisy, 1 cluster, 2 tall bells, 3 tulip, 4 clover with bloom.
Picture flower(uint32_t seed, int shape, Color petal) {
  Image img(14, 14);
  Rng r(seed);
  Color stem = hex(0x3f8a3a), leaf = hex(0x5aa848), pl = shade(petal, 0.45f), pd = shade(petal, -0.3f);
  // Very pale petals get a deeper amber heart, since the light yellow would hardly stand out
  // against them.
  Color heart = luma(petal) > 0.8f ? hex(0xf0b030) : hex(0xffe070);
  // A five pixel cross, bright at the top and dark at the right and bottom; also used for the
  // clover's bloom.
  auto daisy = [&](int cx, int cy) {
    img.set(cx - 1, cy, petal);
    img.set(cx + 1, cy, pd);
    img.set(cx, cy - 1, pl);
    img.set(cx, cy + 1, pd);
    img.set(cx, cy, heart);
  };
  switch (shape) {
    case 0: {
      int n = r.range(1, 3);
      for (int i = 0; i < n; ++i) {
        int x = 3 + i * 4 + r.range(0, 1), top = 4 + r.range(0, 4);
        for (int y = top; y < 13; ++y) img.set(x, y, stem);
        img.set(x + 1, 10, leaf);
        // The centre is one row above the stem, so the lower petal replaces the stem's first pixel
        // and the two join.
        daisy(x, top - 1);
      }
      break;
    }
    case 1: {
      fill_ellipse(img, 7, 10, 5, 2.5f, leaf);
      for (int i = 0; i < 6; ++i) {
        int x = r.range(3, 10), y = r.range(6, 10);
        img.set(x, y, petal);
        img.set(x, y - 1, pl);
      }
      break;
    }
    case 2: {
      for (int k = 0; k < 2; ++k) {
        int x = 5 + k * 4, top = 2 + r.range(0, 3);
        for (int y = top; y < 13; ++y) img.set(x, y, stem);
        for (int b = 0; b < 3; ++b) {
          int by = top + 1 + b * 3;
          img.set(x + 1, by, petal);
          img.set(x + 1, by + 1, pd);
          img.set(x - 1, by + 1, pl);
        }
        img.set(x - 1, 11, leaf);
      }
      break;
    }
    case 3: {
      int x = 7, top = 4 + r.range(0, 2);
      for (int y = top; y < 13; ++y) img.set(x, y, stem);
      img.set(x - 1, 10, leaf);
      img.set(x - 2, 9, leaf);
      img.set(x + 1, 11, leaf);
      // The cup sits directly on the stem. The two single pixels above its outer columns leave a
      // notch between them, which reads as petal tips.
      fill_rect(img, x - 1, top - 3, 3, 3, petal);
      img.set(x - 1, top - 4, pl);
      img.set(x + 1, top - 4, petal);
      img.set(x + 1, top - 2, pd);
      img.set(x - 1, top - 3, pl);
      break;
    }
    // Shape 4 arrives here, as does any number not handled above.
    default: {
      Color cl = hex(0x4f9a44);
      for (int i = 0; i < 3; ++i) {
        int cx = 4 + i * 3, cy = 10 - (i & 1);
        img.set(cx, cy, cl);
        img.set(cx + 1, cy, shade(cl, 0.3f));
        img.set(cx, cy + 1, shade(cl, -0.2f));
        img.set(cx + 1, cy + 1, cl);
      }
      for (int y = 5; y < 10; ++y) img.set(8, y, stem);
      daisy(8, 4);
      break;
    }
  }
  return finish(std::move(img), {7, 12});
}

Picture pebbles(uint32_t seed) {
  Image img(12, 6);
  Rng r(seed);
  for (int i = 0; i < 4; ++i) {
    int x = r.range(1, 9), y = r.range(2, 4);
    Color c = i & 1 ? hex(0x9a958c) : hex(0xb8b2a6);
    img.set(x, y, c);
    img.set(x + 1, y, shade(c, -0.25f));
    img.set(x, y - 1, shade(c, 0.3f));
  }
  return finish(std::move(img), {6, 5});
}

// Spirit herbs: a glowing lingzhi or a ginseng with red berries.
Picture spirit_herb(uint32_t seed, bool lingzhi) {
  Image img(14, 14);
  if (lingzhi) {
    Color cap = hex(0xb2552e), rim = hex(0xf0c060);
    for (int y = 8; y < 13; ++y) img.set(7, y, hex(0x7a4a2a));
    fill_ellipse(img, 7, 7, 5, 2.5f, cap);
    fill_ellipse(img, 6.5f, 6.5f, 3, 1.3f, shade(cap, 0.3f));
    for (int x = 3; x <= 11; ++x) img.set(x, 9, rim);
    fill_ellipse(img, 4, 10, 2.5f, 1.2f, cap);
  } else {
    Color leaf = hex(0x4f9a44);
    for (int y = 5; y < 13; ++y) img.set(7, y, hex(0x3f7a34));
    // k takes just -1 and 1, mirroring the leaves about the stem.
    for (int k = -1; k <= 1; k += 2)
      for (int i = 1; i < 5; ++i) {
        img.set(7 + k * i, 8 - i / 2, i == 4 ? shade(leaf, 0.4f) : leaf);
        img.set(7 + k * i, 9 - i / 2, shade(leaf, -0.2f));
      }
    fill_ellipse(img, 7.5f, 3.5f, 1.8f, 1.8f, hex(0xd8283a));
    img.set(7, 3, hex(0xff8080));
  }
  Picture p = finish(std::move(img), {7, 12});
  // a faint glow halo, after the outline so it stays soft
  Image glow(14, 14);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) {
      float d = std::hypot(x - 7.f, y - 7.f);
      // A ring between radius 5 and 7, thinned by the dither; the seed shifts the pattern sideways
      // so herbs do not share the same specks.
      if (d < 7 && d > 5 && dither(x + int(seed), y, 0.25f)) glow.set(x, y, hex(0xfff7c0, 0.5f));
    }
  blit(glow, p.image, 0, 0);
  p.image = std::move(glow);
  return p;
}

// Ids 0 to 26 are listed by hand, 27 to 100 are derived by arithmetic, and anything else gives an
// empty Picture. Since an id fixes both kind and seed, renumbering changes what existing ids show.
Picture make_decoration(int id) {
  const Canopy green{hex(0x2c5e33), hex(0x3f7d3a), hex(0x5c9e45), hex(0x86c25a)};
  const Canopy deep{hex(0x214a2e), hex(0x2f6638), hex(0x468442), hex(0x6aa652)};
  const Canopy blossom{hex(0xb0577e), hex(0xd97aa0), hex(0xf2a6c2), hex(0xffd6e6)};
  const Canopy maple{hex(0x8e2f22), hex(0xbf4a2a), hex(0xe0763a), hex(0xf6aa5a)};
  const Canopy bushc{hex(0x2f6a34), hex(0x3f863e), hex(0x62a84c), hex(0x8cc862)};
  switch (id) {
    // forest: large trees
    case 0: return pine_tree(1, 3, hex(0x2f6a45));
    case 1: return broadleaf_tree(2, green, 28);
    case 3: return pine_tree(3, 4, hex(0x2a5f40));
    case 4: return broadleaf_tree(4, deep, 30);
    case 6: return bamboo_clump(6);
    case 7: return broadleaf_tree(7, blossom, 26);
    case 9: return broadleaf_tree(9, maple, 28);
    case 10: return pine_tree(10, 3, hex(0x3a7448));
    // forest: undergrowth
    case 2: return bush(12, bushc, hex(0xd83040), true);
    case 5: return fern(5);
    case 8: return mushrooms(8, hex(0xd8402c));
    case 11: return stump();
    case 12: return bush(13, deep, hex(0xffffff), true);
    case 13: return mushrooms(14, hex(0xc89a5a));
    // shore and stone
    case 14: return rock(14, 14, 10, hex(0x8c8a86), false);
    case 15: return rock(15, 10, 7, hex(0x9a948a), true);
    case 16: return rock(16, 7, 5, hex(0xa09a90), false);
    case 17: return pebbles(17);
    case 18: return reeds(18, false);
    case 19: return reeds(19, true);
    case 20: return lotus(20, false);
    case 21: return lotus(21, true);
    case 22: return rock(22, 12, 8, hex(0x6f7a84), true);
    case 23: return pebbles(23);
    case 24: return reeds(24, true);
    case 25: return lotus(25, true);
    case 26: return rock(26, 18, 12, hex(0x7d7a74), true);
    default: break;
  }
  if (id < 27 || id > 100) return {};
  // meadow decorations 27..100: a fixed mix of tufts, flowers of many colours, stones and herbs
  static const Color petals[] = {hex(0xe84a4a), hex(0xf6d44a), hex(0xffffff), hex(0x6a8cf0), hex(0xb06ae0),
                                 hex(0xf48ab8), hex(0xf0903a), hex(0xfff0a0), hex(0x8ad0f0)};
  int k = id - 27;
  uint32_t seed = 1000 + uint32_t(id);
  int kind = k % 8;
  // Id 36 gives k = 9, kind 1 and colour (45 + 1) % 9 = 1, a yellow daisy. The next of the same
  // kind is 8 further on, which moves the colour by 5 modulo 9, so a kind goes through nine
  // colours before repeating.
  Color petal = petals[(k * 5 + k / 8) % 9];
  switch (kind) {
    case 0: return grass_tuft(seed, hex(0x4f9a44));
    case 1: return flower(seed, 0, petal);
    case 2: return flower(seed, 1, petal);
    case 3: return grass_tuft(seed, hex(0x6aae4c));
    case 4: return flower(seed, 2, petal);
    case 5: return flower(seed, 3, petal);
    // Every third round of eight is a herb: ids 33 and 81 give a lingzhi, 57 a ginseng. The other
    // rounds are clover.
    case 6: return (k / 8) % 3 == 0 ? spirit_herb(seed, (k / 8) % 2 == 0) : flower(seed, 4, petal);
    default: return (k / 8) % 2 == 0 ? pebbles(seed) : grass_tuft(seed, hex(0x3f8a3a));
  }
}

// ---------------------------------------------------------------------------------------------
// Clouds and shadows

// An auspicious cloud: overlapping puffs on a flat base with ruyi curls at the ends.
Picture make_cloud(int index) {
  Rng r(500 + uint32_t(index));
  int w = 56 + r.range(0, 4) * 8, h = 26 + r.range(0, 2) * 4;
  // The silhouette is collected in a mask first, so the shading pass can test neighbours without
  // being affected by pixels it has already coloured.
  Image mask(w, h);
  float base = h - 6.f;
  int puffs = 3 + r.range(0, 2);
  for (int i = 0; i < puffs; ++i) {
    float t = (i + 0.5f) / puffs;
    float cx = 8 + t * (w - 16) + r.uniform(-3, 3);
    // Puffs near the middle get up to 4 extra pixels of radius. With three puffs the bonuses are
    // about 1.3, 4 and 1.3, which makes the cloud swell in the centre.
    float rad = 6 + r.uniform(0, 5) + (1 - std::abs(t - 0.5f) * 2) * 4;
    // The centre is raised by 0.55 of the radius and the half height is 0.85, so a puff of radius
    // 10 dips 3 pixels below the base line.
    fill_ellipse(mask, cx, base - rad * 0.55f, rad, rad * 0.85f, hex(0xffffff));
  }
  fill_rect(mask, 5, int(base - 4), w - 10, 5, hex(0xffffff));
  fill_ellipse(mask, 6, base - 1, 5, 4, hex(0xffffff));
  fill_ellipse(mask, w - 6.f, base - 1, 5, 4, hex(0xffffff));
  Image img(w, h);
  Color top = hex(0xffffff), mid = hex(0xeef4fb), low = hex(0xcfdcee), edge = hex(0xa9bfdb);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!(mask.get(x, y) & 255)) continue;
      // light from above: pixels with empty space above are bright, those near the base shaded
      bool open_above = !(mask.get(x, y - 2) & 255);
      float f = float(y) / h;
      // Below 72% of the height the dither threshold rises with f: it is 0.5 at 0.845 and 1 at
      // 0.97, fading the body into the low tone.
      Color c = open_above ? top : f > 0.72f ? (dither(x, y, (f - 0.72f) * 4) ? low : mid) : mid;
      // Neighbours beyond the image are read as well, so the border pixels depend on what get
      // returns there.
      bool rim = !(mask.get(x + 1, y) & 255) || !(mask.get(x - 1, y) & 255) || !(mask.get(x, y + 1) & 255) ||
                 !(mask.get(x, y - 1) & 255);
      // The rim overrides the shading: strong edge colour near the base, a softer tone higher up.
      if (rim) c = y > base - 6 ? edge : low;
      img.set(x, y, c);
    }
  // ruyi curls: spirals drawn in the edge colour
  auto curl = [&](float cx, float cy, float rad, int dir) {
    for (float a = 0; a < 5.5f; a += 0.08f) {
      float rr = rad * (1 - a / 7.f);
      int x = int(cx + dir * std::cos(a) * rr), y = int(cy - std::sin(a) * rr);
      img.set(x, y, edge);
    }
  };
  curl(10, base - 6, 5, 1);
  curl(w - 11.f, base - 6, 5, -1);
  if (w > 64) curl(w * 0.5f, base - 12, 4, 1);
  // Fading comes last so that body, rim and curls become translucent together.
  multiply_alpha(img, 0.82f);
  // Clouds are anchored at their centre and get no outline, unlike the decorations.
  return {std::move(img), {w / 2, h / 2}};
}

Picture make_tree_shadow(int index) {
  Rng r(700 + uint32_t(index));
  int w = 48 + r.range(0, 4) * 8, h = 28 + r.range(0, 3) * 4;
  Image img(w, h);
  int blobs = 3 + r.range(0, 3);
  Image mask(w, h);
  for (int i = 0; i < blobs; ++i) {
    float cx = r.uniform(w * 0.25f, w * 0.75f), cy = r.uniform(h * 0.35f, h * 0.65f);
    float rx = r.uniform(w * 0.16f, w * 0.28f), ry = rx * r.uniform(0.55f, 0.75f);
    fill_ellipse(mask, cx, cy, rx, ry, hex(0xffffff));
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!(mask.get(x, y) & 255)) continue;
      // Counts empty pixels among twelve neighbours, up to three steps away along the axes. It is
      // 0 deep inside and 3 beside a straight edge, where cover becomes 0.73.
      int edge = 0;
      for (int k = 1; k <= 3; ++k)
        edge += !(mask.get(x + k, y) & 255) + !(mask.get(x - k, y) & 255) + !(mask.get(x, y + k) & 255) +
                !(mask.get(x, y - k) & 255);
      // leaf holes let light through; the rim thins out by dithering
      float cover = 1.f - edge * 0.09f;
      // Noise peaks cut the cover to 40%, opening sparse patches inside the shadow.
      if (value_noise(x * 0.35f, y * 0.35f, 710 + uint32_t(index)) > 0.78f) cover *= 0.4f;
      if (!dither(x, y, cover)) continue;
      // The alpha is the same for every painted pixel; the soft look comes from pixels the dither
      // leaves out.
      img.set(x, y, hex(0x0e2418, 0.34f));
    }
  return {std::move(img), {w / 2, h / 2}};
}

}  // namespace

const Picture& decoration(int id) {
  static Cache<int, Picture> cache;
  // The id is used unclamped as the key, and an id outside the known range yields the empty
  // Picture from make_decoration.
  return cache.get(id, [&] { return make_decoration(id); });
}

const Picture& cloud(int index) {
  static Cache<int, Picture> cache;
  // Clamping before the lookup makes out-of-range indices share the first or last entry, and the
  // builder sees the clamped value through its reference. It requires kCloudCount to be at least
  // 1.
  index = std::clamp(index, 0, kCloudCount - 1);
  return cache.get(index, [&] { return make_cloud(index); });
}

const Picture& tree_shadow(int index) {
  static Cache<int, Picture> cache;
  // As for clouds, the clamp has to precede the lookup, since both the key and the seed derive
  // from this index.
  index = std::clamp(index, 0, kTreeShadowCount - 1);
  return cache.get(index, [&] { return make_tree_shadow(index); });
}

}  // namespace art
