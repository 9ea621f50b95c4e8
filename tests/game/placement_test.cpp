// Cultivator placement and sect founding: found, join, rogue or refuse, by the distance to the sect
// buildings, the faction slots, the founder's school and the member cap.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tree.h"
#include "game/units/schools/area_magic.h"
#include "engine/scene_archive.h"
#include "game/assembly/placement.h"
#include "game/assembly/save_load.h"
#include "spawn_world.h"

namespace spawn_test {
namespace {

constexpr int k剑修 = 0, k法修 = 1, k范围 = 2;

class PlacementTest : public SpawnWorld {
 protected:
  // Places and returns what the press made (nullptr when nothing was made).
  eng::Node* 放(int key, Vec2 at) {
    const size_t kids = 子节点数();
    生成器().最近提示框.clear();
    生成器().生成单位(key, at);
    for (size_t i = kids; i < 子节点数(); ++i) {
      eng::Node* n = 生成器().child(i);
      if (!dynamic_cast<game::建筑主建筑*>(n)) return n;
    }
    return nullptr;
  }
};

TEST_F(PlacementTest, TheFirstCultivatorOnAnEmptyMapFoundsFactionOne) {
  const Vec2 at{800, 100};
  const int count = lan().当前全局单位数量;
  eng::Node* founder = 放(k剑修, at);
  ASSERT_NE(founder, nullptr);
  for (const char* g : {"一号势力单位", "全局好人", "全局单位"}) EXPECT_TRUE(founder->is_in_group(g)) << g;
  EXPECT_TRUE(founder->has_mark(eng::kDynamicMark));
  EXPECT_EQ(lan().当前全局单位数量, count + 1);
  EXPECT_FALSE(生成器().势力已选择[0]);
  EXPECT_EQ(生成器().势力单位类型限制.at("一号势力"), k剑修);

  game::建筑主建筑* hall = 主建筑(1);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->prefab_key(), game::k建筑主建筑预制体);
  for (const char* g : {"建筑", "一号势力建筑", "一号势力主建筑", "全部建筑", "全局单位"}) EXPECT_TRUE(hall->is_in_group(g)) << g;
  EXPECT_EQ(hall->势力单位类型, k剑修);
  // A point 70 to 100 away, moved to the centre of its 16-unit cell.
  const float d = hall->position.distance_to(at);
  EXPECT_GE(d, 70.f - 8.f * std::numbers::sqrt2_v<float>);
  EXPECT_LE(d, 100.f + 8.f * std::numbers::sqrt2_v<float>);
  EXPECT_TRUE(在格子中心(hall->position)) << hall->position.x << "," << hall->position.y;
  EXPECT_TRUE(lan().is_in_map(hall->position));

