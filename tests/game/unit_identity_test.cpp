// Who a cultivator is: the rename box and what it takes, Dao titles, the Dao-heart verses, emotes and
// head icons.

#include <set>

#include "engine/utf8.h"
#include "game/units/identity_tables.h"
#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

using game::Unit;

// One submitted text and what becomes of it. When 改了 is false the text is refused and 新名 is not
// read.
struct 改名案例 {
  const char* 名;
  std::string 输入;
  bool 改了;
  std::string 新名;  // as stored
};
class Rename : public UnitWorld, public ::testing::WithParamInterface<改名案例> {};

TEST_P(Rename, SubmittedTextIsCleanedCappedAndNeverAFormat) {
  Unit* u = 放置({0, 0});
  const std::string old = u->角色名;
  // Taken before the submission: a refused text must add no line, an accepted one exactly one.
  const size_t lines = u->日志记录数组.size();
  u->_on_输入框_text_submitted(GetParam().输入);
  if (!GetParam().改了) {
    EXPECT_EQ(u->角色名, old);
    EXPECT_EQ(u->节点.输入框->text, old) << "the box shows the name again";
    EXPECT_EQ(u->日志记录数组.size(), lines);
    return;
  }
  EXPECT_EQ(u->角色名, GetParam().新名);
  ASSERT_EQ(u->日志记录数组.size(), lines + 1);
  // The whole line is compared, so percent signs in a name must come through unchanged and not be
  // read as placeholders.
  EXPECT_EQ(u->日志记录数组.back(), "[仙历第1年] 昔名「" + old + "」已弃，今名「" + GetParam().新名 + "」新生。");
}

// Cleaning comes before the test for emptiness: "\n\r\t" is refused because nothing is left of it.
// Blanks alone are refused too, yet blanks around a name are kept. The capped case sends 14
// characters and keeps 12.
INSTANTIATE_TEST_SUITE_P(
    Texts, Rename,
    ::testing::Values(改名案例{"Plain", "云中客", true, "云中客"},
                      改名案例{"BlanksOnly", "   ", false, ""},
                      改名案例{"FullWidthBlanks", "\u3000\u3000", false, ""},
                      改名案例{"Empty", "", false, ""},
                      改名案例{"KeepsOuterBlanks", " 王五 ", true, " 王五 "},
                      改名案例{"PercentStays", "百分%s之%d百%", true, "百分%s之%d百%"},
                      改名案例{"ControlsRemoved", "李\n四\t\x01", true, "李四"},
                      改名案例{"ControlsOnly", "\n\r\t", false, ""},
                      改名案例{"Capped", "一二三四五六七八九十甲乙丙丁", true, "一二三四五六七八九十甲乙"}),
    [](const auto& i) { return std::string(i.param.名); });

TEST_F(UnitWorld, RenameBoxTakesTypedChineseAndSubmitsOnEnter) {
  Unit* u = 放置({0, 0});
  game::改名输入框* box = u->节点.输入框;
  box->show();
  // The box starts with the unit's present name, which would otherwise stand in front of the typed
  // text.
  box->text.clear();
  box->获得焦点();
  // Events go through the tree, so the path from input to the focused box is tested along with the
  // box itself.
  auto send = [&](eng::InputEvent ev) { tree->dispatch_input(ev); };
  eng::InputEvent t;
  t.type = eng::InputEvent::Type::Text;
  t.text = "青云";
  send(t);
  // Appended to the first text this makes "青云子x"; Backspace then leaves "青云子", which Enter
  // submits.
  t.text = "子x";
  send(t);
  eng::InputEvent k;
  k.type = eng::InputEvent::Type::Key;
  k.pressed = true;
  k.key = eng::Key::Backspace;
  send(k);  // takes the whole last character, not a byte of it
  EXPECT_EQ(box->text, "青云子");
  k.key = eng::Key::Enter;
  send(k);
  EXPECT_EQ(u->角色名, "青云子");
  EXPECT_FALSE(box->有焦点());
  // A hidden box takes nothing.
  box->hide();
  t.text = "乱";
  send(t);
  EXPECT_EQ(box->text, "青云子");
}

TEST_F(UnitWorld, BoxIsHiddenOnTheYearTickUnlessTheRenameToolIsOn) {
  Unit* u = 放置({0, 0});
  u->节点.输入框->show();
  lan->选中更改姓名 = true;
  // The year tick is called directly instead of being waited for. The tool's flag lives on lan,
  // and the same call keeps the box or hides it depending on that flag alone.
  u->_on_寿命消耗_timeout();
  EXPECT_TRUE(u->节点.输入框->visible);
  lan->选中更改姓名 = false;
  u->_on_寿命消耗_timeout();
  EXPECT_FALSE(u->节点.输入框->visible);
}

