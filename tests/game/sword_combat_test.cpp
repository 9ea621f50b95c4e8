// Sword cultivators: their birth, the three members, the melee strike with its range, cooldown and
// kill credit, the sword's clips and blade nodes, their wounds and death, and a save and load.

#include <set>

#include "game/sects/recruits.h"
#include "game/assembly/spawner.h"
#include "tests/game/sword_world.h"

namespace unit_test {
namespace {

using game::Unit;

// ---- birth ---------------------------------------------------------------------------------------------

TEST_F(SwordWorld, ASwordCultivatorIsBornWithTheSchoolsValues) {
  Unit* u = 放剑修();
  等待出生(u);
  EXPECT_DOUBLE_EQ(u->攻击力, 17);
  EXPECT_DOUBLE_EQ(u->血量, 75);
  EXPECT_DOUBLE_EQ(u->最大血量, 75);
  EXPECT_EQ(u->武器攻击力值, 5);
  EXPECT_EQ(u->旧武器攻击值, 5);
  EXPECT_EQ(u->当前武器名称, "灵剑");
  EXPECT_DOUBLE_EQ(u->攻击范围, 20);
  EXPECT_DOUBLE_EQ(u->搜索半径, 250);
  EXPECT_DOUBLE_EQ(u->击退距离, 3.0);
  EXPECT_EQ(u->破阶丹加成, 0);
  EXPECT_EQ(u->武器路径, "") << "a sword fires nothing";
  ASSERT_EQ(u->日志记录数组.size(), 1u);
  EXPECT_EQ(u->日志记录数组[0], "[仙历第1年] 开启了修仙之路");
  ASSERT_EQ(ranking->条目们.size(), 1u);
  EXPECT_DOUBLE_EQ(ranking->条目们[0].战力, 12 + 50 + u->资质);
  EXPECT_EQ(ranking->条目们[0].门派, "");
  EXPECT_EQ(u->档案().名称, "红方备份");
  EXPECT_TRUE(u->选择的皮肤包.待机.starts_with("单位图包/01人物/01人物（黄色）/"));

  // The attribute tick adds the sword's 5 once in the unit's life.
  走(3.0);
  EXPECT_DOUBLE_EQ(u->攻击力, 22);
  // A second tick, called by hand: 17 + 5 = 22 must not grow to 27.
  u->_on_初始化属性_timeout();
  EXPECT_DOUBLE_EQ(u->攻击力, 22);
}

TEST_F(SwordWorld, TheMembersWearTheirOwnPacks) {
  struct 案例 {
    std::string_view key, 名, 前缀;
  };
  for (const 案例& c : {案例{game::k02_02号剑修预制, "02_02号近战剑修", "单位图包/01人物/11人物(1号变种)/"},
                        案例{game::k02_03号剑修预制, "02_03号近战剑修", "单位图包/01人物/52人物(3-1号变种1型)/"}}) {
    Unit* u = 放剑修({0, 0}, {"全局好人", "全局单位"}, c.key);
    等待出生(u);
    EXPECT_EQ(u->档案().名称, c.名);
    EXPECT_TRUE(u->选择的皮肤包.待机.starts_with(c.前缀)) << u->选择的皮肤包.待机;
    // Both members end on the same folder and file name for meditation, so only the part before it
    // tells their packs apart.
    EXPECT_TRUE(u->选择的皮肤包.打坐.ends_with("/打坐/npc 2-Sheet.png")) << u->选择的皮肤包.打坐;
    EXPECT_DOUBLE_EQ(u->攻击力, 17);
  }
}

TEST_F(SwordWorld, TheBackupMembersPacksNameTheirOwnFiles) {
  // Pack 2 walks with its own sheet; pack 1 uses the member's file everywhere.
  const game::流派档案& a = game::档案_红方备份();
  // Stops the test here if packs are missing, since the lines below index the table up to 3.
  ASSERT_EQ(a.皮肤包表.size(), 8u);
  EXPECT_EQ(a.皮肤路径(a.皮肤包表[1], "走路"), "单位图包/01人物/01人物（黄色）/淡紫色/走路/Znpc4-Sheetz4.png");
  EXPECT_EQ(a.皮肤路径(a.皮肤包表[1], "打坐"), "单位图包/01人物/01人物（黄色）/淡紫色/打坐/npc 2-Sheet.png");
  EXPECT_EQ(a.皮肤路径(a.皮肤包表[3], "待机"), "单位图包/01人物/01人物（黄色）/粉色/待机/npc4-Sheet.png");
  EXPECT_EQ(a.皮肤路径(a.皮肤包表[0], "待机"), "单位图包/01人物/01人物（黄色）/黄色原皮01/待机/npc 2-Sheet.png");
  // A saved record's path is one of a pack's only when it is that path exactly.
  const std::string own = "单位图包/01人物/01人物（黄色）/淡紫色/走路/Znpc4-Sheetz4.png";
  struct Case {
    std::string path;
    bool is;
  };
  // Near misses around the right path: one character more, one character less, the right folder
  // with another pack's file name, and nothing at all.
  for (const Case& c : {Case{own, true}, Case{own + "x", false}, Case{own.substr(0, own.size() - 1), false},
                        Case{"单位图包/01人物/01人物（黄色）/淡紫色/走路/npc 2-Sheet.png", false}, Case{"", false}})
    EXPECT_EQ(a.是皮肤路径(c.path, a.皮肤包表[1], "走路"), c.is) << c.path;
}

TEST_F(SwordWorld, SpawnKeyZeroPlacesTheBackupMemberAndSwordSectsRecruitAllThree) {
  const game::生成条目* e = game::查找生成条目(0);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->数量, 1);
  EXPECT_EQ(e->预制体[0], game::k剑修预制);
  auto n = eng::instantiate_as<Unit>(e->预制体[0]);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->档案().名称, "红方备份");
  EXPECT_EQ(n->档案().生成键, 0);
  std::set<std::string_view> members;
  for (std::string_view key : game::k近战单位列表) {
    auto r = eng::instantiate_as<Unit>(key);
    ASSERT_TRUE(r) << key;
    EXPECT_EQ(r->档案().生成键, 0);
    members.insert(r->档案().名称);
  }
  // The set drops duplicates, so two members sharing one name would leave fewer than three.
  EXPECT_EQ(members.size(), 3u);
  // A sect founded with key 0, or any key of no school, recruits exactly these three.
  EXPECT_EQ(game::招收预制(0, false), game::k近战单位列表);
  EXPECT_EQ(game::招收预制(9, false), game::k近战单位列表);
}

