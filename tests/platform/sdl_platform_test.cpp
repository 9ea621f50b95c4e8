// The desktop platform in a real window. Needs a display (CI: Xvfb with SDL_VIDEODRIVER=x11 and
// SDL_AUDIODRIVER=dummy); without one these tests are skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_text.h"
#include "window_fixture.h"

namespace {

using eng::Color;
using eng::Rect2;
using eng::Vec2;
using eng::Vec2i;
using plat::SdlPlatform;

// Opens a platform with a real window for each fixture test and checks what it draws, how it
// caches text, how its window behaves and what it polls. Drawing tests paint between begin_frame
// and end_frame and read the pixels back before the frame ends. Window changes are settled by the
// desktop through the event queue, so tests pump events until the expected state shows. The plain
// tests at the end create their own platforms or look up fonts, and change environment variables
// that the whole process shares.
class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // A failed create returns null and its reason becomes the skip message. Skipping in SetUp
    // keeps the test body from running, so the tests use platform without checking it.
    platform = SdlPlatform::create({}, &why);
    if (!platform) GTEST_SKIP() << why;
  }

  // The leading :: is needed: inside the class the bare name finds this method, which hides the
  // free function of the same name.
  bool pump_until(const std::function<bool()>& done) { return ::pump_until(*platform, done); }

  // Gives the concrete canvas, for read_pixels, text_pixels and renderer; the drawing itself goes
  // through platform->canvas().
  plat::SdlCanvas& canvas() { return platform->sdl_canvas(); }

  std::unique_ptr<SdlPlatform> platform;
};

const Color kNoOutline{0, 0, 0, 0};  // Color{} is opaque white

// Pixels are packed as RRGGBBAA, so the shift drops alpha: 0xFF0000FF becomes 0xFF0000.
uint32_t rgb(uint32_t rgba) { return rgba >> 8; }

// Compares red, green and blue separately and leaves alpha out. The tolerance absorbs rounding in
// blending, where half of 255 may come out as 127 or 128.
bool near_rgb(uint32_t got, uint32_t want, int tol = 3) {
  for (int shift : {24, 16, 8}) {
    int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
    if (std::abs(a - b) > tol) return false;
  }
  return true;
}

TEST_F(SdlPlatformTest, StartsAsACentredWindowOfTheBaseSize) {
  EXPECT_EQ(platform->window().size(), (Vec2i{1280, 720}));
  EXPECT_FALSE(platform->window().fullscreen());
  EXPECT_EQ(platform->canvas().surface_size(), Vec2(1280, 720));
}

