/*
 * Builds the breakable pickups and runs them from placement to removal. The constructor copies the
 * kind's numbers and builds the body, the pictures, the clips and, for the building chest, two
 * timers; ready then starts a coroutine that lists the pickup in the grid and plays its placement
 * where one is due. take_damage lowers 血量, and the hit that spends it waits for the closing clip
 * before the node is freed. Start-up and hit share the one player 宝箱 and find clips by name, so
 * the names must match those 搭建场景 adds.
 */
#include "game/combat/pickups.h"

#include <cmath>
#include <memory>

#include "engine/area.h"
#include "engine/archive.h"
#include "engine/scene_archive.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "game/combat/combat_object.h"
#include "game/combat/shake.h"
#include "game/world/textures.h"
#include "game/world/lan.h"

namespace game {

using eng::Vec2;

namespace {

const eng::GroupId k全局敌人 = eng::intern_group("全局敌人");
const eng::GroupId k宝箱组 = eng::intern_group("宝箱");

struct 种类数值 {
  std::string_view 角色名;
  double 血量;
  int64_t 总灵石;
  int64_t 修为;
};
// The constructor indexes this table with the kind's number, so the rows must keep the order of
// 拾取物种类: 矿石 is 2 and reads the third row, 50 health. A new kind needs its row at the matching
// place.
constexpr 种类数值 数值表[] = {
    {"天降机缘", 10, 400, 2},  // 宝箱
    {"宗门建筑", 10, 200, 2},  // 建筑宝箱
    {"", 50, 400, 2},          // 矿石
    {"", 10, 400, 2},          // 筑基丹
};

bool 是宝箱(拾取物种类 k) { return k == 拾取物种类::宝箱 || k == 拾取物种类::建筑宝箱; }

// A still picture whose marked pixel sits on the parent's position.
eng::Sprite2D* 加图片精灵(eng::Node& parent, std::string name, const art::Picture& pic) {
  auto* s = parent.make_child<eng::Sprite2D>(std::move(name));
  s->texture = 贴图(pic.image);
  s->centered = true;
  // A centred picture has its middle on the position, so it is moved by half its size less the
  // marked pixel. At 16 x 12 with the mark at (8, 10) the offset is (0, -4): the top edge goes
  // from -6 to -10, and row 10 lands on 0.
  s->offset = {float(pic.image.width) * 0.5f - float(pic.origin.x), float(pic.image.height) * 0.5f - float(pic.origin.y)};
  return s;
}

bool 有丹药待机图(art::Item it) {
  return it == art::Item::FoundationPill || it == art::Item::GatherQiPill || it == art::Item::BreakStagePill;
}

}  // namespace

// ---- the scene ---------------------------------------------------------------------------------------------

拾取物::拾取物(拾取物种类 k, art::Item 图, std::string name) : Node2D(std::move(name)), 种类(k) {
  const 种类数值& v = 数值表[static_cast<size_t>(k)];
  角色名 = std::string(v.角色名);
  血量 = v.血量;
  总灵石 = v.总灵石;
  修为 = v.修为;
  搭建场景(图);
}

void 拾取物::搭建场景(art::Item 图) {
  // What blasts and hazards find: the body directly under the root.
  auto* body = make_child<eng::CollisionBody>("碰撞体");
  body->shape = eng::Shape2D::circle(8);

  eng::Sprite2D* still = 加图片精灵(*this, "图", art::item(图));
  eng::Node* anim = make_child<eng::Node>("宝箱动画");
  宝箱 = anim->make_child<eng::AnimationPlayer>("宝箱");

  eng::Animation place{"放置宝箱", 0.3, false, {}};
  place.tracks.push_back(eng::Track::scale(still, {{0.0, {0.3f, 0.3f}}, {0.2, {1.15f, 1.15f}}, {0.3, {1, 1}}}));
  place.tracks.push_back(eng::Track::visible(still, {{0.0, true}}));
  宝箱->add_animation(std::move(place));

  // This test must agree with the one in 消失动画, which names the clip take_damage waits for. If the
  // named clip were not added here, 播放并等待 would return at once and the pickup would go without
  // showing it.
  if (是宝箱(种类)) {
    const art::SpriteSheet& sheet = art::chest_open(种类 == 拾取物种类::建筑宝箱);
    eng::Sprite2D* open = 加图集精灵(*this, "开启图", sheet);
    open->visible = false;
    const double len = 图集时长(sheet);
    eng::Animation a{"开启宝箱", len, false, {}};
    a.tracks.push_back(eng::Track::visible(still, {{0.0, false}}));
    a.tracks.push_back(eng::Track::visible(open, {{0.0, true}}));
    a.tracks.push_back(图集帧轨道("", sheet, len));
    // The frame track is made with an empty path and gets its sprite here. back() is that track
    // only as long as no other is pushed in between.
    a.tracks.back().target = eng::TrackTarget(open);
    宝箱->add_animation(std::move(a));
  } else {
    const art::SpriteSheet& sheet = art::effect(art::Effect::Vanish);
    eng::Sprite2D* sparkle = 加图集精灵(*this, "消失图", sheet);
    sparkle->visible = false;
    const double len = 图集时长(sheet);
    eng::Animation a{"宝箱消失", len, false, {}};
    a.tracks.push_back(eng::Track::modulate(still, {{0.0, {1, 1, 1, 1}}, {len, {1, 1, 1, 0}}}));
    a.tracks.push_back(eng::Track::visible(sparkle, {{0.0, true}}));
    a.tracks.push_back(图集帧轨道("", sheet, len));
    a.tracks.back().target = eng::TrackTarget(sparkle);
    宝箱->add_animation(std::move(a));
  }

  if (种类 == 拾取物种类::筑基丹) {
    if (有丹药待机图(图)) {
      const art::SpriteSheet& sheet = art::pill_idle(图);
      eng::Sprite2D* idle = 加图集精灵(*this, "待机图", sheet);
      idle->visible = false;
      const double len = 图集时长(sheet);
      eng::Animation a{"筑基丹待机", len, true, {}};
      a.tracks.push_back(eng::Track::visible(still, {{0.0, false}}));
      a.tracks.push_back(eng::Track::visible(idle, {{0.0, true}}));
      a.tracks.push_back(图集帧轨道("", sheet, len));
      a.tracks.back().target = eng::TrackTarget(idle);
      宝箱->add_animation(std::move(a));
    } else {
      // Manuals and the treasure float gently over the ground.
      eng::Animation a{"筑基丹待机", 1.2, true, {}};
      // Moves the picture and not the pickup, so the body stays where it is. The last key equals
      // the first, which lets the loop restart without a jump.
      a.tracks.push_back(eng::Track::position(still, {{0.0, {0, 0}}, {0.6, {0, -1.5f}}, {1.2, {0, 0}}}));
      宝箱->add_animation(std::move(a));
    }
  }

  if (种类 == 拾取物种类::建筑宝箱) {
    自动消失 = make_child<eng::Timer>("自动消失", k自动消失周期, true, true);
    自动消失->timeout.connect(this, [this] { _on_自动消失_timeout(); });
    更新位置 = make_child<eng::Timer>("更新位置", k更新位置周期, false, true);
    更新位置->timeout.connect(this, [this] { _on_更新位置_timeout(); });
  }
}

void 拾取物::saved_fields(eng::FieldArchive& ar) { ar.field_exact("已初始化", 已初始化); }

std::string_view 拾取物::消失动画() const { return 是宝箱(种类) ? "开启宝箱" : "宝箱消失"; }

// ---- start-up ------------------------------------------------------------------------------------------------

void 拾取物::ready() { 启动流程(); }

// A chest already started up before a save skips 放置宝箱, and neither chest waits for the clip before
// setting 已初始化. The gifts set it only after the clip has ended, and the idle clip also starts
// then, as playing it sooner would cut the placement short.
eng::Task<> 拾取物::启动流程() {
  switch (种类) {
    case 拾取物种类::宝箱:
      if (!已初始化) 宝箱->play("放置宝箱");
      进入网格();
      已初始化 = true;
      co_return;
    case 拾取物种类::建筑宝箱:
      // Its creator moves it to the fallen building only after this; 更新位置 lists it there.
      if (!已初始化) 宝箱->play("放置宝箱");
      add_to_group(k全局敌人);
      进入网格();
      已初始化 = true;
      co_return;
    case 拾取物种类::矿石:
    case 拾取物种类::筑基丹:
      // Fresh or reloaded, the gift shows itself being placed.
      add_to_group(k全局敌人);
      进入网格();
      co_await 播放并等待("放置宝箱");
      if (种类 == 拾取物种类::筑基丹) 宝箱->play("筑基丹待机");
      已初始化 = true;
      co_return;
  }
}

void 拾取物::进入网格() {
  if (Lan* lan = Lan::instance()) {
    lan->spatial_grid.add_unit(this, global_position());
    在网格中_ = true;
  }
}

void 拾取物::离开网格() {
  if (Lan* lan = Lan::instance()) lan->spatial_grid.remove_unit(this);
  在网格中_ = false;
}

// An unknown clip returns at once, since its end would never be signalled. The signal reports the
// end of whichever clip the player ran, so the loop goes on until the name is the one asked for.
// The name is held by value and outlives the waits.
eng::Task<> 拾取物::播放并等待(std::string clip) {
  if (!宝箱->has_animation(clip)) co_return;
  宝箱->play(clip);
  for (;;) {
    std::string ended = co_await eng::on_signal(宝箱->animation_finished);
    if (ended == clip) co_return;
  }
}

// ---- a hit ------------------------------------------------------------------------------------------------------

eng::Task<bool> 拾取物::take_damage(double value, eng::Node*) {
  // Spent already: it is opening or vanishing, and rewards nobody a second time.
  if (血量 <= 0) co_return false;
  // An ore of 50 struck for 30 keeps 20 and answers true; another 30 leaves -10 and goes on to the
  // clip. The health drops before the first wait, so a hit landing during the clip meets the check
  // above and answers false.
  血量 -= value;
  if (种类 == 拾取物种类::矿石) 颤抖效果();
  if (血量 > 0) co_return true;
  // A chest that opens is no longer worth a cultivator's cast; gifts stay targets until they are gone.
  remove_from_group(k宝箱组);
  const bool 先离网格 = 种类 == 拾取物种类::建筑宝箱;
  if (先离网格) 离开网格();
  co_await 播放并等待(std::string(消失动画()));
  if (!先离网格) 离开网格();
  queue_free();
  co_return false;
}

void 拾取物::颤抖效果() {
  // A hit during a shake starts the next one from where the ore stands at rest, so that hits in quick
  // succession do not walk it away from its place.
  if (eng::Tween* old = 颤抖tween_.get(); old && old->is_running()) {
    // The old tween is stopped before the position is put back. An ore resting at x = 100 and
    // struck again at 98 returns to 100 first; otherwise 98 would be stored as its rest position.
    old->kill();
    position = 颤抖起点_;
  }
  颤抖起点_ = position;
  ++颤抖次数_;
  颤抖tween_ = eng::Ref<eng::Tween>(&左右颤抖(*this, 颤抖起点_));
}

eng::Tween& 左右颤抖(eng::Node2D& 目标, Vec2 start) { return 原地颤抖(目标, start, 2, 0.05, 4); }

// ---- the building chest's timers --------------------------------------------------------------------------------

void 拾取物::_on_自动消失_timeout() {
  // Ends the chest without the opening clip and without going through take_damage. It leaves the
  // grid before the node is freed, so that searches there stop finding it.
  离开网格();
  remove_from_group(k宝箱组);
  queue_free();
}

void 拾取物::_on_更新位置_timeout() {
  add_to_group(k全局敌人);
  进入网格();
}

// ---- registration ---------------------------------------------------------------------------------------------------

void 注册拾取物预制体() {
  struct 预制 {
    std::string_view 键;
    拾取物种类 种类;
    art::Item 图;
    std::string_view 名;
    std::string_view 物品组;  // the item group the prefab carries ("" for none)
  };
  // The node name and the item group can differ: 天外陨铁 joins 陨铁, and 天降灵宝 joins 天降法宝. Neither can
  // be derived from the other.
  static constexpr 预制 k预制[] = {
      {k灵石宝箱预制, 拾取物种类::宝箱, art::Item::Chest, "灵石宝箱", "宝箱"},
      {k建筑宝箱预制, 拾取物种类::建筑宝箱, art::Item::BuildingChest, "建筑宝箱", ""},
      {k筑基丹预制, 拾取物种类::筑基丹, art::Item::FoundationPill, "筑基丹", "筑基丹"},
      {k聚气丹预制, 拾取物种类::筑基丹, art::Item::GatherQiPill, "聚气丹", "聚气丹"},
      {k破阶丹预制, 拾取物种类::筑基丹, art::Item::BreakStagePill, "破阶丹", "破阶丹"},
      {k天外陨铁预制, 拾取物种类::矿石, art::Item::MeteorIron, "天外陨铁", "陨铁"},
      {k生生造化功预制, 拾取物种类::筑基丹, art::Item::LifeScroll, "生生造化功", "生生造化功"},
      {k万象金身预制, 拾取物种类::筑基丹, art::Item::GoldBodyScroll, "万象金身", "万象金身"},
      {k流光遁术预制, 拾取物种类::筑基丹, art::Item::StreamlightScroll, "流光遁术", "流光遁术"},
      {k洗髓经预制, 拾取物种类::筑基丹, art::Item::MarrowScroll, "洗髓经", "洗髓经"},
      {k庚金矿预制, 拾取物种类::矿石, art::Item::GengGoldOre, "庚金矿", "庚金矿"},
      {k玄铁矿预制, 拾取物种类::矿石, art::Item::XuanIronOre, "玄铁矿", "玄铁矿"},
      {k天降灵宝预制, 拾取物种类::筑基丹, art::Item::SkyTreasure, "天降灵宝", "天降法宝"},
  };
  auto& reg = eng::PrefabRegistry::instance();
  for (const 预制& p : k预制) {
    reg.add(std::string(p.键), [p] {
      auto n = std::make_unique<拾取物>(p.种类, p.图, std::string(p.名));
      n->add_to_group(p.物品组);  // an empty name joins nothing
      return n;
    });
  }
}

}  // namespace game
