// The unit info panel and the sect panel, fed with payloads made here as a cultivator and a main
// building send them; and the Chinese numerals the sect panel writes its counts in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utf8.h"
#include "game/ui/numerals.h"
#include "game/ui/sect_panel.h"
#include "game/ui/unit_panel.h"
#include "spawn_world.h"

namespace spawn_test {
namespace {

using game::面板字典;

// ---- numerals ----------------------------------------------------------------------------------

TEST(Numerals, TheCasesThePanelShows) {
  // The table pins where 零 and a leading 一 appear: 10 is 十 but 110 is 一百一十, 10010 needs 零 because
  // its thousands place is empty, and 10005000 needs none because its thousands place is filled.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "零"},         {7, "七"},         {10, "十"},          {15, "十五"},        {20, "二十"},
      {35, "三十五"},    {100, "一百"},     {105, "一百零五"},   {110, "一百一十"},   {1001, "一千零一"},
      {2000, "二千"},    {4000, "四千"},    {6000, "六千"},      {10000, "一万"},     {10010, "一万零一十"},
      {24000, "二万四千"}, {100000, "十万"}, {150000, "十五万"}, {1000000, "一百万"}, {10005000, "一千万五千"},
      {100000000, "一亿"}, {100000001, "一亿零一"}, {100001000, "一亿零一千"},
      {123456789, "一亿二千三百四十五万六千七百八十九"}, {-15, "负十五"},
  };
  for (auto [n, text] : cases) EXPECT_EQ(game::转换为带单位简体中文(n), text) << n;
}

// Reads a numeral back the way a reader does, to check every value against its own number. A digit
// left after a unit without a 零 between is that unit's next lower place, as readers take it:
// 一百五 is 150 and 一万五 is 15000, so a missing 零 reads as another number.
int64_t 读数(const std::string& s) {
  static const std::map<std::string, int> digit = {{"零", 0}, {"一", 1}, {"二", 2}, {"三", 3}, {"四", 4},
                                                   {"五", 5}, {"六", 6}, {"七", 7}, {"八", 8}, {"九", 9}};
  static const std::map<std::string, int64_t> small = {{"十", 10}, {"百", 100}, {"千", 1000}};
  // total holds the value closed off by 万 or 亿, section the part below the next big unit, d the
  // digit still waiting for its unit, and last_unit the unit read last.
  int64_t total = 0, section = 0, d = 0, last_unit = 0;
  bool zero = false;
  // Values a digit left at the end. For 一百五, d is 5 and last_unit 100, so it adds 5 * 10 and gives
  // 150; in 一百零五 the zero flag makes it plain ones, 105. After 十, or with no unit at all, it is
  // ones too.
  auto tail = [&] { return d == 0 ? 0 : (zero || last_unit <= 10) ? d : d * (last_unit / 10); };
  for (size_t i = 0; i < s.size();) {
    // Steps by whole characters, since each numeral takes several bytes in UTF-8 and the maps are
    // keyed by the full character.
    const size_t j = eng::utf8::next(s, i);
    const std::string ch = s.substr(i, j - i);
    i = j;
    if (auto it = digit.find(ch); it != digit.end()) {
      d = it->second;
      if (d == 0) zero = true;
    } else if (auto u = small.find(ch); u != small.end()) {
      // A unit with no digit before it counts as one of that unit, so 十五 reads as 10 + 5.
      section += (d == 0 ? 1 : d) * u->second;
      d = 0;
      // A 零 excuses only the gap before the next unit, so the flag is dropped here; otherwise a
      // later bare digit would be taken as ones.
      zero = false;
      last_unit = u->second;
    } else if (ch == "万" || ch == "亿") {
      const int64_t big = ch == "万" ? 10000 : 100000000;
      section += d;  // a digit right before the unit is its ones
      // 万 scales only its own section, while 亿 scales everything read so far. 一亿二千三百四十五万六千七百八十九
      // goes 1 * 100000000, then + 2345 * 10000, then + 6789, giving 123456789.
      if (big == 10000) total += section * big;
      else total = (total + section) * big;
      section = d = 0;
      zero = false;
      last_unit = big;
    } else {
      // Any other character, 负 included, gives -1. The values checked below are not negative, so
      // -1 cannot match one of them; the negative form is covered by the table above.
      return -1;
    }
  }
  return total + section + tail();
}

TEST(Numerals, EveryTreasuryValueReadsBackAsItself) {
  auto check = [](int64_t n) -> testing::AssertionResult {
    const std::string s = game::转换为带单位简体中文(n);
    if (读数(s) != n) return testing::AssertionFailure() << n << " reads " << s;
    // The reader would accept a doubled or trailing 零, as 二十零 still reads as 20, so the spelling
    // is checked apart from the value. Zero itself is the one number that may end in 零.
    if (s.find("零零") != std::string::npos || (n != 0 && s.ends_with("零")))
      return testing::AssertionFailure() << n << " has a stray 零: " << s;
    return testing::AssertionSuccess();
  };
  std::vector<int64_t> values;
  for (int64_t n = 0; n <= 120000; ++n) values.push_back(n);
  // The full sweep below 120000 covers the step into 万 and 十万; beyond it a stride that shares no
  // factor with 10 keeps the last digits changing, and the next line adds the edges around 亿.
  for (int64_t n = 120000; n <= 200000000; n += 7919) values.push_back(n);
  for (int64_t n : {99999999LL, 100000000LL, 100010001LL, 999999999LL}) values.push_back(n);
  for (int64_t n : values) ASSERT_TRUE(check(n));
}

// ---- the unit info panel -----------------------------------------------------------------------

// A payload with the 30 keys a cultivator sends.
面板字典 单位参数(std::string 境界, double 战力, int64_t 血量阶段) {
  // Only the realm, the combat power and the health stage vary; the tests below compare the labels
  // with the fixed values written here. 道号 is present but empty, which must show as empty text,
  // unlike a missing key, which shows 0.
  return {
      {"hp", 58.0},           {"attack", 12.0},         {"level", int64_t(640)},   {"寿命", int64_t(33)},
      {"总灵石", int64_t(90)}, {"当前瓶颈", int64_t(1000)}, {"武器", int64_t(4)},      {"法袍", int64_t(20)},
      {"法靴", int64_t(5)},   {"戒指", int64_t(0)},     {"单位战力", 战力},         {"饰品", std::string()},
      {"角色名", std::string("林清玄")}, {"当前境界", 境界}, {"职位", std::string("外门弟子")},
      {"性格", std::string("谨慎")},     {"道号", std::string()}, {"道心", std::string()},
      {"正在行为", std::string("打坐修炼")}, {"当前门派", std::string("云霜宗")}, {"血量百分比", 血量阶段},
      {"角色头像", game::面板图像{7, "单位图包/09人物/待机/npc9-Sheet.png"}}, {"角色矩形", eng::Rect2{12, 6, 24, 34}},
      {"当前武器名称", std::string("流波真解")}, {"法袍槽", std::string("制式法袍")}, {"法靴槽", std::string("制式法靴")},
      {"戒指槽", std::string("木戒")}, {"选中物品", std::string()}, {"单位灵根", std::string("金灵根")},
      {"寿命上限", int64_t(120)},
  };
}

class UnitPanelTest : public SpawnWorld {
 protected:
  void SetUp() override {
    SpawnWorld::SetUp();
    // The factory's pointer is released and wrapped again under the panel's own type, so ownership
    // passes into the tree and `panel` only borrows it.
    panel = main()->add_child(std::unique_ptr<game::单位信息面板>(
        static_cast<game::单位信息面板*>(game::创建单位信息面板().release())));
    // The UI layer's own panel steps aside: the cultivators find this one.
    for (eng::Node* n : tree().group_snapshot("单位信息节点"))
      if (n != panel) n->remove_from_group("单位信息节点");
  }
  std::string 文字(const char* label) { return panel->标签(label)->text; }
  game::单位信息面板* panel = nullptr;
};

TEST_F(UnitPanelTest, StartsHiddenAndRegistered) {
  EXPECT_EQ(tree().first_in_group("单位信息节点"), panel);
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(panel->显示星数(), 0);
  for (const char* l : {"武器", "武器值", "法袍", "法袍值", "法靴", "法靴值", "饰品", "饰品值", "血量", "战斗力值"})
    EXPECT_FALSE(panel->标签(l)->visible) << l;
}

// One panel takes all the cases in turn, so each payload must also clear the stars of the one
// before: the last case expects 0 right after a 5. For 练气, 79 earns no star, 80 the first, 204
// four and 205 five, and 900 still shows five.
TEST_F(UnitPanelTest, StarsCompareStrictlyWithTheRealmsThresholds) {
  struct Case {
    const char* 境界;
    double 战力;
    int 星;
  } cases[] = {{"练气", 79, 0},   {"练气", 80, 1},      {"练气", 109.9, 1}, {"练气", 120, 3}, {"练气", 204, 4},
               {"练气", 205, 5},  {"练气", 900, 5},     {"筑基", 199, 0},   {"金丹", 426, 3}, {"元婴", 939, 4},
               {"化神", 1679.9, 4}, {"化神", 1680, 5}, {"练气", 0, 0}};
  for (const Case& c : cases) {
    panel->接收单位参数(单位参数(c.境界, c.战力, 80));
    EXPECT_EQ(panel->显示星数(), c.星) << c.境界 << " " << c.战力;
  }
}

// 300 is past the last 练气 threshold, so five stars are lit first; the second payload's power of 0
// would clear them if its realm were known.
TEST_F(UnitPanelTest, AnUnknownRealmLeavesTheStarsAsTheyWere) {
  panel->接收单位参数(单位参数("练气", 300, 80));
  panel->接收单位参数(单位参数("渡劫", 0, 80));
  EXPECT_EQ(panel->显示星数(), 5);
}

TEST_F(UnitPanelTest, HealthIconsFollowTheStage) {
  // Only the stages 80, 60, 40, 20 and 10 have their own count. Any other number tried here shows
  // five icons, and 100 comes right after 10 so that its five cannot be left over from the case
  // before.
  const std::pair<int64_t, int> cases[] = {{80, 5}, {60, 4}, {40, 3}, {20, 2}, {10, 1}, {100, 5}, {0, 5}, {55, 5}};
  for (auto [stage, icons] : cases) {
    panel->接收单位参数(单位参数("练气", 90, stage));
    EXPECT_EQ(panel->显示血量图标数(), icons) << stage;
  }
  auto d = 单位参数("练气", 90, 10);
  // Without the key the stage falls back to 0, which shows five icons just as an explicit 0 does.
  d.erase("血量百分比");
  panel->接收单位参数(d);
  EXPECT_EQ(panel->百分比血量, 0);
  EXPECT_EQ(panel->显示血量图标数(), 5);
}

TEST_F(UnitPanelTest, APayloadOpensPageOneWithItsValues) {
  // Starts from the opposite state, flag off and page two chosen, so the payload itself has to
  // raise the flag and turn back to page one.
  lan().进入ui = false;
  panel->_on_单位信息02_pressed();
  panel->接收单位参数(单位参数("筑基", 231.5, 60));
  EXPECT_TRUE(lan().进入ui);
  EXPECT_TRUE(panel->visible);
  EXPECT_TRUE(panel->部件("单位信息面板01")->visible);
  EXPECT_FALSE(panel->部件("单位信息面板02")->visible);
  // The 饰品 labels are fed by the ring: 木戒 comes from 戒指槽 and 0 from 戒指, while the payload's own 饰品
  // is empty. Whole doubles lose their decimals (12.0 shows as 12) but 231.5 keeps its fraction.
  const std::pair<const char*, const char*> shown[] = {
      {"角色名", "林清玄"}, {"当前境界", "筑基"},   {"门派", "云霜宗"},   {"攻击力", "12"},     {"修为", "640"},
      {"修为瓶颈", "1000"}, {"寿命", "33"},         {"寿命上限", "120"},  {"灵石", "90"},       {"血量", "58"},
      {"武器", "流波真解"}, {"武器值", "4"},        {"法袍", "制式法袍"}, {"法袍值", "20"},     {"法靴值", "5"},
      {"饰品", "木戒"},     {"饰品值", "0"},        {"职位", "外门弟子"}, {"性格", "谨慎"},     {"正在行为", "打坐修炼"},
      {"灵根", "金灵根"},   {"道号", ""},           {"战斗力值", "231.5 战力值"},
  };
  for (auto [label, text] : shown) EXPECT_EQ(文字(label), text) << label;
  auto* portrait = dynamic_cast<eng::TextureRect*>(panel->部件("单位头像"));
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->texture.texture, 7);
  EXPECT_EQ(portrait->texture.region, (eng::Rect2{12, 6, 24, 34}));
  EXPECT_EQ(panel->显示星数(), 3);
}

