// The game: opens the window, builds the world and runs the frame loop. The world advances in fixed
// steps of 1/60 s; drawing follows the display (vsync), and where the display does not hold the loop
// back (no vsync: a bare X server, some drivers) the loop waits out the rest of each 1/60 s itself.
//
// For the window tests only: QINGPING_SCREENSHOT=<file.png> writes what is on screen once the world
// has run QINGPING_QUIT_AFTER seconds (default 3) and then quits. QINGPING_PRESS=<name>[|<name>...]
// presses those controls a second apart, the last a second before, through the window's own event
// queue at the window point where each is drawn; QINGPING_REPORT=<file> then records the window's
// size, where the last one was drawn and which panels are open at the end, and, pressed or not, the
// camera (its global position and zoom) of the screenshot. Every one of those times is world time,
// counted in the world's steps, never the clock on the wall: on a slow machine (a sanitizer build, a
// busy test run) a second of the wall may hold only a frame or two, too few for a clip or a slide to
// play out. So the presses and the screenshot wait for the world to have been on show a second of its
// own, a press whose control is not on show yet is tried again each frame, and the screenshot comes a
// world second after the last press; the clock on the wall only gives up, two minutes past the time,
// on a start that never comes.
// QINGPING_MEASURE (app/frame_measure.h) measures the frames of a loaded world for a script.
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdint>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_measure.h"
#include "engine/background_writer.h"
#include "engine/camera.h"
#include "engine/control.h"
#include "engine/draw.h"
#include "engine/files.h"
#include "engine/png.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/world/lod.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"

namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxStepsPerFrame = 5;  // after a stall the world slows down rather than racing
// The least time between two drawn frames. With vsync the present itself takes this long and the
// loop never waits.
constexpr std::chrono::microseconds kFramePeriod{16'667};

eng::Control* find_control(eng::Node* n, std::string_view name) {
  if (auto* c = dynamic_cast<eng::Control*>(n); c && n->name() == name && c->is_visible_in_tree()) return c;
  for (size_t i = 0; i < n->child_count(); ++i)
    if (auto* f = find_control(n->child(i), name)) return f;
  return nullptr;
}

// The panels on show, for the report.
void visible_panels(eng::Node* n, std::string& out) {
  auto* c = dynamic_cast<eng::Control*>(n);
  if (c && !c->visible) return;
  if (c && n->name().ends_with("面板")) out += " " + n->name();
  for (size_t i = 0; i < n->child_count(); ++i) visible_panels(n->child(i), out);
}

// Queues a click where the control is drawn, in window points; the report gets the window's size
// and the control's drawn rectangle in window points.
bool test_press(plat::SdlPlatform& platform, eng::SceneTree& tree, const char* name, const char* report) {
  eng::Control* c = find_control(tree.root(), name);
  if (!c) return false;
  const plat::View& v = platform.sdl_canvas().view();
  const eng::Rect2 r = c->global_rect();
  const eng::Vec2 a = v.to_window(r.position), b = v.to_window(r.end());
  platform.queue_click(v.to_window(r.center()));
  if (report) {
    char line[256];
    std::snprintf(line, sizeof line, "window %d %d\ncontrol %.0f %.0f %.0f %.0f\n", v.window.x, v.window.y, a.x, a.y,
                  b.x - a.x, b.y - a.y);
    eng::atomic_write(eng::path_from_utf8(report), line);
  }
  return true;
}
}  // namespace

