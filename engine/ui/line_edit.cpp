/*
 * Edits one line of UTF-8 text and draws it with a caret and horizontal scrolling. The caret and
 * length are kept in characters while the string is edited in bytes, so each edit converts the
 * caret to a byte offset first and then updates text, caret and length together. Draw records the
 * x of every character boundary, and a later pointer press in gui_input uses that record to place
 * the caret. Draw also settles the scroll offset, so moving the caret elsewhere needs no scrolling
 * code.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/draw.h"
#include "engine/tree.h"
#include "engine/utf8.h"

namespace eng {

LineEdit::LineEdit(NodeName name) : Control(std::move(name)) { focusable = true; }

void LineEdit::set_text(std::string_view t) {
  std::string clean = utf8::remove_controls(t);
  // Truncation works on whole characters, so the resize never cuts through a multi-byte sequence.
  if (max_length > 0) clean.resize(utf8::truncate(clean, size_t(max_length)).size());
  text_ = std::move(clean);
  length_ = utf8::length(text_);
  caret_ = length_;
}

// Clamping keeps the invariant caret_ <= length_, which the editing keys and the byte conversion
// rely on.
void LineEdit::set_caret(size_t chars) { caret_ = std::min(chars, length_); }

size_t LineEdit::caret_byte() const { return utf8::offset_of(text_, caret_); }

void LineEdit::edited() { text_changed.emit(text_); }

void LineEdit::insert_text(std::string_view t) {
  std::string add = utf8::remove_controls(t);
  size_t n = utf8::length(add);
  if (max_length > 0) {
    // The comparison keeps the unsigned subtraction from wrapping if `max_length` was lowered
    // below the current length. With a cap of 8 and 6 characters present, typing 5 leaves room for
    // 2.
    const size_t room = size_t(max_length) > length_ ? size_t(max_length) - length_ : 0;
    if (n > room) {
      add.resize(utf8::truncate(add, room).size());
      n = room;
    }
  }
  if (n == 0) return;
  // The byte offset must be taken before the caret moves, as it refers to the text without the
  // addition.
  text_.insert(caret_byte(), add);
  length_ += n;
  caret_ += n;
  edited();
}

void LineEdit::grab_focus() {
  if (tree()) tree()->set_focus(this);
}

void LineEdit::release_focus() {
  // The focus is dropped only if this box holds it, so the call cannot take it from another
  // control.
  if (has_focus()) tree()->set_focus(nullptr);
}

void LineEdit::text_input(InputEvent& ev) {
  using T = InputEvent::Type;
  // A disabled box takes no typing, even if it still holds the focus.
  if (disabled) return;
  if (ev.type == T::Text) {
    if (editable) insert_text(ev.text);
    // Text is consumed even in a read-only box, so it does not go on to act elsewhere.
    ev.handled = true;
    return;
  }
  if (ev.type != T::Key || !ev.pressed) return;
  bool used = true;
  switch (ev.key) {
    case Key::Backspace:
      if (editable && caret_ > 0) {
        // Both byte bounds are found before the counters change. For a three-byte character the
        // erase removes 3 bytes, while caret and length each drop by 1.
        const size_t end = caret_byte();
        const size_t begin = utf8::prev(text_, end);
        text_.erase(begin, end - begin);
        --caret_;
        --length_;
        edited();
      }
      break;
    case Key::Delete:
      if (editable && caret_ < length_) {
        const size_t begin = caret_byte();
        text_.erase(begin, utf8::next(text_, begin) - begin);
        --length_;
        edited();
      }
      break;
    case Key::Left: if (caret_ > 0) --caret_; break;
    case Key::Right: if (caret_ < length_) ++caret_; break;
    case Key::Home: caret_ = 0; break;
    case Key::End: caret_ = length_; break;
    case Key::Enter: text_submitted.emit(text_); break;
    default: used = false;  // printable keys come again as Text
  }
  // Editing keys count as used even when they change nothing, such as Left at the start or
  // Backspace in a read-only box.
  if (used) ev.handled = true;
}

void LineEdit::gui_input(InputEvent& ev) {
  using T = InputEvent::Type;
  // Keys and text come through text_input while the box holds the focus.
  if (ev.type == T::Text || ev.type == T::Key || ev.type == T::Compose) return;
  // A press places the caret at the nearest character boundary, if the last draw shows this text.
  const bool press = (ev.type == T::MouseButton && ev.button == MouseButton::Left) || ev.type == T::Touch;
  if (press && ev.pressed && !disabled && !stops_.empty() && stops_text_ == text_) {
    const Rect2 r = global_rect();
    const float x = ev.position.x - (r.position.x + padding) + scroll_x_;
    size_t best = 0;
    // The strict comparison leaves a press exactly midway between two boundaries at the left one.
    for (size_t i = 1; i < stops_.size(); ++i)
      if (std::abs(stops_[i] - x) < std::abs(stops_[best] - x)) best = i;
    caret_ = std::min(best, length_);
  }
  Control::gui_input(ev);
}

void LineEdit::draw(DrawContext& dc) {
  Canvas& canvas = dc.canvas;
  const Rect2 r = global_rect();
  const bool focused = has_focus();
  draw_box(canvas, r, focused ? focus : normal, dc.tint);
  widths_.use(canvas, font_size);

  // Caret stops: x of every boundary between characters.
  if (stops_text_ != text_ || stops_.size() != length_ + 1) {
    // There is one stop more than there are characters: widths 8 and 9 give 0, 8, 17. Empty text
    // still gets the single stop 0, which the `back()` below needs.
    stops_.assign(1, 0.f);
    for (size_t i = 0; i < text_.size();) stops_.push_back(stops_.back() + widths_.width(utf8::decode(text_, i)));
    stops_text_ = text_;
  }
  const float inner_w = std::max(0.f, r.size.x - 2 * padding);
  const float text_w = stops_.back();
  const float caret_x = stops_[std::min(caret_, stops_.size() - 1)];
  // Keep the caret in view; a short text sits where its alignment puts it.
  float align_x = 0;
  if (text_w <= inner_w) {
    scroll_x_ = 0;
    if (align == HAlign::Center) align_x = (inner_w - text_w) * 0.5f;
    else if (align == HAlign::Right) align_x = inner_w - text_w;
  } else {
    // The bounds are the smallest and largest shifts that show the caret without a gap after the
    // text. For text 300 wide, 100 of room and the caret at 180 they are 80 and 180, so a scroll
    // of 0 becomes 80 and one of 150 stays.
    scroll_x_ = std::clamp(scroll_x_, std::max(0.f, caret_x - inner_w), std::min(caret_x, text_w - inner_w));
  }
  const float lh = widths_.line_height();
  const float ty = r.position.y + (r.size.y - lh) * 0.5f;
  const float tx = r.position.x + padding + align_x - scroll_x_;

  TextStyle st;
  st.size = font_size;
  st.outline = font_outline_color * dc.tint;
  canvas.set_clip(r);
  if (!text_.empty()) {
    st.color = font_color * dc.tint;
    canvas.draw_text({tx, ty}, text_, st);
  } else if (!placeholder.empty() && !focused) {
    st.color = placeholder_color * dc.tint;
    float px = r.position.x + padding;
    if (align != HAlign::Left) {
      // The placeholder is aligned by its own width, because `align_x` was worked out for the
      // empty text.
      const float pw = widths_.width(placeholder);
      px += align == HAlign::Center ? (inner_w - pw) * 0.5f : inner_w - pw;
    }
    canvas.draw_text({px, ty}, placeholder, st);
  }
  if (focused && editable) canvas.draw_rect({tx + caret_x, ty, 1.5f, lh}, caret_color * dc.tint, true);
  canvas.set_clip({});
}

}  // namespace eng