TEST_F(UnitPanelTest, MissingKeysShowZero) {
  panel->接收单位参数({{"角色名", std::string("无名")}});
  EXPECT_EQ(文字("角色名"), "无名");
  // Text fields fall back to 0 as well, not to an empty label.
  for (const char* l : {"门派", "攻击力", "寿命", "武器", "职位", "灵根"}) EXPECT_EQ(文字(l), "0") << l;
  EXPECT_EQ(文字("战斗力值"), "0 战力值");
}

TEST_F(UnitPanelTest, HoverShowsAFramesLabelsOnlyWhileThePointerIsOver) {
  panel->接收单位参数(单位参数("练气", 90, 80));
  EXPECT_FALSE(panel->标签("战斗力值")->visible);
  // The signals are emitted directly, so no pointer has to be moved over the frame.
  panel->部件("战斗力值框")->mouse_entered.emit();
  EXPECT_TRUE(panel->标签("战斗力值")->visible);
  panel->部件("战斗力值框")->mouse_exited.emit();
  EXPECT_FALSE(panel->标签("战斗力值")->visible);
  panel->部件("法靴框")->mouse_entered.emit();
  EXPECT_TRUE(panel->标签("法靴")->visible);
  EXPECT_TRUE(panel->标签("法靴值")->visible);
  EXPECT_FALSE(panel->标签("武器")->visible);
}

