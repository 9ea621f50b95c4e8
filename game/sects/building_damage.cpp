/*
 * Runs a building's life from the first hit to its removal. take_damage applies the loss and its
 * visible effects, then awaits 消失流程 once the health is used up; 开始消失 enters the same flow without
 * a hit. Both look at 正在消失_ first, which keeps the ending to a single run. Fires, sound and clip
 * players are checked before use, so a building without them still takes damage and falls.
 */
#include "game/sects/building_damage.h"

#include <cmath>

#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/combat/pickups.h"
#include "game/ui/damage_number.h"
#include "game/world/textures.h"
#include "game/world/sound_players.h"
#include "game/world/lan.h"

namespace game {

using eng::Vec2;

namespace {
constexpr const char* k火名[5] = {"火", "火2", "火3", "火4", "火5"};
constexpr std::string_view k着火片段 = "建筑着火";
}  // namespace

// Keeps only the address of `设定`, so the settings object must outlive the building; never pass a
// temporary.
受损建筑::受损建筑(std::string name, const 受损设定& 设定) : eng::Node2D(std::move(name)), 设定_(&设定) {
  血量 = 设定.满血;
}

受损建筑::~受损建筑() = default;

void 受损建筑::搭建受损部件(Vec2 原点, Vec2 体积) {
  // What a blast or bolt overlaps: a body over the building's footprint, directly under the root.
  受损.碰撞体 = make_child<eng::CollisionBody>("碰撞体");
  // For a picture of 100 by 80 the body is 80 by 56, placed 50 right of and 48 below the picture's
  // top-left corner.
  受损.碰撞体->shape = eng::Shape2D::rect({体积.x * 0.8f, 体积.y * 0.7f});
  受损.碰撞体->position = {-原点.x + 体积.x * 0.5f, -原点.y + 体积.y * 0.6f};

  // The fires of a wounded building, spread over its roof line.
  受损.建筑受损图包 = make_child<eng::Node2D>("建筑受损图包");
  受损.建筑受损图包->visible = false;
  const art::SpriteSheet& fire = art::building_fire();
  for (size_t i = 0; i < 5; ++i) {
    auto* f = 受损.建筑受损图包->make_child<eng::AnimatedSprite2D>(k火名[i]);
    f->frames = 帧组(fire, k着火片段);
    f->centered = false;
    f->offset = -Vec2{float(fire.origin.x), float(fire.origin.y)};
    // The five fires stand at 15%, 32.5%, 50%, 67.5% and 85% of the width, at two alternating
    // heights: with 原点.y = 60 they sit 21 and 33 above the origin.
    f->position = {-原点.x + 体积.x * (0.15f + 0.175f * float(i)), -原点.y * (i % 2 ? 0.55f : 0.35f)};
    f->visible = false;  // a fire burns (and its frames run) only while it shows
    受损.火[i] = f;
  }

  受损.建筑受损动画 = make_child<eng::AnimationPlayer>("建筑受损动画");
  {
    // The burning: the damage layer shows and flickers.
    eng::Animation a;
    a.name = std::string(k着火片段);
    a.length = 0.5;
    a.loop = true;
    // The layer starts hidden and this track is what shows it, so a fire set visible stays unseen
    // until the clip plays.
    a.tracks.push_back(eng::Track::visible(受损.建筑受损图包, {{0.0, true}}));
    a.tracks.push_back(eng::Track::modulate(受损.建筑受损图包,
                                            {{0.0, {1, 1, 1, 1}}, {0.25, {1, 0.85f, 0.8f, 1}}, {0.5, {1, 1, 1, 1}}}));
    受损.建筑受损动画->add_animation(std::move(a));
  }
  受损.建筑消失动画 = make_child<eng::AnimationPlayer>("建筑消失动画");
  {
    eng::Animation a;
    a.name = std::string(受损参数().消失片段);
    a.length = 受损参数().消失时长;
    eng::Node* self = this;
    a.tracks.push_back(eng::Track::modulate(self, {{0.0, {1, 1, 1, 1}}, {a.length, {1, 1, 1, 0}}}));
    a.tracks.push_back(eng::Track::scale(self, {{0.0, {1, 1}}, {a.length, {1.08f, 0.6f}}}));
    受损.建筑消失动画->add_animation(std::move(a));
  }
  if (受损参数().有受击音效)
    受损.受击音效 = make_child<音频播放器>("受击音效", art::sound(art::kSoundBuildingHit), eng::Bus::Effects);
}

void 受损建筑::定下静止位置() {
  静止位置_ = position;
  静止已定_ = true;
}

// ---- a hit ---------------------------------------------------------------------------------------------

eng::Task<bool> 受损建筑::take_damage(double value, eng::Node*) {
  // Falling already: the building is mourned, and pays, once.
  if (正在消失_) co_return false;
  血量 -= value;
  if (受损.受击音效) 受损.受击音效->play();
  显示伤害飘字(value);
  受击记录();
  颤抖效果();
  if (受损参数().受击必更新火焰 || 血量 < 受损参数().满血) 更新火焰();
  if (血量 > 0) co_return true;
  co_await 消失流程(false);
  co_return false;
}

void 受损建筑::显示伤害飘字(double value) {
  eng::Random& rng = tree()->rng();
  auto f = 创建伤害飘字(value, {float(rng.randf_range(-10, 10)), -5}, {0, 0.1f}, 20);
  f->position = {0, -受损参数().飘字高度};
  add_child(std::move(f));
}

void 受损建筑::更新火焰() {
  const 受损设定& s = 受损参数();
  eng::AnimationPlayer* p = 受损.建筑受损动画;
  const bool 满血 = 血量 == s.满血;
  for (size_t i = 0; i < 5; ++i) {
    eng::AnimatedSprite2D* f = 受损.火[i];
    if (!f) continue;
    // Strictly below: with the default thresholds a health of 150 lights only the first fire, 140
    // the first two and 25 all five.
    f->visible = !满血 && 血量 < s.火焰阈值[i];
    if (f->visible) f->play(k着火片段);
    else f->stop();
  }
  if (满血) {
    if (p) p->stop();
    return;
  }
  // Started only when it is not already the running clip, so a stream of hits leaves the flicker
  // alone.
  if (p && !(p->is_playing() && p->current_animation() == k着火片段)) p->play(k着火片段);
}

void 受损建筑::颤抖效果() {
  // One shake at a time, always about the rest: a hit during a shake starts over from there.
  if (eng::Tween* old = 当前击退tween_.get(); old && old->is_running()) old->kill();
  // A building whose rest was never fixed takes its present position, and later shakes reuse it.
  // This must come before the new tween starts moving `position`.
  if (!静止已定_) 定下静止位置();
  const Vec2 start = 静止位置_;
  position = start;
  ++颤抖次数_;
  当前击退tween_ = eng::Ref<eng::Tween>(&左右颤抖(*this, start));
}

// ---- the vanishing ---------------------------------------------------------------------------------

void 受损建筑::开始消失(bool 先颤抖) {
  if (正在消失_) return;
  // The task is not awaited, so the caller does not wait for the clip or the chest.
  消失流程(先颤抖);
}

void 受损建筑::若已倒下则继续消失() {
  if (血量 <= 0) 开始消失(false);
}

eng::Task<> 受损建筑::消失流程(bool 先颤抖) {
  // Set before the first wait; otherwise a hit arriving during the clip would start a second
  // vanishing and leave a second chest.
  正在消失_ = true;
  if (先颤抖) 颤抖效果();
  // Without the player or the clip the wait is skipped and the building goes straight to its fall.
  if (eng::AnimationPlayer* p = 受损.建筑消失动画; p && p->has_animation(受损参数().消失片段)) {
    const std::string clip(受损参数().消失片段);
    p->play(clip);
    // The signal reports whichever clip ended, so the loop waits on until the name is the vanish
    // clip's.
    for (;;) {
      std::string ended = co_await eng::on_signal(p->animation_finished);
      if (ended == clip) break;
    }
  }
  倒塌通知();
  // Needs the tree and the building's position, so it runs before the building is freed.
  留下宝箱();
  if (Lan* lan = Lan::instance()) lan->spatial_grid.remove_unit(this);
  queue_free();
}

void 受损建筑::留下宝箱() {
  eng::SceneTree* t = tree();
  if (!t) return;
  // The "主场景" group is preferred and the current scene is the fallback. With neither, or when no
  // chest can be made, the building still vanishes, only without a chest.
  eng::Node* scene = t->first_in_group("主场景");
  if (!scene) scene = t->current_scene();
  if (!scene) return;
  std::unique_ptr<eng::Node> chest = eng::instantiate(k建筑宝箱预制);
  if (!chest) return;
  // Placed before it enters, so that its start-up lists it in the grid where it stands.
  const Vec2 at = 静止世界位置();
  chest->set_mark(eng::kDynamicMark, 1);
  if (auto* c2 = dynamic_cast<eng::Node2D*>(chest.get())) {
    auto* s2 = dynamic_cast<eng::Node2D*>(scene);
    // `at` is a world point, while a child's position is relative to its parent; a scene that is
    // no Node2D has no transform to undo.
    c2->position = s2 ? s2->to_local(at) : at;
  }
  scene->add_child_node(std::move(chest));
}

}  // namespace game
