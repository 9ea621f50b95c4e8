// The staff layer: a shot that leaves the caster's own hand and flies straight at the target, hitting
// the first body on its way that it does not spare; its cooldown, its pose, the staff shots' prefabs,
// and the gift a shot breaks on its way.

#include <cmath>

#include "game/combat/blasts.h"
#include "game/combat/prefabs.h"
#include "game/units/schools/ranged_magic.h"
#include "game/units/staff_layer.h"
#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

using game::Unit;
using game::状态组;
using game::战斗物件;

// Shots are fired by a direct call and then followed by stepping the world, so a test decides when
// a shot starts and how long it flies.
class Staff : public UnitWorld {
 protected:
  void SetUp() override {
    UnitWorld::SetUp();
    game::注册远程法修预制体();
    game::注册战斗物件预制体();
  }
  // A born staff cultivator of faction one, standing still at `at` with its timers stopped.
  Unit* 法修(Vec2 at = {0, 0}) {
    Unit* u = 放置(at, {"一号势力单位", "全局好人", "全局单位"}, game::k03号远程法修预制);
    等待出生(u);
    // Left running, these timers could change the target, the state or the attributes in the
    // middle of a test.
    for (eng::Timer* t : {u->节点.确认组, u->节点.随机行为, u->节点.元婴化神攻击逻辑, u->节点.寿命消耗,
                          u->节点.扩大检测敌人范围, u->节点.初始化属性})
      t->stop();
    // These two names become the shot's 排除分组, the groups it flies through, so they must be set
    // before anything is fired.
    u->炸弹单位当前势力单位 = "一号势力单位";
    u->炸弹单位当前势力建筑 = "一号势力建筑";
    u->路径.clear();
    u->velocity = {};
    u->position = at;
    // The position was just written by hand, so the collision rectangle has to be brought up to
    // date with it.
    u->更新碰撞矩形();
    return u;
  }
  // Finds the shots among the spawner's children and leaves out those already queued for deletion.
  // The pointers are not owning, so they should be read before the world steps on.
  std::vector<战斗物件*> 飞弹() const {
    std::vector<战斗物件*> out;
    for (auto& c : spawner->children())
      if (auto* s = dynamic_cast<战斗物件*>(c.get()); s && !s->is_queued_for_deletion()) out.push_back(s);
    return out;
  }
  // Fires once now at `target` (cooldown over), as the step does when the target is in range.
  void 射(Unit* u, eng::Node2D* target) {
    u->目标单位 = target;
    u->附近敌人存在 = true;
    // Far enough back that the cooldown of two seconds is over even at world time 0.
    u->上次发射时间 = -100;
    u->发射攻击();
  }
};

TEST_F(Staff, TheSchoolFightsWithTheStaffLayer) {
  Unit* u = 法修();
  // Addresses are compared: the profile must hand out the very object that 法杖() returns, not an
  // equal one.
  EXPECT_EQ(&u->档案().攻击形式(), &game::法杖());
  EXPECT_DOUBLE_EQ(u->攻击范围, 80);
  EXPECT_EQ(u->武器路径, "一次性伤害场景/远程伤害1/未定17");
  EXPECT_TRUE(u->武器槽) << "the start staff's shot is loaded at start-up";
}

// ---- the cooldown -----------------------------------------------------------------------------------------

struct 间隔案例 {
  const char* 名;
  double 间隔;
  bool 发射;
};
class ShotSpacing : public Staff, public ::testing::WithParamInterface<间隔案例> {};

TEST_P(ShotSpacing, FiresOnlyOnceTwoSecondsHavePassed) {
  Unit* u = 法修();
  木人* d = 放木人({40, 0});
  while (tree->time() < 1.5) tree->step(1.0 / 60);  // between 1 and 4 s, where now - 2 is exact
  u->目标单位 = d;
  u->附近敌人存在 = true;
  // Starting from 移动 makes both outcomes visible, since firing ends in 攻击 and a refusal in 待机.
  u->更新单位状态(状态组::移动);
  const double now = tree->time();
  // Places the last shot exactly the case's interval in the past. An interval of 2.0 already
  // fires, so the limit is inclusive.
  u->上次发射时间 = now - GetParam().间隔;
  u->发射攻击();
  if (GetParam().发射) {
    EXPECT_DOUBLE_EQ(u->上次发射时间, now);
    EXPECT_EQ(飞弹().size(), 1u);
    EXPECT_EQ(u->当前状态, 状态组::攻击);
    EXPECT_EQ(u->攻击目标.get(), d);
  } else {
    // A refused call leaves the time alone; otherwise repeated calls would keep pushing the next
    // shot away.
    EXPECT_DOUBLE_EQ(u->上次发射时间, now - GetParam().间隔);
    EXPECT_TRUE(飞弹().empty());
    EXPECT_EQ(u->当前状态, 状态组::待机) << "a call while the staff cools only idles";
  }
}

