/*
 * Keeps a list of text lines, wraps them lazily and draws the rows that cross the view. Adding or
 * clearing lines only marks the layout as out of date; layout wraps what is new, rebuilds the
 * table of first rows and settles the scroll offset, in that order, since each step needs the one
 * before. Draw runs layout first and then uses the table to go from a pixel offset to a row and
 * from there to its line. Two flags govern following: `following_` is the caller's wish, `stick_`
 * whether the view is at the end now.
 */
#include "engine/ui/rich_text_label.h"

#include <algorithm>
#include <cmath>

#include "engine/draw.h"

namespace eng {

RichTextLabel::RichTextLabel(NodeName name) : Control(std::move(name)) {
  // An estimate until the first layout measures the font. It must not be zero, because layout
  // divides by the old row height.
  row_h_ = float(font_size) + line_spacing;
}

void RichTextLabel::add_line(std::string text, std::optional<Color> color) {
  lines_.push_back({std::move(text), color, {}});
  if (max_lines > 0 && lines_.size() > max_lines) {
    const size_t drop = lines_.size() - max_lines;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    // The wrapped lines are a prefix of the list, so removing from the front shortens that prefix:
    // 100 wrapped lines less 1 dropped leaves 99. If more were dropped than were wrapped, none
    // remain.
    wrapped_ = wrapped_ > drop ? wrapped_ - drop : 0;
    // The view stays on the same text while old lines leave from above.
    if (!first_row_.empty() && drop < first_row_.size()) offset_ -= float(first_row_[drop]) * row_h_;
    offset_ = std::max(0.f, offset_);
  }
  prefix_dirty_ = true;
}

void RichTextLabel::set_text(std::string_view text) {
  clear();
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    // A trailing newline yields a last empty line, so "a\n" becomes two lines and `text()` gives
    // the same string back.
    add_line(std::string(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start)));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  if (text.empty()) clear();  // an empty text is no line at all, not one empty line
}

void RichTextLabel::clear() {
  lines_.clear();
  first_row_.clear();
  wrapped_ = 0;
  prefix_dirty_ = true;
  offset_ = 0;
  max_scroll_ = 0;
  pending_line_.reset();
  // An emptied log counts as being at its end, so following resumes with the next lines.
  stick_ = true;
}

std::string RichTextLabel::text() const {
  std::string s;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) s += '\n';
    s += lines_[i].text;
  }
  return s;
}

void RichTextLabel::set_scroll_following(bool on) {
  following_ = on;
  if (on) stick_ = true;
}

// Only remembered here, because the line's row is unknown until everything before it has been
// wrapped.
void RichTextLabel::scroll_to_line(size_t i) { pending_line_ = i; }

void RichTextLabel::scroll_to_end() {
  pending_line_.reset();
  // This is the end as of the last layout; lines added since are reached by the next layout only
  // when following is on.
  offset_ = max_scroll_;
  stick_ = true;
}

void RichTextLabel::scroll_by(float px) {
  if (px == 0) return;
  offset_ += px;
  if (laid_out_) clamp_offset();
  else offset_ = std::max(0.f, offset_);  // the end is not known before the first layout
  // The half pixel of tolerance lets a view that rounding left just short of the end still count
  // as at the end.
  stick_ = offset_ >= max_scroll_ - 0.5f;
}

void RichTextLabel::clamp_offset() { offset_ = std::clamp(offset_, 0.f, std::max(0.f, max_scroll_)); }

void RichTextLabel::layout(Canvas& canvas) {
  // Rows wrapped with another canvas's or size's widths are wrapped again.
  const bool new_metrics = widths_.canvas() != &canvas || wrap_size_ != font_size;
  widths_.use(canvas, font_size);
  // Room for the scroll bar is set aside even when the content fits, so the wrap width does not
  // change once the bar appears. The floor of 1 keeps the width positive in a very narrow control.
  const float w = std::max(1.f, rect.size.x - (scrollbar_color.a > 0 ? scrollbar_width + 2 : 0));
  if (w != wrap_width_ || new_metrics) {
    wrap_width_ = w;
    wrap_size_ = font_size;
    wrapped_ = 0;
  }
  laid_out_ = true;
  const float old_row_h = row_h_;
  row_h_ = widths_.line_height() + line_spacing;
  // The offset is carried over in rows: 180 pixels at height 18 is row 10, which at height 22 lies
  // at 220.
  if (old_row_h != row_h_) offset_ = offset_ / old_row_h * row_h_;
  if (wrapped_ < lines_.size()) {
    // Starting at `wrapped_` means a new line costs one wrap, however long the log is.
    for (size_t i = wrapped_; i < lines_.size(); ++i) wrap_text(lines_[i].text, wrap_width_, widths_, lines_[i].rows);
    wrapped_ = lines_.size();
    prefix_dirty_ = true;
  }
  // Running totals: lines of 1, 3 and 2 rows give 0, 1, 4, 6, the last entry being the row count.
  if (prefix_dirty_) {
    first_row_.resize(lines_.size() + 1);
    uint32_t acc = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
      first_row_[i] = acc;
      acc += static_cast<uint32_t>(lines_[i].rows.size());
    }
    first_row_[lines_.size()] = acc;
    prefix_dirty_ = false;
  }
  max_scroll_ = std::max(0.f, content_height() - rect.size.y);
  if (pending_line_) {
    // An index past the end picks the table's closing entry, and the clamp below turns that into
    // the end of the content.
    const size_t l = std::min(*pending_line_, lines_.size());
    offset_ = float(first_row_[l]) * row_h_;
    pending_line_.reset();
    clamp_offset();
    stick_ = offset_ >= max_scroll_ - 0.5f;
  } else if (following_ && stick_) {
    offset_ = max_scroll_;
  }
  // Needed on every path, since the content may have shrunk or the view grown since the offset was
  // set.
  clamp_offset();
}

