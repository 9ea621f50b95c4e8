// The calendar, 天骄榜, the strongest-cultivator report and the UI layer's saved fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/archive.h"
#include "game/world/text.h"
#include "game/ui/ranking.h"
#include "ui_fixture.h"

using game::IU;

namespace {

// Rows count from 0, the best cultivator first; a row without an entry holds an empty text.
std::string row_name(IU& ui, int i) { return ui.角色名标签数组[size_t(i)]->text; }
std::string row_sect(IU& ui, int i) { return ui.门派标签数组[size_t(i)]->text; }

}  // namespace

// The count starts at year 1, so three ticks give 4. The label, Lan's year text and the layer's
// own 储存年份 are all checked, as each could fall behind separately.
TEST_F(UiTest, ThreeYearTicksShowYearFourOnTheCalendarAndInLogLines) {
  start_ui();
  EXPECT_EQ(static_cast<eng::Label&>(control("日历标签")).text, "1\n 年");
  for (int i = 0; i < 3; ++i) main()->_on_时间定时_timeout();
  EXPECT_EQ(static_cast<eng::Label&>(control("日历标签")).text, "4\n 年");
  EXPECT_EQ(lan().当前年份(), "仙历第4年");
  EXPECT_EQ(game::填充("[%s] %s", {lan().当前年份(), "开启了修仙之路"}), "[仙历第4年] 开启了修仙之路");
  EXPECT_EQ(ui().储存年份, 4);
}

// Both calls run on an empty ranking and must leave the rows blank and the hint box closed.
TEST_F(UiTest, WithNoReportTheRankingStaysEmptyAndNothingIsAnnounced) {
  start_ui();
  ui().更新天骄榜();
  ui().更新显示();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(row_name(ui(), i), "");
  EXPECT_FALSE(hint_box_shown());
}

TEST_F(UiTest, ElevenEntriesShowTheTenBestInMedalColours) {
  start_ui();
  // Fighting power runs from 100 to 200 in tens. 修士10 leads with 200, 修士1 is tenth with 110, and
  // 修士0 with 100 falls off the list.
  for (int i = 0; i < 11; ++i)
    ui().接收单位信息数组("修士" + std::to_string(i), "门派" + std::to_string(i), 100.0 + i * 10);
  ui().更新天骄榜();
  EXPECT_EQ(row_name(ui(), 0), "修士10");
  EXPECT_EQ(row_sect(ui(), 0), "门派10");
  EXPECT_EQ(row_name(ui(), 9), "修士1");
  EXPECT_EQ(ui().角色名标签数组[0]->color, IU::金色);
  EXPECT_EQ(ui().角色名标签数组[1]->color, IU::银色);
  EXPECT_EQ(ui().角色名标签数组[2]->color, IU::铜色);
  EXPECT_EQ(ui().角色名标签数组[3]->color, (eng::Color{1, 1, 1, 1}));
}

TEST_F(UiTest, ALaterReportUnderTheSameNameReplacesTheEntry) {
  start_ui();
  ui().接收单位信息数组("韩立", "一号势力", 500);
  ui().接收单位信息数组("厉飞雨", "二号势力", 300);
  // The later report wins even though it is lower: 韩立 drops from 500 to 100, below 厉飞雨's 300, and
  // his sect changes with it. The entry count stays at two.
  ui().接收单位信息数组("韩立", "散修", 100);
  EXPECT_EQ(ui().所有单位数据.size(), 2u);
  ui().更新天骄榜();
  EXPECT_EQ(row_name(ui(), 0), "厉飞雨");
  EXPECT_EQ(row_name(ui(), 1), "韩立");
  EXPECT_EQ(row_sect(ui(), 1), "散修");
}

// A report only stores the data. The row is filled here without a direct call to 更新天骄榜, so the
// year tick must do it.
TEST_F(UiTest, TheYearTickRefreshesTheRankingBeforeCounting) {
  start_ui();
  ui().接收单位信息数组("韩立", "一号势力", 500);
  main()->_on_时间定时_timeout();
  EXPECT_EQ(row_name(ui(), 0), "韩立");
}

