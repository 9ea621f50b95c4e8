#include "game/combat/monster_bolt.h"

#include <memory>
#include <mutex>

#include "art/sounds.h"
#include "engine/parallel.h"
#include "engine/scene_archive.h"
#include "engine/services.h"
#include "game/combat/blasts.h"

namespace game {

namespace {

std::shared_ptr<const eng::Animation> 飞行片段(const art::SpriteSheet& flight) {
  eng::Animation a;
  a.name = "练气01";
  a.length = 图集时长(flight);
  a.loop = true;
  a.tracks.push_back(图集帧轨道("飞行", flight, a.length));
  a.tracks.push_back(eng::Track::visible("飞行", {{0.0, true}}));
  a.tracks.push_back(eng::Track::visible("爆炸", {{0.0, false}}));
  return std::make_shared<const eng::Animation>(std::move(a));
}

std::shared_ptr<const eng::Animation> 爆炸片段(const art::SpriteSheet& burst) {
  eng::Animation a;
  a.name = "击中爆炸";
  a.length = 图集时长(burst);
  a.tracks.push_back(图集帧轨道("爆炸", burst, a.length));
  a.tracks.push_back(eng::Track::visible("飞行", {{0.0, false}}));
  a.tracks.push_back(eng::Track::visible("爆炸", {{0.0, true}, {a.length, false}}));
  return std::make_shared<const eng::Animation>(std::move(a));
}

}  // namespace

怪物飞弹::怪物飞弹(const art::SpriteSheet& 飞行图, const art::SpriteSheet& 爆炸图)
    : 战斗物件("怪物1远程01", 6.f, 存在时长) {
  会移动 = true;
  报告值 = 报告数值::修为;
  // A kill answered after the bolt's timer took it still pays the shooter.
  消失后仍结算 = true;
  加图集精灵(*this, "飞行", 飞行图);
  加图集精灵(*this, "爆炸", 爆炸图)->visible = false;
  // One pair of clips per picture, shared by every bolt that shows it.
  static std::vector<std::pair<const art::SpriteSheet*, std::shared_ptr<const eng::Animation>>> flights, bursts;
  static std::recursive_mutex lock;  // bolts made on several threads at once (a world loaded) come here too
  eng::LockOnSharedThread hold(lock);
  auto find = [](auto& v, const art::SpriteSheet& s, auto make) {
    for (auto& [k, c] : v)
      if (k == &s) return c;
    v.emplace_back(&s, make(s));
    return v.back().second;
  };
  动画->add_animation(find(flights, 飞行图, 飞行片段));
  动画->add_animation(find(bursts, 爆炸图, 爆炸片段));
}

void 怪物飞弹::ready() {
  战斗物件::ready();
  if (direction.x != 0 || direction.y != 0)
    if (auto* s = get<eng::Sprite2D>("飞行")) s->rotation = direction.angle();
  动画->play("练气01");
}

void 怪物飞弹::处理碰撞(eng::Node* body) {
  if (伤害上限 >= 最多伤害次数 || !body) return;
  eng::Node* v = body->parent();
  if (!v || 是发射单位(*v) || 被排除(*v)) return;  // flies on through it
  auto* d = dynamic_cast<Damageable*>(v);
  if (!d) return;
  if (动画->current_animation() != "击中爆炸") {
    eng::audio().play(art::sound(art::kSoundBlast), eng::Bus::Effects);
    等待爆炸结束();
  }
  动画->play("击中爆炸");  // a later hit lets the running clip go on
  ++伤害上限;
  命中(*v, *d);
}

eng::Task<> 怪物飞弹::等待爆炸结束() {
  for (;;) {
    const std::string name = co_await eng::on_signal(动画->animation_finished);
    if (name == "击中爆炸") break;
  }
  爆炸已结束_ = true;
  试消失();
}

void 怪物飞弹::试消失() {
  if (爆炸已结束_ && 待答复数() == 0) queue_free();
}

// ---- prefabs ------------------------------------------------------------------------------------------

void 注册怪物攻击预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  reg.add(std::string(k怪物01远程01),
          [] { return std::make_unique<怪物飞弹>(art::monster_bolt(), art::bolt_burst(art::Bolt::Evil)); });
  reg.add(std::string(k怪物01远程02), [] {
    return std::make_unique<怪物飞弹>(art::bolt(art::Bolt::EvilGolden), art::bolt_burst(art::Bolt::EvilGolden));
  });
  reg.add(std::string(k怪物04远程01), [] {
    return std::make_unique<怪物飞弹>(art::bolt(art::Bolt::Demonic), art::bolt_burst(art::Bolt::Demonic));
  });
  // 海渊之主's area attacks are stationary group blasts placed on the target, reporting 修为.
  auto area = [&](std::string_view key, 战斗物件种类 k, int tier) {
    reg.add(std::string(key), [k, tier] {
      战斗物件外观 look;
      look.主图 = &art::group_blast(tier);
      auto o = 创建战斗物件(k, look);
      o->消失后仍结算 = true;  // it goes with its clip, before its victims' death clips end
      o->set_name("怪物03范围");
      return std::unique_ptr<eng::Node>(std::move(o));
    });
  };
  area(k怪物03范围01, 战斗物件种类::固定群伤, 0);
  area(k怪物03范围02, 战斗物件种类::固定群伤_金丹元婴, 1);
}

}  // namespace game
