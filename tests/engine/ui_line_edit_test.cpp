#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/ui.h"
#include "engine/utf8.h"
#include "ui_test_canvas.h"

using namespace eng;

namespace {
// The rename box in a running tree, focused by a click as the player would.
struct LineEditFixture : ::testing::Test {
  SceneTree tree;
  LineEdit* box = nullptr;

  void SetUp() override {
    auto* scene = tree.set_scene(std::make_unique<Node>("scene"));
    auto* layer = scene->make_child<CanvasLayer>("IU");
    box = layer->make_child<LineEdit>("输入框");
    box->rect = {40, 0, 200, 24};
    click({50, 10});
  }

  void send(InputEvent ev) { tree.dispatch_input(ev); }
  void click(Vec2 p) {
    for (bool down : {true, false}) {
      InputEvent ev;
      ev.type = InputEvent::Type::MouseButton;
      ev.button = MouseButton::Left;
      ev.pressed = down;
      ev.position = p;
      send(ev);
    }
  }
  void type(std::string text) {
    InputEvent ev;
    ev.type = InputEvent::Type::Text;
    ev.text = std::move(text);
    send(ev);
  }
  void key(int k) {
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.key = k;
    ev.pressed = true;
    send(ev);
  }
};
}  // namespace

TEST_F(LineEditFixture, TypesChineseFromTextEventsOnly) {
  ASSERT_TRUE(box->has_focus());
  std::vector<std::string> changes;
  box->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
  type("张三");
  key('a');        // the key of a printable character also comes as text: ignored here
  key(Key::Space);
  type("丰");
  EXPECT_EQ(box->text(), "张三丰");
  EXPECT_EQ(changes, (std::vector<std::string>{"张三", "张三丰"}));
  // Editing in the middle by character, not by byte.
  key(Key::Left);
  key(Key::Left);
  type("小");
  EXPECT_EQ(box->text(), "张小三丰");
  key(Key::Home);
  key(Key::Delete);
  key(Key::End);
  key(Key::Backspace);
  EXPECT_EQ(box->text(), "小三");
  EXPECT_EQ(box->caret(), 2u);
}

TEST_F(LineEditFixture, BackspaceRemovesWholeCharacters) {
  type("a张\xF0\x9F\x98\x80");  // one, three and four bytes
  key(Key::Backspace);
  EXPECT_EQ(box->text(), "a张");
  key(Key::Backspace);
  EXPECT_EQ(box->text(), "a");
  key(Key::Backspace);
  key(Key::Backspace);  // nothing left: nothing happens
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(box->caret(), 0u);
}

TEST_F(LineEditFixture, MaxLengthCountsCharacters) {
  struct Case {
    int max;
    const char* before;
    const char* typed;
    const char* after;
  };
  const Case cases[] = {
      {4, "", "青萍岚汐真人", "青萍岚汐"},
      {3, "ab", "张三", "ab张"},
      {3, "青萍岚", "汐", "青萍岚"},
      {0, "", "天地玄黄宇宙洪荒", "天地玄黄宇宙洪荒"},
      {5, "", "李\n四\t", "李四"},  // control characters never enter the box
  };
  for (const auto& c : cases) {
    box->max_length = c.max;
    box->set_text(c.before);
    type(c.typed);
    EXPECT_EQ(box->text(), c.after) << c.typed;
    EXPECT_EQ(box->length(), utf8::length(c.after));
  }
  box->max_length = 2;
  box->set_text("青萍岚汐");  // code may not pass the cap either
  EXPECT_EQ(box->text(), "青萍");
}

TEST_F(LineEditFixture, EnterSubmitsTheText) {
  std::vector<std::string> submitted;
  box->text_submitted.connect([&](const std::string& t) { submitted.push_back(t); });
  type(" 王五 ");
  key(Key::Enter);
  EXPECT_EQ(submitted, (std::vector<std::string>{" 王五 "}));  // as typed; trimming is the game's call
}

TEST_F(LineEditFixture, TypingNeedsTheFocusAndAVisibleBox) {
  box->hide();
  type("隐");
  box->show();
  click({600, 600});  // elsewhere: focus lost
  type("外");
  EXPECT_EQ(box->text(), "");
  click({50, 10});
  type("回");
  EXPECT_EQ(box->text(), "回");
}

TEST_F(LineEditFixture, PlatformTextInputFollowsTheFocus) {
  HeadlessWindow& window = headless_window();
  EXPECT_TRUE(window.text_input());
  EXPECT_EQ(window.text_input_rect, box->global_rect());
  click({600, 600});
  EXPECT_FALSE(window.text_input());
  click({50, 10});
  EXPECT_TRUE(window.text_input());
  // Hidden while focused: the focus goes at the end of the frame, and typing stops.
  box->hide();
  tree.flush_end_of_frame();
  EXPECT_FALSE(window.text_input());
  EXPECT_EQ(tree.focused_control(), nullptr);
  box->show();
  click({50, 10});
  ASSERT_TRUE(window.text_input());
  // Freed while focused: typing stops too.
  box->queue_free();
  tree.flush_end_of_frame();
  EXPECT_FALSE(window.text_input());
  EXPECT_EQ(tree.focused_control(), nullptr);
}

TEST_F(LineEditFixture, PointerPlacesTheCaretAfterADraw) {
  type("ab张三");  // headless widths: 8, 8, 16, 16 at size 16
  RecordingCanvas canvas;
  draw_one(*box, canvas);
  click({40 + 4 + 17, 10});  // between "b" and "张"
  type("|");
  EXPECT_EQ(box->text(), "ab|张三");
}