// Names go into the sentence as plain text. If the filled result were scanned again, the "%s"
// inside the sect or the name would be taken for another slot.
TEST_F(UiTest, TheStrongestReportInsertsTypedNamesAsTheyAre) {
  start_ui();
  // A player may rename a cultivator to anything, placeholders included.
  ui().接收单位信息数组("%s%n%d", "%s宗", 999);
  ui().接收单位信息数组("弱者", "散修", 1);
  main()->_on_最强修士小报定时_timeout();
  EXPECT_EQ(hint_box(), "来自%s宗的%s%n%d是此界最强修士！");
  EXPECT_TRUE(hint_box_shown());
}

// The report names the sect of the top row; a row that never had one (a cultivator that fell before
// its sect's name reached it) reads without "来自…的".
TEST_F(UiTest, TheStrongestReportNamesTheSectOnlyWhenTheRowHasOne) {
  struct Case {
    const char* sect;
    const char* expected;
  };
  const Case cases[] = {
      {"青云宗", "来自青云宗的苗闻寒是此界最强修士！"},
      {"散修", "来自散修的苗闻寒是此界最强修士！"},
      {"", "苗闻寒是此界最强修士！"},
  };
  start_ui();
  ui().接收单位信息数组("弱者", "青云宗", 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sect);
    // Each round reports the same name again at 900, so it replaces the sect of the round before
    // and stays above 弱者's 10. "散修" is printed like any sect; only an empty one drops the opening
    // words.
    ui().接收单位信息数组("苗闻寒", c.sect, 900);
    main()->_on_最强修士小报定时_timeout();
    EXPECT_EQ(hint_box(), c.expected);
  }
}

// Higher power goes first, equal power goes by name, and NaN gets a fixed place at the bottom. NaN
// compares false with every number, so a plain comparison would leave the order undefined.
TEST(RankingOrderTest, IsATotalOrderWithNaNBelowEveryNumberAndTiesByName) {
  game::天骄榜数据 r;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  r.报告("丙", "", 50);
  r.报告("乙", "", nan);
  r.报告("甲", "", 50);
  r.报告("丁", "", -std::numeric_limits<double>::infinity());
  r.报告("戊", "", 70);
  auto top = r.前列(10);
  // Asking for ten when five are stored returns the five.
  ASSERT_EQ(top.size(), 5u);
  std::vector<std::string> names;
  for (auto& t : top) names.push_back(*t.角色名);
  // 丙 and 甲 tie at 50 and go by name (code point order); the NaN comes last, below -infinity.
  EXPECT_EQ(names, (std::vector<std::string>{"戊", "丙", "甲", "丁", "乙"}));
  // A NaN report moved back to a number takes its place again.
  r.报告("乙", "", 60);
  // 60 falls between 戊's 70 and the two at 50, so 乙 moves from last place to index 1.
  EXPECT_EQ(*r.前列(2)[1].角色名, "乙");
}

TEST(RankingOrderTest, KeepsOrderThroughManyChangingReports) {
  game::天骄榜数据 r;
  eng::Random rng(7);
  std::map<std::string, double> truth;
  // 5000 reports fall on at most 601 names and 301 powers, so names are reported again and ties
  // occur often. The seed is fixed, which makes a failure repeatable.
  for (int i = 0; i < 5000; ++i) {
    std::string name = "n" + std::to_string(rng.randi_range(0, 600));
    double p = double(rng.randi_range(0, 300));
    r.报告(name, "s", p);
    truth[name] = p;
  }
  std::vector<std::pair<double, std::string>> all;
  for (auto& [n, p] : truth) all.emplace_back(p, n);
  // The expected order comes from a full sort with the ranking's own comparison. This therefore
  // checks that the order is kept up through changes; the comparison itself is checked in the test
  // above.
  std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return game::天骄榜数据::排在前(a.first, a.second, b.first, b.second); });
  auto top = r.前列(10);
  ASSERT_EQ(top.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(*top[i].角色名, all[i].second);
    EXPECT_EQ(top[i].条目->战斗力, all[i].first);
  }
  EXPECT_EQ(r.size(), truth.size());
  // What the save writes: every name once, in name order, with its last report.
  const auto by_name = r.按名();
  ASSERT_EQ(by_name.size(), truth.size());
  // std::map walks its keys in name order, so the two lists can be compared entry by entry.
  auto t = truth.begin();
  for (const auto& [n, e] : by_name) {
    EXPECT_EQ(n, t->first);
    EXPECT_EQ(e->战斗力, t->second);
    ++t;
  }
  r.clear();
  // One report after clear must give exactly one entry, which shows that nothing of the earlier
  // names is left.
  r.报告("n1", "s", 1);
  EXPECT_EQ(r.按名().size(), 1u);
}

