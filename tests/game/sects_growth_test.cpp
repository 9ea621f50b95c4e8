// A sect grows: workshops in widening rings, in their cycle of kinds; recruits of the founder's school;
// the growth check's caps and periods; tithes, ranks and war costs; and a save in the middle of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "engine/ui/rich_text_label.h"
#include "game/combat/pickups.h"
#include "game/sects/recruits.h"
#include "game/sects/workshop.h"
#include "game/world/textures.h"
#include "spawn_world.h"

namespace spawn_test {
namespace {

// The growth key that 立宗 hands to the founded hall by default. The recruitment test looks up 招收预制
// with the same constant, so the row it compares against stays the one the hall draws from.
constexpr int k范围 = 2;

// Drives a hall's growth by calling its methods and timer handlers directly, so that one call is
// one growth tick, and then reads back the hall's fields, the groups, the grid and the chronicle.
// Tests that depend on real periods advance the clock with run_seconds instead. Because the groups
// carry the state, a test can make a sect larger with 填充组 or smaller by taking nodes out of a
// group, without founding or destroying anything.
class SectGrowthTest : public SpawnWorld {
 protected:
  game::建筑主建筑* 立宗(int n = 1, Vec2 at = {800, 0}, int key = k范围) {
    生成器().随机生成主建筑(n, at, key);
    // One frame passes before the hall is looked up, and callers still assert that the result is
    // not null.
    step();
    return 主建筑(n);
  }
  std::vector<game::建筑3号*> 子建筑(const std::string& 建筑组 = "一号势力建筑") {
    std::vector<game::建筑3号*> out;
    // The faction's building group also holds the hall and any fillers, so the cast picks out the
    // workshops. A workshop queued for deletion can still be a member, hence the second condition.
    // Group order is kept, and the tests rely on it: back() is taken as the newest workshop and
    // index 3 as the fourth one placed.
    for (eng::Node* n : tree().members(建筑组))
      if (auto* w = dynamic_cast<game::建筑3号*>(n); w && !w->is_queued_for_deletion()) out.push_back(w);
    return out;
  }
  std::string banner() {
    // Both a missing node and one of another type give an empty string, so a test that expects
    // text fails on its comparison instead of crashing.
    auto* l = dynamic_cast<eng::RichTextLabel*>(main()->界面层()->get_node("游戏大事提醒/背景/实际文本"));
    return l ? l->text() : "";
  }
  static bool 以此结尾(const std::string& line, std::string_view tail) { return line.ends_with(tail); }
  void 存档读档() {
    // A fatal assertion returns from this helper alone and the calling test runs on, so callers
    // must check what they find afterwards. Loading replaces the scene's nodes: pointers to halls,
    // workshops or units taken before the call must not be used after it.
    ASSERT_TRUE(main()->保存());
    ASSERT_TRUE(main()->加载());
    step();
  }
};

// ---- rings and kinds -----------------------------------------------------------------------------

TEST_F(SectGrowthTest, TheRingWidensAfterItsPlacementsAndFallsBackAfterTheFiftieth) {
  // Placements 0 to 3 use the first ring, 4 to 8 the second, 9 to 15 the third, 16 to 24 the
  // fourth, 25 to 35 the fifth and 36 to 49 the last. The rings thus take 4, 5, 7, 9, 11 and 14
  // sites, 50 together, after which the count starts again.
  struct Row {
    int 放置;  // placements since the last reset
    int 内, 外;
  } rows[] = {{0, 90, 110},   {3, 90, 110},   {4, 160, 190},  {8, 160, 190},  {9, 230, 270},
              {15, 230, 270}, {16, 300, 350}, {24, 300, 350}, {25, 370, 430}, {35, 370, 430},
              {36, 440, 510}, {49, 440, 510}, {50, 90, 110},  {54, 160, 190}};
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  int done = 0;
  for (const Row& r : rows) {
    // The count carries over from row to row, so the rows must stay in ascending order. Going from
    // 4 to 8, for example, makes four more calls.
    while (done < r.放置) {
      hall->扩展范围();
      ++done;
    }
    EXPECT_EQ(hall->随机距离1, r.内) << r.放置;
    EXPECT_EQ(hall->随机距离2, r.外) << r.放置;
    // The counter wraps along with the ring: after 54 placements it reads 4, which is why that row
    // expects the second ring again.
    EXPECT_EQ(hall->扩大辐射范围, r.放置 % 50) << r.放置;
  }
}

TEST_F(SectGrowthTest, WorkshopsComeInTheirCycleWithTheirNamesGroupsAndLines) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  // Eight kinds and then the first again: the ninth entry checks that the cycle wraps.
  const char* names[] = {"灵田坊", "灵石矿", "御兽坊", "坊市", "制符坊", "炼丹坊", "炼器坊", "炼阵坊", "灵田坊"};
  for (int i = 0; i < 9; ++i) {
    const size_t before = 子建筑().size();
    const size_t lines = hall->宗门日志记录数组.size();
    hall->生成子建筑圈();
    auto ws = 子建筑();
    ASSERT_EQ(ws.size(), before + 1) << i;
    game::建筑3号* w = ws.back();
    // Kinds are numbered from 1 in group names but from 0 in the table and in 当前建筑索引. For i = 8
    // this gives k = 1, so the ninth workshop joins the same group as the first.
    const int k = i % 8 + 1;
    EXPECT_EQ(w->角色名, names[i]);
    const std::string group = "一号势力建筑建筑" + std::to_string(k) + "号";
    EXPECT_EQ(w->当前具体组名, group);
    for (const std::string& g : {group, std::string("一号势力建筑"), std::string("全部建筑"), std::string("全局单位"),
                                 std::string("建筑")})
      EXPECT_TRUE(w->is_in_group(g)) << g;
    EXPECT_EQ(w->当前势力主建筑, "一号势力主建筑");
    EXPECT_EQ(w->prefab_key(), game::子建筑种类表(false)[size_t(k - 1)].预制键);
    EXPECT_EQ(w->节点.屋顶->modulate, game::势力身份表[0].屋顶色);
    // It stands on the latest site, and is listed in the grid there from the start.
    EXPECT_EQ(w->global_position(), hall->最终位置);
    EXPECT_EQ(lan().spatial_grid.listed_cell(w), game::SpatialGrid::cell_of(w->global_position()));
    EXPECT_TRUE(w->has_mark(eng::kDynamicMark));
    // A placement writes two lines: the first names the new workshop, the second tells of the
    // wider territory.
    ASSERT_EQ(hall->宗门日志记录数组.size(), lines + 2);
    EXPECT_NE(hall->宗门日志记录数组[lines].find(names[i]), std::string::npos);
    EXPECT_TRUE(以此结尾(hall->宗门日志记录数组[lines + 1], "宗门进一步扩展了势力范围。"));
    EXPECT_EQ(hall->当前建筑索引, (i + 1) % 8);
  }
  // The first ring holds four, 90 to 110 from the hall; the fifth stands in the second.
  auto ws = 子建筑();
  for (int i = 0; i < 9; ++i) {
    // The 12 is slack for moving a drawn point to the centre of its cell, which can push a site
    // slightly outside its ring. The rings lie 50 apart (110 to 160), so the slack cannot confuse
    // one with the next.
    const float d = ws[size_t(i)]->global_position().distance_to(hall->global_position());
    if (i < 4) EXPECT_LE(d, 110 + 12) << i;
    else EXPECT_GE(d, 160 - 12) << i;
  }
}

TEST_F(SectGrowthTest, ADemonicSectNamesItsMarketAndArrayHallItsOwnWay) {
  // Faction seven with key 37 takes the demonic table. Its fourth and eighth kinds bear other
  // names than in the ordinary cycle, while the group numbering stays the same.
  game::建筑主建筑* hall = 立宗(7, {800, 0}, 37);
  ASSERT_NE(hall, nullptr);
  for (int i = 0; i < 8; ++i) hall->生成子建筑圈();
  auto ws = 子建筑("七号势力建筑");
  ASSERT_EQ(ws.size(), 8u);
  EXPECT_EQ(ws[3]->角色名, "黑市");
  EXPECT_EQ(ws[7]->角色名, "制阵坊");
  EXPECT_EQ(ws[3]->当前具体组名, "七号势力建筑建筑4号");
  EXPECT_EQ(ws[3]->name(), "魔修建筑");
  EXPECT_EQ(ws[3]->prefab_key(), "建筑/魔建筑4号");
  EXPECT_EQ(ws[3]->节点.屋顶->modulate, (eng::Color{0.6f, 0.2f, 0.8f, 1}));
  EXPECT_EQ(ws[3]->节点.势力旗帜->frames, game::帧组(art::flag(9), "旗帜"));
  // The demonic line ends without the full stop that the ordinary one has. Since this compares the
  // very end of the line, the ordinary wording would not pass.
  EXPECT_TRUE(以此结尾(hall->宗门日志记录数组.back(), "宗门进一步扩展了势力范围"));
  bool 黑市行 = false;
  for (auto& l : hall->宗门日志记录数组) 黑市行 |= l.find("黑市") != std::string::npos;
  EXPECT_TRUE(黑市行);
}

TEST_F(SectGrowthTest, SitesTooCloseToAnyBuildingAreRefusedButStillMoveTheBorderPoint) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  // Another faction's buildings ring the hall: every site of the first ring is within 80 of one.
  const Vec2 c = hall->global_position();
  // The 24 fakes stand 15 degrees apart on a circle of radius 100, about 26 from one another. Even
  // a site at 122 from the hall, midway between two of them, is only some 26 from the nearest, far
  // inside the refusal distance of 80.
  for (int a = 0; a < 24; ++a) {
    const float t = float(a) * 6.2831853f / 24;
    假建筑(c + Vec2{std::cos(t), std::sin(t)} * 100, {"二号势力建筑"});
  }
  const size_t lines = hall->宗门日志记录数组.size();
  // A zero vector stands for no site yet. With the hall at 800, a real site near the first ring
  // cannot be zero, so the later comparison is unambiguous.
  ASSERT_EQ(hall->最终位置, Vec2{});
  hall->生成子建筑圈();
  EXPECT_TRUE(子建筑().empty());
  EXPECT_EQ(hall->宗门日志记录数组.size(), lines);
  EXPECT_EQ(hall->当前建筑索引, 0);
  // A refused site uses up neither a place in the ring nor a turn in the cycle; otherwise a
  // crowded sect would skip kinds and widen without building.
  EXPECT_EQ(hall->扩大辐射范围, 0);
  // The last try passed the terrain: its cell centre is the border point now.
  EXPECT_NE(hall->最终位置, Vec2{});
  EXPECT_TRUE(在格子中心(hall->最终位置));
  const float d = hall->最终位置.distance_to(c);
  EXPECT_GE(d, 90 - 12);
  EXPECT_LE(d, 110 + 12);
}