TEST_F(UnitPanelTest, TabsSwitchPagesAndCloseHidesAll) {
  panel->接收单位参数(单位参数("练气", 90, 80));
  panel->_on_单位信息02_pressed();
  EXPECT_FALSE(panel->部件("单位信息面板01")->visible);
  EXPECT_TRUE(panel->部件("单位信息面板02")->visible);
  panel->_on_单位信息01_pressed();
  EXPECT_TRUE(panel->部件("单位信息面板01")->visible);
  EXPECT_FALSE(panel->部件("单位信息面板02")->visible);
  // Puts the pointer flag in its lowered state, so that the close has to raise it. Here that
  // happens within the call, with no frame run in between; the sect panel raises it only after its
  // clip.
  lan().鼠标进入();
  panel->_on_关闭_pressed();
  EXPECT_FALSE(lan().进入ui);
  EXPECT_TRUE(lan().鼠标进入UI);
  EXPECT_FALSE(panel->visible);
  EXPECT_FALSE(panel->部件("单位信息面板01")->visible);
  EXPECT_FALSE(panel->部件("单位信息面板02")->visible);
}

TEST_F(UnitPanelTest, TheLifeLogIsItsLinesOneARow) {
  auto* log = dynamic_cast<eng::RichTextLabel*>(panel->部件("经历"));
  ASSERT_NE(log, nullptr);
  panel->接收单位经历({"[仙历第1年] 开启了修仙之路", "[仙历第3年] 突破筑基"});
  EXPECT_EQ(log->text(), "[仙历第1年] 开启了修仙之路\n[仙历第3年] 突破筑基");
  // An empty log must wipe the lines shown before it.
  panel->接收单位经历({});
  EXPECT_EQ(log->text(), "");
}

