// Fortune from destroyed gifts. The gift table joins with the fortune issue; the weapon gift is its
// last step already.

#include "game/units/cultivator.h"

namespace game {

void Unit::获得机缘() { 获得法器(); }
void Unit::获得机缘后反馈() {}

}  // namespace game