TEST_F(SdlPlatformTest, ATextureDrawsItsPixelsScaledNearestModulatedAndFlipped) {
  // The sampled coordinates count on one pixel per logical unit, which holds once the window has
  // its base size.
  ASSERT_TRUE(pump_until([&] { return platform->window().size() == (Vec2i{1280, 720}); }));
  eng::Image img(2, 2);
  img.set(0, 0, 0xFF0000FFu);  // red
  img.set(1, 0, 0x00FF00FFu);  // green
  img.set(0, 1, 0x0000FFFFu);  // blue
  img.set(1, 1, 0xFFFFFF80u);  // half-transparent white
  auto& c = platform->canvas();
  eng::TextureId id = c.create_texture(img);
  EXPECT_EQ(c.texture_size(id), (Vec2i{2, 2}));

  c.begin_frame({0, 0, 0, 1});
  // Each texel covers 4x4 pixels: red spans 100 to 103 in both directions and green starts at x
  // 104.
  c.draw_texture(id, {}, Rect2(100, 100, 8, 8));                              // whole texture, 4x
  c.draw_texture(id, Rect2(0, 0, 2, 2), Rect2(200, 100, 8, 8), {1, 0, 0, 1});  // red tint
  c.draw_texture(id, Rect2(0, 0, 2, 2), Rect2(300, 100, 8, 8), {}, true);       // mirrored
  c.draw_texture(id, Rect2(1, 0, 1, 1), Rect2(400, 100, 4, 4));                 // one texel: green
  // Read inside the frame, because SDL leaves the back buffer undefined after presenting. The area
  // spans x 100 to 419 and so holds all four sprites.
  eng::Image px = canvas().read_pixels({{100, 100}, {320, 8}});
  c.end_frame();

  // Turns canvas coordinates into the image's own by taking off the read area's origin, and forces
  // alpha to FF.
  auto at = [&](int x, int y) { return px.get(x - 100, y - 100) | 0xFF; };
  EXPECT_TRUE(near_rgb(at(101, 101), 0xFF0000FF)) << std::hex << at(101, 101);
  EXPECT_TRUE(near_rgb(at(103, 103), 0xFF0000FF)) << "nearest: no blend with the neighbour";
  EXPECT_TRUE(near_rgb(at(105, 101), 0x00FF00FF));
  EXPECT_TRUE(near_rgb(at(101, 105), 0x0000FFFF));
  EXPECT_TRUE(near_rgb(at(105, 105), 0x808080FF, 4)) << std::hex << at(105, 105);  // 50 % white over black
  EXPECT_TRUE(near_rgb(at(205, 101), 0x000000FF)) << "green through a red tint is black";
  EXPECT_TRUE(near_rgb(at(201, 101), 0xFF0000FF));
  EXPECT_TRUE(near_rgb(at(301, 101), 0x00FF00FF)) << "mirrored: green comes first";
  EXPECT_TRUE(near_rgb(at(305, 101), 0xFF0000FF));
  EXPECT_TRUE(near_rgb(at(401, 101), 0x00FF00FF));
  EXPECT_TRUE(near_rgb(at(150, 101), 0x000000FF)) << "nothing drawn between the sprites";
}

// A picture's textures are made at its first draw; what shows is the picture as it was registered,
// though the image it came from was changed and let go in between.
TEST_F(SdlPlatformTest, APictureDrawsAsRegisteredAfterItsImageIsGone) {
  ASSERT_TRUE(pump_until([&] { return platform->window().size() == (Vec2i{1280, 720}); }));
  auto& c = platform->canvas();
  eng::TextureId id;
  {
    // The image dies at the end of this block, before the first draw. A canvas that kept a
    // reference to it, rather than the pixels, would draw from freed memory.
    auto img = std::make_unique<eng::Image>(2, 1);
    img->set(0, 0, 0xFF0000FFu);
    img->set(1, 0, 0x00FF00FFu);
    id = c.create_texture(*img);
    // Both changes come after registration, so neither blue nor white may show up below.
    img->set(0, 0, 0x0000FFFFu);
    img->pixels.assign(img->pixels.size(), 0xFFFFFFFFu);
  }
  EXPECT_EQ(c.texture_size(id), (Vec2i{2, 1}));
  c.begin_frame({0, 0, 0, 1});
  c.draw_texture(id, {}, Rect2(100, 100, 8, 4));
  c.draw_texture(id, {}, Rect2(200, 100, 8, 4), {}, true);
  eng::Image px = canvas().read_pixels({{100, 100}, {120, 4}});
  c.end_frame();
  auto at = [&](int x, int y) { return px.get(x - 100, y - 100) | 0xFF; };
  EXPECT_TRUE(near_rgb(at(101, 101), 0xFF0000FF)) << std::hex << at(101, 101);
  EXPECT_TRUE(near_rgb(at(105, 101), 0x00FF00FF)) << std::hex << at(105, 101);
  EXPECT_TRUE(near_rgb(at(201, 101), 0x00FF00FF)) << "mirrored: green comes first";
  EXPECT_TRUE(near_rgb(at(205, 101), 0xFF0000FF));
}

