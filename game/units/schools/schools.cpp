// Every school's prefabs, registered by the world builder through one call.

#include "game/units/cultivator.h"
#include "game/units/schools/area_magic.h"
#include "game/units/schools/area_robber.h"
#include "game/units/schools/demonic.h"
#include "game/units/schools/evil.h"
#include "game/units/schools/melee_robber.h"
#include "game/units/schools/ranged_magic.h"
#include "game/units/schools/sword.h"

namespace game {

void 注册修士预制体() {
  注册范围法修预制体();
  注册远程法修预制体();
  注册剑修预制体();
  注册范围劫修预制体();
  注册近战劫修预制体();
  注册远程魔修预制体();
  注册邪修预制体();
}

}  // namespace game
