// Small value types of the 2D world: vectors, rectangles, colours, transforms.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Multiplies axis by axis, unlike dot: {2, 3} * {4, 5} is {8, 15}.
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  // Zero is not checked here, so a caller that may divide by a length of 0 has to test it first,
  // as move_toward does.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float length_squared() const { return x * x + y * y; }
  float distance_to(Vec2 o) const { return (o - *this).length(); }
  constexpr float distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }
  // A zero vector normalises to zero: two units on one point push each other nowhere, not to NaN.
  Vec2 normalized() const {
    float l = length();
    return l > 0 ? Vec2{x / l, y / l} : Vec2{};
  }
  Vec2 direction_to(Vec2 o) const { return (o - *this).normalized(); }
  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // A positive angle turns +x towards +y: {1, 0} turned by pi/2 becomes {0, 1}, apart from
  // rounding.
  Vec2 rotated(float a) const {
    float c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
  }
  // t is not clamped: 1.5 goes half the distance again past o.
  Vec2 lerp(Vec2 o, float t) const { return *this + (o - *this) * t; }
  Vec2 move_toward(Vec2 to, float delta) const {
    Vec2 d = to - *this;
    float l = d.length();
    // Lands exactly on the target when it is within reach, so repeated steps neither overshoot nor
    // jitter; the tiny-length test keeps the division away from zero. From {0, 0} to {3, 4} the
    // length is 5: a delta of 2 gives {1.2, 1.6}, and 5 or more gives {3, 4}.
    return (l <= delta || l < 1e-6f) ? to : *this + d / l * delta;
  }
  float angle() const { return std::atan2(y, x); }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec2i {
  int x = 0, y = 0;
  constexpr bool operator==(const Vec2i&) const = default;
  constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
};

struct Rect2 {
  Vec2 position, size;
  constexpr Rect2() = default;
  constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
  constexpr Vec2 end() const { return position + size; }
  // The far edges are outside, so of two rectangles side by side only one holds a point on their
  // shared edge. A zero or negative size holds no point.
  constexpr bool has_point(Vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
  }
  // Strict comparisons: rectangles that merely touch along an edge do not intersect.
  constexpr bool intersects(const Rect2& o) const {
    return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
           position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
  }
  constexpr Vec2 center() const { return position + size * 0.5f; }
  constexpr bool operator==(const Rect2&) const = default;
};

struct Rect2i {
  Vec2i position, size;
  // Ends are exclusive: position 2 with size 3 covers cells 2, 3 and 4.
  constexpr bool has_point(Vec2i p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
  }
  constexpr bool operator==(const Rect2i&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color lerp(const Color& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  static constexpr Color rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  uint32_t to_rgba8() const {
    // Clamping first keeps a channel from spilling into its neighbour's bits; adding 0.5 rounds to
    // nearest, so 0.5 becomes 128.
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
  }
};

// Position, rotation (radians) and scale; composed parent-first.
struct Transform2D {
  Vec2 origin;
  float rotation = 0;
  Vec2 scale{1, 1};
  // Scale, then rotate, then move; the order matters. With origin {10, 0}, rotation pi/2 and scale
  // {2, 2}, the point {1, 0} goes to {2, 0}, {0, 2} and at last {10, 2}.
  Vec2 xform(Vec2 p) const { return origin + (p * scale).rotated(rotation); }
  // The result can hold no shear, so it equals applying child and then parent exactly, rounding
  // aside, when the parent's scale is the same on both axes.
  Transform2D operator*(const Transform2D& child) const {
    return {xform(child.origin), rotation + child.rotation, scale * child.scale};
  }
  // Undoes xform's steps in reverse order. An axis scaled to 0 has lost its coordinate, so it
  // comes back as 0 and not as infinity or NaN.
  Vec2 inverse_xform(Vec2 p) const {
    Vec2 q = (p - origin).rotated(-rotation);
    return {scale.x != 0 ? q.x / scale.x : 0, scale.y != 0 ? q.y / scale.y : 0};
  }
};

// Floor division, so that points left of and above the origin land in negative cells.
constexpr int floor_div(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// The floor comes before the cast, which alone would cut towards zero: -5 in cells of 10 is cell
// -1, not 0.
inline int floor_to_cell(float v, float cell) { return static_cast<int>(std::floor(v / cell)); }

}  // namespace eng
