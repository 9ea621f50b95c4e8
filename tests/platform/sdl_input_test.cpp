// SDL events to world input, fed synthetic events: no display needed.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_input.h"
#include "platform/sdl/view.h"

namespace {

using eng::InputEvent;
using eng::MouseButton;
using eng::Vec2;
using eng::Vec2i;
using plat::InputTranslator;
using plat::View;

// Feeds hand-built SDL events to an InputTranslator made afresh for each test or case and checks
// the InputEvents it appends to the caller's vector. Mouse and wheel events carry window pixels,
// which the translator's View scales to the logical surface, while finger events carry fractions
// of the window. The translator remembers which fingers are down between calls, so the order of
// events within a touch test matters. Logical sizes and key codes are checked directly through
// free functions of plat.
SDL_Event wheel(int x, int y, int mx, int my, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.x = x;
  e.wheel.y = y;
  e.wheel.direction = direction;
  e.wheel.mouseX = mx;
  e.wheel.mouseY = my;
  return e;
}

// Positions and motions are fractions of the window, as SDL reports touches, so 0.5 means the
// middle whatever the window's size. The touch device is the same for every event built here;
// fingerId alone tells fingers apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.dx = dx;
  e.tfinger.dy = dy;
  return e;
}

TEST(LogicalSize, KeepsAtLeastTheBaseSurfaceAndWidensAlongTheLongerSide) {
  struct Case {
    Vec2i window, logical;
  } cases[] = {
      {{1280, 720}, {1280, 720}},   // the shipped window
      {{1920, 1080}, {1280, 720}},  // same shape, only larger pixels
      {{2560, 1080}, {1707, 720}},  // ultra-wide: more world to the sides
      {{1920, 1200}, {1280, 800}},  // 16:10: more world above and below, never a clipped toolbar
      {{64, 64}, {1280, 1280}},     // the least window
      {{0, 0}, {1280, 720}},        // minimised
  };
  // The smaller of width/1280 and height/720 sets the scale, and the window divided by it gives
  // the surface. 2560x1080 has ratios 2 and 1.5, so 2560/1.5 rounds to 1707 and the height stays
  // 720; 64x64 has 0.05 on the width, hence 1280x1280. A window of no size must yield the base
  // size instead of a division by zero.
  for (const Case& c : cases) {
    EXPECT_EQ(plat::logical_size_for(c.window), c.logical) << c.window.x << "x" << c.window.y;
  }
}

TEST(InputTranslation, EveryWheelNotchIsAPressAndARelease) {
  struct Case {
    int x, y;
    Uint32 direction;
    MouseButton button;
    int notches;
  } cases[] = {
      {0, 1, SDL_MOUSEWHEEL_NORMAL, MouseButton::WheelUp, 1},
      {0, -3, SDL_MOUSEWHEEL_NORMAL, MouseButton::WheelDown, 3},
      {0, 1, SDL_MOUSEWHEEL_FLIPPED, MouseButton::WheelDown, 1},  // "natural" scrolling reports reversed
      {2, 0, SDL_MOUSEWHEEL_NORMAL, MouseButton::WheelRight, 2},
      {-1, 0, SDL_MOUSEWHEEL_NORMAL, MouseButton::WheelLeft, 1},
  };
  for (const Case& c : cases) {
    InputTranslator t;
    std::vector<InputEvent> out;
    t.translate(wheel(c.x, c.y, 300, 200, c.direction), out);
    // Three notches in one SDL event make six input events, so a fast spin is not shortened to a
    // single step.
    ASSERT_EQ(out.size(), size_t(2 * c.notches)) << c.x << "," << c.y;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].type, InputEvent::Type::MouseButton);
      EXPECT_EQ(out[i].button, c.button);
      // Even places are presses and odd ones releases: each notch is let go before the next is
      // pressed.
      EXPECT_EQ(out[i].pressed, i % 2 == 0);
      EXPECT_EQ(out[i].position, Vec2(300, 200));
    }
  }
}