// Opaque parts of a picture are copied rather than blended; whatever the part, what shows is what
// blending shows.
TEST_F(SdlPlatformTest, OpaqueAndSeeThroughPartsOfAPictureLandAsBlendingWouldLandThem) {
  ASSERT_TRUE(pump_until([&] { return platform->window().size() == (Vec2i{1280, 720}); }));
  eng::Image img(8, 4, 0x0000FFFFu);       // opaque blue ...
  // The clear texels hold green with alpha 0. Copied by mistake instead of blended, they would
  // show as green on the red strip.
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) img.set(x, y, 0x00FF0000u);  // ... and a see-through right half
  img.set(6, 1, 0xFFFFFF80u);                // with one half-transparent white pixel
  auto& c = platform->canvas();
  const eng::TextureId id = c.create_texture(img);
  c.begin_frame({0, 0, 0, 1});
  // A red ground under every sprite makes the difference between copying and blending visible.
  c.draw_rect(Rect2(0, 0, 400, 40), {1, 0, 0, 1});
  c.draw_texture(id, Rect2(0, 0, 4, 4), Rect2(10, 10, 12, 12));                   // opaque part, 3x
  // Source columns 3 and 4, each three pixels wide: blue at 50 to 52, then the clear one at 53 to
  // 55, where the red must remain.
  c.draw_texture(id, Rect2(3, 0, 2, 4), Rect2(50, 10, 6, 12));                    // one opaque column, one clear
  c.draw_texture(id, Rect2(5, 1, 2, 1), Rect2(90, 10, 6, 3));                     // clear, then half white
  // The texels are opaque but the tint is not, so copying them would be wrong: half blue over red
  // gives 0x800080.
  c.draw_texture(id, Rect2(0, 0, 4, 4), Rect2(130, 10, 12, 12), {1, 1, 1, 0.5f});  // faded: blended
  c.draw_texture(id, {}, Rect2(170, 10, 24, 12), {}, true);                       // mirrored
  c.draw_texture(id, {}, Rect2(210, 10, 24, 12));                                 // the whole picture
  eng::Image px = canvas().read_pixels({{0, 0}, {400, 40}});
  c.end_frame();
  auto at = [&](int x, int y) { return px.get(x, y) | 0xFF; };
  EXPECT_TRUE(near_rgb(at(15, 15), 0x0000FFFF)) << std::hex << at(15, 15);
  EXPECT_TRUE(near_rgb(at(51, 15), 0x0000FFFF));
  EXPECT_TRUE(near_rgb(at(54, 15), 0xFF0000FF)) << "the clear column shows what is beneath";
  EXPECT_TRUE(near_rgb(at(91, 11), 0xFF0000FF));
  EXPECT_TRUE(near_rgb(at(94, 11), 0xFF8080FF, 4)) << std::hex << at(94, 11);
  EXPECT_TRUE(near_rgb(at(135, 15), 0x800080FF, 4)) << std::hex << at(135, 15);
  // Each column is three pixels wide, so x 175 falls on source column 6. Height 20 is row 3, clear
  // of the half-white pixel in row 1.
  EXPECT_TRUE(near_rgb(at(175, 20), 0xFF0000FF)) << "mirrored, the clear half comes first";
  EXPECT_TRUE(near_rgb(at(190, 15), 0x0000FFFF));
  EXPECT_TRUE(near_rgb(at(215, 15), 0x0000FFFF));
  EXPECT_TRUE(near_rgb(at(225, 15), 0xFF0000FF));
  // (229 - 210) / 3 gives column 6 and (13 - 10) / 3 gives row 1: the half-white pixel, blended
  // over red.
  EXPECT_TRUE(near_rgb(at(229, 13), 0xFF8080FF, 4)) << std::hex << at(229, 13);
}

