// Input events in the world's terms. Positions are in screen (viewport) pixels; the camera turns
// them into world points. Every wheel notch arrives as a press of its own button.
#pragma once
#include <cstdint>
#include <string>

#include "engine/math.h"

namespace eng {

enum class MouseButton : uint8_t { None = 0, Left = 1, Right = 2, Middle = 3, WheelUp = 4, WheelDown = 5, WheelLeft = 6, WheelRight = 7 };

struct InputEvent {
  // Text: typed text, final (IME-composed text included). Compose: what the input method is
  // composing now, not yet typed ("" when it is done or given up).
  enum class Type : uint8_t { MouseButton, MouseMotion, Touch, Drag, Key, Text, Compose };
  Type type = Type::MouseButton;
  Vec2 position;          // screen pixels
  Vec2 relative;          // motion and drag
  MouseButton button = MouseButton::None;
  bool pressed = false;   // buttons, touch, keys
  int finger = 0;         // touch and drag
  int key = 0;            // platform-neutral key code (see Key)
  std::string text;       // Text, Compose: UTF-8
  bool handled = false;   // set by a handler that consumes it
};

// Key codes the game uses; the function keys F1..F12 are F1 .. F1 + 11, apart from the arrows.
namespace Key {
constexpr int Escape = 27, Enter = 13, Backspace = 8, Delete = 127, Left = 1001, Right = 1002, Up = 1003,
              Down = 1004, Home = 1005, End = 1006, F1 = 1101, F11 = F1 + 10, Space = 32;
}

// A node that takes typing while it holds the tree's focus: a text box among the controls, or one
// standing in the world. While it holds the focus and is on show, every key press, typed text and
// composition goes to it alone: no action, world handler or other control sees them. Key releases
// still go everywhere, so a key held before the box took the focus does not stay held. It lets go of
// the focus when it hides or leaves the tree, when it says it may hold it no longer (`keeps_focus`),
// and at a press outside `text_rect`.
class TextTaker {
 public:
  virtual ~TextTaker() = default;
  virtual void text_input(InputEvent& ev) = 0;
  // Where its text is drawn now, in screen pixels.
  virtual Rect2 text_rect() const = 0;
  // Asked at the end of every frame and before each key it would take: false lets go of the focus,
  // as a press elsewhere does (a box in the world that nobody can see any more, say).
  virtual bool keeps_focus() const { return true; }
};

}  // namespace eng
