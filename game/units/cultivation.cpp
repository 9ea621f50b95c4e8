// Cultivation: the aptitude a cultivator is born with, and the places of meditation, the breakthroughs
// and the ascension, which join with the cultivation issue.

#include <array>

#include "engine/tree.h"
#include "game/units/cultivator.h"

namespace game {

namespace {
// Spirit roots by the draw r (0 to 100): the aptitude is the cultivation one meditation brings.
struct 灵根行 {
  int 上限;  // r below this
  std::string_view 灵根;
  int 资质;
};
constexpr std::array<灵根行, 8> k灵根表 = {{
    {50, "五灵根", 18},
    {60, "四灵根", 24},
    {80, "三灵根", 37},
    {90, "双灵根", 63},
    {95, "天灵根", 105},
    {96, "雷灵根", 106},
    {98, "冰灵根", 105},
    {101, "风灵根", 105},
}};
}  // namespace

void Unit::随机资质() {
  if (!资质已确定 || !tree()) return;
  const int r = static_cast<int>(tree()->rng().randi_range(0, 100));
  for (const 灵根行& row : k灵根表) {
    if (r < row.上限) {
      资质 = row.资质;
      单位灵根 = std::string(row.灵根);
      break;
    }
  }
  资质已确定 = false;
}

void Unit::_on_元婴化神攻击逻辑_timeout() {
  检查主建筑();
  突破元婴化神攻击范围逻辑();
  检查血量阶段();
  行为逃跑();
}

void Unit::_on_渡劫动画_animation_finished(const std::string& anim_name) {
  if (anim_name == "渡劫成功" && 离世 == 离世状态::渡劫 && inside_tree()) queue_free();
}

// Joining with the cultivation issue.
void Unit::修为提升() {}
void Unit::突破为筑基() {}
void Unit::突破为金丹() {}
void Unit::突破为元婴() {}
void Unit::突破为化神() {}
void Unit::突破为渡劫() {}
void Unit::突破为筑基加属性() {}
void Unit::突破为金丹加属性() {}
void Unit::突破为元婴加属性() {}
void Unit::突破为化神加属性() {}
void Unit::稳固境界金丹() {}
void Unit::稳固境界元婴() {}
void Unit::稳固境界化神() {}
void Unit::稳固境界渡劫() {}
void Unit::记录突破日志(const std::string&, const std::string&, const std::string&) {}
void Unit::突破元婴化神攻击范围逻辑() {}

}  // namespace game
