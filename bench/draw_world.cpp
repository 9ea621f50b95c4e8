// One busy frame of the world on the software renderer: 1,000 sprites of 32 x 32 from a few sheets
// (half of them facing left), 40 UI rectangles and 60 UI strings, in a 1280 x 720 window. The frame
// must stay under 4 ms so that even without a GPU the world leaves time for its own step. Then a
// quiet map of three tile layers, drawn every frame and kept as one picture.
// Needs a display (Xvfb will do); without one the benchmarks report an error and do nothing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/tile_layer.h"
#include "engine/tree.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using eng::Color;
using eng::Rect2;
using eng::Vec2;

struct Sprite {
  eng::TextureId sheet;
  int frame;
  Vec2 at;
  bool flip;
  Color tint;
};

struct Scene {
  bool tinted = false;
  std::unique_ptr<plat::SdlPlatform> platform;
  std::string error;
  std::vector<Sprite> sprites;
  std::vector<std::string> texts;
  std::vector<Vec2> text_at;
};

eng::Image make_sheet(uint32_t seed) {
  // Four 32 x 32 frames with a transparent border, like a unit's walk cycle.
  eng::Image img(128, 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x) {
      int fx = x % 32;
      if (fx < 4 || fx > 27 || y < 2 || y > 30) continue;
      uint32_t v = (seed * 2654435761u) ^ uint32_t(x * 73 + y * 151);
      img.set(x, y, (v & 0xFFFFFF00u) | 0xFFu);
    }
  return img;
}

Scene& scene() {
  static Scene s = [] {
    Scene s;
    plat::PlatformOptions opt;
    // SDL_RENDER_DRIVER=opengl (for one) measures another renderer.
    const char* wanted = std::getenv("SDL_RENDER_DRIVER");
    opt.render_driver = wanted && *wanted ? wanted : "software";
    opt.vsync = false;  // measure the drawing, not the display's refresh
    opt.audio = false;
    s.platform = plat::SdlPlatform::create(opt, &s.error);
    if (!s.platform) return s;
    eng::Canvas& c = s.platform->canvas();
    eng::TextureId sheets[4];
    for (uint32_t i = 0; i < 4; ++i) sheets[i] = c.create_texture(make_sheet(i + 1));
    uint32_t r = 12345;
    auto next = [&r] { return r = r * 1664525u + 1013904223u; };
    for (int i = 0; i < 1000; ++i) {
      Sprite sp;
      sp.sheet = sheets[next() % 4];
      sp.frame = int(next() % 4);
      sp.at = {float(next() % (1280 - 32)), float(next() % (720 - 32))};
      sp.flip = i % 2 == 1;
      sp.tint = i % 10 == 0 ? Color{1, 0.5f, 0.5f, 1} : Color{};  // a unit flashing red when hit
      s.sprites.push_back(sp);
    }
    const char* words[] = {"青萍宗", "筑基", "金丹", "元婴", "化神", "灵石", "修士", "第", "年", "剑修", "邪修", "劫修"};
    for (int i = 0; i < 60; ++i) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%s%s %d", words[i % 12], words[(i * 7) % 12], 1000 + i * 37);
      s.texts.push_back(buf);
      s.text_at.push_back({float(20 + (i % 4) * 300), float(20 + (i / 4) * 44)});
    }
    return s;
  }();
  return s;
}

void draw_frame(Scene& s) {
  eng::Canvas& c = s.platform->canvas();
  c.begin_frame({0.2f, 0.4f, 0.3f, 1});
  for (const Sprite& sp : s.sprites)
    c.draw_texture(sp.sheet, Rect2(float(sp.frame * 32), 0, 32, 32), Rect2(sp.at, {32, 32}),
                   s.tinted ? sp.tint : Color{}, sp.flip);
  for (int i = 0; i < 40; ++i)
    c.draw_rect(Rect2(float(10 + (i % 10) * 126), float(600 + (i / 10) * 28), 120, 24), {0, 0, 0, 0.5f}, i % 3 != 0);
  for (size_t i = 0; i < s.texts.size(); ++i)
    c.draw_text(s.text_at[i], s.texts[i], {18, {1, 1, 1, 1}, i % 3 == 0 ? Color{0, 0, 0, 1} : Color{0, 0, 0, 0}});
}

bool ready(benchmark::State& state) {
  Scene& s = scene();
  if (!s.platform) {
    state.SkipWithError(("no display: " + s.error).c_str());
    return false;
  }
  return true;
}

