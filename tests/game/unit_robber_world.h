// The robbers under test: the life world (news banner, stand-in main buildings) with robbers placed as
// the spawner's monster path places them, with no group from outside, and a few helpers.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "game/units/schools/area_robber.h"
#include "game/units/schools/evil.h"
#include "game/units/schools/melee_robber.h"
#include "game/combat/prefabs.h"
#include "tests/game/unit_life_world.h"

namespace unit_test {

// A stand-in gift: a marker in an item group, to stand as a robber's last target.
class 劫修礼物 : public eng::Node2D {
 public:
  explicit 劫修礼物(std::string_view group) : Node2D("礼物") { add_to_group(group); }
};

class RobberWorld : public LifeWorld {
 protected:
  void SetUp() override {
    LifeWorld::SetUp();
    game::注册范围劫修预制体();
    game::注册近战劫修预制体();
    game::注册邪修预制体();
    game::注册战斗物件预制体();
  }
  // A robber born where it was placed, standing still, with its timers stopped.
  game::Unit* 劫修(std::string_view key, Vec2 at = {0, 0}) {
    return 站定的修士(at, {}, key, 计时器::停下);
  }
  // The fortune of one destroyed gift of that group.
  void 机缘(game::Unit* u, std::string_view group) {
    u->攻击目标 = spawner->add_child(std::make_unique<劫修礼物>(group));
    u->获得机缘();
  }
  static std::set<std::string> 分组(const game::Unit& u) {
    std::set<std::string> s;
    for (eng::GroupId g : u.groups()) s.insert(eng::group_name(g));
    return s;
  }
  // The log without its year stamps.
  static std::vector<std::string> 日志(const game::Unit& u) {
    std::vector<std::string> out;
    for (const std::string& l : u.日志记录数组.全部()) {
      const size_t p = l.find("] ");
      out.push_back(p == std::string::npos ? l : l.substr(p + 2));
    }
    return out;
  }
  static bool 写过(const game::Unit& u, std::string_view part) {
    for (const std::string& l : 日志(u))
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  inline static const std::set<std::string> k三组 = {"劫修", "全局敌人", "全局单位"};
};

}  // namespace unit_test
