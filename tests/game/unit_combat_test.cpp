// A cultivator in a fight: whom it targets, where it stops and casts, the blow it takes, how it dies,
// what a kill pays, and the self-destruct of a brave 金丹.

#include "art/sounds.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/services.h"
#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

using game::Unit;
using game::状态组;

// Stands for the self-destruct blast, so a test sees whether a dying unit left one.
class 自爆记录 : public eng::Node2D, public game::CombatObject {
 public:
  自爆记录() : Node2D("自爆金丹") {}
};
// SelfDestruct registers 自爆记录 under this key. It has to match the key a dying unit asks for, or
// the test would find no blast among the scene's children.
constexpr const char* k自爆键 = "红色/普通修士功能性节点/自爆金丹";

// Units standing still (站定的修士), born, with nothing around them.
class Fight : public UnitWorld {};

// ---- where the unit stops ---------------------------------------------------------------------------

struct 距离案例 {
  // Becomes the suffix of the test's name, so it must be unique and made of plain letters and
  // digits.
  const char* 名;
  float 距离;
  bool 施法;
};
class StopDistance : public Fight, public ::testing::WithParamInterface<距离案例> {};

TEST_P(StopDistance, CastsOnlyStrictlyInsideTheRange) {
  Unit* u = 站定的修士();
  木人* d = 放木人({GetParam().距离, 0});
  u->目标单位 = d;
  u->附近敌人存在 = true;
  // Far enough in the past that the wait between casts can't be what holds the unit back; only the
  // distance decides.
  u->上次发射时间 = -10;
  // A path to walk makes both outcomes visible: a cast must empty it, and without a cast the unit
  // must keep moving.
  u->路径 = {{300, 0}, {400, 0}};
  u->路径索引 = 0;
  const double before = u->上次发射时间;
  u->核心移动(1.0 / 60);
  if (GetParam().施法) {
    // 核心移动 is called directly and the tree does not step, so the cast carries the tree's present
    // time.
    EXPECT_DOUBLE_EQ(u->上次发射时间, tree->time());
    EXPECT_EQ(爆炸数(), 1u);
    EXPECT_TRUE(u->路径.empty());
    EXPECT_EQ(u->当前状态, 状态组::待机);
    EXPECT_EQ(u->攻击目标.get(), d);
  } else {
    EXPECT_DOUBLE_EQ(u->上次发射时间, before);
    EXPECT_EQ(爆炸数(), 0u);
    EXPECT_EQ(u->当前状态, 状态组::移动) << "it walks on";
  }
}

// The limit itself is outside: at 90.0 the unit walks on, at 89.9 it casts.
INSTANTIATE_TEST_SUITE_P(Range, StopDistance,
                         ::testing::Values(距离案例{"Exactly90", 90.0f, false}, 距离案例{"Below90", 89.9f, true}),
                         [](const auto& i) { return std::string(i.param.名); });

TEST_F(Fight, CastsAtMostEveryTwoSeconds) {
  Unit* u = 站定的修士();
  放木人({50, 0});
  std::vector<double> casts;
  double last = u->上次发射时间;
  for (int i = 0; i < 60 * 9; ++i) {
    tree->step(1.0 / 60);
    // A change of the last cast time is what counts as a cast here, so the loop needs no hook into
    // the unit.
    if (u->上次发射时间 != last) {
      last = u->上次发射时间;
      casts.push_back(last);
    }
  }
  // Four casts two seconds apart span six seconds, which leaves three of the nine for the first
  // one to start. The assertion also keeps the loop below from passing on an empty list.
  ASSERT_GE(casts.size(), 4u);
  for (size_t i = 1; i < casts.size(); ++i) EXPECT_GE(casts[i] - casts[i - 1], 2.0 - 1e-9);
}

TEST_F(Fight, ItsBlastKillsAndThePurseGrowsByAQuarter) {
  Unit* u = 站定的修士();
  木人* d = 放木人({40, 0}, 5, 10);
  走(3.0);
  EXPECT_EQ(d->受击次数, 1);
  // The purse starts at 10, and a quarter of the victim's 10 stones, rounded down, adds 2.
  EXPECT_EQ(u->总灵石, 12);
  EXPECT_EQ(u->日志记录数组.back(), "[仙历第1年] 击败敌人 木人 获得2块灵石");
}

// ---- the reward ------------------------------------------------------------------------------------------

struct 奖赏案例 {
  int64_t 灵石;
  int64_t 得;
};
class KillReward : public Fight, public ::testing::WithParamInterface<奖赏案例> {};