TEST_F(UnitWorld, DaoTitleComesOnlyAtGoldenCore) {
  Unit* u = 放置({0, 0});
  u->随机道号();
  EXPECT_EQ(u->角色道号, "");
  // Only the realm's name is set, with no breakthrough, so the title comes from the direct calls
  // below.
  u->当前境界 = "金丹";
  std::set<size_t> lengths;
  for (int i = 0; i < 200; ++i) {
    u->随机道号();
    const size_t n = eng::utf8::length(u->角色道号);
    lengths.insert(n);
    const bool ends_zi = u->角色道号.ends_with("子");
    // Two forms exist: three characters ending in 子, or four with another ending.
    EXPECT_EQ(n, ends_zi ? 3u : 4u) << u->角色道号;
  }
  // Both forms have to turn up within the 200 draws.
  EXPECT_EQ(lengths, (std::set<size_t>{3, 4}));
  EXPECT_EQ(u->日志记录数组.back(), "[仙历第1年] 随着境界进入金丹，逐渐在修真界中有了自己的名号" + u->角色道号);
}

TEST_F(UnitWorld, DaoHeartIsAVerseOfTheListAtNascentSoul) {
  const auto& verses = game::名表::k道心列表;
  // The list holds 56 entries of which 55 differ, because entries 6 and 15 are the same verse.
  // Removing the repeat would fail this test.
  ASSERT_EQ(verses.size(), 56u);
  EXPECT_EQ(verses[6], verses[15]);
  EXPECT_EQ(std::set<std::string_view>(verses.begin(), verses.end()).size(), 55u);
  for (std::string_view v : verses) {
    const size_t br = v.find('\n');
    // Asserted because br is used below: with npos, br + 1 would wrap round to 0.
    ASSERT_NE(br, std::string_view::npos) << v;
    EXPECT_EQ(v.find('\n', br + 1), std::string_view::npos) << v;
    // The two halves are measured in characters, not bytes, and each must have 3 to 12.
    for (std::string_view line : {v.substr(0, br), v.substr(br + 1)}) {
      EXPECT_GE(eng::utf8::length(line), 3u) << v;
      EXPECT_LE(eng::utf8::length(line), 12u) << v;
    }
  }
  Unit* u = 放置({0, 0});
  // Below 元婴 the call changes nothing.
  u->随机道心();
  EXPECT_EQ(u->道心, "");
  u->当前境界 = "元婴";
  u->随机道心();
  EXPECT_NE(std::find(verses.begin(), verses.end(), u->道心), verses.end());
  EXPECT_EQ(u->日志记录数组.back(), "[仙历第1年] 修为臻至大成，感悟到了道心");
}

TEST_F(UnitWorld, EmotesShowOneFaceAndTheHappyOneOnCall) {
  Unit* u = 放置({0, 0});
  ASSERT_EQ(u->表情列表.size(), 8u);
  EXPECT_FALSE(u->节点.表情包->visible);
  u->播放表情动画();
  int shown = 0;
  for (auto* e : u->表情列表) shown += e->visible ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(u->节点.表情系统动画->current_animation(), "显示表情动画");
  EXPECT_TRUE(u->节点.表情包->visible);
  走(2);
  EXPECT_FALSE(u->节点.表情包->visible) << "shown for a moment";
  // The happy face shows alone: neither the face the last random pick left on show nor any other
  // is drawn over it.
  auto faces = [&] {
    // Indexes rather than a count, so the check also tells which face is on; the happy one is
    // index 0.
    std::vector<size_t> on;
    for (size_t i = 0; i < u->表情列表.size(); ++i)
      if (u->表情列表[i]->visible) on.push_back(i);
    return on;
  };
  // Repeated because the random pick differs: whichever face it leaves showing must be gone once
  // the happy one plays.
  for (int i = 0; i < 8; ++i) {
    u->播放表情动画();
    u->播放高兴表情动画();
    EXPECT_EQ(faces(), std::vector<size_t>{0});
  }
  // This unit has played no random face before, so the happy call alone must leave a single face
  // on.
  Unit* fresh = 放置({60, 0});
  fresh->播放高兴表情动画();
  EXPECT_EQ(std::count_if(fresh->表情列表.begin(), fresh->表情列表.end(), [](auto* e) { return e->visible; }), 1)
      << "a new unit's bubble holds the happy face alone";
  EXPECT_TRUE(fresh->表情列表[0]->visible);
}

TEST_F(UnitWorld, HeadIconShowsItsPictureForAMoment) {
  Unit* u = 放置({0, 0});
  u->设置图标并播放动画("种田");
  EXPECT_EQ(u->节点.头顶图标->图标名, "种田");
  // The icon runs on the same animation player as the emotes, with a clip of its own.
  EXPECT_EQ(u->节点.表情系统动画->current_animation(), "头顶图标动画");
  EXPECT_TRUE(u->节点.单位头顶图标->visible);
}

}  // namespace
}  // namespace unit_test
