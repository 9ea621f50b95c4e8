// Buttons. A press acts when the left button (or a finger) is released over the control it went
// down on: `pressed` fires then; `button_down` fires at the press itself, for controls that act
// at once. In toggle mode every such click flips `button_pressed` and fires `toggled` first.
// A disabled button takes no press (the pointer falls through it to whatever lies beneath).
#pragma once
#include <string>

#include "engine/control.h"
#include "engine/ui/style.h"

namespace eng {

class BaseButton : public Control {
 public:
  explicit BaseButton(NodeName name = "BaseButton");

  bool toggle_mode = false;
  Signal<bool> toggled;

  bool button_pressed() const { return button_pressed_; }
  // Sets the toggle state; `toggled` fires when it changes.
  void set_pressed(bool on);
  void set_pressed_no_signal(bool on) { button_pressed_ = on; }

  // Which look to draw now.
  enum class DrawMode : uint8_t { Normal, Hover, Pressed, HoverPressed, Disabled };
  DrawMode draw_mode() const;

 private:
  bool button_pressed_ = false;
};

// A button with a text (and an optional icon) on a box.
class Button : public BaseButton {
 public:
  explicit Button(NodeName name = "Button", std::string text = {});

  std::string text;
  int font_size = 16;
  HAlign text_align = HAlign::Center;
  TextureRegion icon;   // drawn left of the text, or centred when there is no text
  float icon_gap = 4;
  float padding = 6;    // between the box edge and the content
  bool flat = false;    // no box at rest; the hover and pressed boxes still show

  BoxStyle normal = BoxStyle::filled(Color::rgba8(52, 58, 70, 230), Color::rgba8(120, 130, 150));
  BoxStyle hover = BoxStyle::filled(Color::rgba8(70, 78, 95, 240), Color::rgba8(170, 180, 200));
  BoxStyle pressed_box = BoxStyle::filled(Color::rgba8(35, 40, 50, 240), Color::rgba8(200, 190, 140));
  BoxStyle disabled_box = BoxStyle::filled(Color::rgba8(45, 45, 48, 180), Color::rgba8(80, 80, 85));
  Color font_color{0.92f, 0.92f, 0.92f, 1};
  Color font_hover_color{1, 1, 1, 1};
  Color font_pressed_color{1, 0.9f, 0.6f, 1};
  Color font_disabled_color{0.5f, 0.5f, 0.5f, 1};
  Color font_outline_color{0, 0, 0, 0};

  void draw(DrawContext& dc) override;

 private:
  std::string measured_text_;
  int measured_size_ = 0;
  const Canvas* measured_canvas_ = nullptr;
  Vec2 text_size_;
};

// A button made of pictures, one per look. A missing hover or disabled picture falls back to the
// normal one; a missing pressed picture to the hover one.
class TextureButton : public BaseButton {
 public:
  explicit TextureButton(NodeName name = "TextureButton");

  TextureRegion texture_normal, texture_hover, texture_pressed, texture_disabled;
  // true: the picture fills the rectangle; false: drawn at its own size, centred in it.
  bool stretch = true;
  bool flip_h = false;

  const TextureRegion& current_texture() const;
  void draw(DrawContext& dc) override;
};

}  // namespace eng
