// Whole numbers written the way the sect panel shows its counts and treasury marks: Chinese numerals
// with place units (十, 百, 千, 万, 亿), as a reader says them aloud: 15 is 十五, 105 is 一百零五,
// 24000 is 二万四千, 100000000 is 一亿.
#pragma once
#include <cstdint>
#include <string>

namespace game {

// Numerals of the digits 0 to 9 (`繁体数字`, the panel's own name for them).
inline constexpr const char* 繁体数字[10] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// Any whole number; a negative one is written after "负".
std::string 转换为带单位简体中文(int64_t 数字);

}  // namespace game
