// A horizontal slider (the volume sliders run 0..100). The value is kept on the step grid and
// within [min_value, max_value]; `value_changed` fires only when the value really changes, and
// set_value_no_signal moves the slider without telling anyone (used when the slider is set up from
// the stored settings). The pointer sets the value where it presses and drags; the wheel and the
// Left/Right keys (while focused) move it by one step.
#pragma once
#include <string>

#include "engine/control.h"
#include "engine/ui/style.h"

namespace eng {

class HSlider : public Control {
 public:
  explicit HSlider(NodeName name = "HSlider");

  double min_value = 0, max_value = 100;
  double step = 1;  // 0: any value
  bool editable = true;
  bool scrollable = true;  // the wheel moves it
  Signal<double> value_changed;

  double value() const { return value_; }
  void set_value(double v);
  void set_value_no_signal(double v);
  // The value as a share of the range, 0..1.
  double ratio() const;
  // The value the slider takes at screen x (snapped and clamped).
  double value_at(float screen_x) const;

  // Looks.
  float track_height = 4;
  Vec2 grabber_size{12, 20};
  Color track_color = Color::rgba8(60, 66, 80);
  Color fill_color = Color::rgba8(150, 200, 235);
  Color grabber_color = Color::rgba8(235, 235, 240);
  Color grabber_hover_color = Color{1, 1, 1, 1};
  TextureRegion grabber_texture;  // in place of the grabber rectangle
  BoxStyle track_box;             // in place of the track rectangle, when set

  void draw(DrawContext& dc) override;
  void gui_input(InputEvent& ev) override;

 private:
  double snap(double v) const;
  double value_ = 0;
};

}  // namespace eng
