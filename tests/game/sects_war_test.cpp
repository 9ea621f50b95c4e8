// Sects meet: border friction from the border point, the war roll, the broadcast and its repeat at the
// end of the frame, the war lists, peace with a shrunk enemy and the demonic window, the end of a war
// with a fallen faction, and the fall itself (mourned in faction order, a chest, a save in the middle,
// the terrain brush).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "engine/ui/rich_text_label.h"
#include "game/combat/pickups.h"
#include "game/sects/workshop.h"
#include "game/units/schools/area_magic.h"
#include "spawn_world.h"

namespace spawn_test {
namespace {

class SectWarTest : public SpawnWorld {
 protected:
  game::建筑主建筑* 立宗(int n, Vec2 at) {
    生成器().随机生成主建筑(n, at, n <= 5 ? 2 : 37);
    step();
    return 主建筑(n);
  }
  static std::string 单位组(int n) { return std::string(game::势力身份表[size_t(n - 1)].单位组); }
  // Members of faction n placed by hand, standing still beside `at`.
  std::vector<game::Unit*> 成员(int n, size_t count, Vec2 at) {
    std::vector<game::Unit*> out;
    for (size_t i = 0; i < count; ++i) {
      auto u = eng::instantiate_as<game::Unit>(game::k01号范围法修预制);
      u->position = at + Vec2{float(i) * 3, 30};
      game::Unit* raw = 生成器().add_child(std::move(u));
      raw->add_to_group(单位组(n));
      raw->add_to_group("全局单位");
      out.push_back(raw);
    }
    return out;
  }
  void 清空成员(int n) {
    for (eng::Node* m : tree().group_snapshot(单位组(n))) m->remove_from_group(单位组(n));
  }
  std::string banner() {
    auto* l = dynamic_cast<eng::RichTextLabel*>(main()->界面层()->get_node("游戏大事提醒/背景/实际文本"));
    return l ? l->text() : "";
  }
  static void 开战(game::建筑主建筑* h, int f) {
    h->向势力开战了[size_t(f - 1)] = true;
    h->与势力战争[size_t(f - 1)] = false;
    h->势力随机和谈[size_t(f - 1)] = true;
    h->和谈执行次数[size_t(f - 1)] = 0;
  }
  size_t 宝箱数() {
    size_t c = 0;
    for (auto& ch : main()->children())
      if (ch->prefab_key() == game::k建筑宝箱预制 && !ch->is_queued_for_deletion()) ++c;
    return c;
  }
};

// ---- the border ----------------------------------------------------------------------------------

TEST_F(SectWarTest, TheBorderIsMeasuredFromTheBorderPointStrictlyUnderTheDistance) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(2, {2400, 0});
  ASSERT_TRUE(a && b);
  auto foes = 成员(2, 1, b->position);
  开战(a, 2);  // at war: every war step toward faction two broadcasts, and none rolls
  struct Row {
    float 距离;
    int 半径;
    bool 到达;
  } rows[] = {{219.9f, 220, true}, {220.f, 220, false}, {799.f, 800, true}, {800.f, 800, false}};
  for (const Row& r : rows) {
    // Before its first site the border is the hall itself.
    a->最终位置 = {};
    eng::Node2D* near = 假建筑(a->global_position() + Vec2{r.距离, 0}, {"二号势力建筑"});
    foes[0]->宣战势力[0].clear();
    a->检测势力重叠(r.半径);
    EXPECT_EQ(foes[0]->宣战势力[0] == "一号势力单位", r.到达) << r.距离 << " / " << r.半径;
    // From its first site on, the border is there.
    a->最终位置 = a->global_position() + Vec2{0, 600};
    foes[0]->宣战势力[0].clear();
    a->检测势力重叠(r.半径);
    EXPECT_TRUE(foes[0]->宣战势力[0].empty()) << r.距离;
    near->remove_from_group("二号势力建筑");
  }
}

TEST_F(SectWarTest, NoBorderCheckBeforeTheFactionIsKnownNorTowardItsOwn) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  auto own = 成员(1, 1, a->position);
  开战(a, 1);  // as a broken save might hold
  假建筑(a->global_position() + Vec2{10, 0}, {"一号势力建筑"});
  a->检测势力重叠(220);
  a->传递战争();
  EXPECT_TRUE(own[0]->宣战势力[0].empty());
  game::建筑主建筑* b = 立宗(2, {2400, 0});
  auto foes = 成员(2, 1, b->position);
  假建筑(a->global_position() + Vec2{10, 0}, {"二号势力建筑"});
  开战(a, 2);
  a->当前势力已确定 = false;
  a->检测势力重叠(220);
  EXPECT_TRUE(foes[0]->宣战势力[0].empty());
}

