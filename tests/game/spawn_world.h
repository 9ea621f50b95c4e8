// The shipped world with its map swept bare, for the spawner, placement, main-building and panel
// tests: every cell open ground, a fixed seed, the screen laid over the world one to one.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "engine/control.h"
#include "game/sects/main_building.h"
#include "game/units/cultivator.h"
#include "game/assembly/spawner.h"
#include "tests/game/stand_in_blast.h"
#include "world_fixture.h"

namespace spawn_test {

using eng::Vec2;

// Takes every ranking report in place of the UI layer.
class 排行记录 : public eng::Node, public game::排行接收者 {
 public:
  排行记录() : Node("排行记录") {}
  std::vector<std::string> 名字;
  void 接收单位信息数组(const std::string& n, const std::string&, double) override { 名字.push_back(n); }
};

// Takes the sect panel's two calls in place of the panel.
class 门派面板记录 : public eng::Node, public game::门派信息接收者 {
 public:
  门派面板记录() : Node("门派面板记录") {}
  std::vector<std::string> 调用;  // "参数" / "经历", in order
  game::面板字典 参数;
  std::vector<std::string> 经历;
  void 接收门派参数(const game::面板字典& d) override {
    调用.push_back("参数");
    参数 = d;
  }
  void 接收门派经历(const std::vector<std::string>& l) override {
    调用.push_back("经历");
    经历 = l;
  }
};

class SpawnWorld : public WorldTest {
 protected:
  void SetUp() override {
    start();
    game::注册修士预制体();
    game::注册替身爆炸();  // blasts for the casts, where the real ones are not registered
    清空地图();
    赶走怪物();
    tree().screen_to_world = [](Vec2 p) { return p; };
  }

  // The new world's scattered monsters hunt whatever a test places; a placement test wants a quiet
  // world, so they are taken out (and out of the count) before it starts.
  void 赶走怪物() {
    for (eng::Node* n : tree().group_snapshot("全局敌人"))
      if (auto* m = dynamic_cast<game::UnitBase*>(n)) {
        m->离开网格();
        m->计出一次();
        m->queue_free();
      }
    tree().flush_end_of_frame();
  }

  void 清空地图() {
    main()->墙体层()->grid.clear();
    main()->装饰图层()->grid.clear();
    lan().temp_center_grids.clear();
  }

  game::单位根节点& 生成器() { return *game::当前单位根节点(); }

  // Stand-ins that only count: plain members of a group, so a limit can be reached without a world full.
  void 填充组(const std::string& group, size_t 目标) {
    while (tree().group_size(group) < 目标) {
      auto* n = 生成器().make_child<eng::Node2D>("填充");
      n->add_to_group(group);
    }
  }
  // A building of a faction (or of none) as the placement rules see it: a point in the groups.
  eng::Node2D* 假建筑(Vec2 at, const std::vector<std::string>& groups) {
    auto* b = 生成器().make_child<eng::Node2D>("假建筑");
    b->position = at;
    b->add_to_group("全部建筑");
    for (auto& g : groups) b->add_to_group(g);
    return b;
  }
  // Holds faction n for a founder of `key`, as a founding leaves it.
  void 占用势力(int n, int key) {
    生成器().势力已选择[size_t(n - 1)] = false;
    生成器().势力单位类型限制[std::string(game::势力数字[size_t(n - 1)]) + "号势力"] = key;
  }

  eng::Node* 最后放置() const {
    auto& kids = const_cast<SpawnWorld*>(this)->生成器().children();
    return kids.empty() ? nullptr : kids.back().get();
  }
  game::建筑主建筑* 主建筑(int n) {
    return dynamic_cast<game::建筑主建筑*>(tree().first_in_group(std::string(game::势力数字[size_t(n - 1)]) + "号势力主建筑"));
  }
  size_t 子节点数() { return 生成器().child_count(); }
};

// A world point at the centre of its 16-unit cell.
inline bool 在格子中心(Vec2 p) {
  auto centred = [](float v) { return std::fmod(std::fmod(v - 8.f, 16.f) + 16.f, 16.f) < 1e-3f; };
  return centred(p.x) && centred(p.y);
}

}  // namespace spawn_test
