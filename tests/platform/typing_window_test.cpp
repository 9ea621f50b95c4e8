// What a player types and presses, in a real window (under Xvfb in CI): every press is SDL's own
// mouse events at the point where its target is drawn, every key SDL's key and text events, all
// through the window's event queue and the world's step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/control.h"
#include "engine/draw.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/tab_bar.h"
#include "game/ui/ui_layer.h"
#include "game/units/cultivator.h"
#include "game/world/player_camera.h"
#include "game/world/lan.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/save_load.h"
#include "game/assembly/world.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"
#include "window_fixture.h"

namespace {

class TypingWindow : public WorldWindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    build(21);
    frames(10);
  }

  game::IU& ui() const { return *game::IU::当前(); }
  game::相机& cam() const { return *dynamic_cast<game::相机*>(eng::current_camera(*tree_)); }
  eng::Control& control(std::string_view name) const {
    eng::Control* c = ui().控件(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }

  // Frames as the game runs them: the window's events into the world, a step, a drawn frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      step_with_events();
      last_ = shot(*tree_, camera());
    }
  }
  // A press where a screen point (logical pixels) is drawn.
  void press_at(eng::Vec2 screen) {
    queue_press(screen);
    frames(2);
  }
  void press(std::string_view name) { press_at(control(name).global_rect().center()); }
  void press_tab(int i) { press_at(ui().选项卡->tab_rect(i).center()); }
  void push_key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  void push_text(Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    else SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
    SDL_PushEvent(&e);
  }
  // A key as a keyboard types it: down, its character as text, up.
  void type_key(SDL_Keycode sym, const char* text) {
    push_key(sym, true);
    if (text) push_text(SDL_TEXTINPUT, text);
    push_key(sym, false);
    frames(1);
  }
  // Pixels (of the last drawn frame) in a logical rectangle that pass `test`.
  template <class Test>
  int count(eng::Rect2 r, Test test) const {  // test(r, g, b)
    const eng::Vec2 k = view().pixel_scale();
    int n = 0;
    for (int y = int(r.position.y * k.y); y < int(r.end().y * k.y); ++y)
      for (int x = int(r.position.x * k.x); x < int(r.end().x * k.x); ++x)
        if (x >= 0 && y >= 0 && x < last_.width && y < last_.height) {
          const uint32_t c = last_.get(x, y);
          n += test(int(c >> 24), int((c >> 16) & 255), int((c >> 8) & 255));
        }
    return n;
  }

  // A cultivator placed with the area-magic button and a press above the middle of the map.
  // 更名改姓 chosen on its tab, and a press where `unit` is drawn: the box it opens.
  game::改名输入框* open_rename_box(game::Unit& unit) {
    press_tab(3);
    press("更改姓名");
    press_at(cam().world_to_screen(unit.global_position() + eng::Vec2{0, -8}));
    return unit.节点.输入框;
  }
  // Whether D held for half a second pans the camera.
  bool d_pans() {
    const eng::Vec2 start = cam().position;
    push_key(SDLK_d, true);
    frames(30);
    push_key(SDLK_d, false);
    frames(1);
    return cam().position.x > start.x + 20;
  }
  game::Unit* place_cultivator() {
    press("范围法修");
    press_at(platform_->canvas().surface_size() * 0.5f - eng::Vec2{0, 120});
    frames(60);  // past the placement clip
    for (eng::Node* n : tree_->members("全局好人"))
      if (auto* u = dynamic_cast<game::Unit*>(n)) return u;
    return nullptr;
  }

  eng::Image last_;
};

}  // namespace