TEST_F(SdlPlatformTest, ClippingKeepsDrawingInsideTheRectangle) {
  auto& c = platform->canvas();
  c.begin_frame({0, 0, 0, 1});
  // Covers 10 to 29 in both directions, so the samples at x 5 and x 35 fall to either side of it.
  c.set_clip(Rect2(10, 10, 20, 20));
  c.draw_rect(Rect2(0, 0, 100, 100), {1, 1, 1, 1});
  // An empty rectangle lifts the clip. The blue one drawn next lies wholly outside the old clip
  // and would vanish if it still held.
  c.set_clip({});
  c.draw_rect(Rect2(50, 0, 10, 10), {0, 0, 1, 1});
  eng::Image px = canvas().read_pixels({{0, 0}, {64, 64}});
  c.end_frame();
  EXPECT_TRUE(near_rgb(px.get(15, 15), 0xFFFFFFFF));
  EXPECT_TRUE(near_rgb(px.get(5, 15), 0x000000FF));
  EXPECT_TRUE(near_rgb(px.get(35, 15), 0x000000FF));
  EXPECT_TRUE(near_rgb(px.get(55, 5), 0x0000FFFF)) << "clipping off again";
}

TEST_F(SdlPlatformTest, TextLightsPixelsOnlyInsideItsMeasuredBox) {
  ASSERT_TRUE(platform->text_cache().has_font()) << "install fonts-wqy-microhei";
  auto& c = platform->canvas();
  const Vec2 at{40, 30};
  const std::string text = "青萍岚汐 Lv.3";
  Vec2 size = c.measure_text(text, 24);
  EXPECT_GT(size.x, 24 * 4);  // four CJK characters at least a size wide each
  EXPECT_GE(size.y, 24);

  c.begin_frame({0, 0, 0, 1});
  c.draw_text(at, text, {24, {1, 1, 1, 1}, kNoOutline});
  eng::Image px = canvas().read_pixels({{0, 0}, {400, 120}});
  c.end_frame();

  int lit = 0, outside = 0;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      // Anything brighter than the black ground counts, so faint smoothed edges of the glyphs must
      // fit the box too.
      if (rgb(px.get(x, y)) == 0) continue;
      ++lit;
      // One pixel of slack on each side allows for rounding; with the text at x 40, lit pixels may
      // start at 39.
      bool inside = x >= at.x - 1 && y >= at.y - 1 && x <= at.x + size.x + 1 && y <= at.y + size.y + 1;
      if (!inside) ++outside;
    }
  // Without this lower bound, a draw_text that drew nothing would pass the check on the outside.
  EXPECT_GT(lit, 200);
  EXPECT_EQ(outside, 0) << "measure_text must cover what draw_text draws";
}

TEST_F(SdlPlatformTest, TheSameStringIsRasterisedOnceAndFadingCostsNothing) {
  ASSERT_TRUE(platform->text_cache().has_font());
  auto& c = platform->canvas();
  // A reference, so the counters read below are current ones; the baselines are copied out after
  // the first draw has put the line in the cache.
  const auto& stats = platform->text_cache().stats();
  c.begin_frame({0, 0, 0, 1});
  c.draw_text({0, 0}, "修士", {16, {1, 1, 0, 1}, kNoOutline});
  int64_t misses = stats.misses, hits = stats.hits;
  // Alpha runs 1, 0.8, 0.6, 0.4, 0.2. All five draws must hit the one cached line, which means
  // alpha is applied when drawing and is no part of the key.
  for (int frame = 0; frame < 5; ++frame)
    c.draw_text({0, 0}, "修士", {16, {1, 1, 0, 1.f - frame * 0.2f}, kNoOutline});  // a fade: alpha only
  EXPECT_EQ(stats.misses, misses);
  EXPECT_EQ(stats.hits, hits + 5);
  c.draw_text({0, 0}, "修士", {16, {1, 0, 0, 1}, kNoOutline});  // another colour is another picture
  c.draw_text({0, 0}, "修士", {16, {1, 1, 0, 1}, {0, 0, 0, 1}});  // so is an outline
  c.draw_text({0, 0}, "修士", {20, {1, 1, 0, 1}, kNoOutline});  // and another size
  EXPECT_EQ(stats.misses, misses + 3);
  c.end_frame();

  // The cache works in raster pixels, so the logical size 16 is converted before asking it
  // directly.
  const int px = canvas().text_pixels(16);
  auto* a = platform->text_cache().line("修士", px, 0xFFFF00, 0, 0);
  auto* b = platform->text_cache().line("修士", px, 0xFFFF00, 0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->texture, b->texture);
}

