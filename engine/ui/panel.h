// Plain pictures of the UI: a panel (a box look), a coloured rectangle and a picture.
// Panels and colour rectangles stop the pointer (they are the screens behind dialogs that keep
// clicks off the world); a picture lets it through by default, so a lock icon over a toolbar
// button does not take the button's presses.
#pragma once
#include <string>

#include "engine/control.h"
#include "engine/ui/style.h"

namespace eng {

class Panel : public Control {
 public:
  explicit Panel(NodeName name = "Panel") : Control(std::move(name)) {}
  BoxStyle style = BoxStyle::filled(Color::rgba8(24, 28, 36, 220), Color::rgba8(90, 100, 120));
  void draw(DrawContext& dc) override;
};

class ColorRect : public Control {
 public:
  explicit ColorRect(NodeName name = "ColorRect", Color c = {1, 1, 1, 1}) : Control(std::move(name)), color(c) {}
  Color color;
  void draw(DrawContext& dc) override;
};

class TextureRect : public Control {
 public:
  explicit TextureRect(NodeName name = "TextureRect");
  enum class Stretch : uint8_t {
    Scale,               // fills the rectangle
    Keep,                // own size, at the top-left corner
    KeepCentered,        // own size, centred
    KeepAspect,          // as large as fits, aspect kept, at the top-left corner
    KeepAspectCentered,  // as large as fits, aspect kept, centred
    Tile,                // repeated at its own size, cut at the far edges
  };
  TextureRegion texture;
  Stretch stretch = Stretch::Scale;
  bool flip_h = false;
  Color color{1, 1, 1, 1};  // tint of the picture

  // Where the picture lands on screen (for Tile: the rectangle itself).
  Rect2 draw_rect(const Canvas& canvas) const;
  void draw(DrawContext& dc) override;
};

}  // namespace eng