// ---- the sect panel ----------------------------------------------------------------------------

面板字典 门派参数(std::vector<std::string> 列表) {
  // The three filled ranks add up to the 15 members: 10 + 3 + 2.
  return {{"门派名", std::string("云霜宗")}, {"门派人数", int64_t(15)}, {"练气", int64_t(10)}, {"筑基", int64_t(3)},
          {"金丹", int64_t(2)},             {"元婴", int64_t(0)},      {"化神", int64_t(0)}, {"门派资源", int64_t(2000)},
          {"门派等级上限", int64_t(2000)},   {"门派等级", std::string("新立")}, {"宣战与停战列表", std::move(列表)}};
}

class SectPanelTest : public SpawnWorld {
 protected:
  void SetUp() override {
    SpawnWorld::SetUp();
    panel = main()->add_child(std::unique_ptr<game::势力详情面板>(
        static_cast<game::势力详情面板*>(game::创建势力详情面板().release())));
    // A hall's press looks the panel up by this group, so with the UI layer's own panel still in
    // it the payload could land there. The loop walks a snapshot, so leaving the group does not
    // disturb it.
    for (eng::Node* n : tree().group_snapshot("势力详情节点"))
      if (n != panel) n->remove_from_group("势力详情节点");
  }
  std::string 文字(const char* path) { return panel->标签(path)->text; }
  // The war labels' texts in slot order, with unused slots as empty strings, so that a comparison
  // also checks the number of slots.
  std::vector<std::string> 战争栏() {
    std::vector<std::string> out;
    for (auto* l : panel->宣战门派标签列表) out.push_back(l->text);
    return out;
  }
  game::势力详情面板* panel = nullptr;
};