TEST_F(SdlPlatformTest, TheLeastRecentlyDrawnLineIsEvictedFirst) {
  auto font = plat::find_cjk_font();
  ASSERT_TRUE(font);
  // A cache of its own starts with fresh counters. At three entries against 64 MiB, the entry
  // limit is what these short lines reach. Being local, it is destroyed before the fixture lets go
  // of the renderer.
  plat::TextCache cache(canvas().renderer(), {3, size_t(64) << 20});
  ASSERT_TRUE(cache.load_font(*font, nullptr));
  for (const char* s : {"甲", "乙", "丙"}) cache.line(s, 16, 0xFFFFFF, 0, 0);
  cache.line("甲", 16, 0xFFFFFF, 0, 0);  // 甲 is fresh again; 乙 is now the oldest
  cache.line("丁", 16, 0xFFFFFF, 0, 0);
  EXPECT_EQ(cache.stats().evictions, 1);
  EXPECT_EQ(cache.stats().entries, 3u);
  int64_t misses = cache.stats().misses;
  // The survivors are asked for before 乙: a miss on 乙 would evict another line and spoil the
  // check.
  cache.line("甲", 16, 0xFFFFFF, 0, 0);
  cache.line("丙", 16, 0xFFFFFF, 0, 0);
  EXPECT_EQ(cache.stats().misses, misses);
  cache.line("乙", 16, 0xFFFFFF, 0, 0);
  EXPECT_EQ(cache.stats().misses, misses + 1);
}

TEST_F(SdlPlatformTest, WindowSizeAndFullScreenRoundTrip) {
  eng::Window& w = platform->window();
  w.set_resizable(true, {64, 64});
  w.set_size({800, 600});
  // The desktop may apply a size some time after the request, so the test waits for it instead of
  // checking at once.
  ASSERT_TRUE(pump_until([&] { return w.size() == (Vec2i{800, 600}); })) << w.size().x << "x" << w.size().y;
  // 800/1280 = 0.625 is the smaller ratio, so the surface is 800/0.625 = 1280 by 600/0.625 = 960.
  EXPECT_TRUE(pump_until([&] { return platform->canvas().surface_size() == Vec2(1280, 960); }))
      << "a 4:3 window shows more world above and below";

  w.set_fullscreen(true);
  // The flag must follow the request at once, while the size may take a few events to catch up.
  EXPECT_TRUE(w.fullscreen());
  EXPECT_TRUE(pump_until([&] { return w.size() == w.screen_size(); })) << w.size().x << "x" << w.size().y;

  // The full-screen button's way back: windowed, base size, centred.
  w.set_fullscreen(false);
  EXPECT_FALSE(w.fullscreen());
  w.set_size({1280, 720});
  Vec2i screen = w.screen_size();
  // On a 1920x1080 screen this is 320,180.
  Vec2i centre{(screen.x - 1280) / 2, (screen.y - 720) / 2};
  w.set_position(centre);
  // Size and position can settle at different moments, so both must hold in the same check.
  EXPECT_TRUE(pump_until([&] { return w.size() == (Vec2i{1280, 720}) && w.position() == centre; }))
      << w.size().x << "x" << w.size().y << " at " << w.position().x << "," << w.position().y;
  EXPECT_TRUE(pump_until([&] { return platform->canvas().surface_size() == Vec2(1280, 720); }));
}

