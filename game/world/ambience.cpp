#include "game/world/ambience.h"

#include <cstdio>

#include "art/sprites.h"
#include "engine/archive.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/world/save_bounds.h"
#include "game/world/textures.h"

namespace game {

using eng::Animation;
using eng::Color;
using eng::Track;

namespace {

eng::Random& chance(eng::Node& n) {
  static eng::Random fallback;
  return n.tree() ? n.tree()->rng() : fallback;
}

// A picture drawn with its marked pixel on the node's position.
void put_picture(eng::Sprite2D& s, const art::Picture& pic) {
  s.texture = 贴图(pic.image);
  s.centered = false;
  s.offset = {-float(pic.origin.x), -float(pic.origin.y)};
}

// Shows picture `index` of the `count` that `picture` paints on the node's sprite 祥云; an index out
// of range (a load refuses one, so only an object set up by hand) shows the first.
void 显示第几张(eng::Node& n, int& index, int count, const art::Picture& (*picture)(int)) {
  auto* sprite = n.get<eng::Sprite2D>("祥云");
  if (!sprite) {
    std::fputs("警告: 祥云图包节点未找到!\n", stderr);
    return;
  }
  if (index < 0 || index >= count) index = 0;
  put_picture(*sprite, picture(index));
}

Animation fade(std::string name, std::string target, float from, float to, double seconds) {
  Animation a;
  a.name = std::move(name);
  a.length = seconds;
  a.tracks.push_back(Track::modulate(std::move(target), {{0.0, Color{1, 1, 1, from}}, {seconds, Color{1, 1, 1, to}}}));
  return a;
}

}  // namespace

// ---- cloud ----------------------------------------------------------------------------------------

祥云脚本::祥云脚本() : eng::Node2D("祥云场景") {
  z_index = 50;  // clouds float over everything on the ground
  make_child<eng::Sprite2D>("祥云");
  auto* look = make_child<eng::AnimationPlayer>("祥云动画");
  look->add_animation(fade("祥云淡入", "祥云", 0, 1, 2.0));
  Animation drift;
  drift.name = "祥云变化";
  drift.length = 6;
  drift.loop = true;
  drift.tracks.push_back(Track::scale("祥云", {{0.0, {1, 1}}, {3.0, {1.06f, 0.96f}}, {6.0, {1, 1}}}));
  look->add_animation(std::move(drift));
  auto* out = make_child<eng::AnimationPlayer>("退出动画");
  out->add_animation(fade("退出", "祥云", 1, 0, k淡出时长));
  make_child<eng::Timer>("保险定时", 保险时长, true, true);
  make_child<eng::Timer>("步进定时", 步进间隔, false, false);
}

void 祥云脚本::saved_fields(eng::FieldArchive& ar) {
  ar.field_in("移动速度", 移动速度, 0.f, k最大移动速度);
  // The drift step moves it by 移动方向 times its step: any other number than +1 or -1 would carry it
  // that many times faster, off the map within a minute.
  ar.field("移动方向", 移动方向);
  ar.require(移动方向 == 1 || 移动方向 == -1, "移动方向");
  ar.field_in("已移动距离", 已移动距离, 0.f, k最大移动距离);
  ar.field_in("随机祥云", 随机祥云, 0, art::kCloudCount - 1);
  ar.field_exact("已初始化", 已初始化);
  // The rest of its way, and the drift while it fades, stay within what a save may hold.
  ar.require(漂移留在存档范围内(position, 目标距离 - 已移动距离 + k最大移动速度 * k淡出时长, 0), "a cloud bound off the world");
}

void 祥云脚本::show_picture() { 显示第几张(*this, 随机祥云, art::kCloudCount, art::cloud); }

void 祥云脚本::ready() {
  eng::Random& rng = chance(*this);
  auto* look = get<eng::AnimationPlayer>("祥云动画");
  if (已初始化) {
    show_picture();
    look->play("祥云变化");  // a restored cloud is already faded in
  } else {
    随机祥云 = static_cast<int>(rng.pick(art::kCloudCount));
    show_picture();
    look->play("祥云淡入");
    look->animation_finished.connect(this, [look](const std::string&) { look->play("祥云变化"); }, true);
    移动速度 = static_cast<float>(rng.randf_range(20.0, 25.0));
    移动方向 = rng.randf() < 0.5 ? 1 : -1;  // a restored cloud flies on the way it was going
    已初始化 = true;
  }
  get<eng::AnimationPlayer>("退出动画")->animation_finished.connect(this, [this](const std::string&) { queue_free(); });
  get<eng::Timer>("保险定时")->timeout.connect(this, [this] { queue_free(); });
  auto* step = get<eng::Timer>("步进定时");
  step->timeout.connect(this, [this] { _on_步进_timeout(); });
  step->start();
}

void 祥云脚本::_on_步进_timeout() {
  const float step = 移动速度 * static_cast<float>(步进间隔);
  position.x += static_cast<float>(移动方向) * step;
  已移动距离 += step;
  if (已移动距离 >= 目标距离) get<eng::AnimationPlayer>("退出动画")->play("退出");  // a playing fade runs on
}

// ---- tree shadow ------------------------------------------------------------------------------------

阴影脚本::阴影脚本() : eng::Node2D("阴影场景") {
  make_child<eng::Sprite2D>("祥云");
  auto* look = make_child<eng::AnimationPlayer>("祥云动画");
  look->add_animation(fade("祥云淡入", "祥云", 0, 1, 2.0));
  auto* out = make_child<eng::AnimationPlayer>("退场动画");
  out->add_animation(fade("阴影淡出", "祥云", 1, 0, 2.0));
  make_child<eng::Timer>("消失定时", 存在时长, true, true);
}

void 阴影脚本::saved_fields(eng::FieldArchive& ar) {
  ar.field_in("随机祥云", 随机祥云, 0, art::kTreeShadowCount - 1);
  ar.field_exact("已初始化", 已初始化);
}

void 阴影脚本::show_picture() { 显示第几张(*this, 随机祥云, art::kTreeShadowCount, art::tree_shadow); }

void 阴影脚本::ready() {
  if (!已初始化) {
    随机祥云 = static_cast<int>(chance(*this).pick(art::kTreeShadowCount));
    show_picture();
    get<eng::AnimationPlayer>("祥云动画")->play("祥云淡入");
    已初始化 = true;
  } else {
    show_picture();
  }
  auto* out = get<eng::AnimationPlayer>("退场动画");
  out->animation_finished.connect(this, [this](const std::string&) { queue_free(); });
  get<eng::Timer>("消失定时")->timeout.connect(this, [out] { out->play("阴影淡出"); });
}

// ---- prefabs and scatter ------------------------------------------------------------------------------

void 注册环境预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  reg.add(std::string(k祥云预制体), [] { return std::make_unique<祥云脚本>(); });
  reg.add(std::string(k阴影预制体), [] { return std::make_unique<阴影脚本>(); });
  // A world holds a few dozen clouds and 55 shadows; a file may hold many times that.
  登记存档上限(k祥云预制体, 1000);
  登记存档上限(k阴影预制体, 1000);
}

void 生成祥云(eng::Node& 父节点, std::string_view 预制体, int 数量) {
  eng::Random& rng = chance(父节点);
  for (int i = 0; i < 数量; ++i) {
    std::unique_ptr<eng::Node> n = eng::instantiate(预制体);
    if (!n) return;
    if (auto* n2 = dynamic_cast<eng::Node2D*>(n.get())) {
      const eng::Vec2 p{static_cast<float>(rng.randf_range(-650.0, 3134.0)),
                        static_cast<float>(rng.randf_range(-1046.0, 1046.0))};
      auto* parent2 = dynamic_cast<eng::Node2D*>(&父节点);
      n2->position = parent2 ? parent2->to_local(p) : p;
    }
    n->set_mark(eng::kDynamicMark, 1);
    父节点.add_child_node(std::move(n));
  }
}

}  // namespace game
