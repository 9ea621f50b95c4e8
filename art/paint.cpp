/*
 * Paints into RGBA images on the CPU, from noise and colour maths up to shapes, copies, outlines
 * and text stamps. Drawing functions pack their colour once and pass each covered pixel to the
 * integer blend, which does the clipping and the source-over mixing. Outlining differs: it writes
 * pixels directly, judging neighbours by a copy taken beforehand, so it belongs after the shape is
 * finished. Pixels hold red in the top byte and alpha in the lowest, which is why so many tests
 * read `& 255`. No state is kept between calls, so equal input gives equal pixels.
 */
#include "art/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

using eng::Color;
using eng::Image;

// Negative coordinates wrap to large unsigned values, and the products overflow modulo 2^32, which
// is well defined. Multiplication carries only upward, so the right shifts bring high bits back
// down. All-zero input hashes to 0.
uint32_t hash3(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is (2^24 - 1) /
// 2^24 and rounding never reaches 1.
float hash01(int x, int y, uint32_t seed) { return float(hash3(x, y, seed) >> 8) / float(1u << 24); }

namespace {
// The remainder keeps the sign of v in C++, so -1 with period 4 gives -1 and is lifted to 3. A
// period of 0 or less means no wrapping.
int wrap(int v, int period) {
  if (period <= 0) return v;
  v %= period;
  return v < 0 ? v + period : v;
}
// Slope is zero at 0 and 1, so neighbouring noise cells join without a visible crease.
float smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

// Blends the hashes of the four surrounding lattice points, first along x, then along y. Corners
// are wrapped before hashing, so with period 4 the corner at 4 equals the one at 0. floor, unlike
// a plain cast, keeps the fractions in 0..1 for negative coordinates.
float value_noise(float x, float y, uint32_t seed, int period) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = smooth(x - x0), fy = smooth(y - y0);
  auto h = [&](int ix, int iy) { return hash01(wrap(ix, period), wrap(iy, period), seed); };
  float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave doubles the frequency and halves the weight. The period doubles too, so every octave
// still repeats over the same stretch of the picture. Dividing by the summed weights (0.875 for
// three octaves) restores the 0..1 range; octaves must be at least 1, or this is 0 / 0.
float fbm(float x, float y, uint32_t seed, int octaves, int period) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * value_noise(x, y, seed + uint32_t(i) * 101u, period);
    norm += amp;
    x *= 2;
    y *= 2;
    if (period > 0) period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

Color unpack(uint32_t v) {
  return {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f};
}

Color mix(const Color& a, const Color& b, float t) { return a.lerp(b, std::clamp(t, 0.f, 1.f)); }

Color with_alpha(Color c, float a) {
  c.a = a;
  return c;
}

float luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color desaturate(const Color& c, float t) {
  float l = luma(c);
  return mix(c, Color{l, l, l, c.a}, t);
}

namespace {
// Hue is a fraction of the circle, 0..1. Greys return early because the divisions by d need a
// spread. Adding 6 keeps reds that lean to blue positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5, then
// 5.5 / 6 = 0.917.
void to_hsl(const Color& c, float& h, float& s, float& l) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  l = (mx + mn) / 2;
  if (mx - mn < 1e-6f) {
    h = s = 0;
    return;
  }
  float d = mx - mn;
  s = l > 0.5f ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == c.r)
    h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
  else if (mx == c.g)
    h = (c.b - c.r) / d + 2;
  else
    h = (c.r - c.g) / d + 4;
  h /= 6;
}
// Callers pass the hue shifted by a third either way, so t can leave 0..1 by less than one turn,
// and a single correction is enough.
float hue2rgb(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.f / 6) return p + (q - p) * 6 * t;
  if (t < 1.f / 2) return q;
  if (t < 2.f / 3) return p + (q - p) * (2.f / 3 - t) * 6;
  return p;
}
Color from_hsl(float h, float s, float l, float a) {
  if (s <= 0) return {l, l, l, a};
  float q = l < 0.5f ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
  return {hue2rgb(p, q, h + 1.f / 3), hue2rgb(p, q, h), hue2rgb(p, q, h - 1.f / 3), a};
}
// Moves hue h (0..1) toward target by at most `by` (fraction of the circle).
float pull_hue(float h, float target, float by) {
  // Takes the shorter way round the circle. From 0.98 toward 0.143 the difference -0.837 becomes
  // 0.163; a limit of 0.045 gives 1.025, which wraps to 0.025.
  float d = target - h;
  if (d > 0.5f) d -= 1;
  if (d < -0.5f) d += 1;
  float step = std::clamp(d, -by, by);
  float r = h + step;
  return r < 0 ? r + 1 : (r > 1 ? r - 1 : r);
}
}  // namespace

