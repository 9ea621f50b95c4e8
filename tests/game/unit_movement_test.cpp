// The movement layer: facing and clips, path following, steering and separation, the wander, the walk
// to an errand's building, and the small services (age, heal, detail mode).

#include <cmath>
#include <set>

#include "art/sprites.h"
#include "engine/sprite.h"

#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

using game::Unit;
using game::状态组;

class Movement : public UnitWorld {};

struct 朝向案例 {
  Vec2 v;
  int 朝向;
};
class Facing : public Movement, public ::testing::WithParamInterface<朝向案例> {};

TEST_P(Facing, FromTheLongerAxisWithTiesVertical) {
  Unit* u = 站定的修士();
  u->当前朝向 = 3;
  u->更新角色朝向(GetParam().v);
  EXPECT_EQ(u->当前朝向, GetParam().朝向);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Facing,
                         ::testing::Values(朝向案例{{0, -10}, 0}, 朝向案例{{0, 10}, 1}, 朝向案例{{-10, 3}, 2},
                                           朝向案例{{10, -3}, 3}, 朝向案例{{7, 7}, 1}, 朝向案例{{-7, -7}, 0},
                                           朝向案例{{3, 3}, 3} /* shorter than 5: unchanged */));

TEST_F(Movement, UpwardShowsRightClipsAndDownwardLeftOnes) {
  Unit* u = 站定的修士();
  u->更新单位状态(状态组::待机);
  u->当前朝向 = 0;
  u->更新单位状态(状态组::移动);
  EXPECT_EQ(u->节点.角色动画->current_animation(), "角色身体移动右");
  EXPECT_EQ(u->节点.角色走路动画->current_animation(), "走路动画右");
  EXPECT_TRUE(u->节点.角色移动时->visible);
  EXPECT_FALSE(u->节点.待机时->visible);
  u->更新单位状态(状态组::待机);
  EXPECT_EQ(u->节点.角色动画->current_animation(), "角色待机右");
  u->当前朝向 = 1;
  u->更新单位状态(状态组::移动);
  EXPECT_EQ(u->节点.角色动画->current_animation(), "角色身体移动左");
}

TEST_F(Movement, ElderWalksOnItsCloudWithoutTheShadow) {
  Unit* u = 站定的修士();
  u->当前境界 = "元婴";
  u->更新单位状态(状态组::待机);
  u->当前朝向 = 2;
  u->更新单位状态(状态组::移动);
  EXPECT_EQ(u->节点.角色走路动画->current_animation(), "单位祥云动画(左)");
  EXPECT_FALSE(u->节点.角色阴影->visible);
}

// The dust of the steps shows while a unit walks, at the walk's beat and mirrored to its side; it
// is gone when the unit stands, and a unit on its cloud leaves none.
TEST_F(Movement, WalkingFeetKickDustThatStandingAndFlyingDoNot) {
  Unit* u = 站定的修士();
  u->set_process(false);  // the clips alone, with no step of its own to change the state
  auto* feet = dynamic_cast<eng::Sprite2D*>(u->节点.移动时->find_child("脚步"));
  ASSERT_NE(feet, nullptr);
  EXPECT_NE(feet->texture, eng::kNoTexture);
  u->更新单位状态(状态组::待机);
  EXPECT_FALSE(feet->is_visible_in_tree());
  u->当前朝向 = 1;
  u->更新单位状态(状态组::移动);
  EXPECT_TRUE(feet->is_visible_in_tree());
  EXPECT_TRUE(feet->flip_h) << "facing left";
  std::set<int> frames;
  for (int i = 0; i < 40; ++i) {
    tree->step(1.0 / 60);
    frames.insert(feet->frame);
  }
  EXPECT_EQ(int(frames.size()), art::footsteps().frames) << "the dust steps through its frames";
  u->更新单位状态(状态组::待机);
  EXPECT_FALSE(feet->is_visible_in_tree());

  u->当前境界 = "元婴";
  u->更新单位状态(状态组::移动);
  EXPECT_EQ(u->节点.角色走路动画->current_animation(), "单位祥云动画(左)");
  EXPECT_FALSE(feet->is_visible_in_tree()) << "no dust under a cloud";
  u->当前境界 = "练气";
  u->更新单位状态(状态组::待机);
  u->更新单位状态(状态组::移动);
  EXPECT_TRUE(feet->is_visible_in_tree()) << "back on its feet, the dust again";
}

