#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/tree.h"
#include "engine/ui/ui.h"
#include "ui_test_canvas.h"

using namespace eng;

namespace {
// A UI layer in a running tree, and the pointer events the platform would send.
struct UiFixture : ::testing::Test {
  SceneTree tree;
  CanvasLayer* layer = nullptr;

  void SetUp() override {
    auto* scene = tree.set_scene(std::make_unique<Node>("scene"));
    layer = scene->make_child<CanvasLayer>("IU");
  }
  void send(InputEvent ev) { tree.dispatch_input(ev); }
  void move(Vec2 p) {
    InputEvent ev;
    ev.type = InputEvent::Type::MouseMotion;
    ev.position = p;
    send(ev);
  }
  void button(Vec2 p, bool down, MouseButton b = MouseButton::Left) {
    InputEvent ev;
    ev.type = InputEvent::Type::MouseButton;
    ev.button = b;
    ev.pressed = down;
    ev.position = p;
    send(ev);
  }
  void click(Vec2 p) {
    button(p, true);
    button(p, false);
  }
  template <class T>
  T* add(std::string name, Rect2 r, Node* parent = nullptr) {
    auto* c = (parent ? parent : layer)->make_child<T>(std::move(name));
    c->rect = r;
    return c;
  }
};
}  // namespace

TEST_F(UiFixture, ButtonFiresPressedOnlyWhenReleasedInside) {
  struct Case {
    Vec2 down, up;
    int downs, presses;
  };
  const Case cases[] = {
      {{10, 10}, {20, 15}, 1, 1},    // press and release inside
      {{10, 10}, {300, 300}, 1, 0},  // dragged off before letting go
      {{300, 300}, {10, 10}, 0, 0},  // pressed elsewhere, released over it
  };
  auto* b = add<Button>("红方", {0, 0, 100, 40});
  int downs = 0, presses = 0;
  b->button_down.connect([&] { ++downs; });
  b->pressed.connect([&] { ++presses; });
  for (const auto& c : cases) {
    downs = presses = 0;
    button(c.down, true);
    button(c.up, false);
    EXPECT_EQ(downs, c.downs) << c.down.x << "->" << c.up.x;
    EXPECT_EQ(presses, c.presses) << c.down.x << "->" << c.up.x;
    EXPECT_FALSE(b->is_pressed());
  }
  // A right click is no press.
  presses = 0;
  button({10, 10}, true, MouseButton::Right);
  button({10, 10}, false, MouseButton::Right);
  EXPECT_EQ(presses, 0);
}

TEST_F(UiFixture, ToggleButtonFlipsBeforeItsPressedHandlersRun) {
  auto* b = add<Button>("势力旗帜", {0, 0, 100, 40});
  b->toggle_mode = true;
  std::vector<std::string> log;
  b->toggled.connect([&](bool on) { log.push_back(on ? "on" : "off"); });
  b->pressed.connect([&] { log.push_back(b->button_pressed() ? "pressed:on" : "pressed:off"); });
  click({5, 5});
  click({5, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"on", "pressed:on", "off", "pressed:off"}));
  // Set from code: quietly, or with the signal, and never twice for the same state.
  log.clear();
  b->set_pressed_no_signal(true);
  b->set_pressed(true);
  b->set_pressed(false);
  EXPECT_EQ(log, (std::vector<std::string>{"off"}));
}

TEST_F(UiFixture, DisabledButtonTakesNoPressAndLetsThePointerThrough) {
  auto* under = add<Panel>("屏蔽框", {0, 0, 200, 200});
  auto* b = add<Button>("蓝色海底", {0, 0, 100, 40});
  b->disabled = true;
  int presses = 0, under_downs = 0;
  b->pressed.connect([&] { ++presses; });
  under->button_down.connect([&] { ++under_downs; });
  click({10, 10});
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(under_downs, 1);
  b->disabled = false;
  click({10, 10});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(under_downs, 1);
}

TEST_F(UiFixture, HoverFollowsThePointerAndCaptionsDoNotTakeIt) {
  auto* red = add<TextureButton>("红方", {0, 0, 50, 50});
  auto* blue = add<TextureButton>("蓝方", {50, 0, 50, 50});
  // A caption and a lock icon drawn over the blue button, later in the tree (so on top).
  add<Label>("caption", {50, 0, 50, 20});
  add<TextureRect>("锁头", {60, 10, 20, 20});
  std::vector<std::string> log;
  for (auto* b : {red, blue}) {
    b->mouse_entered.connect([&log, b] { log.push_back("enter " + b->name()); });
    b->mouse_exited.connect([&log, b] { log.push_back("exit " + b->name()); });
  }
  move({10, 10});
  move({20, 20});  // moving within one control says nothing
  move({65, 15});  // over the caption and the lock: still the blue button
  move({500, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"enter 红方", "exit 红方", "enter 蓝方", "exit 蓝方"}));
  EXPECT_FALSE(blue->is_hovered());
}

