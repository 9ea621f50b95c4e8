#include "game/units/staff_layer.h"

#include "game/units/cultivator.h"

namespace game {

using eng::Node;
using eng::Node2D;
using eng::Vec2;

void 法杖层::发射攻击(Unit& u) const {
  if (!u.发射就绪()) return;
  Node2D* target = u.目标单位.get();
  if (target && u.parent()) {
    if (std::unique_ptr<Node> shot = u.装填武器()) {
      if (auto* s = dynamic_cast<Node2D*>(shot.get())) s->position = u.position;  // in the shared parent
      if (auto* co = dynamic_cast<CombatObject*>(shot.get())) {
        // Aimed once: it does not follow a target that moves on.
        const Vec2 d = u.世界位置(target) - u.世界位置();
        co->direction = d.length_squared() > 0 ? d.normalized() : Vec2{};
      }
      u.parent()->add_child_node(std::move(shot));  // never saved: the prefab does not carry the mark
    }
  }
  u.攻击目标 = u.目标单位;
  if (auto* d = dynamic_cast<Damageable*>(target)) {
    const int64_t v = 记下 == 留值::修为 ? d->修为 : d->总灵石;
    if (v != 0) u.金丹up敌方总灵石 = v;
  }
}

void 法杖层::play_攻击动画(Unit& u) const { u.播放攻击姿势(false); }

eng::Node2D* 法杖层::机缘对象(const Unit& u) const { return u.击毁对象.get(); }

const 法杖层& 法杖() {
  static const 法杖层 layer;
  return layer;
}

}  // namespace game
