// Each tab, once opened, draws its own controls with their words on them (what a player reads), and
// only those of the other tabs that are its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/draw.h"
#include "game/ui/toolbar_table.h"
#include "ui_fixture.h"

namespace {

// Keeps only the strings that are drawn and drops each shape and texture. Text measuring and
// texture sizes go to a NullCanvas, so code that lays out by them still gets answers.
struct TextCanvas final : eng::Canvas {
  eng::NullCanvas measure;
  std::vector<std::string> texts;
  eng::TextureId create_texture(const eng::Image& img) override { return measure.create_texture(img); }
  eng::Vec2i texture_size(eng::TextureId id) const override { return measure.texture_size(id); }
  void begin_frame(eng::Color) override {}
  void end_frame() override {}
  void draw_texture(eng::TextureId, eng::Rect2, eng::Rect2, eng::Color, bool) override {}
  void draw_rect(eng::Rect2, eng::Color, bool) override {}
  void draw_line(eng::Vec2, eng::Vec2, eng::Color, float) override {}
  void draw_text(eng::Vec2, std::string_view s, const eng::TextStyle& st) override {
    // Text at half alpha or less is not recorded, so a faded-out word does not count as one the
    // player can read.
    if (st.color.a > 0.5f) texts.emplace_back(s);
  }
  eng::Vec2 measure_text(std::string_view s, int size) override { return measure.measure_text(s, size); }
  void set_clip(eng::Rect2) override {}
  eng::Vec2 surface_size() const override { return {1280, 720}; }
};

}  // namespace

TEST_F(UiTest, EachOpenedTabShowsItsControlsWithTheirWords) {
  start_ui();
  for (int tab = 0; tab < 4; ++tab) {
    SCOPED_TRACE(tab);
    open_tab(tab);
    // One frame runs between the press and the drawing, so the tree is drawn as it stands after
    // the tab change.
    step(1);
    TextCanvas canvas;
    eng::draw_tree(tree(), canvas, eng::current_camera(tree()));
    const std::multiset<std::string> drawn(canvas.texts.begin(), canvas.texts.end());
    for (const game::工具栏控件& c : game::工具栏控件表()) {
      auto* b = dynamic_cast<eng::Button*>(ui().按钮(c.名称));
      ASSERT_NE(b, nullptr);
      // A negative page marks a control outside the tabs, which must show whichever tab is open.
      // With tab 2 open, controls of page 2 and page -1 are visible and those of pages 0, 1 and 3
      // are not.
      const bool on_tab = c.页 == tab || c.页 < 0;
      EXPECT_EQ(b->is_visible_in_tree(), on_tab) << c.名称;
      if (on_tab) {
        EXPECT_FALSE(b->text.empty()) << c.名称;
        EXPECT_TRUE(drawn.count(b->text)) << c.名称 << " " << b->text;
      }
    }
    EXPECT_TRUE(drawn.count(std::string(game::k选项卡标题[size_t(tab)])));
  }
}