TEST_F(UiFixture, SliderSetsValueQuietlyOrWithOneSignal) {
  auto* s = add<HSlider>("音乐滑块", {100, 0, 212, 20});  // grabber 12 wide: 200 px of travel
  std::vector<double> seen;
  s->value_changed.connect([&](double v) { seen.push_back(v); });
  s->set_value_no_signal(80);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(s->value(), 80);
  s->set_value(50);
  s->set_value(50);  // no change, no signal
  EXPECT_EQ(seen, (std::vector<double>{50}));
  // The pointer: a press at a quarter of the travel, then a drag to the far end and past it.
  seen.clear();
  button({106 + 50, 10}, true);
  InputEvent drag;
  drag.type = InputEvent::Type::MouseMotion;
  drag.position = {311, 10};
  send(drag);
  button({311, 10}, false);
  EXPECT_EQ(seen, (std::vector<double>{25, 100}));
}

TEST(HSlider, ValueIsSteppedAndClamped) {
  struct Case {
    double step, in, out;
  };
  const Case cases[] = {
      {1, 150, 100}, {1, -5, 0}, {1, 49.6, 50}, {1, 49.4, 49}, {5, 52, 50}, {5, 53, 55}, {0, 33.3, 33.3}, {30, 95, 90},
  };
  for (const auto& c : cases) {
    HSlider s;
    s.step = c.step;
    s.set_value_no_signal(c.in);
    EXPECT_DOUBLE_EQ(s.value(), c.out) << "step " << c.step << " value " << c.in;
  }
}

TEST_F(UiFixture, TabContainerShowsOnlyTheCurrentPage) {
  auto* tabs = add<TabContainer>("背包区域", {0, 0, 400, 300});
  const char* names[] = {"生灵", "地形", "天灾", "工具"};
  std::vector<Button*> inside;
  for (const char* n : names) {
    auto* page = tabs->make_child<Control>(n);
    inside.push_back(page->make_child<Button>(std::string(n) + "按钮", std::string(n) + "按钮"));
    inside.back()->rect = {10, 10, 80, 30};
  }
  tabs->sync();  // pages added after start-up
  ASSERT_EQ(tabs->tab_bar().tab_count(), 4);
  EXPECT_EQ(tabs->tab_bar().tab(1).title, "地形");
  std::vector<int> changes;
  tabs->tab_changed.connect([&](int i) { changes.push_back(i); });
  auto visible = [&] {
    std::vector<bool> v;
    for (int i = 0; i < tabs->page_count(); ++i) v.push_back(tabs->page(i)->visible);
    return v;
  };
  EXPECT_EQ(visible(), (std::vector<bool>{true, false, false, false}));

  click(tabs->tab_bar().tab_rect(2).center());
  click(tabs->tab_bar().tab_rect(2).center());  // the current tab again: no change
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_EQ(visible(), (std::vector<bool>{false, false, true, false}));

  // A click where the buttons sit reaches only the button of the shown page.
  int hits[4] = {};
  for (int i = 0; i < 4; ++i) inside[size_t(i)]->pressed.connect([&hits, i] { ++hits[i]; });
  click({20, 28 + 20});
  EXPECT_EQ(hits[2], 1);
  EXPECT_EQ(hits[0] + hits[1] + hits[3], 0);

  // The hidden pages are not drawn.
  RecordingCanvas canvas;
  draw_tree(tree, canvas, nullptr);
  std::vector<std::string> drawn;
  for (auto& t : canvas.texts) drawn.push_back(t.text);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "天灾按钮"), drawn.end());
  EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "生灵按钮"), drawn.end());

  tabs->set_current_tab(0);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  EXPECT_EQ(visible(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(UiFixture, TabBarTellsWhichTabThePointerIsOn) {
  auto* bar = add<TabBar>("选项卡", {0, 0, 300, 30});
  bar->add_tab("一");
  bar->add_tab("二");
  bar->add_tab("三");
  std::vector<int> hovered;
  bar->tab_hovered.connect([&](int i) { hovered.push_back(i); });
  move({10, 10});
  move({20, 10});
  move({150, 10});
  move({150, 100});
  EXPECT_EQ(hovered, (std::vector<int>{0, 1, -1}));
}
