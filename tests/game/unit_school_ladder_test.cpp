// The success of 金丹, 元婴 and 化神 by school and aptitude: an attack added or drawn, the health and
// lifespan gained and the next threshold, each school at its own thresholds.

#include <string>
#include <vector>

#include "game/combat/prefabs.h"
#include "game/units/schools/demonic.h"
#include "game/units/schools/ranged_magic.h"
#include "tests/game/unit_economy_world.h"

namespace unit_test {
namespace {

using game::Unit;

// A school as the ladder meets it: its member's prefab and groups, and the cultivation that just
// passes its thresholds of 金丹, 元婴 and 化神.
struct 流派 {
  const char* 名;  // for the case's name
  std::string_view 预制键;
  std::vector<std::string> 分组;
  int 金丹, 元婴, 化神;
};
const 流派 k法修{"RangedMagic", game::k03号远程法修预制, {"全局好人", "全局单位"}, 3001, 6001, 12001};
const 流派 k魔修{"Demonic", game::k07号远程魔修预制, {"六号势力单位", "全局好人", "全局单位"}, 2701, 5401, 11001};

struct 境界案例 {
  const 流派* 派;
  const char* 境界;  // the realm tried
  int 资质;
  bool 设定;         // the attack is drawn (else added)
  int 低, 高;
  int 血量;
  int 寿命;          // lifespan gained
  int 瓶颈;          // the threshold afterwards
};

class SchoolLadder : public EconomyWorld, public ::testing::WithParamInterface<境界案例> {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    game::注册远程法修预制体();
    game::注册远程魔修预制体();
    game::注册战斗物件预制体();
  }
};

TEST_P(SchoolLadder, ASuccessGainsTheSchoolsOwn) {
  const 境界案例& c = GetParam();
  const std::string realm = c.境界;
  for (int i = 0; i < 400; ++i) {
    Unit* u = 修士({float(i % 20) * 25, float(i / 20) * 25}, c.派->预制键, c.派->分组);
    u->资质 = c.资质;
    u->性格 = "勇敢";
    u->攻击力 = 100;
    u->已突破筑基 = true;
    u->当前为练气 = false;
    u->当前境界 = "筑基";
    if (realm != "金丹") u->已突破金丹 = true, u->当前境界 = "金丹";
    if (realm == "化神") u->已突破元婴 = true, u->当前境界 = "元婴";
    const double hp = u->血量;
    const int life = u->寿命上限;
    u->修为 = realm == "金丹" ? c.派->金丹 : realm == "元婴" ? c.派->元婴 : c.派->化神;
    if (realm == "金丹") u->突破为金丹();
    else if (realm == "元婴") u->突破为元婴();
    else u->突破为化神();
    if (u->当前境界 != realm) continue;
    if (c.设定) {
      // The unit's own attack is drawn; the held staff's bonus stays on top of it.
      EXPECT_GE(u->攻击力, c.低 + u->武器攻击力值);
      EXPECT_LE(u->攻击力, c.高 + u->武器攻击力值);
    } else {
      EXPECT_EQ(u->攻击力, 100 + c.低);
    }
    EXPECT_EQ(u->血量, hp + c.血量);
    EXPECT_EQ(u->寿命上限, life + c.寿命);
    EXPECT_EQ(u->当前瓶颈, c.瓶颈);
    return;
  }
  FAIL() << "no success in 400 tries";
}

INSTANTIATE_TEST_SUITE_P(
    Schools, SchoolLadder,
    ::testing::Values(境界案例{&k法修, "金丹", 37, false, 27, 27, 95, 150, 6000},
                      境界案例{&k法修, "金丹", 63, true, 28, 32, 95, 150, 6000},
                      境界案例{&k法修, "金丹", 105, true, 32, 34, 95, 150, 6000},
                      境界案例{&k法修, "金丹", 106, true, 34, 40, 95, 150, 6000},
                      境界案例{&k法修, "元婴", 37, false, 58, 58, 190, 200, 12000},
                      境界案例{&k法修, "元婴", 63, true, 62, 64, 190, 200, 12000},
                      境界案例{&k法修, "元婴", 105, true, 64, 68, 190, 200, 12000},
                      境界案例{&k法修, "元婴", 106, true, 70, 72, 190, 200, 12000},
                      境界案例{&k法修, "化神", 37, false, 115, 115, 390, 400, 24000},
                      境界案例{&k法修, "化神", 63, true, 115, 125, 390, 400, 24000},
                      境界案例{&k法修, "化神", 105, true, 120, 130, 500, 400, 24000},
                      境界案例{&k法修, "化神", 106, true, 125, 130, 550, 400, 24000},
                      境界案例{&k魔修, "金丹", 37, false, 29, 29, 95, 135, 5400},
                      境界案例{&k魔修, "金丹", 63, true, 30, 32, 95, 135, 5400},
                      境界案例{&k魔修, "金丹", 105, true, 34, 36, 95, 135, 5400},
                      境界案例{&k魔修, "金丹", 106, true, 38, 40, 95, 135, 5400},
                      境界案例{&k魔修, "元婴", 37, false, 60, 60, 190, 180, 11000},
                      境界案例{&k魔修, "元婴", 63, true, 64, 66, 190, 180, 11000},
                      境界案例{&k魔修, "元婴", 105, true, 66, 68, 190, 180, 11000},
                      境界案例{&k魔修, "元婴", 106, true, 70, 72, 190, 180, 11000},
                      境界案例{&k魔修, "化神", 63, true, 120, 125, 390, 350, 22000},
                      境界案例{&k魔修, "化神", 105, true, 125, 130, 500, 350, 22000},
                      境界案例{&k魔修, "化神", 106, true, 125, 130, 550, 350, 22000}),
    [](const auto& i) {
      const 境界案例& c = i.param;
      const std::string realm = c.境界;
      const char* r = realm == "金丹" ? "GoldenCore" : realm == "元婴" ? "NascentSoul" : "Deity";
      return std::string(c.派->名) + "_" + r + std::to_string(c.资质);
    });

}  // namespace
}  // namespace unit_test
