// The spawner: presses on the map, the spawn kinds with their limits and hint words, the nest tool,
// the birds and the faction watch.
#include <set>

#include <gtest/gtest.h>

#include "engine/archive.h"
#include "engine/tree.h"
#include "engine/ui/label.h"
#include "game/monsters/birds.h"
#include "game/monsters/nest.h"
#include "game/ui/toolbar_table.h"
#include "game/assembly/placement.h"
#include "spawn_world.h"

namespace spawn_test {
namespace {

using eng::InputEvent;
using eng::MouseButton;

class SpawnerTest : public SpawnWorld {
 protected:
  void 选中(std::string_view 类型, int 键) {
    lan().关闭所有按钮选项();
    lan().生成数字 = 键;
    lan().生成单位 = 类型 == "单位";
    lan().生成怪物单位 = 类型 == "怪物";
    lan().生成一次性伤害 = 类型 == "一次性";
  }
  void 按下(Vec2 screen, MouseButton b = MouseButton::Left) {
    InputEvent ev;
    ev.type = InputEvent::Type::MouseButton;
    ev.button = b;
    ev.pressed = true;
    ev.position = screen;
    tree().dispatch_input(ev);
  }
  eng::Control* 加界面区域(eng::Rect2 r) {
    auto* c = main()->界面层()->make_child<eng::Control>("UI区域");
    c->rect = r;
    return c;
  }
};

TEST_F(SpawnerTest, PressesOnTheUiAreaOrTheCloseAllButtonPlaceNothing) {
  加界面区域({0, 600, 800, 120});
  auto* close_all = dynamic_cast<eng::Control*>(main()->界面层()->find_child("关闭所有按钮"));
  ASSERT_NE(close_all, nullptr);
  选中("怪物", 7);
  const size_t before = count_prefab(game::k怪物01);
  按下({400, 650});
  ASSERT_FALSE(close_all->global_rect().intersects({0, 600, 800, 120}));
  按下(close_all->global_rect().position + Vec2{1, 1});
  EXPECT_EQ(count_prefab(game::k怪物01), before);
  按下({640, 300});
  EXPECT_EQ(count_prefab(game::k怪物01), before + 1);
}

// Every pointer button places, the wheel's notches too; releases place nothing.
TEST_F(SpawnerTest, AnyPointerButtonPressPlacesTheSelection) {
  选中("怪物", 7);
  size_t n = count_prefab(game::k怪物01);
  for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle, MouseButton::WheelUp, MouseButton::WheelDown}) {
    按下({300.f + float(n) * 20, 100}, b);
    EXPECT_EQ(count_prefab(game::k怪物01), ++n) << int(b);
  }
  InputEvent up;
  up.type = InputEvent::Type::MouseButton;
  up.button = MouseButton::Left;
  up.pressed = false;
  up.position = {200, 200};
  tree().dispatch_input(up);
  EXPECT_EQ(count_prefab(game::k怪物01), n);
}

TEST_F(SpawnerTest, MonsterKindStopsAboveTwoHundredInTheWorld) {
  选中("怪物", 7);
  填充组("全局单位", 200);
  const int count = lan().当前全局单位数量;
  生成器().生成怪物单位(7, {300, 300});
  EXPECT_EQ(tree().group_size("全局单位"), 201u);  // 200 itself passes, the monster makes 201
  EXPECT_EQ(lan().当前全局单位数量, count + 1);
  生成器().最近提示词.clear();
  生成器().生成怪物单位(7, {320, 300});
  EXPECT_EQ(tree().group_size("全局单位"), 201u);
  EXPECT_EQ(生成器().最近提示词, "当前世界生灵过多...");
  EXPECT_EQ(lan().当前全局单位数量, count + 1);
}