Color shade(const Color& base, float amount) {
  float h, s, l;
  to_hsl(base, h, s, l);
  if (amount >= 0) {
    h = pull_hue(h, 1.f / 7.f, 0.045f * amount);  // toward warm yellow-orange
    l = l + (1 - l) * amount * 0.55f;
    s = std::clamp(s * (1 - 0.15f * amount), 0.f, 1.f);
  } else {
    float a = -amount;
    h = pull_hue(h, 0.66f, 0.06f * a);  // toward blue-violet
    l = l * (1 - a * 0.55f);
    s = std::clamp(s * (1 + 0.25f * a) + 0.05f * a, 0.f, 1.f);
  }
  return from_hsl(h, s, std::clamp(l, 0.f, 1.f), base.a);
}

// The half step centres the thresholds: level 0 sets nothing, 0.5 sets the eight cells numbered 0
// to 7, and 1 sets all sixteen. The mask also tiles correctly for negative coordinates.
bool dither(int x, int y, float level) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return level * 16.f > float(kBayer[y & 3][x & 3]) + 0.5f;
}

void blend(Image& img, int x, int y, uint32_t src) {
  if (!img.in_bounds(x, y)) return;
  uint32_t sa = src & 255;
  if (sa == 0) return;
  uint32_t& d = img.pixels[size_t(y) * img.width + x];
  // A fully transparent target has no colour worth mixing, so the source replaces it whole, alpha
  // included.
  if (sa == 255 || (d & 255) == 0) {
    d = src;
    return;
  }
  // Colours are not premultiplied, so each is weighted by its alpha and divided by the combined
  // alpha. Two half-transparent layers give 0.5 + 0.5 * 0.5 = 0.75. The early returns above keep
  // oa over zero.
  float a = sa / 255.f, da = (d & 255) / 255.f;
  float oa = a + da * (1 - a);
  auto ch = [&](int sh) {
    float s = ((src >> sh) & 255) / 255.f, dd = ((d >> sh) & 255) / 255.f;
    float v = (s * a + dd * da * (1 - a)) / oa;
    return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
  };
  d = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | uint32_t(oa * 255.f + 0.5f);
}

void blend(Image& img, int x, int y, const Color& c) { blend(img, x, y, pack(c)); }

void fill_rect(Image& img, int x, int y, int w, int h, const Color& c) {
  uint32_t p = pack(c);
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) blend(img, i, j, p);
}

void fill_ellipse(Image& img, float cx, float cy, float rx, float ry, const Color& c) {
  uint32_t p = pack(c);
  int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Tests the pixel's centre, hence the 0.5; both radii must be non-zero.
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.f) blend(img, x, y, p);
    }
}

void ring(Image& img, float cx, float cy, float r0, float r1, const Color& c) {
  uint32_t p = pack(c);
  int x0 = int(std::floor(cx - r1)), x1 = int(std::ceil(cx + r1));
  int y0 = int(std::floor(cy - r1)), y1 = int(std::ceil(cy + r1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d >= r0 && d <= r1) blend(img, x, y, p);
    }
}

// Bresenham's algorithm with dy held negative. Both tests use the same e2, so one step may move in
// x and y together. From (0,0) to (3,1) it paints (0,0), (1,0), (2,1), (3,1), each once, so
// translucent lines stay even.
void line(Image& img, int x0, int y0, int x1, int y1, const Color& c) {
  uint32_t p = pack(c);
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    blend(img, x0, y0, p);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void fill_poly(Image& img, std::initializer_list<eng::Vec2> pts, const Color& c) {
  if (pts.size() < 3) return;
  uint32_t p = pack(c);
  float y0 = 1e9f, y1 = -1e9f;
  for (auto& v : pts) {
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  std::vector<float> xs;
  for (int y = int(std::floor(y0)); y <= int(std::ceil(y1)); ++y) {
    float sy = y + 0.5f;
    xs.clear();
    const eng::Vec2* prev = pts.end() - 1;
    for (const eng::Vec2* cur = pts.begin(); cur != pts.end(); prev = cur++) {
      // The half-open comparison counts a corner lying on the scanline once and ignores horizontal
      // edges, so crossings come in pairs and the divisor is never zero.
      if ((cur->y <= sy) != (prev->y <= sy)) xs.push_back(prev->x + (sy - prev->y) / (cur->y - prev->y) * (cur->x - prev->x));
    }
    std::sort(xs.begin(), xs.end());
    // Fills pixels whose centres lie inside the span: crossings at 1.2 and 4.0 give pixels 1 to 3.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5f)); x <= int(std::floor(xs[i + 1] - 0.5f)); ++x) blend(img, x, y, p);
  }
}

void thick_line(Image& img, eng::Vec2 a, eng::Vec2 b, float w, const Color& c) {
  uint32_t p = pack(c);
  float r = w / 2;
  int x0 = int(std::floor(std::min(a.x, b.x) - r)), x1 = int(std::ceil(std::max(a.x, b.x) + r));
  int y0 = int(std::floor(std::min(a.y, b.y) - r)), y1 = int(std::ceil(std::max(a.y, b.y) + r));
  eng::Vec2 d = b - a;
  // The floor lets a line with equal ends become a dot instead of dividing by zero. Clamping t
  // below gives the round ends.
  float len2 = std::max(d.length_squared(), 1e-6f);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      eng::Vec2 q{x + 0.5f, y + 0.5f};
      float t = std::clamp((q - a).dot(d) / len2, 0.f, 1.f);
      if ((a + d * t).distance_squared_to(q) <= r * r) blend(img, x, y, p);
    }
}

void blit(Image& dst, const Image& src, int x, int y, bool flip) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) {
      uint32_t p = src.pixels[size_t(j) * src.width + (flip ? src.width - 1 - i : i)];
      if (p & 255) blend(dst, x + i, y + j, p);
    }
}

