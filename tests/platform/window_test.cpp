// The game in a real window (under Xvfb in CI): it opens, draws the map and the toolbar, and is
// still alive a few seconds later. The screenshot stays in the build folder for a look.
//
// What the map area shows is checked against the map itself: the same world's map layers, drawn in a
// window of the screenshot's size through the camera the game reports, must show in most of it. That
// holds whatever the game's seed scattered over the map, whichever banner is up and however slowly
// the frames came; only the units, clouds and banners standing over the map may differ.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "engine/files.h"
#include "engine/png.h"
#include "window_fixture.h"

namespace {
// Distinct colours in a rectangle of the picture.
size_t colours_in(const eng::Image& img, int x0, int y0, int x1, int y1) {
  std::set<uint32_t> seen;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) seen.insert(img.get(x, y) | 0xFF);
  return seen.size();
}

bool near_rgb(uint32_t a, uint32_t b) {
  for (int s : {24, 16, 8})
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 2) return false;
  return true;
}

struct ShotCamera {
  bool found = false;
  eng::Vec2 at;
  float zoom = 0;
};

ShotCamera camera_of(const std::filesystem::path& report) {
  ShotCamera c;
  auto bytes = eng::read_file(report);
  if (!bytes.ok()) return c;
  std::istringstream in(bytes.bytes);
  for (std::string word; in >> word;)
    if (word == "camera") c.found = bool(in >> c.at.x >> c.at.y >> c.zoom);
  return c;
}

// The shipped world's map layers alone, drawn in a window of `size` pixels through the camera the
// game's report gave.
eng::Image map_alone(eng::Vec2i size, const ShotCamera& shot_cam, const std::string& data_dir) {
  plat::PlatformOptions opt;
  opt.size = size;
  opt.render_driver = "software";  // the game's own, in this test
  opt.vsync = false;
  opt.audio = false;
  std::string why;
  auto platform = plat::SdlPlatform::create(opt, &why);
  EXPECT_NE(platform, nullptr) << why;
  if (!platform) return {};
  EXPECT_TRUE(pump_until(*platform, [&] { return platform->sdl_canvas().view().output == size; }))
      << "the window did not take the screenshot's size";
  eng::set_services({&platform->window(), &platform->canvas(), &platform->audio()});
  setenv("QINGPING_DATA_DIR", data_dir.c_str(), 1);
  eng::Image img;
  {
    eng::SceneTree tree;
    tree.rng().seed(1);
    game::构建世界(tree);
    for (size_t i = 0; i < tree.current_scene()->child_count(); ++i)
      if (auto* item = dynamic_cast<eng::CanvasItem*>(tree.current_scene()->child(i)); item && item->name() != "map")
        item->visible = false;
    eng::Camera2D* cam = eng::current_camera(tree);
    EXPECT_NE(cam, nullptr);
    if (cam) {
      cam->position = shot_cam.at;
      cam->zoom = shot_cam.zoom;
      cam->viewport_size = platform->canvas().surface_size();
      eng::Canvas& c = platform->canvas();
      c.begin_frame(eng::Color::rgba8(24, 32, 40));
      eng::draw_tree(tree, c, cam);
      img = platform->sdl_canvas().read_pixels({{0, 0}, platform->sdl_canvas().view().output});
      c.end_frame();
    }
  }
  eng::set_services({});
  return img;
}
}  // namespace

TEST(Window, TheGameOpensDrawsTheMapAndToolbarAndStaysAlive) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(QP_BUILD_DIR) / "window-test";
  fs::remove_all(dir);  // no save of an earlier run is loaded in place of the shipped world
  fs::create_directories(dir / "data");
  const fs::path shot = fs::path(QP_BUILD_DIR) / "window-screenshot.png", report = dir / "report.txt";
  fs::remove(shot);
  std::string cmd = "env QINGPING_DATA_DIR='" + (dir / "data").string() + "' QINGPING_SCREENSHOT='" + shot.string() +
                    "' QINGPING_REPORT='" + report.string() +
                    "' QINGPING_QUIT_AFTER=6 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software timeout 240 '" QP_GAME_PATH "'";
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
  const ShotCamera cam = camera_of(report);
  ASSERT_TRUE(cam.found) << "the game reported no camera";

  // The map fills the middle of the screen with its terrain, just as the map's layers draw it there.
  // The units, the clouds and their shadows and the welcome banner over it take a third of it at the
  // most; a map left undrawn, or drawn from another place, matches in few pixels if any.
  const std::string data = (dir / "alone").string();
  fs::create_directories(data);
  const eng::Image alone = map_alone({w, h}, cam, data);
  ASSERT_EQ(alone.width, w);
  ASSERT_EQ(alone.height, h);
  int sampled = 0, same = 0;
  for (int y = h / 4; y < 3 * h / 4; y += 2)
    for (int x = w / 4; x < 3 * w / 4; x += 2) {
      ++sampled;
      same += near_rgb(img->get(x, y), alone.get(x, y));
    }
  EXPECT_GT(same, sampled * 6 / 10) << "the map area does not show the map: " << same << " of " << sampled
                                    << " pixels as the map's layers draw them";
  // The toolbar runs along the bottom of the screen with its icons and labels.
  EXPECT_GT(colours_in(*img, 0, h - h / 6, w, h), 20u) << "the toolbar area looks empty";
}