  // One frame later the hall reads its groups and names the sect.
  EXPECT_TRUE(hall->门派名.empty());
  step();
  EXPECT_FALSE(hall->门派名.empty());
  EXPECT_EQ(hall->当前势力单位, "一号势力单位");
}

TEST_F(PlacementTest, ExactlyTwoHundredTwentyFromEveryBuildingFoundsWhileAFactionIsFree) {
  const Vec2 at{1000, 0};
  假建筑(at + Vec2{220, 0}, {});
  假建筑(at + Vec2{0, -220}, {});
  ASSERT_NE(放(k范围, at), nullptr);
  EXPECT_FALSE(生成器().势力已选择[0]);
  EXPECT_NE(主建筑(1), nullptr);
}

TEST_F(PlacementTest, ExactlyTwoHundredTwentyWithEveryFactionHeldIsRefused) {
  for (int n = 1; n <= 5; ++n) 占用势力(n, k剑修);
  const Vec2 at{1000, 0};
  假建筑(at + Vec2{220, 0}, {});
  const int count = lan().当前全局单位数量;
  EXPECT_EQ(放(k范围, at), nullptr);
  EXPECT_EQ(生成器().最近提示框, "势力内无法放置其他流派修士");
  EXPECT_EQ(生成器().禁止放置次数, 1);
  EXPECT_EQ(lan().当前全局单位数量, count);
  // One unit farther and it lives as a rogue.
  eng::Node* rogue = 放(k范围, at + Vec2{-1, 0});
  ASSERT_NE(rogue, nullptr);
  EXPECT_TRUE(rogue->is_in_group("空白势力单位"));
  EXPECT_TRUE(rogue->is_in_group("全局好人"));
  auto* u = dynamic_cast<game::Unit*>(rogue);
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(u->成为散修);
  EXPECT_EQ(lan().当前全局单位数量, count + 1);
}

TEST_F(PlacementTest, TheWorldLimitLetsTheEightHundredthThrough) {
  占用势力(1, k剑修);  // keep the sect halls out of the count
  for (int n = 2; n <= 5; ++n) 占用势力(n, k剑修);
  填充组("全局单位", 800);
  ASSERT_NE(放(k范围, {500, 500}), nullptr);
  EXPECT_EQ(tree().group_size("全局单位"), 801u);
  const size_t kids = 子节点数();
  EXPECT_EQ(放(k范围, {900, 500}), nullptr);
  EXPECT_EQ(子节点数(), kids);
  EXPECT_EQ(生成器().最近提示词, "当前世界生灵过多...");
}

TEST_F(PlacementTest, SchoolsJoinOnlyTheirOwnSect) {
  const Vec2 a{600, 0}, b{1000, 0};
  ASSERT_NE(放(k范围, a), nullptr);
  ASSERT_NE(放(k剑修, b), nullptr);
  ASSERT_NE(主建筑(1), nullptr);
  ASSERT_NE(主建筑(2), nullptr);
  EXPECT_EQ(生成器().势力单位类型限制.at("二号势力"), k剑修);
  // 150 from faction one's hall, on the side away from faction two.
  const Vec2 near1 = 主建筑(1)->position + Vec2{-150, 0};
  ASSERT_GT(near1.distance_to(主建筑(2)->position), 200.f);
  eng::Node* member = 放(k范围, near1);
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->is_in_group("一号势力单位"));
  EXPECT_FALSE(member->is_in_group("空白势力单位"));
  EXPECT_EQ(放(k剑修, near1), nullptr);
  EXPECT_EQ(生成器().最近提示框, "势力内无法放置其他流派修士");
}

TEST_F(PlacementTest, TheStaffButtonPlacesARangedMagicCultivatorThatFoundsItsOwnSect) {
  eng::Node* founder = 放(k法修, {800, 100});
  ASSERT_NE(founder, nullptr);
  EXPECT_EQ(founder->prefab_key(), "已完成人物/02号人物/03号远程法修");
  ASSERT_NE(主建筑(1), nullptr);
  EXPECT_EQ(主建筑(1)->势力单位类型, k法修);
  const Vec2 near1 = 主建筑(1)->position + Vec2{150, 0};
  eng::Node* member = 放(k法修, near1);
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->is_in_group("一号势力单位"));
  EXPECT_EQ(放(k范围, near1), nullptr);
  EXPECT_EQ(生成器().最近提示框, "势力内无法放置其他流派修士");
}

TEST_F(PlacementTest, AFullSectRefusesUnlessAnotherOfTheSchoolIsNear) {
  for (int n = 1; n <= 5; ++n) 占用势力(n, n <= 2 ? k法修 : k剑修);
  const Vec2 at{1200, 300};
  假建筑(at + Vec2{150, 0}, {"一号势力建筑"});
  填充组("一号势力单位", 50);
  EXPECT_EQ(放(k法修, at), nullptr);
  EXPECT_EQ(生成器().最近提示框, "达到宗门数量上限");
  // Faction three is near too, but of another school: still full.
  假建筑(at + Vec2{0, 120}, {"三号势力建筑"});
  EXPECT_EQ(放(k法修, at), nullptr);
  EXPECT_EQ(生成器().最近提示框, "达到宗门数量上限");
  // Faction two, of the same school and with room, takes it.
  假建筑(at + Vec2{-199, 0}, {"二号势力建筑"});
  eng::Node* u = 放(k法修, at);
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(u->is_in_group("二号势力单位"));
}

