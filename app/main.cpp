// The game: opens the window, builds the world and runs the frame loop. The world advances in fixed
// steps of 1/60 s; drawing follows the display (vsync).
//
// For the window test only: QINGPING_SCREENSHOT=<file.png> writes what is on screen after
// QINGPING_QUIT_AFTER seconds (default 3) and then quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/files.h"
#include "engine/png.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/line_edit.h"
#include "game/world/lod.h"
#include "game/world/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"

namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxStepsPerFrame = 5;  // after a stall the world slows down rather than racing
}  // namespace

int main() {
  std::string error;
  auto platform = plat::SdlPlatform::create({}, &error);
  if (!platform) {
    std::fprintf(stderr, "青萍岚汐: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  eng::set_services({&platform->window(), &platform->canvas(), &platform->audio()});
  eng::LineEdit::text_input_hook = [&](bool on, eng::Rect2 where) {
    on ? platform->start_text_input(where) : platform->stop_text_input();
  };

  const char* shot = std::getenv("QINGPING_SCREENSHOT");
  double quit_after = 3.0;
  if (const char* q = std::getenv("QINGPING_QUIT_AFTER")) quit_after = std::atof(q);

  int code = 0;
  {
    eng::SceneTree tree;
    tree.rng().seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    game::构建世界(tree, /*开场画面=*/true);

    std::vector<eng::InputEvent> events;
    auto last = std::chrono::steady_clock::now();
    const auto started = last;
    double pending = 0;
    while (!platform->window().quit_requested()) {
      if (!platform->poll(events)) break;
      for (auto& ev : events) tree.push_input(std::move(ev));
      auto now = std::chrono::steady_clock::now();
      pending += std::chrono::duration<double>(now - last).count();
      last = now;
      int steps = 0;
      while (pending >= kStep && steps < kMaxStepsPerFrame) {
        tree.step(kStep);
        pending -= kStep;
        ++steps;
      }
      if (steps == kMaxStepsPerFrame) pending = 0;
      eng::Canvas& canvas = platform->canvas();
      eng::Camera2D* cam = eng::current_camera(tree);
      if (cam) cam->viewport_size = canvas.surface_size();
      canvas.begin_frame(eng::Color::rgba8(24, 32, 40));
      eng::draw_tree(tree, canvas, cam);
      if (shot && std::chrono::duration<double>(now - started).count() >= quit_after) {
        eng::Image img = platform->sdl_canvas().read_pixels({{0, 0}, platform->sdl_canvas().view().output});
        auto r = eng::atomic_write(eng::path_from_utf8(shot), eng::encode_png(img));
        if (!r.ok) {
          std::fprintf(stderr, "青萍岚汐: screenshot not written: %s\n", r.message.c_str());
          code = 1;
        }
        canvas.end_frame();
        break;
      }
      canvas.end_frame();
      // The detail pass counts drawn frames, not world steps.
      if (game::Lod* lod = game::Lod::instance()) lod->记一帧();
    }
  }
  eng::set_services({});
  return code;
}
