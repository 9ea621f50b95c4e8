// The cultivator's economy under test: the unit world with the pickups registered and the area
// school's stand-in blasts in place (so that a kill is reported the same way whatever other tests of
// this run registered), plus a few helpers: a born unit standing still, a gift marker, the log as text.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/combat/pickups.h"
#include "game/units/market.h"
#include "tests/game/stand_in_blast.h"
#include "tests/game/unit_world.h"

namespace unit_test {

// A stand-in for a gift: a marker in an item group, as a cast's 攻击目标.
class 礼物标记 : public eng::Node2D {
 public:
  explicit 礼物标记(std::string_view group) : Node2D("礼物") { add_to_group(group); }
};

class EconomyWorld : public UnitWorld {
 protected:
  void SetUp() override {
    UnitWorld::SetUp();
    game::注册拾取物预制体();
    auto& reg = eng::PrefabRegistry::instance();
    for (int i = 1; i <= 13; ++i)
      reg.add("一次性伤害场景/远程伤害2/范围" + std::to_string(i), [] { return std::make_unique<game::替身爆炸>(); });
  }

  // A unit that has finished its start-up, standing still where it was placed, with its routine
  // timers stopped so that nothing but the test changes it.
  game::Unit* 修士(Vec2 at = {0, 0}) {
    game::Unit* u = 放置(at);
    等待出生(u);
    安静(u);
    u->position = at;
    u->路径.clear();
    u->velocity = {};
    return u;
  }
  static void 安静(game::Unit* u) {
    for (eng::Timer* t : {u->节点.确认组, u->节点.随机行为, u->节点.元婴化神攻击逻辑, u->节点.寿命消耗,
                          u->节点.扩大检测敌人范围, u->节点.初始化属性})
      if (t) t->stop();
  }

  // A gift of an item group as the unit's most recent target.
  礼物标记* 礼物(game::Unit* u, std::string_view group) {
    auto* g = spawner->add_child(std::make_unique<礼物标记>(group));
    u->攻击目标 = g;
    return g;
  }
  // The fortune of one destroyed gift of that group.
  void 机缘(game::Unit* u, std::string_view group) {
    礼物(u, group);
    u->获得机缘();
  }

  // A life-log line without its year stamp.
  static std::string 正文(const std::string& line) {
    const size_t p = line.find("] ");
    return p == std::string::npos ? line : line.substr(p + 2);
  }
  static std::vector<std::string> 日志(const game::Unit* u) {
    std::vector<std::string> out;
    for (const std::string& l : u->日志记录数组) out.push_back(正文(l));
    return out;
  }
  // The lines written since the log had `from` lines.
  static std::vector<std::string> 新日志(const game::Unit* u, size_t from) {
    std::vector<std::string> all = 日志(u);
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  static bool 含(const std::vector<std::string>& lines, std::string_view text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  // A pickup from its prefab, placed as the spawner places it.
  game::拾取物* 放拾取物(std::string_view key, Vec2 at) {
    auto n = eng::instantiate_as<game::拾取物>(key);
    EXPECT_TRUE(n) << key;
    if (!n) return nullptr;
    n->position = at;
    game::拾取物* raw = spawner->add_child(std::move(n));
    raw->set_mark(eng::kDynamicMark);
    return raw;
  }
};

}  // namespace unit_test