TEST_F(SectGrowthTest, ATickOfFortyTerrainFailuresPlacesNothingAndKeepsTheKind) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  // A value other than the initial 0, so that an index reset by mistake would show.
  hall->当前建筑索引 = 5;
  // Sea all around: no try passes the terrain, so the border point stays where it was.
  eng::TileMapLayer* wall = main()->墙体层();
  const eng::Vec2i centre = wall->local_to_map(hall->global_position());
  // A block of 25 by 25 cells centred on the hall's cell, hall included, so that no direction is
  // left open.
  for (int x = -12; x <= 12; ++x)
    for (int y = -12; y <= 12; ++y) wall->set_cell(centre + eng::Vec2i{x, y}, 9, {0, 0});
  const size_t lines = hall->宗门日志记录数组.size();
  hall->生成子建筑圈();
  EXPECT_TRUE(子建筑().empty());
  EXPECT_EQ(hall->当前建筑索引, 5);
  EXPECT_EQ(hall->最终位置, Vec2{});
  EXPECT_EQ(hall->宗门日志记录数组.size(), lines);
}

// Healing asks whether health is under 200 and then adds a flat 10 without clamping: 195 becomes
// 205, while 200 and 205 stay. The last part goes through the timer handler, where a hall that may
// not build skips the heal as well.
TEST_F(SectGrowthTest, TheHallHealsTenBelowFullUncappedAndNotWhenItMayNotBuild) {
  struct Row {
    double 前, 后;
  } rows[] = {{100, 110}, {195, 205}, {199, 209}, {200, 200}, {205, 205}};
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  for (const Row& r : rows) {
    hall->血量 = r.前;
    hall->增加血量();
    EXPECT_EQ(hall->血量, r.后) << r.前;
  }
  hall->血量 = 150;
  hall->允许新增建筑 = false;
  hall->_on_扩展建筑范围_timeout();
  EXPECT_EQ(hall->血量, 150);
}