TEST_F(SdlPlatformTest, PollDeliversWheelNotchesAndTheQuit) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -1;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = 64;
  e.wheel.mouseY = 32;
  SDL_PushEvent(&e);
  std::vector<eng::InputEvent> events;
  EXPECT_TRUE(platform->poll(events));
  // A real window may add events of its own, such as pointer motion, so all but the button events
  // are dropped before counting.
  std::erase_if(events, [](const eng::InputEvent& ev) { return ev.type != eng::InputEvent::Type::MouseButton; });
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].button, eng::MouseButton::WheelDown);
  EXPECT_TRUE(events[0].pressed);
  EXPECT_EQ(events[0].position, Vec2(64, 32));

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  // A quit ends polling with false, and the window keeps the request for later readers.
  EXPECT_FALSE(platform->poll(events));
  EXPECT_TRUE(platform->window().quit_requested());
}

TEST_F(SdlPlatformTest, TextInputIsOffUntilTheRenameBoxAsks) {
  // SDL2 can start with text input on where there is no on-screen keyboard, so off has to be the
  // platform's own doing.
  EXPECT_FALSE(platform->window().text_input());
  platform->window().set_text_input(true, Rect2(100, 100, 200, 30));
  EXPECT_TRUE(platform->window().text_input());
  platform->window().set_text_input(false, {});
  EXPECT_FALSE(platform->window().text_input());
}

// OpenGL drawn by the processor (Mesa's llvmpipe, as under Xvfb) costs far more than SDL's own
// software renderer for the same frame: left to choose, the platform takes the software one; asked
// for OpenGL by name, it keeps it.
TEST(RendererChoice, AGlDrawnInSoftwareGivesWayUnlessAskedForByName) {
  const char* env = std::getenv("SDL_RENDER_DRIVER");
  // Copied because unsetenv may invalidate the string getenv returned; from here on env only tells
  // whether the variable was set.
  const std::string saved = env ? env : "";
  // The variable would force a driver on SDL, and the second create below is meant to choose
  // freely.
  unsetenv("SDL_RENDER_DRIVER");
  bool gl_is_software = false;
  {
    plat::PlatformOptions opt;
    opt.render_driver = "opengl";
    opt.audio = false;
    auto gl = SdlPlatform::create(opt);
    // Asking for OpenGL does not ensure getting it, so the name is checked before any GL call.
    if (gl && gl->renderer_name() == "opengl") {
      using GetString = const unsigned char* (*)(unsigned);
      // Looked up while gl is alive, because glGetString needs a current GL context. Both the
      // function and its result may be null, which leaves gl_is_software false.
      auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const char* name = get ? reinterpret_cast<const char*>(get(0x1F01)) : nullptr;  // GL_RENDERER
      gl_is_software = name && std::string(name).find("llvmpipe") != std::string::npos;
    }
  }
  // The OpenGL platform was destroyed with its block, so the two do not overlap.
  plat::PlatformOptions opt;
  opt.audio = false;
  auto chosen = SdlPlatform::create(opt);
  // Put back before the skip below, which returns from the test and would leave the variable unset
  // for later ones.
  if (env) setenv("SDL_RENDER_DRIVER", saved.c_str(), 1);
  if (!chosen) GTEST_SKIP() << "no display";
  if (gl_is_software)
    EXPECT_EQ(chosen->renderer_name(), "software");
  else
    EXPECT_NE(chosen->renderer_name(), "") << "some renderer is chosen";
}

TEST(FontLookup, TheEnvironmentNamesTheFontAndABadNameFallsBack) {
  auto found = plat::find_cjk_font();
  if (!found) GTEST_SKIP() << "no Chinese font installed";
  // The font found by the ordinary lookup serves as a name that surely exists, so the test needs
  // no fixed path.
  std::string real = found->path;
  setenv("QINGPING_FONT", real.c_str(), 1);
  auto chosen = plat::find_cjk_font();
  ASSERT_TRUE(chosen);
  // The path alone could not tell the two routes apart, as both lead to the same font; source says
  // which one was taken.
  EXPECT_EQ(chosen->source, "QINGPING_FONT");
  EXPECT_EQ(chosen->path, real);
  setenv("QINGPING_FONT", "/nonexistent/font.ttf", 1);
  auto fallback = plat::find_cjk_font();
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->source, "fontconfig");
  unsetenv("QINGPING_FONT");
}

}  // namespace
