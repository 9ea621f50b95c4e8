// The birds that cross the map: a bird fades in, flies level 5000 units at 23 to 28 units per second,
// fades out and is gone. It joins no group and counts for nothing.
#pragma once
#include "engine/archive.h"
#include "engine/node.h"
#include "engine/task.h"

namespace game {

inline constexpr const char* k飞鸟预制体 = "已完成人物/杂项单位/飞鸟";

class 飞鸟 : public eng::Node2D {
 public:
  飞鸟();
  int 移动方向 = 1;  // saved: +1 flies right, -1 left; read at start-up, so set before it enters
  float 速度 = 25.f;
  float 已飞行距离 = 0.f;
  static constexpr float kFlight = 5000.f;

  void saved_fields(eng::FieldArchive& ar) override;
  void ready() override;
  void process(double dt) override;

 private:
  eng::Task<> 淡出();
  bool 正在离开_ = false;
};

}  // namespace game