// ---- recruitment ---------------------------------------------------------------------------------

TEST_F(SectGrowthTest, RecruitsComeFromTheFoundersSchoolIntoTheRingAndTheGrid) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  const auto& row = game::招收预制(k范围, false);
  std::set<std::string> seen;
  // Twelve recruits give both prefabs of the school a chance to turn up; the set checks that they
  // did.
  for (int i = 0; i < 12; ++i) {
    const size_t before = tree().group_size("一号势力单位");
    const int counted = lan().当前全局单位数量;
    const size_t lines = hall->宗门日志记录数组.size();
    hall->随机增加宗门成员位置();
    ASSERT_EQ(tree().group_size("一号势力单位"), before + 1);
    auto* u = dynamic_cast<game::Unit*>(tree().members("一号势力单位").back());
    ASSERT_NE(u, nullptr);
    seen.insert(u->prefab_key());
    EXPECT_NE(std::find(row.begin(), row.end(), u->prefab_key()), row.end()) << u->prefab_key();
    EXPECT_TRUE(u->is_in_group("全局单位"));
    EXPECT_TRUE(u->is_in_group("全局好人"));
    EXPECT_TRUE(u->has_mark(eng::kDynamicMark));
    EXPECT_EQ(u->parent(), hall->parent());
    // Unlike workshops, recruits are not moved to a cell centre, so the tolerance covers float
    // rounding alone.
    const float d = u->global_position().distance_to(hall->global_position());
    EXPECT_GE(d, 90 - 0.01f);
    EXPECT_LE(d, 110 + 0.01f);
    // Listed where it stands, not where it was made.
    EXPECT_EQ(lan().spatial_grid.listed_cell(u), game::SpatialGrid::cell_of(u->global_position()));
    EXPECT_EQ(lan().当前全局单位数量, counted + 1);
    EXPECT_EQ(hall->宗门日志记录数组.size(), lines + 1);
  }
  EXPECT_EQ(seen.size(), 2u) << "both prefabs of the area school";
}

