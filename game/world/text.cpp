/*
 * Fills sentence patterns in a single left-to-right scan into a fresh string. Inserted text goes
 * straight to the output and is not scanned again, so a "%s" inside a name stays plain text: the
 * pattern "%s%s" with the one argument "a%s" gives "a%s%s".
 */
#include "game/world/text.h"

namespace game {

std::string 填充(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  size_t extra = 0;
  for (std::string_view a : args) extra += a.size();
  out.reserve(pattern.size() + extra);
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A percent sign in the last position is plain text; testing for it first keeps pattern[i + 1]
    // in range below.
    if (c != '%' || i + 1 >= pattern.size()) {
      out.push_back(c);
      continue;
    }
    const char k = pattern[i + 1];
    if (k == '%') {
      out.push_back('%');
      ++i;
    } else if (k == 's' && next != args.end()) {
      out.append(*next++);
      ++i;
    } else {
      out.push_back(c);  // "%s" with nothing left to put in, or another sequence: kept as written
    }
  }
  return out;
}

std::string 填数(std::string_view pattern, std::initializer_list<long long> nums) {
  std::string out;
  // Eight characters per number is only a starting size; the string still grows for longer ones.
  out.reserve(pattern.size() + 8 * nums.size());
  auto next = nums.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out.push_back('%');
      ++i;
    } else if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' && next != nums.end()) {
      out += std::to_string(*next++);
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string 数字文本(long long n) { return std::to_string(n); }

}  // namespace game