// 更名改姓, a press on the unit where it is drawn, then typing: the keys of the camera and of the
// shortcuts are letters of the name, held keys included, and the view stays where it was.
TEST_F(TypingWindow, TheRenameBoxTakesTheTypingAndTheCameraStays) {
  game::Unit* unit = place_cultivator();
  ASSERT_NE(unit, nullptr) << "the press placed no cultivator";
  unit->set_process(false);  // it stands still while it is pressed
  game::改名输入框* box = open_rename_box(*unit);
  ASSERT_TRUE(game::Lan::instance()->选中更改姓名);
  ASSERT_TRUE(box->is_visible_in_tree()) << "the press did not reach the unit";
  ASSERT_TRUE(box->有焦点());
  EXPECT_TRUE(platform_->window().text_input()) << "the box must turn the window's text input on";

  const eng::Vec2 view_at = cam().position;
  const float zoom = cam().缩放比例;
  const std::string old = unit->角色名;
  for (size_t i = 0; i < 3; ++i) type_key(SDLK_BACKSPACE, nullptr);
  struct 键 {
    SDL_Keycode sym;
    const char* text;
  };
  for (const 键& k : {键{SDLK_w, "w"}, 键{SDLK_a, "a"}, 键{SDLK_s, "s"}, 键{SDLK_d, "d"}, 键{SDLK_q, "q"},
                      键{SDLK_e, "e"}, 键{SDLK_MINUS, "-"}, 键{SDLK_EQUALS, "="}, 键{SDLK_SPACE, " "}})
    type_key(k.sym, k.text);
  // A held key repeats its press; the arrows type nothing.
  push_key(SDLK_d, true);
  frames(20);
  push_key(SDLK_d, false);
  push_key(SDLK_LEFT, true);
  push_key(SDLK_UP, true);
  frames(20);
  push_key(SDLK_LEFT, false);
  push_key(SDLK_UP, false);
  // Chinese through the input method: the composition shows, then the character is typed.
  push_text(SDL_TEXTEDITING, "yun");
  frames(1);
  EXPECT_EQ(box->组字, "yun");
  push_text(SDL_TEXTINPUT, "云");
  push_text(SDL_TEXTEDITING, "");
  frames(1);
  EXPECT_EQ(box->text, "wasdqe-= 云");
  EXPECT_EQ(unit->角色名, old) << "nothing is renamed before Enter";
  type_key(SDLK_RETURN, nullptr);
  frames(30);
  EXPECT_EQ(unit->角色名, "wasdqe-= 云");
  EXPECT_EQ(cam().position, view_at) << "a typed key moved the camera";
  EXPECT_FLOAT_EQ(cam().缩放比例, zoom) << "a typed key zoomed";
  EXPECT_FALSE(box->有焦点());
  EXPECT_FALSE(platform_->window().text_input()) << "Enter lets go of the focus, and the typing stops";

  // The keys are the camera's again.
  push_key(SDLK_d, true);
  frames(30);
  push_key(SDLK_d, false);
  frames(1);
  EXPECT_GT(cam().position.x, view_at.x + 20);

  // Hidden (a second press of the tool on the unit), the box holds no focus and no typing.
  box->获得焦点();
  frames(1);
  ASSERT_TRUE(platform_->window().text_input());
  press_at(cam().world_to_screen(unit->global_position() + eng::Vec2{0, -8}));
  EXPECT_FALSE(box->is_visible_in_tree());
  EXPECT_FALSE(platform_->window().text_input());
}

// A box left open over a cultivator who walks out of the view gives the keys back: the edit stays in
// the box, the name as it was, and a held D pans the camera again.
TEST_F(TypingWindow, ARenameBoxWhoseCultivatorWalksOffScreenGivesTheKeysBack) {
  game::Unit* unit = place_cultivator();
  ASSERT_NE(unit, nullptr) << "the press placed no cultivator";
  unit->set_process(false);  // it walks where the test leads it
  game::改名输入框* box = open_rename_box(*unit);
  ASSERT_TRUE(box->有焦点()) << "the press did not reach the unit";
  const std::string old = unit->角色名;
  type_key(SDLK_w, "w");
  ASSERT_EQ(box->text, old + "w");

  const eng::Rect2 screen{{0, 0}, platform_->canvas().surface_size()};
  for (int i = 0; i < 600 && screen.intersects(box->text_rect()); ++i) {
    unit->position.x += 4;
    frames(1);
  }
  ASSERT_FALSE(screen.intersects(box->text_rect())) << "the cultivator did not leave the view";
  frames(1);
  EXPECT_FALSE(box->有焦点());
  EXPECT_FALSE(platform_->window().text_input()) << "the typing stays on for a box nobody sees";
  EXPECT_TRUE(box->is_visible_in_tree()) << "only the keys go; the box stays open";
  EXPECT_EQ(box->text, old + "w");
  EXPECT_EQ(unit->角色名, old);

  EXPECT_TRUE(d_pans()) << "D held did not pan";
}

// The box is drawn over what lies beneath it, the news banner of the interface included.
TEST_F(TypingWindow, TheRenameBoxIsDrawnOverTheNewsBanner) {
  game::Unit* unit = place_cultivator();
  ASSERT_NE(unit, nullptr) << "the press placed no cultivator";
  unit->set_process(false);
  game::改名输入框* box = unit->节点.输入框;
  box->text.clear();
  box->show();
  ui().播放游戏大事提醒("天地异变");
  frames(30);  // the banner is fully on show
  const eng::Rect2 banner = control("游戏大事提醒").global_rect();
  // The view moves so that the box stands in the middle of the banner.
  cam().position += (cam().world_to_screen(box->global_position()) - banner.center()) / cam().effective_zoom();
  frames(1);
  ASSERT_TRUE(control("游戏大事提醒").is_visible_in_tree());
  const eng::Rect2 r = box->text_rect();
  ASSERT_TRUE(banner.has_point(r.center())) << "the view could not bring the box under the banner";
  // The box's paper, inside its frame.
  const eng::Rect2 inner{r.position + eng::Vec2{3, 3}, r.size - eng::Vec2{6, 6}};
  const int paper = count(inner, [](int r, int g, int b) { return r > 235 && g > 225 && b > 200 && b < 235; });
  EXPECT_GT(paper, int(inner.size.x * inner.size.y * 0.8f)) << "the banner covers the box";
}

