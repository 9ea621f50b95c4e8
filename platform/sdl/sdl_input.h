// SDL events to the world's input events, in logical surface coordinates. Kept apart from the window
// so that it can be fed synthetic events without a display.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/input.h"
#include "platform/sdl/view.h"

namespace plat {

// The world's key code for an SDL key: printable ASCII keys are their character, the keys of
// eng::Key their constant, F1..F12 are Key::F1 onwards (F11 = Key::F11); 0 for keys the world has no
// use for.
int translate_key(SDL_Keycode key);

class InputTranslator {
 public:
  void set_view(const View& v) { view_ = v; }
  const View& view() const { return view_; }

  // Appends the world's events for one SDL event (none, one or several: a wheel event of three
  // notches is three presses and three releases).
  void translate(const SDL_Event& e, std::vector<eng::InputEvent>& out);

  // Fingers currently down, by the small index the world sees.
  int fingers_down() const { return static_cast<int>(fingers_.size()); }
  // Lifts every finger still down, as Touch releases at their last positions: the window lost
  // focus and their own lifts may never arrive, and a camera must not stay in a drag.
  void lift_all_fingers(std::vector<eng::InputEvent>& out);

 private:
  // SDL names a finger by (device, finger id), both arbitrary; the world wants 0 for the first
  // finger down, 1 for the second, the lowest free index for the next.
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID id;
    int index;
    eng::Vec2 last;  // logical position of its latest event
  };
  Finger* find_finger(SDL_TouchID t, SDL_FingerID f);
  int finger_down(SDL_TouchID t, SDL_FingerID f);
  void finger_up(SDL_TouchID t, SDL_FingerID f);

  View view_;
  std::vector<Finger> fingers_;
};

}  // namespace plat
