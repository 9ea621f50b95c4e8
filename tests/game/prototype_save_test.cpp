// Earlier scenes placed beside the shipped world go into its save: the gale keeps its saved fields,
// the evil cultivator is born again; a load without their registration skips them.
#include <gtest/gtest.h>

#include "game/prototypes/console.h"
#include "game/prototypes/earlier_gale.h"
#include "game/prototypes/evil_prototype.h"
#include "game/prototypes/prototypes.h"
#include "tests/game/world_fixture.h"

namespace {

namespace 原型 = game::原型;

class PrototypeSave : public WorldTest {
 protected:
  void SetUp() override {
    原型::设置控制台写标准错误(false);
    start();
  }
  void TearDown() override {
    原型::设置控制台写标准错误(true);
    WorldTest::TearDown();
  }
  bool load() {
    const bool r = main()->加载();
    // The result is kept first, then one frame runs so that the loaded world is checked after a
    // step.
    step();
    return r;
  }
  // Walks depth first, parents before children, and keeps the first match; null if there is none.
  template <class T>
  T* find() {
    T* out = nullptr;
    visit(tree().current_scene(), [&](eng::Node* n) {
      if (!out) out = dynamic_cast<T*>(n);
    });
    return out;
  }
  template <class F>
  static void visit(eng::Node* n, F&& f) {
    f(n);
    for (auto& c : n->children()) visit(c.get(), f);
  }
};

TEST_F(PrototypeSave, AGaleComesBackWithItsFieldsAndTheEvilCultivatorIsBornAgain) {
  auto* gale = dynamic_cast<原型::罡风*>(原型::添加原型(tree(), 原型::k罡风预制, {1200, 200}));
  ASSERT_NE(gale, nullptr);
  EXPECT_NE(gale->parent(), tree().current_scene()) << "under the spawner";
  auto* evil = dynamic_cast<原型::邪修*>(原型::添加原型(tree(), 原型::k邪修预制, {1100, 150}));
  ASSERT_NE(evil, nullptr);
  // The first frame draws a new destination, so the fields are set after it. With both flags off,
  // neither the save nor the step after the load replaces the destination.
  step();
  gale->罡风血量 = 42;
  gale->正在随机移动 = false;
  gale->找到随机位置 = false;
  gale->随机位置 = {1234, 210};
  // Any value but 0 would do: it shows that the 0 after the load comes from a new birth.
  evil->修为 = 777;
  ASSERT_TRUE(main()->保存());
  ASSERT_TRUE(load());
  auto* back = find<原型::罡风>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->罡风血量, 42);
  EXPECT_EQ(back->随机位置, (eng::Vec2{1234, 210}));
  auto* reborn = find<原型::邪修>();
  ASSERT_NE(reborn, nullptr);
  EXPECT_EQ(reborn->修为, 0) << "nothing of it is saved";
  EXPECT_EQ(原型::添加原型(tree(), "建筑/建筑2号", {0, 0}), nullptr) << "only prototype keys";
}

}  // namespace
