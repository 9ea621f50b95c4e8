// The beast nest: its start, its brood kept at ten, the unit limit, its pulse heal, its wounds and
// its fall into one chest, its brood through a save; the spawner's five-nest cap. Then the scenery:
// a bird's flight and fade, the insect's walk.

#include "game/combat/pickups.h"
#include "game/monsters/birds.h"
#include "game/monsters/nest.h"
#include "tests/game/monster_world.h"
#include "tests/game/spawn_world.h"

namespace unit_test {
namespace {

using game::兽巢;
using game::怪物单位;

// The prefabs must be registered before a test instantiates a nest or lets something create a
// chest, a bird or an insect by its key. The shared world is set up first because the nests live
// under its spawner.
class Nest : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    game::注册兽巢预制体();
    game::注册拾取物预制体();
    game::注册飞鸟小虫预制体();
  }
  // As the spawner places it: into the world, then its position.
  兽巢* 放巢(Vec2 at = {0, 0}) {
    auto n = eng::instantiate_as<兽巢>(game::k兽巢预制);
    兽巢* raw = spawner->add_child(std::move(n));
    // Without this mark the nest would not be written to a save, and the tests that load again
    // would find none.
    raw->set_mark(eng::kDynamicMark);
    raw->position = at;
    // One frame has to pass before the nest stands in its groups, which the tests read straight
    // after this helper.
    tree->step(1.0 / 60);
    return raw;
  }
  // Needed after a load, when pointers from before no longer name the nest in the world. It gives
  // null when there is none.
  兽巢* 第一个巢() const {
    for (auto& c : spawner->children())
      if (auto* n = dynamic_cast<兽巢*>(c.get())) return n;
    return nullptr;
  }
  // Chests are looked for under the scene and not under the spawner, where nests and monsters are
  // placed.
  std::vector<eng::Node2D*> 宝箱们() const {
    std::vector<eng::Node2D*> out;
    for (auto& c : scene->children())
      if (c->prefab_key() == game::k建筑宝箱预制) out.push_back(dynamic_cast<eng::Node2D*>(c.get()));
    return out;
  }
};

// A bred monster appears 50 to 70 units from the nest. The distance is random within that ring, so
// both edges are checked with a small allowance for float rounding. One birth raises the world's
// unit count, the nest's own count and its clip counter by one each.
TEST_F(Nest, ANewNestStandsWholeInItsGroupsAndTheGridAndBreedsInItsRing) {
  兽巢* n = 放巢({100, 100});
  EXPECT_EQ(n->血量, 200);
  for (const char* g : {"兽巢", "紫色飞行怪物", "全局敌人", "全局单位"}) EXPECT_TRUE(n->is_in_group(g)) << g;
  EXPECT_FALSE(n->is_in_group("全部建筑"));
  const auto near = lan->spatial_grid.get_nearby_units({100, 100}, 1);
  EXPECT_EQ(std::count(near.begin(), near.end(), n), 1);
  for (auto* f : n->受损.火) EXPECT_FALSE(f->visible);
  const int counted = lan->当前全局单位数量;
  n->随机增加宗门成员位置();
  ASSERT_EQ(怪物们().size(), 1u);
  const float d = 怪物们()[0]->position.distance_to({100, 100});
  EXPECT_GE(d, 50 - 1e-3f);
  EXPECT_LE(d, 70 + 1e-3f);
  EXPECT_EQ(lan->当前全局单位数量, counted + 1);
  EXPECT_EQ(n->已生成怪物数量, 1);
  EXPECT_EQ(n->点击动画次数, 1);
}

// Twelve ticks at an empty nest give ten monsters, and the last two do nothing. A place is freed
// with a delay: half a second after the kill the count is still 10, and two seconds later it is 9,
// so the next tick can breed again.
TEST_F(Nest, ItKeepsTenAliveAndRefillsAPlaceAboutASecondAfterADeath) {
  兽巢* n = 放巢();
  for (int i = 0; i < 12; ++i) n->随机增加宗门成员位置();
  EXPECT_EQ(n->已生成怪物数量, 10);
  EXPECT_EQ(怪物们().size(), 10u);
  EXPECT_EQ(n->点击动画次数, 10) << "a tick at the cap shows nothing";
  (void)怪物们()[0]->take_damage(1e6, nullptr);
  走(0.5);
  EXPECT_EQ(n->已生成怪物数量, 10) << "a brood monster in its death clip still counts";
  走(2.0);
  EXPECT_EQ(n->已生成怪物数量, 9);
  n->随机增加宗门成员位置();
  EXPECT_EQ(n->已生成怪物数量, 10);
}