// The rows on screen and the data behind them are saved separately. Three cultivators are stored,
// but only the two ranked at the last refresh come back on the rows; the third appears after the
// next refresh.
TEST_F(UiTest, TheLayersSavedFieldsRoundTrip) {
  start_ui();
  for (int i = 0; i < 3; ++i) main()->_on_时间定时_timeout();
  ui().接收单位信息数组("韩立", "一号势力", 500);
  ui().接收单位信息数组("南宫婉", "二号势力", 700);
  ui().更新天骄榜();
  ui().接收单位信息数组("墨大夫", "散修", 900);  // reported after the refresh: not on the rows yet
  ui().按钮教程状态["红方"] = true;
  ui().教程地形 = false;

  nlohmann::json saved;
  {
    // The archive has a block of its own, so it is gone before the saved value is used.
    auto ar = eng::FieldArchive::saver(saved);
    ui().saved_fields(ar);
  }
  // A second layer outside the tree takes the fields, so nothing can be left over from the first
  // one.
  game::IU fresh;
  {
    auto ar = eng::FieldArchive::loader(saved);
    fresh.saved_fields(ar);
  }
  EXPECT_EQ(fresh.储存年份, 4);
  EXPECT_TRUE(fresh.已初始化);
  EXPECT_EQ(fresh.所有单位数据.size(), 3u);
  EXPECT_EQ(fresh.角色名标签数组[0]->text, "南宫婉");
  EXPECT_EQ(fresh.角色名标签数组[0]->color, IU::金色);
  EXPECT_EQ(fresh.角色名标签数组[1]->text, "韩立");
  EXPECT_EQ(fresh.角色名标签数组[2]->text, "");
  EXPECT_TRUE(fresh.按钮教程状态["红方"]);
  EXPECT_FALSE(fresh.按钮教程状态["蓝方"]);
  EXPECT_FALSE(fresh.教程地形);
  // This flag was not touched before saving and must keep its true, next to 教程地形, which comes back
  // false.
  EXPECT_TRUE(fresh.教程人物);
  fresh.更新天骄榜();
  EXPECT_EQ(fresh.角色名标签数组[0]->text, "墨大夫");
}

TEST_F(UiTest, ALoadedWorldPutsBackItsYear) {
  // The year goes 1 to 3, is saved, runs on to 8, and the load must bring back 3 both in Lan and
  // on the calendar.
  start_ui();
  for (int i = 0; i < 2; ++i) main()->_on_时间定时_timeout();
  ASSERT_TRUE(main()->保存());
  for (int i = 0; i < 5; ++i) main()->_on_时间定时_timeout();
  EXPECT_EQ(lan().当前年份数字, 8);
  ASSERT_TRUE(main()->加载());
  step(2);
  EXPECT_EQ(lan().当前年份数字, 3);
  EXPECT_EQ(static_cast<eng::Label&>(control("日历标签")).text, "3\n 年");
}

// ---- the text helper ------------------------------------------------------------------------------

TEST(FillTest, InsertsArgumentsAsTheyAre) {
  // Each %s takes the next argument once, and %% becomes a single %. A %s without an argument, a
  // lone % at the end and other letters such as %d stay as written; surplus arguments are dropped.
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* want;
  } cases[] = {
      {"来自%s的%s是此界最强修士！", {"一号势力", "韩立"}, "来自一号势力的韩立是此界最强修士！"},
      {"[%s] %s", {"仙历第2年", "%s%s%s"}, "[仙历第2年] %s%s%s"},
      {"%s", {"%n%x%%"}, "%n%x%%"},
      {"百分之%s%%", {"50"}, "百分之50%"},
      {"%s和%s", {"一"}, "一和%s"},
      {"无空", {"多余"}, "无空"},
      {"结尾%", {}, "结尾%"},
      {"%d不是空", {"x"}, "%d不是空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string got;
    // The arguments are passed as a braced list, whose length is fixed in the source, so each
    // count has its own call. A case with more than two arguments would need another branch.
    if (c.args.empty()) got = game::填充(c.pattern, {});
    else if (c.args.size() == 1) got = game::填充(c.pattern, {c.args[0]});
    else got = game::填充(c.pattern, {c.args[0], c.args[1]});
    EXPECT_EQ(got, c.want);
  }
}