TEST_F(SectGrowthTest, RecruitmentStopsAboveEightHundredInTheWorld) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  // 800 is the last size that still recruits. The first call brings the group to 801, and the
  // second then adds nobody.
  填充组("全局单位", 800);
  size_t members = tree().group_size("一号势力单位");
  hall->随机增加宗门成员位置();
  EXPECT_EQ(tree().group_size("一号势力单位"), members + 1) << "800 still recruits";
  members = tree().group_size("一号势力单位");
  ASSERT_EQ(tree().group_size("全局单位"), 801u);
  hall->随机增加宗门成员位置();
  EXPECT_EQ(tree().group_size("一号势力单位"), members);
}

TEST_F(SectGrowthTest, ASchoolThatIsNotThereRecruitsNobody) {
  const auto& row = game::招收预制(99, false);  // an unknown key recruits the sword school
  EXPECT_EQ(row, game::招收预制(0, false));
  auto& reg = eng::PrefabRegistry::instance();
  // The case needs a school whose prefabs are not registered. As soon as one of the row's entries
  // exists, the hall could recruit and the expectations below would not apply, so the test skips.
  // Blank entries in the row do not count.
  for (auto k : row)
    if (!k.empty() && reg.has(k)) GTEST_SKIP() << "the sword school is in this world";
  game::建筑主建筑* hall = 立宗(1, {800, 0}, 99);
  ASSERT_NE(hall, nullptr);
  const size_t members = tree().group_size("一号势力单位");
  const size_t lines = hall->宗门日志记录数组.size();
  hall->随机增加宗门成员位置();
  EXPECT_EQ(tree().group_size("一号势力单位"), members);
  EXPECT_EQ(hall->宗门日志记录数组.size(), lines);
}

// ---- the growth check ----------------------------------------------------------------------------

TEST_F(SectGrowthTest, CapsRiseOneStepPerCheckWithTheirForecastAndNeverFall) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  // With 45 buildings and 10000 in the treasury the conditions for all steps are met from the
  // start, yet each check raises the caps by one step only: 10, 20, 30, 40, 50. The final number
  // of each forecast is the cap of the next step, and at 50 there is none to announce.
  填充组("一号势力建筑", 45);
  hall->门派资源 = 10000;
  struct Step {
    int 阈值;
    const char* 预告;  // the three numbers of the forecast, in order; "" for none
  } steps[] = {{20, "10 4000 30"}, {30, "10 6000 40"}, {40, "10 10000 50"}, {50, ""}, {50, ""}};
  for (const Step& s : steps) {
    const size_t lines = hall->宗门日志记录数组.size();
    hall->扩张增兵();
    EXPECT_EQ(hall->当前建筑阈值, s.阈值);
    EXPECT_EQ(hall->当前单位阈值, s.阈值);
    if (*s.预告) {
      ASSERT_EQ(hall->宗门日志记录数组.size(), lines + 1) << s.阈值;
      std::string nums;
      const std::string& l = hall->宗门日志记录数组.back();
      for (size_t i = 0; i < l.size();) {
        // Digits count only after the first closing bracket, which keeps the year in the line's
        // date prefix out of the result. Each run of digits is then added with a space, giving for
        // example "10 4000 30".
        if (std::isdigit(static_cast<unsigned char>(l[i])) && l.rfind("]", i) != std::string::npos && i > l.find(']')) {
          size_t j = i;
          while (j < l.size() && std::isdigit(static_cast<unsigned char>(l[j]))) ++j;
          nums += (nums.empty() ? "" : " ") + l.substr(i, j - i);
          i = j;
        } else {
          ++i;
        }
      }
      EXPECT_EQ(nums, s.预告) << l;
    } else {
      EXPECT_EQ(hall->宗门日志记录数组.size(), lines);
    }
  }
  // Buildings lost and the treasury spent: the caps stay.
  for (eng::Node* n : tree().group_snapshot("一号势力建筑"))
    if (n != hall) n->remove_from_group("一号势力建筑");
  // The caps record what the sect has reached, not what it now has, so losing both conditions does
  // not lower them.
  hall->门派资源 = 0;
  hall->扩张增兵();
  EXPECT_EQ(hall->当前建筑阈值, 50);
  EXPECT_EQ(hall->当前单位阈值, 50);
}

TEST_F(SectGrowthTest, TenBuildingsWaitForTwoThousandInTheTreasury) {
  game::建筑主建筑* hall = 立宗();
  填充组("一号势力建筑", 10);
  // One short of the 2000 needed, the cap stays at 10 and ten buildings fill it. At 2000 the same
  // check raises the cap to 20 and already allows building again, because 10 is below the new cap.
  hall->门派资源 = 1999;
  hall->扩张增兵();
  EXPECT_EQ(hall->当前建筑阈值, 10);
  EXPECT_FALSE(hall->允许新增建筑);
  hall->门派资源 = 2000;
  hall->扩张增兵();
  EXPECT_EQ(hall->当前建筑阈值, 20);
  EXPECT_TRUE(hall->允许新增建筑);
}

