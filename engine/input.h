// Input events in the world's terms. Positions are in screen (viewport) pixels; the camera turns
// them into world points. Every wheel notch arrives as a press of its own button.
#pragma once
#include <cstdint>
#include <string>

#include "engine/math.h"

namespace eng {

enum class MouseButton : uint8_t { None = 0, Left = 1, Right = 2, Middle = 3, WheelUp = 4, WheelDown = 5, WheelLeft = 6, WheelRight = 7 };

struct InputEvent {
  enum class Type : uint8_t { MouseButton, MouseMotion, Touch, Drag, Key, Text };
  Type type = Type::MouseButton;
  Vec2 position;          // screen pixels
  Vec2 relative;          // motion and drag
  MouseButton button = MouseButton::None;
  bool pressed = false;   // buttons, touch, keys
  int finger = 0;         // touch and drag
  int key = 0;            // platform-neutral key code (see Key)
  std::string text;       // Text: UTF-8 typed (IME-composed) text
  bool handled = false;   // set by a handler that consumes it
};

// Key codes the game uses.
namespace Key {
constexpr int Escape = 27, Enter = 13, Backspace = 8, Delete = 127, Left = 1001, Right = 1002, Up = 1003,
              Down = 1004, Home = 1005, End = 1006, F11 = 1011, Space = 32;
}

}  // namespace eng
