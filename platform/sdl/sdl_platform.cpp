#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/mixer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_window.h"

namespace plat {

struct SdlPlatform::Impl {
  bool sdl = false;
  SDL_Window* sdl_window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlCanvas> canvas;
  Mixer mixer;
  eng::SilentAudio silent;
  SdlAudioOutput output;
  bool sound = false;
  InputTranslator input;

  ~Impl() {
    output.close();  // the callback reads the mixer: stop it first
    canvas.reset();  // textures go before their renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (sdl_window) SDL_DestroyWindow(sdl_window);
    if (sdl) SDL_Quit();
  }
};

namespace {

// Whether the renderer is OpenGL drawn by the processor (Mesa's llvmpipe or softpipe, as on a bare X
// server or a machine without a graphics driver).
bool gl_in_software(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || !SDL_strcasestr(info.name, "opengl")) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer"})
    if (SDL_strcasestr(name, soft)) return true;
  return false;
}

// The software renderer's frame goes to the window as it is; left to itself SDL would upload it
// into an OpenGL texture each frame, which under a software GL costs more than the drawing.
void software_frame_straight_to_window(bool on) {
  if (on)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  else
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

// `chosen`: a renderer was asked for by name (the options or SDL_RENDER_DRIVER). Left to choose, an
// OpenGL drawn in software gives way to SDL's own software renderer: for our flat 2D frame it costs
// a fraction of the processor time that a software GL spends clearing, blending and presenting.
SDL_Renderer* make_renderer(SDL_Window* w, bool vsync, bool chosen) {
  Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | sync);
  if (r && !chosen && gl_in_software(r)) {
    SDL_DestroyRenderer(r);
    software_frame_straight_to_window(true);
    if ((r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE))) return r;
    software_frame_straight_to_window(false);
  }
  if (r) return r;
  if ((r = SDL_CreateRenderer(w, -1, sync))) return r;
  return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

// One message on stderr when the world has to go without its font.
void load_font(TextCache& text) {
  std::string why, tried;
  for (bool use_env : {true, false}) {
    auto font = find_cjk_font(&why, use_env);
    tried += why;
    if (!font) break;
    if (text.load_font(*font, &why)) {
      if (!tried.empty())  // the player's own choice was passed over: say so once
        std::fprintf(stderr, "qingping: %susing %s\n", tried.c_str(), font->path.c_str());
      return;
    }
    tried += font->source + " font " + font->path + " does not open (" + why + "); ";
    if (font->source != "QINGPING_FONT") break;  // the environment's font failed: try fontconfig's
  }
  std::fprintf(stderr,
               "qingping: no usable Chinese font (%s); install the Debian package fonts-wqy-microhei "
               "or set QINGPING_FONT to a font file; texts will not be drawn\n",
               tried.c_str());
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::create(const PlatformOptions& opt, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlPlatform> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: pixel art stays sharp
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");           // the IME draws its own composition window
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A hint outlives the platform that set it: a later platform without a wish gets SDL's choice again.
  if (opt.render_driver.empty())
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  else
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, opt.render_driver.c_str());
  const char* asked = opt.render_driver.empty() ? SDL_getenv("SDL_RENDER_DRIVER") : opt.render_driver.c_str();
  software_frame_straight_to_window(asked && SDL_strcasecmp(asked, "software") == 0);

  auto impl = std::make_unique<Impl>();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("no display: ") + SDL_GetError());
  impl->sdl = true;
  // With no window system SDL quietly falls back to drawing off screen; a player would see
  // nothing, so that counts as no display unless SDL_VIDEODRIVER asked for it by name.
  if (const char* drv = SDL_GetCurrentVideoDriver();
      drv && (SDL_strcasecmp(drv, "offscreen") == 0 || SDL_strcasecmp(drv, "dummy") == 0)) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked || !SDL_strcasestr(asked, drv)) return fail(std::string("no display (SDL found only its ") + drv + " driver)");
  }

  impl->sdl_window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      opt.size.x, opt.size.y, SDL_WINDOW_SHOWN);
  if (!impl->sdl_window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  impl->renderer = make_renderer(impl->sdl_window, opt.vsync, asked && *asked);
  if (!impl->renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  impl->window = std::make_unique<SdlWindow>(impl->sdl_window);
  impl->window->set_view(&impl->input.view());
  impl->canvas = std::make_unique<SdlCanvas>(impl->renderer);

  load_font(impl->canvas->text());

  std::string why;
  if (opt.audio) {
    impl->sound = impl->output.open(impl->mixer, &why);
    if (!impl->sound) std::fprintf(stderr, "qingping: no sound device (%s); playing silently\n", why.c_str());
  }

  // SDL starts with text input on, which would send every key through the IME; only the rename
  // box turns it on.
  SDL_StopTextInput();

  std::unique_ptr<SdlPlatform> p(new SdlPlatform(std::move(impl)));
  p->refresh_view();
  return p;
}

SdlPlatform::SdlPlatform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlPlatform::~SdlPlatform() = default;

eng::Window& SdlPlatform::window() { return *impl_->window; }
eng::Canvas& SdlPlatform::canvas() { return *impl_->canvas; }
eng::AudioDevice& SdlPlatform::audio() {
  if (impl_->sound) return impl_->mixer;
  return impl_->silent;
}
bool SdlPlatform::has_sound_device() const { return impl_->sound; }
SdlCanvas& SdlPlatform::sdl_canvas() { return *impl_->canvas; }
TextCache& SdlPlatform::text_cache() { return impl_->canvas->text(); }

std::string SdlPlatform::renderer_name() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return {};
  return info.name;
}

