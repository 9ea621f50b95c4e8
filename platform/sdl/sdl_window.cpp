/*
 * Carries out the world's window requests through SDL. Size, position and the full-screen flag are
 * read back from SDL at each call, not stored here. Positions pass through display_origin() in
 * both directions, and the text input rectangle passes through the view when one is set.
 */
#include "platform/sdl/sdl_window.h"

#include <algorithm>

namespace plat {

namespace {
bool on_x11() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d && SDL_strcasecmp(d, "x11") == 0;
}
}  // namespace

void SdlWindow::set_fullscreen(bool on) {
  if (on_x11()) {
    SDL_Rect b{0, 0, 0, 0};
    // SDL reports a failure as a negative index; the first display is used then.
    const int d = std::max(0, SDL_GetWindowDisplayIndex(w_));
    if (on && SDL_GetDisplayBounds(d, &b) == 0 && b.w > 0 && b.h > 0) {
      // First the window itself, while SDL still treats it as a window; then the request, which a
      // window manager (if there is one) turns into its own full screen.
      SDL_SetWindowBordered(w_, SDL_FALSE);
      SDL_SetWindowPosition(w_, b.x, b.y);
      SDL_SetWindowSize(w_, b.w, b.h);
    }
    if (!on) SDL_SetWindowBordered(w_, SDL_TRUE);
  }
  SDL_SetWindowFullscreen(w_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::set_text_input(bool on, eng::Rect2 where) {
  if (!on) {
    SDL_StopTextInput();
    return;
  }
  const eng::Vec2 a = view_ ? view_->to_window(where.position) : where.position;
  const eng::Vec2 b = view_ ? view_->to_window(where.end()) : where.end();
  // Both corners are converted, so the size scales as well: x from 100 to 300 in a view at half
  // scale becomes 50 to 150, width 100.
  SDL_Rect r{int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)};
  SDL_SetTextInputRect(&r);
  // Starting again would throw away what the input method is composing.
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

bool SdlWindow::text_input() const { return SDL_IsTextInputActive() == SDL_TRUE; }

// SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test also holds for the mode
// set_fullscreen() asks for.
bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(w_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::set_size(eng::Vec2i s) { SDL_SetWindowSize(w_, std::max(1, s.x), std::max(1, s.y)); }

eng::Vec2i SdlWindow::size() const {
  eng::Vec2i s;
  SDL_GetWindowSize(w_, &s.x, &s.y);
  return s;
}

eng::Vec2i SdlWindow::display_origin() const {
  SDL_Rect b{0, 0, 0, 0};
  int d = SDL_GetWindowDisplayIndex(w_);
  // Without a known display the origin is (0, 0), and positions are then plain desktop
  // coordinates.
  if (d < 0 || SDL_GetDisplayBounds(d, &b) != 0) return {0, 0};
  return {b.x, b.y};
}

void SdlWindow::set_position(eng::Vec2i p) {
  eng::Vec2i o = display_origin();
  // On a display starting at (1920, 0), position (100, 50) becomes (2020, 50) on the desktop.
  SDL_SetWindowPosition(w_, o.x + p.x, o.y + p.y);
}

eng::Vec2i SdlWindow::position() const {
  eng::Vec2i p;
  SDL_GetWindowPosition(w_, &p.x, &p.y);
  return p - display_origin();
}

eng::Vec2i SdlWindow::screen_size() const {
  SDL_DisplayMode m{};
  int d = std::max(0, SDL_GetWindowDisplayIndex(w_));
  if (SDL_GetDesktopDisplayMode(d, &m) != 0) return size();
  return {m.w, m.h};
}

void SdlWindow::set_resizable(bool on, eng::Vec2i least) {
  SDL_SetWindowResizable(w_, on ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowMinimumSize(w_, std::max(1, least.x), std::max(1, least.y));
}

}  // namespace plat