TEST_F(SectPanelTest, CountsInNumeralsTreasuryInDigits) {
  EXPECT_EQ(tree().first_in_group("势力详情节点"), panel);
  EXPECT_FALSE(panel->visible);
  panel->接收门派参数(门派参数({}));
  EXPECT_TRUE(panel->visible);
  EXPECT_EQ(文字("背景板/门派名称"), "云霜宗");
  EXPECT_EQ(文字("门派2/标签2"), "十五");
  EXPECT_EQ(文字("练气2/标签2"), "十");
  EXPECT_EQ(文字("筑基2/标签2"), "三");
  EXPECT_EQ(文字("元婴2/标签2"), "零");
  EXPECT_EQ(文字("门派资源2/标签2"), "2000");
  EXPECT_EQ(文字("门派资源2/标签4"), "二千");
  EXPECT_EQ(文字("门派2/标签4"), "新立");
}

TEST_F(SectPanelTest, MissingKeysShowZeroAndAnEmptyWarList) {
  // A filled payload goes first, so the empty one has to overwrite the name, the counts and the
  // war list.
  panel->接收门派参数(门派参数({"水岚阁"}));
  panel->接收门派参数({});
  EXPECT_EQ(文字("背景板/门派名称"), "0");
  EXPECT_EQ(文字("门派2/标签2"), "零");
  EXPECT_EQ(文字("门派资源2/标签4"), "零");
  EXPECT_EQ(文字("门派资源2/标签2"), "0");
  EXPECT_EQ(战争栏(), std::vector<std::string>(8));
}

TEST_F(SectPanelTest, TheWarListShowsItsFirstEightNames) {
  const std::vector<std::string> nine = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬"};
  panel->接收门派参数(门派参数(nine));
  EXPECT_EQ(战争栏(), std::vector<std::string>(nine.begin(), nine.begin() + 8));
  // A shorter list after a full one: slots three to eight must be blanked, not keep 丙 to 辛.
  panel->接收门派参数(门派参数({"甲", "乙"}));
  EXPECT_EQ(战争栏(), (std::vector<std::string>{"甲", "乙", "", "", "", "", "", ""}));
  panel->接收门派参数(门派参数({}));
  EXPECT_EQ(战争栏(), std::vector<std::string>(8));
}

TEST_F(SectPanelTest, TheChronicleAndTheClose) {
  panel->接收门派参数(门派参数({}));
  panel->接收门派经历({"[仙历第1年] 云霜宗开山立派创立了", "[仙历第2年] 宗门遭受攻击。"});
  EXPECT_EQ(panel->详情()->text(), "[仙历第1年] 云霜宗开山立派创立了\n[仙历第2年] 宗门遭受攻击。");
  lan().进入ui = true;
  lan().鼠标进入();
  panel->_on_势力面板关闭按钮_button_down();
  EXPECT_FALSE(lan().进入ui);
  EXPECT_FALSE(lan().鼠标进入UI);  // only once the hide clip has ended
  // Long enough for the hide clip to end, which is what hides the panel and raises the pointer
  // flag.
  run_seconds(0.5);
  EXPECT_TRUE(lan().鼠标进入UI);
  EXPECT_FALSE(panel->visible);
}

// The hall's own payload, shown as the panel shows it.
TEST_F(SectPanelTest, AHallsPressFillsThePanel) {
  生成器().生成单位(2, {800, 0});
  // The hall names its sect one frame after it is founded, so the name compared below is still
  // empty before this step.
  step();
  auto* hall = 主建筑(1);
  ASSERT_NE(hall, nullptr);
  // A value set by hand, so the digits on the panel can be matched to this hall's treasury.
  hall->门派资源 = 130;
  lan().选中单位信息面板();
  hall->_on_texture_button_button_down();
  EXPECT_EQ(文字("背景板/门派名称"), hall->门派名);
  // The founder is the only member, so both the total and its rank read 一.
  EXPECT_EQ(文字("门派2/标签2"), "一");
  EXPECT_EQ(文字("练气2/标签2"), "一");
  EXPECT_EQ(文字("门派资源2/标签2"), "130");
  EXPECT_EQ(panel->详情()->line_count(), 1u);
}

}  // namespace
}  // namespace spawn_test