void SdlPlatform::refresh_view() {
  eng::Vec2i win, out;
  SDL_GetWindowSize(impl_->sdl_window, &win.x, &win.y);
  if (SDL_GetRendererOutputSize(impl_->renderer, &out.x, &out.y) != 0) out = win;
  View v = View::for_window(win, out);
  // The renderer may not have seen the resize either: give it the whole output again.
  SDL_RenderSetViewport(impl_->renderer, nullptr);
  impl_->canvas->set_view(v);
  impl_->input.set_view(v);
}

bool SdlPlatform::poll(std::vector<eng::InputEvent>& out) {
  out.clear();
  if (impl_->sound) impl_->mixer.reap();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: impl_->window->request_quit(); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_DISPLAY_CHANGED: refresh_view(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: impl_->input.lift_all_fingers(out); break;
          default: break;
        }
        break;
      // Render targets lose their pictures on some devices (Direct3D when the window resizes).
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: impl_->canvas->lose_layers(); break;
      default: impl_->input.translate(e, out); break;
    }
  }
  // Some window systems (a bare X server, some full-screen switches) resize the window without a
  // size event; drawing with the old view would then fill only part of the screen.
  eng::Vec2i win, px;
  SDL_GetWindowSize(impl_->sdl_window, &win.x, &win.y);
  if (SDL_GetRendererOutputSize(impl_->renderer, &px.x, &px.y) != 0) px = win;
  const View& now = impl_->canvas->view();
  if (now.window != win || now.output != px) refresh_view();
  return !impl_->window->quit_requested();
}

void SdlPlatform::queue_click(eng::Vec2 p) {
  const Uint32 id = SDL_GetWindowID(impl_->sdl_window);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = int(p.x);
  e.motion.y = int(p.y);
  SDL_PushEvent(&e);
  for (bool down : {true, false}) {
    SDL_Event b{};
    b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    b.button.windowID = id;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = int(p.x);
    b.button.y = int(p.y);
    SDL_PushEvent(&b);
  }
}

void SdlPlatform::set_mouse_as_touch(bool on) { SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, on ? "1" : "0"); }

}  // namespace plat