// Outlaws come by the monster kind: one of two members at random, counted against the 200.
class OutlawSpawn : public SpawnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutlawSpawn, PlacesEitherMemberAndStopsAboveTwoHundred) {
  const int key = GetParam();
  const game::生成条目* e = game::查找生成条目(key);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->数量, 2);
  std::set<std::string> seen;
  for (int i = 0; i < 24; ++i) {
    生成器().生成怪物单位(key, {float(200 + 10 * i), 300});
    ASSERT_NE(最后放置(), nullptr);
    seen.insert(最后放置()->prefab_key());
  }
  EXPECT_EQ(seen, (std::set<std::string>{std::string(e->预制体[0]), std::string(e->预制体[1])}));
  for (const std::string& k : seen) EXPECT_TRUE(eng::PrefabRegistry::instance().has(k)) << k;

  填充组("全局单位", 200);
  step(1);
  ASSERT_EQ(tree().group_size("全局单位"), 200u) << "the outlaws placed so far joined it themselves";
  const int count = lan().当前全局单位数量;
  生成器().生成怪物单位(key, {300, 400});
  step(1);
  EXPECT_EQ(tree().group_size("全局单位"), 201u) << "at 200 it still places";
  EXPECT_EQ(lan().当前全局单位数量, count + 1);
  生成器().最近提示词.clear();
  const size_t kids = 子节点数();
  生成器().生成怪物单位(key, {320, 400});
  EXPECT_EQ(子节点数(), kids);
  EXPECT_EQ(生成器().最近提示词, "当前世界生灵过多...");
  EXPECT_EQ(lan().当前全局单位数量, count + 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, OutlawSpawn, ::testing::Values(34, 35, 36));

TEST_F(SpawnerTest, OffTheMapEveryKindSaysSo) {
  const Vec2 off{-700, 0};  // left of the map's left edge
  struct Case {
    void (game::单位根节点::*spawn)(int, Vec2);
    int key;
  } cases[] = {{&game::单位根节点::生成单位, 2}, {&game::单位根节点::生成怪物单位, 7}, {&game::单位根节点::生成一次性伤害, 10}};
  for (const Case& c : cases) {
    const size_t kids = 子节点数();
    生成器().最近提示词.clear();
    (生成器().*c.spawn)(c.key, off);
    EXPECT_EQ(生成器().最近提示词, "当前位置超出边界") << c.key;
    EXPECT_EQ(子节点数(), kids) << c.key;
  }
}

TEST_F(SpawnerTest, OneShotObjectsIgnoreTheLimitAndTheCount) {
  填充组("全局单位", 900);
  const int count = lan().当前全局单位数量;
  const size_t kids = 子节点数();
  生成器().生成一次性伤害(10, {400, 400});
  EXPECT_EQ(子节点数(), kids + 1);
  EXPECT_TRUE(最后放置()->has_mark(eng::kDynamicMark));
  EXPECT_EQ(lan().当前全局单位数量, count);
}

// Every entry names objects the world has; a key without an entry places nothing.
TEST_F(SpawnerTest, EveryEntryPlacesARealPrefabAndUnknownKeysNothing) {
  for (const game::生成条目& e : game::group_map())
    for (int i = 0; i < e.数量; ++i) {
      EXPECT_NE(e.预制体[size_t(i)], game::k空预制体) << e.键;
      EXPECT_TRUE(game::可放置预制体(e.预制体[size_t(i)])) << e.键 << " names " << e.预制体[size_t(i)];
    }
  const size_t kids = 子节点数();
  for (int key : {3, 4, 5, 6, 39}) {
    生成器().生成怪物单位(key, {500, 500});
    生成器().生成一次性伤害(key, {500, 500});
    生成器().生成单位(key, {500, 500});
  }
  EXPECT_EQ(子节点数(), kids);
}

// What each placed object was made of, among the spawner's children from `from` on.
std::set<std::string> 新放置(game::单位根节点& s, size_t from) {
  std::set<std::string> keys;
  for (size_t i = from; i < s.child_count(); ++i) keys.insert(s.children()[i]->prefab_key());
  return keys;
}