// ---- the war roll --------------------------------------------------------------------------------

TEST_F(SectWarTest, OnlyNinetyNineAndAHundredDeclare) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(2, {2400, 0});
  bool saw98 = false, saw99 = false, saw100 = false;
  for (int i = 0; i < 20000 && !(saw98 && saw99 && saw100); ++i) {
    a->向势力开战了[1] = false;
    a->与势力战争[1] = true;
    eng::Random probe = tree().rng();
    const int64_t roll = probe.randi_range(0, 100);
    const size_t lines = a->宗门日志记录数组.size();
    a->与势力随机战争概率(2);
    const bool declared = a->向势力开战了[1];
    ASSERT_EQ(declared, roll > 98) << roll;
    saw98 |= roll == 98;
    saw99 |= roll == 99;
    saw100 |= roll == 100;
    if (declared) {
      EXPECT_FALSE(a->与势力战争[1]);
      EXPECT_TRUE(a->势力随机和谈[1]);
      EXPECT_EQ(a->和谈执行次数[1], 0);
      ASSERT_EQ(a->宗门日志记录数组.size(), lines + 1);
      EXPECT_NE(a->宗门日志记录数组.back().find(b->门派名), std::string::npos);
      EXPECT_NE(banner().find(b->门派名), std::string::npos);
    }
  }
  EXPECT_TRUE(saw98 && saw99 && saw100);
  // The declared-upon sect writes nothing of it.
  for (const auto& l : b->宗门日志记录数组) EXPECT_EQ(l.find(a->门派名), std::string::npos) << l;
}

// ---- the broadcast and the lists -----------------------------------------------------------------

TEST_F(SectWarTest, TheBroadcastReachesBothSidesAtOnceAndAgainAtTheEndOfTheFrame) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(3, {2400, 0});
  auto own = 成员(1, 2, a->position);
  auto foes = 成员(3, 2, b->position);
  开战(a, 3);
  a->传递战争();
  for (auto* u : own) EXPECT_EQ(u->宣战势力[2], "三号势力单位");
  for (auto* u : own) EXPECT_EQ(u->宣战势力建筑[2], "三号势力建筑");
  for (auto* u : foes) EXPECT_EQ(u->宣战势力[0], "一号势力单位");
  for (auto* u : foes) EXPECT_EQ(u->宣战势力建筑[0], "一号势力建筑");
  // Cleared meanwhile, the slots come back with the frame's end.
  own[0]->被势力和谈(3, "");
  foes[1]->被势力和谈(1, "");
  step();
  EXPECT_EQ(own[0]->宣战势力[2], "三号势力单位");
  EXPECT_EQ(foes[1]->宣战势力[0], "一号势力单位");
  // The lists name each other once, however often the war is told.
  for (int i = 0; i < 4; ++i) a->传递战争();
  EXPECT_EQ(a->宣战与停战列表, (std::vector<std::string>{b->门派名}));
  EXPECT_EQ(b->宣战与停战列表, (std::vector<std::string>{a->门派名}));
  EXPECT_EQ(a->门派参数().at("宣战与停战列表"), game::面板值(std::vector<std::string>{b->门派名}));
}

TEST_F(SectWarTest, TheListsWaitForMembersOnBothSidesAndTheEnemyHall) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(2, {2400, 0});
  清空成员(1);
  清空成员(2);
  auto foes = 成员(2, 1, b->position);
  开战(a, 2);
  a->传递战争();
  EXPECT_EQ(foes[0]->宣战势力[0], "一号势力单位") << "the enemy holds the war at once";
  EXPECT_TRUE(a->宣战与停战列表.empty());
  auto own = 成员(1, 1, a->position);
  清空成员(2);
  a->传递战争();
  EXPECT_TRUE(a->宣战与停战列表.empty());
  成员(2, 1, b->position);
  a->传递战争();
  EXPECT_EQ(a->宣战与停战列表.size(), 1u);
  EXPECT_EQ(b->宣战与停战列表.size(), 1u);
}

