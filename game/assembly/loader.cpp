/*
 * Shows the opening screen while a worker thread does the start-up work, then swaps in the main
 * scene. The constructor builds the parts and both clips; ready() starts the worker and the
 * coroutine run(), which waits for the opening clip, polls the worker once a frame, plays the
 * closing clip and makes the scene. Both controls compare the surface size with view_ each frame
 * and lay themselves out again when it changes.
 */
#include "game/assembly/loader.h"

#include <chrono>

#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/archive.h"
#include "engine/scene_archive.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/label.h"
#include "game/world/textures.h"
#include "game/assembly/save_load.h"
#include "game/assembly/world.h"

namespace game {

using eng::Animation;
using eng::Color;
using eng::Track;
using eng::Vec2;

// ---- the opening screen ------------------------------------------------------------------------------

开场动画::开场动画() : eng::Control("开场动画") {
  mouse_filter = MouseFilter::Ignore;
  背景 = make_child<eng::TextureRect>("背景");
  背景->stretch = eng::TextureRect::Stretch::KeepAspectCentered;
}

void 开场动画::适应视图(Vec2 v) {
  view_ = v;
  rect = {0, 0, v.x, v.y};
  最小尺寸 = v * 1.5f;
  // Proportions kept by the width: as wide as the least size asks, and tall enough for its shape.
  const eng::Image& img = art::loader_backdrop();
  const float aspect = img.width > 0 ? float(img.height) / float(img.width) : 1.f;
  // In a 1280x720 view the least size is 1920x1080; a square picture then gets 1920x1920 and
  // starts at (-320, -600), overhanging equally on opposite sides.
  Vec2 size{最小尺寸.x, std::max(最小尺寸.y, 最小尺寸.x * aspect)};
  背景->rect = {(v.x - size.x) * 0.5f, (v.y - size.y) * 0.5f, size.x, size.y};
}

void 开场动画::ready() {
  背景->texture = 图区(art::loader_backdrop());
  背景->stretch = eng::TextureRect::Stretch::Scale;
  适应视图(eng::canvas().surface_size());
  set_process(true);
}

void 开场动画::process(double) {
  const Vec2 v = eng::canvas().surface_size();
  if (!(v == view_)) 适应视图(v);
}

// ---- the loader --------------------------------------------------------------------------------------

开场动画保持窗口::开场动画保持窗口(场景工厂 make) : eng::Control("开场动画保持窗口"), make_(std::move(make)) {
  后台加载 = [] {
    art::build_all_pictures();
    art::build_all_sounds();
    备好读档线程();
  };
  add_child(std::make_unique<开场动画>());

  // The opening: the title rises out of the mist while five motes of light shoot up.
  auto* title = make_child<eng::Label>("标题", "青萍岚汐");
  title->font_size = 56;
  title->h_align = eng::HAlign::Center;
  title->v_align = eng::VAlign::Center;
  title->color = Color{0.15f, 0.22f, 0.2f, 1};
  title->outline_color = Color{1, 1, 1, 0.5f};
  title->rect = {0, 0, 1280, 720};
  std::vector<eng::Control*> motes;
  for (int i = 0; i < 5; ++i) {
    auto* m = make_child<eng::ColorRect>("光球" + std::to_string(i + 1), Color{1, 0.95f, 0.7f, 0.9f});
    m->mouse_filter = MouseFilter::Ignore;
    m->rect = {0, 0, 6, 6};
    motes.push_back(m);
  }
  auto* curtain = make_child<eng::ColorRect>("幕布", Color{0, 0, 0, 1});
  curtain->mouse_filter = MouseFilter::Ignore;
  curtain->rect = {0, 0, 1280, 720};
  // The colour is opaque black, so only modulate's zero alpha hides the curtain until the closing
  // clip raises it.
  curtain->modulate = Color{1, 1, 1, 0};

  发射光球 = make_child<eng::AnimationPlayer>("发射光球");
  Animation open;
  open.name = "发射_3";
  open.length = 2.4;
  open.tracks.push_back(Track::modulate(title, {{0.0, {1, 1, 1, 0}}, {1.2, {1, 1, 1, 1}}, {2.4, {1, 1, 1, 1}}}));
  for (size_t i = 0; i < motes.size(); ++i) {
    const float x = 440 + float(i) * 100;
    // The second mote (i = 1) waits at x 540, y 760, below the 720 high layout, until 0.45 s and
    // reaches y 250 at 1.85 s.
    const double t0 = 0.2 + 0.25 * double(i);
    eng::Control* m = motes[i];
    open.tracks.push_back(Track::property<Vec2, eng::Control>(
        m, [](eng::Control& c, Vec2 p) { c.rect.position = p; }, {{0.0, {x, 760}}, {t0, {x, 760}}, {t0 + 1.4, {x, 250}}}));
    open.tracks.push_back(
        Track::modulate(m, {{0.0, {1, 1, 1, 0}}, {t0, {1, 1, 1, 1}}, {t0 + 1.2, {1, 1, 1, 1}}, {t0 + 1.4, {1, 1, 1, 0}}}));
  }
  发射光球->add_animation(std::move(open));
  Animation close;
  close.name = "加载完成动画";
  close.length = 0.6;
  close.tracks.push_back(Track::modulate(curtain, {{0.0, {1, 1, 1, 0}}, {0.6, {1, 1, 1, 1}}}));
  发射光球->add_animation(std::move(close));
}

开场动画保持窗口::~开场动画保持窗口() {
  // Waits before any member or child goes, so a job that uses this loader cannot outlive it;
  // closing early blocks until the job ends.
  if (work_.valid()) work_.wait();
}

void 开场动画保持窗口::saved_fields(eng::FieldArchive& ar) { ar.field("游戏内容场景路径", 游戏内容场景路径); }

void 开场动画保持窗口::ready() {
  // Full screen, with the content scaled as a whole and widened to the screen's shape (the
  // platform's view does the scaling).
  eng::window().set_fullscreen(true);
  适应视图(eng::canvas().surface_size());
  set_process(true);
  // A deferred launch would never report ready in load_done(), and run() would wait forever. With
  // an empty 后台加载, work_ stays invalid, which counts as done.
  if (后台加载) work_ = std::async(std::launch::async, 后台加载);
  task_ = run();
}

void 开场动画保持窗口::process(double) {
  const Vec2 v = eng::canvas().surface_size();
  if (!(v == view_)) 适应视图(v);
}

void 开场动画保持窗口::适应视图(Vec2 v) {
  view_ = v;
  rect = {0, 0, v.x, v.y};
  // These names must match the ones given in the constructor. The motes keep their paths in the
  // 1280x720 layout.
  for (const char* part : {"标题", "幕布"})
    if (auto* c = dynamic_cast<eng::Control*>(find_child(part))) c->rect = {0, 0, v.x, v.y};
}

void 开场动画保持窗口::等待后台加载() {
  if (work_.valid()) work_.wait();
}

bool 开场动画保持窗口::load_done() const {
  return !work_.valid() || work_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

eng::Task<> 开场动画保持窗口::run() {
  发射光球->play("发射_3");
  co_await eng::on_signal(发射光球->animation_finished);
  while (!load_done()) co_await eng::next_frame();
  stage_ = 阶段::收尾;
  发射光球->play("加载完成动画");
  co_await eng::on_signal(发射光球->animation_finished);
  // A factory wins over the saved path. The scene is built in one go on this thread, after the
  // closing clip has brought the curtain to full black.
  std::unique_ptr<eng::Node> scene = make_ ? make_() : eng::instantiate(游戏内容场景路径);
  if (!scene) {
    stage_ = 阶段::失败;  // nothing to switch to: the loader stays, silently
    co_return;
  }
  stage_ = 阶段::已切换;
  // The shared holder keeps the lambda copyable, which a captured unique_ptr would prevent. The
  // scene can be moved out once; a second call would return null.
  auto holder = std::make_shared<std::unique_ptr<eng::Node>>(std::move(scene));
  tree()->change_scene([holder] { return std::move(*holder); });
}

std::unique_ptr<开场动画保持窗口> 创建开场画面() {
  return std::make_unique<开场动画保持窗口>([]() -> std::unique_ptr<eng::Node> { return 创建出厂主场景(); });
}

}  // namespace game