TEST_F(SectGrowthTest, ThePeriodsFollowTheSizeOfTheSect) {
  // Members set the recruiting period: 10 for 1 or 2, 20 for 3 to 9, 30 for 10 to 29, 40 for 30 to
  // 49. With at most 3 members the building period is 15 whatever the number of buildings; from 4
  // members on it is 30 for the rows with 4 or 5 buildings and 40 for those with 8 or 10. Above
  // ten it is left alone, which the 99 makes visible.
  struct Row {
    size_t 成员, 建筑;
    int 单位时间, 建筑时间;  // expected after the check, from 单位时间 = 建筑时间 = 99
  } rows[] = {
      {1, 1, 10, 15}, {2, 30, 10, 15}, {3, 30, 20, 15}, {4, 5, 20, 30},  {9, 10, 20, 40},
      {10, 11, 30, 99}, {29, 4, 30, 30}, {30, 8, 40, 40}, {49, 12, 40, 99},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.成员 << " members, " << r.建筑 << " buildings");
    // The hall is founded in the first row and reused afterwards; clearing the groups while
    // keeping the hall makes each row start from the same state.
    game::建筑主建筑* hall = 主建筑(1) ? 主建筑(1) : 立宗();
    ASSERT_NE(hall, nullptr);
    for (eng::Node* n : tree().group_snapshot("一号势力单位")) n->remove_from_group("一号势力单位");
    for (eng::Node* n : tree().group_snapshot("一号势力建筑"))
      if (n != hall) n->remove_from_group("一号势力建筑");
    填充组("一号势力单位", r.成员);
    填充组("一号势力建筑", r.建筑);
    // Caps of 50 keep all the member counts here, up to 49, below the limit, so recruiting stays
    // allowed throughout.
    hall->当前建筑阈值 = hall->当前单位阈值 = 50;
    hall->单位时间 = hall->建筑时间 = 99;
    hall->扩张增兵();
    EXPECT_EQ(hall->单位时间, r.单位时间);
    EXPECT_EQ(hall->建筑时间, r.建筑时间);
    EXPECT_TRUE(hall->允许新增单位);
  }
}

TEST_F(SectGrowthTest, APacedTimerRestartsOnlyWhenItsPeriodChanges) {
  game::建筑主建筑* hall = 立宗();
  ASSERT_NE(hall, nullptr);
  hall->扩张增兵();  // one founder: 10 s and 15 s
  ASSERT_DOUBLE_EQ(hall->节点.增加成员->wait_time, 10);
  ASSERT_DOUBLE_EQ(hall->节点.扩展建筑范围->wait_time, 15);
  run_seconds(4);
  const double left = hall->节点.增加成员->time_left();
  hall->扩张增兵();  // unchanged: runs on
  // Exact equality shows that the running timer was not touched. Restarting it on an unchanged
  // period would push the next recruit back at each check.
  EXPECT_DOUBLE_EQ(hall->节点.增加成员->time_left(), left);
  填充组("一号势力单位", 5);
  hall->扩张增兵();  // 5 members: 20 s, from now
  EXPECT_DOUBLE_EQ(hall->节点.增加成员->wait_time, 20);
  EXPECT_NEAR(hall->节点.增加成员->time_left(), 20, 1e-9);
}

TEST_F(SectGrowthTest, AFullSectStopsAtFiftyAndAtItsMemberCap) {
  game::建筑主建筑* hall = 立宗();
  填充组("一号势力单位", 10);
  hall->扩张增兵();
  EXPECT_FALSE(hall->允许新增单位) << "10 members at the cap of 10";
  // Caps of 60 separate the two limits: 50 is under the cap, yet both kinds of growth stop, so
  // fifty is a limit of its own.
  hall->当前建筑阈值 = hall->当前单位阈值 = 60;  // as a save might hold
  填充组("一号势力单位", 50);
  填充组("一号势力建筑", 50);
  hall->扩张增兵();
  EXPECT_FALSE(hall->允许新增单位);
  EXPECT_FALSE(hall->允许新增建筑);
}

// ---- treasury and rank ---------------------------------------------------------------------------

