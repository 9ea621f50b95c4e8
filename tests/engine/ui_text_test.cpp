#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tree.h"
#include "engine/ui/ui.h"
#include "ui_test_canvas.h"

using namespace eng;

namespace {
std::vector<std::string> rows_of(std::string_view text, float width, int size = 10) {
  RecordingCanvas canvas;  // headless widths: ASCII half the size, other characters the size
  GlyphWidths widths;
  widths.use(canvas, size);
  std::vector<TextRow> rows;
  wrap_text(text, width, widths, rows);
  std::vector<std::string> out;
  for (auto& r : rows) out.emplace_back(text.substr(r.begin, r.end - r.begin));
  return out;
}
}  // namespace

TEST(TextLayout, WrapsAtBlanksAndBetweenChineseCharacters) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"一二三四五六七八九十", 50, {"一二三四五", "六七八九十"}},
      {"hello world foo", 50, {"hello", "world foo"}},
      {"hello world foo", 60, {"hello world", "foo"}},  // the blank hangs past the end
      {"一二三四，五", 40, {"一二三", "四，五"}},      // a comma never begins a row
      {"一二「三四」", 30, {"一二", "「三", "四」"}},  // nor an opening mark end one
      {"abcdefghijkl", 25, {"abcde", "fghij", "kl"}},  // a word longer than the row is cut
      {"第一行\n\n第三行", 0, {"第一行", "", "第三行"}},
      {"修为 level 9", 0, {"修为 level 9"}},
      {"", 50, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(rows_of(c.text, c.width), c.rows) << c.text;
}

TEST(Label, AlignsWrapsAndRevealsByCharacter) {
  RecordingCanvas canvas;
  Label l("按钮信息提示标签", "来自青云门的张三丰是此界最强修士！");
  l.rect = {100, 50, 80, 100};
  l.font_size = 10;
  l.autowrap = true;
  l.h_align = HAlign::Center;
  draw_one(l, canvas);
  ASSERT_EQ(canvas.texts.size(), 3u);
  EXPECT_EQ(canvas.texts[0].text, "来自青云门的张三");
  EXPECT_EQ(canvas.texts[1].text, "丰是此界最强修");  // "！" may not begin a row
  EXPECT_EQ(canvas.texts[2].text, "士！");
  EXPECT_FLOAT_EQ(canvas.texts[2].at.x, 100 + (80 - 20) / 2.f);
  EXPECT_GT(canvas.texts[1].at.y, canvas.texts[0].at.y);

  canvas.reset();
  l.visible_characters = 10;
  draw_one(l, canvas);
  ASSERT_EQ(canvas.texts.size(), 2u);
  EXPECT_EQ(canvas.texts[1].text, "丰是");
  EXPECT_EQ(canvas.measures, 0);  // the layout was kept
}

namespace {
struct LogFixture : ::testing::Test {
  SceneTree tree;
  RichTextLabel* log = nullptr;
  NullCanvas null_canvas;

  void SetUp() override {
    auto* layer = tree.set_scene(std::make_unique<Node>("scene"))->make_child<CanvasLayer>("IU");
    log = layer->make_child<RichTextLabel>("经历");
    log->rect = {0, 0, 400, 200};
    log->font_size = 16;
    for (int i = 0; i < 1000; ++i) log->add_line("仙历第" + std::to_string(i) + "年 修炼", i % 2 ? std::optional(Color{1, 0, 0, 1}) : std::nullopt);
  }
  void wheel(MouseButton b) {
    InputEvent ev;
    ev.type = InputEvent::Type::MouseButton;
    ev.button = b;
    ev.pressed = true;
    ev.position = {100, 100};
    tree.dispatch_input(ev);
  }
};
}  // namespace

TEST_F(LogFixture, ThousandLinesDrawOnlyTheRowsInView) {
  log->scroll_to_line(500);
  RecordingCanvas canvas;
  draw_one(*log, canvas);
  const size_t rows_in_view = size_t(200 / log->row_height()) + 1;
  ASSERT_GE(canvas.texts.size(), rows_in_view - 1);
  EXPECT_LE(canvas.texts.size(), rows_in_view + 1);
  EXPECT_EQ(canvas.texts.front().text, "仙历第500年 修炼");
  EXPECT_EQ(canvas.texts.front().at.y, 0);
  EXPECT_EQ(canvas.texts[1].color, (Color{1, 0, 0, 1}));  // line 501 has its own colour
  EXPECT_EQ(log->first_visible_line(), 500u);

  // Drawing again costs no measuring, and the headless canvas sees a screenful of draws.
  canvas.reset();
  draw_one(*log, canvas);
  EXPECT_EQ(canvas.measures, 0);
  const int64_t before = null_canvas.draws;
  draw_one(*log, null_canvas);
  EXPECT_LE(null_canvas.draws - before, int64_t(rows_in_view + 2));  // rows and the scroll bar

  // The wheel scrolls three rows a notch; the top is as far as it goes.
  wheel(MouseButton::WheelDown);
  draw_one(*log, canvas);
  EXPECT_EQ(log->first_visible_line(), 503u);
  for (int i = 0; i < 400; ++i) wheel(MouseButton::WheelUp);
  EXPECT_EQ(log->scroll_offset(), 0);
}

TEST_F(LogFixture, FollowsTheEndUntilThePlayerScrollsAway) {
  log->set_scroll_following(true);
  RecordingCanvas canvas;
  draw_one(*log, canvas);
  EXPECT_EQ(canvas.texts.back().text, "仙历第999年 修炼");
  log->add_line("新的一年");
  canvas.reset();
  draw_one(*log, canvas);
  EXPECT_EQ(canvas.texts.back().text, "新的一年");
  EXPECT_LE(canvas.measures, 4);  // only the new line's new characters were measured

  wheel(MouseButton::WheelUp);  // reading older lines: new ones do not pull the view away
  const float offset = log->scroll_offset();
  log->add_line("又一年");
  draw_one(*log, canvas);
  EXPECT_EQ(log->scroll_offset(), offset);
  wheel(MouseButton::WheelDown);
  wheel(MouseButton::WheelDown);  // back at the end: following again
  log->add_line("再一年");
  canvas.reset();
  draw_one(*log, canvas);
  EXPECT_EQ(canvas.texts.back().text, "再一年");
}

TEST_F(LogFixture, DraggingScrollsAndAWidthChangeWrapsAgain) {
  RecordingCanvas canvas;
  draw_one(*log, canvas);
  auto send = [&](InputEvent::Type t, Vec2 p, Vec2 rel, bool down) {
    InputEvent ev;
    ev.type = t;
    ev.button = MouseButton::Left;
    ev.pressed = down;
    ev.position = p;
    ev.relative = rel;
    tree.dispatch_input(ev);
  };
  // The content follows the pointer: dragging up by ten rows shows ten lines further on.
  const float drag = 10 * log->row_height();
  send(InputEvent::Type::MouseButton, {100, 190}, {}, true);
  send(InputEvent::Type::MouseMotion, {100, 190 - drag}, {0, -drag}, false);
  send(InputEvent::Type::MouseButton, {100, 190 - drag}, {}, false);
  draw_one(*log, canvas);
  EXPECT_EQ(log->first_visible_line(), 10u);

  const size_t rows = log->row_count();
  log->rect.size.x = 60;  // narrower: every line now takes several rows
  draw_one(*log, canvas);
  EXPECT_GT(log->row_count(), 2 * rows);
}
