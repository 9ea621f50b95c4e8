// Gear: the weapon gift of a heaven-sent treasure, the book after a load, and the values a save brings
// back, which are checked against the game's own tables.

#include "tests/game/unit_economy_world.h"

namespace unit_test {
namespace {

using game::Unit;

// The load tests change fields on a living unit, save and load the world, and compare the unit
// that comes back with the game's tables.
class Gear : public EconomyWorld {
 protected:
  // Returns null when the load brings back no cultivator, so callers assert the result before
  // using it. Pointers to units from before the call must not be used after it.
  Unit* 重载后的修士() {
    存档再读档();
    Unit* u = 第一个修士();
    if (u) 等待出生(u);
    return u;
  }
};

TEST_F(Gear, AZhuJiGiftEquipsOneOfTheRealmsBooksOnce) {
  Unit* u = 修士();
  u->当前境界 = "筑基";
  const double atk = u->攻击力;
  机缘(u, "天降法宝");
  // The gift draws a book at random, so its table row is found by the name the unit now holds, and
  // the checks follow that row instead of fixed numbers.
  const game::武器行* book = game::按名称查找武器(game::书卷表, u->当前武器名称);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->境界, "筑基");
  // With 碧华宝卷, whose bonus is 14, the attack rises by 14 - 4 = 10.
  EXPECT_EQ(u->攻击力, atk + book->攻击力值 - 4) << "the old book's bonus leaves with it";
  EXPECT_EQ(u->武器路径, book->爆破);
  EXPECT_EQ(u->武器图片, book->图片);
  // The first index is the realm, with 筑基 at 1, and the second the slot, with the weapon at 0.
  // True means still to be had and false means taken, the reverse of what the name suggests.
  EXPECT_FALSE(u->已购买[1][0]);
  EXPECT_EQ(日志(u).back(), "前往坊市后，四处挑选后" + std::string(book->赠价词) + "购买了" + std::string(book->名称));

  // Its next cast places the new book's blast.
  ASSERT_TRUE(u->武器槽);
  auto blast = u->武器槽();
  ASSERT_TRUE(blast);
  EXPECT_EQ(blast->prefab_key(), book->爆破);

  // The realm's weapon slot is closed now, so the second gift is sold and the attack must not
  // move.
  const double after = u->攻击力;
  机缘(u, "天降法宝");
  EXPECT_EQ(日志(u).back(), "天降灵宝，获得后变卖至坊市");
  EXPECT_EQ(u->攻击力, after);
}

TEST_F(Gear, ALianQiGiftIsSoldAThirdOfTheTimeAndTheBookStaysToBeHad) {
  Unit* u = 修士();
  int sold = 0;
  // A sold gift leaves the slot open and an equipped one closes it, so the loop runs up to the
  // first book. The cap keeps a gift that is always sold from hanging the test.
  while (u->已购买[0][0] && sold < 100) {
    const double atk = u->攻击力;
    机缘(u, "天降法宝");
    if (u->已购买[0][0]) {
      EXPECT_EQ(日志(u).back(), "天降灵宝，获得后变卖至坊市");
      EXPECT_EQ(u->攻击力, atk);
      ++sold;
    }
  }
  ASSERT_FALSE(u->已购买[0][0]);
  const std::string line = 日志(u).back();
  // The zero-width space is part of the second book's stored name. Without it the strings look
  // alike on screen but do not compare equal.
  EXPECT_TRUE(line == "前往坊市后，四处挑选，几经砍价后作价50灵石购买了沉石玉简" ||
              line == "前往坊市后，四处挑选，几经砍价后作60价灵石购买了\u200B灵杉玉简")
      << line;
}

TEST_F(Gear, AtDuJieEveryGiftIsSold) {
  Unit* u = 修士();
  u->当前境界 = "渡劫";
  const double atk = u->攻击力;
  // One sold gift would prove little, since at 练气 a third are sold by chance. Five in a row at
  // that rate would happen about once in 243 runs.
  for (int i = 0; i < 5; ++i) {
    机缘(u, "天降法宝");
    EXPECT_EQ(日志(u).back(), "天降灵宝，获得后变卖至坊市");
  }
  EXPECT_EQ(u->攻击力, atk);
}

TEST_F(Gear, TheGoldenCoreGiftNamesTheBarePrice) {
  Unit* u = 修士();
  u->当前境界 = "金丹";
  机缘(u, "天降法宝");
  // A gift's line stops at the bare number, while the line for the same book bought at the market
  // has 灵石 after it.
  const std::string line = 日志(u).back();
  EXPECT_TRUE(line == "前往坊市后，私人交易会上豪掷千金800购买了乙木云帛" ||
              line == "前往坊市后，私人交易会上豪掷千金1000购买了离火云帛" ||
              line == "前往坊市后，私人交易会上豪掷千金1200购买了\u200B玄元云帛")
      << line;
}

// A held book through a save and a load: picture by its stored name, blast by its path, bonus kept.
struct 书案例 {
  const char* 名;
  std::string_view 书名;
  std::string_view 图片;
  std::string_view 爆破;
};
class BookAfterLoad : public Gear, public ::testing::WithParamInterface<书案例> {};

TEST_P(BookAfterLoad, ShowsItsPicture) {
  Unit* u = 修士();
  const game::武器行* book = game::按名称查找武器(game::书卷表, GetParam().书名);
  ASSERT_TRUE(book);
  u->装备武器(*book);
  Unit* back = 重载后的修士();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->武器图片, GetParam().图片);
  EXPECT_EQ(back->武器路径, GetParam().爆破);
  EXPECT_EQ(back->武器攻击力值, book->攻击力值);
  ASSERT_TRUE(back->武器槽);
  EXPECT_EQ(back->武器槽()->prefab_key(), GetParam().爆破);
}