TEST_F(SectGrowthTest, TitheLinesBySizeAndNothingForNone) {
  // Up to 100 is the low band, 101 to 500 the middle one and 501 upward the high one. Zero and
  // negative amounts change neither treasury nor chronicle.
  struct Row {
    int64_t 上缴;
    int 档;  // -1: no line
  } rows[] = {{0, -1}, {-5, -1}, {1, 0}, {100, 0}, {101, 1}, {500, 1}, {501, 2}};
  const char* bands[3][3] = {{"弟子完成任务，上缴少量灵石", "宗门接收", "弟子完成简单任务"},
                             {"收获颇丰", "资源增加", "弟子完成中等任务"},
                             {"大丰收", "资源大增", "弟子完成艰巨任务"}};
  game::建筑主建筑* hall = 立宗();
  for (const Row& r : rows) {
    const int64_t before = hall->门派资源;
    const size_t lines = hall->宗门日志记录数组.size();
    hall->接收单位上缴(r.上缴);
    if (r.档 < 0) {
      EXPECT_EQ(hall->门派资源, before) << r.上缴;
      EXPECT_EQ(hall->宗门日志记录数组.size(), lines) << r.上缴;
      continue;
    }
    EXPECT_EQ(hall->门派资源, before + r.上缴);
    ASSERT_EQ(hall->宗门日志记录数组.size(), lines + 1);
    const std::string& l = hall->宗门日志记录数组.back();
    EXPECT_NE(l.find(std::to_string(r.上缴)), std::string::npos) << l;
    bool band = false;
    // A band has several wordings and the line may use whichever, so one matching phrase is
    // enough.
    for (const char* w : bands[r.档]) band |= l.find(w) != std::string::npos;
    // The low band's second phrase shares its opening with the middle band's: tell them by the end.
    if (r.档 == 0) band = band && l.find("资源增加") == std::string::npos;
    EXPECT_TRUE(band) << r.上缴 << ": " << l;
  }
}

TEST_F(SectGrowthTest, RanksRiseOneStepPerCallWithNewsBeforeTheTitheLine) {
  game::建筑主建筑* hall = 立宗();
  hall->门派资源 = 1990;
  // 1990 + 20 = 2010 passes the first threshold of 2000. The promotion is written before the tithe
  // that caused it, so the news is the last line but one.
  hall->接收单位上缴(20);
  EXPECT_EQ(hall->门派等级, "玄门");
  EXPECT_EQ(hall->门派等级上限, 4000);
  const auto& log = hall->宗门日志记录数组;
  ASSERT_GE(log.size(), 2u);
  EXPECT_NE(log[log.size() - 2].find("玄门"), std::string::npos);
  EXPECT_NE(log[log.size() - 2].find(hall->门派名), std::string::npos);
  EXPECT_NE(log.back().find("20"), std::string::npos);
  // The banner carries the same text as the chronicle line, without the dated prefix.
  EXPECT_EQ("[" + lan().当前年份() + "] " + banner(), log[log.size() - 2]);

  struct Row {
    const char* 等级;
    int64_t 上限;
  } rows[] = {{"上宗", 6000}, {"古教", 10000}, {"圣地", 24000}, {"圣地", 24000}};
  hall->接收单位上缴(50000);  // far past every threshold: still one step a call
  EXPECT_EQ(hall->门派等级, "上宗");
  EXPECT_EQ(hall->门派等级上限, 6000);
  for (size_t i = 1; i < std::size(rows); ++i) {
    // A tithe of nothing adds no money but still runs the rank check, so the 52010 already in the
    // treasury lifts the sect one rank per call until the top one, where it stays.
    hall->接收单位上缴(0);
    EXPECT_EQ(hall->门派等级, rows[i].等级);
    EXPECT_EQ(hall->门派等级上限, rows[i].上限);
  }
  // Spent on war, the sect keeps its rank.
  hall->门派资源 = 0;
  hall->门派晋级();
  EXPECT_EQ(hall->门派等级, "圣地");
}

TEST_F(SectGrowthTest, ADemonicSectsNewsNamesItsOldRank) {
  game::建筑主建筑* hall = 立宗(6, {800, 0}, 37);
  ASSERT_NE(hall, nullptr);
  // Exactly 2000 is enough for the first promotion.
  hall->门派资源 = 2000;
  hall->门派晋级();
  const std::string& l = hall->宗门日志记录数组.back();
  EXPECT_NE(l.find("新立"), std::string::npos) << l;
  EXPECT_NE(l.find("玄门"), std::string::npos) << l;
  EXPECT_EQ(l.find(hall->门派名), std::string::npos) << l;
}

TEST_F(SectGrowthTest, WarsCostTenEachFloorAtZeroAndAreWrittenOnlyWhenTheyChange) {
  game::建筑主建筑* hall = 立宗();
  hall->门派资源 = 75;
  struct Tick {
    std::vector<int> 战争;  // factions at war (1 ... 8)
    int64_t 资源;
    bool 写;
  } ticks[] = {
      {{2}, 65, true}, {{2}, 55, false}, {{2, 3, 4}, 25, true}, {{2, 3, 4}, 0, false}, {{2, 3, 4}, 0, false},
      {{3}, 0, true},  {{}, 0, false},
  };
  // From 75, one war costs 10 a tick (65, 55) and three cost 30 (25, then 0 instead of -5). A line
  // appears when the cost becomes a new amount above zero: falling from 30 to 10 is written even
  // with an empty treasury, but the end of all wars is not.
  for (const Tick& t : ticks) {
    hall->向势力开战了.fill(false);
    for (int f : t.战争) hall->向势力开战了[size_t(f - 1)] = true;
    const size_t lines = hall->宗门日志记录数组.size();
    // The cost is settled from the war flags first and paid afterwards, so each tick is charged
    // for the wars it has now.
    hall->确认消耗资源量();
    hall->开战消耗资源();
    EXPECT_EQ(hall->消耗资源量, int64_t(10 * t.战争.size()));
    EXPECT_EQ(hall->门派资源, t.资源);
    EXPECT_EQ(hall->宗门日志记录数组.size(), lines + (t.写 ? 1 : 0));
    if (t.写) {
      EXPECT_NE(hall->宗门日志记录数组.back().find(std::to_string(10 * t.战争.size())), std::string::npos);
    }
  }
  EXPECT_EQ(banner().find("资源"), std::string::npos) << "the cost goes to the chronicle only";
}

