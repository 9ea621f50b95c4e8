// The sect main building: founding one frame after it is placed, the faction identity of the eight
// factions, the chronicle, the sect panel's payload and the press, and the way back from a save.
#include <gtest/gtest.h>

#include <algorithm>

#include "art/sprites.h"
#include "engine/tree.h"
#include "engine/ui/panel.h"
#include "game/world/textures.h"
#include "game/units/schools/area_magic.h"
#include "game/assembly/placement.h"
#include "spawn_world.h"

namespace spawn_test {
namespace {

// Faction halls are placed in a spawn world, either by spawning a first unit or by calling the
// spawner directly, and most tests step one frame so that founding is done before they look. For
// presses, a recorder takes the place of the sect panel in its group and keeps what the hall
// sends. The reload tests save, load and look the hall up again, since the loaded scene holds new
// nodes.
constexpr int k范围 = 2;

class MainBuildingTest : public SpawnWorld {
 protected:
  // A hall of faction n placed by the spawner around `at` (found by the first press of the school).
  game::建筑主建筑* 建立(int n, Vec2 at, int key = k范围) {
    生成器().随机生成主建筑(n, at, key);
    return 主建筑(n);
  }
  门派面板记录* 接管门派面板() {
    // Leaves the recorder as the only node in the group. The loop runs over a snapshot because
    // removing members changes the group itself.
    for (eng::Node* n : tree().group_snapshot("势力详情节点")) n->remove_from_group("势力详情节点");
    auto* r = main()->make_child<门派面板记录>();
    r->add_to_group("势力详情节点");
    return r;
  }
  // True only when the name is exactly one listed prefix followed by one listed suffix. The length
  // check stops the two from overlapping: prefix AB and suffix BC would otherwise accept ABC, of
  // length 3 instead of 4. A prefix that fits without a fitting suffix does not end the search.
  static bool 在表中(std::string_view name, const game::主建筑档案& d) {
    for (auto p : d.门派前名)
      if (name.starts_with(p))
        for (auto s : d.门派后辍)
          if (name.size() == p.size() + s.size() && name.ends_with(s)) return true;
    return false;
  }
};

TEST_F(MainBuildingTest, TheFounderCarriesTheSectNameOnceTheHallIsFounded) {
  // No hall is asked for: spawning the first unit of this kind brings the hall of faction one with
  // it.
  生成器().生成单位(k范围, {800, 0});
  auto* founder = dynamic_cast<game::Unit*>(tree().first_in_group("一号势力单位"));
  ASSERT_NE(founder, nullptr);
  game::建筑主建筑* hall = 主建筑(1);
  ASSERT_NE(hall, nullptr);
  // Before the first frame the hall already stands but has no faction yet; the step below decides
  // it.
  EXPECT_FALSE(hall->已初始化);
  EXPECT_EQ(hall->当前势力, "空");
  step();
  ASSERT_TRUE(hall->已初始化);
  EXPECT_TRUE(在表中(hall->门派名, game::宗门主建筑档案())) << hall->门派名;
  EXPECT_EQ(founder->当前门派, hall->门派名);
  ASSERT_EQ(hall->宗门日志记录数组.size(), 1u);
  EXPECT_EQ(hall->宗门日志记录数组[0], "[" + lan().当前年份() + "] " + hall->门派名 + "开山立派创立了");
  EXPECT_TRUE(hall->is_in_group("建筑"));
  EXPECT_TRUE(hall->当前势力已确定);
  EXPECT_EQ(lan().spatial_grid.listed_cell(hall), game::SpatialGrid::cell_of(hall->position));
  EXPECT_EQ(hall->节点.建筑名->text, hall->门派名);
}

TEST_F(MainBuildingTest, EachFactionWearsItsOwnIdentity) {
  struct Row {
    int n;
    const char* 当前势力;
    const char* 单位;
    const char* 宣战;
    const char* 和谈;
    eng::Color 屋顶;
    // Listed and not derived from `n`, because the numbers jump: faction 5 has flag 5, faction 6
    // has flag 8.
    int 旗帜;
  } rows[] = {
      {1, "一号势力建筑", "一号势力单位", "被一号势力宣战", "被一号势力和谈", eng::Color::rgba8(0xe6, 0xb4, 0x22), 1},
      {2, "二号势力建筑", "二号势力单位", "被二号势力宣战", "被二号势力和谈", eng::Color::rgba8(0xbc, 0x6c, 0x25), 2},
      {3, "三号势力建筑", "三号势力单位", "被三号势力宣战", "被三号势力和谈", eng::Color::rgba8(0x9d, 0x4e, 0xdd), 3},
      {4, "四号势力建筑", "四号势力单位", "被四号势力宣战", "被四号势力和谈", eng::Color::rgba8(0x3a, 0x86, 0xff), 4},
      {5, "五号势力建筑", "五号势力单位", "被五号势力宣战", "被五号势力和谈", eng::Color::rgba8(0x00, 0x6d, 0x77), 5},
      {6, "六号势力建筑", "六号势力单位", "被六号势力宣战", "被六号势力和谈", {0, 0.5f, 0.5f, 1}, 8},
      {7, "七号势力建筑", "七号势力单位", "被七号势力宣战", "被七号势力和谈", {0.6f, 0.2f, 0.8f, 1}, 9},
      {8, "八号势力建筑", "八号势力单位", "被八号势力宣战", "被八号势力和谈", {1, 0, 0.5f, 1}, 10},
  };
  for (const Row& r : rows) {
    // The halls stand together in one world, 400 apart: faction 1 is asked for at x 0 and faction
    // 8 at x 2800.
    game::建筑主建筑* hall = 建立(r.n, {float(-400 + 400 * r.n), 400});
    ASSERT_NE(hall, nullptr) << r.n;
    step();
    EXPECT_EQ(hall->当前势力, r.当前势力);
    EXPECT_EQ(hall->当前势力单位, r.单位);
    EXPECT_EQ(hall->宣战势力, r.宣战);
    EXPECT_EQ(hall->和谈势力, r.和谈);
    EXPECT_EQ(hall->势力号(), r.n);
    EXPECT_EQ(hall->节点.屋顶->modulate, r.屋顶) << r.n;
    EXPECT_EQ(hall->节点.势力旗帜->frames, game::帧组(art::flag(r.旗帜), "旗帜")) << r.n;
    EXPECT_EQ(hall->档案().魔修, r.n >= 6);
    EXPECT_TRUE(在表中(hall->门派名, hall->档案())) << hall->门派名;
  }
}

TEST_F(MainBuildingTest, TheSectHallDoesNotKnowTheDemonicFactions) {
  // Built directly with the sect profile, past the spawner, and put into the group of a faction
  // which that profile does not cover. The step must then leave the faction undecided.
  auto hall = std::make_unique<game::建筑主建筑>(game::宗门主建筑档案());
  auto* h = 生成器().add_child(std::move(hall));
  h->add_to_group("六号势力主建筑");
  step();
  EXPECT_EQ(h->当前势力, "空");
  EXPECT_FALSE(h->当前势力已确定);
}

TEST_F(MainBuildingTest, TheChronicleKeepsTheLatestThousandLines) {
  game::建筑主建筑* hall = 建立(1, {800, 0});
  step();
  // The founding line and these thousand make 1001, one over the limit, so the oldest is dropped.
  // Entries are matched by their ending, because the year stands in front of the text.
  for (int i = 0; i < 1000; ++i) hall->添加日志("第" + std::to_string(i) + "事");
  ASSERT_EQ(hall->宗门日志记录数组.size(), 1000u);
  EXPECT_TRUE(hall->宗门日志记录数组.front().ends_with("第0事"));  // the founding line went first
  EXPECT_TRUE(hall->宗门日志记录数组.back().ends_with("第999事"));
}

TEST_F(MainBuildingTest, TheInfoPressSendsElevenKeysThenTheChronicle) {
  生成器().生成单位(k范围, {800, 0});
  game::建筑主建筑* hall = 主建筑(1);
  step();
  // Members of every realm, and one freed this frame that is no longer counted.
  auto 成员 = [&](const char* 境界) {
    auto u = eng::instantiate_as<game::Unit>(game::k01号范围法修预制);
    u->position = {820, 40};
    auto* raw = 生成器().add_child(std::move(u));
    // The group is what makes the unit a member of faction one. No step runs between here and the
    // press, so the realm set below is still in place when the hall counts.
    raw->add_to_group("一号势力单位");
    raw->当前境界 = 境界;
    return raw;
  };
  成员("筑基");
  成员("金丹");
  成员("化神");
  成员("渡劫");  // above the panel's five realms: not counted
  // Only queued: without a step the unit is still in the tree, so the count itself has to pass
  // over it.
  成员("练气")->queue_free();
  hall->门派资源 = 2345;
  hall->宣战与停战列表 = {"云霜宗", "水岚阁"};
  auto* panel = 接管门派面板();
  lan().选中单位信息面板();
  hall->_on_texture_button_button_down();

  // The recorder notes the calls in order: the parameters must arrive before the chronicle.
  ASSERT_EQ(panel->调用, (std::vector<std::string>{"参数", "经历"}));
  const game::面板字典& d = panel->参数;
  EXPECT_EQ(d.size(), 11u);
  // `at` throws on a missing key and `std::get` on another type, so these lines check the
  // payload's types as well as its values.
  EXPECT_EQ(std::get<std::string>(d.at("门派名")), hall->门派名);
  EXPECT_EQ(std::get<int64_t>(d.at("练气")), 1);  // the founder
  EXPECT_EQ(std::get<int64_t>(d.at("筑基")), 1);
  EXPECT_EQ(std::get<int64_t>(d.at("金丹")), 1);
  EXPECT_EQ(std::get<int64_t>(d.at("元婴")), 0);
  EXPECT_EQ(std::get<int64_t>(d.at("化神")), 1);
  // The founder and the members at 筑基, 金丹 and 化神 make 4; the total leaves out the 渡劫 member, just
  // as the realm counts do.
  EXPECT_EQ(std::get<int64_t>(d.at("门派人数")), 4);
  EXPECT_EQ(std::get<int64_t>(d.at("门派资源")), 2345);
  EXPECT_EQ(std::get<int64_t>(d.at("门派等级上限")), 2000);
  EXPECT_EQ(std::get<std::string>(d.at("门派等级")), "新立");
  EXPECT_EQ(std::get<std::vector<std::string>>(d.at("宣战与停战列表")), hall->宣战与停战列表);
  EXPECT_EQ(panel->经历, hall->宗门日志记录数组);
  EXPECT_FALSE(hall->主建筑教程开关);
  EXPECT_EQ(hall->节点.动画->current_animation(), "点击动画");
}

TEST_F(MainBuildingTest, APressWithoutTheInfoToolOnlyRecountsAndSkipsItsClipWhileFlagsShow) {
  game::建筑主建筑* hall = 建立(1, {800, 0});
  run_seconds(1.5);  // past the construction clip
  auto* panel = 接管门派面板();
  lan().关闭所有按钮选项();
  lan().正在显示旗帜 = true;
  // A wrong count planted on purpose. No unit was spawned, so the recount must bring it to 0,
  // which shows that it ran even though the panel heard nothing.
  hall->门派总人数 = 7;
  hall->_on_texture_button_button_down();
  EXPECT_TRUE(panel->调用.empty());
  EXPECT_EQ(hall->门派总人数, 0);
  EXPECT_NE(hall->节点.动画->current_animation(), "点击动画");
  EXPECT_TRUE(hall->主建筑教程开关);
  lan().正在显示旗帜 = false;
  // The same press with the flags off does play the clip, so it was the flag display that held it
  // back.
  hall->_on_texture_button_button_down();
  EXPECT_EQ(hall->节点.动画->current_animation(), "点击动画");
}

TEST_F(MainBuildingTest, APressOnTheHallReachesItUnlessTheInterfaceCoversIt) {
  game::建筑主建筑* hall = 建立(1, {800, 0});
  step();
  auto* panel = 接管门派面板();
  lan().选中单位信息面板();
  eng::InputEvent ev;
  ev.type = eng::InputEvent::Type::MouseButton;
  ev.button = eng::MouseButton::Left;
  ev.pressed = true;
  ev.position = hall->position + Vec2{0, -4};
  auto* cover = main()->界面层()->make_child<eng::Panel>("遮挡");
  // A box of 20 by 20 centered on the press, so the panel lies over exactly the point that would
  // hit the hall.
  cover->rect = {ev.position.x - 10, ev.position.y - 10, 20, 20};
  tree().dispatch_input(ev);
  EXPECT_TRUE(panel->调用.empty());
  cover->visible = false;
  // The event object is used again, so its handled mark is cleared before each new dispatch.
  ev.handled = false;
  tree().dispatch_input(ev);
  // Two calls are one press: parameters and chronicle. The press 300 to the side must leave the
  // number at 2.
  EXPECT_EQ(panel->调用.size(), 2u);
  ev.position = hall->position + Vec2{300, 0};
  ev.handled = false;
  tree().dispatch_input(ev);
  EXPECT_EQ(panel->调用.size(), 2u);
}

TEST_F(MainBuildingTest, AHallShowsItsFlagFromTheStartOnlyWhileTheFlagToolIsOn) {
  // Set before the hall is placed, since the test is about what the hall shows from its start.
  lan().选中显示旗帜 = true;
  game::建筑主建筑* on = 建立(1, {600, 0});
  step();
  EXPECT_TRUE(on->节点.势力旗帜->visible);
  lan().选中显示旗帜 = false;
  game::建筑主建筑* off = 建立(2, {1400, 0});
  step();
  EXPECT_FALSE(off->节点.势力旗帜->visible);
  // The flag control reaches every sect building through the one interface.
  game::势力旗帜接收者* flag = off;
  flag->显示势力旗帜();
  EXPECT_TRUE(off->节点.势力旗帜->visible);
  off->隐藏势力旗帜();
  // Hiding is given half a second before the check, while showing is checked at once.
  run_seconds(0.5);
  EXPECT_FALSE(off->节点.势力旗帜->visible);
}

TEST_F(MainBuildingTest, AllEightTimersRepeatFromTheHallsCreation) {
  game::建筑主建筑* hall = 建立(1, {800, 0});
  for (eng::Timer* t : {hall->节点.扩展建筑范围, hall->节点.增加成员, hall->节点.检测所属组, hall->节点.慢速循环,
                        hall->节点.传递战争, hall->节点.和谈定时, hall->节点.扩张及增兵定时, hall->节点.消耗资源定时}) {
    EXPECT_FALSE(t->is_stopped()) << t->name();
    EXPECT_FALSE(t->one_shot) << t->name();
  }
  EXPECT_DOUBLE_EQ(hall->节点.扩展建筑范围->wait_time, 15);
  EXPECT_DOUBLE_EQ(hall->节点.增加成员->wait_time, 10);
}

// ---- the way back from a save --------------------------------------------------------------------

class MainBuildingReloadTest : public MainBuildingTest {
 protected:
  // Node pointers taken before this call belong to the old scene. Callers copy the values they
  // want to compare and fetch the hall again afterwards.
  void 存档读档() {
    ASSERT_TRUE(main()->保存());
    ASSERT_TRUE(main()->加载());
    step();  // the new scene enters at the end of that frame
  }
};

TEST_F(MainBuildingReloadTest, AReloadedHallIsTheSameSectWithoutASecondFoundingLine) {
  生成器().生成单位(k范围, {800, 0});
  step();
  game::建筑主建筑* hall = 主建筑(1);
  hall->门派资源 = 1234;
  hall->门派等级 = "玄门";
  hall->宣战与停战列表 = {"水岚阁"};
  // Differs from the 15 seconds of a new hall, so the timer check after loading proves that the
  // saved value reached the timer.
  hall->建筑时间 = 7;
  hall->主建筑教程开关 = false;
  // Name, chronicle and position are copies, because the old hall goes away with its scene.
  const std::string name = hall->门派名;
  const auto chronicle = hall->宗门日志记录数组;
  const Vec2 at = hall->position;

  存档读档();
  game::建筑主建筑* back = 主建筑(1);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, hall);
  step();
  EXPECT_EQ(back->门派名, name);
  // Equality with the saved chronicle also shows that loading did not found the sect again, which
  // would have added a line.
  EXPECT_EQ(back->宗门日志记录数组, chronicle);
  EXPECT_EQ(back->门派资源, 1234);
  EXPECT_EQ(back->门派等级, "玄门");
  EXPECT_EQ(back->宣战与停战列表, (std::vector<std::string>{"水岚阁"}));
  EXPECT_FALSE(back->主建筑教程开关);
  EXPECT_EQ(back->position, at);
  for (const char* g : {"一号势力主建筑", "一号势力建筑", "全部建筑", "全局单位", "建筑"})
    EXPECT_TRUE(back->is_in_group(g)) << g;
  EXPECT_EQ(lan().spatial_grid.listed_cell(back), game::SpatialGrid::cell_of(at));
  EXPECT_EQ(back->节点.建筑名->text, name);
  // The table counts from 0, so entry 0 is faction one; the same holds for `势力已选择` below.
  EXPECT_EQ(back->节点.屋顶->modulate, game::势力身份表[0].屋顶色);
  EXPECT_DOUBLE_EQ(back->节点.扩展建筑范围->wait_time, 7);
  EXPECT_EQ(back->门派总人数, 1);  // the founder, counted again
  EXPECT_FALSE(生成器().势力已选择[0]);
  EXPECT_EQ(生成器().势力单位类型限制.at("一号势力"), k范围);
}

TEST_F(MainBuildingReloadTest, AHallSavedBeforeItsFirstFrameReloadsAsTheSameFaction) {
  生成器().生成单位(k范围, {800, 0});
  ASSERT_NE(主建筑(1), nullptr);
  ASSERT_FALSE(主建筑(1)->已初始化);  // saved in the frame of its placing
  存档读档();
  game::建筑主建筑* back = 主建筑(1);
  ASSERT_NE(back, nullptr);
  step();
  EXPECT_TRUE(back->已初始化);
  EXPECT_EQ(back->当前势力, "一号势力建筑");
  EXPECT_FALSE(back->门派名.empty());
  // Founding had not run when the game was saved, so it runs after the load, and exactly once.
  EXPECT_EQ(back->宗门日志记录数组.size(), 1u);
  EXPECT_EQ(back->势力单位类型, k范围);
  auto* founder = dynamic_cast<game::Unit*>(tree().first_in_group("一号势力单位"));
  ASSERT_NE(founder, nullptr);
  EXPECT_EQ(founder->当前门派, back->门派名);
  // The faction watch keeps the slot: its hall stands.
  run_seconds(game::单位根节点::k检测势力存在周期 + 0.1);
  EXPECT_FALSE(生成器().势力已选择[0]);
}

}  // namespace
}  // namespace spawn_test
