// The first-run guidance: the welcome, the tab tutorials, the button tutorials and the completion
// check that writes the new-game file.
#include <gtest/gtest.h>

#include "engine/dict_store.h"
#include "engine/files.h"
#include "ui_fixture.h"

namespace {

// Reads the file back from disk, so the tests see what was written and not what the game holds in
// memory. Without a path the result is a null value.
nlohmann::json new_game_file() {
  auto path = eng::user_data_file(game::Lan::kNewGameFile);
  return path ? eng::read_stored_value(*path).value : nlohmann::json();
}

}  // namespace

// The welcome stays up until the second line; these tests let it pass first.
class UiTutorialTest : public UiTest {
 protected:
  // The order matters: 40 frames bring the first line up, the tap moves on to the second, and 300
  // frames let that bubble finish. Without this the welcome's text would be in the bubble when a
  // test checks it.
  void start_past_welcome() {
    start_ui();
    step(40);
    click("点击框");
    step(60 * 5);
    ASSERT_EQ(ui().气泡文字(), "");
  }
};

TEST_F(UiTest, AFreshStartGreetsThePlayerFirst) {
  start_ui();
  step(40);  // the character shows itself, then speaks
  EXPECT_EQ(ui().气泡文字(), "欢迎来到「青萍岚汐」。");
  // The first year brings the second line; once its bubble has played the character goes.
  ui()._on_时间定时_timeout();
  EXPECT_EQ(ui().气泡文字(), "您即是天道，此方世界由您执掌。");
  // Reached through the year, the second line leaves 教程开头 true until its bubble has played.
  // Reached by a tap, as in the next test, it clears the flag at once.
  EXPECT_TRUE(ui().教程开头);
  step(60 * 5);
  EXPECT_FALSE(ui().教程开头);
  EXPECT_FALSE(control("教程人物").is_visible_in_tree());
}

TEST_F(UiTest, ThePlayerCanTapTheCharacterForTheSecondLine) {
  start_ui();
  step(40);
  click("点击框");
  EXPECT_EQ(ui().气泡文字(), "您即是天道，此方世界由您执掌。");
  EXPECT_FALSE(ui().教程开头);
}

TEST_F(UiTutorialTest, TheFirstPressOfAControlExplainsItAndLaterPressesDoNot) {
  start_past_welcome();
  click("红方");
  EXPECT_EQ(ui().气泡文字(), "剑修近战攻击力高");
  EXPECT_TRUE(ui().按钮教程状态["红方"]);
  step(60 * 5);
  EXPECT_EQ(ui().气泡文字(), "");
  // This second press also deselects 红方; neither it nor the end of the first bubble brings the
  // text back.
  click("红方");
  EXPECT_EQ(ui().气泡文字(), "");
}

TEST_F(UiTutorialTest, AnotherControlsFirstPressReplacesTheBubbleText) {
  start_past_welcome();
  click("红方");
  step(30);
  click("蓝方");
  EXPECT_EQ(ui().气泡文字(), "术修可进行远程攻击");
}

TEST_F(UiTutorialTest, ALockedControlStillExplainsItselfOnce) {
  start_past_welcome();
  lan().达成金丹成就 = false;
  click("蓝色海底");
  EXPECT_EQ(ui().气泡文字(), "这是金丹级怪物");
  EXPECT_TRUE(ui().按钮教程状态["蓝色海底"]);
}

TEST_F(UiTutorialTest, EachTabExplainsItselfOncePerWorld) {
  start_past_welcome();
  open_tab(2);
  EXPECT_EQ(ui().气泡文字(), "点击乌云图标，在小人头顶降下「雷劫」");
  // The tutorial flags start true and turn false once used, here as soon as the tab opens and
  // before the bubble ends.
  EXPECT_FALSE(ui().教程一次);
  step(60 * 5);
  open_tab(0);
  EXPECT_EQ(ui().气泡文字(), "创造小人，他们将自发吐纳灵气，筑基建业");
  step(60 * 5);
  open_tab(2);
  EXPECT_EQ(ui().气泡文字(), "");  // its bubble played already
}

TEST_F(UiTutorialTest, AfterTheFourTabTutorialsTheNewGameFileHoldsFalse) {
  start_past_welcome();
  open_tab(1);
  EXPECT_EQ(ui().气泡文字(), "长按大地，拖拽出绵延山脉，点化江河湖海");
  // No frames run between the tabs: a tab counts as explained when it is opened, so the fourth one
  // ends 新游戏 and writes the file within its own press.
  open_tab(2);
  open_tab(3);
  EXPECT_TRUE(lan().新游戏);
  open_tab(0);
  EXPECT_FALSE(lan().新游戏);
  EXPECT_TRUE(ui().全部教程完成);
  const nlohmann::json f = new_game_file();
  ASSERT_TRUE(f.is_object());
  EXPECT_EQ(f["新游戏"], false);
  EXPECT_EQ(f["按钮开关"], true);
}

TEST_F(UiTest, ANewWorldAfterTheTutorialsShowsNoWelcome) {
  {
    auto path = eng::user_data_file(game::Lan::kNewGameFile);
    ASSERT_TRUE(path);
    // The file has to be in place before start_ui, because the start is what decides whether to
    // greet.
    ASSERT_TRUE(eng::write_stored_value(*path, {{"新游戏", false}, {"按钮开关", true}}).ok);
  }
  start_ui();
  step(40);
  EXPECT_EQ(ui().气泡文字(), "");
  EXPECT_FALSE(control("新手教程").visible);
}

TEST_F(UiTutorialTest, WithTheButtonTutorialsOffNothingIsExplained) {
  start_past_welcome();
  lan().按钮教程开关 = false;
  click("红方");
  EXPECT_EQ(ui().气泡文字(), "");
  // With the switch off a pressed control is still marked as seen, but an opened tab is not: 教程地形
  // keeps its true.
  EXPECT_TRUE(ui().按钮教程状态["红方"]);
  open_tab(1);
  EXPECT_EQ(ui().气泡文字(), "");
  EXPECT_TRUE(ui().教程地形);
}

TEST_F(UiTutorialTest, MarkingAllNineteenControlsEndsTheButtonTutorialsAtTheNextCheck) {
  start_past_welcome();
  for (auto& [k, v] : ui().按钮教程状态) v = true;
  // Marking the entries changes nothing by itself; the check runs when a tab is opened, and that
  // also writes the file.
  EXPECT_TRUE(lan().按钮教程开关);
  open_tab(1);
  EXPECT_FALSE(lan().按钮教程开关);
  EXPECT_EQ(new_game_file()["按钮开关"], false);
}
