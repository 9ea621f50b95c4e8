// A one-line text box (the rename box above a cultivator's head).
//
// Typed text arrives only as Text events (the platform composes Chinese input through the IME and
// sends the result as text); Key events serve the editing keys alone: Backspace, Delete, Left,
// Right, Home, End and Enter (which fires `text_submitted`). Key events of printable characters are
// ignored, since the same key also arrives as text and would be typed twice.
//
// The caret and `max_length` count characters (code points), so Backspace removes a whole Chinese
// character and a cap of 8 holds 8 of them. Typed text loses its control characters; text that
// would pass `max_length` is cut to fit.
//
// It is a TextTaker: while it holds the focus the tree sends it every key press and typed text, and
// keeps the window's text input on beside it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/control.h"
#include "engine/ui/style.h"
#include "engine/ui/text_layout.h"

namespace eng {

class LineEdit : public Control, public TextTaker {
 public:
  explicit LineEdit(NodeName name = "LineEdit");

  Signal<const std::string&> text_changed;    // after every edit by the player
  Signal<const std::string&> text_submitted;  // Enter

  std::string placeholder;
  int max_length = 0;  // characters; 0 = no cap
  bool editable = true;
  int font_size = 16;
  HAlign align = HAlign::Left;
  float padding = 4;
  Color font_color{1, 1, 1, 1};
  Color placeholder_color{1, 1, 1, 0.45f};
  Color caret_color{1, 1, 1, 0.9f};
  Color font_outline_color{0, 0, 0, 0};
  BoxStyle normal = BoxStyle::filled(Color::rgba8(20, 22, 28, 200), Color::rgba8(110, 120, 140));
  BoxStyle focus = BoxStyle::filled(Color::rgba8(25, 28, 36, 230), Color::rgba8(220, 200, 140));

  const std::string& text() const { return text_; }
  // Replaces the text (cut to max_length), caret at the end; fires nothing.
  void set_text(std::string_view t);
  void clear() { set_text({}); }
  // Caret position in characters.
  size_t caret() const { return caret_; }
  void set_caret(size_t chars);
  size_t length() const { return length_; }
  // Types `t` at the caret as the player would (cleaned, capped); fires text_changed if anything
  // changed.
  void insert_text(std::string_view t);

  void grab_focus();
  void release_focus();

  void gui_input(InputEvent& ev) override;
  void text_input(InputEvent& ev) override;
  Rect2 text_rect() const override { return global_rect(); }
  void draw(DrawContext& dc) override;

 private:
  size_t caret_byte() const;
  void edited();

  std::string text_;
  size_t caret_ = 0;   // in characters
  size_t length_ = 0;  // characters in text_
  float scroll_x_ = 0; // how far the text is shifted left to keep the caret in view
  // Caret x positions (relative to the text start) from the last draw, for placing the caret by
  // pointer; stale once the text changed after that draw.
  std::vector<float> stops_;
  std::string stops_text_;
  GlyphWidths widths_;
};

}  // namespace eng