TEST(InputTranslation, AWheelEventWithoutANotchIsNothing) {
  // Touchpads send fractions that SDL accumulates; until a whole notch is reached x and y are 0.
  InputTranslator t;
  std::vector<InputEvent> out;
  t.translate(wheel(0, 0, 10, 10), out);
  EXPECT_TRUE(out.empty());
}

TEST(InputTranslation, PointerPositionsLandOnTheLogicalSurface) {
  InputTranslator t;
  // With a surface of 1280x720 under this window, window coordinates are halved below.
  t.set_view(View::for_window({2560, 1440}, {2560, 1440}));  // twice the base size
  std::vector<InputEvent> out;

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 1000;
  e.button.y = 600;
  t.translate(e, out);
  // The same event is reused, so the pointer is still at 1000,600; the type and button alone
  // change.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_MIDDLE;
  t.translate(e, out);
  e.button.button = SDL_BUTTON_X1;  // a side button the world has no use for
  t.translate(e, out);
  t.translate(wheel(0, 1, 200, 100), out);

  // One event each for the right press and the middle release, two for the wheel notch, none for
  // the side button.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].button, MouseButton::Right);
  EXPECT_TRUE(out[0].pressed);
  EXPECT_EQ(out[0].position, Vec2(500, 300));
  EXPECT_EQ(out[1].button, MouseButton::Middle);
  EXPECT_FALSE(out[1].pressed);
  // This is the wheel's press, directly after the middle release: 200,100 halved.
  EXPECT_EQ(out[2].position, Vec2(100, 50));

  // translate appends to the vector, so it is emptied for the motion to stand at index 0.
  out.clear();
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 40;
  m.motion.y = 20;
  // Relative motion is scaled like the position, keeping its sign: -8,4 becomes -4,2.
  m.motion.xrel = -8;
  m.motion.yrel = 4;
  t.translate(m, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::MouseMotion);
  EXPECT_EQ(out[0].position, Vec2(20, 10));
  EXPECT_EQ(out[0].relative, Vec2(-4, 2));
}

TEST(InputTranslation, FingersGetTheLowestFreeIndexAndDragsCarryTheirMotion) {
  InputTranslator t;
  t.set_view(View::for_window({1280, 720}, {1280, 720}));
  std::vector<InputEvent> out;

  // SDL's finger ids are arbitrary numbers; the world gets small indices, given in the order of
  // touching: 901 becomes 0 and 42 becomes 1.
  t.translate(finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f), out);
  t.translate(finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f), out);
  // Position and motion are both multiplied by the surface: 0.5 x 1280 = 640 and 0.25 x 720 = 180,
  // with a motion of 320,-180.
  t.translate(finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f, 0.25f, -0.25f), out);
  // Lifting 901 frees index 0 while 42 keeps index 1; a finger still down is not renumbered.
  t.translate(finger(SDL_FINGERUP, 901, 0.5f, 0.5f), out);
  t.translate(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), out);  // takes the freed index 0

  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Touch);
  EXPECT_TRUE(out[0].pressed);
  EXPECT_EQ(out[0].finger, 0);
  EXPECT_EQ(out[0].position, Vec2(640, 360));
  EXPECT_EQ(out[1].finger, 1);
  EXPECT_EQ(out[2].type, InputEvent::Type::Drag);
  EXPECT_EQ(out[2].finger, 1);
  EXPECT_EQ(out[2].position, Vec2(640, 180));
  EXPECT_EQ(out[2].relative, Vec2(320, -180));
  EXPECT_EQ(out[3].type, InputEvent::Type::Touch);
  EXPECT_FALSE(out[3].pressed);
  EXPECT_EQ(out[3].finger, 0);
  EXPECT_EQ(out[4].finger, 0);
  // Three fingers went down and one was lifted, leaving ids 42 and 5.
  EXPECT_EQ(t.fingers_down(), 2);
}

TEST(InputTranslation, AFingerNeverSeenGoingDownIsIgnored) {
  InputTranslator t;
  std::vector<InputEvent> out;
  t.translate(finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f, 0.1f, 0), out);
  t.translate(finger(SDL_FINGERUP, 3, 0.5f, 0.5f), out);
  EXPECT_TRUE(out.empty());
}