// ---- the strike --------------------------------------------------------------------------------------

TEST_F(SwordWorld, AnEnemyAtExactlyTheRangeIsNeitherStruckNorAReasonToStop) {
  Unit* u = 剑修({0, 0});
  木人* at = 放靶子({20, 0});
  瞄准(u, at);
  // Speed and a path are given so that a stop would show: in range the unit clears its path, and
  // at exactly 20 the path must still be there.
  u->velocity = {30, 0};
  u->路径 = {{100, 0}};
  u->路径索引 = 0;
  u->move(1.0 / 60);
  EXPECT_EQ(at->受击次数, 0);
  EXPECT_FALSE(u->路径.empty());

  // The range is exclusive: 19.9 is struck where 20 was not. This target stands on the other axis,
  // so the distance counts and not x alone.
  木人* near = 放靶子({0, 19.9f});
  瞄准(u, near);
  u->move(1.0 / 60);
  EXPECT_EQ(near->受击次数, 1);
  EXPECT_TRUE(u->路径.empty()) << "in range the unit stops";
  EXPECT_EQ(u->当前状态, game::状态组::待机);
}

TEST_F(SwordWorld, StrikesComeAtMostEveryTwoSeconds) {
  Unit* u = 剑修({0, 0});
  木人* t = 放靶子({10, 0});
  瞄准(u, t);
  std::vector<double> times;
  // The unit's own step strikes while the target stands in range.
  for (int i = 0; i < 60 * 5; ++i) {
    // A strike is seen as a change in the target's hit count across one step, and its time is read
    // after that step.
    const int before = t->受击次数;
    tree->step(1.0 / 60);
    if (t->受击次数 != before) times.push_back(tree->time());
    // Aimed anew after each step, so the run does not depend on the unit keeping its target by
    // itself.
    瞄准(u, t);
  }
  // With fewer than two strikes the loop below would compare nothing and still pass.
  ASSERT_GE(times.size(), 2u);
  // The small tolerance absorbs the rounding of a clock summed from steps of 1/60.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 2.0 - 1e-9);
  // Each strike takes 17 from a target that began with 1000, so three strikes leave 949.
  EXPECT_EQ(t->血量, 1000 - 17.0 * static_cast<double>(times.size()));
}

