// The small brush box every picture of the game is painted with: a fixed-seed random source, colour
// ramps with a hue shift (shadows lean blue, lights lean warm, as a pixel artist shades), shapes,
// ordered dithering, outlines and character stamps (pixel patterns written as text rows).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/image.h"
#include "engine/math.h"

namespace art {

// Fixed-seed random source: pictures come out the same on every start of the game.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float unit() { return float(next() >> 40) / float(1ull << 24); }  // [0, 1)
  float uniform(float a, float b) { return a + (b - a) * unit(); }
  int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }  // inclusive
  bool chance(float p) { return unit() < p; }

 private:
  uint64_t s_;
};

uint32_t hash3(int x, int y, uint32_t seed);
float hash01(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1]; `period` > 0 makes it wrap so that tiles repeat without seams.
float value_noise(float x, float y, uint32_t seed, int period = 0);
float fbm(float x, float y, uint32_t seed, int octaves, int period = 0);

// Colours.
constexpr eng::Color hex(uint32_t rgb, float a = 1.f) {
  return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
inline uint32_t pack(const eng::Color& c) { return c.to_rgba8(); }
eng::Color unpack(uint32_t rgba);
eng::Color mix(const eng::Color& a, const eng::Color& b, float t);
eng::Color with_alpha(eng::Color c, float a);
// Lighter (amount > 0) or darker (< 0) with the hue pulled warm in the light and cool in the shade.
eng::Color shade(const eng::Color& base, float amount);
eng::Color desaturate(const eng::Color& c, float t);
float luma(const eng::Color& c);

// Ordered 4x4 dithering: true when a pixel of coverage `level` (0..1) is set at (x, y).
bool dither(int x, int y, float level);

// Pixels (all blend source-over; `set` replaces).
void blend(eng::Image& img, int x, int y, uint32_t rgba);
void blend(eng::Image& img, int x, int y, const eng::Color& c);
void fill_rect(eng::Image& img, int x, int y, int w, int h, const eng::Color& c);
void fill_ellipse(eng::Image& img, float cx, float cy, float rx, float ry, const eng::Color& c);
void ring(eng::Image& img, float cx, float cy, float r0, float r1, const eng::Color& c);
void line(eng::Image& img, int x0, int y0, int x1, int y1, const eng::Color& c);
// A filled polygon (even-odd rule), corners in pixel coordinates.
void fill_poly(eng::Image& img, std::initializer_list<eng::Vec2> pts, const eng::Color& c);
void thick_line(eng::Image& img, eng::Vec2 a, eng::Vec2 b, float width, const eng::Color& c);
void blit(eng::Image& dst, const eng::Image& src, int x, int y, bool flip = false);
// Copies the w x h area of src at (sx, sy) into dst at (dx, dy) (blended).
void blit_part(eng::Image& dst, const eng::Image& src, int sx, int sy, int w, int h, int dx, int dy);
eng::Image flipped(const eng::Image& src);
eng::Image scaled(const eng::Image& src, int factor);  // nearest-neighbour enlargement
eng::Image tinted(const eng::Image& src, const eng::Color& mul);  // per-pixel multiply, as a modulate
void multiply_alpha(eng::Image& img, float a);

// A one-pixel outline round every opaque shape: each empty pixel next to a filled one takes a very
// dark shade of that neighbour's colour (a "selective" outline reads softer than flat black).
void outline(eng::Image& img, float darkness = 0.72f, bool diagonals = false);
// The same, with a fixed colour.
void outline_with(eng::Image& img, const eng::Color& c, bool diagonals = false);

// A stamp is a picture written as rows of characters; each character maps to a colour through the
// legend (unmapped characters and '.' or ' ' stay empty).
struct Legend {
  uint32_t rgba[128] = {};
  bool used[128] = {};
  Legend& operator()(char ch, const eng::Color& c) {
    rgba[uint8_t(ch) & 127] = pack(c);
    used[uint8_t(ch) & 127] = true;
    return *this;
  }
};
void stamp(eng::Image& img, int x, int y, std::initializer_list<std::string_view> rows, const Legend& legend,
           bool flip = false);
void stamp(eng::Image& img, int x, int y, const std::string_view* rows, int count, const Legend& legend,
           bool flip = false);

// True when any pixel of the rectangle is not fully transparent.
bool any_opaque(const eng::Image& img, int x, int y, int w, int h);
// FNV-1a over the size and pixels: tests use it to see that a picture is made the same way twice.
uint64_t image_hash(const eng::Image& img);

}  // namespace art
