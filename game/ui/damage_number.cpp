/*
 * Builds, moves and draws one short-lived damage number. The creator sets damage, velocity,
 * gravity and mass before the node enters the tree, because ready() makes the text from them once.
 * process() then moves the number until its clip ends and frees it.
 */
#include "game/ui/damage_number.h"

#include <cmath>
#include <cstdio>

#include "engine/canvas.h"
#include "engine/draw.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"

namespace game {

飘字::飘字() : eng::Node2D("float") {
  质量 = 100;
  z_index = 60;  // above the bodies and the clouds' shadows
  auto* player = make_child<eng::AnimationPlayer>("飘字动画");
  eng::Animation a;
  a.name = "飘字";
  a.length = 显示时长;
  // Opaque until 0.55 s, then faded out over the remaining 0.35 s.
  a.tracks.push_back(eng::Track::modulate("", {{0.0, {1, 1, 1, 1}}, {0.55, {1, 1, 1, 1}}, {显示时长, {1, 1, 1, 0}}}));
  player->add_animation(std::move(a));
  player->animation_finished.connect(this, [this](const std::string&) { queue_free(); });
  player->set_hold_looks_offscreen(true);  // its fade waits off screen; its end comes on time
}

std::string 飘字::伤害文本(double v) {
  if (!std::isfinite(v)) return "-0";
  char buf[48];
  const double r = std::round(v);
  if (std::abs(v - r) < 1e-9) std::snprintf(buf, sizeof buf, "-%.0f", r);
  else std::snprintf(buf, sizeof buf, "-%.1f", v);
  return buf;
}

void 飘字::ready() {
  eng::Random& rng = tree()->rng();
  颜色 = 颜色表[rng.pick(6)];
  字号 = static_cast<int>(rng.randi_range(10, 25));
  文本 = 伤害文本(伤害数值);
  get<eng::AnimationPlayer>("飘字动画")->play("飘字");
  set_process(true);
}

void 飘字::process(double dt) {
  const float t = static_cast<float>(dt);
  // Velocity is advanced first, so the move uses the new speed: from rest, with gravity 1, mass
  // 100 and dt 0.1, speed becomes 10 and the move is 1.
  速度 += 重力 * 质量 * t;
  position += 速度 * t;
}

void 飘字::draw(eng::DrawContext& dc) {
  // 字号 holds at zoom 3: 24 gives 24 there and 8 at zoom 1. The lower bound keeps a tiny zoom from
  // rounding the size to 0.
  const int size = std::max(1, static_cast<int>(std::lround(字号 * dc.zoom / 3.0f)));
  const eng::Vec2 ts = dc.canvas.measure_text(文本, size);
  const eng::Vec2 at = dc.to_screen(eng::Vec2{}) - ts * 0.5f;
  eng::TextStyle st;
  st.size = size;
  st.color = 颜色 * dc.tint;
  st.outline = eng::Color{0, 0, 0, 0.8f} * dc.tint;
  dc.canvas.draw_text(at, 文本, st);
}

void 注册伤害飘字预制体() {
  eng::PrefabRegistry::instance().add(std::string(k伤害飘字预制体), [] { return std::make_unique<飘字>(); });
}

std::unique_ptr<飘字> 创建伤害飘字(double 伤害数值, eng::Vec2 速度, eng::Vec2 重力, float 质量) {
  auto f = std::make_unique<飘字>();
  f->伤害数值 = 伤害数值;
  f->速度 = 速度;
  f->重力 = 重力;
  f->质量 = 质量;
  return f;
}

}  // namespace game