TEST_F(SwordWorld, ADyingVictimIsNotStruckAndCostsNoCooldown) {
  Unit* u = 剑修({0, 0});
  // Zero health while still in the world: the state of a victim whose death is under way.
  木人* dead = 放靶子({10, 0}, 0);
  瞄准(u, dead);
  u->发射攻击();
  EXPECT_EQ(dead->受击次数, 0);
  // The refused strike must leave the next attack time at 0. No time passes before the second 发射攻击
  // below, so a cooldown started here would hold that one back.
  EXPECT_DOUBLE_EQ(u->下次攻击时间, 0.0);
  EXPECT_NE(u->当前状态, game::状态组::攻击);

  木人* live = 放靶子({0, 10});
  瞄准(u, live);
  u->发射攻击();
  EXPECT_EQ(live->受击次数, 1) << "the next target is struck at once";
}

// One victim to a row, with the purse it carries and what the killer gets. A named victim pays a
// quarter, rounded down: 300 gives 75, 10 gives 2, 3 gives 0. The unnamed one pays nothing from
// its 80.
struct 击杀案例 {
  const char* 名;
  std::string 受害者;
  int64_t 灵石;
  int64_t 所得;
};
class KillPay : public SwordWorld, public ::testing::WithParamInterface<击杀案例> {};

TEST_P(KillPay, AQuarterOfANamedVictimsPurseInWholeStones) {
  const 击杀案例& c = GetParam();
  Unit* u = 剑修({0, 0});
  // Filled in beforehand so that the check at the end can see the kill clear it.
  u->寻路建筑 = "一号势力建筑建筑1号";
  // Health 5 is below the attack of 17, so a single blow kills.
  木人* t = 放靶子({10, 0}, 5, c.灵石, c.受害者);
  瞄准(u, t);
  const int64_t purse = u->总灵石;
  u->发射攻击();
  EXPECT_EQ(u->总灵石, purse) << "the answer to a killing blow comes after the victim's clip";
  走(1.0);  // the victim has answered and is gone
  EXPECT_EQ(u->总灵石, purse + c.所得);
  const auto log = 日志(u);
  if (c.受害者.empty()) {
    // Position 0 would mean that the last entry begins with the kill text. An unnamed victim must
    // not leave such an entry.
    EXPECT_NE(log.back().find("击败敌人"), 0u);
  } else {
    // A gain of 0 is logged too, as the row with three stones shows.
    EXPECT_EQ(log.back(), "击败敌人 " + c.受害者 + " 获得" + std::to_string(c.所得) + "块灵石");
  }
  EXPECT_FALSE(u->目标单位.get());
  EXPECT_EQ(u->寻路建筑, "");
}

// The first field of each row becomes the end of the test's name. GoogleTest wants these unique
// and made of plain ASCII letters and digits, hence the separate English labels.
INSTANTIATE_TEST_SUITE_P(Victims, KillPay,
                         ::testing::Values(击杀案例{"Crab", "龙鳞力士", 300, 75}, 击杀案例{"Cultivator", "李逍遥", 10, 2},
                                           击杀案例{"ThreeStones", "王二", 3, 0}, 击杀案例{"Pickup", "", 80, 0}),
                         [](const auto& i) { return std::string(i.param.名); });

TEST_F(SwordWorld, ABlowThatLeavesTheVictimAliveCreditsNothingAndKeepsTheTarget) {
  Unit* u = 剑修({0, 0});
  // 17 off 100 leaves 83, so the answer is that the victim lives, and its purse of 400 stays out
  // of reach.
  木人* t = 放靶子({10, 0}, 100, 400, "龙鳞力士");
  瞄准(u, t);
  const int64_t purse = u->总灵石;
  u->发射攻击();
  走(0.5);
  EXPECT_EQ(u->总灵石, purse);
  EXPECT_EQ(u->目标单位.get(), t);
}

TEST_F(SwordWorld, AStrikerFreedMidStrikeLeavesTheVictimToDie) {
  Unit* u = 剑修({0, 0});
  木人* t = 放靶子({10, 0}, 5, 100, "龙鳞力士", 1.0);
  // Ids are kept in place of pointers, because both objects are freed during the test and a lookup
  // by id then gives null.
  const eng::ObjectId victim = t->object_id();
  瞄准(u, t);
  u->发射攻击();
  const eng::ObjectId striker = u->object_id();
  // The striker goes while its blow still waits for the victim's answer, so that wait has to end
  // without harming the victim's own death.
  u->queue_free();
  走(0.2);
  ASSERT_EQ(eng::Object::lookup(striker), nullptr);
  走(1.5);
  EXPECT_EQ(eng::Object::lookup(victim), nullptr) << "the victim's death went on and it is gone";
}