size_t RichTextLabel::line_of_row(size_t row) const {
  // The last line whose first row is at or before `row`.
  auto it = std::upper_bound(first_row_.begin(), first_row_.end() - 1, static_cast<uint32_t>(row));
  return static_cast<size_t>(it - first_row_.begin()) - 1;
}

size_t RichTextLabel::first_visible_line() const {
  // Lines added since the last layout make the table's size differ, and the answer is then 0
  // rather than one read from an outdated table.
  if (lines_.empty() || first_row_.size() != lines_.size() + 1 || row_count() == 0) return 0;
  const size_t row = std::min(row_count() - 1, static_cast<size_t>(offset_ / row_h_));
  return line_of_row(row);
}

void RichTextLabel::draw(DrawContext& dc) {
  Canvas& canvas = dc.canvas;
  layout(canvas);
  drawn_rows_ = 0;
  const Rect2 r = global_rect();
  if (!background.empty()) draw_box(canvas, r, background, dc.tint);
  const size_t total = row_count();
  if (total == 0 || r.size.y <= 0) return;
  const size_t first = std::min(total, static_cast<size_t>(std::floor(offset_ / row_h_)));
  // Rounding outwards includes rows that are partly in view: offset 50, row height 20 and view
  // height 100 give rows 2 to 7.
  const size_t last = std::min(total, static_cast<size_t>(std::ceil((offset_ + r.size.y) / row_h_)));
  canvas.set_clip(r);
  TextStyle style;
  style.size = font_size;
  style.outline = outline_color * dc.tint;
  // One search finds the starting line; after that the line index only moves forward with the
  // rows.
  size_t l = line_of_row(first);
  for (size_t row = first; row < last; ++row) {
    while (first_row_[l + 1] <= row) ++l;
    const Line& line = lines_[l];
    const TextRow& tr = line.rows[row - first_row_[l]];
    if (tr.end > tr.begin) {
      style.color = line.color.value_or(default_color) * dc.tint;
      const float y = r.position.y + float(row) * row_h_ - offset_;
      canvas.draw_text({r.position.x, y}, std::string_view(line.text).substr(tr.begin, tr.end - tr.begin), style);
      ++drawn_rows_;
    }
  }
  if (scrollbar_color.a > 0 && max_scroll_ > 0) {
    const float content = content_height();
    // The thumb's share of the view equals the view's share of the content: 100 of 400 gives 25,
    // with 12 as the least. At half the scroll range its top is then at 75 * 0.5 = 37.5.
    const float thumb = std::max(12.f, r.size.y * r.size.y / content);
    const float y = r.position.y + (r.size.y - thumb) * (offset_ / max_scroll_);
    canvas.draw_rect({r.end().x - scrollbar_width, y, scrollbar_width, thumb}, scrollbar_color * dc.tint, true);
  }
  canvas.set_clip({});
}

void RichTextLabel::gui_input(InputEvent& ev) {
  using T = InputEvent::Type;
  if (scroll_active && !disabled) {
    if (ev.type == T::MouseButton && ev.pressed &&
        (ev.button == MouseButton::WheelUp || ev.button == MouseButton::WheelDown)) {
      scroll_by((ev.button == MouseButton::WheelUp ? -1.f : 1.f) * wheel_rows * row_h_);
      ev.handled = true;
      return;
    }
    if ((ev.type == T::MouseMotion && is_pressed()) || ev.type == T::Drag) {
      // Negated so that the text moves with the pointer: dragging down lowers the offset and
      // brings earlier lines into view.
      scroll_by(-ev.relative.y);
      ev.handled = true;
      return;
    }
  }
  Control::gui_input(ev);
}

}  // namespace eng
