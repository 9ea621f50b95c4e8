/*
 * Draws the plain visual controls: a styled box, a filled rectangle and a picture with several
 * ways of fitting. TextureRect works out its destination in draw_rect for the modes that draw
 * once, while Tile repeats the picture in a loop of its own.
 */
#include "engine/ui/panel.h"

#include <algorithm>
#include <cmath>

#include "engine/draw.h"

namespace eng {

void Panel::draw(DrawContext& dc) { draw_box(dc.canvas, global_rect(), style, dc.tint); }

void ColorRect::draw(DrawContext& dc) {
  if (color.a > 0) dc.canvas.draw_rect(global_rect(), color * dc.tint, true);
}

TextureRect::TextureRect(NodeName name) : Control(std::move(name)) { mouse_filter = MouseFilter::Ignore; }

Rect2 TextureRect::draw_rect(const Canvas& canvas) const {
  const Rect2 r = global_rect();
  if (!texture.valid()) return r;
  const Vec2 ts = texture.source(canvas).size;
  switch (stretch) {
    case Stretch::Scale:
    case Stretch::Tile: return r;
    case Stretch::Keep: return {r.position, ts};
    case Stretch::KeepCentered: return {r.position + (r.size - ts) * 0.5f, ts};
    case Stretch::KeepAspect:
    case Stretch::KeepAspectCentered: {
      // A picture without area has no aspect to keep, and the divisions below need both sides
      // above zero.
      if (ts.x <= 0 || ts.y <= 0) return r;
      // The smaller ratio makes both sides fit: a 50 by 50 picture in 200 by 100 gives min(4, 2) =
      // 2, so it is drawn at 100 by 100.
      const float k = std::min(r.size.x / ts.x, r.size.y / ts.y);
      const Vec2 s = ts * k;
      return {stretch == Stretch::KeepAspect ? r.position : r.position + (r.size - s) * 0.5f, s};
    }
  }
  return r;
}

void TextureRect::draw(DrawContext& dc) {
  if (!texture.valid()) return;
  Canvas& canvas = dc.canvas;
  const Rect2 src = texture.source(canvas);
  const Color m = color * dc.tint;
  if (stretch != Stretch::Tile) {
    canvas.draw_texture(texture.texture, src, draw_rect(canvas), m, flip_h);
    return;
  }
  const Rect2 r = global_rect();
  // The loops advance by the picture's size, so a zero side would never end them.
  if (src.size.x <= 0 || src.size.y <= 0) return;
  // Across a width of 100, a picture 40 wide is drawn at 0, 40 and 80, the last one cut to 20.
  for (float y = 0; y < r.size.y; y += src.size.y)
    for (float x = 0; x < r.size.x; x += src.size.x) {
      // The last column and row show only the part of the picture that fits.
      const float w = std::min(src.size.x, r.size.x - x), h = std::min(src.size.y, r.size.y - y);
      canvas.draw_texture(texture.texture, {src.position, {w, h}}, {r.position.x + x, r.position.y + y, w, h}, m);
    }
}

}  // namespace eng
