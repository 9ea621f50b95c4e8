/*
 * Widens the map's rectangle into the area a saved place may lie in, and keeps two static tables
 * of object caps, by prefab and by family. Registration fills the tables, and the count check
 * reads both: each prefab alone first, then the family sums. A name with no entry is not limited
 * here.
 */
#include "game/world/save_bounds.h"

#include <algorithm>
#include <map>
#include <string>

#include "game/world/lan.h"

namespace game {

namespace {
// How far beyond the map a saved object may stand (clouds and birds drift off its edges).
constexpr float k存档边距 = 4096.f;

struct 登记上限 {
  size_t 上限 = 0;
  std::string 合计;  // "" when it counts on its own
};
std::map<std::string, 登记上限, std::less<>>& 登记的上限() {
  static std::map<std::string, 登记上限, std::less<>> caps;
  return caps;
}
std::map<std::string, size_t, std::less<>>& 登记的合计上限() {
  static std::map<std::string, size_t, std::less<>> caps;
  return caps;
}
}  // namespace

eng::Rect2 存档可信范围() {
  const eng::Rect2 map = Lan::kMapArea;
  return eng::Rect2(map.position.x - k存档边距, map.position.y - k存档边距, map.size.x + 2 * k存档边距,
                    map.size.y + 2 * k存档边距);
}

// A negative 余程 counts as 0. With 方向 0 and 余程 100, a start at x = 50 needs 50, 150 and -50 all
// inside.
bool 漂移留在存档范围内(eng::Vec2 位置, float 余程, int 方向) {
  const eng::Rect2 area = 存档可信范围();
  余程 = std::max(余程, 0.f);
  return area.has_point(位置) && (方向 < 0 || area.has_point(位置 + eng::Vec2{余程, 0})) &&
         (方向 > 0 || area.has_point(位置 - eng::Vec2{余程, 0}));
}

void 登记存档上限(std::string_view 预制体, size_t 上限, std::string_view 合计) {
  登记的上限()[std::string(预制体)] = {上限, std::string(合计)};
}

void 登记存档合计上限(std::string_view 合计, size_t 上限) { 登记的合计上限()[std::string(合计)] = 上限; }

std::optional<size_t> 存档上限(std::string_view 预制体) {
  const auto& caps = 登记的上限();
  auto it = caps.find(预制体);
  if (it == caps.end()) return std::nullopt;
  return it->second.上限;
}

std::string 登记上限超出(const std::map<std::string_view, size_t>& per_prefab) {
  const auto& caps = 登记的上限();
  std::map<std::string_view, size_t> families;
  for (const auto& [prefab, n] : per_prefab) {
    auto it = caps.find(prefab);
    if (it == caps.end()) continue;
    if (n > it->second.上限)
      return "the save holds " + std::to_string(n) + " of " + std::string(prefab) + ", more than a world makes";
    // The key views a string held in the static table, so it outlives this loop. With caps of 10
    // each and a family cap of 15, counts of 9 and 8 pass singly but their sum, 17, is refused
    // below.
    if (!it->second.合计.empty()) families[it->second.合计] += n;
  }
  for (const auto& [family, n] : families) {
    auto it = 登记的合计上限().find(family);
    if (it != 登记的合计上限().end() && n > it->second)
      return "the save holds " + std::to_string(n) + " of " + std::string(family) + " together, more than a world makes";
  }
  return {};
}

}  // namespace game
