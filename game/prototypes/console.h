// The console of the earlier scenes: they report only by lines for the developer. Each line goes to
// standard error and into a bounded list that the headless driver's dump shows; nothing of the game
// reads it.
#pragma once
#include <deque>
#include <string>
#include <string_view>

namespace game::原型 {

inline constexpr size_t k控制台保留行数 = 1000;  // the oldest lines go first

void 控制台输出(std::string_view 行);
const std::deque<std::string>& 控制台记录();
void 清空控制台记录();
// Whether lines also go to standard error (on; the tests turn it off).
void 设置控制台写标准错误(bool on);

}  // namespace game::原型
