// The hazards tab drops the real hazards: each one-shot entry of the spawn table places its hazard,
// marked for the save, at the press position.

#include "game/combat/hazards.h"
#include "game/combat/prefabs.h"
#include "spawn_world.h"

namespace spawn_test {
namespace {

// Each parameter pairs a spawn key with the prefab it must place. The fixture registers the combat
// prefabs after the spawn world is up. The test then asks the spawner for the key and reads the
// result back from the spawner's own children.
class HazardSpawn : public SpawnWorld, public ::testing::WithParamInterface<std::pair<int, std::string_view>> {
 protected:
  void SetUp() override {
    SpawnWorld::SetUp();
    game::注册战斗物件预制体();
  }
};

TEST_P(HazardSpawn, TheEntryPlacesItsHazardMarkedForTheSave) {
  const auto [key, prefab] = GetParam();
  // Counted first, because the check is on the difference of exactly one and not on a total.
  const size_t before = count_prefab(std::string(prefab));
  生成器().生成一次性伤害(key, {400, 300});
  ASSERT_EQ(count_prefab(std::string(prefab)), before + 1);
  // The hazard is taken from the end of the child list, so placing has to append it directly under
  // the spawner and add nothing after it.
  eng::Node* placed = 生成器().children().back().get();
  EXPECT_EQ(placed->prefab_key(), prefab);
  EXPECT_TRUE(placed->has_mark(eng::kDynamicMark));
  EXPECT_TRUE(dynamic_cast<game::危险物*>(placed) || dynamic_cast<game::劫云*>(placed));
  EXPECT_EQ(static_cast<eng::Node2D*>(placed)->position, (Vec2{400, 300}));
}

// An entry not listed here is not tested. The key alone names each case, as in Key10, so a key
// must not appear twice.
INSTANTIATE_TEST_SUITE_P(Entries, HazardSpawn,
                         ::testing::Values(std::pair{10, game::k火焰预制}, std::pair{11, game::k毒雾预制},
                                           std::pair{12, game::k旱雷预制}, std::pair{13, game::k阴雷子预制},
                                           std::pair{14, game::k鬼火预制}, std::pair{15, game::k炸弹预制},
                                           std::pair{17, game::k劫云预制}, std::pair{29, game::k罡风预制}),
                         [](const auto& i) { return "Key" + std::to_string(i.param.first); });

}  // namespace
}  // namespace spawn_test