TEST_F(SwordWorld, TheFortuneOfAKillIsThatOfTheStrucksVictim) {
  Unit* u = 剑修({0, 0});
  game::拾取物* ore = 放拾取物(game::k玄铁矿预制, {10, 0});
  ASSERT_TRUE(ore);
  // One point of health, so the first blow finishes the ore.
  ore->血量 = 1;
  瞄准(u, ore);
  u->发射攻击();
  // Another target meanwhile: the ore's fortune is still the ore's.
  木人* other = 放靶子({0, 10}, 1000);
  瞄准(u, other);
  u->攻击目标 = other;
  // Read after the blow but before the answer, so the whole fortune falls between these values and
  // the checks.
  const int64_t purse = u->总灵石, share = u->上缴灵石;
  走(3.0);
  // The ore's 160 stones are halved: 80 stay in the purse and 80 go to the sect's share, as the
  // log entry says.
  EXPECT_EQ(u->总灵石, purse + 80);
  EXPECT_EQ(u->上缴灵石, share + 80);
  EXPECT_TRUE(含(日志(u), "于玄铁矿脉采得灵矿，炼化得160灵石，其中80灵石上缴宗门执事，80灵石自留囊中。"));
}

// ---- clips and blades ---------------------------------------------------------------------------------

struct 出剑案例 {
  // A row pairs a realm number and a facing with the clip that the strike must play.
  const char* 名;
  int 境界;
  int 朝向;
  std::string_view 动画;
};
class StrikeClip : public SwordWorld, public ::testing::WithParamInterface<出剑案例> {};

TEST_P(StrikeClip, ByRealmAndFacing) {
  Unit* u = 剑修();
  设境界(*u, GetParam().境界);
  u->当前朝向 = GetParam().朝向;
  // The state is set directly, so the clip is chosen without a target or a cooldown.
  u->更新单位状态(game::状态组::攻击);
  EXPECT_EQ(u->节点.武器动画->current_animation(), GetParam().动画);
}

// Facings run 0 up, 1 down, 2 left, 3 right, but the clips know only two sides: up takes the right
// one and down the left one. Realms 0 and 1 share the plain clips, while 2 and 4 have their own.
INSTANTIATE_TEST_SUITE_P(Clips, StrikeClip,
                         ::testing::Values(出剑案例{"ZhuJiUp", 1, 0, "武器攻击右动画"},
                                           出剑案例{"LianQiLeft", 0, 2, "武器攻击左动画"},
                                           出剑案例{"JinDanDown", 2, 1, "金丹武器攻击左动画"},
                                           出剑案例{"HuaShenRight", 4, 3, "元婴化神攻击右动画"}),
                         [](const auto& i) { return std::string(i.param.名); });

TEST_F(SwordWorld, UpperRealmsRestWithTheirVariantAndTheEndOfAClipHidesBothBlades) {
  Unit* u = 剑修();
  设境界(*u, 3);
  u->当前朝向 = 3;
  u->更新单位状态(game::状态组::攻击);
  // One second lets the strike clip run out, after which the rest clip of the same side takes
  // over.
  走(1.0);
  EXPECT_EQ(u->节点.武器动画->current_animation(), "武器待机右动画(元婴化神)");
  EXPECT_FALSE(u->节点.攻击时->visible);
  EXPECT_FALSE(u->节点.攻击时刀光2->visible);
}

TEST_F(SwordWorld, TheStateMachineOfTheMeleeForm) {
  Unit* u = 剑修();
  u->当前朝向 = 3;
  u->更新单位状态(game::状态组::攻击);
  u->更新单位状态(game::状态组::打坐);
  EXPECT_EQ(u->节点.角色动画->current_animation(), "角色打坐修炼(右)") << "meditation right after a strike plays";
  u->更新单位状态(game::状态组::攻击);
  // Kept as a copy, so a later change of clip cannot alter what is compared.
  const std::string clip(u->节点.武器动画->current_animation());
  u->更新单位状态(game::状态组::攻击结束);
  EXPECT_EQ(u->节点.武器动画->current_animation(), clip) << "the end right after a strike plays nothing";
  // Shown by hand first, so that finding it hidden below can only be the work of the knock-back.
  u->节点.攻击时->visible = true;
  u->更新单位状态(game::状态组::被击退);
  EXPECT_FALSE(u->节点.攻击时->visible) << "a knock-back hides the first blade";
}

TEST_F(SwordWorld, TheDeitySwordLightTakesOneOfItsTwoLooks) {
  std::set<std::string> looks;
  Unit* u = 剑修();
  // Each call picks one look. The set must end up with both and no third, so it takes many draws
  // to make a miss of either unlikely.
  for (int i = 0; i < 40; ++i) {
    u->档案().攻击形式().化神突破(*u);
    looks.insert(u->剑光图片);
  }
  EXPECT_EQ(looks, (std::set<std::string>{std::string(game::k化神特效1), std::string(game::k化神特效6)}));
}

