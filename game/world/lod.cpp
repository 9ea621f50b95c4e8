/*
 * Sorts the walkers into detail modes by their distance from the camera. ready() starts a task
 * that tags the existing walkers one frame later, and process() starts a pass when the drawn-frame
 * count is a multiple of kPassEvery. That count advances only through 记一帧(), so the frame loop
 * must keep calling it.
 */
#include "game/world/lod.h"

#include "engine/archive.h"
#include "engine/camera.h"
#include "engine/tree.h"
#include "game/world/contracts.h"

namespace game {

namespace {
Lod*& current_lod() {
  static Lod* l = nullptr;
  return l;
}
constexpr const char* kLodMark = "LOD_ID";
}  // namespace

int64_t 单位ID(const eng::Node& n) {
  const eng::ObjectId id = n.object_id();
  // The generation fills the upper 32 bits and the index the lower: generation 2 with index 5
  // gives 8589934597.
  return static_cast<int64_t>((static_cast<uint64_t>(id.gen) << 32) | id.index);
}

Lod::Lod() : eng::Node("Lod") {
  current_lod() = this;
  set_process(true);
}

Lod::~Lod() {
  if (current_lod() == this) current_lod() = nullptr;
}

Lod* Lod::instance() { return current_lod(); }

std::string_view Lod::模式(float 距离) {
  if (距离 < 近距离) return "近处";
  if (距离 < 中距离) return "中等";
  return "远处";
}

void Lod::注册单位(eng::Node* 单位) {
  // The mark itself records registration, so calling again for the same object neither changes its
  // id nor raises the count.
  if (!单位 || 单位->has_mark(kLodMark)) return;
  单位->set_mark(kLodMark, 单位ID(*单位));
  ++已注册数;
}

void Lod::shown_fields(eng::FieldArchive& ar) {
  ar.field("已注册数", 已注册数);
  ar.field("已绘制帧数", 已绘制帧数);
  ar.field("更新次数", 更新次数);
}

void Lod::自动注册所有单位() {
  if (!tree()) return;
  for (eng::Node* n : tree()->group_snapshot("全局单位"))
    if (dynamic_cast<LOD接收者*>(n)) 注册单位(n);
}

void Lod::更新LOD分组() {
  eng::SceneTree* t = tree();
  if (!t) return;
  eng::Camera2D* cam = eng::current_camera(*t);
  // Without an active camera the walkers keep their last mode and the pass is not counted.
  if (!cam) return;
  ++更新次数;
  const eng::Vec2 eye = cam->global_position();
  // A member may leave the group during a call (a mode change can end a walk): walk a snapshot of refs.
  pass_.clear();
  for (eng::Node* n : t->members("全局单位")) pass_.emplace_back(n);
  for (auto& r : pass_) {
    eng::Node* n = r.get();
    // The ref comes back null if an earlier call in this pass destroyed the member.
    if (!n) continue;
    auto* receiver = dynamic_cast<LOD接收者*>(n);
    auto* n2 = dynamic_cast<eng::Node2D*>(n);
    if (!receiver || !n2) continue;
    receiver->设置LOD模式(模式(n2->global_position().distance_to(eye)));
  }
}

void Lod::ready() { 开局注册(); }

eng::Task<> Lod::开局注册() {
  co_await eng::next_frame();
  自动注册所有单位();
}

void Lod::process(double) {
  // Passes fall on counts 0, 10, 20 and so on.
  if (已绘制帧数 % kPassEvery == 0) 更新LOD分组();
}

}  // namespace game
