// Building a sprite sheet from frames painted one by one: the frames stand side by side in one row.
#pragma once
#include <functional>

#include "art/paint.h"
#include "art/sprites.h"

namespace art {

// A sheet of `frames` frames of w x h, each painted by paint(frame, index) on a clear frame.
inline SpriteSheet strip_sheet(int w, int h, int frames, int fps, eng::Vec2i origin, bool loop,
                               const std::function<void(eng::Image&, int)>& paint) {
  SpriteSheet sh;
  sh.frame_w = w;
  sh.frame_h = h;
  sh.frames = frames;
  sh.fps = fps;
  sh.origin = origin;
  sh.loop = loop;
  sh.image = eng::Image(w * frames, h);
  for (int i = 0; i < frames; ++i) {
    eng::Image f(w, h);
    paint(f, i);
    blit(sh.image, f, i * w, 0);
  }
  return sh;
}

}  // namespace art
