#include "game/combat/blasts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "art/sounds.h"
#include "engine/parallel.h"
#include "engine/services.h"
#include "engine/tree.h"

namespace game {

using eng::Animation;
using eng::Track;

namespace {

// The disappearance timers: long enough that a victim's death clip (0.8 s for a cultivator) ends while
// the object still stands, so that its caster hears of the kill.
constexpr double k定点消失 = 2.0;  // stationary variants
constexpr double k飞行消失 = 3.0;  // travelling variants: 600 units of flight

// Clips are shared by every object that shows the same picture: one clip per (kind, pictures).
enum class 片段类 : uint8_t { 群伤攻击, 单伤攻击, 飞行, 击中爆炸 };
std::shared_ptr<const Animation> 共享片段(片段类 k, const art::SpriteSheet& a, const art::SpriteSheet* b = nullptr) {
  static std::map<std::tuple<int, const void*, const void*>, std::shared_ptr<const Animation>> cache;
  static std::recursive_mutex lock;  // objects made on several threads at once (a world loaded) come here too
  eng::LockOnSharedThread hold(lock);
  auto key = std::make_tuple(int(k), static_cast<const void*>(&a), static_cast<const void*>(b));
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto clip = std::make_shared<Animation>();
  switch (k) {
    case 片段类::群伤攻击: {
      // The burst once, then its last picture fades while the blast still polls its reach.
      const double burst = 图集时长(a);
      clip->name = "攻击";
      clip->length = std::max(固定群伤::攻击时长, burst);
      clip->tracks.push_back(图集帧轨道("精灵", a, burst));
      clip->tracks.push_back(Track::modulate("精灵", {{0.0, {1, 1, 1, 1}}, {burst, {1, 1, 1, 1}}, {clip->length, {1, 1, 1, 0}}}));
      break;
    }
    case 片段类::单伤攻击:
      clip->name = "攻击";
      clip->length = 图集时长(a);
      clip->tracks.push_back(图集帧轨道("精灵", a, clip->length));
      clip->tracks.push_back(Track::visible("精灵", {{0.0, true}, {clip->length, false}}));
      break;
    case 片段类::飞行:
      clip->name = "练气01";
      clip->length = 图集时长(a);
      clip->loop = true;
      clip->tracks.push_back(图集帧轨道("飞行", a, clip->length));
      clip->tracks.push_back(Track::visible("飞行", {{0.0, true}}));
      clip->tracks.push_back(Track::visible("爆炸", {{0.0, false}}));
      break;
    case 片段类::击中爆炸:
      clip->name = "击中爆炸";
      clip->length = 图集时长(a);
      clip->tracks.push_back(图集帧轨道("爆炸", a, clip->length));
      clip->tracks.push_back(Track::visible("飞行", {{0.0, false}}));
      clip->tracks.push_back(Track::visible("爆炸", {{0.0, true}, {clip->length, false}}));
      break;
  }
  cache.emplace(key, clip);
  return clip;
}

void 播放音效(std::string_view name) { eng::audio().play(art::sound(name), eng::Bus::Effects); }

// The flight and hit pictures of a travelling variant, and its two clips.
void 装飞行外观(战斗物件& o, const art::SpriteSheet& flight, const art::SpriteSheet& burst) {
  加图集精灵(o, "飞行", flight);
  auto* b = 加图集精灵(o, "爆炸", burst);
  b->visible = false;
  o.动画->add_animation(共享片段(片段类::飞行, flight));
  o.动画->add_animation(共享片段(片段类::击中爆炸, burst));
}

// The evil shots show mirrored when they fly left; one flying straight up or down keeps its scale.
void 面向飞行方向(战斗物件& o) {
  if (o.direction.x != 0) o.scale.x = std::abs(o.scale.x) * (o.direction.x < 0 ? -1.f : 1.f);
}
// The qi bolts point their picture along their flight.
void 指向飞行方向(战斗物件& o) {
  if (o.direction.x == 0 && o.direction.y == 0) return;
  if (auto* s = o.get<eng::Sprite2D>("飞行")) s->rotation = o.direction.angle();
}

}  // namespace

// ---- the variants -----------------------------------------------------------------------------------

std::string_view 种类名(战斗物件种类 k) {
  switch (k) {
    case 战斗物件种类::固定群伤: return "固定群伤";
    case 战斗物件种类::固定群伤_金丹元婴: return "固定群伤_金丹元婴";
    case 战斗物件种类::固定群伤_化神: return "固定群伤_化神";
    case 战斗物件种类::练气01: return "练气01";
    case 战斗物件种类::邪修基础远程: return "邪修基础远程";
    case 战斗物件种类::范围单伤: return "范围单伤";
    case 战斗物件种类::范围法伤: return "范围法伤";
    case 战斗物件种类::范围法伤_金丹元婴: return "范围法伤_金丹元婴";
    case 战斗物件种类::范围法伤_化神: return "范围法伤_化神";
    case 战斗物件种类::邪修金丹元婴远程: return "邪修金丹元婴远程";
    case 战斗物件种类::邪修化神远程: return "邪修化神远程";
  }
  return "";
}

int 伤害次数上限(战斗物件种类 k) {
  switch (k) {
    case 战斗物件种类::固定群伤:
    case 战斗物件种类::范围法伤: return 3;
    case 战斗物件种类::固定群伤_金丹元婴:
    case 战斗物件种类::范围法伤_金丹元婴:
    case 战斗物件种类::邪修金丹元婴远程: return 4;
    case 战斗物件种类::固定群伤_化神:
    case 战斗物件种类::范围法伤_化神:
    case 战斗物件种类::邪修化神远程: return 5;
    case 战斗物件种类::练气01:
    case 战斗物件种类::邪修基础远程:
    case 战斗物件种类::范围单伤: return 1;
  }
  return 1;
}

// ---- 固定群伤 -----------------------------------------------------------------------------------------

固定群伤::固定群伤(int 上限_, float 触及半径) : 战斗物件("固定群伤", 触及半径, k定点消失), 上限(上限_) {
  报告值 = 报告数值::修为;
}

void 固定群伤::ready() {
  战斗物件::ready();
  已伤害目标.clear();
  动画->play("攻击");
  播放音效(art::kSoundBlast);
  轮询();
}

eng::Task<> 固定群伤::轮询() {
  // The test comes before each wait, so the last poll can fall a little after the clip's end.
  while (动画->is_playing()) {
    co_await eng::wait(轮询间隔);
    for (eng::CollisionBody* b : 碰撞区域->overlapping_bodies()) 处理(b);
  }
  queue_free();
}

void 固定群伤::处理(eng::Node* body) {
  if (伤害上限 >= 上限 || !body) return;
  eng::Node* v = body->parent();
  if (!v) return;
  for (const auto& r : 已伤害目标)
    if (r.id() == v->object_id()) return;
  已伤害目标.emplace_back(v);  // noted also when it is then spared, so it is looked at once
  if (被排除(*v)) return;
  auto* d = dynamic_cast<Damageable*>(v);
  if (!d) return;
  ++伤害上限;  // before the wait: hits still waiting count toward the cap
  命中(*v, *d);
}

// ---- 单体飞弹 -----------------------------------------------------------------------------------------

单体飞弹::单体飞弹(bool 面向方向_, float 触及半径) : 战斗物件("练气01", 触及半径, k飞行消失), 面向方向(面向方向_) {
  会移动 = true;
}

void 单体飞弹::ready() {
  战斗物件::ready();
  if (面向方向) 面向飞行方向(*this);
  else 指向飞行方向(*this);
  动画->play("练气01");
}

void 单体飞弹::_on_碰撞区域_body_entered(eng::Node* body) {
  if (已命中 || !body) return;
  eng::Node* v = body->parent();
  if (!v || 是发射单位(*v) || 被排除(*v)) return;  // let through: the bolt flies on
  auto* d = dynamic_cast<Damageable*>(v);
  if (!d) return;
  动画->play("击中爆炸");
  播放音效(art::kSoundBlast);
  已命中 = true;
  命中(*v, *d);
}

// ---- 范围单伤 -----------------------------------------------------------------------------------------

范围单伤::范围单伤(float 触及半径) : 战斗物件("范围单伤", 触及半径, k定点消失) {}

void 范围单伤::ready() {
  战斗物件::ready();
  动画->play("攻击");
  播放音效(art::kSoundBlast);
}

void 范围单伤::_on_碰撞区域_body_entered(eng::Node* body) {
  if (已命中 || !body) return;
  eng::Node* v = body->parent();
  if (!v || 被排除(*v)) return;  // no test of the caster itself: its own group spares it
  auto* d = dynamic_cast<Damageable*>(v);
  if (!d) return;
  已命中 = true;
  命中(*v, *d);
}

// ---- 范围法伤 -----------------------------------------------------------------------------------------

范围法伤::范围法伤(int 上限_, bool 面向方向_, float 触及半径)
    : 战斗物件("范围法伤", 触及半径, k飞行消失), 上限(上限_), 面向方向(面向方向_) {
  会移动 = true;
  消失后仍结算 = true;  // it goes with its explosion clip, before its victims' death clips end
}

void 范围法伤::ready() {
  战斗物件::ready();
  if (面向方向) 面向飞行方向(*this);
  else 指向飞行方向(*this);
  动画->play("练气01");
}

void 范围法伤::_on_碰撞区域_body_entered(eng::Node* body) {
  // Whatever entered (an ally, the caster, a thing that cannot be hit) sets it off.
  爆炸();
}

eng::Task<> 范围法伤::爆炸() {
  if (动画->current_animation() != "击中爆炸") 播放音效(art::kSoundBlast);
  动画->play("击中爆炸");  // a second explosion lets the running clip go on
  // All hits of one explosion go out in this frame; it does not wait for their answers.
  for (eng::CollisionBody* b : 碰撞区域->overlapping_bodies()) {
    if (伤害上限 >= 上限) break;
    eng::Node* v = b->parent();
    if (!v || 是发射单位(*v) || 被排除(*v)) continue;
    auto* d = dynamic_cast<Damageable*>(v);
    if (!d) continue;
    ++伤害上限;
    命中(*v, *d);
  }
  co_await eng::on_signal(动画->animation_finished);
  queue_free();
}

// ---- making one -------------------------------------------------------------------------------------

std::unique_ptr<战斗物件> 创建战斗物件(战斗物件种类 k, const 战斗物件外观& 外观) {
  using K = 战斗物件种类;
  auto reach = [&](float own) { return 外观.触及半径 > 0 ? 外观.触及半径 : own; };
  auto sheet = [&](const art::SpriteSheet* given, const art::SpriteSheet& own) -> const art::SpriteSheet& {
    return given ? *given : own;
  };
  std::unique_ptr<战斗物件> o;
  switch (k) {
    case K::固定群伤:
    case K::固定群伤_金丹元婴:
    case K::固定群伤_化神: {
      const int tier = k == K::固定群伤 ? 0 : k == K::固定群伤_金丹元婴 ? 1 : 2;
      auto g = std::make_unique<固定群伤>(伤害次数上限(k), reach(22.f + 4.f * tier));
      const art::SpriteSheet& pic = sheet(外观.主图, art::group_blast(tier));
      加图集精灵(*g, "精灵", pic);
      g->动画->add_animation(共享片段(片段类::群伤攻击, pic));
      o = std::move(g);
      break;
    }
    case K::练气01:
    case K::邪修基础远程: {
      const bool evil = k == K::邪修基础远程;
      auto b = std::make_unique<单体飞弹>(evil, reach(6.f));
      const art::Bolt look = evil ? art::Bolt::Evil : art::Bolt::Qi;
      装飞行外观(*b, sheet(外观.主图, art::bolt(look)), sheet(外观.爆炸图, art::bolt_burst(look)));
      o = std::move(b);
      break;
    }
    case K::范围单伤: {
      auto s = std::make_unique<范围单伤>(reach(20.f));
      const art::SpriteSheet& pic = sheet(外观.主图, art::area_blast(1));
      加图集精灵(*s, "精灵", pic);
      s->动画->add_animation(共享片段(片段类::单伤攻击, pic));
      o = std::move(s);
      break;
    }
    case K::范围法伤:
    case K::范围法伤_金丹元婴:
    case K::范围法伤_化神:
    case K::邪修金丹元婴远程:
    case K::邪修化神远程: {
      const bool evil = k == K::邪修金丹元婴远程 || k == K::邪修化神远程;
      auto a = std::make_unique<范围法伤>(伤害次数上限(k), evil, reach(16.f));
      art::Bolt look = art::Bolt::Qi;
      switch (k) {
        case K::范围法伤_金丹元婴: look = art::Bolt::Golden; break;
        case K::范围法伤_化神: look = art::Bolt::Divine; break;
        case K::邪修金丹元婴远程: look = art::Bolt::EvilGolden; break;
        case K::邪修化神远程: look = art::Bolt::EvilDivine; break;
        default: break;
      }
      装飞行外观(*a, sheet(外观.主图, art::bolt(look)), sheet(外观.爆炸图, art::bolt_burst(look)));
      o = std::move(a);
      break;
    }
  }
  if (o) o->set_name(std::string(种类名(k)));
  return o;
}

}  // namespace game
