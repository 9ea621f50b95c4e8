// The game on screens of several sizes, each on its own X server, with the renderer SDL picks:
// full screen covers the screen, the whole interface (the right-hand column included) is drawn
// inside it, and a press where 天骄榜 is drawn opens the ranking. Windowed, the full-screen button
// gives the centred 1280 x 720 window, where the same holds.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "engine/files.h"
#include "engine/png.h"

namespace {
namespace fs = std::filesystem;

struct Screen {
  int w, h;
  bool windowed;
  // The renderer asked for by name; none: the one the game picks (software where OpenGL itself would
  // be drawn by the processor, as under Xvfb).
  const char* driver = nullptr;
};

struct Report {
  int window_w = 0, window_h = 0;
  float x = -1, y = -1, cw = 0, ch = 0;
  std::string panels;
};

Report read_report(const fs::path& p) {
  Report r;
  auto bytes = eng::read_file(p);
  if (!bytes.ok()) return r;
  std::istringstream in(bytes.bytes);
  std::string word;
  while (in >> word) {
    if (word == "window") in >> r.window_w >> r.window_h;
    else if (word == "control") in >> r.x >> r.y >> r.cw >> r.ch;
    else if (word == "panels") std::getline(in, r.panels);
  }
  return r;
}

bool have_xvfb_run() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

class ScreenSizes : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenSizes, TheWholeInterfaceIsDrawnAndPressesLandOnIt) {
  if (!have_xvfb_run()) GTEST_SKIP() << "xvfb-run is not installed";
  const Screen s = GetParam();
  const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h) + (s.windowed ? "-windowed" : "") +
                          (s.driver ? std::string("-") + s.driver : "");
  const fs::path dir = fs::path(QP_BUILD_DIR) / ("screen-test-" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path shot = dir / "screenshot.png", report = dir / "report.txt";
  const std::string presses = s.windowed ? "全屏按钮|天骄榜" : "天骄榜";
  const std::string driver = s.driver ? std::string("SDL_RENDER_DRIVER=") + s.driver + " " : "-u SDL_RENDER_DRIVER ";
  std::string cmd = "env " + driver + "QINGPING_DATA_DIR='" + (dir / "data").string() + "' QINGPING_SCREENSHOT='" +
                    shot.string() + "' QINGPING_REPORT='" + report.string() + "' QINGPING_PRESS='" + presses +
                    "' QINGPING_QUIT_AFTER=8 SDL_AUDIODRIVER=dummy timeout 240 xvfb-run -a -s '-screen 0 " +
                    std::to_string(s.w) + "x" + std::to_string(s.h) + "x24' '" QP_GAME_PATH "' >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  ASSERT_EQ(WEXITSTATUS(rc), 0) << "the game ended with an error (124: it hung)";

  const Report r = read_report(report);
  const int want_w = s.windowed ? 1280 : s.w, want_h = s.windowed ? 720 : s.h;
  EXPECT_EQ(r.window_w, want_w);
  EXPECT_EQ(r.window_h, want_h);
  // 天骄榜 sits in the right-hand column, wholly inside the window, at the right-hand side.
  EXPECT_GE(r.x, want_w * 0.6f);
  EXPECT_GT(r.cw, 0);
  EXPECT_LE(r.x + r.cw, float(want_w));
  EXPECT_LE(r.y + r.ch, float(want_h));
  EXPECT_NE(r.panels.find("天骄详情面板"), std::string::npos) << "the press did not open the ranking: " << r.panels;

  auto bytes = eng::read_file(shot);
  ASSERT_TRUE(bytes.ok()) << "no screenshot";
  auto img = eng::decode_png(bytes.bytes);
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, want_w);
  EXPECT_EQ(img->height, want_h);
  // The screenshot's right-hand column holds the drawn buttons: the frame and the word differ in
  // colour from the paper around them; and no corner is left undrawn.
  std::set<uint32_t> seen;
  for (int y = int(r.y); y < int(r.y + r.ch) && y < img->height; ++y)
    for (int x = int(r.x); x < int(r.x + r.cw) && x < img->width; ++x) seen.insert(img->get(x, y) | 0xFF);
  EXPECT_GT(seen.size(), 8u);
  for (auto [x, y] : {std::pair{2, 2}, {img->width - 3, 2}, {2, img->height - 3}, {img->width - 3, img->height - 3}})
    EXPECT_NE(img->get(x, y) | 0xFF, 0xFFFFFFFFu) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizes,
                         ::testing::Values(Screen{1280, 720, false}, Screen{1920, 1080, false}, Screen{2560, 1440, false},
                                           Screen{1920, 1200, false}, Screen{2560, 1440, true},
                                           Screen{1920, 1080, false, "opengl"}, Screen{1920, 1200, true, "opengl"}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
                                  (info.param.windowed ? "Windowed" : "FullScreen") +
                                  (info.param.driver ? std::string("OpenGL") : std::string());
                         });

}  // namespace
