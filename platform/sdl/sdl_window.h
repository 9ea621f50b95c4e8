// The world's window on an SDL window. Positions are relative to the top-left corner of the display
// the window is on, so "centred on the screen" means the screen the player is looking at.
#pragma once
#include <SDL.h>

#include "engine/window.h"
#include "platform/sdl/view.h"

namespace plat {

class SdlWindow final : public eng::Window {
 public:
  explicit SdlWindow(SDL_Window* w) : w_(w) {}

  // Desktop full screen, no video mode change. On X the window is also made borderless and laid
  // over the whole display itself: without a window manager (a bare X server, a kiosk) nobody
  // would act on SDL's request and the window would stay as it was while SDL believed otherwise.
  void set_fullscreen(bool on) override;
  bool fullscreen() const override;
  void set_size(eng::Vec2i size) override;
  eng::Vec2i size() const override;
  void set_position(eng::Vec2i top_left) override;
  eng::Vec2i position() const override;
  eng::Vec2i screen_size() const override;
  void set_resizable(bool on, eng::Vec2i least_size) override;
  void request_quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  // SDL's text input, its window placed through `view` (logical pixels to window points).
  void set_text_input(bool on, eng::Rect2 where) override;
  bool text_input() const override;

  SDL_Window* sdl() const { return w_; }
  // The view that turns logical pixels into window points; it outlives the window.
  void set_view(const View* v) { view_ = v; }

 private:
  eng::Vec2i display_origin() const;
  SDL_Window* w_;
  const View* view_ = nullptr;
  bool quit_ = false;
};

}  // namespace plat
