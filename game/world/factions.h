// The eight factions' names, as every object that joins, saves or shows a faction spells them.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace game {

// Faction numerals, index 0 = faction one.
inline constexpr std::array<std::string_view, 8> 势力数字 = {"一", "二", "三", "四", "五", "六", "七", "八"};

// One faction's names, built from its numeral (1 ... 8).
struct 势力名称 {
  std::string 势力;    // "一号势力"
  std::string 单位组;  // "一号势力单位"
  std::string 建筑组;  // "一号势力建筑"
  std::string 主建筑组;  // "一号势力主建筑"
};
势力名称 势力名(int 势力号);

}  // namespace game