// Two of the names begin with a zero-width space and have to pass through the save unchanged,
// because the picture is found by the exact name.
INSTANTIATE_TEST_SUITE_P(
    Books, BookAfterLoad,
    ::testing::Values(书案例{"ChenShi", "沉石玉简", game::书卷图::沉石玉简, game::书卷爆破::烁金飞刃},
                      书案例{"LingShan", "\u200B灵杉玉简", game::书卷图::灵杉玉简, game::书卷爆破::沉铁破甲丸},
                      书案例{"XuanYuan", "\u200B玄元云帛", game::书卷图::玄元云帛, game::书卷爆破::熔火金莲},
                      书案例{"QianYuan", "乾元道典", game::书卷图::乾元道典, game::书卷爆破::至阳雷}),
    [](const auto& i) { return std::string(i.param.名); });

TEST_F(Gear, AnUnknownBookNameShowsTheStartBookWhileTheBlastFollowsItsPath) {
  Unit* u = 修士();
  u->装备武器(*game::按名称查找武器(game::书卷表, "赤焰宝卷"));
  // Name and path now disagree on purpose. The picture falls back to the start book because the
  // name is unknown, while the blast stays that of 赤焰宝卷.
  u->当前武器名称 = "灵杉玉简";  // the plain name, without the stored zero-width space
  Unit* back = 重载后的修士();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->武器图片, game::书卷图::流波真解);
  EXPECT_EQ(back->武器路径, game::书卷爆破::爆炎丸);
}

// ---- a save's values against the game's tables ----------------------------------------------------------

TEST_F(Gear, AWeaponPathOutsideTheBooksFallsBackToTheStartBlast) {
  Unit* u = 修士();
  // Another prefab the game knows, which no book places: loaded as a weapon it would cast cultivators.
  u->武器路径 = std::string(game::k01号范围法修预制);
  Unit* back = 重载后的修士();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->武器路径, game::书卷爆破::分光化影刃);
  ASSERT_TRUE(back->武器槽);
  // The slot is checked besides the path because it is what makes the blast when the unit casts.
  EXPECT_EQ(back->武器槽()->prefab_key(), game::书卷爆破::分光化影刃);
}

TEST_F(Gear, ASkinPackOutsideTheSchoolsPacksIsNotWorn) {
  Unit* u = 修士();
  const std::string worn = u->选择的皮肤包.待机;
  ASSERT_FALSE(worn.empty());
  u->选择的皮肤包.待机 = "../../etc/其它图";
  Unit* back = 重载后的修士();
  ASSERT_TRUE(back);
  // One unknown sheet empties the whole pack; the other sheets are not kept and no other pack is
  // put in its place.
  EXPECT_TRUE(back->选择的皮肤包.为空());
  for (game::皮肤精灵* s : back->待机时皮肤) EXPECT_NE(s->图集路径, "../../etc/其它图");
}

TEST_F(Gear, AGoodSkinPackIsWornAgain) {
  Unit* u = 修士();
  // This has to be a copy and not a reference, because the unit it comes from does not outlast the
  // load.
  const game::Unit::皮肤记录 worn = u->选择的皮肤包;
  Unit* back = 重载后的修士();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->选择的皮肤包.待机, worn.待机);
  EXPECT_EQ(back->待机时皮肤[0]->图集路径, worn.待机);
}

TEST_F(Gear, TheFortuneRecordsKeepOnlyTheGamesKeys) {
  Unit* u = 修士();
  u->陨铁上限 = {{"低", 2}, {"中", -4}, {"顶", 1}};
  u->功法触发记录 = {{"生生造化功_练气", true}, {"万象金身_渡劫", true}, {"随便", true}};
  u->破阶丹丹毒 = -7;
  u->增加寿命次数 = 99;
  u->购物倾向 = "极品法器";
  Unit* back = 重载后的修士();
  ASSERT_TRUE(back);
  // The known tier 低 keeps its 2, -4 is raised to 0, the unknown 顶 is dropped and the missing 高 is
  // added with 0. Of the manual records only the first survives, since 渡劫 has no manuals and 随便 is
  // no key at all. Below, -7 becomes 0, 99 becomes the limit of 3, and an unknown tendency becomes
  // empty.
  EXPECT_EQ(back->陨铁上限, (std::map<std::string, int>{{"低", 2}, {"中", 0}, {"高", 0}}));
  EXPECT_EQ(back->功法触发记录, (std::map<std::string, bool>{{"生生造化功_练气", true}}));
  EXPECT_EQ(back->破阶丹丹毒, 0);
  EXPECT_EQ(back->增加寿命次数, 3);
  EXPECT_EQ(back->购物倾向, "");
}

TEST_F(Gear, TheTendencyThatNamesNoTierIsKeptAsItStands) {
  Unit* u = 修士();
  // This differs by one character from the tier name 上品法器. A load has to accept it as a value of
  // its own, neither clearing it nor turning it into the tier.
  u->购物倾向 = "上级法器";
  Unit* back = 重载后的修士();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->购物倾向, "上级法器");
}

}  // namespace
}  // namespace unit_test
