// The window's own frame measure, for scripts/measure-frames (never used in play). Asked for by the
// environment:
//
//   QINGPING_MEASURE=<file>      turns it on; the figures go to <file> when the game quits
//   QINGPING_MEASURE_SIZE=WxH    the window's size (default 1280x720, as the game opens it)
//   QINGPING_MEASURE_LOADS=N     presses 读档 N times (default 1), each once the last load's world
//                                has shown for QINGPING_MEASURE_SETTLE seconds (default 1.5)
//   QINGPING_VIEW=zoom,x,y       then puts the camera there (the world point at the middle of the
//                                screen); left as the load leaves it when not given
//   QINGPING_MEASURE_SECONDS=S   then measures S seconds of frames (default 10) and quits
//
// The file is lines of "key value ...": per load its frame (from the start of the frame that takes
// the press to the end of the first present showing the loaded world), the resident memory once it
// settled and the frame's step, draw and present; per measured frame its step, draw and present times and the steps it took.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace eng {
class SceneTree;
class Node;
}  // namespace eng

class FrameMeasure {
 public:
  using Clock = std::chrono::steady_clock;
  // Off unless QINGPING_MEASURE is set.
  static FrameMeasure from_environment();
  bool on() const { return !file_.empty(); }
  // The window size asked for, {0, 0} for the game's own.
  int width = 0, height = 0;

  // The frame's parts, in the order the loop runs them.
  void frame_start() { t_start_ = Clock::now(); }
  void steps_done(int steps) {
    t_steps_ = Clock::now();
    steps_ = steps;
  }
  void draw_done() { t_draw_ = Clock::now(); }
  // After the present. Returns the name of a control to press now ("" for none); sets `quit` when
  // the measuring is over.
  std::string frame_end(eng::SceneTree& tree, bool in_world, bool& quit);
  // Writes the file; false when it could not be written.
  bool write() const;

 private:
  struct Frame {
    float step_ms, draw_ms, present_ms;
    int steps;
  };
  std::string file_;
  int loads_wanted_ = 1, loads_done_ = 0;
  double settle_ = 1.5, seconds_ = 10;
  bool has_view_ = false;
  float zoom_ = 1, x_ = 0, y_ = 0;
  Clock::time_point t_start_, t_steps_, t_draw_;
  int steps_ = 0;
  // The load under way: the scene it replaces and the start of the frame that took the press.
  const eng::Node* old_scene_ = nullptr;
  bool pressed_ = false, awaiting_ = false;
  Clock::time_point t_press_frame_;
  bool settled_after_press_ = false;
  Clock::time_point shown_at_, measure_from_;
  bool measuring_ = false;
  std::vector<double> load_ms_;
  Frame load_parts_{0, 0, 0, 0};  // the load under way's frames, part by part
  std::vector<Frame> load_split_;
  std::vector<double> load_rss_mb_;
  std::vector<Frame> frames_;
  double measured_seconds_ = 0;
  int units_on_screen_ = 0;
};
