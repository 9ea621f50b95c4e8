// Laying text out in rows for the labels: widths per character (measured once per font size and
// kept), line breaks at blanks between words and between any two Chinese characters, and forced
// breaks inside a word longer than the row.
//
// Row widths are the sum of the characters' own widths (kerning ignored): exact enough to wrap,
// and it lets a long log be wrapped with one measurement per distinct character instead of one per
// candidate row.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"

namespace eng {

// One row: bytes [begin, end) of the source text, and its width in pixels.
struct TextRow {
  uint32_t begin = 0, end = 0;
  float width = 0;
};

// Character widths for one canvas and one font size; measuring happens on first use.
class GlyphWidths {
 public:
  // Forgets the widths when the canvas or the size differ from the last call.
  void use(Canvas& canvas, int size);
  float width(char32_t cp);
  float width(std::string_view utf8);
  // Height of one row of text (without extra spacing).
  float line_height();
  int size() const { return size_; }
  Canvas* canvas() const { return canvas_; }

 private:
  Canvas* canvas_ = nullptr;
  int size_ = 0;
  float line_height_ = -1;
  std::array<float, 128> ascii_{};
  bool ascii_known_ = false;
  std::unordered_map<char32_t, float> other_;
};

// Whether a row may end between `a` and `b` (two non-blank characters): around Chinese, Japanese
// and Korean characters it may, except before closing and after opening punctuation.
bool can_break_between(char32_t a, char32_t b);

// Rows of `text`; "\n" always starts a new row. max_width <= 0: no wrapping. Blanks at a wrap hang
// past the row's end and are not carried to the next row. An empty text gives one empty row.
void wrap_text(std::string_view text, float max_width, GlyphWidths& widths, std::vector<TextRow>& out);

}  // namespace eng