// A hint shown by the toolbar stays readable over a panel that the same press opened: the word
// of 全部教程 over the 教程 panel's plate.
TEST_F(TypingWindow, AToolbarHintIsDrawnOverAnOpenPanel) {
  press("全部教程");
  frames(30);
  ASSERT_TRUE(control("教程面板").is_visible_in_tree());
  eng::Control& word = control("按钮信息词");
  ASSERT_TRUE(word.is_visible_in_tree()) << "the press showed no hint";
  const eng::Rect2 w = word.global_rect(), p = control("教程框").global_rect();
  const eng::Vec2 a{std::max(w.position.x, p.position.x), std::max(w.position.y, p.position.y)};
  const eng::Vec2 b{std::min(w.end().x, p.end().x), std::min(w.end().y, p.end().y)};
  ASSERT_TRUE(a.x < b.x && a.y < b.y) << "the hint and the panel do not meet in this layout";
  const eng::Rect2 both{a, b - a};
  const eng::Image with_hint = last_;
  control("按钮信息提示").visible = false;
  last_ = shot(*tree_, camera());
  int changed = 0;
  const eng::Vec2 k = view().pixel_scale();
  for (int y = int(both.position.y * k.y); y < int(both.end().y * k.y); ++y)
    for (int x = int(both.position.x * k.x); x < int(both.end().x * k.x); ++x) changed += with_hint.get(x, y) != last_.get(x, y);
  EXPECT_GT(changed, int(both.size.x * both.size.y * k.x * k.y * 0.3f)) << "the panel covers the hint";
}

// After a press on any tab, held keys move the camera at once.
TEST_F(TypingWindow, AfterAPressOnAnyTabTheCameraKeysWork) {
  for (int tab = 0; tab < 4; ++tab) {
    SCOPED_TRACE(tab);
    press_tab(tab);
    ASSERT_EQ(ui().选项卡->current_tab(), tab);
    EXPECT_TRUE(d_pans()) << "D held did not pan";
    const float zoom = cam().缩放比例;
    type_key(SDLK_q, "q");
    EXPECT_LT(cam().缩放比例, zoom) << "Q did not zoom out";
    type_key(SDLK_e, "e");
  }
}

// Zoomed out, eight quick swipes with Space held carry the view thousands of units past its bounds;
// a press on 存档 at once writes a world its 读档 takes again, the view brought back within them.
TEST_F(TypingWindow, AViewSwipedFarOffTheMapIsSavedAndLoadedBack) {
  for (int i = 0; i < 6; ++i) type_key(SDLK_q, "q");
  ASSERT_EQ(cam().缩放比例, game::相机::最小缩放比例);
  auto move_to = [&](eng::Vec2 logical) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    const eng::Vec2 w = view().to_window(logical);
    e.motion.x = int(w.x);
    e.motion.y = int(w.y);
    SDL_PushEvent(&e);
  };
  const eng::Vec2 size = platform_->canvas().surface_size();
  for (int swipe = 0; swipe < 8; ++swipe) {
    move_to({size.x - 20, size.y * 0.5f});
    push_key(SDLK_SPACE, true);
    move_to({20, size.y * 0.5f});
    push_key(SDLK_SPACE, false);
  }
  frames(1);
  ASSERT_GT(cam().position.x, game::相机::右上角.x + 3000) << "the swipes did not carry the view off";
  press("存档");
  game::等待存档写完();
  const nlohmann::json written = game::读取世界存档().json();
  const nlohmann::json& at = written["parts"]["Camera2D"]["position"];
  ASSERT_TRUE(at.is_array()) << "no save was written";
  EXPECT_EQ(game::相机::超出量({at[0].get<float>(), at[1].get<float>()}), (eng::Vec2{}));
  // Taken: another world is on show (its word may give way at once to the pointer's, off the map).
  const game::主场景* before = game::当前主场景();
  press("读档");
  frames(2);
  EXPECT_NE(game::当前主场景(), before);
  EXPECT_EQ(game::相机::超出量(cam().position), (eng::Vec2{})) << cam().position.x;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(game::kRefusedSaveSuffix), std::string::npos) << e.path();
}