TEST_P(KillReward, AQuarterRoundedDownAndAlwaysALine) {
  Unit* u = 站定的修士();
  u->目标单位 = 放木人({30, 0});
  // Set only so that the check below can see the kill clear the errand.
  u->寻路建筑 = "一号势力建筑建筑1号";
  u->_on_炸弹_敌人被击败("赵钱孙", GetParam().灵石);
  EXPECT_EQ(u->总灵石, 10 + GetParam().得);
  EXPECT_EQ(u->日志记录数组.back(), "[仙历第1年] 击败敌人 赵钱孙 获得" + std::to_string(GetParam().得) + "块灵石");
  EXPECT_FALSE(u->目标单位.get());
  EXPECT_EQ(u->寻路建筑, "");
  EXPECT_EQ(u->当前状态, 状态组::攻击结束);
}

INSTANTIATE_TEST_SUITE_P(Stones, KillReward, ::testing::Values(奖赏案例{10, 2}, 奖赏案例{3, 0}, 奖赏案例{0, 0}));

// ---- the blow -----------------------------------------------------------------------------------------------

TEST_F(Fight, KillingBlowAnswersOnlyAfterTheDeathClip) {
  Unit* u = 站定的修士();
  u->add_to_group("一号势力单位");
  // The reference tells whether the unit still exists; the raw pointer can't be asked once the
  // unit has been freed.
  const eng::Ref<Unit> ref(u);
  const int count = lan->当前全局单位数量;
  // 75 is the whole health of a newborn, so a blow that lands exactly on zero already kills.
  eng::Task<bool> answer = u->take_damage(75, nullptr);
  // Out of the grid and every group at the moment of the hit, counted out once.
  EXPECT_FALSE(answer.done());
  EXPECT_FALSE(lan->spatial_grid.listed_cell(u).has_value());
  EXPECT_TRUE(u->groups().empty());
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
  int frames = 0;
  // The limit of 300 frames, five seconds, turns an answer that never comes into a failure instead
  // of an endless loop.
  while (!answer.done() && frames < 300) {
    EXPECT_TRUE(ref.alive()) << "the unit is there while its death clip plays";
    tree->step(1.0 / 60);
    ++frames;
  }
  ASSERT_TRUE(answer.done());
  EXPECT_FALSE(answer.result());
  // The clip of 0.8 seconds is 48 frames; one frame of slack covers the step on which it ends.
  EXPECT_GE(frames, static_cast<int>(0.8 * 60) - 1) << "the answer waited for the clip";
  // The answer comes before the unit is freed, so one more step is needed before the reference
  // goes empty.
  tree->step(1.0 / 60);
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
}

TEST_F(Fight, AStruckCultivatorIsHeard) {
  Unit* u = 站定的修士();
  auto* sink = dynamic_cast<eng::SilentAudio*>(&eng::audio());
  ASSERT_NE(sink, nullptr);
  const int64_t before = sink->plays[int(eng::Bus::Effects)];
  u->take_damage(1, nullptr);
  EXPECT_EQ(sink->plays[int(eng::Bus::Effects)], before + 1);
  EXPECT_EQ(sink->last_clip, art::kSoundHit);
  EXPECT_EQ(u->受击音效次数, 1);
}

TEST_F(Fight, BlowOnTheDeadAnswersFalseAtOnceAndChangesNothing) {
  Unit* u = 站定的修士();
  // Health is set directly, without a death, so this exercises the check on health alone: no
  // sound, no wait and no further loss.
  u->血量 = 0;
  eng::Task<bool> answer = u->take_damage(10, nullptr);
  ASSERT_TRUE(answer.done());
  EXPECT_FALSE(answer.result());
  EXPECT_EQ(u->受击音效次数, 0);
  EXPECT_DOUBLE_EQ(u->血量, 0);
}

TEST_F(Fight, OldAgeThenABlowCountsTheUnitOutOnce) {
  Unit* u = 站定的修士();
  const int count = lan->当前全局单位数量;
  // At the limit already, so the next spending of life kills it.
  u->寿命 = u->寿命上限;
  u->消耗寿命();
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
  EXPECT_FALSE(lan->spatial_grid.listed_cell(u).has_value());
  EXPECT_TRUE(u->is_in_group("全局单位")) << "death without a blow keeps the groups";
  // Short enough that the death clip is still playing, so the unit is there to receive the blow
  // and the second death.
  走(0.2);
  u->take_damage(500, nullptr);
  u->单位阵亡();  // a second death of age is no death at all
  走(2);
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
}

