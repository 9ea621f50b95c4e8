/*
 * Draws two kinds of button on top of shared press and toggle logic. BaseButton folds the disabled
 * flag, the pointer state and the toggle state into one DrawMode, and both draw methods pick their
 * look from that value. Button lays an icon and a text side by side on a box and keeps the
 * measured text size between draws; TextureButton paints a single picture chosen through a chain
 * of fallbacks.
 */
#include "engine/ui/button.h"

#include "engine/draw.h"

namespace eng {

BaseButton::BaseButton(NodeName name) : Control(std::move(name)) {
  // Connected first, so the toggle state is already flipped when the owner's handlers run.
  pressed.connect([this] {
    if (toggle_mode) set_pressed(!button_pressed_);
  });
}

void BaseButton::set_pressed(bool on) {
  // Stopping on an unchanged value keeps `toggled` to real changes, and ends the recursion if a
  // handler sets the same state again.
  if (button_pressed_ == on) return;
  button_pressed_ = on;
  toggled.emit(on);
}

BaseButton::DrawMode BaseButton::draw_mode() const {
  if (disabled) return DrawMode::Disabled;
  // Held down with the pointer still on it, or switched on.
  const bool down = (is_pressed() && is_hovered()) || (toggle_mode && button_pressed_);
  // Holding counts as down only under the pointer, so a held button gives HoverPressed; plain
  // Pressed is left for a toggle that is on with the pointer elsewhere.
  if (down) return is_hovered() ? DrawMode::HoverPressed : DrawMode::Pressed;
  return is_hovered() ? DrawMode::Hover : DrawMode::Normal;
}

// --- Button ------------------------------------------------------------------------------------
Button::Button(NodeName name, std::string t) : BaseButton(std::move(name)), text(std::move(t)) {}

void Button::draw(DrawContext& dc) {
  Canvas& canvas = dc.canvas;
  const Rect2 r = global_rect();
  const DrawMode mode = draw_mode();
  const BoxStyle* box = &normal;
  Color fc = font_color;
  switch (mode) {
    case DrawMode::Normal: box = flat ? nullptr : &normal; break;
    case DrawMode::Hover: box = &hover; fc = font_hover_color; break;
    case DrawMode::Pressed:
    case DrawMode::HoverPressed: box = &pressed_box; fc = font_pressed_color; break;
    case DrawMode::Disabled: box = flat ? nullptr : &disabled_box; fc = font_disabled_color; break;
  }
  if (box) draw_box(canvas, r, *box, dc.tint);

  // The text is measured again only when it, the font size or the canvas differs from the last
  // measurement, so callers may assign the public fields directly.
  if (!text.empty() && (measured_text_ != text || measured_size_ != font_size || measured_canvas_ != &canvas)) {
    text_size_ = canvas.measure_text(text, font_size);
    measured_text_ = text;
    measured_size_ = font_size;
    measured_canvas_ = &canvas;
  }
  const Vec2 ts = text.empty() ? Vec2{} : text_size_;
  Vec2 is;
  if (icon.valid()) {
    const Rect2 src = icon.source(canvas);
    is = src.size;
    // An icon taller than the button is scaled down to fit.
    const float room = r.size.y - 2 * padding;
    // With a height of 32 and padding 6 the room is 20, so a 40 by 40 icon becomes 20 by 20.
    if (room > 0 && is.y > room) is = is * (room / is.y);
  }
  const float gap = (icon.valid() && !text.empty()) ? icon_gap : 0;
  const float content_w = is.x + gap + ts.x;
  float x = r.position.x + padding;
  // Centring leaves the padding out: content 60 wide in a button 100 wide starts 20 in, and wider
  // content spills over both sides equally.
  if (text_align == HAlign::Center) x = r.position.x + (r.size.x - content_w) * 0.5f;
  else if (text_align == HAlign::Right) x = r.end().x - padding - content_w;
  if (icon.valid()) {
    const Rect2 dst{x, r.position.y + (r.size.y - is.y) * 0.5f, is.x, is.y};
    Color m = dc.tint;
    if (mode == DrawMode::Disabled) m = m * Color{0.6f, 0.6f, 0.6f, 1};
    canvas.draw_texture(icon.texture, icon.source(canvas), dst, m);
    x += is.x + gap;
  }
  if (!text.empty()) {
    TextStyle st;
    st.size = font_size;
    st.color = fc * dc.tint;
    st.outline = font_outline_color * dc.tint;
    canvas.draw_text({x, r.position.y + (r.size.y - ts.y) * 0.5f}, text, st);
  }
}

// --- TextureButton -----------------------------------------------------------------------------
TextureButton::TextureButton(NodeName name) : BaseButton(std::move(name)) {}

const TextureRegion& TextureButton::current_texture() const {
  const TextureRegion& hover_or_normal = texture_hover.valid() ? texture_hover : texture_normal;
  switch (draw_mode()) {
    case DrawMode::Normal: return texture_normal;
    case DrawMode::Hover: return hover_or_normal;
    case DrawMode::Pressed:
    case DrawMode::HoverPressed: return texture_pressed.valid() ? texture_pressed : hover_or_normal;
    case DrawMode::Disabled: return texture_disabled.valid() ? texture_disabled : texture_normal;
  }
  return texture_normal;
}

void TextureButton::draw(DrawContext& dc) {
  const TextureRegion& t = current_texture();
  if (!t.valid()) return;
  const Rect2 r = global_rect();
  const Rect2 src = t.source(dc.canvas);
  Rect2 dst = r;
  // A picture larger than the rectangle gets a negative offset here and overhangs evenly on
  // opposite sides.
  if (!stretch) dst = {r.position + (r.size - src.size) * 0.5f, src.size};
  dc.canvas.draw_texture(t.texture, src, dst, dc.tint, flip_h);
}

}  // namespace eng
