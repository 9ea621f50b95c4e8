#include "game/world/save_bounds.h"

#include <algorithm>
#include <map>
#include <string>

#include "game/world/lan.h"

namespace game {

namespace {
// How far beyond the map a saved object may stand (clouds and birds drift off its edges).
constexpr float k存档边距 = 4096.f;

std::map<std::string, size_t, std::less<>>& 登记的上限() {
  static std::map<std::string, size_t, std::less<>> caps;
  return caps;
}
}  // namespace

eng::Rect2 存档可信范围() {
  const eng::Rect2 map = Lan::kMapArea;
  return eng::Rect2(map.position.x - k存档边距, map.position.y - k存档边距, map.size.x + 2 * k存档边距,
                    map.size.y + 2 * k存档边距);
}

bool 漂移留在存档范围内(eng::Vec2 位置, float 余程, int 方向) {
  const eng::Rect2 area = 存档可信范围();
  余程 = std::max(余程, 0.f);
  return area.has_point(位置) && (方向 < 0 || area.has_point(位置 + eng::Vec2{余程, 0})) &&
         (方向 > 0 || area.has_point(位置 - eng::Vec2{余程, 0}));
}

void 登记存档上限(std::string_view 预制体, size_t 上限) { 登记的上限()[std::string(预制体)] = 上限; }

std::optional<size_t> 存档上限(std::string_view 预制体) {
  const auto& caps = 登记的上限();
  auto it = caps.find(预制体);
  if (it == caps.end()) return std::nullopt;
  return it->second;
}

}  // namespace game
