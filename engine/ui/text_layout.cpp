/*
 * Measures characters through a canvas, caches their widths, and uses them to cut text into rows
 * of byte offsets. The cache must be given a canvas and size before wrapping, since widths are 0
 * without a canvas. Wrapping walks the text once, remembering the latest place a row may end, and
 * goes back to it when a character does not fit.
 */
#include "engine/ui/text_layout.h"

#include <cmath>

#include "engine/utf8.h"

namespace eng {

void GlyphWidths::use(Canvas& canvas, int size) {
  if (canvas_ == &canvas && size_ == size) return;
  canvas_ = &canvas;
  size_ = size;
  line_height_ = -1;
  // Clearing the flag is enough: the table is refilled with -1, meaning not yet measured, at the
  // next ASCII lookup.
  ascii_known_ = false;
  other_.clear();
}

float GlyphWidths::width(char32_t cp) {
  if (!canvas_) return 0;
  if (cp < 0x20 && cp != '\t') return 0;
  if (cp < 128) {
    if (!ascii_known_) {
      ascii_.fill(-1);
      ascii_known_ = true;
    }
    float& w = ascii_[cp];
    if (w < 0) {
      if (cp == '\t') {
        // A tab is four spaces wide. The nested call fills another slot of the same fixed array,
        // so the reference w stays valid.
        w = 4 * width(char32_t(' '));
      } else {
        const char c = static_cast<char>(cp);
        w = canvas_->measure_text(std::string_view(&c, 1), size_).x;
      }
    }
    return w;
  }
  auto it = other_.find(cp);
  if (it != other_.end()) return it->second;
  const float w = canvas_->measure_text(utf8::encode(cp), size_).x;
  other_.emplace(cp, w);
  return w;
}

float GlyphWidths::width(std::string_view s) {
  float w = 0;
  // decode moves i on by at least one byte even for malformed input, so the loop ends.
  for (size_t i = 0; i < s.size();) w += width(utf8::decode(s, i));
  return w;
}

float GlyphWidths::line_height() {
  if (!canvas_) return float(size_);
  if (line_height_ < 0) line_height_ = std::max(float(size_), canvas_->measure_text("国Ag", size_).y);
  return line_height_;
}

namespace {
bool is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}
// Punctuation that must not begin a row.
bool is_closing(char32_t c) {
  switch (c) {
    case U'，': case U'。': case U'、': case U'；': case U'：': case U'？': case U'！': case U'」': case U'』':
    case U'）': case U'》': case U'〉': case U'】': case U'〕': case U'…': case U'～': case U'·':
    case U'”': case U'’': case ',': case '.': case ';': case ':': case '?': case '!': case ')': case ']':
    case '}': case '%':
      return true;
    default:
      return false;
  }
}
// Punctuation that must not end a row.
bool is_opening(char32_t c) {
  switch (c) {
    case U'「': case U'『': case U'（': case U'《': case U'〈': case U'【': case U'〔': case U'“': case U'‘':
    case '(': case '[': case '{':
      return true;
    default:
      return false;
  }
}
bool is_break_space(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
}  // namespace

// One wide neighbour is enough: a row may end between "a" and "国", but not inside "ab" or before
// the stop in "国。".
bool can_break_between(char32_t a, char32_t b) {
  if (!is_wide(a) && !is_wide(b)) return false;
  return !is_closing(b) && !is_opening(a);
}

void wrap_text(std::string_view s, float max_w, GlyphWidths& widths, std::vector<TextRow>& out) {
  out.clear();
  constexpr size_t npos = ~size_t(0);
  size_t row_begin = 0;
  float row_w = 0;
  size_t brk = npos, brk_next = 0;  // a row may end at `brk`; the next one would start at `brk_next`
  float brk_w = 0;
  char32_t prev_cp = 0;
  auto push = [&](size_t b, size_t e, float w) {
    out.push_back({static_cast<uint32_t>(b), static_cast<uint32_t>(e), w});
  };
  for (size_t i = 0; i < s.size();) {
    size_t j = i;
    const char32_t cp = utf8::decode(s, j);
    if (cp == '\n') {
      push(row_begin, i, row_w);
      row_begin = j;
      row_w = 0;
      brk = npos;
      prev_cp = 0;
      i = j;
      continue;
    }
    const float cw = widths.width(cp);
    if (is_break_space(cp)) {
      // A run of blanks is one break opportunity; blanks never force a wrap, they hang.
      if (brk == npos || brk_next != i) {
        brk = i;
        brk_w = row_w;
      }
      // For "ab  cd" brk stays at 2, the first blank, while brk_next moves on to 4.
      brk_next = j;
      row_w += cw;
      prev_cp = cp;
      i = j;
      continue;
    }
    // The break before this character counts already when it is the one that overflows.
    if (i > row_begin && prev_cp && !is_break_space(prev_cp) && can_break_between(prev_cp, cp)) {
      brk = i;
      brk_next = i;
      brk_w = row_w;
    }
    // Requiring i > row_begin gives each wrapped row at least one character, so one wider than
    // max_w cannot loop forever.
    if (max_w > 0 && row_w + cw > max_w && i > row_begin) {
      if (brk != npos && brk > row_begin) {
        push(row_begin, brk, brk_w);
        row_begin = brk_next;
        // Characters after the break were already passed and must count in the new row. With 10
        // pixels per character and max_w 45, "ab cd" overflows at "d": "ab" is pushed with width
        // 20, and the new row starts at 10 for "c".
        row_w = widths.width(s.substr(row_begin, i - row_begin));
      } else {
        push(row_begin, i, row_w);
        row_begin = i;
        row_w = 0;
      }
      // The old break lies in a finished row and must not be used again.
      brk = npos;
      continue;  // look at this character again against the new row
    }
    row_w += cw;
    prev_cp = cp;
    i = j;
  }
  // Pushed unconditionally, so empty text or a final newline still gives an empty last row.
  // Trailing blanks count in this width, unlike at a wrap.
  push(row_begin, s.size(), row_w);
}

}  // namespace eng
