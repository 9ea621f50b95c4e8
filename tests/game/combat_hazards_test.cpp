// The hazards the player drops: their damage, the burst at the first touch, the pollers' rhythm, the
// gale's wandering, the tribulation cloud, and what a save keeps of them.

#include <cmath>

#include "engine/scene_archive.h"
#include "engine/world_file.h"
#include "tests/game/combat_world.h"

namespace combat_test {
namespace {

using game::爆发种类;

// ---- burst hazards -------------------------------------------------------------------------------------

struct 爆发案例 {
  // Suffix of the generated test's name, so it must be unique in the table and use only letters,
  // digits and underscores.
  const char* 名;
  std::string_view 键;
  // Damage of one hit with the prefab's own settings; the test compares it exactly.
  double 伤害;
};
class BurstHazard : public CombatWorld, public ::testing::WithParamInterface<爆发案例> {};

// Three targets stand inside before the drop, so the first touch must hit all of them and not just
// the one that set it off. The fourth waits 400 away and is moved in 0.1 s later, when the burst
// is spent.
TEST_P(BurstHazard, HitsEveryoneInsideOnceAndLaterEntriesNotAtAll) {
  std::vector<靶子*> inside = {放靶子({0, 0}), 放靶子({4, 2}), 放靶子({-3, -3})};
  靶子* late = 放靶子({400, 0});
  eng::Ref<game::危险物> h(投放(GetParam().键, {0, 0}));
  ASSERT_TRUE(h);
  走(0.1);
  late->position = {1, 1};
  走(0.3);
  for (靶子* t : inside) {
    // An ASSERT, because the next line reads element 0 and an empty hit list would be read out of
    // range.
    ASSERT_EQ(t->受击次数(), 1);
    EXPECT_EQ(t->受击[0], GetParam().伤害);
  }
  EXPECT_EQ(late->受击次数(), 0);
  走(1.0);
  EXPECT_FALSE(h) << "it goes when its clip next finishes after the burst";
}

INSTANTIATE_TEST_SUITE_P(Members, BurstHazard,
                         ::testing::Values(爆发案例{"DryThunder", game::k旱雷预制, 60},
                                           爆发案例{"YinThunderSeed", game::k阴雷子预制, 40},
                                           爆发案例{"GhostFire", game::k鬼火预制, 25},
                                           爆发案例{"Thunderbolt", game::k炸弹预制, 45},
                                           爆发案例{"Meteor", game::k陨星预制, 50},
                                           爆发案例{"SelfDestruct", game::k自爆金丹预制, 50}),
                         [](const auto& i) { return std::string(i.param.名); });

TEST_F(CombatWorld, BurstHazardOnEmptyGroundWaitsForItsFirstTouchUntilItsTimer) {
  eng::Ref<game::危险物> h(投放(game::k阴雷子预制, {0, 0}));
  走(3.0);
  ASSERT_TRUE(h) << "nothing touched it: it lies in wait";
  靶子* t = 放靶子({2, 0});
  走(0.1);
  EXPECT_EQ(t->受击次数(), 1);
  走(10.0);
  EXPECT_FALSE(h) << "its disappearance timer ends it in any case";
}

TEST_F(CombatWorld, SelfDestructSparesTheDeadUnitsFactionAndReportsNoKill) {
  靶子* own = 放靶子({0, 0});
  own->add_to_group("二号势力单位");
  靶子* own_building = 放靶子({3, 0});
  own_building->add_to_group("二号势力建筑");
  // The control: its one hit proves that the blast went off, so the zeros of the other two mean
  // they were spared.
  靶子* enemy = 放靶子({-3, 0});
  // Built by hand so that the spared groups and the listener are in place before the blast joins a
  // scene where its targets already stand.
  auto blast = eng::instantiate_as<game::危险物>(game::k自爆金丹预制);
  ASSERT_TRUE(blast);
  blast->排除分组 = {"二号势力单位", "二号势力建筑"};
  int reports = 0;
  blast->敌人被击败.connect([&reports](const std::string&, int64_t) { ++reports; });
  blast->set_mark(eng::kDynamicMark);
  scene->add_child(std::move(blast))->position = {0, 0};
  走(1.5);
  EXPECT_EQ(own->受击次数(), 0);
  EXPECT_EQ(own_building->受击次数(), 0);
  EXPECT_EQ(enemy->受击次数(), 1);
  EXPECT_EQ(reports, 0) << "hazards have no caster and report no kills";
}

// ---- pollers -------------------------------------------------------------------------------------------

TEST_F(CombatWorld, FlameHitsOnEntryAndAtEachHalfSecondPollWhileItsClipPlays) {
  // The clock starts here: entry at 0.25 s gives 20, the polls at 0.5 and 1.0 s bring it to 60 by
  // 1.2 s.
  auto* flame = 投放<game::火焰>(game::k火焰预制, {0, 0});
  靶子* t = 放靶子({300, 0});
  走(0.25);
  t->position = {0, 0};
  走(0.05);
  EXPECT_EQ(t->总伤害(), 20) << "on entering";
  走(0.9);  // polls at 0.5 and 1.0
  EXPECT_EQ(t->总伤害(), 60);
  // 1.2 s have passed, so this ends 0.55 s after the clip does: one poll period and a little more,
  // enough for a poll already under way to land before the total is noted.
  走(game::火焰::燃烧时长 - 1.2 + 0.55);  // past the clip and its last poll
  const double after_clip = t->总伤害();
  EXPECT_FALSE(flame->动画->is_playing());
  // Longer than the half-second period, so a poll still running would show in the total.
  走(0.6);
  EXPECT_EQ(t->总伤害(), after_clip) << "polling stopped with the clip";
  // Entries still hurt until the timer.
  靶子* u = 放靶子({1, 0});
  一帧();
  EXPECT_EQ(u->总伤害(), 20);
}

// The first entry starts the loop, and five polls in one second give 5 x 30 = 150. The second
// target comes in after the poll at 0.2 s and so gets four hits; a loop of its own would add more.
TEST_F(CombatWorld, FogHitsThirtyEveryFifthOfASecondFromTheFirstEntryAndNotOnEntry) {
  投放(game::k毒雾预制, {0, 0});
  靶子* t = 放靶子({0, 0});
  一帧();
  EXPECT_EQ(t->受击次数(), 0) << "not hit on entering";
  靶子* second = 放靶子({300, 0});
  走(0.3);
  second->position = {2, 0};  // a later entry starts no loop of its own
  走(0.7);
  EXPECT_EQ(t->总伤害(), 150) << "one second in the fog";
  EXPECT_EQ(second->受击次数(), 4) << "hit by the one loop only: at 0.4, 0.6, 0.8 and 1.0 s";
}

TEST_F(CombatWorld, FogWhoseClipEndedBeforeAnyEntryNeverPolls) {
  投放(game::k毒雾预制, {0, 0});
  // Nobody is inside while the clip plays. The 0.8 s after the late entry would hold four polls if
  // that entry could still start the loop.
  走(game::毒雾::弥漫时长 + 0.1);
  靶子* t = 放靶子({0, 0});
  走(0.8);
  EXPECT_EQ(t->受击次数(), 0);
}

// ---- the gale -------------------------------------------------------------------------------------------

TEST_F(CombatWorld, GaleDriftsAt20TowardTargets50To100AwayKeptInTheBox) {
  // Starts close to the lower edge, so that targets picked downwards run into the limit of the
  // box.
  auto* gale = 投放<game::新罡风>(game::k罡风预制, {1000, 1390});
  for (int i = 0; i < 60 * 15; ++i) {
    const Vec2 before = gale->global_position();
    const auto target_before = gale->目标点;
    一帧();
    const Vec2 after = gale->global_position();
    // One frame is 1/60 s, so at speed 20 a step is at most a third of a unit; the small addend
    // absorbs float rounding.
    EXPECT_LE(before.distance_to(after), 20.f / 60.f + 1e-3f);
    // Looks only at frames in which a new target was picked, since the distance to an old one
    // shrinks as the gale nears it.
    if (gale->目标点 && gale->目标点 != target_before) {
      const Vec2 t = *gale->目标点;
      EXPECT_LE(t.y, game::新罡风::目标最下) << "never below the box near the lower map edge";
      EXPECT_GE(t.y, game::新罡风::目标最上);
      EXPECT_LE(t.x, game::新罡风::目标最右);
      EXPECT_GE(t.x, game::新罡风::目标最左);
      const float d = after.distance_to(t);
      // A target held at the lower limit may lie nearer than 50, so the distance is checked only
      // for those above it. The half unit of slack covers the step the gale may take in the same
      // frame.
      if (t.y < game::新罡风::目标最下) {
        EXPECT_GE(d, 50.f - 0.5f);
        EXPECT_LE(d, 100.f + 0.5f);
      }
    }
  }
}

TEST_F(CombatWorld, GalePicksANewTargetAfterFiveIdleSeconds) {
  auto* gale = 投放<game::新罡风>(game::k罡风预制, {0, 0});
  一帧();
  ASSERT_TRUE(gale->目标点);
  // Five seconds at speed 20 cover only 100 of the 1000 units, so a change of target can't come
  // from arriving. The idle time is zeroed with it so that the five seconds count from here.
  gale->目标点 = Vec2{0, 1000};  // out of reach in 5 s
  gale->空闲时间 = 0;
  走(4.9);
  EXPECT_EQ(*gale->目标点, (Vec2{0, 1000}));
  走(0.2);
  EXPECT_NE(*gale->目标点, (Vec2{0, 1000}));
  // At 5.1 s the count has restarted with the new pick and stands near 0.1.
  EXPECT_LT(gale->空闲时间, 0.2);
}

TEST_F(CombatWorld, GaleHitsFiftyOnEachEntryOnly) {
  auto* gale = 投放<game::新罡风>(game::k罡风预制, {0, 0});
  // Hits come from entries and not from the per-frame movement, so they go on while the drift is
  // off; a drifting gale could leave the target and meet it again by itself.
  gale->set_process(false);  // hold it still
  靶子* t = 放靶子({0, 0});
  走(1.0);
  EXPECT_EQ(t->总伤害(), 50) << "staying inside is not hit again";
  t->position = {300, 0};
  // Time outside for the exit to register; without it the return would not count as a new entry.
  走(0.1);
  t->position = {0, 0};
  走(0.1);
  EXPECT_EQ(t->总伤害(), 100) << "leaving and coming back is";
}

// ---- the tribulation cloud ------------------------------------------------------------------------------

TEST_F(CombatWorld, CloudLegsCoverAtMostSixtyAndANewLegStartsWhenBothTimersEnd) {
  auto* cloud = 投放<game::劫云>(game::k劫云预制, {0, 0});
  ASSERT_TRUE(cloud->正在移动);
  const Vec2 start = cloud->position;
  const Vec2 first_target = cloud->目标点;
  // Stops just short of the leg's end, so the distance is that of one leg; the next 0.1 s carries
  // the clock 0.05 s past it.
  走(game::劫云::一程时长 - 0.05);
  EXPECT_LE(start.distance_to(cloud->position), 60.f + 0.5f);
  走(0.1);
  // Both timers ended in one frame: the leg stopped first, then a new leg set off at once.
  EXPECT_TRUE(cloud->正在移动);
  EXPECT_NE(cloud->目标点, first_target);
}

TEST_F(CombatWorld, CloudStrikesTwiceAFifthOfASecondApartAndMovesThemWithIt) {
  auto* cloud = 投放<game::劫云>(game::k劫云预制, {0, 0});
  走(game::劫云::打击周期 + 0.02);
  ASSERT_EQ(数<game::劫云闪电>(cloud), 1u);
  EXPECT_EQ(cloud->劫云动画->current_animation(), "攻击时");
  auto* first = static_cast<game::劫云闪电*>(cloud->find_child("劫云闪电", false));
  ASSERT_NE(first, nullptr);
  // The strike is a child of the cloud and its position is relative to it, so it equals the
  // constant exactly even though the cloud has drifted meanwhile.
  EXPECT_EQ(first->position, game::劫云::第一击位置);
  走(0.2);
  EXPECT_GE(cloud->child_count(), 1u);
  bool second = false;
  // Searches by type and position, because the first strike may still be among the children and a
  // lookup by name could return that one.
  for (auto& c : cloud->children())
    if (auto* s = dynamic_cast<game::劫云闪电*>(c.get()); s && s->position == game::劫云::第二击位置) second = true;
  EXPECT_TRUE(second);
}

TEST_F(CombatWorld, CloudStrikeHitsWhatStandsUnderItOnce) {
  auto* cloud = 投放<game::劫云>(game::k劫云预制, {0, 0});
  cloud->set_process(false);
  // Offset by 8 to the side so that the second strike misses it. The wait runs 0.6 s past the
  // period, well beyond the second strike at 0.2 s, so a hit from that one would spoil the total.
  靶子* t = 放靶子(game::劫云::第一击位置 + Vec2{-8, 0});  // under the first strike only
  走(game::劫云::打击周期 + 0.6);
  EXPECT_EQ(t->总伤害(), game::劫云闪电::落雷伤害);
}

TEST_F(CombatWorld, CloudDestroyedAtOnceWithItsStrikesAndPaysNothing) {
  auto* cloud = 投放<game::劫云>(game::k劫云预制, {0, 0});
  // Both the cloud and its strike are watched through Refs, which turn empty when the node is
  // freed; the raw pointer must not be used after the blast.
  eng::Ref<game::劫云> ref(cloud);
  走(game::劫云::打击周期 + 0.05);
  ASSERT_EQ(数<game::劫云闪电>(cloud), 1u);
  eng::Ref<eng::Node> strike(cloud->find_child("劫云闪电", false));
  施法者* caster = 放施法者();
  施放(game::战斗物件种类::范围单伤, cloud->position, caster, 100);
  走(0.05);
  EXPECT_FALSE(ref) << "health spent: gone at once";
  EXPECT_FALSE(strike);
  ASSERT_EQ(caster->报告们.size(), 1u);
  // The kill is still reported by name, only with a value of 0, and within 0.05 s because no death
  // clip is awaited.
  EXPECT_EQ(caster->报告们[0].名, "劫云");
  EXPECT_EQ(caster->报告们[0].值, 0);
}

// ---- the save ---------------------------------------------------------------------------------------------

TEST_F(CombatWorld, ASaveKeepsHazardsAndNeverCombatObjectsAndALoadedOneStartsAfresh) {
  放靶子({500, 500});
  施放(game::战斗物件种类::练气01, {0, 0}, nullptr, 12, {}, {1, 0});
  施放(game::战斗物件种类::固定群伤, {100, 0});
  // Placed directly under the scene, the node that is packed and searched below.
  auto* blast = 投放<game::爆发危险>(game::k自爆金丹预制, {40, 40}, scene);
  blast->排除分组 = {"三号势力单位"};
  // Differs from the prefab's 50, so finding 33 after the load proves that the value came from the
  // save.
  blast->攻击力 = 33;
  靶子* t = 放靶子({40, 40});
  走(0.1);
  // The burst must have happened before packing, or the unburst state after the load would prove
  // nothing.
  ASSERT_TRUE(blast->已爆发);
  ASSERT_EQ(t->受击次数(), 1);

  // Through the world file's bytes, as a save and a load go.
  nlohmann::json packed = eng::pack_nodes(*scene);
  // Of the targets, the bolt, the group blast and the hazard, only the hazard is packed.
  ASSERT_EQ(packed.size(), 1u) << packed.dump();
  eng::WorldReadResult file = eng::decode_world(eng::encode_world(packed));
  ASSERT_TRUE(file.ok());
  // The old scene's pointers, such as the blast and its target, are not used from here on.
  新场景();
  eng::UnpackResult r = eng::unpack_nodes(*scene, file.payload);
  ASSERT_EQ(r.restored, 1) << packed.dump() << (r.problems.empty() ? "" : r.problems[0]);
  auto* loaded = dynamic_cast<game::爆发危险*>(scene->find_child("自爆金丹"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->已爆发);
  EXPECT_EQ(loaded->攻击力, 33);
  EXPECT_EQ(loaded->排除分组, (std::vector<std::string>{"三号势力单位"}));
  EXPECT_TRUE(loaded->动画->is_playing());
  // The loaded hazard must burst a second time, with the restored damage and spared group: 0 hits
  // for the one, 33 for the other.
  靶子* spared = 放靶子({40, 40});
  spared->add_to_group("三号势力单位");
  靶子* hit = 放靶子({42, 40});
  走(0.1);
  EXPECT_EQ(spared->受击次数(), 0);
  EXPECT_EQ(hit->总伤害(), 33);
}

}  // namespace
}  // namespace combat_test
