// Lod: level of detail for the walkers. Every tenth drawn frame it tells each cultivator and monster
// how far it stands from the camera, as one of three modes, and the walker's movement layer uses the
// mode to decide how often it re-plans its path. It keeps no list: it walks "全局单位" each pass.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/task.h"

namespace game {

class Lod : public eng::Node {
 public:
  Lod();
  ~Lod() override;
  static Lod* instance();

  static constexpr float 近距离 = 500.f;   // below: "近处"
  static constexpr float 中距离 = 1000.f;  // below (and not below 500): "中等"; else "远处"
  static constexpr int kPassEvery = 10;    // drawn frames between passes

  // Tags the object with its own id under "LOD_ID" unless it has one already.
  void 注册单位(eng::Node* 单位);
  // 注册单位 on every member of "全局单位" that can change its detail mode.
  void 自动注册所有单位();
  // The pass: every qualifying member gets its mode by its distance to the active camera.
  void 更新LOD分组();
  // The mode for a distance from the camera.
  static std::string_view 模式(float 距离);

  // Frames drawn since program start: the frame loop counts each presented frame here.
  int64_t 已绘制帧数 = 0;
  void 记一帧() { ++已绘制帧数; }
  // Passes run since program start.
  int64_t 更新次数 = 0;

  // Objects given their "LOD_ID" since program start.
  int64_t 已注册数 = 0;

  void ready() override;
  void shown_fields(eng::FieldArchive& ar) override;
  void process(double dt) override;

 private:
  eng::Task<> 开局注册();
  std::vector<eng::Ref<eng::Node>> pass_;  // the members of one pass, kept to spare an allocation
};

// A world object's own id as one whole number (the "LOD_ID" mark's value).
int64_t 单位ID(const eng::Node& n);

}  // namespace game
