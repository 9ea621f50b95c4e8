/*
 * Builds the nest's sprites, click area and timers, then lets those timers drive it: one breeds,
 * one pulses and heals, and one moves the other two from their first periods to their lasting
 * ones. Breeding adds to a list of references and a count, and a poll once a second removes the
 * dead from both, which makes room for new births. Start-up waits a frame, then either finishes a
 * new nest or finds a loaded nest's brood again from the identities that the archive step left in
 * 待找回_.
 */
#include "game/monsters/nest.h"

#include <cmath>
#include <numbers>

#include "art/sprites.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/monsters/kinds.h"
#include "game/monsters/monster.h"
#include "game/world/textures.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"
#include "game/world/saved_identity.h"

namespace game {

using eng::Vec2;

// Static because the constructor passes the result to its base class before any member of the nest
// exists; the one shared object is built at the first call.
const 受损设定& 兽巢::兽巢受损设定() {
  static const 受损设定 s = [] {
    受损设定 d;
    d.满血 = 200;
    d.飘字高度 = 22;
    d.消失片段 = "消失动画";
    d.有受击音效 = false;      // a nest is struck in silence
    d.受击必更新火焰 = true;   // and sets its fires on every hit
    return d;
  }();
  return s;
}

兽巢::兽巢() : 受损建筑("兽巢", 兽巢受损设定()) {
  角色名 = "兽巢";
  总灵石 = 200;
  修为 = 10;
  const art::Picture& look = art::beast_nest();
  const Vec2 origin{float(look.origin.x), float(look.origin.y)};
  const Vec2 size{float(look.image.width), float(look.image.height)};
  auto 图 = [&](const char* name, const eng::Image& img) {
    auto* s = make_child<eng::Sprite2D>(name);
    s->texture = 贴图(img);
    s->centered = false;
    // With centring off, this shift puts the picture's origin point on the nest's position; the
    // click area further down uses the same -origin and so covers the same rectangle.
    s->offset = -origin;
    return s;
  };
  节点.建造建筑图包 = 图("建造建筑图包", art::beast_nest_construction().image);
  节点.建造建筑图包->visible = false;
  节点.建筑图包 = 图("建筑图包", look.image);
  搭建受损部件(origin, size);
  节点.标签图包 = make_child<eng::Sprite2D>("标签图包");
  节点.标签图包->texture = 贴图(art::name_plate().image);
  节点.标签图包->position = {0, -origin.y - 6};
  节点.标签图包->visible = false;
  节点.势力旗帜 = make_child<eng::Sprite2D>("势力旗帜");
  {
    const art::SpriteSheet& flag = art::flag(1);
    节点.势力旗帜->texture = 贴图(flag.image);
    节点.势力旗帜->hframes = std::max(1, flag.frames);
    节点.势力旗帜->centered = false;
    节点.势力旗帜->offset = -Vec2{float(flag.origin.x), float(flag.origin.y)};
    节点.势力旗帜->position = {size.x * 0.4f - origin.x, -origin.y * 0.5f};
    节点.势力旗帜->visible = false;
  }
  节点.建筑点击动画 = make_child<eng::AnimationPlayer>("建筑点击动画");
  {
    eng::Animation a;
    a.name = "点击动画";
    a.length = 0.3;
    a.tracks.push_back(eng::Track::scale(节点.建筑图包, {{0.0, {1, 1}}, {0.12, {1.08f, 0.94f}}, {0.3, {1, 1}}}));
    节点.建筑点击动画->add_animation(std::move(a));
  }
  节点.按钮 = add_child(std::make_unique<点击框>("TextureButton"));
  节点.按钮->区域 = eng::Rect2(-origin, size);
  节点.按钮->button_down.connect(this, [this] { _on_texture_button_button_down(); });

  auto timer = [this](const char* name, double period, void (兽巢::*fn)()) {
    auto* t = make_child<eng::Timer>(name, period, false, true);
    t->timeout.connect(this, [this, fn] { (this->*fn)(); });
    return t;
  };
  节点.增加成员 = timer("增加成员", 首次增加成员周期, &兽巢::随机增加宗门成员位置);
  节点.扩展建筑范围 = timer("扩展建筑范围", 首次扩展周期, &兽巢::_on_扩展建筑范围_timeout);
  节点.扩张及增兵定时 = timer("扩张及增兵定时", 扩张周期, &兽巢::扩张增兵);
  set_process(true);
}

兽巢::~兽巢() = default;

// ---- start-up --------------------------------------------------------------------------------------

void 兽巢::ready() { 启动流程(); }

// Membership of 紫色飞行怪物 makes is_in_same_group true for monsters of that species group, so their
// find_target passes over the nest.
void 兽巢::加入分组() {
  add_to_group("兽巢");
  add_to_group("紫色飞行怪物");
  add_to_group("全局敌人");
  add_to_group("全局单位");
}

eng::Task<> 兽巢::启动流程() {
  场景根节点 = tree()->first_in_group("主场景");
  co_await eng::next_frame();  // its creator sets its position meanwhile
  // Read before the flag is set below: a nest starting for the first time still has false here,
  // one restored from a save has true.
  const bool 重载 = 已初始化;
  加入分组();
  lan().spatial_grid.add_unit(this, global_position());
  定下静止位置();
  if (!重载) {
    受损.建筑受损图包->visible = false;
    更新火焰();
    已初始化 = true;
    co_return;
  }
  节点.建筑图包->visible = true;
  更新火焰();
  节点.标签图包->visible = false;
  节点.建造建筑图包->visible = false;
  节点.势力旗帜->visible = lan().选中显示旗帜;
  // The brood the save named, found among the bats of the loaded world; the rest are gone.
  生成的怪物列表.clear();
  const std::vector<eng::Node*> bats = tree()->group_snapshot("紫色飞行怪物");
  // Each identity gets an entry, found or not, because the loaded count falls only by entries
  // erased. With four named and three found, the list holds four, and the next check drops the
  // empty one and takes the count from 4 to 3.
  for (int64_t id : 待找回_)
    if (auto* m = dynamic_cast<怪物单位*>(按存档身份查找(bats, id))) 生成的怪物列表.emplace_back(m);
    else 生成的怪物列表.emplace_back();  // counts as dead at the next check
  待找回_.clear();
  若已倒下则继续消失();
}

void 兽巢::saved_fields(eng::FieldArchive& ar) {
  ar.field("血量", 血量);
  ar.field_exact("已初始化", 已初始化);
  ar.field("已生成怪物数量", 已生成怪物数量);
  ar.field("随机距离1", 随机距离1);
  ar.field("随机距离2", 随机距离2);
  // The brood by its saved identities (0 for one already gone). A nest loaded this frame or the last
  // has not looked for its brood yet (its start-up waits a frame): what the file named is saved again.
  eng::json ids = eng::json::array();
  if (ar.saving() && !待找回_.empty())
    for (int64_t id : 待找回_) ids.push_back(id);
  else if (ar.saving())
    for (auto& r : 生成的怪物列表) ids.push_back(r.get() ? 存档身份(*r.get()) : int64_t{0});
  ar.field("生成的怪物列表", ids);
  if (ar.loading()) {
    待找回_.clear();
    if (ids.is_array())
      for (const auto& v : ids) 待找回_.push_back(v.is_number_integer() ? v.get<int64_t>() : 0);
    // Bounds what a damaged save can bring in: at most 40 identities, a count within 0 to 10, and
    // a ring whose inner radius does not exceed its outer one. A ring of 80 to 60 falls back to 50
    // and 70 together.
    if (待找回_.size() > size_t(最大生成数量) * 4) 待找回_.resize(size_t(最大生成数量) * 4);
    已生成怪物数量 = std::clamp(已生成怪物数量, 0, 最大生成数量);
    if (随机距离1 < 0 || 随机距离2 < 随机距离1 || 随机距离2 > 1000) 随机距离1 = 50, 随机距离2 = 70;
  }
}

void 兽巢::shown_fields(eng::FieldArchive& ar) {
  saved_fields(ar);
  bool vanishing = 正在消失();
  ar.field("正在消失", vanishing);
  ar.field("点击动画次数", 点击动画次数);
  int shakes = 颤抖次数();
  ar.field("颤抖次数", shakes);
  std::vector<std::string> fires;
  for (auto* f : 受损.火) fires.push_back(f && f->visible ? "1" : "0");
  ar.field("火焰", fires);
  double spawn = 节点.增加成员->wait_time, pulse = 节点.扩展建筑范围->wait_time;
  ar.field("增加成员周期", spawn);
  ar.field("扩展建筑范围周期", pulse);
}

// ---- the brood ---------------------------------------------------------------------------------------

void 兽巢::随机增加宗门成员位置() {
  if (已生成怪物数量 >= 最大生成数量) return;
  eng::SceneTree* t = tree();
  Lan& l = lan();
  // The nest is itself in 全局单位 and takes up one place; a population equal to the limit still
  // allows a birth.
  if (!t || int(t->group_size("全局单位")) > l.全局单位数量限制) return;
  eng::Node* home = parent();
  if (!home) return;
  // A spot in the ring that lies in the map and off walls and trees; a tick that finds none waits
  // for the next.
  eng::Random& rng = t->rng();
  const eng::TileMapLayer* wall = l.墙体图层.get();
  const eng::TileGrid plain(16);
  std::optional<Vec2> spot;
  for (int i = 0; i < 重选次数 && !spot; ++i) {
    // Distance and angle are drawn separately: a distance of 60 at a quarter turn gives an offset
    // of about (0, 60).
    const double d = double(rng.randi_range(随机距离1, 随机距离2));
    const double a = rng.randf() * 2 * std::numbers::pi;
    const Vec2 p = global_position() + Vec2{float(d * std::cos(a)), float(d * std::sin(a))};
    const eng::Vec2i cell = (wall ? wall->grid : plain).local_to_map(p);
    if (l.is_in_map(p) && !l.has_wall(cell) && !l.is_too_close_to_decorations(cell, 0)) spot = p;
  }
  if (!spot) return;
  // Played only once a spot is found, so a tick that gives up shows no pulse.
  播放点击();
  auto m = eng::instantiate_as<怪物单位>(k紫翼蝠妖预制);
  if (!m) return;
  // Placed before it enters, so its start-up lists it in the grid where it stands.
  auto* h2 = dynamic_cast<eng::Node2D*>(home);
  // The spot is in world coordinates while position is relative to the parent, hence the
  // conversion when the parent has a transform of its own.
  m->position = h2 ? h2->to_local(*spot) : *spot;
  m->set_mark(eng::kDynamicMark, 1);
  存档身份(*m);
  怪物单位* placed = home->add_child(std::move(m));
  // The parent owns the monster; the nest keeps only a reference, which the yearly check can find
  // empty after a death.
  生成的怪物列表.emplace_back(placed);
  l.当前全局单位数量 += 1;
  已生成怪物数量 += 1;
}

// Gone means freed or out of the tree, so a monster still playing its death clip keeps its place.
// With ten counted and two gone the count becomes 8, and breeding resumes at the next tick.
void 兽巢::检查生存怪物(double delta) {
  轮询计时器 += delta;
  if (轮询计时器 < 1.0) return;
  轮询计时器 = 0;
  if (生成的怪物列表.empty()) return;
  const size_t before = 生成的怪物列表.size();
  std::erase_if(生成的怪物列表, [](const eng::Ref<怪物单位>& r) {
    怪物单位* m = r.get();
    return !m || !m->inside_tree();
  });
  const int dead = int(before - 生成的怪物列表.size());
  if (dead > 0) 已生成怪物数量 = std::max(0, 已生成怪物数量 - dead);
}

// ---- pulse, heal, periods, press --------------------------------------------------------------------------

void 兽巢::扩张增兵() {
  节点.增加成员->wait_time = 增加成员周期;
  节点.扩展建筑范围->wait_time = 扩展建筑范围周期;
}

void 兽巢::_on_扩展建筑范围_timeout() {
  播放点击();
  增加血量();
}

// Healing stops from 200 upward, so a pulse can leave at most 209 when health is a whole number.
void 兽巢::增加血量() {
  if (血量 < 200) 血量 += 10;  // not capped: 195 becomes 205
}

void 兽巢::播放点击() {
  ++点击动画次数;
  节点.建筑点击动画->play("点击动画");
}

void 注册兽巢预制体() {
  eng::PrefabRegistry::instance().add(std::string(k兽巢预制), [] {
    auto n = std::make_unique<兽巢>();
    n->set_prefab_key(std::string(k兽巢预制));
    return std::unique_ptr<eng::Node>(std::move(n));
  });
}

}  // namespace game