// Pressed as a player does, every spawn control of the toolbar and the nest tool place the object
// of their entry, never the empty marker and never "敬请期待".
TEST_F(SpawnerTest, EveryToolbarControlPlacesItsOwnObject) {
  float cultivator_x = 0, other_x = -400;
  for (const game::工具栏控件& c : game::工具栏控件表()) {
    const bool nest = c.作用 == game::控件作用::功能 && c.工具 == game::功能工具::兽巢;
    if (c.作用 != game::控件作用::生成 && !nest) continue;
    SCOPED_TRACE(std::string(c.名称));
    if (nest) {
      lan().关闭所有按钮选项();
      lan().选中兽巢 = true;
    } else {
      选中(c.类型, c.数字);
    }
    // Cultivators far apart, so each founds its own sect; everything else on a row of its own.
    const bool cultivator = c.类型 == "单位";
    const Vec2 at = cultivator ? Vec2{cultivator_x += 700, -600} : Vec2{other_x += 80, 500};
    生成器().最近提示词.clear();
    const size_t kids = 子节点数();
    生成器().处理按下(at, at);
    const std::set<std::string> placed = 新放置(生成器(), kids);
    EXPECT_NE(生成器().最近提示词, game::k敬请期待);
    ASSERT_FALSE(placed.empty());
    EXPECT_FALSE(placed.contains(std::string(game::k空预制体)));
    if (nest) {
      EXPECT_TRUE(placed.contains(std::string(game::k兽巢预制)));
      continue;
    }
    const game::生成条目* e = game::查找生成条目(c.数字);
    ASSERT_NE(e, nullptr);
    const bool own = placed.contains(std::string(e->预制体[0])) || (e->数量 > 1 && placed.contains(std::string(e->预制体[1])));
    EXPECT_TRUE(own) << "placed " << *placed.begin();
  }
  lan().关闭所有按钮选项();
}

// A spawn whose object the world does not have places nothing, founds and joins nothing, counts
// nothing and says "敬请期待", whichever kind selects it and whether the entry names a prefab that
// is not registered or the empty marker.
TEST_F(SpawnerTest, AnObjectTheWorldDoesNotHavePlacesNothingAndSaysSo) {
  static constexpr game::生成条目 表[] = {
      {0, "未到的剑修", {"测试/未注册的修士"}},
      {7, "未到的妖兽", {"测试/未注册的妖兽"}},
      {10, "空标记", {game::k空预制体}},
      {34, "半数未到", {"测试/未注册的劫修", "测试/未注册的劫修二"}, 2},
  };
  生成器().生成表 = 表;
  struct Case {
    const char* kind;
    int key;
  } cases[] = {{"单位", 0}, {"怪物", 7}, {"一次性", 10}, {"怪物", 10}, {"单位", 10}, {"怪物", 34}, {"单位", 34}};
  假建筑({1500, 0}, {"一号势力建筑"});  // a sect close by: a join is as much refused as a founding
  占用势力(1, 0);
  for (const Case& c : cases)
    for (const Vec2 at : {Vec2{600, 300}, Vec2{1520, 0}}) {
      SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.key));
      选中(c.kind, c.key);
      生成器().最近提示词.clear();
      const size_t kids = 子节点数();
      const int count = lan().当前全局单位数量;
      const auto slots = 生成器().势力已选择;
      const auto founders = 生成器().势力单位类型限制;
      const size_t all = tree().group_size("全局单位"), members = tree().group_size("一号势力单位");
      生成器().处理按下(at, at);
      step();
      EXPECT_EQ(生成器().最近提示词, game::k敬请期待);
      EXPECT_EQ(子节点数(), kids);
      EXPECT_EQ(lan().当前全局单位数量, count);
      EXPECT_EQ(生成器().势力已选择, slots);
      EXPECT_EQ(生成器().势力单位类型限制, founders);
      EXPECT_EQ(tree().group_size("全局单位"), all);
      EXPECT_EQ(tree().group_size("一号势力单位"), members);
    }
  // The word is the one the player reads.
  if (eng::Node* ui = main()->界面层())
    if (auto* l = dynamic_cast<eng::Label*>(ui->get_node("按钮信息提示/按钮信息词/按钮信息词标签")))
      EXPECT_EQ(l->text, game::k敬请期待);
  生成器().生成表 = game::group_map();
  lan().关闭所有按钮选项();
}