// ---- the workshop's own life ---------------------------------------------------------------------

TEST_F(SectGrowthTest, AWorkshopHealsUncappedAndKeepsItsFires) {
  game::建筑主建筑* hall = 立宗();
  hall->生成子建筑圈();
  game::建筑3号* w = 子建筑().at(0);
  EXPECT_EQ(w->血量, 100);
  (void)w->take_damage(5, nullptr);
  EXPECT_TRUE(w->受损.火[0]->visible);
  EXPECT_FALSE(w->受损.火[1]->visible);
  w->_on_建筑回血_timeout();
  EXPECT_EQ(w->血量, 105);
  EXPECT_TRUE(w->受损.火[0]->visible) << "healing leaves the fires of the last hit";
  w->_on_建筑回血_timeout();
  // 95 heals to 105, past the full 100, and from there the timer adds nothing more.
  EXPECT_EQ(w->血量, 105);
  struct Row {
    double 血量;
    int 火;  // fires lit
  } rows[] = {{99, 1}, {80, 1}, {79, 2}, {59, 3}, {39, 4}, {19, 5}};
  for (const Row& r : rows) {
    // Setting the health directly does not redraw the fires, so 更新火焰 has to follow. A further fire
    // needs health strictly below its mark: 80 still shows one, 79 shows two.
    w->血量 = r.血量;
    w->更新火焰();
    int lit = 0;
    for (auto* f : w->受损.火) lit += f->visible;
    EXPECT_EQ(lit, r.火) << r.血量;
  }
}

TEST_F(SectGrowthTest, WorkshopsOfAFallenHallVanishAtTheirOwnCheckLeavingAChestEach) {
  game::建筑主建筑* hall = 立宗();
  for (int i = 0; i < 3; ++i) hall->生成子建筑圈();
  auto ws = 子建筑();
  ASSERT_EQ(ws.size(), 3u);
  std::vector<Vec2> at;
  // The positions are copied now because the workshops are gone by the time the chests are
  // compared.
  for (auto* w : ws) at.push_back(w->global_position());
  // The hall itself stays in the scene; leaving the group is enough, since workshops look for
  // their hall by group name.
  hall->remove_from_group("一号势力主建筑");  // as if fallen
  run_seconds(game::建筑3号::k检查主建筑周期 + 0.1);
  for (auto* w : ws) EXPECT_TRUE(w->正在消失());
  (void)ws[0]->take_damage(1000, nullptr);  // a hit meanwhile starts no second vanishing
  run_seconds(1.0);
  EXPECT_TRUE(子建筑().empty());
  std::vector<Vec2> chests;
  for (auto& ch : main()->children())
    if (ch->prefab_key() == game::k建筑宝箱预制 && !ch->is_queued_for_deletion())
      chests.push_back(dynamic_cast<eng::Node2D*>(ch.get())->global_position());
  // Exactly three chests also shows that the extra hit on the first workshop did not leave a
  // second one.
  ASSERT_EQ(chests.size(), 3u);
  for (const Vec2& p : at) EXPECT_NE(std::find(chests.begin(), chests.end(), p), chests.end());
}

TEST_F(SectGrowthTest, AWorkshopWhoseSlotWasRefoundedServesTheNewSect) {
  game::建筑主建筑* hall = 立宗();
  hall->生成子建筑圈();
  game::建筑3号* w = 子建筑().at(0);
  hall->remove_from_group("一号势力主建筑");
  // A bare node is enough to stand for the new sect: what counts is that some node holds the group
  // name, not its type.
  auto* other = 生成器().make_child<eng::Node2D>("新主建筑");
  other->add_to_group("一号势力主建筑");
  run_seconds(game::建筑3号::k检查主建筑周期 * 2);
  EXPECT_FALSE(w->正在消失());
}

TEST_F(SectGrowthTest, APressOnAWorkshopPlaysItsClipOnlyWhileFlagsAreHidden) {
  game::建筑主建筑* hall = 立宗();
  hall->生成子建筑圈();
  game::建筑3号* w = 子建筑().at(0);
  run_seconds(1.5);  // the construction clip is over
  lan().正在显示旗帜 = true;
  w->_on_点击框_button_down();
  EXPECT_NE(w->节点.动画->current_animation(), "点击动画");
  lan().正在显示旗帜 = false;
  w->_on_点击框_button_down();
  EXPECT_EQ(w->节点.动画->current_animation(), "点击动画");
}