TEST_F(Nest, TheUnitLimitOfEightHundredStopsTheBrood) {
  兽巢* n = 放巢();
  // Fills the group up to the wanted size with bare nodes. The nest itself and whatever else is in
  // the group count toward it, so the total is exact however many were there before.
  auto fill = [&](size_t to) {
    while (tree->group_size("全局单位") < to) spawner->make_child<eng::Node2D>("填充")->add_to_group("全局单位");
  };
  fill(800);
  n->随机增加宗门成员位置();
  EXPECT_EQ(tree->group_size("全局单位"), 801u) << "exactly 800 still breeds";
  n->随机增加宗门成员位置();
  EXPECT_EQ(n->已生成怪物数量, 1);
}

// The heal is a fixed 10 given while health is below 200, with no cap on the result: 195 becomes
// 205. At 205 the next pulse heals nothing, yet its clip still plays, which makes two.
TEST_F(Nest, APulseHealsTenBelowTwoHundredAndMayPassIt) {
  兽巢* n = 放巢();
  n->血量 = 195;
  n->_on_扩展建筑范围_timeout();
  EXPECT_EQ(n->血量, 205);
  n->_on_扩展建筑范围_timeout();
  EXPECT_EQ(n->血量, 205);
  EXPECT_EQ(n->点击动画次数, 2);
  n->扩张增兵();
  EXPECT_EQ(n->节点.增加成员->wait_time, 6);
  EXPECT_EQ(n->节点.扩展建筑范围->wait_time, 10);
}

// A nest that survives answers at once with true. The fires follow the health left: at 185 the
// first burns and the second does not, and at 30 - 1 = 29 they all burn.
TEST_F(Nest, AHitShowsItsNumberShakesAndLightsTheFires) {
  兽巢* n = 放巢();
  auto hit = n->take_damage(15, nullptr);
  ASSERT_TRUE(hit.done());
  EXPECT_TRUE(hit.result());
  EXPECT_EQ(n->血量, 185);
  EXPECT_EQ(数<game::飘字>(*n), 1u);
  EXPECT_EQ(n->颤抖次数(), 1);
  EXPECT_TRUE(n->受损.火[0]->visible);
  EXPECT_FALSE(n->受损.火[1]->visible);
  n->血量 = 30;
  (void)n->take_damage(1, nullptr);
  for (auto* f : n->受损.火) EXPECT_TRUE(f->visible);
}

// The first blow kills, and its answer stays open until the nest has vanished. A blow during that
// time must return false at once and add no second number, or the fall could run twice and leave
// two chests.
TEST_F(Nest, ItFallsOnceIntoOneChestWhereItStood) {
  兽巢* n = 放巢({40, 40});
  eng::Ref<eng::Node> ref(n);
  auto kill = n->take_damage(500, nullptr);
  EXPECT_FALSE(kill.done()) << "the answer waits for the vanishing";
  auto again = n->take_damage(5, nullptr);
  ASSERT_TRUE(again.done());
  EXPECT_FALSE(again.result());
  EXPECT_EQ(数<game::飘字>(*n), 1u);
  走(1.5);
  EXPECT_TRUE(kill.done());
  EXPECT_FALSE(kill.result());
  EXPECT_FALSE(ref.alive());
  const auto chests = 宝箱们();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0]->global_position(), Vec2(40, 40));
}

TEST_F(Nest, ItsBroodSurvivesASaveAndItBreedsAgainOnlyAsTheyDie) {
  兽巢* n = 放巢();
  for (int i = 0; i < 10; ++i) n->随机增加宗门成员位置();
  存档再读档();
  走(0.1);
  n = 第一个巢();
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(怪物们().size(), 10u);
  // The nest needs a little time after a load to look up its brood. Before that its list can't be
  // relied on, though the monsters themselves are already in the world.
  走(1.5);
  EXPECT_EQ(n->已生成怪物数量, 10);
  EXPECT_EQ(n->生成的怪物列表.size(), 10u) << "every bred monster found again";
  n->随机增加宗门成员位置();
  EXPECT_EQ(怪物们().size(), 10u);
  (void)怪物们()[3]->take_damage(1e6, nullptr);
  (void)怪物们()[4]->take_damage(1e6, nullptr);
  走(2.5);
  // Two deaths in the same frame free two places, 10 - 2 = 8, which shows that loaded monsters
  // still report to their nest.
  EXPECT_EQ(n->已生成怪物数量, 8);
}

// A save in the frame of a load (the auto-save's tick, a press) comes before the nest has looked for
// its brood: it names the brood the file named, and the nest finds it after the next load.
TEST_F(Nest, ItsBroodIsSavedAgainBeforeItHasLookedForIt) {
  兽巢* n = 放巢();
  for (int i = 0; i < 10; ++i) n->随机增加宗门成员位置();
  存档再读档();
  // No time runs between the two loads, so the second save happens while the nest knows its brood
  // just from the file.
  存档再读档();
  走(1.5);
  n = 第一个巢();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->生成的怪物列表.size(), 10u) << "every bred monster found again";
  EXPECT_EQ(n->已生成怪物数量, 10);
}

