// Named input actions: a name bound to mouse buttons and keys, held while any of them is down. The
// tree feeds every event it dispatches, so "is the action held?" reads the state as of the event being
// handled now (a press is held from its own event on, a release lets go at its own event).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace eng {

class InputActions {
 public:
  // Binds a button or a key to the action (made on first use); binding twice changes nothing.
  void bind_button(std::string_view action, MouseButton b);
  void bind_key(std::string_view action, int key);
  bool has_action(std::string_view action) const;
  // Held: some bound button or key is down. An unknown action is never held.
  bool is_pressed(std::string_view action) const;
  void feed(const InputEvent& ev);
  // Lets go of everything (the window lost focus).
  void release_all();

 private:
  struct Binding {
    bool key = false;
    int code = 0;
    bool down = false;
  };
  struct Action {
    std::string name;
    std::vector<Binding> bindings;
  };
  Action& action(std::string_view name);
  std::vector<Action> actions_;
};

}  // namespace eng