// The shadow, the halo and the dust lie on the ground: they are drawn before (under) every pose of
// the body, so the feet stand on them and are never crossed by them.
TEST_F(Movement, WhatLiesOnTheGroundIsDrawnUnderTheBody) {
  Unit* u = 站定的修士();
  eng::Node* pack = u->get_node("角色图包");
  ASSERT_NE(pack, nullptr);
  auto index = [&](std::string_view name) {
    for (size_t i = 0; i < pack->child_count(); ++i)
      if (pack->child(i)->name() == name) return int(i);
    ADD_FAILURE() << name;
    return -1;
  };
  for (const char* ground : {"角色阴影", "脚底光环", "移动时"})
    for (const char* body : {"待机时", "角色移动时", "打坐时", "装备及攻击时"})
      EXPECT_LT(index(ground), index(body)) << ground << " over " << body;
}

TEST_F(Movement, StartingToWalkStraightOutOfACastKeepsTheCastClips) {
  Unit* u = 站定的修士();
  u->更新单位状态(状态组::待机);
  u->更新单位状态(状态组::攻击);
  EXPECT_EQ(u->节点.武器动画->current_animation(), "武器攻击右动画");
  u->更新单位状态(状态组::移动);
  EXPECT_EQ(u->节点.武器动画->current_animation(), "武器攻击右动画");
  走(0.5);  // the cast clip ended: the weapon went back to its idle clip
  EXPECT_EQ(u->节点.武器动画->current_animation(), "武器待机右动画");
}

TEST_F(Movement, NearWaypointIsPassedWithoutAMove) {
  Unit* u = 站定的修士();
  u->路径 = {{3, 0}, {100, 0}};
  u->路径索引 = 0;
  u->move(1.0 / 60);
  EXPECT_EQ(u->路径索引, 1u);
  EXPECT_FLOAT_EQ(u->position.x, 0);
  u->move(1.0 / 60);
  EXPECT_GT(u->position.x, 0);
  EXPECT_EQ(u->当前状态, 状态组::移动);
}

TEST_F(Movement, WalkerFollowsItsPathToTheEnd) {
  Unit* u = 站定的修士();
  u->路径 = {{0, 0}, {0, 120}};
  u->路径索引 = 0;
  for (int i = 0; i < 60 * 6 && u->路径索引 < u->路径.size(); ++i) {
    u->move(1.0 / 60);
    EXPECT_LE(u->velocity.length(), game::UnitBase::最大速度 + 1e-3f);
  }
  EXPECT_EQ(u->路径索引, 2u);
  EXPECT_NEAR(u->position.y, 120, 5.5);
  EXPECT_EQ(lan->spatial_grid.listed_cell(u), game::SpatialGrid::cell_of(u->世界位置()));
  EXPECT_EQ(u->碰撞矩形.position, (u->position - Vec2{1, 1}));
}

TEST_F(Movement, OverlappingWalkersPushEachOtherApartAtFullSpeed) {
  Unit* a = 站定的修士({0, 0});
  Unit* b = 站定的修士({1, 0.5f});
  const auto& hits = a->check_future_collisions();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], b);
  const Vec2 push = a->calculate_separation(hits);
  EXPECT_NEAR(push.length(), 50, 1e-3);
  EXPECT_LT(push.x, 0) << "away from the other";
}

TEST_F(Movement, TwoUnitsOnOnePointPushNowhere) {
  Unit* a = 站定的修士({0, 0});
  Unit* b = 站定的修士({0, 0});
  const Vec2 push = a->calculate_separation({b});
  EXPECT_FALSE(std::isnan(push.x) || std::isnan(push.y));
  EXPECT_EQ(push, Vec2{});
  EXPECT_EQ(Vec2{}.normalized(), Vec2{});
}

TEST_F(Movement, ThingsWithAnEmptyRectangleNeverPushAUnitAside) {
  // A building stands at the origin with its empty rectangle; a unit on the origin is not blocked.
  Unit* a = 站定的修士({0, 0});
  放木人({0.5f, 0});
  EXPECT_TRUE(a->check_future_collisions().empty());
}