TEST_F(PlacementTest, TwoHundredFromTheOnlyBuildingOfTheSchoolIsTooFar) {
  for (int n = 1; n <= 5; ++n) 占用势力(n, k范围);
  const Vec2 at{1200, 300};
  假建筑(at + Vec2{200, 0}, {"一号势力建筑"});
  EXPECT_EQ(放(k范围, at), nullptr);
  EXPECT_EQ(生成器().最近提示框, "势力内无法放置其他流派修士");
}

TEST_F(PlacementTest, TheDemonicKeyAndTheSectSchoolsKeepToTheirFactions) {
  for (int n = 1; n <= 5; ++n) 占用势力(n, k范围);
  eng::Node* rogue = 放(k范围, {400, 0});  // factions six to eight are free, but not for it
  ASSERT_NE(rogue, nullptr);
  EXPECT_TRUE(rogue->is_in_group("空白势力单位"));
  for (int n = 1; n <= 5; ++n) 生成器().势力已选择[size_t(n - 1)] = true;
  生成器().势力单位类型限制.clear();
  eng::Node* founder = 放(game::k魔修键, {1400, 0});
  ASSERT_NE(founder, nullptr);
  EXPECT_TRUE(founder->is_in_group("六号势力单位"));
  EXPECT_TRUE(生成器().势力已选择[0]);
  ASSERT_NE(主建筑(6), nullptr);
  EXPECT_EQ(主建筑(6)->prefab_key(), game::k魔建筑主建筑预制体);
  EXPECT_TRUE(主建筑(6)->档案().魔修);
  // A sect school never joins the demonic sect, even beside its hall.
  EXPECT_EQ(放(k范围, 主建筑(6)->position + Vec2{30, 0}), nullptr);
}

TEST_F(PlacementTest, DemonicCultivatorsFoundSixSevenAndEightThenStayRogue) {
  const Vec2 at[] = {{0, 0}, {600, 0}, {1200, 0}, {1800, 0}};
  for (int i = 0; i < 3; ++i) {
    eng::Node* founder = 放(game::k魔修键, at[i]);
    ASSERT_NE(founder, nullptr) << i;
    EXPECT_EQ(founder->prefab_key(), "已完成人物/02号人物/07号远程魔修");
    EXPECT_TRUE(founder->is_in_group(std::string(game::势力数字[size_t(5 + i)]) + "号势力单位")) << i;
    ASSERT_NE(主建筑(6 + i), nullptr);
    EXPECT_TRUE(主建筑(6 + i)->档案().魔修);
  }
  eng::Node* rogue = 放(game::k魔修键, at[3]);
  ASSERT_NE(rogue, nullptr);
  EXPECT_TRUE(rogue->is_in_group("空白势力单位"));
  // Later placements join a demonic sect nearby; other schools are refused there, and it is refused
  // beside a sect of another school.
  eng::Node* member = 放(game::k魔修键, 主建筑(7)->position + Vec2{0, 150});
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->is_in_group("七号势力单位"));
  EXPECT_EQ(放(k法修, 主建筑(7)->position + Vec2{0, 150}), nullptr);
  EXPECT_EQ(生成器().最近提示框, "势力内无法放置其他流派修士");
  ASSERT_NE(放(k法修, {600, 700}), nullptr);
  ASSERT_NE(主建筑(1), nullptr);
  EXPECT_EQ(放(game::k魔修键, 主建筑(1)->position + Vec2{0, 150}), nullptr);
  EXPECT_EQ(生成器().最近提示框, "势力内无法放置其他流派修士");
}

TEST_F(PlacementTest, AFreedFactionOneIsTakenAgainFirst) {
  ASSERT_NE(放(k范围, {400, 0}), nullptr);
  for (int n = 2; n <= 5; ++n) 占用势力(n, k剑修);
  主建筑(1)->queue_free();
  step();
  生成器().检测势力消亡();
  ASSERT_TRUE(生成器().势力已选择[0]);
  eng::Node* founder = 放(k剑修, {1600, 0});
  ASSERT_NE(founder, nullptr);
  EXPECT_TRUE(founder->is_in_group("一号势力单位"));
  EXPECT_EQ(生成器().势力单位类型限制.at("一号势力"), k剑修);
}