void blit_part(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      uint32_t p = src.get(sx + i, sy + j);
      if (p & 255) blend(dst, dx + i, dy + j, p);
    }
}

Image flipped(const Image& src) {
  Image out(src.width, src.height);
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i)
      out.pixels[size_t(j) * src.width + i] = src.pixels[size_t(j) * src.width + (src.width - 1 - i)];
  return out;
}

Image scaled(const Image& src, int f) {
  Image out(src.width * f, src.height * f);
  for (int j = 0; j < out.height; ++j)
    for (int i = 0; i < out.width; ++i) out.pixels[size_t(j) * out.width + i] = src.get(i / f, j / f);
  return out;
}

Image tinted(const Image& src, const Color& m) {
  Image out = src;
  for (auto& p : out.pixels) {
    if (!(p & 255)) continue;
    Color c = unpack(p);
    p = pack(c * m);
  }
  return out;
}

void multiply_alpha(Image& img, float a) {
  for (auto& p : img.pixels) {
    // Rounds to nearest and caps at 255, so an alpha of 200 times 1.5 becomes 255, not a value
    // spilling into blue.
    uint32_t al = uint32_t(std::clamp((p & 255) * a, 0.f, 255.f) + 0.5f);
    p = (p & 0xFFFFFF00u) | al;
  }
}

namespace {
template <class ColourOf>
void outline_impl(Image& img, bool diagonals, ColourOf colour_of) {
  // Neighbours are read from this copy; reading img would let new outline pixels spawn more as the
  // scan moves on.
  Image src = img;
  static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  int n = diagonals ? 8 : 4;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Alpha up to 40 counts as empty and may be overwritten, while a neighbour needs 128 to cast
      // an outline. Values between do neither.
      if ((src.pixels[size_t(y) * img.width + x] & 255) > 40) continue;
      uint32_t best = 0;
      float best_l = 2;
      for (int k = 0; k < n; ++k) {
        uint32_t q = src.get(x + kDx[k], y + kDy[k]);
        if ((q & 255) < 128) continue;
        float l = luma(unpack(q));
        if (l < best_l) {
          best_l = l;
          best = q;
        }
      }
      // Zero can mean "none found" because an accepted neighbour has alpha of at least 128. The
      // darkest one wins.
      if (best) img.pixels[size_t(y) * img.width + x] = colour_of(best);
    }
}
}  // namespace

void outline(Image& img, float darkness, bool diagonals) {
  outline_impl(img, diagonals, [&](uint32_t q) {
    Color c = shade(unpack(q), -darkness);
    c = mix(c, hex(0x1a1020), 0.35f);
    // Forces a solid line even where the neighbour is translucent.
    c.a = 1;
    return pack(c);
  });
}

void outline_with(Image& img, const Color& c, bool diagonals) {
  uint32_t p = pack(c);
  outline_impl(img, diagonals, [&](uint32_t) { return p; });
}

void stamp(Image& img, int x, int y, const std::string_view* rows, int count, const Legend& lg, bool flip) {
  for (int j = 0; j < count; ++j) {
    std::string_view r = rows[j];
    int w = int(r.size());
    for (int i = 0; i < w; ++i) {
      // The mask keeps the index inside the legend's 128 entries.
      uint8_t ch = uint8_t(r[i]) & 127;
      if (!lg.used[ch]) continue;
      // Each row mirrors about its own width, so rows of unequal length still start at x when
      // flipped.
      int px = flip ? x + (w - 1 - i) : x + i;
      blend(img, px, y + j, lg.rgba[ch]);
    }
  }
}

void stamp(Image& img, int x, int y, std::initializer_list<std::string_view> rows, const Legend& lg, bool flip) {
  stamp(img, x, y, rows.begin(), int(rows.size()), lg, flip);
}

bool any_opaque(const Image& img, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (img.get(i, j) & 255) return true;
  return false;
}

// Bytes are taken by shifting, lowest first, so the result does not depend on the machine's byte
// order. Hashing the size first separates a 2x3 picture from a 3x2 one with the same pixels.
uint64_t image_hash(const Image& img) {
  uint64_t h = 1469598103934665603ull;
  auto mixin = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) {
      h ^= (v >> (8 * k)) & 255;
      h *= 1099511628211ull;
    }
  };
  mixin(uint32_t(img.width));
  mixin(uint32_t(img.height));
  for (uint32_t p : img.pixels) mixin(p);
  return h;
}

}  // namespace art
