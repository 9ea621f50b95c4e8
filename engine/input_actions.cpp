/*
 * Turns button and key events into the held state of named actions. Binding builds a list of
 * actions, each with its own inputs; feed then sets the down flags that is_pressed reads. A new
 * binding starts up, so an input already held when it is bound counts only from its next press.
 */
#include "engine/input_actions.h"

#include <algorithm>

namespace eng {

// The returned reference points into actions_, so adding another action can invalidate it.
InputActions::Action& InputActions::action(std::string_view name) {
  for (Action& a : actions_)
    if (a.name == name) return a;
  actions_.push_back({std::string(name), {}});
  return actions_.back();
}

void InputActions::bind_button(std::string_view name, MouseButton b) {
  Action& a = action(name);
  const int code = static_cast<int>(b);
  // The key flag is compared too, since a button and a key may share a code.
  if (std::none_of(a.bindings.begin(), a.bindings.end(), [&](const Binding& x) { return !x.key && x.code == code; }))
    a.bindings.push_back({false, code, false});
}

void InputActions::bind_key(std::string_view name, int key) {
  Action& a = action(name);
  if (std::none_of(a.bindings.begin(), a.bindings.end(), [&](const Binding& x) { return x.key && x.code == key; }))
    a.bindings.push_back({true, key, false});
}

bool InputActions::has_action(std::string_view name) const {
  return std::any_of(actions_.begin(), actions_.end(), [&](const Action& a) { return a.name == name; });
}

bool InputActions::is_pressed(std::string_view name) const {
  for (const Action& a : actions_)
    if (a.name == name) return std::any_of(a.bindings.begin(), a.bindings.end(), [](const Binding& b) { return b.down; });
  return false;
}

void InputActions::feed(const InputEvent& ev) {
  const bool key = ev.type == InputEvent::Type::Key;
  if (!key && ev.type != InputEvent::Type::MouseButton) return;
  // Wheel notches are presses of their own, never held.
  if (!key && ev.button >= MouseButton::WheelUp) return;
  const int code = key ? ev.key : static_cast<int>(ev.button);
  // No early exit: one input may be bound to several actions.
  for (Action& a : actions_)
    for (Binding& b : a.bindings)
      if (b.key == key && b.code == code) b.down = ev.pressed;
}

void InputActions::release_all() {
  for (Action& a : actions_)
    for (Binding& b : a.bindings) b.down = false;
}

}  // namespace eng
