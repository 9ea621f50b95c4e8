// A cultivator through a save and a load: the same unit comes back whenever the save was taken, and a
// unit on its way out goes on out.

#include <algorithm>
#include <set>

#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

using game::Unit;

std::set<std::string> 分组名(const eng::Node& n) {
  std::set<std::string> out;
  for (eng::GroupId g : n.groups()) out.insert(eng::group_name(g));
  return out;
}

// Everything that makes the unit this unit, as the save must keep it.
struct 快照 {
  std::string 名, 性格, 灵根, 武器, 皮肤, 门派单位;
  double 攻击力, 血量, 最大血量;
  int64_t 灵石;
  int 寿命, 寿命上限, 资质, 法袍, 法靴;
  std::vector<std::string> 日志;
  std::set<std::string> 分组;
  bool operator==(const 快照&) const = default;
};
// The fields in which two snapshots differ, by name ("" when they agree).
std::string 差异(const 快照& a, const 快照& b) {
  std::string out;
  auto note = [&](const char* name, bool same) {
    if (!same) out += std::string(name) + " ";
  };
  note("名", a.名 == b.名);
  note("性格", a.性格 == b.性格);
  note("灵根", a.灵根 == b.灵根);
  note("武器", a.武器 == b.武器);
  note("皮肤", a.皮肤 == b.皮肤);
  note("攻击力", a.攻击力 == b.攻击力);
  note("血量", a.血量 == b.血量);
  note("最大血量", a.最大血量 == b.最大血量);
  note("灵石", a.灵石 == b.灵石);
  note("寿命", a.寿命 == b.寿命);
  note("寿命上限", a.寿命上限 == b.寿命上限);
  note("资质", a.资质 == b.资质);
  note("法袍", a.法袍 == b.法袍);
  note("法靴", a.法靴 == b.法靴);
  note("日志", a.日志 == b.日志);
  note("分组", a.分组 == b.分组);
  return out;
}
快照 拍(const Unit& u) {
  return {u.角色名, u.性格, u.单位灵根, u.当前武器名称, u.选择的皮肤包.待机, u.炸弹单位当前势力单位,
          u.攻击力, u.血量, u.最大血量, u.总灵石, u.寿命, u.寿命上限, u.资质, u.法袍防御值, u.法靴防御值,
          u.日志记录数组, 分组名(u)};
}

struct 存档时刻 {
  const char* 名;
  double 秒;  // world time after the placement
};

class SavedAtAnyMoment : public UnitWorld, public ::testing::WithParamInterface<存档时刻> {};

TEST_P(SavedAtAnyMoment, ReloadsAsTheSameUnit) {
  Unit* u = 放置({40, 40}, {"二号势力单位", "全局好人", "全局单位"});
  走(GetParam().秒);
  u->搜索半径 = 1000;  // a wide search in the moment of the save does not stick
  const 快照 before = 拍(*u);
  const size_t reports = ranking->条目们.size();

  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  EXPECT_EQ(ranking->条目们.size(), 0u) << "a reloaded unit makes no birth report";
  等待出生(back);
  EXPECT_EQ(差异(拍(*back), before), "");
  EXPECT_EQ(back->待机时皮肤[0]->图集路径, before.皮肤) << "the saved skin is worn again";
  EXPECT_EQ(back->打坐时皮肤[0]->图集路径, back->选择的皮肤包.打坐);
  EXPECT_DOUBLE_EQ(back->搜索半径, 250);
  EXPECT_EQ(back->单位当前势力, "二号势力");
  EXPECT_TRUE(lan->spatial_grid.listed_cell(back).has_value());
  EXPECT_EQ(lan->spatial_grid.get_nearby_units(back->世界位置(), 0).size(), 1u) << "listed once";
  (void)reports;

  // Whatever the moment, the weapon bonus of the first moments ends up added once.
  走(3);
  EXPECT_DOUBLE_EQ(back->攻击力, 16);
  EXPECT_EQ(back->日志记录数组, before.日志);
}

INSTANTIATE_TEST_SUITE_P(Moments, SavedAtAnyMoment,
                         ::testing::Values(存档时刻{"PlacementClip", 1.0 / 60}, 存档时刻{"JustBorn", 0.7},
                                           存档时刻{"AfterWeaponTick", 2.5}),
                         [](const auto& info) { return std::string(info.param.名); });

