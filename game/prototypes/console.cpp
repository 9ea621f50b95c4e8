/*
 * Prints each line and keeps the latest ones, with the list and the switch held in function-local
 * statics that are set up at first use.
 */
#include "game/prototypes/console.h"

#include <cstdio>

namespace game::原型 {

namespace {
std::deque<std::string>& 记录() {
  static std::deque<std::string> lines;
  return lines;
}
bool& 写标准错误() {
  static bool on = true;
  return on;
}
}  // namespace

void 控制台输出(std::string_view 行) {
  // The length is passed because a string_view need not end in a null.
  if (写标准错误()) std::fprintf(stderr, "%.*s\n", static_cast<int>(行.size()), 行.data());
  auto& lines = 记录();
  if (lines.size() >= k控制台保留行数) lines.pop_front();
  lines.emplace_back(行);
}

const std::deque<std::string>& 控制台记录() { return 记录(); }
void 清空控制台记录() { 记录().clear(); }
void 设置控制台写标准错误(bool on) { 写标准错误() = on; }

}  // namespace game::原型
