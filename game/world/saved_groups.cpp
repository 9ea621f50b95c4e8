/*
 * Decides whether a group name may be taken back by looking it up in three places: the fixed kind
 * list, the faction names gathered once at first use, and a set that registration fills while the
 * program runs.
 */
#include "game/world/saved_groups.h"

#include <algorithm>
#include <set>

#include "game/world/factions.h"

namespace game {

namespace {
std::set<std::string, std::less<>>& registered() {
  static std::set<std::string, std::less<>> names;
  return names;
}

bool in_faction_names(std::string_view 名) {
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> out;
    for (int i = 1; i <= 8; ++i) {
      势力名称 f = 势力名(i);
      out.insert({std::move(f.势力), std::move(f.单位组), std::move(f.建筑组), std::move(f.主建筑组)});
    }
    return out;
  }();
  return names.count(名) > 0;
}
}  // namespace

bool 可恢复分组(std::string_view 名) {
  if (名.empty()) return false;
  if (std::find(std::begin(k种类分组), std::end(k种类分组), 名) != std::end(k种类分组)) return true;
  return in_faction_names(名) || registered().count(名) > 0;
}

// An empty list passes. An empty 本派分组 matches nothing, so "" in the list is still refused.
bool 全部可恢复(const std::vector<std::string>& 名单, std::string_view 本派分组) {
  return std::all_of(名单.begin(), 名单.end(),
                     [&](const std::string& g) { return (!本派分组.empty() && g == 本派分组) || 可恢复分组(g); });
}

void 登记可恢复分组(std::string_view 名) {
  if (!名.empty()) registered().emplace(名);
}

}  // namespace game
