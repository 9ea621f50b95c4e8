#include "game/monsters/birds.h"

#include <algorithm>
#include <array>
#include <limits>

#include "art/sprites.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/combat/combat_object.h"
#include "game/combat/hazards.h"
#include "game/world/save_bounds.h"
#include "game/world/textures.h"

namespace game {

using eng::Animation;
using eng::Track;
using eng::Vec2;

namespace {
std::shared_ptr<const Animation> 淡片段(std::string name, float from, float to) {
  Animation a;
  a.name = std::move(name);
  a.length = 飞鸟::k淡出时长;
  a.tracks.push_back(Track::modulate("", {{0.0, eng::Color{1, 1, 1, from}}, {a.length, eng::Color{1, 1, 1, to}}}));
  return std::make_shared<const Animation>(std::move(a));
}
std::shared_ptr<const Animation> 飞行片段(std::string name, bool left) {
  const art::SpriteSheet& sheet = art::bird();
  Animation a;
  a.name = std::move(name);
  a.loop = true;
  a.length = 图集时长(sheet);
  a.tracks.push_back(图集帧轨道("身体", sheet, a.length));
  a.tracks.push_back(Track::look_property<bool, eng::Sprite2D>(
      "身体", [](eng::Sprite2D& s, bool f) { s.flip_h = f; }, {{0.0, left}}, eng::Interp::Step));
  return std::make_shared<const Animation>(std::move(a));
}
}  // namespace

// ---- the bird ------------------------------------------------------------------------------------------

飞鸟::飞鸟() : eng::Node2D("飞鸟") {
  z_index = 90;
  加图集精灵(*this, "身体", art::bird());
  static const auto fades = std::array{淡片段("淡入", 0, 1), 淡片段("淡出", 1, 0)};
  static const auto flights = std::array{飞行片段("右飞行", false), 飞行片段("左飞行", true)};
  淡入淡出动画 = make_child<eng::AnimationPlayer>("淡入淡出动画");
  for (auto& c : fades) 淡入淡出动画->add_animation(c);
  飞鸟动画 = make_child<eng::AnimationPlayer>("飞鸟动画");
  for (auto& c : flights) 飞鸟动画->add_animation(c);
  淡入淡出动画->animation_finished.connect(this, [this](std::string n) { _on_淡入淡出动画_animation_finished(n); });
}

void 飞鸟::saved_fields(eng::FieldArchive& ar) {
  // Its start-up and every step take the direction as +1 or -1, and that is all a spawn gives it.
  ar.field("移动方向", 移动方向);
  ar.require(移动方向 == 1 || 移动方向 == -1, "移动方向");
  // A bird flies on while it fades out, and a load starts its fade again, so a save may hold a travel
  // past its way: that is kept. One below zero or far beyond anything a fade adds is mended to the
  // way's end (it fades out at once); one that is no number is refused.
  ar.field_in("已移动距离", 已移动距离, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  if (ar.loading() && !(已移动距离 >= 0 && 已移动距离 <= k最大移动距离)) 已移动距离 = 目标距离;
  // The rest of its way, and a whole fade-out after it, however far past its way it was saved.
  ar.require(漂移留在存档范围内(position, std::max(目标距离 - 已移动距离, 0.f) + k最快 * k淡出时长, 移动方向 < 0 ? -1 : 1),
             "a bird bound off the world");
}

void 飞鸟::shown_fields(eng::FieldArchive& ar) {
  saved_fields(ar);
  ar.field("移动速度", 移动速度);
  std::string fade = 淡入淡出动画->current_animation();
  ar.field("淡入淡出", fade);
}

void 飞鸟::ready() {
  移动方向 = 移动方向 < 0 ? -1 : 1;
  淡入淡出动画->play("淡入");
  移动速度 = static_cast<float>(tree()->rng().randf_range(k最慢, k最快));
  _初始化移动();
}

void 飞鸟::_初始化移动() {
  移动计时器 = make_child<eng::Timer>("移动计时器", 步长, false, false);
  移动计时器->timeout.connect(this, [this] { _更新移动(); });
  移动计时器->start();
  飞鸟动画->play(移动方向 == 1 ? "右飞行" : "左飞行");
}

void 飞鸟::_更新移动() {
  const float step = 移动速度 * static_cast<float>(步长);
  position.x += static_cast<float>(移动方向) * step;
  已移动距离 += step;
  if (已移动距离 >= 目标距离) _消失();
}

void 飞鸟::_消失() { 淡入淡出动画->play("淡出"); }  // one already fading runs on

void 飞鸟::_on_淡入淡出动画_animation_finished(const std::string& anim_name) {
  if (anim_name == "淡出") queue_free();
}

// ---- the insect -------------------------------------------------------------------------------------------

小虫::小虫() : eng::Node2D("小虫") {
  const art::Picture& pic = art::insect();
  小虫图包 = make_child<eng::Sprite2D>("小虫图包");
  小虫图包->texture = 贴图(pic.image);
  小虫图包->centered = false;
  小虫图包->offset = -Vec2{float(pic.origin.x), float(pic.origin.y)};
  随机移动定时 = make_child<eng::Timer>("随机移动定时", 新目标周期, false, true);
  随机移动定时->timeout.connect(this, [this] { _on_随机移动定时_timeout(); });
  自动消失 = make_child<eng::Timer>("自动消失", 存在时长, true, true);
  自动消失->timeout.connect(this, [this] { _on_自动消失_timeout(); });
  set_process(true);
}

void 小虫::shown_fields(eng::FieldArchive& ar) {
  ar.field("目标位置", 目标位置);
  ar.field("正在移动", 正在移动);
  ar.field("选择颜色", 选择颜色);
}

void 小虫::ready() {
  左下角 = {-650, 1046};
  右上角 = {3134, -1046};
  随机颜色();
  设置新目标位置();
}

void 小虫::随机颜色() {
  static constexpr std::array<eng::Color, 4> tints = {
      eng::Color{0.5f, 0.7f, 0.4f, 1}, {0.8f, 0.6f, 0.3f, 1}, {0.5f, 0.4f, 0.3f, 1}, {0.2f, 0.2f, 0.2f, 1}};
  选择颜色 = tints[tree()->rng().pick(tints.size())];
  小虫图包->modulate = 选择颜色;
}

void 小虫::设置新目标位置() {
  eng::Random& rng = tree()->rng();
  目标位置 = {static_cast<float>(rng.randf_range(左下角.x, 右上角.x)), static_cast<float>(rng.randf_range(右上角.y, 左下角.y))};
  正在移动 = true;
}

void 小虫::process(double dt) {
  if (!正在移动) return;
  const float d = position.distance_to(目标位置);
  const float s = 移动速度 * static_cast<float>(dt);
  if (d <= s) {
    position = 目标位置;
    正在移动 = false;
    velocity = {};
    return;
  }
  velocity = position.direction_to(目标位置) * 移动速度;
  滑动移动(*this, velocity * static_cast<float>(dt));
  position.x = std::clamp(position.x, 左下角.x, 右上角.x);
  position.y = std::clamp(position.y, 右上角.y, 左下角.y);
}

void 注册飞鸟小虫预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  reg.add(k飞鸟预制体, [] {
    auto b = std::make_unique<飞鸟>();
    b->set_prefab_key(k飞鸟预制体);
    return std::unique_ptr<eng::Node>(std::move(b));
  });
  // A file holds the birds of the last minutes (an older game added six at every load).
  登记存档上限(k飞鸟预制体, 2000);
  reg.add(k小虫预制体, [] {
    auto b = std::make_unique<小虫>();
    b->set_prefab_key(k小虫预制体);
    return std::unique_ptr<eng::Node>(std::move(b));
  });
}

}  // namespace game