// ---- peace ---------------------------------------------------------------------------------------

TEST_F(SectWarTest, PeaceComesWhenTheEnemyHasThreeOrFewer) {
  struct Row {
    size_t 敌人;
    bool 和谈;
  } rows[] = {{4, false}, {3, true}, {0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.敌人);
    game::建筑主建筑* a = 主建筑(1) ? 主建筑(1) : 立宗(1, {400, 0});
    game::建筑主建筑* b = 主建筑(2) ? 主建筑(2) : 立宗(2, {2400, 0});
    清空成员(2);
    auto own = 成员(1, 1, a->position);
    auto foes = 成员(2, r.敌人, b->position);
    开战(a, 2);
    a->传递战争();
    a->与势力随机和谈概率(2);
    EXPECT_EQ(a->向势力开战了[1], !r.和谈);
    EXPECT_EQ(a->与势力战争[1], r.和谈);
    EXPECT_EQ(a->和谈执行次数[1], r.和谈 ? 1 : 0);
    EXPECT_EQ(own[0]->宣战势力[1].empty(), r.和谈);
    for (auto* u : foes) EXPECT_EQ(u->宣战势力[0].empty(), r.和谈);
    if (r.和谈 && r.敌人 > 0) {
      EXPECT_TRUE(a->宣战与停战列表.empty());
      EXPECT_TRUE(b->宣战与停战列表.empty());
    }
    step();
  }
}

TEST_F(SectWarTest, FivePeaceExecutionsAfterADeclarationTheFirstTwoWritten) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(2, {2400, 0});
  清空成员(2);
  成员(1, 1, a->position);
  开战(a, 2);
  std::vector<bool> written;
  for (int tick = 0; tick < 7; ++tick) {
    const size_t lines = a->宗门日志记录数组.size();
    a->_on_传递战争_timeout();
    size_t peace = 0;
    for (size_t i = lines; i < a->宗门日志记录数组.size(); ++i)
      peace += a->宗门日志记录数组[i].find(b->门派名) != std::string::npos ||
               a->宗门日志记录数组[i].find("两派掌门会晤") != std::string::npos;
    written.push_back(peace > 0);
    step();
  }
  EXPECT_EQ(written, (std::vector<bool>{true, true, false, false, false, false, false}));
  EXPECT_EQ(a->和谈执行次数[1], 5);
  EXPECT_FALSE(a->势力随机和谈[1]);
  // A new declaration opens the window again, and its first peace is written again.
  开战(a, 2);
  const size_t lines = a->宗门日志记录数组.size();
  a->与势力随机和谈概率(2);
  EXPECT_EQ(a->和谈执行次数[1], 1);
  EXPECT_GT(a->宗门日志记录数组.size(), lines);
}

TEST_F(SectWarTest, TheDemonicHallCountsItsPeaceTicksSoItsWindowIsFiveTicks) {
  game::建筑主建筑* a = 立宗(6, {400, 0});
  game::建筑主建筑* b = 立宗(2, {2400, 0});
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->档案().魔修);
  成员(6, 1, a->position);
  清空成员(2);
  auto foes = 成员(2, 4, b->position);
  // Long after its founding its counts have reached five; a declaration opens a full window.
  for (int i = 0; i < 6; ++i) a->_on_传递战争_timeout();
  EXPECT_EQ(a->和谈执行次数[1], 5);
  开战(a, 2);
  struct Tick {
    size_t 敌人;   // the enemy's members on this tick
    int 次数;      // the count after it
    bool 战争;     // still at war after it
    bool 写;       // a peace line
  } ticks[] = {{4, 1, true, false}, {4, 2, true, false}, {4, 3, true, false}, {3, 5, false, false},
               {3, 5, false, false}, {3, 5, false, false}};
  for (const Tick& t : ticks) {
    while (tree().group_size("二号势力单位") > t.敌人) tree().members("二号势力单位").back()->remove_from_group("二号势力单位");
    const size_t lines = a->宗门日志记录数组.size();
    a->_on_传递战争_timeout();
    EXPECT_EQ(a->和谈执行次数[1], t.次数);
    EXPECT_EQ(a->向势力开战了[1], t.战争);
    bool line = false;
    for (size_t i = lines; i < a->宗门日志记录数组.size(); ++i) line |= a->宗门日志记录数组[i].find(b->门派名) != std::string::npos;
    EXPECT_EQ(line, t.写) << t.次数;
    step();
  }
}