// ---- a save in the middle of it ------------------------------------------------------------------

TEST_F(SectGrowthTest, ASaveMidGrowthGivesBackTheSameSect) {
  // Starts from a single unit instead of a finished hall, so the 70 seconds of play bring about
  // the founding, the workshops and the recruits. The assertions below make sure there is
  // something to save.
  生成器().生成单位(k范围, {800, 0});
  step();
  run_seconds(70);
  game::建筑主建筑* hall = 主建筑(1);
  ASSERT_NE(hall, nullptr);
  auto ws = 子建筑();
  ASSERT_GE(ws.size(), 2u);
  ASSERT_GE(tree().group_size("一号势力单位"), 2u);
  (void)ws[0]->take_damage(30, nullptr);
  run_seconds(1);
  // Plain copies of what is compared later, because the nodes themselves do not survive the load.
  struct W {
    std::string 名, 组;
    Vec2 at;
    double 血量;
  };
  std::vector<W> before;
  for (auto* w : ws) before.push_back({w->角色名, w->当前具体组名, w->global_position(), w->血量});
  const auto chronicle = hall->宗门日志记录数组;
  const int 索引 = hall->当前建筑索引, 范围 = hall->扩大辐射范围, d1 = hall->随机距离1, d2 = hall->随机距离2;
  const Vec2 border = hall->最终位置;
  const size_t members = tree().group_size("一号势力单位");

  存档读档();
  step();
  game::建筑主建筑* back = 主建筑(1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->宗门日志记录数组, chronicle) << "no second founding line";
  EXPECT_EQ(back->当前建筑索引, 索引);
  EXPECT_EQ(back->扩大辐射范围, 范围);
  EXPECT_EQ(back->随机距离1, d1);
  EXPECT_EQ(back->随机距离2, d2);
  EXPECT_EQ(back->最终位置, border);
  EXPECT_EQ(tree().group_size("一号势力单位"), members);
  auto again = 子建筑();
  ASSERT_EQ(again.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // Matched by position, so the order of the group after loading does not matter; workshops keep
    // their distance from one another, so a position identifies one.
    auto it = std::find_if(again.begin(), again.end(), [&](auto* w) { return w->global_position() == before[i].at; });
    ASSERT_NE(it, again.end()) << before[i].名;
    game::建筑3号* w = *it;
    EXPECT_EQ(w->角色名, before[i].名);
    EXPECT_EQ(w->当前具体组名, before[i].组);
    EXPECT_EQ(w->血量, before[i].血量);
    for (const std::string& g : {before[i].组, std::string("一号势力建筑"), std::string("全部建筑"),
                                 std::string("全局单位"), std::string("建筑")})
      EXPECT_TRUE(w->is_in_group(g)) << g;
    EXPECT_EQ(w->当前势力主建筑, "一号势力主建筑");
    EXPECT_EQ(lan().spatial_grid.listed_cell(w), game::SpatialGrid::cell_of(w->global_position()));
  }
  // It goes on growing where it stood.
  const size_t n = again.size();
  // The save may hold a sect that had reached its cap, so building is allowed by hand. The new
  // workshop must then be of the kind whose turn it was before the save.
  back->允许新增建筑 = true;
  back->生成子建筑圈();
  EXPECT_EQ(子建筑().size(), n + 1);
  EXPECT_EQ(子建筑().back()->角色名, game::子建筑种类表(false)[size_t(索引)].名称);
}

TEST_F(SectGrowthTest, SavedValuesOutOfRangeAreMendedOnLoad) {
  game::建筑主建筑* hall = 立宗();
  // Each value breaks a rule that loading restores: the index wraps within the eight kinds (13
  // becomes 5), the two distances are put in ascending order, and the chronicle is cut from 1200
  // lines to 1000.
  hall->当前建筑索引 = 13;
  hall->随机距离1 = 300;
  hall->随机距离2 = 200;
  hall->宗门日志记录数组.assign(1200, "[仙历第1年] x");
  nlohmann::json fields = nlohmann::json::object();
  {
    eng::FieldArchive out = eng::FieldArchive::saver(fields);
    hall->saved_fields(out);
  }
  // A hall outside the tree, which shows that the mending happens while the fields are read and
  // needs no scene.
  game::建筑主建筑 fresh;
  {
    eng::FieldArchive in = eng::FieldArchive::loader(fields);
    fresh.saved_fields(in);
  }
  EXPECT_EQ(fresh.当前建筑索引, 5);
  EXPECT_EQ(fresh.随机距离1, 200);
  EXPECT_EQ(fresh.随机距离2, 300);
  EXPECT_EQ(fresh.宗门日志记录数组.size(), 1000u);
}

}  // namespace
}  // namespace spawn_test
