// The cultivator's life in a small world: the unit world of the core tests, plus a news banner in
// "主场景" and stand-in main buildings that take tithes and broadcast war and peace to the members the
// way a sect's main building does.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"
#include "game/units/realms.h"
#include "game/units/sect_contracts.h"
#include "tests/game/unit_world.h"

namespace unit_test {

inline std::string 势力(int n) { return std::string(game::势力数字[size_t(n - 1)]) + "号势力"; }
inline std::string 单位组(int n) { return 势力(n) + "单位"; }
inline std::string 建筑组(int n) { return 势力(n) + "建筑"; }
inline std::string 主建筑组(int n) { return 势力(n) + "主建筑"; }

// The main scene's news banner: keeps all the news it is given.
class 新闻记录 : public eng::Node, public game::大事提醒接收者 {
 public:
  新闻记录() : Node("新闻记录") {}
  std::vector<std::string> 新闻;
  void 播放游戏大事提醒(std::string_view s) override { 新闻.emplace_back(s); }
};

// A sect's main building as its members meet it: in its faction's main-building and building groups,
// taking each member's tithe, and sending the war and peace broadcasts (each one at once to the whole
// group, then once more to every member at the end of the frame).
class 假主建筑 : public eng::Node2D, public game::上缴接收者 {
 public:
  explicit 假主建筑(int 势力号) : Node2D("假主建筑"), 号(势力号) {}
  int 号;
  std::vector<int64_t> 上缴;
  void ready() override {
    add_to_group(主建筑组(号));
    add_to_group(建筑组(号));
  }
  void 接收单位上缴(int64_t n) override { 上缴.push_back(n); }

  // One war step of this faction against faction N.
  void 宣战(int N) {
    eng::SceneTree* t = tree();
    const int A = 号;
    auto 被宣战 = [A](eng::Node& n) {
      if (auto* u = dynamic_cast<game::Unit*>(&n)) u->被势力宣战(A, 单位组(A));
    };
    auto 向敌宣战 = [N](eng::Node& n) {
      if (auto* u = dynamic_cast<game::Unit*>(&n)) u->向敌人宣战(N, 单位组(N));
    };
    t->call_group(单位组(N), 被宣战);
    t->call_group(单位组(A), 向敌宣战);
    t->call_group_deferred(单位组(A), 向敌宣战);
    t->call_group_deferred(单位组(N), 被宣战);
  }
  // Peace between this faction and faction N.
  void 和谈(int N) {
    eng::SceneTree* t = tree();
    const int A = 号;
    t->call_group(单位组(N), [A](eng::Node& n) {
      if (auto* u = dynamic_cast<game::Unit*>(&n)) u->被势力和谈(A, "");
    });
    t->call_group(单位组(A), [N](eng::Node& n) {
      if (auto* u = dynamic_cast<game::Unit*>(&n)) u->被势力和谈(N, "");
    });
  }
};

class LifeWorld : public UnitWorld {
 protected:
  void SetUp() override {
    UnitWorld::SetUp();
    新场景带新闻();
  }
  void 新场景带新闻() {
    news = scene->make_child<新闻记录>();
    news->add_to_group("主场景");
  }

  假主建筑* 建主建筑(int 势力号, Vec2 at = {300, 300}) {
    auto b = std::make_unique<假主建筑>(势力号);
    b->position = at;
    return spawner->add_child(std::move(b));
  }

  // A sect member born and knowing its faction.
  game::Unit* 成员(int 势力号, Vec2 at = {0, 0}) {
    game::Unit* u = 放置(at, {单位组(势力号), "全局好人", "全局单位"});
    等待出生(u);
    u->检查所属势力();
    u->日志记录数组.clear();
    return u;
  }

  // Puts the unit in a realm as a breakthrough would have left it (flags of that realm and below).
  static void 设境界(game::Unit& u, int 境) {
    u.当前境界 = std::string(game::境界名[size_t(境)]);
    u.当前为练气 = 境 == 0;
    u.已突破筑基 = 境 >= 1;
    u.已突破金丹 = 境 >= 2;
    u.已突破元婴 = 境 >= 3;
    u.已突破化神 = 境 >= 4;
  }

  // A plain node standing somewhere, in the spawner like the buildings.
  eng::Node2D* 放建筑(Vec2 at) {
    auto* n = spawner->make_child<eng::Node2D>("工坊");
    n->position = at;
    return n;
  }

  // Plain members that swell a group to the size a test needs.
  void 补成员(const std::string& group, size_t total) {
    while (tree->group_size(group) < total) scene->make_child<eng::Node>("人头")->add_to_group(group);
  }

  static std::string 行(const std::string& s) { return "[仙历第1年] " + s; }

  std::filesystem::path 新游戏文件() const { return *eng::user_data_file(game::Lan::kNewGameFile); }

  新闻记录* news = nullptr;
};

}  // namespace unit_test