TEST_F(SectWarTest, ADemonicPeaceOnTheFirstTickIsWrittenOnceThenRepeatsSilently) {
  game::建筑主建筑* a = 立宗(7, {400, 0});
  game::建筑主建筑* b = 立宗(3, {2400, 0});
  成员(7, 1, a->position);
  清空成员(3);
  成员(3, 3, b->position);
  开战(a, 3);
  int lines = 0;
  for (int tick = 0; tick < 5; ++tick) {
    const size_t before = a->宗门日志记录数组.size();
    a->_on_传递战争_timeout();
    for (size_t i = before; i < a->宗门日志记录数组.size(); ++i) lines += a->宗门日志记录数组[i].find(b->门派名) != std::string::npos;
    step();
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(a->和谈执行次数[2], 6);
}

TEST_F(SectWarTest, WarsWithAFactionWithoutAHallEndAtTheNextTickAndTheMembersAtTheFramesEnd) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  auto own = 成员(1, 1, a->position);
  开战(a, 4);  // faction four has no hall
  a->传递战争();
  EXPECT_EQ(own[0]->宣战势力[3], "四号势力单位");
  a->无敌人时和谈();
  EXPECT_FALSE(a->向势力开战了[3]);
  EXPECT_TRUE(a->与势力战争[3]);
  EXPECT_EQ(own[0]->宣战势力[3], "四号势力单位") << "queued for the end of the frame";
  step();
  EXPECT_TRUE(own[0]->宣战势力[3].empty());
  // A sect with no members leaves its flags as they are.
  清空成员(1);
  开战(a, 4);
  a->无敌人时和谈();
  EXPECT_TRUE(a->向势力开战了[3]);
}

// ---- two sects of one name -----------------------------------------------------------------------

TEST_F(SectWarTest, TwoSectsOfOneNameAreToldApart) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(2, {1600, 0});
  game::建筑主建筑* c = 立宗(3, {2800, 0});
  b->门派名 = c->门派名 = "云霜宗";
  成员(1, 1, a->position);
  auto bs = 成员(2, 1, b->position);
  auto cs = 成员(3, 4, c->position);
  开战(a, 2);
  开战(a, 3);
  a->传递战争();
  EXPECT_EQ(a->宣战与停战列表, (std::vector<std::string>{"云霜宗", "云霜宗"}));
  EXPECT_EQ(a->宣战与停战势力, (std::vector<int>{2, 3}));
  // Peace with the small one strikes out only its entry.
  a->与势力随机和谈概率(2);
  a->与势力随机和谈概率(3);
  EXPECT_EQ(a->宣战与停战列表, (std::vector<std::string>{"云霜宗"}));
  EXPECT_EQ(a->宣战与停战势力, (std::vector<int>{3}));
  EXPECT_TRUE(a->向势力开战了[2]);
}

// ---- the fall ------------------------------------------------------------------------------------

