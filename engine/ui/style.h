// How the controls look: a box is either a filled rectangle with an optional border, or a picture
// stretched over the control, optionally as a 9-slice (corners kept at their size, edges and middle
// stretched), so a framed panel keeps crisp corners at any size.
#pragma once
#include "engine/canvas.h"
#include "engine/math.h"

namespace eng {

// A picture or a part of one; an empty region means the whole texture.
struct TextureRegion {
  TextureId texture = kNoTexture;
  Rect2 region;

  bool valid() const { return texture != kNoTexture; }
  Rect2 source(const Canvas& canvas) const;
};

struct BoxStyle {
  Color bg{0, 0, 0, 0};          // alpha 0: no fill
  Color border{0, 0, 0, 0};      // alpha 0: no border
  float border_width = 1;
  // A picture in place of the fill (the border is still drawn over it when visible).
  TextureRegion texture;
  Color texture_modulate{1, 1, 1, 1};
  // 9-slice margins in texture pixels; all zero: the picture is simply stretched.
  float slice_left = 0, slice_top = 0, slice_right = 0, slice_bottom = 0;
  bool draw_center = true;

  static BoxStyle filled(Color bg, Color border = {0, 0, 0, 0}, float border_width = 1) {
    BoxStyle s;
    s.bg = bg;
    s.border = border;
    s.border_width = border_width;
    return s;
  }
  static BoxStyle picture(TextureRegion tex, float slice = 0) {
    BoxStyle s;
    s.texture = tex;
    s.slice_left = s.slice_top = s.slice_right = s.slice_bottom = slice;
    return s;
  }
  bool empty() const { return bg.a <= 0 && border.a <= 0 && !texture.valid(); }
};

// Draws `style` over `dst` (screen pixels), every colour times `tint`.
void draw_box(Canvas& canvas, Rect2 dst, const BoxStyle& style, Color tint);
// A picture into `dst`, 9-sliced when any margin is set.
void draw_nine_slice(Canvas& canvas, const TextureRegion& tex, Rect2 dst, float left, float top, float right,
                     float bottom, Color modulate, bool draw_center = true);

// The text alignments shared by labels, buttons and text boxes.
enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Center, Bottom };

}  // namespace eng