TEST_F(Fight, PushGoesAwayFromTheAttackerOncePerPush) {
  Unit* u = 站定的修士();
  木人* from = 放木人({-20, 0});
  u->take_damage(1, from);
  EXPECT_TRUE(u->正在被击退);
  EXPECT_EQ(u->当前状态, 状态组::被击退);
  u->take_damage(1, from);  // within the push: damage only
  走(0.4);
  EXPECT_FALSE(u->正在被击退);
  // The attacker stands to the left, so one push carries the unit about 4 to the right. A second
  // push from the second blow would take it further.
  EXPECT_NEAR(u->position.x, 4.0f, 0.05f);
  EXPECT_NEAR(u->position.y, 0.0f, 0.05f);
  // Both blows cost health, 75 down to 73, though only the first one pushes.
  EXPECT_DOUBLE_EQ(u->血量, 73);
  EXPECT_EQ(u->受击音效次数, 2);
  EXPECT_EQ(u->modulate, (eng::Color{1, 1, 1, 1})) << "the tint has faded back";
}

TEST_F(Fight, BlastOnTheUnitsOwnPointPushesNowhere) {
  Unit* u = 站定的修士({10, 10});
  // With both on one point there is no direction to push along, and the position must stay a valid
  // number.
  木人* on = 放木人({10, 10});
  u->take_damage(1, on);
  走(0.3);
  EXPECT_FLOAT_EQ(u->position.x, 10);
  EXPECT_FLOAT_EQ(u->position.y, 10);
}

TEST_F(Fight, DyingUnitIsNotListedAgainByItsOwnSteps) {
  Unit* u = 站定的修士();
  u->路径 = {{0, 0}, {200, 0}};
  // Aims the unit at the second point, so it really moves while dying; moving is what could file
  // it in the grid again.
  u->路径索引 = 1;
  u->单位阵亡();
  // Half a second, less than the death clip, so the pointer stays valid throughout the loop.
  for (int i = 0; i < 30; ++i) {
    tree->step(1.0 / 60);
    EXPECT_FALSE(lan->spatial_grid.listed_cell(u).has_value());
  }
  EXPECT_GT(u->position.x, 1.0f) << "it still walks meanwhile";
}

// ---- the self-destruct --------------------------------------------------------------------------------------

struct 自爆案例 {
  const char* 名;
  std::string 性格, 境界;
  // Chooses between death by take_damage and death by calling 单位阵亡 directly.
  bool 被击杀;
  bool 留下;
};
class SelfDestruct : public Fight, public ::testing::WithParamInterface<自爆案例> {};

TEST_P(SelfDestruct, OnlyABraveGoldenCoreKilledByABlow) {
  eng::PrefabRegistry::instance().add(k自爆键, [] { return std::make_unique<自爆记录>(); });
  Unit* u = 站定的修士({33, 44});
  u->add_to_group("三号势力单位");
  // Reads the faction from the group just joined; the blast's excluded groups checked below come
  // from it.
  u->检查所属势力();
  u->性格 = GetParam().性格;
  u->当前境界 = GetParam().境界;
  if (GetParam().被击杀) u->take_damage(1000, nullptr);
  else u->单位阵亡();
  std::vector<自爆记录*> left;
  for (auto& c : scene->children())
    if (auto* b = dynamic_cast<自爆记录*>(c.get())) left.push_back(b);
  ASSERT_EQ(left.size(), GetParam().留下 ? 1u : 0u);
  if (!left.empty()) {
    EXPECT_TRUE(left[0]->has_mark(eng::kDynamicMark));
    // The blast spares the units and the buildings of the dead one's own faction.
    EXPECT_EQ(left[0]->排除分组, (std::vector<std::string>{"三号势力单位", "三号势力建筑"}));
    EXPECT_FLOAT_EQ(left[0]->position.x, 33);
    EXPECT_FLOAT_EQ(left[0]->position.y, 44);
  }
}

// The first row meets every condition, and each of the others breaks just one: the blow, the
// personality or the realm.
INSTANTIATE_TEST_SUITE_P(Cases, SelfDestruct,
                         ::testing::Values(自爆案例{"BraveGoldenBlow", "勇敢", "金丹", true, true},
                                           自爆案例{"BraveGoldenOldAge", "勇敢", "金丹", false, false},
                                           自爆案例{"CautiousGoldenBlow", "谨慎", "金丹", true, false},
                                           自爆案例{"BraveFoundationBlow", "勇敢", "筑基", true, false}),
                         [](const auto& i) { return std::string(i.param.名); });

// ---- whom it targets ----------------------------------------------------------------------------------------

struct 敌友案例 {
  const char* 名;
  std::vector<std::string> 分组;
  bool 开战;  // the unit's sect is at war with faction three
  bool 是敌人;
};
class EnemyRule : public Fight, public ::testing::WithParamInterface<敌友案例> {};

