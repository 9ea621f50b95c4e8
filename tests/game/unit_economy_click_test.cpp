// The click tools on a cultivator, the panel payload, combat power with its ranking report, and the
// health stage.

#include <set>

#include "game/ui/panels.h"
#include "tests/game/unit_economy_world.h"

namespace unit_test {
namespace {

using game::Unit;

// Stands for the unit info panel: takes both calls, in the order they come.
class 面板记录 : public eng::Node, public game::单位信息接收者 {
 public:
  面板记录() : Node("单位信息") {}
  std::vector<std::string> 调用;
  game::面板字典 参数;
  std::vector<std::string> 经历;
  void 接收单位参数(const game::面板字典& d) override {
    调用.push_back("参数");
    参数 = d;
  }
  void 接收单位经历(const std::vector<std::string>& l) override {
    调用.push_back("经历");
    经历 = l;
  }
};

// Only the first two click tests send a real press through 按下. The others set one tool flag on lan
// and call the button handler directly, which leaves out the question of where the pointer is.
class ClickTools : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    panel = scene->make_child<面板记录>();
    // No test hands the recorder to a unit, so it has to stand in the tree, and in this group,
    // before a click sends its calls.
    panel->add_to_group("单位信息节点");
  }
  // A left press at a world point, as the platform delivers it (the headless view maps screen to
  // world one to one).
  void 按下(Vec2 at) {
    eng::InputEvent ev;
    ev.type = eng::InputEvent::Type::MouseButton;
    ev.button = eng::MouseButton::Left;
    ev.pressed = true;
    ev.position = at;
    tree->push_input(ev);
    // The callers look at the unit straight after the press, so one frame runs here to let the
    // tree handle the event first.
    tree->step(1.0 / 60);
  }
  面板记录* panel = nullptr;
};

TEST_F(ClickTools, WithNoToolAPressDoesNothing) {
  Unit* u = 修士({100, 50});
  const size_t n = u->日志记录数组.size();
  const double hp = u->血量;
  // This is the same point that hits the unit in the next test, so the silence here comes from the
  // missing tool and not from a miss.
  按下({100, 45});
  // Some effects come late, like the panel payload that waits for a clip, so a check right after
  // the press would prove too little.
  走(1);
  EXPECT_EQ(u->日志记录数组.size(), n);
  EXPECT_EQ(u->血量, hp);
  EXPECT_TRUE(panel->调用.empty());
}

TEST_F(ClickTools, APressOnTheUnitRunsTheToolAndAPressBesideItDoesNot) {
  Unit* u = 修士({100, 50});
  lan->选中显示星标 = true;
  // The miss has to come first: the star tool is a toggle, so after a hit a wrongly accepted miss
  // would switch the star off and look correct.
  按下({200, 50});
  EXPECT_FALSE(u->显示星标);
  按下({100, 45});
  EXPECT_TRUE(u->显示星标);
}

TEST_F(ClickTools, TheInfoToolSendsThePayloadThenTheLogWhenTheClickClipEnds) {
  Unit* u = 修士();
  lan->选中单位信息 = true;
  // Units also report while they are being placed. Without clearing, the size check below could
  // not tell the press's report from earlier ones.
  ranking->条目们.clear();
  u->_on_角色点击框_button_down();
  ASSERT_EQ(ranking->条目们.size(), 1u) << "a fresh ranking report at the press";
  EXPECT_DOUBLE_EQ(ranking->条目们[0].战力, u->攻击力 + u->血量 + u->资质);
  EXPECT_TRUE(panel->调用.empty()) << "the panel waits for the click clip";
  u->总灵石 = 1234;  // the world runs on meanwhile
  走(1);
  EXPECT_EQ(panel->调用, (std::vector<std::string>{"参数", "经历"}));
  EXPECT_EQ(std::get<int64_t>(panel->参数.at("总灵石")), 1234) << "the payload is built when the clip ends";
  EXPECT_EQ(panel->经历, u->日志记录数组.全部());
}

