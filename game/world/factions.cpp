/*
 * Builds a faction's four names from one stem, so 2 gives 二号势力, 二号势力单位, 二号势力建筑 and 二号势力主建筑.
 */
#include "game/world/factions.h"

namespace game {

势力名称 势力名(int 势力号) {
  // Needs a number from 1 to 8, because the number less one is the table index.
  const std::string n = std::string(势力数字[size_t(势力号 - 1)]) + "号势力";
  return {n, n + "单位", n + "建筑", n + "主建筑"};
}

}  // namespace game
