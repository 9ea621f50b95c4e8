/*
 * Paints boxes and pictures onto a canvas. A box is drawn as picture or fill first and border
 * second, so the border lies on top. Pictures go through the nine-slice routine, which falls back
 * to one stretched draw when no margin is positive.
 */
#include "engine/ui/style.h"

#include <algorithm>

namespace eng {

Rect2 TextureRegion::source(const Canvas& canvas) const {
  // Both sides must be positive for the region to count; otherwise the texture's full size is
  // asked from the canvas.
  if (region.size.x > 0 && region.size.y > 0) return region;
  const Vec2i s = canvas.texture_size(texture);
  return {0, 0, float(s.x), float(s.y)};
}

void draw_nine_slice(Canvas& canvas, const TextureRegion& tex, Rect2 dst, float left, float top, float right,
                     float bottom, Color modulate, bool draw_center) {
  if (!tex.valid() || dst.size.x <= 0 || dst.size.y <= 0) return;
  const Rect2 src = tex.source(canvas);
  if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) {
    if (draw_center) canvas.draw_texture(tex.texture, src, dst, modulate);
    return;
  }
  // A box smaller than its corners shrinks the corners evenly rather than overlapping them.
  const float fx = std::min(1.f, dst.size.x / std::max(1.f, left + right));
  // With margins 10 and 10 in a box 15 high, fy is 0.75: each edge gets 7.5 and the middle
  // nothing. The floor of 1 avoids dividing by zero when both margins are 0.
  const float fy = std::min(1.f, dst.size.y / std::max(1.f, top + bottom));
  // Four cuts per axis bound three columns and three rows. Source cuts keep the full margins; only
  // the destination cuts are scaled.
  const float sx[4] = {src.position.x, src.position.x + left, src.end().x - right, src.end().x};
  const float sy[4] = {src.position.y, src.position.y + top, src.end().y - bottom, src.end().y};
  const float dx[4] = {dst.position.x, dst.position.x + left * fx, dst.end().x - right * fx, dst.end().x};
  const float dy[4] = {dst.position.y, dst.position.y + top * fy, dst.end().y - bottom * fy, dst.end().y};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if (r == 1 && c == 1 && !draw_center) continue;
      const Rect2 s{sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r]};
      const Rect2 d{dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r]};
      // A zero margin makes an empty row or column, and margins larger than the source make a
      // negative middle; neither is drawn.
      if (s.size.x <= 0 || s.size.y <= 0 || d.size.x <= 0 || d.size.y <= 0) continue;
      canvas.draw_texture(tex.texture, s, d, modulate);
    }
}

void draw_box(Canvas& canvas, Rect2 dst, const BoxStyle& style, Color tint) {
  if (style.texture.valid()) {
    draw_nine_slice(canvas, style.texture, dst, style.slice_left, style.slice_top, style.slice_right,
                    style.slice_bottom, style.texture_modulate * tint, style.draw_center);
  } else if (style.bg.a > 0) {
    canvas.draw_rect(dst, style.bg * tint, true);
  }
  if (style.border.a > 0 && style.border_width > 0) {
    const float w = style.border_width;
    const Color c = style.border * tint;
    if (w <= 1) {
      canvas.draw_rect(dst, c, false);
    } else {
      // Thick borders as four filled strips inside the box.
      canvas.draw_rect({dst.position.x, dst.position.y, dst.size.x, w}, c, true);
      canvas.draw_rect({dst.position.x, dst.end().y - w, dst.size.x, w}, c, true);
      // The side strips run between the top and bottom ones, so a translucent border is not
      // blended twice at the corners. A 100 by 50 box with width 3 gets sides 3 by 44.
      canvas.draw_rect({dst.position.x, dst.position.y + w, w, dst.size.y - 2 * w}, c, true);
      canvas.draw_rect({dst.end().x - w, dst.position.y + w, w, dst.size.y - 2 * w}, c, true);
    }
  }
}

}  // namespace eng