TEST_F(Nest, ABroodMonsterNotFoundAfterALoadCountsAsDead) {
  兽巢* n = 放巢();
  for (int i = 0; i < 3; ++i) n->随机增加宗门成员位置();
  怪物们()[0]->remove_mark(eng::kDynamicMark);  // not saved: gone after the load
  存档再读档();
  走(1.5);
  // Three were bred and one was lost by the load, so 2 remain. Were the lost one still counted, it
  // would hold a place among the ten for good.
  EXPECT_EQ(第一个巢()->已生成怪物数量, 2);
}

TEST_F(Nest, BatsLeaveItAloneOthersHuntItAndAPressPlaysItsPulse) {
  兽巢* n = 放巢();
  怪物单位* bat = 站定的怪物(game::k紫翼蝠妖预制, {200, 0});
  怪物单位* crab = 站定的怪物(game::k龙鳞力士预制, {0, 200});
  EXPECT_TRUE(bat->is_in_same_group(n));
  EXPECT_FALSE(crab->is_in_same_group(n));
  lan->选中单位信息 = true;
  const int pulses = n->点击动画次数;
  n->_on_texture_button_button_down();
  EXPECT_EQ(n->点击动画次数, pulses + 1);
}

// The flag tool is switched on after the nest was placed, so the flag has to be raised while
// loading.
TEST_F(Nest, ALoadWithTheFlagToolOnShowsItsFlag) {
  放巢();
  lan->选中显示旗帜 = true;
  存档再读档();
  走(0.1);
  EXPECT_TRUE(第一个巢()->节点.势力旗帜->visible);
}

// ---- the spawner's cap -------------------------------------------------------------------------------

class NestPlacement : public spawn_test::SpawnWorld {};

// Six places in a row are tried, from x = 200 to 700. The sixth is refused with a message and the
// group stays at five.
TEST_F(NestPlacement, AtMostFiveNests) {
  for (int i = 0; i < 6; ++i) {
    生成器().生成兽巢({float(200 + 100 * i), 300});
    step();  // a nest joins its groups a frame after it is placed
  }
  EXPECT_EQ(tree().group_size("兽巢"), 5u);
  EXPECT_EQ(生成器().最近提示词, "当前世界生灵过多...");
}

// ---- birds and the insect -------------------------------------------------------------------------

TEST_F(Nest, ABirdFliesLevelAndItsFadeOutDoesNotStopIt) {
  auto b = eng::instantiate_as<game::飞鸟>(game::k飞鸟预制体);
  b->position = {3328, 100};
  b->移动方向 = -1;
  // Ten units short of the 5000 where the fade begins. At the slowest speed of 23 these take about
  // 0.43 seconds and at the fastest of 28 about 0.36, so the fade has not begun after 0.2 seconds
  // but has after 0.5.
  b->已移动距离 = 4990;
  game::飞鸟* bird = spawner->add_child(std::move(b));
  eng::Ref<eng::Node> ref(bird);
  EXPECT_EQ(bird->飞鸟动画->current_animation(), "左飞行");
  const float speed = bird->移动速度;
  EXPECT_GE(speed, 23);
  EXPECT_LE(speed, 28);
  走(0.2);
  // The bird moves in ticks of 0.032 seconds and not each frame. In 0.2 seconds 6 whole ticks fit,
  // 0.2 / 0.032 = 6.25, and the tolerance of one tick covers where the first one falls.
  EXPECT_NEAR(bird->position.x, 3328 - speed * 0.032f * float(int(0.2 / 0.032 + 1e-9)), speed * 0.032f + 1e-3f);
  EXPECT_EQ(bird->position.y, 100);
  走(0.3);  // past 10 units: the fade-out has begun
  EXPECT_EQ(bird->淡入淡出动画->current_animation(), "淡出");
  const float x = bird->position.x;
  走(0.3);
  EXPECT_LT(bird->position.x, x) << "it flies on while it fades";
  走(1.0);
  EXPECT_FALSE(ref.alive());
}

// With 0.05 units left, the insect is set exactly onto its target and stops, so no leftover
// distance makes it tremble. The second target lies far outside its box, and the walk must end at
// the edges, x at most 3134 and y at least -1046.
TEST_F(Nest, TheInsectLandsOnANearTargetAndStaysInItsBox) {
  auto i = eng::instantiate_as<game::小虫>(game::k小虫预制体);
  game::小虫* bug = spawner->add_child(std::move(i));
  bug->position = {3130, -1040};
  bug->目标位置 = {3130.05f, -1040};
  bug->正在移动 = true;
  tree->step(1.0 / 60);
  EXPECT_EQ(bug->position, Vec2(3130.05f, -1040));
  EXPECT_FALSE(bug->正在移动);
  bug->目标位置 = {4000, -2000};
  bug->正在移动 = true;
  走(5);
  EXPECT_LE(bug->position.x, 3134);
  EXPECT_GE(bug->position.y, -1046);
  // Staying out of this group keeps scenery from using up the unit limit that stops the nests from
  // breeding.
  EXPECT_FALSE(bug->is_in_group("全局单位"));
}

}  // namespace
}  // namespace unit_test