TEST_F(ClickTools, ThePayloadHasExactlyTheThirtyKeys) {
  Unit* u = 修士();
  lan->选中单位信息 = true;
  u->_on_角色点击框_button_down();
  走(1);
  // Comparing whole sets fails on a missing key and on an extra one, so a key added to the payload
  // has to be added here too.
  std::set<std::string> keys;
  for (const auto& [k, v] : panel->参数) keys.insert(k);
  const std::set<std::string> expected = {
      "hp",     "attack", "level",  "寿命",   "总灵石",   "当前瓶颈", "武器",       "法袍",       "法靴",   "戒指",
      "单位战力", "饰品",   "角色名", "当前境界", "职位",     "性格",     "道号",       "道心",       "正在行为", "当前门派",
      "血量百分比", "角色头像", "角色矩形", "当前武器名称", "法袍槽", "法靴槽", "戒指槽", "选中物品", "单位灵根", "寿命上限"};
  EXPECT_EQ(keys, expected);
  const game::面板字典& d = panel->参数;
  EXPECT_EQ(std::get<std::string>(d.at("饰品")), "");
  EXPECT_DOUBLE_EQ(std::get<double>(d.at("hp")), u->血量);
  EXPECT_DOUBLE_EQ(std::get<double>(d.at("attack")), u->攻击力);
  // std::get throws when the variant holds another type, so these lines pin the stored type as
  // well as the number. 4 and 20 are the bonuses of the starting book and robe, the amounts that
  // the market test takes off when they are replaced.
  EXPECT_EQ(std::get<int64_t>(d.at("武器")), 4);
  EXPECT_EQ(std::get<int64_t>(d.at("法袍")), 20);
  EXPECT_EQ(std::get<std::string>(d.at("当前武器名称")), "流波真解");
  EXPECT_EQ(std::get<eng::Rect2>(d.at("角色矩形")), (eng::Rect2{12, 6, 24, 34}));
  EXPECT_EQ(std::get<game::面板图像>(d.at("角色头像")).图集路径, u->选择的皮肤包.待机) << "the idle sheet is the portrait";
  EXPECT_EQ(std::get<std::string>(d.at("职位")), u->目前职位);
}

TEST_F(ClickTools, TheTwinSendsItsWalkingSheetAsThePortrait) {
  Unit* u = 放置({0, 0}, {"全局好人", "全局单位"}, game::k01_02号范围法修预制);
  // The unit comes from another prefab through 放置, so the test has to wait for its birth itself
  // before it clicks.
  等待出生(u);
  安静(u);
  lan->选中单位信息 = true;
  u->_on_角色点击框_button_down();
  走(1);
  EXPECT_EQ(std::get<game::面板图像>(panel->参数.at("角色头像")).图集路径, u->选择的皮肤包.移动);
}

TEST_F(ClickTools, HealingAtFullHealthStillCelebrates) {
  Unit* u = 修士();
  lan->选中恢复生命 = true;
  u->_on_角色点击框_button_down();
  EXPECT_EQ(u->血量, u->最大血量);
  EXPECT_EQ(u->节点.单位突破动画->current_animation(), "回血");
  EXPECT_TRUE(u->表情列表[0]->visible) << "the happy face";
  EXPECT_EQ(日志(u).back(), "天道赐福，生机涌现。伤势痊愈，气血充盈如初。");
  u->血量 = 10;
  u->_on_角色点击框_button_down();
  // A heal adds 100 and stops at the maximum: from 10 it gives 110, or the maximum where that is
  // lower.
  EXPECT_EQ(u->血量, std::min(110.0, u->最大血量));
}

TEST_F(ClickTools, TwoStarPressesTurnTheStarOnAndOff) {
  Unit* u = 修士();
  lan->选中显示星标 = true;
  const size_t n = u->日志记录数组.size();
  u->_on_角色点击框_button_down();
  EXPECT_TRUE(u->显示星标);
  EXPECT_TRUE(u->节点.星标->visible);
  u->_on_角色点击框_button_down();
  EXPECT_FALSE(u->显示星标);
  EXPECT_FALSE(u->节点.星标->visible);
  // Switching the star off writes the same line as switching it on, so two presses leave two equal
  // lines.
  EXPECT_EQ(新日志(u, n), (std::vector<std::string>{"冥冥中感到受天道垂青", "冥冥中感到受天道垂青"}));
}

