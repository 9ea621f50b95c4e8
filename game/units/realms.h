// The realm ladder as the routines read it: a realm's rank, so that "at 筑基 or above" is one
// comparison instead of a list of names; and the spirit roots a cultivator is born with.
#pragma once
#include <string_view>

#include "game/units/cultivator.h"

namespace game {

// 0 练气, 1 筑基, 2 金丹, 3 元婴, 4 化神; -1 for any other name.
inline int 境界序(std::string_view 境界) {
  for (size_t i = 0; i < 境界名.size(); ++i)
    if (境界名[i] == 境界) return static_cast<int>(i);
  return -1;
}

inline constexpr int k练气 = 0, k筑基 = 1, k金丹 = 2, k元婴 = 3, k化神 = 4;

// The spirit root a birth draw r (0 to 100) gives, with its aptitude.
struct 灵根 {
  std::string_view 名;
  int 资质;
};
灵根 按抽签定灵根(int r);
// Whether an aptitude is one a spirit root gives, or 0 before the birth roll.
bool 是出生资质(int 资质);

}  // namespace game
