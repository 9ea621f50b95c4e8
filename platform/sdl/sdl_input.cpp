/*
 * Each SDL event is switched on by type and turned into engine events appended to the caller's
 * list, which is never cleared here. Mouse and wheel positions go through the view's to_logical,
 * finger positions through from_normalized, so the view must be current before events are fed in.
 * Fingers are the only state carried from one event to the next: a down adds an entry, motion
 * refreshes its last position, and an up or lift_all_fingers removes it. Events with no
 * counterpart leave the list as it was.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

using eng::InputEvent;
using eng::MouseButton;
using eng::Vec2;

int translate_key(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: return eng::Key::Escape;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return eng::Key::Enter;
    case SDLK_BACKSPACE: return eng::Key::Backspace;
    case SDLK_DELETE: return eng::Key::Delete;
    case SDLK_LEFT: return eng::Key::Left;
    case SDLK_RIGHT: return eng::Key::Right;
    case SDLK_UP: return eng::Key::Up;
    case SDLK_DOWN: return eng::Key::Down;
    case SDLK_HOME: return eng::Key::Home;
    case SDLK_END: return eng::Key::End;
    case SDLK_TAB: return '\t';
    default: break;
  }
  // SDL numbers F1 to F12 consecutively, so the offset carries over: F5 gives Key::F1 + 4. F13 and
  // above fall through to 0.
  if (k >= SDLK_F1 && k <= SDLK_F12) return eng::Key::F1 + (k - SDLK_F1);
  if (k >= 32 && k < 127) return static_cast<int>(k);  // SDL's printable key codes are ASCII
  return 0;
}

namespace {

MouseButton mouse_button(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

// A hand on a free-spinning wheel can send dozens of notches in one event; a handful is plenty.
constexpr int kMaxNotchesPerEvent = 16;

// Each notch becomes a press and a release at the same spot, so no wheel button is ever left held.
// A count of 40 is cut to 16 pairs, 32 events; zero or less adds nothing.
void push_notches(std::vector<InputEvent>& out, MouseButton b, int notches, Vec2 at) {
  notches = std::min(notches, kMaxNotchesPerEvent);
  for (int i = 0; i < notches; ++i) {
    InputEvent e;
    e.type = InputEvent::Type::MouseButton;
    e.button = b;
    e.position = at;
    e.pressed = true;
    out.push_back(e);
    e.pressed = false;
    out.push_back(e);
  }
}

}  // namespace

// The pointer leads into fingers_, so it is good only until an entry is added or erased.
InputTranslator::Finger* InputTranslator::find_finger(SDL_TouchID t, SDL_FingerID f) {
  for (Finger& g : fingers_)
    if (g.touch == t && g.id == f) return &g;
  return nullptr;
}

// A repeated down for a known finger keeps its index. Otherwise the search climbs from 0 past the
// indices in use: with 0 and 2 down, the next finger gets 1.
int InputTranslator::finger_down(SDL_TouchID t, SDL_FingerID f) {
  if (Finger* known = find_finger(t, f)) return known->index;
  int index = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& g) { return g.index == index; })) ++index;
  fingers_.push_back({t, f, index, {}});
  return index;
}

void InputTranslator::lift_all_fingers(std::vector<InputEvent>& out) {
  for (const Finger& g : fingers_) {
    InputEvent ev;
    ev.type = InputEvent::Type::Touch;
    ev.finger = g.index;
    ev.pressed = false;
    ev.position = g.last;
    out.push_back(ev);
  }
  // With the entries gone, a late up or motion for one of these fingers finds no match and is
  // dropped, so no finger is released twice.
  fingers_.clear();
}

void InputTranslator::finger_up(SDL_TouchID t, SDL_FingerID f) {
  std::erase_if(fingers_, [&](const Finger& g) { return g.touch == t && g.id == f; });
}

void InputTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton b = mouse_button(e.button.button);
      if (b == MouseButton::None) return;
      InputEvent ev;
      ev.type = InputEvent::Type::MouseButton;
      ev.button = b;
      ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
      ev.position = view_.to_logical({float(e.button.x), float(e.button.y)});
      out.push_back(ev);
      return;
    }
    case SDL_MOUSEWHEEL: {
      int x = e.wheel.x, y = e.wheel.y;
      // A flipped wheel reports both axes with reversed sign; undoing that here lets the tests
      // below use one convention.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        x = -x;
        y = -y;
      }
      Vec2 at = view_.to_logical({float(e.wheel.mouseX), float(e.wheel.mouseY)});
      if (y > 0) push_notches(out, MouseButton::WheelUp, y, at);
      // push_notches needs a positive count, hence the negation: y = -3 gives three WheelDown
      // pairs. The axes are tested separately, so a diagonal scroll yields both kinds.
      if (y < 0) push_notches(out, MouseButton::WheelDown, -y, at);
      if (x > 0) push_notches(out, MouseButton::WheelRight, x, at);
      if (x < 0) push_notches(out, MouseButton::WheelLeft, -x, at);
      return;
    }
    case SDL_MOUSEMOTION: {
      InputEvent ev;
      ev.type = InputEvent::Type::MouseMotion;
      ev.position = view_.to_logical({float(e.motion.x), float(e.motion.y)});
      ev.relative = view_.to_logical({float(e.motion.xrel), float(e.motion.yrel)});
      out.push_back(ev);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = e.tfinger;
      InputEvent ev;
      ev.type = InputEvent::Type::Touch;
      ev.pressed = e.type == SDL_FINGERDOWN;
      ev.position = view_.from_normalized({t.x, t.y});
      if (ev.pressed) {
        ev.finger = finger_down(t.touchId, t.fingerId);
        // finger_down has just ensured the entry exists, so the lookup cannot return null. A new
        // entry's position stays at its default until this line, and lift_all_fingers reports it.
        find_finger(t.touchId, t.fingerId)->last = ev.position;
      } else {
        Finger* g = find_finger(t.touchId, t.fingerId);
        if (!g) return;  // went down before we were watching
        // The index has to be read before finger_up erases the entry g points to.
        ev.finger = g->index;
        finger_up(t.touchId, t.fingerId);
      }
      out.push_back(ev);
      return;
    }
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& t = e.tfinger;
      Finger* g = find_finger(t.touchId, t.fingerId);
      if (!g) return;
      InputEvent ev;
      ev.type = InputEvent::Type::Drag;
      ev.finger = g->index;
      ev.position = view_.from_normalized({t.x, t.y});
      g->last = ev.position;
      ev.relative = view_.from_normalized({t.dx, t.dy});
      out.push_back(ev);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int key = translate_key(e.key.keysym.sym);
      if (key == 0) return;
      InputEvent ev;
      ev.type = InputEvent::Type::Key;
      ev.key = key;
      ev.pressed = e.type == SDL_KEYDOWN;  // held keys repeat as further presses (Backspace in a text box)
      out.push_back(ev);
      return;
    }
    case SDL_TEXTINPUT: {
      InputEvent ev;
      ev.type = InputEvent::Type::Text;
      ev.text = e.text.text;
      // Empty text carries nothing to insert and is dropped, unlike an empty composition below.
      if (!ev.text.empty()) out.push_back(std::move(ev));
      return;
    }
    case SDL_TEXTEDITING: {
      // The input method's composition so far, whole each time ("" once it is done).
      InputEvent ev;
      ev.type = InputEvent::Type::Compose;
      ev.text = e.edit.text;
      // Sent even when empty: that is how the receiver learns the composition has ended and can
      // clear what it shows.
      out.push_back(std::move(ev));
      return;
    }
    default: return;
  }
}

}  // namespace plat
