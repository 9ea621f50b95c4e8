/*
 * Picks the logical surface from the shape of the renderer's output and converts points between
 * surface, window and normalised touch positions. for_window() replaces empty sizes, so the
 * divisions in the conversions have no zero divisor.
 */
#include "platform/sdl/view.h"

#include <cmath>

namespace plat {

eng::Vec2i logical_size_for(eng::Vec2i window) {
  if (window.x <= 0 || window.y <= 0) return {kBaseWidth, kBaseHeight};
  // Compare w/h against 1280/720 without division.
  if (int64_t(window.x) * kBaseHeight >= int64_t(window.y) * kBaseWidth) {
    // Wide case: 2560 x 1080 gives 720 * 2560 / 1080 = 1706.7, so 1707 x 720.
    int w = static_cast<int>(std::lround(double(kBaseHeight) * window.x / window.y));
    return {w, kBaseHeight};
  }
  // Tall case: 1280 x 800 gives 1280 x 800, never less than 720 high.
  int h = static_cast<int>(std::lround(double(kBaseWidth) * window.y / window.x));
  return {kBaseWidth, h};
}

View View::for_window(eng::Vec2i window_points, eng::Vec2i output_pixels) {
  View v;
  v.window = window_points.x > 0 && window_points.y > 0 ? window_points : eng::Vec2i{kBaseWidth, kBaseHeight};
  // An unusable output size falls back to the window size, one pixel per point.
  v.output = output_pixels.x > 0 && output_pixels.y > 0 ? output_pixels : v.window;
  v.logical = logical_size_for(v.output);
  return v;
}

eng::Vec2 View::pixel_scale() const {
  return {float(output.x) / float(logical.x), float(output.y) / float(logical.y)};
}

eng::Vec2 View::to_logical(eng::Vec2 p) const {
  return {p.x * float(logical.x) / float(window.x), p.y * float(logical.y) / float(window.y)};
}

eng::Vec2 View::to_window(eng::Vec2 p) const {
  return {p.x * float(window.x) / float(logical.x), p.y * float(window.y) / float(logical.y)};
}

eng::Vec2 View::from_normalized(eng::Vec2 n) const { return {n.x * float(logical.x), n.y * float(logical.y)}; }

}  // namespace plat