TEST_F(ClickTools, ThreeLifespanGiftsThenTheFourthOnlyLogs) {
  Unit* u = 修士();
  lan->选中增加寿命 = true;
  const int limit = u->寿命上限;
  for (int i = 0; i < 3; ++i) {
    u->_on_角色点击框_button_down();
    EXPECT_EQ(日志(u).back(), "功德圆满，天道感应。赐下寿元二十载，仙路可期。");
  }
  // Three gifts of 20 years make 60. The fourth press leaves both the limit and the counter alone,
  // so the counter stays at 3, which is also the highest value a load accepts.
  EXPECT_EQ(u->寿命上限, limit + 60);
  u->_on_角色点击框_button_down();
  EXPECT_EQ(日志(u).back(), "三度增寿，机缘已尽，天命如此..");
  EXPECT_EQ(u->寿命上限, limit + 60);
  EXPECT_EQ(u->增加寿命次数, 3);
}

TEST_F(ClickTools, TwoRenamePressesShowAndHideTheBox) {
  Unit* u = 修士();
  lan->选中更改姓名 = true;
  u->_on_角色点击框_button_down();
  EXPECT_TRUE(u->节点.输入框->visible);
  EXPECT_TRUE(u->节点.输入框->有焦点());
  u->_on_角色点击框_button_down();
  EXPECT_FALSE(u->节点.输入框->visible);
}

struct 阶段案例 {
  double 血量;
  int 阶段;
};
class HealthStage : public ClickTools, public ::testing::WithParamInterface<阶段案例> {};

TEST_P(HealthStage, OfMaximumSeventyFive) {
  Unit* u = 修士();
  u->最大血量 = 75;
  u->血量 = GetParam().血量;
  u->检查血量阶段();
  EXPECT_EQ(u->血量百分比, GetParam().阶段);
}

// The stage is the highest of 80, 60, 40 and 20 that the share of health reaches, and 10 below
// that. 60 of 75 is exactly 80%, 59 is 78.7% and falls to 60, 14 is 18.7% and gives 10, and 90
// lies above the maximum yet stays at 80. Test names come from the whole part of the health, so
// two cases must not share it.
INSTANTIATE_TEST_SUITE_P(Bounds, HealthStage,
                         ::testing::Values(阶段案例{60, 80}, 阶段案例{59, 60}, 阶段案例{30, 40}, 阶段案例{15, 20},
                                           阶段案例{14, 10}, 阶段案例{90, 80}),
                         [](const auto& i) { return "Hp" + std::to_string(static_cast<int>(i.param.血量)); });

TEST_F(ClickTools, EveryLifespanTickReportsTheCombatPower) {
  Unit* u = 修士();
  u->当前门派 = "青云宗";
  ranking->条目们.clear();
  // Health changes after the birth reports, so a tick that sent a stored value again would fail
  // the sum below.
  u->血量 -= 20;  // wounds lower it
  u->_on_寿命消耗_timeout();
  ASSERT_FALSE(ranking->条目们.empty());
  const auto& r = ranking->条目们.back();
  EXPECT_EQ(r.名, u->角色名);
  EXPECT_EQ(r.门派, "青云宗");
  EXPECT_DOUBLE_EQ(r.战力, u->攻击力 + u->血量 + u->资质);
  EXPECT_DOUBLE_EQ(u->单位战斗力, r.战力);
}

TEST_F(ClickTools, ANewbornsFirstReportIsBeforeItsGear) {
  // The report is made inside 放置, so the list has to be emptied before the unit exists, and
  // front() is read because later reports may follow it.
  ranking->条目们.clear();
  Unit* u = 放置({0, 0});
  ASSERT_FALSE(ranking->条目们.empty());
  EXPECT_DOUBLE_EQ(ranking->条目们.front().战力, 8 + 50 + u->资质);
  EXPECT_EQ(ranking->条目们.front().门派, "");
}

}  // namespace
}  // namespace unit_test
