// Gear and the market: the shopping tendency a cultivator is born with. The books, the market trip,
// the sundries and the weapon gifts join with the gear issue.

#include "engine/tree.h"
#include "game/units/cultivator.h"

namespace game {

void Unit::随机购物倾向属性() {
  if (!购物倾向已选择 || !tree()) return;
  switch (tree()->rng().next_u64() % 4) {
    case 0: 购物倾向 = "上品法器"; break;
    case 1: 购物倾向 = "中品法器"; break;
    default: 购物倾向 = "下品法器"; break;
  }
}

// Joining with the gear issue.
void Unit::恢复书卷武器() {}
void Unit::获得法器() {}
void Unit::执行行为坊市购物() {}
void Unit::记录囊中羞涩日志() {}
void Unit::练气期购买杂项() {}
void Unit::筑基期购买杂项() {}
void Unit::金丹期购买杂项() {}
void Unit::元婴期购买杂项() {}
void Unit::化神期购买杂项() {}

}  // namespace game
