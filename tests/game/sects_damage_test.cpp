// A struck building: its number, shake, fires and chronicle line; the shake about its rest; the
// vanishing that answers the destroying hit late, leaves one chest where it stood and happens once.
#include <gtest/gtest.h>

#include "engine/tree.h"
#include "game/combat/pickups.h"
#include "game/ui/damage_number.h"
#include "game/world/sound_players.h"
#include "spawn_world.h"

namespace spawn_test {
namespace {

class BuildingDamageTest : public SpawnWorld {
 protected:
  game::建筑主建筑* 立宗(int n = 1, Vec2 at = {800, 0}) {
    生成器().随机生成主建筑(n, at, 2);
    step();
    return 主建筑(n);
  }
  static size_t 飘字数(eng::Node* n) {
    size_t c = 0;
    for (auto& ch : n->children())
      if (dynamic_cast<game::飘字*>(ch.get())) ++c;
    return c;
  }
  std::vector<eng::Node2D*> 宝箱() {
    std::vector<eng::Node2D*> out;
    for (auto& ch : main()->children())
      if (ch->prefab_key() == game::k建筑宝箱预制 && !ch->is_queued_for_deletion())
        out.push_back(dynamic_cast<eng::Node2D*>(ch.get()));
    return out;
  }
};

TEST_F(BuildingDamageTest, TheHallsFiresFollowItsHealth) {
  struct Case {
    double 血量;
    std::array<bool, 5> 火;
  } cases[] = {
      {199, {true, false, false, false, false}}, {150, {true, false, false, false, false}},
      {149, {true, true, false, false, false}},  {119, {true, true, true, false, false}},
      {59, {true, true, true, true, false}},     {29, {true, true, true, true, true}},
      {1, {true, true, true, true, true}},
  };
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  for (const Case& c : cases) {
    hall->血量 = c.血量;
    hall->更新火焰();
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(hall->受损.火[i]->visible, c.火[i]) << c.血量 << " fire " << i;
    EXPECT_EQ(hall->受损.建筑受损动画->current_animation(), "建筑着火");
  }
  hall->血量 = 200;
  hall->更新火焰();
  for (auto* f : hall->受损.火) EXPECT_FALSE(f->visible);
  EXPECT_FALSE(hall->受损.建筑受损动画->is_playing());
}

TEST_F(BuildingDamageTest, AHitLeavesANumberALineAShakeAndFires) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  const size_t lines = hall->宗门日志记录数组.size();
  const int sounds = hall->受损.受击音效->播放次数();
  auto hit = hall->take_damage(1, nullptr);
  ASSERT_TRUE(hit.done());
  EXPECT_TRUE(hit.result());
  EXPECT_EQ(hall->血量, 199);
  EXPECT_EQ(飘字数(hall), 1u);
  EXPECT_EQ(hall->颤抖次数(), 1);
  EXPECT_EQ(hall->受损.受击音效->播放次数(), sounds + 1);
  ASSERT_EQ(hall->宗门日志记录数组.size(), lines + 1);
  EXPECT_TRUE(hall->宗门日志记录数组.back().ends_with("宗门遭受攻击。"));
  EXPECT_TRUE(hall->受损.火[0]->visible);
  EXPECT_FALSE(hall->受损.火[1]->visible);
  // The hit comes to the collision body directly under the hall's root.
  ASSERT_NE(hall->受损.碰撞体, nullptr);
  EXPECT_EQ(hall->受损.碰撞体->parent(), hall);
}

TEST_F(BuildingDamageTest, AStreamOfHitsShakesAboutTheRestAndEndsThere) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  const Vec2 rest = hall->position;
  const auto cell = lan().spatial_grid.listed_cell(hall);
  for (int i = 0; i < 40; ++i) {
    (void)hall->take_damage(1, nullptr);
    step(2);  // a hit every few hundredths of a second, each cutting the last shake short
    EXPECT_LE(hall->position.distance_to(rest), 2.0f + 1e-3f);
  }
  run_seconds(1.0);
  EXPECT_EQ(hall->position, rest);
  EXPECT_EQ(lan().spatial_grid.listed_cell(hall), cell);
}

TEST_F(BuildingDamageTest, TheDestroyingHitAnswersAfterTheVanishWithOneChestAtTheRest) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  eng::Ref<eng::Node> ref(hall);
  (void)hall->take_damage(1, nullptr);
  step(3);  // mid-shake: the hall stands a little beside its rest
  const Vec2 rest = hall->静止位置();
  auto kill = hall->take_damage(500, nullptr);
  EXPECT_FALSE(kill.done()) << "the answer waits for the vanish clip";
  EXPECT_TRUE(hall->正在消失());
  // Hits during the clip are refused at once and leave nothing.
  const size_t numbers = 飘字数(hall);
  const size_t lines = hall->宗门日志记录数组.size();
  const double hp = hall->血量;
  for (int i = 0; i < 5; ++i) {
    auto again = hall->take_damage(10, nullptr);
    ASSERT_TRUE(again.done());
    EXPECT_FALSE(again.result());
  }
  EXPECT_EQ(飘字数(hall), numbers);
  EXPECT_EQ(hall->宗门日志记录数组.size(), lines);
  EXPECT_EQ(hall->血量, hp);
  EXPECT_TRUE(宝箱().empty());
  // While it vanishes it keeps its place in the grid and its groups.
  EXPECT_TRUE(lan().spatial_grid.listed_cell(hall).has_value());
  EXPECT_TRUE(hall->is_in_group("全部建筑"));

  run_seconds(hall->受损参数().消失时长 + 0.2);
  ASSERT_TRUE(kill.done());
  EXPECT_FALSE(kill.result());
  EXPECT_FALSE(ref.alive());
  auto chests = 宝箱();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0]->global_position(), rest);
  EXPECT_TRUE(chests[0]->has_mark(eng::kDynamicMark));
  // The chest entered the grid where it stands.
  EXPECT_EQ(lan().spatial_grid.listed_cell(chests[0]), game::SpatialGrid::cell_of(rest));
}

TEST_F(BuildingDamageTest, ExactlyFullHealthIsDestroyedByItsWholeValue) {
  game::建筑主建筑* hall = 立宗();
  auto kill = hall->take_damage(200, nullptr);
  EXPECT_TRUE(hall->正在消失());
  game::建筑主建筑* other = 立宗(2, {1600, 0});
  auto live = other->take_damage(199, nullptr);
  ASSERT_TRUE(live.done());
  EXPECT_TRUE(live.result());
  EXPECT_EQ(other->血量, 1);
  for (auto* f : other->受损.火) EXPECT_TRUE(f->visible) << "1 health lights all five";
}

}  // namespace
}  // namespace spawn_test
