// A text label: one or more rows of text in a rectangle, aligned left, centred or right and top,
// centred or bottom; "\n" breaks rows, and with `autowrap` long text wraps within the width.
// Labels let the pointer through by default, so a caption over a button never takes its presses.
#pragma once
#include <string>
#include <vector>

#include "engine/control.h"
#include "engine/ui/style.h"
#include "engine/ui/text_layout.h"

namespace eng {

class Label : public Control {
 public:
  explicit Label(NodeName name = "Label", std::string text = {});

  std::string text;
  int font_size = 16;
  Color color{1, 1, 1, 1};
  Color outline_color{0, 0, 0, 0};  // alpha 0: no outline
  HAlign h_align = HAlign::Left;
  VAlign v_align = VAlign::Top;
  bool autowrap = false;
  float line_spacing = 2;       // extra pixels between rows
  int visible_characters = -1;  // code points shown from the start; -1 = all
  bool clip_text = false;       // cut rows that fall outside the rectangle

  // The rows as laid out for `canvas` (updated when the text, size or width changed).
  const std::vector<TextRow>& rows(Canvas& canvas);
  // Width of the widest row and height of all rows.
  Vec2 content_size(Canvas& canvas);
  float row_height(Canvas& canvas);

  void draw(DrawContext& dc) override;

 private:
  void layout(Canvas& canvas);

  GlyphWidths widths_;
  std::vector<TextRow> rows_;
  std::string laid_text_;
  float laid_width_ = -1;
  bool laid_wrap_ = false;
  bool laid_once_ = false;
};

}  // namespace eng
