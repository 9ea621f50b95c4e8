// Pickups and chests: their values, the hit that answers after the vanish clip, the ore's shake, the
// building chest's timers, a reload, what a cultivator is paid for a chest, and the spawn table's
// entries for them.

#include <deque>

#include "game/assembly/spawner.h"
#include "tests/game/unit_economy_world.h"

namespace unit_test {
namespace {

using game::拾取物;

// One hit and its answer, awaited by the scene the way a shot awaits it.
struct 答复 {
  bool 到了 = false;
  bool 存活 = true;
};
eng::Task<> 击打(eng::Node& owner, eng::Ref<拾取物> p, double v, 答复* out) {
  拾取物* target = p.get();
  if (!target) co_return;
  out->存活 = co_await target->take_damage(v, &owner);
  out->到了 = true;
}

class Pickups : public EconomyWorld {
 protected:
  // Starts a hit; its answer lands in the returned record when it comes.
  答复& 打(拾取物* p, double v) {
    答复& a = 答复们_.emplace_back();
    击打(*scene, eng::Ref<拾取物>(p), v, &a);
    return a;
  }
  size_t 网格中(Vec2 at, const eng::Node* n) {
    size_t k = 0;
    for (eng::Node2D* x : lan->spatial_grid.get_nearby_units(at, 5))
      if (x == n) ++k;
    return k;
  }