int main() {
#ifdef __GLIBC__
  // The big blocks of a load (the file, its inflated payload, the lists of a world's objects) are
  // mapped on their own and go back to the system when freed. Left to itself the allocator raises
  // this bound after the first such block is freed, and from then on they come out of the heap, where
  // load after load leaves them in pieces the process keeps.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::string error;
  auto platform = plat::SdlPlatform::create({}, &error);
  if (!platform) {
    std::fprintf(stderr, "青萍岚汐: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  eng::set_services({&platform->window(), &platform->canvas(), &platform->audio()});

  const char* shot = std::getenv("QINGPING_SCREENSHOT");
  double quit_after = 3.0;
  if (const char* q = std::getenv("QINGPING_QUIT_AFTER")) quit_after = std::atof(q);

  // Saves and settings are written off the frame; whatever is on its way when the window closes is
  // written out before the program ends.
  eng::BackgroundWriter::instance().set_threaded(true);
  int code = 0;
  {
    eng::SceneTree tree;
    tree.rng().seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    game::构建世界(tree, /*开场画面=*/true);

    std::vector<eng::InputEvent> events;
    auto last = std::chrono::steady_clock::now();
    const auto started = last;
    auto next_frame = last;
    std::vector<std::string> presses;
    if (const char* p = std::getenv("QINGPING_PRESS"))
      for (std::string_view rest = p; !rest.empty();) {
        const size_t bar = rest.find('|');
        presses.emplace_back(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
      }
    size_t next_press = 0;
    // World steps since the start, and at the hand-over to the world and at the last press.
    int64_t steps_run = 0, world_since = -1, last_press = INT64_MIN / 2;
    constexpr int64_t kSecondOfSteps = 60;
    const int64_t quit_steps = int64_t(quit_after * kSecondOfSteps + 0.5);
    constexpr double kMostWaited = 120.0;  // wall seconds past the time: the start never came
    const char* report = std::getenv("QINGPING_REPORT");
    bool pressed = false;
    double pending = 0;
    FrameMeasure measure = FrameMeasure::from_environment();
    if (measure.on() && measure.width > 0) platform->window().set_size({measure.width, measure.height});
    while (!platform->window().quit_requested()) {
      measure.frame_start();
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
      steps_run += steps;
      measure.steps_done(steps);
      eng::Canvas& canvas = platform->canvas();
      eng::Camera2D* cam = eng::current_camera(tree);
      if (cam) cam->viewport_size = canvas.surface_size();
      canvas.begin_frame(eng::Color::rgba8(24, 32, 40));
      eng::draw_tree(tree, canvas, cam);
      measure.draw_done();
      const double since_start = std::chrono::duration<double>(now - started).count();
      // The world is on show once the opening screen has handed over, and settled a second later.
      if (world_since < 0 && game::当前主场景() != nullptr) world_since = steps_run;
      const bool in_world = world_since >= 0 && steps_run >= world_since + kSecondOfSteps;
      const bool presses_done = next_press == presses.size() && steps_run >= last_press + kSecondOfSteps;
      const bool given_up = since_start >= quit_after + kMostWaited;
      if (shot && ((steps_run >= quit_steps && in_world && presses_done) || given_up)) {
        eng::Image img = platform->sdl_canvas().read_pixels({{0, 0}, platform->sdl_canvas().view().output});
        auto r = eng::atomic_write(eng::path_from_utf8(shot), eng::encode_png(img));
        if (!r.ok) {
          std::fprintf(stderr, "青萍岚汐: screenshot not written: %s\n", r.message.c_str());
          code = 1;
        }
        canvas.end_frame();
        if (report) {
          std::string lines;
          if (pressed) {
            auto old = eng::read_file(eng::path_from_utf8(report));
            if (old.ok()) lines = old.bytes;
            std::string panels;
            visible_panels(tree.root(), panels);
            lines += "panels" + panels + "\n";
          }
          if (cam) {
            char line[128];
            const eng::Vec2 at = cam->global_position();
            std::snprintf(line, sizeof line, "camera %.9g %.9g %.9g\n", at.x, at.y, cam->zoom);
            lines += line;
          }
          eng::atomic_write(eng::path_from_utf8(report), lines);
        }
        break;
      }
      canvas.end_frame();
      // The detail pass counts drawn frames, not world steps.
      if (game::Lod* lod = game::Lod::instance()) lod->记一帧();
      if (measure.on()) {
        bool done = false;
        const std::string press = measure.frame_end(tree, in_world, done);
        if (!press.empty()) test_press(*platform, tree, press.c_str(), nullptr);
        if (done) break;
      }
      if (next_press < presses.size() && in_world &&
          steps_run >= quit_steps - int64_t(presses.size() - next_press) * kSecondOfSteps &&
          steps_run >= last_press + kSecondOfSteps) {
        if (test_press(*platform, tree, presses[next_press].c_str(), report)) {
          pressed = true;
          last_press = steps_run;
          ++next_press;
        } else if (given_up) {
          ++next_press;  // never came on show: the report says so by its absence
        }
      }
      next_frame += kFramePeriod;
      const auto after = std::chrono::steady_clock::now();
      if (after < next_frame) std::this_thread::sleep_until(next_frame);
      else next_frame = after;  // late (a stall, or vsync at a slower rate): no catching up
    }
    if (measure.on() && !measure.write()) {
      std::fprintf(stderr, "青萍岚汐: the frame measure was not written\n");
      code = 1;
    }
  }
  eng::BackgroundWriter::instance().set_threaded(false);
  eng::set_services({});
  return code;
}