TEST(InputTranslation, LosingFocusLiftsEveryFingerWhereItLastWas) {
  InputTranslator t;
  std::vector<InputEvent> out;
  t.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), out);
  // The motion must update the remembered position, since lift_all_fingers has no SDL event to
  // take one from. The release is expected at 0.75 x 1280 = 960, not at 640 where the finger went
  // down.
  t.translate(finger(SDL_FINGERMOTION, 1, 0.75f, 0.5f, 0.25f, 0), out);
  out.clear();
  t.lift_all_fingers(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Touch);
  EXPECT_FALSE(out[0].pressed);
  EXPECT_EQ(out[0].position, Vec2(960, 360));
  EXPECT_EQ(t.fingers_down(), 0);
}

TEST(InputTranslation, KeysMapToTheWorldsCodes) {
  struct Case {
    SDL_Keycode sdl;
    int key;
  } cases[] = {
      {SDLK_ESCAPE, eng::Key::Escape}, {SDLK_RETURN, eng::Key::Enter},     {SDLK_KP_ENTER, eng::Key::Enter},
      {SDLK_BACKSPACE, eng::Key::Backspace}, {SDLK_DELETE, eng::Key::Delete}, {SDLK_LEFT, eng::Key::Left},
      {SDLK_RIGHT, eng::Key::Right},   {SDLK_UP, eng::Key::Up},            {SDLK_DOWN, eng::Key::Down},
      {SDLK_HOME, eng::Key::Home},     {SDLK_END, eng::Key::End},          {SDLK_F11, eng::Key::F11},
      {SDLK_SPACE, eng::Key::Space},   {SDLK_a, 'a'},                      {SDLK_7, '7'},
      {SDLK_LSHIFT, 0},                {SDLK_CAPSLOCK, 0},
      // The function keys are no arrows: F1 to F6 once panned and zoomed as Left .. End.
      {SDLK_F1, eng::Key::F1},         {SDLK_F4, eng::Key::F1 + 3},        {SDLK_F6, eng::Key::F1 + 5},
  };
  // A result of 0 means the world has no code for the key.
  for (const Case& c : cases) EXPECT_EQ(plat::translate_key(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
  for (SDL_Keycode f = SDLK_F1; f <= SDLK_F12; ++f)
    for (int k : {eng::Key::Left, eng::Key::Right, eng::Key::Up, eng::Key::Down, eng::Key::Home, eng::Key::End})
      EXPECT_NE(plat::translate_key(f), k) << SDL_GetKeyName(f);

  InputTranslator t;
  std::vector<InputEvent> out;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LSHIFT;  // unmapped: no event
  t.translate(e, out);
  e.key.keysym.sym = SDLK_BACKSPACE;
  t.translate(e, out);
  e.type = SDL_KEYUP;
  t.translate(e, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Key);
  EXPECT_EQ(out[0].key, eng::Key::Backspace);
  EXPECT_TRUE(out[0].pressed);
  EXPECT_FALSE(out[1].pressed);
}

TEST(InputTranslation, ComposedTextArrivesWhole) {
  InputTranslator t;
  std::vector<InputEvent> out;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Each character takes three bytes in UTF-8, so the text has to pass through as a string, not
  // byte by byte.
  SDL_strlcpy(e.text.text, "青萍", sizeof e.text.text);
  t.translate(e, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Text);
  EXPECT_EQ(out[0].text, "青萍");
}

// What the input method is composing comes whole each time, and "" once it is done.
TEST(InputTranslation, TheCompositionSoFarArrivesAsCompose) {
  InputTranslator t;
  std::vector<InputEvent> out;
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  SDL_strlcpy(e.edit.text, "qing", sizeof e.edit.text);
  t.translate(e, out);
  // An empty composition still has to produce an event, or the receiver would go on showing
  // "qing".
  e.edit.text[0] = '\0';
  t.translate(e, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, InputEvent::Type::Compose);
  EXPECT_EQ(out[0].text, "qing");
  EXPECT_EQ(out[1].type, InputEvent::Type::Compose);
  EXPECT_EQ(out[1].text, "");
}

}  // namespace
