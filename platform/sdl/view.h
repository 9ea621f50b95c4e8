// How the window's pixels map onto the world's drawing surface. The surface keeps at least 1280 x 720
// and widens along whichever axis the window has more of: a wide window shows more of the map, a tall
// one more above and below it, and pixel art is never stretched unevenly.
#pragma once
#include "engine/math.h"

namespace plat {

constexpr int kBaseWidth = 1280;
constexpr int kBaseHeight = 720;

// The logical surface size for a window of the given size (points or pixels, only the ratio counts).
eng::Vec2i logical_size_for(eng::Vec2i window);

struct View {
  eng::Vec2i window{kBaseWidth, kBaseHeight};  // window size in points: mouse coordinates
  eng::Vec2i output{kBaseWidth, kBaseHeight};  // renderer output in pixels (differs on high-DPI screens)
  eng::Vec2i logical{kBaseWidth, kBaseHeight};

  static View for_window(eng::Vec2i window_points, eng::Vec2i output_pixels);

  // Output pixels per logical unit, per axis (the renderer's scale).
  eng::Vec2 pixel_scale() const;
  // A window point (mouse position) to the logical surface, and back (for the IME's candidate box).
  eng::Vec2 to_logical(eng::Vec2 window_point) const;
  eng::Vec2 to_window(eng::Vec2 logical_point) const;
  // A touch position normalised to the window ([0, 1] on both axes) to the logical surface.
  eng::Vec2 from_normalized(eng::Vec2 n) const;
};

}  // namespace plat
