// Presses on a cultivator, its combat power with the ranking report, and its health stage. The click
// tools and the panel payload join with the click-tools issue.

#include "engine/tree.h"
#include "game/units/cultivator.h"

namespace game {

void Unit::战斗力计算() {
  单位战斗力 = 攻击力 + 血量 + 资质;
  eng::SceneTree* t = tree();
  if (!t) return;
  if (auto* sink = dynamic_cast<排行接收者*>(t->first_in_group("UI信息")))
    sink->接收单位信息数组(角色名, 当前门派, 单位战斗力);
}

void Unit::检查血量阶段() {
  const double p = 最大血量 > 0 ? 血量 / 最大血量 * 100 : 0;
  血量百分比 = p >= 80 ? 80 : p >= 60 ? 60 : p >= 40 ? 40 : p >= 20 ? 20 : 10;
}

// Joining with the click-tools issue.
void Unit::_on_角色点击框_button_down() {}

}  // namespace game