INSTANTIATE_TEST_SUITE_P(Cooldown, ShotSpacing,
                         ::testing::Values(间隔案例{"OnePointNine", 1.9, false}, 间隔案例{"ExactlyTwo", 2.0, true},
                                           间隔案例{"Longer", 5.0, true}),
                         [](const auto& i) { return std::string(i.param.名); });

TEST_F(Staff, InAFightItShootsEveryTwoSecondsFromEightyUnits) {
  Unit* u = 法修();
  放木人({79, 0});
  std::vector<double> shots;
  double last = u->上次发射时间;
  for (int i = 0; i < 60 * 9; ++i) {
    tree->step(1.0 / 60);
    // The time of the last shot changes only when one is fired, so every change marks a shot.
    if (u->上次发射时间 != last) shots.push_back(last = u->上次发射时间);
  }
  ASSERT_GE(shots.size(), 4u);
  // The cooldown is looked at once per step, so a shot may come up to one frame of 1/60 s late.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 2.0, 1.0 / 60 + 1e-9);
}

TEST_F(Staff, ATargetAtEightyIsOutOfRange) {
  Unit* u = 法修();
  木人* d = 放木人({80, 0});
  u->目标单位 = d;
  u->附近敌人存在 = true;
  // The cooldown is out of the way, so distance alone holds the shot back. The limit is exclusive:
  // the dummy at 79 in the test above is shot at, this one at 80 is not.
  u->上次发射时间 = -100;
  u->核心移动(1.0 / 60);
  EXPECT_TRUE(飞弹().empty());
}

// ---- the shot ---------------------------------------------------------------------------------------------

TEST_F(Staff, TheShotLeavesTheCasterAndFliesAtTwoHundredTowardTheTarget) {
  Unit* u = 法修({10, 20});
  // The offset (30, 40) has length 50, which gives the direction (0.6, 0.8) checked below.
  木人* d = 放木人({10 + 30, 20 + 40}, 1000);
  射(u, d);
  ASSERT_EQ(飞弹().size(), 1u);
  战斗物件* s = 飞弹()[0];
  EXPECT_EQ(s->position, (Vec2{10, 20})) << "made in the caster's own hand";
  EXPECT_NEAR(s->direction.x, 0.6, 1e-6);
  EXPECT_NEAR(s->direction.y, 0.8, 1e-6);
  EXPECT_NEAR(s->direction.length(), 1.0, 1e-6);
  EXPECT_EQ(s->排除分组, (std::vector<std::string>{"一号势力单位", "一号势力建筑"}));
  EXPECT_EQ(s->发射单位.get(), u);
  EXPECT_FALSE(s->has_mark(eng::kDynamicMark)) << "shots are never saved";
  const Vec2 from = s->position;
  tree->step(0.1);
  // 200 units a second for 0.1 s makes 20, well short of the target 50 away, so the shot is still
  // in flight.
  EXPECT_NEAR(s->position.distance_to(from), 20.0, 1e-3);
}

TEST_F(Staff, AShotAtATargetOnTheCastersSpotStaysPut) {
  Unit* u = 法修();
  木人* d = 放木人({0, 0});
  射(u, d);
  ASSERT_EQ(飞弹().size(), 1u);
  // With no distance there is no direction to normalize; the zero vector keeps the shot where it
  // was made.
  EXPECT_EQ(飞弹()[0]->direction, (Vec2{0, 0}));
}

TEST_F(Staff, AShotCarriesTheAttackOfItsMoment) {
  Unit* u = 法修();
  木人* d = 放木人({60, 0}, 1000);
  u->攻击力 = 12;
  射(u, d);
  // Raised while the shot is under way: the hit must still do 12, so the damage is fixed at firing
  // and not read from the caster on impact.
  u->攻击力 = 500;
  走(1.0);
  EXPECT_EQ(d->受击次数, 1);
  EXPECT_DOUBLE_EQ(d->血量, 1000 - 12);
}

