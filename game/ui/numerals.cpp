#include "game/ui/numerals.h"

namespace game {

namespace {
// Units inside a group of four digits (ones, tens, hundreds, thousands) and of the groups themselves.
constexpr const char* k位[4] = {"", "十", "百", "千"};
constexpr const char* k节[5] = {"", "万", "亿", "万亿", "亿亿"};

// One group of four digits, 1 to 9999, with its inner zeros spoken once ("一千零五", "五百零六").
std::string 四位(int v) {
  std::string out;
  bool 欠零 = false;
  for (int i = 3; i >= 0; --i) {
    int p = 1;
    for (int k = 0; k < i; ++k) p *= 10;
    const int d = (v / p) % 10;
    if (d == 0) {
      if (!out.empty()) 欠零 = true;
      continue;
    }
    if (欠零) out += "零";
    欠零 = false;
    out += 繁体数字[d];
    out += k位[i];
  }
  return out;
}
}  // namespace

std::string 转换为带单位简体中文(int64_t 数字) {
  if (数字 == 0) return "零";
  if (数字 < 0) {
    // The most negative number has no positive twin; it is far beyond anything the game counts.
    if (数字 == INT64_MIN) 数字 += 1;
    return "负" + 转换为带单位简体中文(-数字);
  }
  // Groups of four digits, lowest first.
  int 节[5] = {};
  int n = 0;
  for (uint64_t v = static_cast<uint64_t>(数字); v > 0 && n < 5; v /= 10000) 节[n++] = static_cast<int>(v % 10000);

  std::string out;
  bool 欠零 = false;
  for (int i = n - 1; i >= 0; --i) {
    const int g = 节[i];
    if (g == 0) {
      if (!out.empty()) 欠零 = true;
      continue;
    }
    // A gap before this group is spoken as one 零: after an empty group, or when the group itself
    // starts below the thousands (一万零五百).
    if (!out.empty() && (欠零 || g < 1000)) out += "零";
    欠零 = false;
    out += 四位(g);
    out += k节[i];
  }
  // Ten to nineteen of the leading group are said without their 一: 十五, 十二万.
  constexpr std::string_view k一十 = "一十";
  if (out.compare(0, k一十.size(), k一十) == 0) out.erase(0, std::string_view("一").size());
  return out;
}

}  // namespace game