TEST_F(SpawnerTest, NestToolRefusals) {
  const Vec2 at{600, 200};
  auto refusal = [&](Vec2 p) {
    生成器().最近提示词.clear();
    const size_t kids = 子节点数();
    生成器().生成兽巢(p);
    return 子节点数() == kids ? 生成器().最近提示词 : std::string("placed");
  };
  // A sect building within 20 (20 itself included).
  假建筑(at + Vec2{20, 0}, {});
  EXPECT_EQ(refusal(at), "距离宗门势力太近");
  EXPECT_EQ(refusal(at + Vec2{-1, 0}), "placed");
  // A blocking terrain cell, a tree on an edge neighbour, a point off the map.
  const Vec2 rock{1000, 500};
  main()->墙体层()->set_cell(main()->墙体层()->local_to_map(rock), 6);
  EXPECT_EQ(refusal(rock), "当前位置有障碍");
  const Vec2 glade{1200, 500};
  main()->装饰图层()->set_cell(main()->装饰图层()->local_to_map(glade) + eng::Vec2i{0, 1}, 0);
  EXPECT_EQ(refusal(glade), "当前位置有障碍");
  EXPECT_EQ(refusal({3200, 0}), "当前位置有障碍");
  // Five nests are the most the world holds.
  填充组("兽巢", 5);
  EXPECT_EQ(refusal({1400, 0}), "当前世界生灵过多...");
}

// A flick of the wheel: twenty notches in each of two frames, every one a press on open ground. A
// nest joins "兽巢" only in the frame after its start-up, so the cap must count the nests still
// waiting to join as well.
TEST_F(SpawnerTest, AWheelFlickPlacesNoMoreThanFiveNests) {
  lan().关闭所有按钮选项();
  lan().选中兽巢 = true;
  const size_t before = count_prefab(std::string(game::k兽巢预制));
  ASSERT_EQ(before, 0u);
  for (int frame = 0; frame < 2; ++frame) {
    for (int i = 0; i < 20; ++i) {
      InputEvent ev;
      ev.type = InputEvent::Type::MouseButton;
      ev.button = i % 2 ? MouseButton::WheelDown : MouseButton::WheelUp;
      ev.pressed = true;
      ev.position = {float(200 + 60 * i), float(100 + 200 * frame)};
      tree().push_input(ev);
    }
    step(1);
  }
  step(1);
  EXPECT_EQ(count_prefab(std::string(game::k兽巢预制)), 5u);
  EXPECT_EQ(tree().group_size("兽巢"), 5u);
  EXPECT_EQ(生成器().最近提示词, "当前世界生灵过多...");
  auto* ui = main()->界面层();
  ASSERT_NE(ui, nullptr);
  auto* l = dynamic_cast<eng::Label*>(ui->get_node("按钮信息提示/按钮信息词/按钮信息词标签"));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->text, "当前世界生灵过多...");
  lan().关闭所有按钮选项();
}

TEST_F(SpawnerTest, ANestIsPlacedWithoutCountAndGetsItsPositionAfterEntering) {
  const int count = lan().当前全局单位数量;
  const size_t kids = 子节点数();
  生成器().生成兽巢({700, 300});
  ASSERT_EQ(子节点数(), kids + 1);
  auto* nest = dynamic_cast<eng::Node2D*>(最后放置());
  ASSERT_NE(nest, nullptr);
  EXPECT_EQ(nest->position, (Vec2{700, 300}));
  EXPECT_TRUE(nest->has_mark(eng::kDynamicMark));
  EXPECT_EQ(lan().当前全局单位数量, count);
}

TEST_F(SpawnerTest, BirdsStartOnTheirLinesFacingAcross) {
  auto birds = [&] {
    std::vector<game::飞鸟*> out;
    for (auto& c : 生成器().children())
      if (auto* b = dynamic_cast<game::飞鸟*>(c.get())) out.push_back(b);
    return out;
  };
  EXPECT_EQ(birds().size(), 6u);  // six at the start of the scene
  生成器().生成飞鸟(game::k飞鸟预制体, 60);
  int left = 0;
  for (game::飞鸟* b : birds()) {
    EXPECT_TRUE(b->has_mark(eng::kDynamicMark));
    if (b->移动方向 == 1) {
      ++left;
      EXPECT_FLOAT_EQ(b->position.x, -512.f);
      EXPECT_LE(std::abs(b->position.y), 1008.f);
    } else {
      EXPECT_EQ(b->移动方向, -1);
      EXPECT_FLOAT_EQ(b->position.x, 3328.f);
      EXPECT_LE(std::abs(b->position.y), 1065.f);
    }
  }
  EXPECT_GT(left, 15);
  EXPECT_LT(left, 51);
  const size_t n = birds().size();
  生成器()._on_飞鸟定时_timeout();
  EXPECT_EQ(birds().size(), n + 1);
}

