// The data behind 天骄榜: one entry per cultivator name ever reported (the dead stay), kept in rank
// order as reports arrive, so a refresh reads the ten best without sorting every name.
//
// Rank order is a total order: higher combat power first; equal powers by name; a power that is NaN
// ranks below every number (a broken report never takes the gold).
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/archive.h"

namespace game {

struct 排行条目 {
  std::string 当前门派;
  double 战斗力 = 0;
  void fields(eng::FieldArchive& ar) {
    ar.field("当前门派", 当前门派);
    ar.field("战斗力", 战斗力);
  }
};

class 天骄榜数据 {
 public:
  struct 名次 {
    const std::string* 角色名;
    const 排行条目* 条目;
  };

  天骄榜数据() = default;
  天骄榜数据(const 天骄榜数据&) = delete;
  天骄榜数据& operator=(const 天骄榜数据&) = delete;

  // A report under a name already present replaces that entry's sect and power.
  void 报告(std::string_view 角色名, std::string_view 当前门派, double 战斗力);
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const 排行条目* find(std::string_view 角色名) const;
  // The best `n` in rank order (fewer when there are fewer entries).
  std::vector<名次> 前列(size_t n) const;

  // The whole record, for the save (a map keyed by name).
  std::map<std::string, 排行条目> 导出() const;
  // The same entries in the same order, where they are (the save writes them from here): valid until
  // the next report or clear.
  std::vector<std::pair<std::string_view, 排行条目*>> 按名() const;
  // Replaces everything with a saved record.
  void 导入(const std::map<std::string, 排行条目>& 全部);
  void clear();

  // The order itself: true when entry a ranks above entry b.
  static bool 排在前(double 战斗力a, std::string_view 名a, double 战斗力b, std::string_view 名b);

 private:
  // Looked up by the reported name as it comes, without making a string of it first.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, 排行条目, NameHash, std::equal_to<>>;
  struct ByRank {
    bool operator()(const Map::value_type* a, const Map::value_type* b) const {
      return 排在前(a->second.战斗力, a->first, b->second.战斗力, b->first);
    }
  };
  struct ByName {
    bool operator()(const Map::value_type* a, const Map::value_type* b) const { return a->first < b->first; }
  };
  Map entries_;
  std::set<const Map::value_type*, ByRank> order_;  // points into entries_ (its nodes never move)
  std::set<Map::value_type*, ByName> by_name_;      // the same, by name
};

}  // namespace game