TEST_F(Movement, WeakSteeringStopsTheUnit) {
  Unit* u = 站定的修士();
  u->路径 = {{100, 0}};
  u->路径索引 = 0;
  u->move(0.0001);  // a steering step of 0.01 at most
  EXPECT_EQ(u->velocity, Vec2{});
  EXPECT_EQ(u->当前状态, 状态组::待机);
}

TEST_F(Movement, WanderOffTheMapLeavesTheUnitStanding) {
  Unit* u = 站定的修士({-639, -1023});  // the map's corner: nearly every wander point is outside
  int walked = 0;
  for (int i = 0; i < 40; ++i) {
    u->路径.clear();
    u->random_move();
    if (!u->路径.empty()) {
      ++walked;
      const Vec2 end = u->路径.back();
      EXPECT_TRUE(lan->is_in_map(end));
    }
  }
  EXPECT_LT(walked, 40);
}

TEST_F(Movement, WanderWalksFiftyToAHundredAway) {
  Unit* u = 站定的修士();
  for (int i = 0; i < 20; ++i) {
    u->路径.clear();
    u->random_move();
    ASSERT_GE(u->路径.size(), 2u);
    const float d = u->路径.back().distance_to(u->世界位置());
    EXPECT_GE(d, 49.f);
    EXPECT_LE(d, 101.f);
    EXPECT_EQ(u->当前状态, 状态组::移动);
  }
}

TEST_F(Movement, ErrandLeadsToABuildingOfItsGroupAndStopsBeforeIt) {
  Unit* u = 站定的修士();
  u->建筑列表缓存时间 = -100;  // the list the unit holds has run out
  auto* hall = spawner->make_child<eng::Node2D>("灵田坊");
  hall->position = {150, 0};
  hall->add_to_group("一号势力建筑建筑1号");
  u->寻路建筑 = "一号势力建筑建筑1号";
  u->find_target();
  ASSERT_EQ(u->目标单位.get(), hall);
  EXPECT_TRUE(u->目标建筑锁定);
  EXPECT_FALSE(u->附近敌人存在);
  for (int i = 0; i < 60 * 8; ++i) {
    tree->step(1.0 / 60);
    if (u->目标单位.get() != hall) break;
  }
  const float d = u->position.distance_to(hall->position);
  EXPECT_LT(d, 30.f);
  EXPECT_GE(d, 15.f) << "it stopped short of the building";
}

TEST_F(Movement, ErrandSetSoonAfterAFetchStillUsesTheEarlierList) {
  Unit* u = 站定的修士();
  u->建筑列表缓存时间 = -100;
  auto* farm = spawner->make_child<eng::Node2D>("灵田坊");
  farm->position = {150, 0};
  farm->add_to_group("一号势力建筑建筑1号");
  auto* mine = spawner->make_child<eng::Node2D>("灵石矿");
  mine->position = {-150, 0};
  mine->add_to_group("一号势力建筑建筑2号");
  u->寻路建筑 = "一号势力建筑建筑1号";
  u->find_target();
  ASSERT_EQ(u->目标单位.get(), farm);
  u->目标建筑锁定 = false;
  u->寻路建筑 = "一号势力建筑建筑2号";
  u->find_target();
  EXPECT_EQ(u->目标单位.get(), farm);
}

TEST_F(Movement, AgePastTheLimitKills) {
  Unit* u = 站定的修士();
  u->寿命上限 = 80;
  u->寿命 = 79;
  u->消耗寿命();
  EXPECT_EQ(u->离世, game::离世状态::在世);
  u->消耗寿命();
  EXPECT_EQ(u->离世, game::离世状态::寿终);
}

TEST_F(Movement, HealingStopsAtTheCap) {
  Unit* u = 站定的修士();
  u->血量 = 120;
  u->恢复生命();
  EXPECT_DOUBLE_EQ(u->血量, 75);
  u->血量 = 10;
  u->恢复生命();
  EXPECT_DOUBLE_EQ(u->血量, 75);
}

TEST_F(Movement, FarUnitsUpdateTheirPathOnEvenFramesOnly) {
  Unit* u = 站定的修士();
  木人* d = 放木人({200, 0});
  u->下次更新时间 = int64_t{1} << 40;  // no search: it keeps the target we give it
  u->目标单位 = d;
  u->设置LOD模式("远处");
  EXPECT_EQ(u->当前LOD模式, game::LOD模式::远处);
  u->下次路径更新时间 = 0;
  u->路径.clear();
  u->更新计数 = 0;
  u->process(1.0 / 60);  // frame 1: odd, no query
  EXPECT_TRUE(u->路径.empty());
  u->process(1.0 / 60);
  EXPECT_FALSE(u->路径.empty());
  u->设置LOD模式("中等");
  EXPECT_EQ(u->当前LOD模式, game::LOD模式::中等);
}