// Lan's running count of the living equals a fresh count of the world after a spawn of every entry
// by its kind, on every frame while the world fights, picks up and dies, and after a load.
TEST_F(SpawnerTest, TheUnitCountEqualsAFreshCountAfterEverySpawnDeathAndLoad) {
  auto fresh = [&] {
    int n = 0;
    for (eng::Node* m : tree().members("全局单位"))
      if (auto* d = dynamic_cast<game::Damageable*>(m); d && d->计入全局单位数量()) ++n;
    return n;
  };
  ASSERT_EQ(lan().当前全局单位数量, fresh());
  using Spawn = void (game::单位根节点::*)(int, Vec2);
  auto kind = [](int key) -> Spawn {
    if (key <= 2 || key == 37) return &game::单位根节点::生成单位;
    for (int k : {10, 11, 12, 13, 14, 15, 17, 29})
      if (key == k) return &game::单位根节点::生成一次性伤害;
    return &game::单位根节点::生成怪物单位;
  };
  float x = 150;
  for (const game::生成条目& e : game::group_map()) {
    (生成器().*kind(e.键))(e.键, {x, float(e.键 % 3) * 160 - 160});
    x += 70;
    step();
    ASSERT_EQ(lan().当前全局单位数量, fresh()) << "after a spawn of entry " << e.键 << " " << e.名;
  }
  const int placed = fresh();
  for (int frame = 0; frame < 60 * 30; ++frame) {
    step();
    ASSERT_EQ(lan().当前全局单位数量, fresh()) << "frame " << frame;
  }
  EXPECT_LT(fresh(), placed) << "some of the placed died in the fighting";
  ASSERT_TRUE(main()->保存());
  lan().当前全局单位数量 += 5;  // the running world's count is not the loaded one's
  ASSERT_TRUE(main()->加载());
  step();
  EXPECT_EQ(lan().当前全局单位数量, fresh());
  EXPECT_GT(fresh(), 0);
}

TEST_F(SpawnerTest, TheFactionWatchFreesASlotOnlyAtItsNextTick) {
  占用势力(1, 2);
  占用势力(3, 0);
  auto* hall = 假建筑({900, 0}, {"三号势力主建筑", "三号势力建筑"});
  生成器().检测势力消亡();
  EXPECT_TRUE(生成器().势力已选择[0]);
  EXPECT_FALSE(生成器().势力单位类型限制.contains("一号势力"));
  EXPECT_FALSE(生成器().势力已选择[2]);  // faction three's hall stands
  hall->queue_free();
  step();
  EXPECT_FALSE(生成器().势力已选择[2]);  // held until the watch looks again
  run_seconds(game::单位根节点::k检测势力存在周期 + 0.1);
  EXPECT_TRUE(生成器().势力已选择[2]);
  EXPECT_TRUE(生成器().势力单位类型限制.empty());
}

TEST_F(SpawnerTest, SlotsAndFounderKeysSurviveTheArchive) {
  占用势力(2, 1);
  占用势力(7, game::k魔修键);
  nlohmann::json j;
  {
    auto ar = eng::FieldArchive::saver(j);
    生成器().saved_fields(ar);
  }
  game::单位根节点 copy;
  auto ar = eng::FieldArchive::loader(j);
  copy.saved_fields(ar);
  EXPECT_EQ(copy.势力已选择, 生成器().势力已选择);
  EXPECT_EQ(copy.势力单位类型限制, 生成器().势力单位类型限制);
  EXPECT_EQ(copy.势力单位类型限制.at("七号势力"), game::k魔修键);
}

}  // namespace
}  // namespace spawn_test
