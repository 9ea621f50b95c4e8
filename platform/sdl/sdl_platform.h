// The desktop platform: one SDL window with its renderer, text, sound and input, behind the
// engine's Window, Canvas and AudioDevice. This header carries no SDL types, so the program's
// main() can hold a platform without seeing SDL.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/window.h"

namespace plat {

class SdlCanvas;
class TextCache;

struct PlatformOptions {
  std::string title = "青萍岚汐";
  eng::Vec2i size{1280, 720};  // windowed, centred on the first display
  bool vsync = true;
  std::string render_driver;   // SDL's name ("software", "opengl", ...); empty = SDL's choice
  bool audio = true;           // false: silent from the start, no device opened
};

class SdlPlatform {
 public:
  // nullptr, with the reason in `error`, when there is no display or no renderer.
  static std::unique_ptr<SdlPlatform> create(const PlatformOptions& options = {}, std::string* error = nullptr);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  eng::Window& window();
  eng::Canvas& canvas();
  // The SDL mixer, or a silent device when no sound device could be opened.
  eng::AudioDevice& audio();
  bool has_sound_device() const;

  // Replaces `out` with the input since the last call, in logical surface coordinates. False once
  // the player closed the window or the world asked to quit.
  bool poll(std::vector<eng::InputEvent>& out);

  // Desktops without a touch screen: a left-button drag also arrives as finger 0, so the camera
  // can be dragged with a mouse. Off by default.
  void set_mouse_as_touch(bool on);

  // For the window tests: a left click at a window point (in points, as the mouse reports them),
  // queued as SDL's own events so that it takes the player's whole path from the next poll on.
  void queue_click(eng::Vec2 window_point);

  // For tests, benchmarks and tools.
  SdlCanvas& sdl_canvas();
  TextCache& text_cache();
  std::string renderer_name() const;
  // Applies the current window size to the logical surface (poll() does this on a resize).
  void refresh_view();

  struct Impl;

 private:
  explicit SdlPlatform(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