// ---- wounds and death -------------------------------------------------------------------------------------

TEST_F(SwordWorld, AKillingBlowKeepsTheGroupsUntilTheUnitIsFreed) {
  Unit* u = 剑修({0, 0}, {单位组(1), "全局好人", "全局单位"});
  // The count drops at the blow itself, while the groups last until the unit is freed, so the two
  // are checked apart.
  const int count = lan->当前全局单位数量;
  木人* striker = 放靶子({-10, 0});
  // Starts as true because the answer to a killing blow is false: as long as it reads true, no
  // answer has come.
  bool 答复 = true;
  // The lambda has a name because its coroutine reads the captures from the lambda object after
  // suspending. A temporary would be gone by then.
  auto hit = [&]() -> eng::Task<> { 答复 = co_await u->take_damage(1000, striker); };
  hit().owned_by(scene);
  EXPECT_TRUE(u->is_in_group(单位组(1)));
  EXPECT_TRUE(u->is_in_group("全局单位"));
  EXPECT_EQ(lan->当前全局单位数量, count - 1);
  EXPECT_TRUE(答复) << "no answer before the death clip has ended";
  走(0.4);
  EXPECT_TRUE(u->is_in_group(单位组(1)));
  走(1.0);
  EXPECT_FALSE(答复);
}

TEST_F(SwordWorld, ASaveDuringTheDeathClipBringsItBackTheSame) {
  Unit* u = 剑修({0, 0}, {单位组(1), "全局好人", "全局单位"});
  u->take_damage(1000, nullptr);
  走(0.1);
  存档再读档();
  // Fetched anew, since u belongs to the world before the load.
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  走(1.0 / 60);
  EXPECT_TRUE(back->is_in_group(单位组(1)));
  EXPECT_TRUE(back->is_in_group("全局单位"));
  // A dying unit stays out of the grid after a load, though it is back in its groups.
  EXPECT_FALSE(back->在网格中);
  走(1.5);
  EXPECT_EQ(第一个修士(), nullptr) << "it goes on out after the load";
}

TEST_F(SwordWorld, ABlowPushesThreeUnits) {
  Unit* u = 剑修({0, 0});
  // The striker stands on the left, so the push goes to the right, along positive x.
  木人* striker = 放靶子({-10, 0});
  u->take_damage(1, striker);
  走(0.5);
  // Three units is the 击退距离 a sword cultivator is born with.
  EXPECT_NEAR(u->position.x, 3.0f, 0.2f);
}

// ---- save and load ----------------------------------------------------------------------------------------

TEST_F(SwordWorld, ABoughtSwordComesBackWithItsAttack) {
  Unit* u = 剑修();
  u->_on_初始化属性_timeout();  // the attribute tick has added its bonus
  ASSERT_DOUBLE_EQ(u->攻击力, 22);
  u->当前境界 = "化神";
  // The old value must be saved before 装备武器 replaces the current one, or the difference added
  // below would be zero. Here it is 140 - 5 = 135, which lifts the attack from 22 to 157.
  u->旧武器攻击值 = u->武器攻击力值;
  u->装备武器(*game::按名称查找武器(game::剑修武器表(), "正气剑"));
  u->攻击力 += u->武器攻击力值 - u->旧武器攻击值;
  const double atk = u->攻击力;
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  等待出生(back);
  // Long enough for the attribute tick to come round, as in the birth test, so a bonus added twice
  // would show.
  走(3.0);
  EXPECT_EQ(back->当前武器名称, "正气剑");
  EXPECT_EQ(back->武器攻击力值, 140);
  EXPECT_DOUBLE_EQ(back->攻击力, atk) << "no bonus is added again after a load";
  EXPECT_DOUBLE_EQ(atk, 22 + 140 - 5);
  EXPECT_EQ(back->武器图片, "苍梧翠屿图片素材/武器包/刀剑/集合包01/剑6.png");
  EXPECT_EQ(back->武器路径, "");
}

TEST_F(SwordWorld, TheStartSwordKeepsTheScenesPicture) {
  Unit* u = 剑修();
  (void)u;
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_TRUE(back);
  等待出生(back);
  EXPECT_EQ(back->当前武器名称, "灵剑");
  EXPECT_EQ(back->武器图片, "苍梧翠屿图片素材/武器包/刀剑/集合包01/剑13.png") << "the scene's own sword";
  // The path alone could be right while the sprite has no picture, so the slot is checked as well.
  EXPECT_NE(back->节点.主武器槽->texture, eng::kNoTexture);
}

}  // namespace
}  // namespace unit_test
