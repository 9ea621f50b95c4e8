// The game in a real window (under Xvfb in CI): it opens, draws the map and the toolbar, and is
// still alive a few seconds later. The screenshot stays in the build folder for a look.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/files.h"
#include "engine/png.h"

namespace {
// Distinct colours in a rectangle of the picture.
size_t colours_in(const eng::Image& img, int x0, int y0, int x1, int y1) {
  std::set<uint32_t> seen;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) seen.insert(img.get(x, y) | 0xFF);
  return seen.size();
}
}  // namespace

TEST(Window, TheGameOpensDrawsTheMapAndToolbarAndStaysAlive) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(QP_BUILD_DIR) / "window-test";
  fs::create_directories(dir / "data");
  const fs::path shot = fs::path(QP_BUILD_DIR) / "window-screenshot.png";
  fs::remove(shot);
  std::string cmd = "env QINGPING_DATA_DIR='" + (dir / "data").string() + "' QINGPING_SCREENSHOT='" + shot.string() +
                    "' QINGPING_QUIT_AFTER=6 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software timeout 90 '" QP_GAME_PATH "'";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc)) << "the game was killed";
  ASSERT_EQ(WEXITSTATUS(rc), 0) << "the game ended with an error (124: it hung)";
  auto bytes = eng::read_file(shot);
  ASSERT_TRUE(bytes.ok()) << "no screenshot";
  auto img = eng::decode_png(bytes.bytes);
  ASSERT_TRUE(img.has_value());
  ASSERT_GE(img->width, 640);
  ASSERT_GE(img->height, 360);
  const int w = img->width, h = img->height;
  // The map fills the middle of the screen with terrain: many colours, not one clear colour.
  EXPECT_GT(colours_in(*img, w / 4, h / 4, 3 * w / 4, 3 * h / 4), 20u) << "the map area looks empty";
  // The toolbar runs along the bottom of the screen with its icons and labels.
  EXPECT_GT(colours_in(*img, 0, h - h / 6, w, h), 20u) << "the toolbar area looks empty";
}
