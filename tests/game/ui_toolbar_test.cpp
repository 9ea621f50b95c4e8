// The toolbar: spawn selection, the locked controls, the click tools, the flag control, the panels,
// and the hover words, driven by clicks through the tree's input path.
#include <gtest/gtest.h>

#include <map>

#include "art/paint.h"
#include "art/sprites.h"
#include "game/ui/flags.h"
#include "game/ui/toolbar_table.h"
#include "ui_fixture.h"

namespace {

// All five fields are needed: 生成数字 is 0 both with nothing selected and with 红方 selected, so the
// number alone cannot tell the two apart.
bool nothing_selected(const game::Lan& l) {
  return !l.生成单位 && !l.生成怪物单位 && !l.生成一次性伤害 && !l.生成数字 && l.当前选中类型.empty();
}

// A building that only counts what the flag control asks of it.
class 旗帜记录 : public eng::Node, public game::势力旗帜接收者 {
 public:
  旗帜记录() : Node("旗帜记录") { add_to_group("全部建筑"); }
  void 显示势力旗帜() override { ++shown; }
  void 隐藏势力旗帜() override { ++hidden; }
  // Calls are counted rather than kept as a state, so a repeated show or hide would be noticed
  // too.
  int shown = 0, hidden = 0;
};

}  // namespace

// 红方 is entry 0, so the number reads the same before and after the second press. The kind flag and
// 当前选中类型 are what prove that the selection went away.
TEST_F(UiTest, PressingTheSelectedSpawnControlAgainDeselectsIt) {
  start_ui();
  click("红方");
  EXPECT_TRUE(lan().生成单位);
  EXPECT_EQ(lan().生成数字, 0);
  EXPECT_EQ(lan().当前选中类型, "单位");
  click("红方");
  EXPECT_TRUE(nothing_selected(lan()));
}

// A press on a different spawn control replaces the selection in one step; only a second press on
// the same one switches it off.
TEST_F(UiTest, AnotherSpawnControlTakesOverTheSelection) {
  start_ui();
  click("红方");
  click("蓝方");
  EXPECT_EQ(lan().生成数字, 1);
  EXPECT_EQ(lan().当前选中类型, "单位");
  EXPECT_TRUE(lan().生成单位);
}