 private:
  std::deque<答复> 答复们_;  // stable places for answers that come later
};

TEST_F(Pickups, EachKindHasItsValues) {
  struct 案例 {
    std::string_view 键;
    std::string_view 名;
    double 血量;
    std::string_view 组;
  };
  for (const 案例& c : {案例{game::k灵石宝箱预制, "天降机缘", 10, "宝箱"}, 案例{game::k建筑宝箱预制, "宗门建筑", 10, ""},
                        案例{game::k玄铁矿预制, "", 50, "玄铁矿"}, 案例{game::k破阶丹预制, "", 10, "破阶丹"},
                        案例{game::k天降灵宝预制, "", 10, "天降法宝"}}) {
    拾取物* p = 放拾取物(c.键, {0, 0});
    ASSERT_TRUE(p) << c.键;
    EXPECT_EQ(p->角色名, c.名) << c.键;
    EXPECT_EQ(p->血量, c.血量) << c.键;
    EXPECT_EQ(p->总灵石, c.名 == "宗门建筑" ? 200 : 400) << c.键;
    EXPECT_EQ(p->修为, 2);
    if (!c.组.empty()) {
      EXPECT_TRUE(p->is_in_group(c.组)) << c.键;
    }
    EXPECT_FALSE(p->is_in_group("全局单位")) << "pickups do not count toward the spawn limits";
    EXPECT_EQ(p->碰撞矩形.size.x, 0) << "walkers never steer around a pickup";
  }
}

TEST_F(Pickups, TheOreTakesFiveHitsOfTenShakingEachTime) {
  拾取物* ore = 放拾取物(game::k庚金矿预制, {100, 100});
  eng::Ref<拾取物> ref(ore);
  走(1);
  for (int i = 0; i < 4; ++i) {
    const 答复& a = 打(ore, 10);
    EXPECT_TRUE(a.到了) << "a hit it survives is answered at once";
    EXPECT_TRUE(a.存活);
    走(0.7);
    EXPECT_EQ(ore->position, (Vec2{100, 100})) << "the shake ends where it began";
  }
  const 答复& last = 打(ore, 10);
  EXPECT_FALSE(last.到了);
  EXPECT_EQ(ore->颤抖次数(), 5) << "the last hit shakes too";
  走(0.1);
  EXPECT_TRUE(ore->is_in_group("全局敌人")) << "a vanishing gift stays a target until it is gone";
  for (int i = 0; i < 180 && !last.到了; ++i) tree->step(1.0 / 60);
  EXPECT_TRUE(last.到了);
  EXPECT_FALSE(last.存活);
  EXPECT_FALSE(ref.get()) << "freed at the end of the frame of its answer";
}

TEST_F(Pickups, APillAnswersOnlyAfterItsVanishClipAndIgnoresLaterHits) {
  拾取物* pill = 放拾取物(game::k聚气丹预制, {0, 0});
  eng::Ref<拾取物> ref(pill);
  走(1);
  EXPECT_EQ(pill->宝箱->current_animation(), "筑基丹待机") << "idles after its placement clip";
  const 答复& first = 打(pill, 10);
  EXPECT_FALSE(first.到了) << "the answer waits for the vanish clip";
  EXPECT_EQ(pill->宝箱->current_animation(), "宝箱消失");
  const 答复& second = 打(pill, 10);
  EXPECT_TRUE(second.到了);
  EXPECT_FALSE(second.存活) << "a spent pickup answers false at once";
  EXPECT_TRUE(pill->在网格中()) << "the pill leaves the grid after its clip";
  for (int i = 0; i < 120 && !first.到了; ++i) tree->step(1.0 / 60);
  EXPECT_TRUE(first.到了);
  EXPECT_FALSE(first.存活);
  走(0.05);
  EXPECT_FALSE(ref.get());
}

TEST_F(Pickups, AnOpeningChestIsNoLongerAChest) {
  拾取物* chest = 放拾取物(game::k灵石宝箱预制, {0, 0});
  EXPECT_TRUE(chest->is_in_group("宝箱"));
  EXPECT_FALSE(chest->is_in_group("全局敌人"));
  打(chest, 10);
  EXPECT_FALSE(chest->is_in_group("宝箱"));
  EXPECT_EQ(chest->宝箱->current_animation(), "开启宝箱");
}

TEST_F(Pickups, ABuildingChestIsFoundWhereItStandsOnlyAfterItsFirstPositionTick) {
  // As a fallen building drops it: into the world first (its start-up lists it at the origin), then
  // moved to the building.
  auto n = eng::instantiate_as<拾取物>(game::k建筑宝箱预制);
  拾取物* chest = scene->add_child(std::move(n));
  chest->set_mark(eng::kDynamicMark);
  chest->position = {300, 200};
  EXPECT_EQ(网格中({300, 200}, chest), 0u);
  EXPECT_EQ(网格中({0, 0}, chest), 1u);
  走(拾取物::k更新位置周期 + 0.1);
  EXPECT_EQ(网格中({300, 200}, chest), 1u);
  EXPECT_EQ(网格中({0, 0}, chest), 0u);
  EXPECT_TRUE(chest->is_in_group("全局敌人"));
}

TEST_F(Pickups, ABuildingChestFreedWhileOpeningAnswersNobody) {
  拾取物* chest = 放拾取物(game::k建筑宝箱预制, {0, 0});
  eng::Ref<拾取物> ref(chest);
  走(拾取物::k自动消失周期 - 0.2);
  ASSERT_TRUE(ref.get());
  const 答复& a = 打(chest, 10);
  EXPECT_FALSE(chest->在网格中()) << "the building chest leaves the grid as it starts opening";
  走(0.5);
  EXPECT_FALSE(ref.get()) << "its timer took it";
  EXPECT_FALSE(a.到了) << "no answer, so no report and no reward";
}

TEST_F(Pickups, AReloadedOreStandsWholeAndIsListedOnce) {
  拾取物* ore = 放拾取物(game::k玄铁矿预制, {120, 40});
  走(1);
  打(ore, 30);
  ASSERT_EQ(ore->血量, 20);
  EXPECT_TRUE(ore->已初始化);
  存档再读档();
  拾取物* back = nullptr;
  for (auto& c : spawner->children())
    if (auto* p = dynamic_cast<拾取物*>(c.get())) back = p;
  ASSERT_TRUE(back);
  EXPECT_EQ(back->血量, 50);
  EXPECT_TRUE(back->已初始化);
  EXPECT_TRUE(back->is_in_group("玄铁矿"));
  EXPECT_TRUE(back->is_in_group("全局敌人"));
  EXPECT_EQ(网格中({120, 40}, back), 1u);
  EXPECT_EQ(back->宝箱->current_animation(), "放置宝箱") << "a reloaded gift is placed again";
}

// A cultivator whose blast opens a chest is paid a quarter of what the chest holds.
struct 宝箱案例 {
  const char* 名;
  std::string_view 键;
  const char* 日志;
};
class ChestReward : public Pickups, public ::testing::WithParamInterface<宝箱案例> {};

TEST_P(ChestReward, PaysAQuarterOnce) {
  game::Unit* u = 修士();
  放拾取物(GetParam().键, {40, 0});
  const size_t n = u->日志记录数组.size();
  走(5);
  const auto lines = 新日志(u, n);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), GetParam().日志), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChestReward,
                         ::testing::Values(宝箱案例{"Chest", game::k灵石宝箱预制, "击败敌人 天降机缘 获得100块灵石"},
                                           宝箱案例{"BuildingChest", game::k建筑宝箱预制,
                                                    "击败敌人 宗门建筑 获得50块灵石"}),
                         [](const auto& i) { return std::string(i.param.名); });

// The toolbar drops what the spawn table names: every chest and gift entry places its own pickup.
TEST_F(Pickups, TheSpawnTableEntriesPlaceThePickups) {
  struct 条目 {
    int 键;
    std::string_view 组;
  };
  for (const 条目& e : {条目{16, "宝箱"}, 条目{19, "筑基丹"}, 条目{20, "聚气丹"}, 条目{21, "破阶丹"}, 条目{22, "陨铁"}, 条目{23, "生生造化功"},
                        条目{24, "万象金身"}, 条目{25, "流光遁术"}, 条目{26, "洗髓经"}, 条目{27, "庚金矿"},
                        条目{28, "玄铁矿"}, 条目{38, "天降法宝"}}) {
    const game::生成条目* entry = game::查找生成条目(e.键);
    ASSERT_TRUE(entry) << e.键;
    auto n = eng::instantiate(entry->预制体[0]);
    auto* p = dynamic_cast<拾取物*>(n.get());
    ASSERT_TRUE(p) << e.键 << " places " << entry->预制体[0];
    EXPECT_TRUE(p->is_in_group(e.组)) << e.键;
  }
}

}  // namespace
}  // namespace unit_test