TEST_F(PlacementTest, NoSiteForTheHallLeavesTheFounderUntilTheWatchFreesTheSlot) {
  const Vec2 at{1000, 200};
  // Mountains all around: no cell 70 to 100 away is free.
  eng::TileMapLayer* wall = main()->墙体层();
  const eng::Vec2i c = wall->local_to_map(at);
  for (int dx = -9; dx <= 9; ++dx)
    for (int dy = -9; dy <= 9; ++dy) wall->set_cell(c + eng::Vec2i{dx, dy}, 6);
  eng::Node* founder = 放(k范围, at);
  ASSERT_NE(founder, nullptr);
  EXPECT_TRUE(founder->is_in_group("一号势力单位"));
  EXPECT_EQ(主建筑(1), nullptr);
  EXPECT_FALSE(生成器().势力已选择[0]);
  生成器().检测势力消亡();
  EXPECT_TRUE(生成器().势力已选择[0]);
  EXPECT_FALSE(生成器().势力单位类型限制.contains("一号势力"));
}

// A refusal is decided before the cultivator is born: nothing of it reaches the ranking or the world.
TEST_F(PlacementTest, ARefusedCultivatorLeavesNoTrace) {
  auto* ui = tree().first_in_group("UI信息");
  ASSERT_NE(ui, nullptr);
  ui->remove_from_group("UI信息");
  auto* ranking = main()->make_child<排行记录>();
  ranking->add_to_group("UI信息");

  for (int n = 1; n <= 5; ++n) 占用势力(n, k剑修);
  const Vec2 at{1000, 0};
  假建筑(at + Vec2{100, 0}, {"一号势力建筑"});
  const size_t kids = 子节点数(), listed = lan().spatial_grid.unit_count();
  const int count = lan().当前全局单位数量;
  EXPECT_EQ(放(k范围, at), nullptr);
  step(3);
  EXPECT_TRUE(ranking->名字.empty());
  EXPECT_EQ(子节点数(), kids);
  EXPECT_EQ(lan().spatial_grid.unit_count(), listed);
  EXPECT_EQ(lan().当前全局单位数量, count);
  EXPECT_EQ(生成器().禁止放置次数, 1);
  // A cultivator that is placed is born and reports at once.
  ASSERT_NE(放(k范围, at + Vec2{-400, 0}), nullptr);  // far from every building: a rogue
  EXPECT_EQ(ranking->名字.size(), 1u);
}

// Units killed in a fight leave the group 全局单位 at once and fade out after: with the group far
// from the limit, placements still stop where a save still loads, short of the file's unit cap by
// what the eight halls and five nests may recruit meanwhile, and past the unit limit itself.
TEST_F(PlacementTest, UnitsFadingOutHoldPlacementsWhereASaveStillLoads) {
  for (int n = 1; n <= 5; ++n) 占用势力(n, k剑修);  // each placed one is a rogue
  const size_t cap = game::存档单位上限();
  auto units = [&] {
    size_t n = 0;
    for (auto& c : 生成器().children()) n += dynamic_cast<game::UnitBase*>(c.get()) && !c->is_queued_for_deletion();
    return n;
  };
  // Fading ones: saved with the world, in none of its groups (a sect's cultivator joins its groups
  // only from its creator).
  for (size_t i = units(); i + 40 < cap; ++i) {
    auto n = eng::instantiate(game::k01号范围法修预制);
    n->set_mark(eng::kDynamicMark, 1);
    static_cast<eng::Node2D*>(生成器().add_child_node(std::move(n)))->position = {float(i % 40) * 10, 800};
  }
  ASSERT_LT(tree().group_size("全局单位"), 100u);
  size_t placed = 0;
  for (; placed < 40 && 放(k范围, {float(placed) * 30 - 400, -600}); ++placed) step();
  EXPECT_EQ(生成器().最近提示词, "当前世界生灵过多...");
  const size_t at_stop = units();
  EXPECT_GT(placed, 0u);
  EXPECT_GT(at_stop, size_t(lan().全局单位数量限制));
  EXPECT_LE(at_stop + 8 + 5, cap);
  // The world as it stands saves into a file its load counts within what a save may hold.
  EXPECT_EQ(game::存档数量超限(eng::count_packed(*main()), false), "");
}

}  // namespace
}  // namespace spawn_test