// A unit saved on its way out finishes its exit after the load: it never comes back to life, is never
// listed in the grid again and is not counted out a second time.
struct 离世案例 {
  const char* 名;
  bool 被击杀;
};
class SavedWhileDying : public UnitWorld, public ::testing::WithParamInterface<离世案例> {};

TEST_P(SavedWhileDying, GoesOnOutAfterTheLoad) {
  Unit* u = 放置({0, 0}, {"一号势力单位", "全局好人", "全局单位"});
  等待出生(u);
  const int count = lan->当前全局单位数量;
  if (GetParam().被击杀) u->take_damage(1000, nullptr);
  else u->单位阵亡();
  tree->step(1.0 / 60);
  EXPECT_EQ(lan->当前全局单位数量, count - 1);

  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  const eng::Ref<Unit> ref(back);
  走(0.1);
  EXPECT_FALSE(lan->spatial_grid.listed_cell(back).has_value());
  EXPECT_NE(back->离世, game::离世状态::在世);
  EXPECT_EQ(back->is_in_group("一号势力单位"), !GetParam().被击杀) << "a blow had taken its groups";
  走(2);
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
}

INSTANTIATE_TEST_SUITE_P(Deaths, SavedWhileDying,
                         ::testing::Values(离世案例{"OfAge", false}, 离世案例{"ByABlow", true}),
                         [](const auto& info) { return std::string(info.param.名); });

// A blow takes every group at once, but the unit's timers run on through its death clip: one whose
// sect is gone turns rogue then and joins "散修", and a load keeps it so until it is gone.
TEST_F(UnitWorld, AGroupJoinedInTheDeathClipOutlastsTheLoad) {
  Unit* u = 放置({0, 0}, {"一号势力单位", "全局好人", "全局单位"});
  等待出生(u);
  u->take_damage(1000, nullptr);
  tree->step(1.0 / 60);
  ASSERT_TRUE(分组名(*u).empty());
  u->检查主建筑();  // no main building of its faction stands
  ASSERT_EQ(分组名(*u), (std::set<std::string>{"散修"}));

  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  走(0.1);
  EXPECT_EQ(back->离世, game::离世状态::阵亡);
  EXPECT_EQ(分组名(*back), (std::set<std::string>{"散修"}));
}

// A save without the list of groups (an older one) rebuilds them from the unit's own faction field.
struct 分组案例 {
  const char* 名;
  std::string 单位组;
  std::set<std::string> 分组;
};
class RebuiltGroups : public UnitWorld, public ::testing::WithParamInterface<分组案例> {};

TEST_P(RebuiltGroups, FromTheFactionField) {
  Unit* u = 放置({0, 0});
  等待出生(u);
  u->炸弹单位当前势力单位 = GetParam().单位组;
  nlohmann::json state = eng::pack_node_state(*u);
  state["fields"].erase("存档分组");
  auto fresh = eng::instantiate_as<Unit>(game::k01号范围法修预制);
  eng::unpack_node_state(*fresh, state);
  u->queue_free();
  tree->step(1.0 / 60);
  Unit* back = spawner->add_child(std::move(fresh));
  EXPECT_EQ(分组名(*back), GetParam().分组);
  EXPECT_EQ(back->日志记录数组.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Factions, RebuiltGroups,
    ::testing::Values(分组案例{"Rogue", "散修", {"散修", "全局好人", "全局单位"}},
                      分组案例{"PlacedAlone", "", {"全局好人", "全局单位"}},
                      分组案例{"FactionFour", "四号势力单位", {"四号势力单位", "全局好人", "全局单位"}}),
    [](const auto& info) { return std::string(info.param.名); });

TEST_F(UnitWorld, ReloadedFactionMemberFindsItsFactionAtOnce) {
  Unit* u = 放置({0, 0}, {"四号势力单位", "全局好人", "全局单位"});
  等待出生(u);
  走(1.2);  // the faction check has run
  EXPECT_EQ(u->单位当前势力, "四号势力");
  EXPECT_EQ(u->炸弹单位当前势力建筑, "四号势力建筑");
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->is_in_group("四号势力单位"));
  EXPECT_EQ(back->单位当前势力, "四号势力");
  EXPECT_EQ(back->节点.光环->modulate, (eng::Color{0, 0, 1, 1}));
}

}  // namespace
}  // namespace unit_test
