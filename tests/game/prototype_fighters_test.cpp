// The earlier fighters: the stand-alone evil cultivator, the blue-side chaser and the earlier gale.
#include <gtest/gtest.h>

#include "engine/archive.h"
#include "engine/navigation.h"
#include "game/prototypes/chase.h"
#include "game/prototypes/earlier_gale.h"
#include "game/prototypes/evil_prototype.h"
#include "game/units/unit_base.h"
#include "tests/game/prototype_world.h"

namespace proto_test {
namespace {

using 原型::邪修;
using 原型::邪修境界;
using 原型::邪修突破种类;

// ---- the evil cultivator ---------------------------------------------------------------------------------

struct Evil : PrototypeWorld {
  void SetUp() override {
    PrototypeWorld::SetUp();
    evil = add<邪修>(原型::k邪修预制, {0, 0});
    // Cleared after the birth, so console_has and the line counts see what the case itself wrote.
    原型::清空控制台记录();
  }
  // Cultivation and realms set as a case needs; the wandering is switched off.
  void prepare(int 资质, std::string 性格 = "勇敢") {
    // A birth rolls aptitude and personality at random, so a case that depends on them sets both
    // here.
    evil->资质 = 资质;
    evil->性格 = std::move(性格);
    evil->正在随机移动 = false;
  }
  邪修* evil = nullptr;
};

TEST_F(Evil, BirthRollsPersonalityLifespanAndAptitude) {
  // The limit is rolled at birth, so its range is checked; the fixed values 10, 50 and 12 are what
  // the later cases count from.
  EXPECT_GE(evil->寿命上限, 80);
  EXPECT_LE(evil->寿命上限, 100);
  EXPECT_EQ(evil->寿命, 10);
  EXPECT_EQ(evil->邪修血量, 50);
  EXPECT_EQ(evil->攻击力, 12);
  struct Case {
    int draw, 资质;
  };
  // The draws sit at the edges of the bands: 0 to 19 give 10, 20 to 59 give 12, and so on. 95
  // gives 20, but 96 falls back to 18, so the best aptitude is a single number and not the top
  // band.
  for (Case c : {Case{0, 10}, {19, 10}, {20, 12}, {59, 12}, {60, 14}, {79, 14}, {80, 16}, {89, 16}, {90, 18},
                 {94, 18}, {95, 20}, {96, 18}, {100, 18}}) {
    SCOPED_TRACE(c.draw);
    evil->随机资质(c.draw);
    EXPECT_EQ(evil->资质, c.资质);
  }
  EXPECT_TRUE(console_has("资质为: 18"));
}

TEST_F(Evil, AWeakRootPaysForEachFoundationTryAndSucceedsOnItsLast) {
  prepare(10);
  for (int i = 1; i <= 5; ++i) {
    // Restored for each pass so the sum stays the same: 1500 plus a gain of 10, equal to the
    // aptitude, less 200 leaves 1310.
    evil->修为 = 1500;
    evil->已突破.fill(true);  // keep the higher realms out of it
    evil->修为提升();
    EXPECT_EQ(evil->修为, 1310) << "each try costs 200";
    EXPECT_EQ(evil->已突破筑基, i == 5) << i;
  }
  // Success puts the try counter back to 0. The four failed tries added nothing, or attack and
  // health would exceed 36 and 100.
  EXPECT_EQ(evil->五灵根突破次数, 0);
  EXPECT_EQ(evil->攻击力, 12 + 24);
  EXPECT_EQ(evil->邪修血量, 50 + 50);
  EXPECT_TRUE(console_has("五灵根，尝试突破为筑基...（第5次）"));
  EXPECT_TRUE(console_has("突破成功，现为筑基期！"));
}

TEST_F(Evil, AHeavenlyRootReachesFoundationAtOnceAndFree) {
  for (int apt : {18, 20}) {
    SCOPED_TRACE(apt);
    prepare(apt);
    // One unit serves both aptitudes, so the first pass has to be undone or its bonuses would
    // carry into the second.
    evil->已突破筑基 = false;
    evil->攻击力 = 12;
    evil->邪修血量 = 50;
    evil->已突破.fill(true);
    // The gain counts within the same call: 990 becomes 1008 or 1010, which is enough, and nothing
    // is deducted.
    evil->修为 = 990;
    evil->修为提升();
    EXPECT_TRUE(evil->已突破筑基);
    EXPECT_EQ(evil->修为, 990 + apt);
    EXPECT_EQ(evil->攻击力, 12 + 26);
    EXPECT_EQ(evil->邪修血量, 50 + 60);
  }
  EXPECT_FALSE(console_has("突破成功，现为筑基期！"));
}

TEST_F(Evil, ACautiousUnitPaysFiveTimesAtAThresholdThenTries) {
  prepare(20, "谨慎");
  evil->修为 = 5000;
  // Five calls bring 5000 down to 4000, 200 a call, while 稳妥起见 runs down to 0. The sixth finds it
  // at 0, takes nothing and sets it back to 5.
  for (int i = 0; i < 5; ++i) evil->稳固境界(邪修境界::金丹);
  EXPECT_EQ(evil->修为, 4000);
  EXPECT_EQ(evil->稳妥起见, 0);
  evil->稳固境界(邪修境界::金丹);
  EXPECT_EQ(evil->修为, 4000) << "the sixth call lets the attempt through";
  EXPECT_EQ(evil->稳妥起见, 5);
  // 4000 still counted as at the threshold; one less does not, so the counter is left alone.
  evil->修为 = 3999;
  evil->稳固境界(邪修境界::金丹);
  EXPECT_EQ(evil->稳妥起见, 5) << "below the threshold it is not cautious";
}

TEST_F(Evil, ThunderRootPassesGoldenCoreAtItsFirstTry) {
  prepare(20);
  evil->已突破筑基 = true;
  // Index 0 is 金丹. The other three are marked as passed so that nothing else is tried; 3990 + 20 =
  // 4010 clears the 4000 threshold, and luck plays no part because the row for aptitude 20 has N
  // equal to 0.
  evil->已突破[1] = evil->已突破[2] = evil->已突破[3] = true;
  evil->修为 = 3990;
  evil->修为提升();
  EXPECT_TRUE(evil->已突破[0]);
  EXPECT_EQ(evil->攻击力, 12 + 40);
  EXPECT_EQ(evil->邪修血量, 50 + 100);
  EXPECT_TRUE(console_has("雷灵根，尝试突破为金丹..."));
  EXPECT_TRUE(console_has("突破成功，现为金丹期！"));
}

TEST_F(Evil, OneMeditationTriesEveryStageAboveItsThresholdEvenAboveAnUnreachedRealm) {
  prepare(16);
  // Each stage compares the cultivation with its own threshold and does not ask about the realm
  // below, so both lines checked here come from this one call.
  evil->修为 = 9000;
  evil->修为提升();
  EXPECT_FALSE(evil->已突破筑基) << "two tries are needed";
  EXPECT_TRUE(console_has("双灵根，尝试突破为筑基...（第1次）"));
  EXPECT_TRUE(console_has("双灵根，尝试突破为金丹...（第1次）")) << "tried although 筑基 is not reached";
}

TEST(EvilTable, DrawsMeanSuccessSetbackOrDeath) {
  struct Case {
    邪修境界 realm;
    int 资质, draw;
    邪修突破种类 kind;
    double atk, hp;
  };
  using K = 邪修突破种类;
  // The draw is read against the row: 2 is a setback for aptitude 10 but a success for 12. One row
  // can also hold two rewards: 金丹 at 18 pays 40 attack on draw 0 and 36 on draw 1.
  const Case cases[] = {
      {邪修境界::金丹, 10, 0, K::成功, 36, 100}, {邪修境界::金丹, 10, 1, K::死亡, 0, 0},
      {邪修境界::金丹, 10, 2, K::退步, 0, 0},    {邪修境界::金丹, 12, 2, K::成功, 36, 100},
      {邪修境界::金丹, 14, 3, K::成功, 36, 100}, {邪修境界::金丹, 16, 3, K::成功, 36, 50},
      {邪修境界::金丹, 16, 5, K::退步, 0, 0},    {邪修境界::金丹, 18, 1, K::成功, 36, 100},
      {邪修境界::金丹, 18, 0, K::成功, 40, 100}, {邪修境界::金丹, 18, 4, K::退步, 0, 0},
      {邪修境界::元婴, 10, 1, K::死亡, 0, 0},    {邪修境界::元婴, 16, 1, K::退步, 0, 0},
      {邪修境界::元婴, 20, 0, K::成功, 85, 200}, {邪修境界::元婴, 20, 6, K::死亡, 0, 0},
      {邪修境界::化神, 18, 0, K::成功, 160, 500}, {邪修境界::化神, 20, 0, K::成功, 170, 550},
      {邪修境界::化神, 12, 1, K::死亡, 0, 0},    {邪修境界::渡劫, 14, 0, K::成功, 10, 50},
      {邪修境界::渡劫, 14, 1, K::死亡, 0, 0},    {邪修境界::渡劫, 16, 1, K::退步, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.realm) << " " << c.资质 << " draw " << c.draw);
    const 原型::邪修突破项* row = 原型::查找邪修突破项(c.realm, c.资质);
    // The row is dereferenced next, so a missing one must end the test here.
    ASSERT_NE(row, nullptr);
    const auto r = 原型::判定邪修突破(*row, c.draw);
    EXPECT_EQ(r.种类, c.kind);
    EXPECT_EQ(r.攻击力, c.atk);
    EXPECT_EQ(r.血量, c.hp);
  }
  EXPECT_EQ(原型::查找邪修突破项(邪修境界::金丹, 20)->N, 0) << "every try succeeds";
  EXPECT_EQ(原型::查找邪修突破项(邪修境界::化神, 10)->N, 80);
}

TEST_F(Evil, LifespanEndsOnTheTickThatReachesItsLimit) {
  evil->寿命上限 = 80;
  // 寿命 starts at 10: 69 ticks make 79, and the 70th makes 80, where reaching the limit is already
  // death.
  for (int i = 0; i < 69; ++i) evil->消耗寿命();
  EXPECT_FALSE(evil->已离世());
  evil->消耗寿命();
  EXPECT_TRUE(evil->已离世());
  EXPECT_TRUE(console_has("寿命为80"));
}

TEST_F(Evil, OnlyTheNearestIsStruckAndAKillPaysItsCultivationOnce) {
  prepare(10);
  // Its 10 health is below the attack of 12, so one blow kills; the 40 is what the kill pays.
  auto* near = target({60, 0}, {"全局好人"}, 10, 40);
  auto* far = target({90, 0}, {"全局好人"}, 1000);
  // The raw pointer dangles once the target leaves the world, while the Ref turns null and can be
  // tested.
  const eng::Ref<原型::靶子> still(near);
  seconds(1.05);
  EXPECT_TRUE(evil->停留寻路范围);
  EXPECT_TRUE(evil->播放朝向动画) << "within reach it stands and faces";
  EXPECT_EQ(evil->角色移动->current_animation(), "角色右攻击");
  EXPECT_EQ(still.get(), nullptr) << "the nearest (10 health) falls to the first blow and leaves the world";
  EXPECT_EQ(far->受击次数, 0);
  EXPECT_EQ(evil->修为, 40);
  EXPECT_TRUE(console_has("干掉了对方，金钱为40"));
  EXPECT_EQ(evil->角色攻击动画->current_animation(), "右侧攻击");
  seconds(2);
  EXPECT_EQ(far->受击次数, 2) << "the next nearest, once a tick";
  EXPECT_EQ(evil->修为, 40);
}

TEST_F(Evil, WithNobodyToHuntItWandersMeditatesAndAges) {
  // The wandering stays on here, since prepare is not called. Its rolls vary, so the checks are
  // loose ones.
  seconds(12);
  EXPECT_FALSE(evil->已离世());
  EXPECT_FALSE(evil->停留寻路范围);
  EXPECT_TRUE(console_has("寿命为11"));
  EXPECT_GE(原型::控制台记录().size(), 4u);
  EXPECT_NE(evil->position, (Vec2{0, 0})) << "it went for a walk";
}

TEST_F(Evil, ADestinationByABuildingIsDrawnAgain) {
  auto* building = scene->make_child<eng::Node2D>("屋");
  building->add_to_group("全部建筑");
  // About 14 from the building at the origin. With the flag false this destination stands and no
  // other is drawn, so the unit can only refuse to walk.
  evil->随机位置 = {10, 10};
  evil->找到随机位置 = false;
  evil->执行行为随机移动(1.0 / 60);
  EXPECT_FALSE(evil->找到随机位置) << "no fresh wish, so it only waits";
  EXPECT_EQ(evil->position, (Vec2{0, 0}));
  // The destination is unchanged; with the building far away the same call now takes a step.
  building->position = {5000, 5000};
  evil->执行行为随机移动(1.0 / 60);
  EXPECT_NE(evil->position, (Vec2{0, 0}));
}

// ---- the blue-side chaser --------------------------------------------------------------------------------

struct Chaser : PrototypeWorld {
  void SetUp() override {
    PrototypeWorld::SetUp();
    blue = add<原型::蓝方脚本>(原型::k蓝方预制, {0, 0});
  }
  原型::蓝方脚本* blue = nullptr;
};

TEST_F(Chaser, StandsUntilAMemberIsInItsChaseArea) {
  // 500 is outside the chase area, while the 280 of the next case is inside. Knowing the nearest
  // enemy does not depend on that area.
  auto* m = target({500, 0}, {"一号势力单位"}, 1000);
  seconds(3);
  EXPECT_EQ(blue->position, (Vec2{0, 0}));
  EXPECT_FALSE(blue->停留寻路范围);
  EXPECT_EQ(blue->最近敌人.get(), m) << "it knows its target all the same";
  EXPECT_EQ(m->受击次数, 0);
  EXPECT_TRUE(blue->is_in_group("蓝敌人"));
}

TEST_F(Chaser, ClosesTo150AndStrikesForTenEachTick) {
  auto* m = target({280, 0}, {"一号势力单位"}, 1000);
  seconds(5);
  EXPECT_NEAR(blue->global_position().distance_to(m->position), 150, 2);
  // How many ticks are left after the walk of 130 is not pinned down, so the lost health is
  // checked against the count of hits.
  EXPECT_GE(m->受击次数, 2);
  EXPECT_EQ(m->血量, 1000 - 10 * m->受击次数);
}

TEST_F(Chaser, OnlyTheNearestIsStruck) {
  // 100 and 140 are both within the striking distance of 150, so nearness decides here and not
  // reach.
  auto* near = target({100, 0}, {"一号势力单位"}, 1000);
  auto* other = target({0, 140}, {"一号势力单位"}, 1000);
  seconds(3.05);
  EXPECT_EQ(near->受击次数, 3);
  EXPECT_EQ(other->受击次数, 0);
}

TEST_F(Chaser, ASingleHitOfFiftyRemovesIt) {
  // 49 of the 50 health leaves it alive, and one more point ends it. The death shows at once but
  // the node goes during the next frame, so a Ref can still be taken.
  blue->take_damage(49);
  EXPECT_FALSE(blue->已离世());
  blue->take_damage(1);
  EXPECT_TRUE(blue->已离世());
  eng::Ref<eng::Node> ref(blue);
  frames(1);
  EXPECT_FALSE(ref);
}

// ---- the earlier gale ---------------------------------------------------------------------------------

struct Gale : PrototypeWorld {
  void SetUp() override {
    PrototypeWorld::SetUp();
    gale = add<原型::罡风>(原型::k罡风预制, {0, 0});
  }
  // A gale that stays at the origin lets each dummy's own position decide whether it is inside.
  void hold_still() {
    gale->正在随机移动 = false;
    gale->找到随机位置 = false;
  }
  原型::罡风* gale = nullptr;
};

TEST_F(Gale, StrikesWhatStaysInsideOnEveryTick) {
  hold_still();
  auto* inside = target({10, 0}, {"全局单位"}, 5000);
  auto* outside = target({200, 0}, {"全局单位"}, 5000);
  auto* ungrouped = target({0, 10}, {}, 5000);
  seconds(3.05);
  // Three ticks fall within 3.05 seconds. The ungrouped dummy is just as close, so the group alone
  // spares it.
  EXPECT_EQ(inside->血量, 5000 - 3 * 500);
  EXPECT_EQ(outside->血量, 5000);
  EXPECT_EQ(ungrouped->血量, 5000);
  // One that crosses between two ticks is not hit.
  outside->position = {0, 0};
  // These frames begin just after the third tick and end well before the fourth: presence counts
  // at the tick, not on entry.
  frames(10);
  outside->position = {200, 0};
  seconds(1);
  EXPECT_EQ(outside->血量, 5000);
}

TEST_F(Gale, SkipsWhatCannotBeDamagedAndIgnoresAnEmptyGroup) {
  hold_still();
  gale->罡风伤害();  // nobody there
  // It has a body and the group but is a plain Node2D that takes no damage; the case passes if the
  // calls return.
  auto* post = scene->make_child<eng::Node2D>("木桩");
  post->make_child<eng::CollisionBody>("碰撞体");
  post->add_to_group("全局单位");
  gale->罡风伤害();
  SUCCEED();
}

TEST_F(Gale, DriftsToADestinationAndADestinationTickReplacesItAtOnce) {
  frames(1);
  // The gale starts at the origin, so this length is the distance drawn: at most 400, plus a
  // little rounding.
  const Vec2 first = gale->随机位置;
  EXPECT_LE(first.length(), 400.5f);
  EXPECT_FALSE(gale->找到随机位置);
  gale->行为随机移动();
  frames(1);
  EXPECT_NE(gale->随机位置, first);
  gale->take_damage(40);
  EXPECT_EQ(gale->罡风血量, 60);
  EXPECT_TRUE(gale->正在随机移动) << "a wound changes nothing else";
  gale->take_damage(60);
  EXPECT_TRUE(gale->已离世());
}

TEST_F(Gale, DestinationsStayOnTheNavigationMap) {
  eng::NavigationSettings s;
  s.cells = {{0, 0}, {10, 10}};  // 0 to 160 each way
  eng::NavigationMap map(s);
  map.bake_all([](eng::Vec2i) { return true; });
  game::设置单位导航地图(&map);
  // Ten units from the corner, a draw of up to 400 can overshoot the map on two sides.
  gale->position = {150, 150};
  for (int i = 0; i < 50; ++i) {
    // True asks for a fresh draw, so the loop checks fifty destinations instead of one.
    gale->找到随机位置 = true;
    gale->执行行为随机移动(1.0 / 60);
    EXPECT_GE(gale->随机位置.x, -0.01f);
    EXPECT_LE(gale->随机位置.x, 160.01f);
    EXPECT_GE(gale->随机位置.y, -0.01f);
    EXPECT_LE(gale->随机位置.y, 160.01f);
  }
  // The map is a local, so its address must not stay registered. The EXPECT checks above let the
  // test reach this line even when they fail.
  game::设置单位导航地图(nullptr);
}

TEST_F(Gale, SavedFieldsComeBack) {
  gale->罡风血量 = 35;
  gale->正在随机移动 = false;
  gale->随机位置 = {12, -7};
  gale->停止阈值 = 9;
  nlohmann::json j;
  // One saved_fields serves both directions, and the archive decides whether it writes or reads.
  // The 35 differs from a new gale's 100, so a field left out would show.
  auto saver = eng::FieldArchive::saver(j);
  gale->saved_fields(saver);
  原型::罡风 other;
  auto loader = eng::FieldArchive::loader(j);
  other.saved_fields(loader);
  EXPECT_EQ(other.罡风血量, 35);
  EXPECT_FALSE(other.正在随机移动);
  EXPECT_EQ(other.随机位置, (Vec2{12, -7}));
  EXPECT_EQ(other.停止阈值, 9);
}

}  // namespace
}  // namespace proto_test
