// The toolbar in a real window (under Xvfb in CI): each tab, once opened, shows its controls with
// their words drawn in the real font. A word counts as drawn when the button's pixels change where
// it stands once the word is taken away. The screenshots stay in the build folder for a look.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/files.h"
#include "engine/png.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/button.h"
#include "game/ui/toolbar_table.h"
#include "game/ui/ui_layer.h"
#include "game/assembly/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"

namespace {

namespace fs = std::filesystem;

fs::path shots_dir() {
#ifdef QP_BUILD_DIR
  return fs::path(QP_BUILD_DIR) / "ui-tab-shots";
#else
  return fs::temp_directory_path() / "ui-tab-shots";
#endif
}

eng::Image frame(plat::SdlPlatform& p, eng::SceneTree& tree) {
  eng::Canvas& c = p.canvas();
  eng::Camera2D* cam = eng::current_camera(tree);
  if (cam) cam->viewport_size = c.surface_size();
  c.begin_frame(eng::Color::rgba8(24, 32, 40));
  eng::draw_tree(tree, c, cam);
  const eng::Vec2 s = c.surface_size();
  eng::Image img = p.sdl_canvas().read_pixels({{0, 0}, {int(s.x), int(s.y)}});
  c.end_frame();
  return img;
}

int changed_pixels(const eng::Image& a, const eng::Image& b, eng::Rect2 r) {
  int n = 0;
  for (int y = int(r.position.y); y < int(r.end().y); ++y)
    for (int x = int(r.position.x); x < int(r.end().x); ++x)
      if (a.get(x, y) != b.get(x, y)) ++n;
  return n;
}

}  // namespace

TEST(UiTabsWindow, EachOpenedTabShowsItsControlsWithReadableWords) {
  std::string why;
  auto platform = plat::SdlPlatform::create({}, &why);
  if (!platform) GTEST_SKIP() << why;
  eng::set_services({&platform->window(), &platform->canvas(), &platform->audio()});

  std::string tmpl = (fs::temp_directory_path() / "qp-tabs-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  setenv("QINGPING_DATA_DIR", tmpl.c_str(), 1);
  fs::create_directories(shots_dir());
  {
    eng::SceneTree tree;
    tree.rng().seed(5);
    game::构建世界(tree);
    for (int i = 0; i < 30; ++i) game::世界步进(tree);
    game::IU* ui = game::IU::当前();
    ASSERT_NE(ui, nullptr);
    for (int tab = 0; tab < 4; ++tab) {
      SCOPED_TRACE(tab);
      ui->选项卡->set_current_tab(tab);
      for (int i = 0; i < 5; ++i) game::世界步进(tree);
      const eng::Image with_words = frame(*platform, tree);
      ASSERT_TRUE(eng::atomic_write(shots_dir() / ("tab" + std::to_string(tab) + ".png"), eng::encode_png(with_words)).ok);
      // The same frame with the words taken off every button of the tab.
      std::map<eng::Button*, std::string> words;
      for (const game::工具栏控件& c : game::工具栏控件表())
        if (auto* b = dynamic_cast<eng::Button*>(ui->按钮(c.名称)); b && b->is_visible_in_tree()) {
          words[b] = b->text;
          b->text.clear();
        }
      const eng::Image without = frame(*platform, tree);
      for (auto& [b, w] : words) b->text = w;
      for (const game::工具栏控件& c : game::工具栏控件表()) {
        if (c.页 != tab) continue;
        auto* b = dynamic_cast<eng::Button*>(ui->按钮(c.名称));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->is_visible_in_tree()) << c.名称;
        // A word of one or two characters at 13 pixels changes well over forty pixels.
        EXPECT_GT(changed_pixels(with_words, without, b->global_rect()), 40) << c.名称 << " " << b->text;
      }
    }
  }
  eng::set_services({});
  std::error_code ec;
  fs::remove_all(tmpl, ec);
}
