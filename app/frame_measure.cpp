/*
 * Times the phases of the game loop's frames and turns them into a text report. from_environment
 * reads the settings; in each pass of the loop main stamps frame_start, steps_done and draw_done
 * in that order, then calls frame_end after the present, which works from those three stamps.
 * frame_end is a state machine: it lets the world settle, asks for a load and times it, repeats
 * that for the loads wanted, places the camera if asked, then records frames until the time is up
 * and raises quit. write runs after the loop, on what was gathered.
 */
#include "app/frame_measure.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/camera.h"
#include "engine/files.h"
#include "engine/tree.h"
#include "game/units/unit_base.h"
#include "game/world/player_camera.h"
#include "game/assembly/spawner.h"

namespace {
double env_number(const char* name, double def) {
  const char* v = std::getenv(name);
  if (!v || !*v) return def;
  char* end = nullptr;
  const double d = std::strtod(v, &end);
  // The whole string has to parse: "10" gives 10, while "10s" stops at the s and gives the
  // default.
  return end && *end == '\0' ? d : def;
}

double resident_mb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long size = 0, resident = 0;
  const int got = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  // The second field counts resident pages, so 2560 pages of 4096 bytes come to 10 MB.
  return got == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double ms(FrameMeasure::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Units whose feet stand in the camera's view.
int units_on_screen(eng::SceneTree& tree) {
  const eng::Camera2D* cam = eng::current_camera(tree);
  game::单位根节点* units = game::当前单位根节点();
  if (!cam || !units) return 0;
  const eng::Rect2 view = cam->view_rect();
  int n = 0;
  for (const auto& c : units->children())
    if (auto* u = dynamic_cast<game::UnitBase*>(c.get()); u && view.has_point(u->global_position())) ++n;
  return n;
}
}  // namespace

FrameMeasure FrameMeasure::from_environment() {
  FrameMeasure m;
  if (const char* f = std::getenv("QINGPING_MEASURE")) m.file_ = f;
  m.loads_wanted_ = static_cast<int>(env_number("QINGPING_MEASURE_LOADS", 1));
  m.settle_ = env_number("QINGPING_MEASURE_SETTLE", 1.5);
  m.seconds_ = env_number("QINGPING_MEASURE_SECONDS", 10);
  if (const char* v = std::getenv("QINGPING_MEASURE_SIZE"))
    if (std::sscanf(v, "%dx%d", &m.width, &m.height) != 2 || m.width <= 0 || m.height <= 0) m.width = m.height = 0;
  if (const char* v = std::getenv("QINGPING_VIEW"))
    m.has_view_ = std::sscanf(v, "%f,%f,%f", &m.zoom_, &m.x_, &m.y_) == 3;
  return m;
}

std::string FrameMeasure::frame_end(eng::SceneTree& tree, bool in_world, bool& quit) {
  const Clock::time_point now = Clock::now();
  if (measuring_) {
    frames_.push_back({float(ms(t_steps_ - t_start_)), float(ms(t_draw_ - t_steps_)), float(ms(now - t_draw_)), steps_});
    measured_seconds_ = std::chrono::duration<double>(now - measure_from_).count();
    if (measured_seconds_ >= seconds_) {
      units_on_screen_ = units_on_screen(tree);
      quit = true;
    }
    return {};
  }
  if (!in_world) return {};
  if (pressed_ && !awaiting_) {
    // The press was queued after the last frame: this one took it.
    awaiting_ = true;
    t_press_frame_ = t_start_;
  }
  if (awaiting_) {
    load_parts_.step_ms += float(ms(t_steps_ - t_start_));
    load_parts_.draw_ms += float(ms(t_draw_ - t_steps_));
    load_parts_.present_ms += float(ms(now - t_draw_));
    // While a load is under way steps counts the frames it spans, not world steps as in frames_.
    ++load_parts_.steps;
    if (tree.current_scene() != old_scene_) {
      load_ms_.push_back(ms(now - t_press_frame_));
      load_split_.push_back(load_parts_);
      load_parts_ = {0, 0, 0, 0};
      ++loads_done_;
      awaiting_ = pressed_ = false;
      shown_at_ = now;
    } else if (now - t_press_frame_ > std::chrono::seconds(60)) {
      quit = true;  // no load came: the file says so by its missing lines
    }
    return {};
  }
  if (loads_done_ == 0 && shown_at_ == Clock::time_point{}) shown_at_ = now;
  if (std::chrono::duration<double>(now - shown_at_).count() < settle_) return {};
  // One reading per load: after the first load 1 > 0 adds an entry, and from then on 1 > 1 is
  // false until the next load is done.
  if (loads_done_ > int(load_rss_mb_.size())) load_rss_mb_.push_back(resident_mb());
  if (loads_done_ < loads_wanted_) {
    // main clicks the control named here after the present, so the press takes effect in the next
    // frame's poll. A press that brings no new scene ends in the 60 second limit above.
    pressed_ = true;
    old_scene_ = tree.current_scene();
    return "读档";
  }
  if (has_view_ && !settled_after_press_) {
    if (auto* cam = eng::current_camera(tree)) {
      cam->position = {x_, y_};
      cam->zoom = zoom_;
      if (auto* c = dynamic_cast<game::相机*>(cam)) c->缩放比例 = zoom_;
    }
    settled_after_press_ = true;
    shown_at_ = now;  // a second for the view's first frames before measuring
    settle_ = 1;
    return {};
  }
  // This frame is not recorded; the first entry in frames_ is the next one.
  measuring_ = true;
  measure_from_ = now;
  return {};
}

bool FrameMeasure::write() const {
  std::string out;
  char line[160];
  for (size_t i = 0; i < load_ms_.size(); ++i) {
    const Frame& f = load_split_[i];
    std::snprintf(line, sizeof line, "load %zu %.2f %.1f %.2f %.2f %.2f %d\n", i + 1, load_ms_[i],
                  i < load_rss_mb_.size() ? load_rss_mb_[i] : 0.0, f.step_ms, f.draw_ms, f.present_ms, f.steps);
    out += line;
  }
  std::snprintf(line, sizeof line, "seconds %.3f\nunits_on_screen %d\n", measured_seconds_, units_on_screen_);
  out += line;
  for (const Frame& f : frames_) {
    std::snprintf(line, sizeof line, "frame %.3f %.3f %.3f %d\n", f.step_ms, f.draw_ms, f.present_ms, f.steps);
    out += line;
  }
  return eng::atomic_write(eng::path_from_utf8(file_), out).ok;
}