TEST_F(Staff, ItRemembersWhatItsTargetCarried) {
  Unit* u = 法修();
  射(u, 放木人({60, 0}, 1000, 88));
  EXPECT_EQ(u->金丹up敌方总灵石, 88);
  射(u, 放木人({0, 60}, 1000, 0));
  EXPECT_EQ(u->金丹up敌方总灵石, 88) << "a target with an empty purse leaves the value";
}

// Who stands between the caster and its target: its own sect is passed through, anyone else is hit.
struct 旁人案例 {
  const char* 名;
  const char* 组;
  bool 旁人中弹;
};
class Bystander : public Staff, public ::testing::WithParamInterface<旁人案例> {};

TEST_P(Bystander, TheFirstBodyOnTheLineThatIsNotSparedTakesTheHit) {
  Unit* u = 法修();
  木人* target = 放木人({70, 0}, 1000);
  // Halfway along the line to the target, so the shot reaches this body first.
  木人* by = 放木人({35, 0}, 1000);
  by->add_to_group(GetParam().组);
  射(u, target);
  走(1.0);
  EXPECT_EQ(by->受击次数, GetParam().旁人中弹 ? 1 : 0);
  // One shot makes one hit: when the bystander takes it, nothing is left for the target behind.
  EXPECT_EQ(target->受击次数, GetParam().旁人中弹 ? 0 : 1);
}

// The last row shows that only the caster's own groups are spared. Another sect is hit even though
// it was not the target.
INSTANTIATE_TEST_SUITE_P(OnTheLine, Bystander,
                         ::testing::Values(旁人案例{"OwnSect", "一号势力单位", false},
                                           旁人案例{"OwnBuilding", "一号势力建筑", false},
                                           旁人案例{"SectAtPeace", "二号势力单位", true}),
                         [](const auto& i) { return std::string(i.param.名); });

TEST_F(Staff, TheShotNeverHitsItsCaster) {
  Unit* u = 法修();
  const double hp = u->血量;
  木人* d = 放木人({60, 0}, 1000);
  // The shot starts on the caster's own spot, so the two overlap at the beginning of the flight.
  射(u, d);
  走(1.0);
  EXPECT_DOUBLE_EQ(u->血量, hp);
  EXPECT_EQ(d->受击次数, 1);
}

TEST_F(Staff, AKillPaysAQuarterAndEndsTheAttack) {
  Unit* u = 法修();
  const int64_t purse = u->总灵石;
  射(u, 放木人({50, 0}, 5, 40));
  走(1.5);
  // A quarter of the dummy's 40 stones is 10.
  EXPECT_EQ(u->总灵石, purse + 10);
  EXPECT_EQ(u->日志记录数组.back(), "[仙历第1年] 击败敌人 木人 获得10块灵石");
  EXPECT_FALSE(u->目标单位.get());
}

TEST_F(Staff, ALoadedCultivatorFiresAsSoonAsItHasATarget) {
  Unit* u = 法修();
  走(2.0);
  射(u, 放木人({300, 300}, 1000));  // a shot just now: the cooldown would still run
  u->上次发射时间 = tree->time();
  走(0.5);
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  // Zero counts as long ago once the world clock has reached two seconds, so the cooldown does not
  // hold back the first shot after a load.
  EXPECT_DOUBLE_EQ(back->上次发射时间, 0.0) << "the time of the last shot is not saved";
  等待出生(back);
  EXPECT_TRUE(back->武器槽) << "the shot comes back from the saved path";
  // Placed relative to the reloaded unit, which keeps the distance at 40 wherever it stands now.
  back->目标单位 = 放木人(back->position + Vec2{40, 0}, 1000);
  back->附近敌人存在 = true;
  back->发射攻击();
  EXPECT_EQ(飞弹().size(), 1u);
}

// ---- the pose -----------------------------------------------------------------------------------------------

TEST_F(Staff, ThePosePlaysTheStaffsCastEvenWithoutTheBodysIdleClip) {
  Unit* u = 法修();
  // An animation player without clips takes the body's place, so the weapon's cast cannot depend
  // on a body clip being there.
  u->节点.角色动画 = u->make_child<eng::AnimationPlayer>("无片段");
  u->当前朝向 = 2;
  // Idle comes first so that the next call is a real change of state.
  u->更新单位状态(状态组::待机);
  u->更新单位状态(状态组::攻击);
  EXPECT_EQ(u->节点.武器动画->current_animation(), "武器攻击左动画");
  EXPECT_TRUE(u->节点.攻击时->visible);
}