// The kind word and the flags must agree, with exactly one of the three flags set. 宝箱 on tab 2,
// for example, gives "怪物" and 16, so only 生成怪物单位 is true, although its neighbours 火焰 and 炸弹 are
// "一次性".
TEST_F(UiTest, SpawnControlsSelectTheirEntryAndKind) {
  start_ui();
  struct Case {
    int tab;
    const char* control;
    const char* kind;
    int key;
  } cases[] = {
      {0, "范围法修", "单位", 2}, {0, "紫色飞行怪物", "怪物", 7}, {0, "劫修近", "怪物", 34}, {0, "邪修", "怪物", 36},
      {0, "魔修", "单位", 37},   {2, "火焰", "一次性", 10},       {2, "炸弹", "一次性", 15}, {2, "宝箱", "怪物", 16},
      {2, "庚金矿", "一次性", 27}, {2, "玄铁矿", "一次性", 28},   {2, "天降灵宝", "一次性", 38}, {2, "陨铁", "怪物", 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // A click is aimed at a screen position, so the control's own tab has to be open before it can
    // take the press.
    open_tab(c.tab);
    click("关闭按钮");  // start from nothing selected
    click(c.control);
    EXPECT_EQ(lan().当前选中类型, c.kind);
    EXPECT_EQ(lan().生成数字, c.key);
    EXPECT_EQ(lan().生成单位, std::string(c.kind) == "单位");
    EXPECT_EQ(lan().生成怪物单位, std::string(c.kind) == "怪物");
    EXPECT_EQ(lan().生成一次性伤害, std::string(c.kind) == "一次性");
  }
}

// 宝箱 selects when the button goes down and 火焰 when it comes up. Between the press and the release
// on 火焰 the earlier selection, 16, must still stand.
TEST_F(UiTest, ControlsThatActOnPressSelectBeforeTheRelease) {
  start_ui();
  open_tab(2);
  const eng::Vec2 at = control("宝箱").global_rect().center();
  move_to(at);
  mouse(at, true);
  EXPECT_EQ(lan().生成数字, 16);
  mouse(at, false);
  EXPECT_EQ(lan().生成数字, 16);  // the release does not deselect it again

  const eng::Vec2 fire = control("火焰").global_rect().center();
  move_to(fire);
  mouse(fire, true);
  EXPECT_EQ(lan().生成数字, 16);  // acts on release
  mouse(fire, false);
  EXPECT_EQ(lan().生成数字, 10);
}

TEST_F(UiTest, ALockedControlShowsItsLockTextAndKeepsTheSelection) {
  start_ui();
  // Both achievements are set by hand, so the test does not lean on what a new world starts with.
  lan().达成金丹成就 = false;
  lan().达成元婴成就 = false;
  // A selection is made first so that there is something to keep. Afterwards the number 0 would
  // also fit an empty selection, which is why the kind is checked beside it.
  click("红方");
  click("蓝色海底");
  EXPECT_EQ(hint_box(), "达到金丹成就时解锁");
  EXPECT_TRUE(hint_box_shown());
  EXPECT_EQ(lan().生成数字, 0);
  EXPECT_EQ(lan().当前选中类型, "单位");
  EXPECT_TRUE(ui().按钮教程状态["蓝色海底"]);  // its tutorial counts as seen all the same
  EXPECT_TRUE(control("锁头").visible);

  open_tab(2);
  // This control waits for 元婴, not 金丹, so the hint must name the other achievement.
  click("聚气丹");
  EXPECT_EQ(hint_box(), "达到元婴成就时解锁");
  EXPECT_EQ(lan().生成数字, 0);
}

// The achievement is set directly after the layer was built. The press that follows must then
// select entry 9 as a 怪物 and leave the lock hidden.
TEST_F(UiTest, AnAchievementUnlocksTheControlAndHidesItsLock) {
  start_ui();
  lan().达成金丹成就 = true;
  click("蓝色海底");
  EXPECT_EQ(lan().生成数字, 9);
  EXPECT_EQ(lan().当前选中类型, "怪物");
  EXPECT_FALSE(control("锁头").visible);
}

// The achievements are kept across games: a game started after 金丹 was reached shows 海渊之主
// open from the start, and so does a world loaded with its lock still on.
TEST_F(UiTest, ALockShowsTheAchievementFromTheStartAndAfterALoad) {
  start_ui();
  lan().达成金丹成就 = false;
  // The world is saved while the achievement is still off. The achievement is then switched on and
  // stored by its own call, so the two saves disagree on purpose.
  ASSERT_TRUE(main()->保存());
  lan().达成金丹成就 = true;
  ASSERT_TRUE(lan().保存数据());
  tree_.reset();  // the game again
  start_ui();
  ASSERT_TRUE(lan().达成金丹成就);
  EXPECT_FALSE(control("锁头").visible);
  EXPECT_TRUE(control("聚气丹锁头").visible) << "元婴 is not reached";
  // The loaded world was saved with the lock on, and the kept achievement must win over it. The
  // 聚气丹 lock stays, which shows that a load does not simply hide both.
  ASSERT_TRUE(main()->加载());
  step(2);
  EXPECT_FALSE(control("锁头").visible);
  EXPECT_TRUE(control("聚气丹锁头").visible);
}

TEST_F(UiTest, SpawnAndToolSelectionsEndEachOther) {
  start_ui();
  // 地块已选择 is set directly, and again before the second press, because each kind of press has to
  // clear it: first a tool, then a spawn control.
  lan().地块已选择 = true;
  open_tab(3);
  click("生命");
  EXPECT_TRUE(lan().选中恢复生命);
  EXPECT_FALSE(lan().地块已选择);
  open_tab(0);
  lan().地块已选择 = true;
  click("红方");
  EXPECT_FALSE(lan().选中恢复生命);
  EXPECT_FALSE(lan().地块已选择);
  EXPECT_EQ(lan().生成数字, 0);
  open_tab(3);
  click("查看单位");
  EXPECT_TRUE(lan().选中单位信息);
  EXPECT_TRUE(nothing_selected(lan()));
  click("查看单位");
  EXPECT_FALSE(lan().选中单位信息);
}

// The tools exclude each other across tabs: choosing 增寿 on tab 3 ends 兽巢, which was chosen before
// the tab changed.
TEST_F(UiTest, TheNestAndLifespanControlsSwitchTheirTools) {
  start_ui();
  click("兽巢");
  EXPECT_TRUE(lan().选中兽巢);
  open_tab(3);
  click("增寿");
  EXPECT_TRUE(lan().选中增加寿命);
  EXPECT_FALSE(lan().选中兽巢);
}

// The tool being selected and the flags being shown are separate states. The first press sets
// both. 查看单位 takes the tool away, and the next flag press selects the tool again but turns the
// display over, so the flags hide while 选中显示旗帜 is true.
TEST_F(UiTest, FlagControlThenInfoThenFlagAgainHidesTheFlagsWhileTheToolIsOn) {
  start_ui();
  // The scene owns the node; the pointer is only for reading its counters and is good as long as
  // the scene is.
  auto* a = tree().current_scene()->add_child(std::make_unique<旗帜记录>());
  open_tab(3);
  click("势力旗帜");
  EXPECT_EQ(a->shown, 1);
  EXPECT_TRUE(lan().选中显示旗帜);
  EXPECT_TRUE(lan().正在显示旗帜);
  click("查看单位");
  EXPECT_FALSE(lan().选中显示旗帜);
  click("势力旗帜");
  EXPECT_EQ(a->hidden, 1);
  EXPECT_TRUE(lan().选中显示旗帜);
  EXPECT_FALSE(lan().正在显示旗帜);
  EXPECT_FALSE(ui().旗帜显示状态);
}

TEST_F(UiTest, TheCloseAllButtonAppearsWithASelectionAndClearsIt) {
  start_ui();
  EXPECT_FALSE(control("关闭按钮").is_visible_in_tree());
  click("红方");
  // Twenty frames pass before the button is looked at, both after the selection and after the
  // clearing, since its visibility does not have to change within the press itself.
  step(20);
  ASSERT_TRUE(control("关闭按钮").is_visible_in_tree());
  click("关闭按钮");
  EXPECT_TRUE(nothing_selected(lan()));
  step(20);
  EXPECT_FALSE(control("关闭按钮").is_visible_in_tree());
}

// 进入ui stays true after the close press and falls only once the hide clip has run, so it is
// checked both right after the click and 30 frames later.
TEST_F(UiTest, SettingsPanelClearsEverySelectionAndFreesTheCameraOnlyWhenItsHideClipEnds) {
  start_ui();
  click("红方");
  click("设置");
  EXPECT_TRUE(lan().进入ui);
  EXPECT_TRUE(nothing_selected(lan()));
  step(30);
  ASSERT_TRUE(control("设置面板").is_visible_in_tree());
  click("关闭设置");
  EXPECT_TRUE(lan().进入ui);
  step(30);
  EXPECT_FALSE(lan().进入ui);
  EXPECT_FALSE(control("设置面板").is_visible_in_tree());
}

// These three panels give 进入ui back on the close press itself, unlike the settings panel, while
// the panel's disappearance is still checked only after 30 frames.
TEST_F(UiTest, PanelsOpenAndCloseAndHoldTheCameraMeanwhile) {
  start_ui();
  struct Case {
    const char* open;
    const char* panel;
    const char* close;
  } cases[] = {{"天骄榜", "天骄详情面板", "天骄面板关闭按钮"}, {"关于游戏", "关于", "关于关闭按钮"},
               {"全部教程", "教程面板", "教程关闭按钮"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    click(c.open);
    EXPECT_TRUE(lan().进入ui);
    step(30);
    EXPECT_TRUE(control(c.panel).is_visible_in_tree());
    click(c.close);
    EXPECT_FALSE(lan().进入ui);
    step(30);
    EXPECT_FALSE(control(c.panel).is_visible_in_tree());
  }
}

TEST_F(UiTest, EveryControlOfTheTableExistsOnItsTab) {
  start_ui();
  for (const game::工具栏控件& c : game::工具栏控件表()) {
    SCOPED_TRACE(std::string(c.名称));
    eng::BaseButton* b = ui().按钮(c.名称);
    ASSERT_NE(b, nullptr);
    // Controls with a negative page belong to no tab, so only their place inside the UI area is
    // checked.
    if (c.页 >= 0) {
      EXPECT_TRUE(ui().页[size_t(c.页)]->is_ancestor_of(b));
    }
    // Every control lies inside the UI area, so a press on it never also spawns on the map.
    EXPECT_TRUE(ui().UI区域->global_rect().has_point(b->global_rect().position));
    // The end corner is taken one pixel back, so a control that ends flush with the area's edge
    // still counts as inside. With the opposite corner tested above, this covers the whole
    // rectangle.
    EXPECT_TRUE(ui().UI区域->global_rect().has_point(b->global_rect().end() - eng::Vec2{1, 1}));
  }
}

// Each control wears a picture of its own, looked up by its own name: none falls back to the plain
// token, and no two share one.
TEST(ToolbarIcons, EveryControlOfTheTableHasItsOwnPicture) {
  // An unknown name yields the plain token, so its hash is what a control without a picture would
  // have.
  const uint64_t fallback = art::image_hash(art::icon("no such control"));
  std::map<uint64_t, std::string_view> seen;
  for (const game::工具栏控件& c : game::工具栏控件表()) {
    SCOPED_TRACE(std::string(c.名称));
    const uint64_t h = art::image_hash(art::icon(c.名称));
    EXPECT_NE(h, fallback);
    // emplace leaves an existing entry alone and returns it, so on a clash the message names the
    // control that had the picture first.
    auto [it, fresh] = seen.emplace(h, c.名称);
    EXPECT_TRUE(fresh) << "the same picture as " << it->second;
  }
}

// ---- hover words -----------------------------------------------------------------------------------

TEST_F(UiTest, HoverWordsFollowTheTable) {
  // The word often differs from the control's name: 选择高峰 reads "山峰" while 选择山峰 reads "峻岭". Tab -1
  // marks controls that need no tab opened.
  start_ui();
  struct Case {
    int tab;
    const char* control;
    const char* word;
  } cases[] = {
      {1, "选择浅海", "敬请期待_浅海"}, {1, "选择山峰", "峻岭"}, {1, "选择高峰", "山峰"}, {1, "大", "画笔(大)"},
      {0, "蓝色海底", "海渊之主"},      {2, "聚气丹", "聚气丹"}, {2, "炸弹", "天雷"},     {3, "查看单位", "观命"},
      {-1, "相机", "重置视角"},         {-1, "全屏按钮", "切换全屏窗口"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    if (c.tab >= 0) open_tab(c.tab);
    hover(c.control);
    EXPECT_EQ(hint_word(), c.word);
    // The flag reads the other way round from its name: it is false while the pointer is on a
    // control and true once it is back over the map.
    EXPECT_FALSE(lan().鼠标进入UI);
    move_to({640, 200});  // off the toolbar
    EXPECT_TRUE(lan().鼠标进入UI);
  }
}

TEST_F(UiTest, ASecondWordReplacesTheFirstWhileItsClipRuns) {
  start_ui();
  hover("红方");
  step(10);
  // The pointer goes straight from one control to the next, so leaving 红方 must not hide the box or
  // wipe the word that 蓝方 has just set.
  hover("蓝方");
  EXPECT_EQ(hint_word(), "术修");
  EXPECT_TRUE(control("按钮信息词").is_visible_in_tree());
}

TEST_F(UiTest, BorderMasksKeepTheirOwnFlagAndShowNoWord) {
  start_ui();
  hover("红方");
  const eng::Control& top = control("边界屏蔽1");
  move_to(top.global_rect().center());
  EXPECT_FALSE(lan().边界禁止添加);
  // The mask leaves the words alone, so the label still holds 红方's "剑修" after the pointer has
  // moved on. 边界禁止添加 is false on the mask and true off it.
  EXPECT_EQ(hint_word(), "剑修");
  move_to({640, 300});
  EXPECT_TRUE(lan().边界禁止添加);
}
