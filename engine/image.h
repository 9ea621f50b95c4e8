// Pictures made in code (there are no image files): a plain RGBA8 pixel buffer.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // row-major, 0xRRGGBBAA

  Image() = default;
  Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t get(int x, int y) const { return in_bounds(x, y) ? pixels[size_t(y) * width + x] : 0; }
  void set(int x, int y, uint32_t c) {
    if (in_bounds(x, y)) pixels[size_t(y) * width + x] = c;
  }
  void set(int x, int y, const Color& c) { set(x, y, c.to_rgba8()); }
};

}  // namespace eng