TEST_F(Staff, TheCoresPoseNeedsTheBodysIdleClip) {
  // The fixture's default cultivator, not a staff one, under the same conditions as above: here
  // the missing body clip keeps the weapon from playing.
  Unit* u = 放置({0, 0});
  等待出生(u);
  u->节点.角色动画 = u->make_child<eng::AnimationPlayer>("无片段");
  u->更新单位状态(状态组::待机);
  u->更新单位状态(状态组::攻击);
  EXPECT_NE(u->节点.武器动画->current_animation(), "武器攻击右动画");
}

// ---- the gift a shot breaks ---------------------------------------------------------------------------------

// A gift that breaks at the first hit and tells no name, as every pickup does.
class 礼物 : public 木人 {
 public:
  // One point of health, so any hit breaks it. With the name cleared, the group is what tells
  // which gift it was.
  explicit 礼物(std::string_view group) : 木人(1) {
    角色名.clear();
    add_to_group(group);
  }
};

TEST_F(Staff, AGiftBrokenOnTheWayGivesItsOwnEffect) {
  Unit* u = 法修();
  auto* aimed = spawner->add_child(std::make_unique<礼物>("聚气丹"));
  aimed->position = {70, 0};
  // Stands halfway to the gift aimed at. The effect has to follow the object that broke, not 目标单位,
  // and the two pills differ so that a mix-up would show.
  auto* broken = spawner->add_child(std::make_unique<礼物>("破阶丹"));
  broken->position = {35, 0};
  const int64_t cult = u->修为;
  射(u, aimed);
  走(1.5);
  EXPECT_EQ(broken->受击次数, 1);
  EXPECT_EQ(aimed->受击次数, 0);
  EXPECT_EQ(u->破阶丹加成, 4) << "the broken pill's effect";
  EXPECT_EQ(u->修为, cult) << "not the effect of the pill it was aimed at";
  EXPECT_FALSE(u->击毁对象.get()) << "forgotten once the report is handled";
}

// ---- the staff shots' prefabs ---------------------------------------------------------------------------------

TEST_F(Staff, EveryStaffShotIsATravellingObjectOfItsKind) {
  for (const game::法杖飞弹项& e : game::法杖飞弹表) {
    const std::string key = game::法杖飞弹预制键(e.名);
    // The lookup returns a pointer into the table itself, so the loop must go by reference; a copy
    // would have another address.
    ASSERT_EQ(game::查找法杖飞弹(key), &e) << key;
    auto n = eng::instantiate(key);
    auto* s = dynamic_cast<战斗物件*>(n.get());
    ASSERT_TRUE(s) << key;
    EXPECT_TRUE(s->会移动) << key;
    EXPECT_EQ(s->name(), game::种类名(e.种类)) << key;
  }
  // A key from another folder and an unknown name in the right folder both give a null pointer.
  EXPECT_EQ(game::查找法杖飞弹("一次性伤害场景/远程伤害2/范围1"), nullptr);
  EXPECT_EQ(game::查找法杖飞弹("一次性伤害场景/远程伤害1/未定99"), nullptr);
}

TEST_F(Staff, AnAreaShotReportsEachOfItsKillsOnce) {
  Unit* u = 法修();
  u->武器路径 = game::法杖飞弹预制键("未定15");  // 玄雷子: the area kind of the 筑基 staves
  // Writing the path does not load the shot, so the factory is replaced as well. The lambda keeps
  // its own copy of the key.
  u->武器槽 = [key = u->武器路径] { return eng::instantiate(key); };
  u->攻击力 = 50;
  // All three stand within 4 units of the line of flight, and an attack of 50 kills each of them
  // at one blow.
  for (float y : {-4.f, 0.f, 4.f}) 放木人({40, y}, 10, 8);
  const int64_t purse = u->总灵石;
  射(u, 放木人({70, 0}, 1000));
  走(2.0);
  // Each kill pays 8 / 4 = 2, so three make 6. A kill reported twice would push the sum higher;
  // the target with 1000 health survives and pays nothing.
  EXPECT_EQ(u->总灵石, purse + 3 * 2);
}

}  // namespace
}  // namespace unit_test