// What a test of every neighbour finds: each walker of the neighbour list whose rectangle overlaps.
std::vector<game::UnitBase*> 逐个测试邻居(Unit* u) {
  std::vector<game::UnitBase*> hits;
  for (const auto& e : u->get_nearby_units()) {
    if (e.节点 == u) continue;
    game::UnitBase* other = game::UnitBase::按编号(e.编号);
    if (other && game::碰撞矩形重叠(u->碰撞矩形, other->碰撞矩形)) hits.push_back(other);
  }
  return hits;
}

// The collision check looks only where rectangles can reach, yet answers exactly as a test of every
// neighbour would: a crowd packed tight and walking through itself, rectangles of other sizes, a unit
// dying out of the grid, one placed after the others filled their neighbour caches, one so wide that
// its check falls back to the neighbours; every frame, while the caches are young and while they are
// old.
TEST_F(Movement, TheCollisionCheckFindsWhatATestOfEveryNeighbourFinds) {
  std::vector<eng::Ref<Unit>> crowd;
  auto& rng = tree->rng();
  for (int i = 0; i < 90; ++i) {
    Unit* u = 放置({static_cast<float>(rng.randf_range(-40, 40)), static_cast<float>(rng.randf_range(-40, 40))});
    if (i % 7 == 0) u->尺寸 = {6, 3};
    if (i == 45) u->尺寸 = {200, 200};
    crowd.emplace_back(u);
  }
  size_t overlaps = 0;
  for (int frame = 0; frame < 200; ++frame) {
    if (frame == 60) crowd[3]->单位阵亡();  // leaves the grid, keeps its rectangle a while
    if (frame == 70) crowd.emplace_back(放置({1, 1}));
    for (const eng::Ref<Unit>& r : crowd) {
      Unit* u = r.get();
      if (!u) continue;
      // Crowded onto a few points, so that rectangles overlap often.
      if (frame % 5 == 0) {
        u->position = {static_cast<float>(rng.randi_range(-6, 6)), static_cast<float>(rng.randi_range(-6, 6))};
        u->更新碰撞矩形();
      }
      const std::vector<game::UnitBase*> want = 逐个测试邻居(u);
      const std::vector<game::UnitBase*>& got = u->check_future_collisions();
      ASSERT_EQ(got, want) << "frame " << frame;
      overlaps += want.size();
    }
    tree->step(1.0 / 60);
  }
  EXPECT_GT(overlaps, 1000u) << "the crowd did overlap";
}

// A pile on one spot, more than k最多碰撞 overlapping each: every walker's check answers the first
// k最多碰撞 of what a test of every neighbour finds, in its order, while the caches are young and
// while they are old; the pile still pushes itself apart.
TEST_F(Movement, APileOnOneSpotChecksItsFirstNeighboursOnly) {
  constexpr size_t kMost = game::UnitBase::k最多碰撞;
  std::vector<eng::Ref<Unit>> pile;
  for (size_t i = 0; i < kMost + 40; ++i) pile.emplace_back(放置({0.25f * static_cast<float>(i % 5), 0}));
  size_t cut = 0;
  for (int frame = 0; frame < 150; ++frame) {
    for (const eng::Ref<Unit>& r : pile) {
      Unit* u = r.get();
      if (!u) continue;
      std::vector<game::UnitBase*> want = 逐个测试邻居(u);
      if (want.size() > kMost) {
        want.resize(kMost);
        ++cut;
      }
      ASSERT_EQ(u->check_future_collisions(), want) << "frame " << frame;
    }
    tree->step(1.0 / 60);
  }
  EXPECT_GT(cut, 10 * kMost) << "the pile stayed piled for a while";
  float spread = 0;
  for (const eng::Ref<Unit>& r : pile)
    if (Unit* u = r.get()) spread = std::max(spread, u->position.length());
  EXPECT_GT(spread, 5.f) << "and pushed itself apart";
}

}  // namespace
}  // namespace unit_test