// The whole frame as the player sees it, the present into the window included.
void BM_DrawWorldFrame(benchmark::State& state) {
  if (!ready(state)) return;
  Scene& s = scene();
  std::vector<eng::InputEvent> events;
  s.platform->poll(events);
  draw_frame(s);  // first frame rasterises the strings
  s.platform->canvas().end_frame();
  for (auto _ : state) {
    draw_frame(s);
    s.platform->canvas().end_frame();
  }
  state.SetLabel(s.platform->renderer_name());
  state.counters["text_misses"] = double(s.platform->text_cache().stats().misses);
  state.counters["text_entries"] = double(s.platform->text_cache().stats().entries);
}
BENCHMARK(BM_DrawWorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drawing alone: the queued commands executed, nothing shown (the present's cost is the
// window system's, under Xvfb a copy of the whole frame).
void BM_DrawWorldNoPresent(benchmark::State& state) {
  if (!ready(state)) return;
  Scene& s = scene();
  SDL_Renderer* r = s.platform->sdl_canvas().renderer();
  draw_frame(s);
  SDL_RenderFlush(r);
  for (auto _ : state) {
    draw_frame(s);
    SDL_RenderFlush(r);
  }
}
BENCHMARK(BM_DrawWorldNoPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with one sprite in ten tinted. The software renderer has no fast path for a
// colour modulation: each tinted pixel costs several times a plain one.
void BM_DrawWorldFrameTinted(benchmark::State& state) {
  if (!ready(state)) return;
  Scene& s = scene();
  s.tinted = true;
  draw_frame(s);
  s.platform->canvas().end_frame();
  for (auto _ : state) {
    draw_frame(s);
    s.platform->canvas().end_frame();
  }
  s.tinted = false;
}
BENCHMARK(BM_DrawWorldFrameTinted)->Unit(benchmark::kMillisecond)->UseRealTime();

// A quiet map as the world shows it: three tile layers of 16-unit cells (ground everywhere, a patch
// of terrain, a scattering of pictures) at zoom 3. Arg 0 draws the layers every frame; arg 1 keeps
// them as one picture (a CachedGroup), as the world does.
void BM_DrawQuietMap(benchmark::State& state) {
  if (!ready(state)) return;
  Scene& s = scene();
  eng::Canvas& c = s.platform->canvas();
  eng::SceneTree tree;
  eng::Node* root = tree.set_scene(std::make_unique<eng::Node2D>("scene"));
  eng::Node2D* map = state.range(0) ? root->make_child<eng::CachedGroup>("map") : root->make_child<eng::Node2D>("map");
  const eng::Rect2i cells{{0, 0}, {160, 100}};
  auto* ground = map->make_child<eng::TileMapLayer>("ground", 16, cells);
  auto* wall = map->make_child<eng::TileMapLayer>("wall", 16, cells);
  auto* deco = map->make_child<eng::TileMapLayer>("deco", 16, cells);
  ground->set_source_texture(0, c.create_texture(make_sheet(7)), 4);  // 128 x 32: four variants
  eng::Image terrain = make_sheet(9);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x)
      if ((x + y) % 5 == 0) terrain.set(x, y, 0x20402080u);  // soft edges
  wall->set_source_texture(0, c.create_texture(terrain), 4);
  eng::Image flower(10, 14, 0);
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 8; ++x) flower.set(x, y, 0xC04080FFu);
  deco->set_source_picture(0, c.create_texture(flower), {10, 14}, {5, 13});
  for (int y = 0; y < cells.size.y; ++y)
    for (int x = 0; x < cells.size.x; ++x) {
      ground->set_cell({x, y}, 0, {0, 0});
      if (x > 90 && y > 40) wall->set_cell({x, y}, 0, {0, 0});
      if ((x * 7 + y * 13) % 23 == 0) deco->set_cell({x, y}, 0);
    }
  auto* cam = root->make_child<eng::Camera2D>("cam");
  cam->position = {1280, 800};
  cam->zoom = 3;
  auto frame = [&] {
    std::vector<eng::InputEvent> events;
    s.platform->poll(events);
    cam->viewport_size = c.surface_size();
    c.begin_frame(eng::Color::rgba8(24, 32, 40));
    eng::draw_tree(tree, c, cam);
    c.end_frame();
  };
  frame();
  for (auto _ : state) frame();
  state.SetLabel(s.platform->renderer_name());
  if (state.range(0)) state.counters["layer_redraws"] = double(static_cast<eng::CachedGroup*>(map)->layer_redraws());
}
BENCHMARK(BM_DrawQuietMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
