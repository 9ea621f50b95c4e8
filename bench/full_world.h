// The full world of the save and step benchmarks: the shipped map swept bare, eight sects with their
// halls and a ring of workshops each, cultivators of every built school (the school registry, so the
// world grows with every school that lands) spread over the sects (outlaw schools as outlaws),
// monsters of every built kind among them and pickups on the ground. Optionally every cultivator's
// life log full, and every sect at war with the next.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/combat/prefabs.h"
#include "game/sects/building_look.h"
#include "game/sects/main_building.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/spawner.h"
#include "game/assembly/world.h"

namespace bench_world {

struct 设置 {
  int 修士 = 800;
  int 怪物 = 100;
  int 拾取物 = 20;
  int 日志行 = 0;       // lines written into every cultivator's log
  bool 交战 = false;    // each sect at war with the next
  bool 不死 = false;    // health beyond any blow, so the crowd stays whole while measured
};

class 满世界 {
 public:
  std::unique_ptr<eng::SceneTree> tree;
  std::filesystem::path data;
  std::vector<game::建筑主建筑*> halls;
  int 修士数 = 0, 怪物数 = 0, 流派数 = 0;

  explicit 满世界(const 设置& s, uint64_t seed = 7) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) data = tmpl;
    setenv("QINGPING_DATA_DIR", data.c_str(), 1);
    tree = std::make_unique<eng::SceneTree>();
    tree->rng().seed(seed);
    game::世界 w = game::构建世界(*tree);
    game::世界步进(*tree);
    game::单位根节点& spawner = *game::当前单位根节点();
    w.main->墙体层()->grid.clear();
    w.main->装饰图层()->grid.clear();
    eng::Random& rng = tree->rng();

    const eng::Vec2 sites[8] = {{-150, -550}, {800, -550}, {1750, -550}, {2700, -550},
                                {-150, 850},  {800, 850},  {1750, 850},  {2700, 850}};
    for (int n = 1; n <= 8; ++n) spawner.随机生成主建筑(n, sites[n - 1], n <= 5 ? 2 : 37);
    game::世界步进(*tree);
    for (int n = 1; n <= 8; ++n) {
      auto* h = dynamic_cast<game::建筑主建筑*>(tree->first_in_group(game::势力身份表[size_t(n - 1)].主建筑组));
      if (!h) continue;
      halls.push_back(h);
      for (int i = 0; i < 400 && tree->group_size(h->当前势力) < 12; ++i) h->生成子建筑圈();
    }

    // Every built school in turn; a sect school joins a sect open to it, an outlaw lives as one.
    const auto& schools = game::已建流派();
    流派数 = static_cast<int>(schools.size());
    for (int i = 0; i < s.修士 && !schools.empty(); ++i) {
      const game::流派档案& p = *schools[size_t(i) % schools.size()];
      auto u = eng::instantiate_as<game::Unit>(p.预制键);
      if (!u) continue;
      const bool sect = p.立场形式().属于宗门();
      int n = p.生成键 == 37 ? 6 + i % 3 : 1 + i % 5;
      game::建筑主建筑* h = nullptr;
      for (auto* c : halls)
        if (c->position.distance_to(sites[n - 1]) < 400) h = c;
      const eng::Vec2 home = h ? h->position : sites[n - 1];
      u->position = home + eng::Vec2{static_cast<float>(rng.randf_range(-250, 250)), static_cast<float>(rng.randf_range(-250, 250))};
      game::Unit* raw = spawner.add_child(std::move(u));
      raw->set_mark(eng::kDynamicMark);
      if (sect) {
        raw->add_to_group(game::势力身份表[size_t(n - 1)].单位组);
        raw->add_to_group("全局好人");
        raw->add_to_group("全局单位");
        if (s.交战) {
          const int foe = n % 8 + 1;
          raw->被势力宣战(foe, std::string(game::势力身份表[size_t(foe - 1)].单位组));
        }
      }
      if (s.不死) raw->血量 = raw->最大血量 = 1e8;
      ++修士数;
    }
    // Monsters of every built kind, spread over the map.
    std::vector<std::string> kinds;
    for (const game::生成条目& e : game::group_map())
      for (std::string_view k : e.预制体)
        if (k.starts_with("已完成人物/怪物单位/") && eng::PrefabRegistry::instance().has(k)) kinds.emplace_back(k);
    for (int i = 0; i < s.怪物 && !kinds.empty(); ++i) {
      auto m = eng::instantiate(kinds[size_t(i) % kinds.size()]);
      auto* m2 = dynamic_cast<eng::Node2D*>(m.get());
      if (!m2) continue;
      m2->position = {static_cast<float>(rng.randf_range(-600, 3100)), static_cast<float>(rng.randf_range(-1000, 1400))};
      m2->set_mark(eng::kDynamicMark);
      spawner.add_child_node(std::move(m));
      ++怪物数;
    }
    for (int i = 0; i < s.拾取物; ++i) {
      auto c = eng::instantiate("已完成人物/杂项单位/灵石宝箱");
      auto* c2 = dynamic_cast<eng::Node2D*>(c.get());
      if (!c2) break;
      c2->position = {static_cast<float>(rng.randf_range(-600, 3100)), static_cast<float>(rng.randf_range(-1000, 1400))};
      c2->set_mark(eng::kDynamicMark);
      spawner.add_child_node(std::move(c));
    }
    game::世界步进(*tree);
    if (s.不死)
      for (auto& c : spawner.children())
        if (auto* u = dynamic_cast<game::UnitBase*>(c.get())) u->血量 = u->最大血量 = 1e8;
    if (s.日志行 > 0) 写满日志(s.日志行);
  }
  ~满世界() {
    tree.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void 走(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) game::世界步进(*tree);
  }

 private:
  // Lives as the routines write them: most lines are the year's common deeds, shared by every unit
  // that did them that year; one in five names a foe or a sum of its own.
  void 写满日志(int lines) {
    static constexpr const char* 常事[] = {"进行了潜心修炼", "外出游历", "在坊市购买了丹药", "前往宗门任务",
                                         "在洞府打坐", "突破失败", "领取了宗门俸禄", "上缴了灵石"};
    eng::Random& rng = tree->rng();
    int k = 0;
    for (auto& c : game::当前单位根节点()->children()) {
      auto* u = dynamic_cast<game::Unit*>(c.get());
      if (!u) continue;
      for (int i = 0; i < lines; ++i) {
        const std::string year = "仙历第" + std::to_string(1 + i / 25) + "年";
        if (rng.randf() < 0.2)
          u->日志记录数组.添加(year, "击败敌人 修士" + std::to_string(k * 7 + i) + " 获得" + std::to_string(i % 97) + "块灵石");
        else
          u->日志记录数组.添加(year, 常事[rng.pick(std::size(常事))]);
      }
      ++k;
    }
  }
};

}  // namespace bench_world
