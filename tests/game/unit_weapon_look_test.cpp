// What a cultivator holds is drawn: the start weapon of every school and every row of its weapon
// table, equipped or brought back after a load, gives the weapon sprites a painted picture with
// pixels to see, each row its own; and the sword light of a 化神 sword cultivator takes a new look.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/paint.h"
#include "art/sprites.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "game/units/market.h"
#include "game/units/schools/melee_robber.h"
#include "game/units/schools/sword.h"
#include "tests/game/unit_world.h"

namespace unit_test {
namespace {

using game::Unit;

// A canvas that keeps a copy of every picture it is given, so a test can look at a sprite's pixels.
struct PictureCanvas final : eng::Canvas {
  std::vector<eng::Image> pictures;
  eng::NullCanvas measure;
  eng::TextureId create_texture(const eng::Image& img) override {
    pictures.push_back(img);
    return static_cast<eng::TextureId>(pictures.size() - 1);
  }
  eng::Vec2i texture_size(eng::TextureId id) const override {
    const eng::Image* p = picture(id);
    return p ? eng::Vec2i{p->width, p->height} : eng::Vec2i{};
  }
  void begin_frame(eng::Color) override {}
  void end_frame() override {}
  void draw_texture(eng::TextureId, eng::Rect2, eng::Rect2, eng::Color, bool) override {}
  void draw_rect(eng::Rect2, eng::Color, bool) override {}
  void draw_line(eng::Vec2, eng::Vec2, eng::Color, float) override {}
  void draw_text(eng::Vec2, std::string_view, const eng::TextStyle&) override {}
  eng::Vec2 measure_text(std::string_view s, int size) override { return measure.measure_text(s, size); }
  void set_clip(eng::Rect2) override {}
  eng::Vec2 surface_size() const override { return {1280, 720}; }

  const eng::Image* picture(eng::TextureId id) const {
    return id >= 0 && static_cast<size_t>(id) < pictures.size() ? &pictures[static_cast<size_t>(id)] : nullptr;
  }
};

class WeaponLook : public UnitWorld {
 protected:
  void SetUp() override {
    UnitWorld::SetUp();
    eng::set_services({.canvas = &canvas});
    game::注册修士预制体();
  }
  void TearDown() override {
    UnitWorld::TearDown();
    eng::set_services({});
  }

  // The pixels a sprite's texture shows that are not see-through (0 for no picture).
  int visible_pixels(const eng::Sprite2D* s) const {
    const eng::Image* p = s ? canvas.picture(s->texture) : nullptr;
    if (!p) return 0;
    int n = 0;
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) n += (p->get(x, y) & 0xff) > 40;  // alpha in the low byte
    return n;
  }
  uint64_t hash_of(const eng::Sprite2D* s) const {
    const eng::Image* p = canvas.picture(s->texture);
    return p ? art::image_hash(*p) : 0;
  }
  // Both weapon sprites show a picture, the same one.
  void expect_drawn(const Unit* u) const {
    EXPECT_GE(visible_pixels(u->节点.主武器槽), 20) << u->武器图片;
    ASSERT_NE(u->节点.主武器虚影, nullptr);
    EXPECT_EQ(u->节点.主武器虚影->texture, u->节点.主武器槽->texture);
  }

  PictureCanvas canvas;
};

TEST_F(WeaponLook, EverySchoolsStartWeaponAndEveryRowIsDrawnInTheHandEachItsOwn) {
  std::set<std::string_view> schools;
  float x = 0;
  for (const game::流派档案* school : game::已建流派()) {
    SCOPED_TRACE(school->名称);
    schools.insert(school->名称);
    Unit* u = 放置({x += 30, 0}, {"全局单位"}, school->预制键);
    等待出生(u);
    ASSERT_NE(u->节点.主武器槽, nullptr);
    expect_drawn(u);  // the start weapon
    const std::string start = u->武器图片;
    std::map<uint64_t, std::string> looks{{hash_of(u->节点.主武器槽), start}};  // picture -> its path
    for (const game::武器行& row : school->武器数据().表) {
      if (row.境界.empty() || row.图片.empty()) continue;
      SCOPED_TRACE(std::string(row.名称));
      // Bought or given: both equip the row.
      u->装备武器(row);
      expect_drawn(u);
      const uint64_t look = hash_of(u->节点.主武器槽);
      auto [it, fresh] = looks.emplace(look, std::string(row.图片));
      EXPECT_TRUE(fresh || it->second == row.图片) << "two pictures of the table look the same: " << it->second;

      // After a load the name alone brings the picture back.
      for (eng::Sprite2D* s : {u->节点.主武器槽, u->节点.主武器虚影}) s->texture = eng::kNoTexture;
      u->恢复武器();
      expect_drawn(u);
      EXPECT_EQ(hash_of(u->节点.主武器槽), look);
    }
    EXPECT_GE(looks.size(), 10u) << "the table's rows should be told apart in the hand";
  }
  EXPECT_GE(schools.size(), 10u) << "every school's members";
}

TEST_F(WeaponLook, AReloadedUnitShowsItsTablesPictureThroughASaveAndLoad) {
  // The robbers' swords live in a set of their own: the picture must come back for them too.
  Unit* u = 放置({0, 0}, {"全局单位"}, game::k04号近战劫修预制);
  等待出生(u);
  const game::武器行* row = game::按名称查找武器(u->档案().武器数据().表, "道痕剑");
  ASSERT_NE(row, nullptr);
  u->装备武器(*row);
  const uint64_t look = hash_of(u->节点.主武器槽);
  存档再读档();
  Unit* back = 第一个修士();
  ASSERT_NE(back, nullptr);
  等待出生(back);
  EXPECT_EQ(back->当前武器名称, "道痕剑");
  expect_drawn(back);
  EXPECT_EQ(hash_of(back->节点.主武器槽), look);
}

TEST_F(WeaponLook, TheSwordLightOfA化神SwordCultivatorTakesEachOfItsNewLooks) {
  Unit* u = 放置({0, 0}, {"全局单位"}, game::k剑修预制);
  等待出生(u);
  ASSERT_NE(u->节点.剑光, nullptr);
  const uint64_t flash = hash_of(u->节点.剑光);
  const int frames = u->节点.剑光->hframes;
  std::set<uint64_t> looks;
  for (int i = 0; i < 40 && looks.size() < 2; ++i) {
    u->档案().攻击形式().化神突破(*u);
    EXPECT_GE(visible_pixels(u->节点.剑光), 30) << u->剑光图片;
    EXPECT_EQ(u->节点.剑光->hframes, frames) << "the strike clips step through the same frames";
    looks.insert(hash_of(u->节点.剑光));
  }
  EXPECT_EQ(looks.size(), 2u) << "the two looks, each drawn";
  EXPECT_FALSE(looks.contains(flash)) << "the light kept the flash it had below 化神";
}

}  // namespace
}  // namespace unit_test
