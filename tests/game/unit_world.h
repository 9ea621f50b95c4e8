// A small world for the cultivator tests: the global state, an open stretch of navigable ground around
// the origin, a scene with the spawner node and a ranking sink, the area school's prefabs, a fixed seed.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/area.h"
#include "engine/navigation.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "engine/world_file.h"
#include "game/combat/pickups.h"
#include "game/units/cultivator.h"
#include "game/units/schools/area_magic.h"
#include "game/world/lan.h"
#include "tests/game/stand_in_blast.h"

namespace unit_test {

using eng::Vec2;

// Takes every ranking report.
class 排行记录 : public eng::Node, public game::排行接收者 {
 public:
  排行记录() : Node("排行记录") {}
  struct 条目 {
    std::string 名, 门派;
    double 战力;
  };
  std::vector<条目> 条目们;
  void 接收单位信息数组(const std::string& n, const std::string& m, double p) override { 条目们.push_back({n, m, p}); }
};

// Something to fight: stands still, is listed in the grid and in "全局敌人", and dies when hit to 0.
// With a death clip (死亡时长 above 0) it answers its killing blow only when the clip has ended, and
// then goes.
class 木人 : public eng::Node2D, public game::Damageable {
 public:
  explicit 木人(double hp = 1000, int64_t stones = 0, std::string name = "木人", double 死亡时长 = 0)
      : Node2D("木人"), 死亡时长_(死亡时长) {
    血量 = hp;
    总灵石 = stones;
    角色名 = std::move(name);
    auto* body = make_child<eng::CollisionBody>("碰撞体");
    body->shape = eng::Shape2D::circle(6);
  }
  int 受击次数 = 0;
  void ready() override {
    add_to_group("全局敌人");
    game::lan().spatial_grid.add_unit(this, global_position());
  }
  eng::Task<bool> take_damage(double value, eng::Node*) override {
    if (血量 <= 0) co_return false;
    ++受击次数;
    血量 -= value;
    if (血量 > 0) co_return true;
    if (死亡时长_ > 0) {
      co_await eng::wait(死亡时长_);
      queue_free();
    }
    co_return false;
  }

 private:
  double 死亡时长_;
};

class UnitWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-units-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    data_dir_ = tmpl;
    setenv("QINGPING_DATA_DIR", data_dir_.c_str(), 1);

    tree = std::make_unique<eng::SceneTree>();
    tree->rng().seed(20240601);
    lan = static_cast<game::Lan*>(tree->add_singleton(std::make_unique<game::Lan>()));

    eng::NavigationSettings s;
    s.cell_size = 16;
    s.cells = eng::Rect2i{{-40, -40}, {80, 80}};  // open ground from -640 to 640 each way
    nav = std::make_unique<eng::NavigationMap>(s);
    nav->bake_all([](eng::Vec2i) { return true; });
    game::设置单位导航地图(nav.get());

    新场景();
    game::注册范围法修预制体();
    game::注册替身爆炸();  // blasts for the casts, where the real ones are not registered
  }

  void TearDown() override {
    game::设置单位导航地图(nullptr);
    tree.reset();
    nav.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
    unsetenv("QINGPING_DATA_DIR");
  }

  void 新场景() {
    auto root = std::make_unique<eng::Node2D>("根节点");
    scene = static_cast<eng::Node2D*>(tree->set_scene(std::move(root)));
    spawner = scene->make_child<eng::Node2D>("单位根节点");
    ranking = scene->make_child<排行记录>();
    ranking->add_to_group("UI信息");
  }

  // Places a cultivator as a creator does: into the world first (its start-up runs), then marked for
  // the save and given its groups.
  game::Unit* 放置(Vec2 at, std::vector<std::string> groups = {"全局好人", "全局单位"},
                   std::string_view key = game::k01号范围法修预制) {
    auto u = eng::instantiate_as<game::Unit>(key);
    EXPECT_TRUE(u);
    u->position = at;
    game::Unit* raw = spawner->add_child(std::move(u));
    raw->set_mark(eng::kDynamicMark);
    for (auto& g : groups) raw->add_to_group(g);
    return raw;
  }

  木人* 放木人(Vec2 at, double hp = 1000, int64_t stones = 0, std::string name = "木人", double 死亡时长 = 0) {
    auto d = std::make_unique<木人>(hp, stones, std::move(name), 死亡时长);
    d->position = at;
    return spawner->add_child(std::move(d));
  }

  void 走(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) tree->step(1.0 / 60);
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

  // Stops the unit's routine timers, so that nothing but the test changes it.
  static void 安静(game::Unit* u) {
    for (eng::Timer* t : {u->节点.确认组, u->节点.随机行为, u->节点.元婴化神攻击逻辑, u->节点.寿命消耗,
                          u->节点.扩大检测敌人范围, u->节点.初始化属性})
      if (t) t->stop();
  }
  // Steps until the unit (a cultivator or a monster) has finished its start-up (the placement clip is
  // short).
  template <class 单位>
  void 等待出生(单位* u) {
    for (int i = 0; i < 600 && !u->已初始化; ++i) tree->step(1.0 / 60);
    ASSERT_TRUE(u->已初始化);
  }
  // Holds a born unit still at `at` with no path, its rectangle there and its neighbour cache empty, so
  // that the next search sees the world as it is now.
  static void 站定(game::UnitBase* u, Vec2 at) {
    u->路径.clear();
    u->velocity = {};
    u->position = at;
    u->更新碰撞矩形();
    u->缓存时间 = 0;
  }
  // Whether a unit held still keeps its routine timers running.
  enum class 计时器 { 照常, 停下 };
  // A unit placed at `at` and born, standing still there with no path; with 计时器::停下 its routine
  // timers are stopped too, so that nothing but the test changes it.
  game::Unit* 站定的修士(Vec2 at = {0, 0}, std::vector<std::string> groups = {"全局好人", "全局单位"},
                         std::string_view key = game::k01号范围法修预制, 计时器 timers = 计时器::照常) {
    game::Unit* u = 放置(at, std::move(groups), key);
    等待出生(u);
    if (timers == 计时器::停下) 安静(u);
    站定(u, at);
    return u;
  }

  // The whole world through the save file's bytes and back, as a load does: the packed nodes go into
  // a fresh scene.
  void 存档再读档() {
    const std::string bytes = eng::encode_world(eng::pack_nodes(*scene));
    const eng::WorldReadResult read = eng::decode_world(bytes);
    ASSERT_EQ(read.status, eng::WorldReadResult::Ok);
    新场景();
    eng::UnpackResult r = eng::unpack_nodes(*scene, read.payload);
    ASSERT_FALSE(r.refused) << (r.problems.empty() ? "" : r.problems[0]);
    ASSERT_GT(r.restored, 0) << (r.problems.empty() ? "" : r.problems[0]);
  }
  game::Unit* 第一个修士() const {
    for (auto& c : spawner->children())
      if (auto* u = dynamic_cast<game::Unit*>(c.get())) return u;
    return nullptr;
  }
  size_t 爆炸数() const {
    size_t n = 0;
    for (auto& c : spawner->children())
      if (dynamic_cast<game::CombatObject*>(c.get())) ++n;
    return n;
  }

  std::filesystem::path data_dir_;
  std::unique_ptr<eng::SceneTree> tree;
  std::unique_ptr<eng::NavigationMap> nav;
  game::Lan* lan = nullptr;
  eng::Node2D* scene = nullptr;
  eng::Node2D* spawner = nullptr;
  排行记录* ranking = nullptr;
};

}  // namespace unit_test