TEST_P(EnemyRule, MonstersGiftsChestsAndWarsArePrey) {
  Unit* u = 站定的修士();
  木人* other = 放木人({30, 0});
  // The dummy is born as a monster. Without this it would be prey in every row, whatever groups
  // the row gives it.
  other->remove_from_group("全局敌人");
  for (auto& g : GetParam().分组) other->add_to_group(g);
  if (GetParam().开战) u->被势力宣战(3, "三号势力单位");
  u->find_target();
  EXPECT_EQ(u->附近敌人存在, GetParam().是敌人);
  EXPECT_EQ(u->目标单位.get() == other, GetParam().是敌人);
  u->被势力和谈(3, "");
  u->find_target();
  // Peace ends only the hostility that war brought; monsters and chests stay prey. The size is
  // tested first so that an empty list is never indexed.
  const bool still = GetParam().分组.size() && (GetParam().分组[0] == "全局敌人" || GetParam().分组[0] == "宝箱");
  EXPECT_EQ(u->附近敌人存在, still);
}

// The rogue row is at war with faction three and still finds no enemy, because its dummy carries
// no group of that faction.
INSTANTIATE_TEST_SUITE_P(
    Groups, EnemyRule,
    ::testing::Values(敌友案例{"Monster", {"全局敌人"}, false, true}, 敌友案例{"GiftChest", {"宝箱"}, false, true},
                      敌友案例{"FactionAtWar", {"三号势力单位"}, true, true},
                      敌友案例{"BuildingAtWar", {"三号势力建筑"}, true, true},
                      敌友案例{"FactionAtPeace", {"三号势力单位"}, false, false},
                      敌友案例{"Rogue", {"散修", "全局好人"}, true, false}),
    [](const auto& i) { return std::string(i.param.名); });

TEST_F(Fight, NearestEnemyWinsAndTheFirstListedBreaksATie) {
  Unit* u = 站定的修士();
  // Inside the search radius of 250 but twice as far as the other two, so it loses on distance
  // while they tie at 60.
  木人* far = 放木人({0, 120});
  木人* near_a = 放木人({60, 0});
  木人* near_b = 放木人({-60, 0});
  (void)far;
  u->find_target();
  // Column by column from the left: the one at x = -60 is listed first.
  EXPECT_EQ(u->目标单位.get(), near_b);
  (void)near_a;
}

TEST_F(Fight, EnemyAtExactlyTheSearchRadiusEndsTheErrandButIsNoTarget) {
  Unit* u = 站定的修士();
  // Exactly on the radius: this counts as near enough to drop the errand, but a target must be
  // strictly closer.
  放木人({250, 0});
  u->寻路建筑 = "一号势力建筑建筑1号";
  u->find_target();
  EXPECT_FALSE(u->目标单位.get());
  EXPECT_FALSE(u->附近敌人存在);
  EXPECT_EQ(u->寻路建筑, "");
}

TEST_F(Fight, ZeroSearchRadiusFindsNothing) {
  Unit* u = 站定的修士();
  放木人({3, 0});
  u->搜索半径 = 0;
  u->find_target();
  EXPECT_FALSE(u->目标单位.get());
}

// ---- seen and unseen ----------------------------------------------------------------------------------------

// A death clip is awaited by the routine that frees the unit: off screen its fade waits, its end does
// not, so the unseen unit goes on the very frame the seen one does.
TEST_F(Fight, AnUnseenUnitsDeathClipEndsOnTheFrameASeenOnesDoes) {
  auto* camera = scene->make_child<eng::Camera2D>("相机");
  camera->viewport_size = {400, 300};
  camera->make_current();
  // One unit at the camera and one well outside its 400 by 300 view; in all else they are treated
  // alike.
  Unit* seen = 站定的修士({0, 0});
  Unit* unseen = 站定的修士({500, 500});
  for (Unit* u : {seen, unseen}) 安静(u);
  auto* seen_body = dynamic_cast<eng::CanvasItem*>(seen->find_child("角色图包", false));
  auto* unseen_body = dynamic_cast<eng::CanvasItem*>(unseen->find_child("角色图包", false));
  ASSERT_TRUE(seen_body && unseen_body);
  const eng::Ref<Unit> a(seen), b(unseen);
  seen->单位阵亡();
  unseen->单位阵亡();
  int frame = 0;
  for (; frame < 240 && (a.get() || b.get()); ++frame) {
    tree->step(1.0 / 60);
    // Compared on every frame, so a difference of a single frame between the two deaths stops the
    // test.
    ASSERT_EQ(a.get() == nullptr, b.get() == nullptr) << "frame " << frame;
    // About a third of a second in, when the clip is under way and both bodies still exist to be
    // read.
    if (frame == 20) {
      EXPECT_LT(seen_body->modulate.a, 1.0f) << "the seen one fades";
      EXPECT_FLOAT_EQ(unseen_body->modulate.a, 1.0f) << "nobody sees the other fade";
    }
  }
  EXPECT_FALSE(a.get());
  EXPECT_GT(frame, 40) << "both played the whole clip";
}

}  // namespace
}  // namespace unit_test
