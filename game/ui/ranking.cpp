/*
 * Keeps the entries in one hash map, with two sets of pointers into it, by rank and by name. New
 * entries and new powers, imported ones included, go through 报告, which keeps the sets in step with
 * the map; the list readers just walk a set.
 */
#include "game/ui/ranking.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
// NaN compares false with every number, which would break the strict order that order_ relies on.
double rank_value(double p) { return std::isnan(p) ? -std::numeric_limits<double>::infinity() : p; }
}  // namespace

bool 天骄榜数据::排在前(double pa, std::string_view na, double pb, std::string_view nb) {
  const double a = rank_value(pa), b = rank_value(pb);
  if (a != b) return a > b;
  // Equal values (NaN with -inf too): the NaN one below, then by name.
  const bool nan_a = std::isnan(pa), nan_b = std::isnan(pb);
  // Between -inf and NaN, a ranks first exactly when b is the NaN.
  if (nan_a != nan_b) return nan_b;
  return na < nb;
}

void 天骄榜数据::报告(std::string_view name, std::string_view sect, double power) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(name), 排行条目{std::string(sect), power}).first;
    order_.insert(&*it);
    by_name_.insert(&*it);
    return;
  }
  排行条目& e = it->second;
  if (e.当前门派 != sect) e.当前门派 = sect;
  // NaN never equals itself, so a repeated NaN needs its own test to count as unchanged.
  const bool same = e.战斗力 == power || (std::isnan(e.战斗力) && std::isnan(power));
  if (same) return;
  // order_ compares through the pointer, so the entry must leave the set before its power changes;
  // afterwards erase would search by the new power and could miss it.
  order_.erase(&*it);
  e.战斗力 = power;
  order_.insert(&*it);
}

const 排行条目* 天骄榜数据::find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<天骄榜数据::名次> 天骄榜数据::前列(size_t n) const {
  std::vector<名次> out;
  out.reserve(std::min(n, order_.size()));
  for (auto it = order_.begin(); it != order_.end() && out.size() < n; ++it) out.push_back({&(*it)->first, &(*it)->second});
  return out;
}

std::map<std::string, 排行条目> 天骄榜数据::导出() const {
  std::map<std::string, 排行条目> m;
  for (const Map::value_type* e : by_name_) m.emplace_hint(m.end(), e->first, e->second);
  return m;
}

std::vector<std::pair<std::string_view, 排行条目*>> 天骄榜数据::按名() const {
  std::vector<std::pair<std::string_view, 排行条目*>> out;
  out.reserve(by_name_.size());
  for (Map::value_type* e : by_name_) out.emplace_back(e->first, &e->second);
  return out;
}

void 天骄榜数据::导入(const std::map<std::string, 排行条目>& all) {
  clear();
  for (const auto& [k, v] : all) 报告(k, v.当前门派, v.战斗力);
}

void 天骄榜数据::clear() {
  // The pointer sets are emptied first, so neither ever holds pointers to freed entries.
  order_.clear();
  by_name_.clear();
  entries_.clear();
}

}  // namespace game
