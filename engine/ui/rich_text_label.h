// A log of text lines, each with its own colour if it likes, wrapped to the width and scrolled by
// the wheel or by dragging (mouse or finger). Built for long logs: a line is wrapped once (again
// only when the width or the font size changes), and a draw touches only the rows in view, so a
// thousand lines cost what a screenful costs.
//
// With `set_scroll_following(true)` the view keeps to the end as lines arrive; scrolling up
// lets the player read in peace, and scrolling back to the end follows again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control.h"
#include "engine/ui/style.h"
#include "engine/ui/text_layout.h"

namespace eng {

class RichTextLabel : public Control {
 public:
  explicit RichTextLabel(NodeName name = "RichTextLabel");

  int font_size = 16;
  Color default_color{1, 1, 1, 1};
  Color outline_color{0, 0, 0, 0};
  float line_spacing = 2;  // extra pixels between rows
  float wheel_rows = 3;    // rows per wheel notch
  bool scroll_active = true;
  size_t max_lines = 0;    // 0: no limit; otherwise the oldest lines go first
  BoxStyle background;     // empty by default
  Color scrollbar_color{1, 1, 1, 0.35f};  // alpha 0: no scroll bar
  float scrollbar_width = 4;

  // --- content
  void add_line(std::string text, std::optional<Color> color = std::nullopt);
  // Replaces everything with the lines of `text` ("\n" separates lines).
  void set_text(std::string_view text);
  void clear();
  size_t line_count() const { return lines_.size(); }
  const std::string& line(size_t i) const { return lines_[i].text; }
  // All lines joined with "\n".
  std::string text() const;

  // --- scrolling (pixels from the top of the content)
  void set_scroll_following(bool on);
  bool is_scroll_following() const { return following_; }
  // Puts line `i` at the top of the view (as far as the content allows). Takes effect at the next
  // layout, which every draw does.
  void scroll_to_line(size_t i);
  void scroll_to_end();
  void scroll_by(float pixels);
  float scroll_offset() const { return offset_; }
  float max_scroll() const { return max_scroll_; }

  // --- layout (done by draw; callable before, e.g. to ask what is in view)
  void layout(Canvas& canvas);
  float row_height() const { return row_h_; }
  size_t row_count() const { return first_row_.empty() ? 0 : first_row_.back(); }
  float content_height() const { return float(row_count()) * row_h_; }
  size_t first_visible_line() const;
  // How many rows the last draw drew.
  size_t drawn_rows() const { return drawn_rows_; }

  void draw(DrawContext& dc) override;
  void gui_input(InputEvent& ev) override;

 private:
  struct Line {
    std::string text;
    std::optional<Color> color;
    std::vector<TextRow> rows;
  };
  size_t line_of_row(size_t row) const;
  void clamp_offset();

  std::vector<Line> lines_;
  std::vector<uint32_t> first_row_;  // first_row_[i]: first row of line i; one more entry for the end
  size_t wrapped_ = 0;               // lines [0, wrapped_) are wrapped for the current width
  bool prefix_dirty_ = true;
  GlyphWidths widths_;
  float wrap_width_ = -1;
  int wrap_size_ = 0;
  float row_h_ = 18;
  float offset_ = 0, max_scroll_ = 0;
  bool following_ = false, stick_ = true, laid_out_ = false;
  std::optional<size_t> pending_line_;
  size_t drawn_rows_ = 0;
};

}  // namespace eng
