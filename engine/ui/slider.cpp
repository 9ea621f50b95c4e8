/*
 * Turns presses, drags, the wheel and arrow keys into a value on a step grid, and paints the track
 * and grabber from that value. Both setters and the pointer mapping share one rounding routine.
 * Pointer mapping and drawing use the same inset at both ends, so the grabber stays under the
 * pointer up to rounding.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/draw.h"

namespace eng {

HSlider::HSlider(NodeName name) : Control(std::move(name)) { focusable = true; }

// The grid starts at min_value, not at zero: with min 5 and step 10, 17 becomes 15. Clamping comes
// last, so an end off the grid stays reachable: in 0..25 with step 10, 25 rounds to 30 and is cut
// back to 25. The ends are sorted first because std::clamp needs lo <= hi.
double HSlider::snap(double v) const {
  const double lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  if (std::isnan(v)) v = lo;
  if (step > 0) v = min_value + std::round((v - min_value) / step) * step;
  return std::clamp(v, lo, hi);
}

void HSlider::set_value_no_signal(double v) { value_ = snap(v); }

void HSlider::set_value(double v) {
  // Comparing after snapping keeps a drag within one step silent.
  const double nv = snap(v);
  if (nv == value_) return;
  value_ = nv;
  value_changed.emit(value_);
}

double HSlider::ratio() const {
  const double range = max_value - min_value;
  // A reversed range works too, as both differences are negative: min 100, max 0, value 25 gives
  // 0.75.
  return range != 0 ? std::clamp((value_ - min_value) / range, 0.0, 1.0) : 0.0;
}

double HSlider::value_at(float screen_x) const {
  // The grabber's centre travels between half a grabber from either end.
  const Rect2 r = global_rect();
  // Capping the inset leaves no span when the slider is narrower than its grabber, which then
  // yields min_value. At width 112 with a 12 pixel grabber, the span is 100.
  const float half = std::min(grabber_size.x * 0.5f, r.size.x * 0.5f);
  const float span = r.size.x - 2 * half;
  const double t = span > 0 ? std::clamp(double(screen_x - r.position.x - half) / span, 0.0, 1.0) : 0.0;
  return snap(min_value + t * (max_value - min_value));
}

void HSlider::gui_input(InputEvent& ev) {
  using T = InputEvent::Type;
  if (!disabled && editable) {
    const bool button = ev.type == T::MouseButton || ev.type == T::Touch;
    if (button && ev.pressed && scrollable && ev.type == T::MouseButton &&
        (ev.button == MouseButton::WheelUp || ev.button == MouseButton::WheelDown)) {
      const double s = step > 0 ? step : (max_value - min_value) / 100;
      set_value(value_ + (ev.button == MouseButton::WheelUp ? s : -s));
      ev.handled = true;
      return;
    }
    if (button && ev.pressed && (ev.type == T::Touch || ev.button == MouseButton::Left)) {
      // The base class gets the press first; the motion branch below depends on is_pressed(),
      // which this class never sets itself.
      Control::gui_input(ev);
      set_value(value_at(ev.position.x));
      return;
    }
    if ((ev.type == T::MouseMotion && is_pressed()) || ev.type == T::Drag) {
      set_value(value_at(ev.position.x));
      ev.handled = true;
      return;
    }
    if (ev.type == T::Key && ev.pressed && (ev.key == Key::Left || ev.key == Key::Right)) {
      const double s = step > 0 ? step : (max_value - min_value) / 100;
      set_value(value_ + (ev.key == Key::Right ? s : -s));
      ev.handled = true;
      return;
    }
  }
  Control::gui_input(ev);
}

void HSlider::draw(DrawContext& dc) {
  Canvas& canvas = dc.canvas;
  const Rect2 r = global_rect();
  const float half = std::min(grabber_size.x * 0.5f, r.size.x * 0.5f);
  const float cy = r.position.y + r.size.y * 0.5f;
  const Rect2 track{r.position.x, cy - track_height * 0.5f, r.size.x, track_height};
  const float gx = r.position.x + half + float(ratio()) * (r.size.x - 2 * half);
  // A styled track replaces the fill as well, leaving the grabber to show the value.
  if (!track_box.empty()) {
    draw_box(canvas, track, track_box, dc.tint);
  } else {
    canvas.draw_rect(track, track_color * dc.tint, true);
    if (gx > track.position.x)
      canvas.draw_rect({track.position, {gx - track.position.x, track.size.y}}, fill_color * dc.tint, true);
  }
  const Rect2 grab{gx - grabber_size.x * 0.5f, cy - grabber_size.y * 0.5f, grabber_size.x, grabber_size.y};
  if (grabber_texture.valid()) {
    canvas.draw_texture(grabber_texture.texture, grabber_texture.source(canvas), grab, dc.tint);
  } else {
    const Color gc = (is_hovered() || is_pressed()) ? grabber_hover_color : grabber_color;
    canvas.draw_rect(grab, gc * (disabled ? Color{0.6f, 0.6f, 0.6f, 1} : Color{}) * dc.tint, true);
  }
}

}  // namespace eng