TEST_F(SectWarTest, AFallIsMournedByEveryHallInFactionOrderAndLeavesAChest) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(2, {1600, 0});
  game::建筑主建筑* c = 立宗(5, {2800, 0});
  成员(1, 1, a->position);
  auto bs = 成员(2, 1, b->position);
  auto cs = 成员(5, 2, c->position);
  开战(a, 2);
  开战(c, 2);
  a->传递战争();
  c->传递战争();
  ASSERT_EQ(b->宣战与停战列表.size(), 2u);
  const std::string fallen = b->门派名;
  const Vec2 at = b->global_position();
  const size_t chests = 宝箱数();
  auto kill = b->take_damage(1000, nullptr);
  run_seconds(b->受损参数().消失时长 + 0.2);
  ASSERT_TRUE(kill.done());
  EXPECT_FALSE(kill.result());
  EXPECT_EQ(主建筑(2), nullptr);
  for (game::建筑主建筑* h : {a, c}) {
    const auto& l = h->宗门日志记录数组;
    const auto it = std::find_if(l.rbegin(), l.rend(), [&](const std::string& s) { return s.find(fallen) != std::string::npos; });
    ASSERT_NE(it, l.rend());
    EXPECT_TRUE(h->宣战与停战列表.empty());
  }
  // The banner shows the line of the last hall told: faction five's.
  EXPECT_EQ("[" + lan().当前年份() + "] " + banner(), c->宗门日志记录数组.back());
  EXPECT_EQ(宝箱数(), chests + 1);
  bool here = false;
  for (auto& ch : main()->children())
    if (ch->prefab_key() == game::k建筑宝箱预制) here |= dynamic_cast<eng::Node2D*>(ch.get())->global_position() == at;
  EXPECT_TRUE(here);
  // The other sects leave their war toward the fallen faction at once, members and halls.
  for (auto* u : cs) EXPECT_TRUE(u->宣战势力[1].empty());
  EXPECT_FALSE(c->向势力开战了[1]);
  EXPECT_TRUE(c->与势力战争[1]);
}

TEST_F(SectWarTest, ASectFallingAloneStillAnnouncesItself) {
  game::建筑主建筑* a = 立宗(4, {400, 0});
  const std::string name = a->门派名;
  (void)a->take_damage(300, nullptr);
  run_seconds(1.2);
  EXPECT_NE(banner().find(name), std::string::npos);
}

TEST_F(SectWarTest, AHallSavedWhileFallingFallsAgainAfterTheLoad) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(2, {1600, 0});
  成员(1, 1, a->position);
  成员(2, 1, b->position);
  开战(a, 2);
  a->传递战争();
  const std::string fallen = b->门派名;
  (void)b->take_damage(250, nullptr);
  step(5);
  const size_t chests = 宝箱数();
  ASSERT_TRUE(main()->保存());
  ASSERT_TRUE(main()->加载());
  step(2);
  game::建筑主建筑* back = 主建筑(2);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->正在消失());
  const double hp = back->血量;
  back->增加血量();
  EXPECT_EQ(back->血量, hp) << "no heal while falling";
  auto again = back->take_damage(5, nullptr);
  ASSERT_TRUE(again.done());
  EXPECT_FALSE(again.result());
  run_seconds(1.2);
  EXPECT_EQ(主建筑(2), nullptr);
  EXPECT_EQ(宝箱数(), chests + 1);
  game::建筑主建筑* a2 = 主建筑(1);
  ASSERT_NE(a2, nullptr);
  EXPECT_TRUE(a2->宣战与停战列表.empty());
  EXPECT_NE(a2->宗门日志记录数组.back().find(fallen), std::string::npos);
}

TEST_F(SectWarTest, AHallTakenByTheTerrainBrushLeavesEveryList) {
  game::建筑主建筑* a = 立宗(1, {400, 0});
  game::建筑主建筑* b = 立宗(2, {1600, 0});
  成员(1, 1, a->position);
  auto bs = 成员(2, 1, b->position);
  auto own = 成员(1, 1, a->position);
  开战(a, 2);
  a->传递战争();
  ASSERT_EQ(a->宣战与停战列表.size(), 1u);
  const size_t lines = a->宗门日志记录数组.size();
  main()->check_and_destroy_units(main()->墙体层()->local_to_map(b->global_position()));
  step();
  EXPECT_EQ(主建筑(2), nullptr);
  EXPECT_TRUE(a->宣战与停战列表.empty());
  EXPECT_FALSE(a->向势力开战了[1]);
  EXPECT_TRUE(own[0]->宣战势力[1].empty());
  EXPECT_EQ(a->宗门日志记录数组.size(), lines) << "no mourning: the brush takes it silently";
  // A load takes the scene down without striking anyone from a list.
  开战(a, 2);
  a->宣战与停战列表 = {"某宗"};
  a->宣战与停战势力 = {2};
  ASSERT_TRUE(main()->保存());
  ASSERT_TRUE(main()->加载());
  step(2);
  ASSERT_NE(主建筑(1), nullptr);
  EXPECT_EQ(主建筑(1)->宣战与停战列表, (std::vector<std::string>{"某宗"}));
}

}  // namespace
}  // namespace spawn_test
