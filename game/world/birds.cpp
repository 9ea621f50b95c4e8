/*
 * Moves a bird a little each frame until its travel reaches kFlight, when a coroutine fades it out
 * and frees it.
 */
#include "game/world/birds.h"

#include <algorithm>

#include "engine/tree.h"

namespace game {

飞鸟::飞鸟() : eng::Node2D("飞鸟") { z_index = 90; }

void 飞鸟::saved_fields(eng::FieldArchive& ar) { ar.field("移动方向", 移动方向); }

void 飞鸟::ready() {
  // Reduced to a sign, so a loaded 5 cannot quintuple the step; 0 flies right.
  移动方向 = 移动方向 < 0 ? -1 : 1;
  速度 = static_cast<float>(tree()->rng().randf_range(23, 28));
  modulate.a = 0;
  set_process(true);
}

void 飞鸟::process(double dt) {
  if (modulate.a < 1 && !正在离开_) modulate.a = std::min(1.f, modulate.a + static_cast<float>(dt));
  const float step = 速度 * static_cast<float>(dt);
  position.x += static_cast<float>(移动方向) * step;
  已飞行距离 += step;
  if (已飞行距离 >= kFlight && !正在离开_) 淡出();
}

eng::Task<> 飞鸟::淡出() {
  正在离开_ = true;
  while (modulate.a > 0) {
    // From full alpha about 30 frames, whatever dt is; process keeps the bird drifting.
    modulate.a = std::max(0.f, modulate.a - 1.f / 30.f);
    co_await eng::next_frame();
  }
  queue_free();
}

}  // namespace game
