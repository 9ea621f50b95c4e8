/*
 * Lays text out into rows and draws them aligned inside the control's rectangle. The public
 * methods and draw go through layout or the width cache first, so callers never have to request a
 * refresh; layout compares its inputs with those of the last run and wraps again only on a
 * difference. Draw then walks the rows from the top, spending the visible character budget as it
 * goes.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cstdint>

#include "engine/draw.h"
#include "engine/utf8.h"

namespace eng {

Label::Label(NodeName name, std::string t) : Control(std::move(name)), text(std::move(t)) {
  mouse_filter = MouseFilter::Ignore;
}

void Label::layout(Canvas& canvas) {
  // Compared before `use` below, which points the widths at the new canvas and size and would hide
  // the change.
  const bool canvas_changed = widths_.canvas() != &canvas || widths_.size() != font_size;
  widths_.use(canvas, font_size);
  // Without autowrap the width is passed as 0, so resizing the label then causes no new layout.
  const float w = autowrap ? rect.size.x : 0;
  if (laid_once_ && !canvas_changed && laid_wrap_ == autowrap && laid_width_ == w && laid_text_ == text) return;
  wrap_text(text, w, widths_, rows_);
  laid_text_ = text;
  laid_width_ = w;
  laid_wrap_ = autowrap;
  laid_once_ = true;
}

const std::vector<TextRow>& Label::rows(Canvas& canvas) {
  layout(canvas);
  return rows_;
}

float Label::row_height(Canvas& canvas) {
  widths_.use(canvas, font_size);
  return widths_.line_height() + line_spacing;
}

Vec2 Label::content_size(Canvas& canvas) {
  layout(canvas);
  float w = 0;
  for (const auto& r : rows_) w = std::max(w, r.width);
  const float rh = row_height(canvas);
  // Spacing lies only between rows: three rows of line height 20 and spacing 2 give 22 * 3 - 2 =
  // 64.
  return {w, text.empty() ? 0.f : rh * float(rows_.size()) - line_spacing};
}

void Label::draw(DrawContext& dc) {
  if (text.empty() || visible_characters == 0) return;
  Canvas& canvas = dc.canvas;
  layout(canvas);
  const Rect2 r = global_rect();
  const float rh = row_height(canvas);
  const float total = rh * float(rows_.size()) - line_spacing;
  float y = r.position.y;
  if (v_align == VAlign::Center) y += (r.size.y - total) * 0.5f;
  else if (v_align == VAlign::Bottom) y += r.size.y - total;

  TextStyle style;
  style.size = font_size;
  style.color = color * dc.tint;
  style.outline = outline_color * dc.tint;
  if (clip_text) canvas.set_clip(r);
  size_t left = visible_characters < 0 ? SIZE_MAX : size_t(visible_characters);
  const std::string_view all(text);
  for (const auto& row : rows_) {
    if (left == 0) break;
    std::string_view s = all.substr(row.begin, row.end - row.begin);
    if (left != SIZE_MAX) {
      // With 8 visible characters and rows of 5 and 7, the first row is whole and the second shows
      // 3. Rows skipped by clipping still use up their share, so the count does not depend on
      // position.
      const size_t n = utf8::length(s);
      if (n > left) {
        s = utf8::truncate(s, left);
        left = 0;
      } else {
        left -= n;
      }
    }
    const bool off = clip_text && (y + rh < r.position.y || y > r.end().y);
    if (!s.empty() && !off) {
      // Aligned by the full row, so a label revealing itself character by character does not jitter.
      float x = r.position.x;
      if (h_align == HAlign::Center) x += (r.size.x - row.width) * 0.5f;
      else if (h_align == HAlign::Right) x += r.size.x - row.width;
      canvas.draw_text({x, y}, s, style);
    }
    y += rh;
  }
  if (clip_text) canvas.set_clip({});
}

}  // namespace eng
