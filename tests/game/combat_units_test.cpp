// The combat objects meeting real cultivators: a unit's own book blast pays it for a kill, and a blast
// that kills a cultivator hears of it only after the victim's death clip, while it still stands.

#include "tests/game/combat_world.h"
#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

class CombatWithUnits : public UnitWorld {
 protected:
  void SetUp() override {
    UnitWorld::SetUp();
    game::注册战斗物件预制体();  // the books' own blasts in place of the stand-ins
  }
};

TEST_F(CombatWithUnits, TheStartBookBlastKillsAndThePurseGrowsByAQuarter) {
  game::Unit* u = 站定的修士({0, 0});
  ASSERT_EQ(u->武器路径, game::范围爆破预制键(1));
  木人* d = 放木人({40, 0}, 5, 10);
  走(3.0);
  EXPECT_EQ(d->受击次数, 1);
  EXPECT_EQ(u->总灵石, 12);
  EXPECT_EQ(u->日志记录数组.back(), "[仙历第1年] 击败敌人 木人 获得2块灵石");
}

struct 书案例 {
  int 编号;
  bool 报修为;
};
class BookBlastOnACultivator : public CombatWithUnits, public ::testing::WithParamInterface<书案例> {};

TEST_P(BookBlastOnACultivator, ReportsTheKillAfterTheDeathClipWhileItStillStands) {
  game::Unit* victim = 站定的修士({0, 0});
  victim->血量 = 5;
  victim->总灵石 = 30;
  victim->修为 = 77;
  const std::string name = victim->角色名;
  const int64_t stones = victim->总灵石, cultivation = victim->修为;
  eng::Ref<game::Unit> ref(victim);
  auto* caster = spawner->add_child(std::make_unique<combat_test::施法者>());
  caster->position = {-300, 0};

  auto n = eng::instantiate(game::范围爆破预制键(GetParam().编号));
  auto* blast = dynamic_cast<game::战斗物件*>(n.get());
  ASSERT_NE(blast, nullptr);
  blast->攻击力 = 12;
  blast->排除分组 = {"五号势力单位", "五号势力建筑"};
  blast->发射单位 = eng::Ref<eng::Node>(caster);
  blast->敌人被击败.connect(caster, [caster](const std::string& e, int64_t v) { caster->_on_炸弹_敌人被击败(e, v); });
  spawner->add_child_node(std::move(n));

  走(0.3);
  EXPECT_TRUE(ref) << "still in its death clip";
  EXPECT_TRUE(caster->报告们.empty());
  走(1.5);
  EXPECT_FALSE(ref);
  ASSERT_EQ(caster->报告们.size(), 1u);
  EXPECT_EQ(caster->报告们[0].名, name);
  EXPECT_EQ(caster->报告们[0].值, GetParam().报修为 ? cultivation : stones);
}

INSTANTIATE_TEST_SUITE_P(Books, BookBlastOnACultivator,
                         ::testing::Values(书案例{1, false}, 书案例{4, true}, 书案例{9, true}, 书案例{10, false},
                                           书案例{12, true}, 书案例{13, false}),
                         [](const auto& i) { return "Book" + std::to_string(i.param.编号); });

}  // namespace
}  // namespace unit_test
