/*
 * Builds the placed hazards and runs their damage. A constructor assembles the clip player,
 * overlap area and timer, then hangs a sprite and a clip held in a function-local static, so
 * instances share one built animation. ready() resolves the spared groups and starts the clip.
 * From then on damage comes from area entries, a polling coroutine or both, and goes through
 * 危险物::伤害, which finds the victim as the body's parent. The cloud stands apart: it is itself a
 * victim and hurts others only through the bolts it adds as children.
 */
#include "game/combat/hazards.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/sounds.h"
#include "engine/archive.h"
#include "engine/body.h"
#include "engine/services.h"
#include "engine/tile_layer.h"
#include "engine/tree.h"
#include "game/combat/prefabs.h"
#include "game/world/lan.h"
#include "game/world/saved_groups.h"

namespace game {

using eng::Animation;
using eng::Track;
using eng::Vec2;

namespace {

void 播放音效(std::string_view name) { eng::audio().play(art::sound(name), eng::Bus::Effects); }

// The clip player at `path` ("动画", "动画根节点/旱雷动画"), with the parents it needs.
eng::AnimationPlayer* 加播放器(eng::Node& root, std::string_view path) {
  eng::Node* at = &root;
  size_t from = 0;
  // Each part before a slash becomes a plain node and the rest names the player: "动画根节点/旱雷动画"
  // gives a node 动画根节点 holding a player 旱雷动画, while "动画" has no slash and lands directly under the
  // root.
  for (size_t slash; (slash = path.find('/', from)) != std::string_view::npos; from = slash + 1)
    at = at->make_child<eng::Node2D>(std::string(path.substr(from, slash - from)));
  return at->make_child<eng::AnimationPlayer>(std::string(path.substr(from)));
}

// A clip named `name` showing `sheet` on the sprite "精灵" for `length` seconds (one pass when 0).
std::shared_ptr<const Animation> 图集片段(std::string name, const art::SpriteSheet& sheet, double length = 0,
                                          double fade_from = -1) {
  auto a = std::make_shared<Animation>();
  a->name = std::move(name);
  a->length = length > 0 ? length : 图集时长(sheet);
  a->tracks.push_back(图集帧轨道("精灵", sheet, a->length));
  // A negative fade_from leaves the track out. The flame passes length 5.0 and fade_from 4.4, so
  // it stays opaque for 4.4 seconds and fades to nothing over the last 0.6.
  if (fade_from >= 0)
    a->tracks.push_back(Track::modulate("精灵", {{0.0, {1, 1, 1, 1}}, {fade_from, {1, 1, 1, 1}}, {a->length, {1, 1, 1, 0}}}));
  return a;
}

// The picture "精灵" beside the player (its tracks name it from the player's parent) and the clip.
void 装外观(eng::AnimationPlayer& player, const art::SpriteSheet& sheet, std::shared_ptr<const Animation> clip) {
  加图集精灵(*player.parent(), "精灵", sheet);
  player.add_animation(std::move(clip));
}

struct 爆发表项 {
  const char* 名;
  double 攻击力;
  float 半径;
  const char* 播放器;
  const char* 片段;
  art::Hazard 图;
  std::string_view 音效;
};
// The kind's numeric value is the row index, so the rows must stay in the order of the enum 爆发种类,
// and a new kind needs both a row here and a higher k爆发种类数.
const 爆发表项& 爆发表(爆发种类 k) {
  static const 爆发表项 t[k爆发种类数] = {
      {"旱雷", 60, 24, "动画根节点/旱雷动画", "旱雷", art::Hazard::DryThunder, art::kSoundThunder},
      {"阴雷子", 40, 20, "动画", "阴雷子", art::Hazard::YinThunderSeed, art::kSoundThunder},
      {"鬼火", 25, 16, "鬼火动画", "鬼火", art::Hazard::GhostFire, art::kSoundBlast},
      {"炸弹", 45, 24, "动画根节点/动画", "闪电", art::Hazard::Thunderbolt, art::kSoundThunder},
      {"陨星", 50, 28, "陨星动画", "陨星", art::Hazard::Meteor, art::kSoundBlast},
      {"自爆金丹", 50, 30, "动画", "自爆", art::Hazard::SelfDestruct, art::kSoundBlast},
  };
  return t[static_cast<int>(k)];
}
constexpr double k爆发消失 = 8.0;  // a burst hazard nothing touches lies in wait this long

}  // namespace

// ---- 危险物 -------------------------------------------------------------------------------------------

危险物::危险物(std::string name, double 攻击力_, float 触及半径, double 消失时长, std::string_view player_path)
    : eng::Node2D(std::move(name)) {
  // Set in the body because the field is inherited, and a constructor's initializer list can name
  // only its own class's members and bases.
  攻击力 = 攻击力_;
  z_index = 20;
  动画 = 加播放器(*this, player_path);
  碰撞区域 = make_child<eng::Area2D>("碰撞区域");
  碰撞区域->shape = eng::Shape2D::circle(触及半径);
  // One-shot and already running. It removes the hazard even if nothing else does, so its period
  // has to outlast the clip for the clip to be seen whole.
  爆炸后消失 = make_child<eng::Timer>("爆炸后消失", 消失时长, true, true);
  爆炸后消失->timeout.connect(this, [this] { _on_爆炸后消失_timeout(); });
  碰撞区域->body_entered.connect(this, [this](eng::Node* b) { _on_碰撞区域_body_entered(b); });
}

void 危险物::saved_fields(eng::FieldArchive& ar) {
  // Every hazard's damage comes from its kind's row: never below 0, never near this bound.
  ar.field_in("攻击力", 攻击力, 0.0, 1e9);
  ar.field("排除分组", 排除分组, k存档分组上限);
}

// Names become ids only here. An override that skips this call leaves the table empty and spares
// nobody, and a change to 排除分组 afterwards has no effect until ready() runs again.
void 危险物::ready() { 排除组_.设置(排除分组); }

bool 危险物::被排除(const eng::Node& v) const { return 排除组_.含(v); }

// Overlaps report collision bodies, while groups and health sit on the node above them. A null
// body, a body without a parent, a spared parent or one that is not Damageable is passed over
// quietly.
void 危险物::伤害(eng::Node* body) {
  if (!body) return;
  eng::Node* v = body->parent();
  if (!v || 被排除(*v)) return;
  if (auto* d = dynamic_cast<Damageable*>(v)) d->take_damage(攻击力, this);  // the answer is not needed
}

void 危险物::伤害所有重叠() {
  for (eng::CollisionBody* b : 碰撞区域->overlapping_bodies()) 伤害(b);
}

// The clip must be playing before this is called, or the loop ends without a hit. The wait comes
// first, so nothing is hit at the start, and a wait begun while the clip still plays ends in a hit
// even if the clip finishes meanwhile.
eng::Task<> 危险物::轮询伤害(double interval) {
  while (动画->is_playing()) {
    co_await eng::wait(interval);
    伤害所有重叠();  // 处理敌人伤害
  }
}

// ---- burst hazards -----------------------------------------------------------------------------------

double 爆发伤害(爆发种类 k) { return 爆发表(k).攻击力; }

爆发危险::爆发危险(爆发种类 k)
    : 危险物(爆发表(k).名, 爆发表(k).攻击力, 爆发表(k).半径, k爆发消失, 爆发表(k).播放器), 种类(k), 片段名(爆发表(k).片段) {
  static std::shared_ptr<const Animation> clips[k爆发种类数];
  auto& clip = clips[static_cast<int>(k)];
  const art::SpriteSheet& sheet = art::hazard(爆发表(k).图);
  if (!clip) clip = 图集片段(片段名, sheet);
  装外观(*动画, sheet, clip);
  // A clip that ends before any touch must not remove the hazard, which still lies in wait; in
  // that case the timer removes it.
  动画->animation_finished.connect(this, [this](const std::string&) {
    if (已爆发) queue_free();
  });
}

void 爆发危险::ready() {
  危险物::ready();
  已爆发 = false;
  动画->play(片段名);
}

// The entering body is not hit by itself: it is reached through the sweep over all overlaps, so it
// takes the damage once like the others. 已爆发 is raised before any damage is dealt, which keeps a
// further entry from starting a second burst.
void 爆发危险::_on_碰撞区域_body_entered(eng::Node*) {
  if (已爆发) return;
  // 处理碰撞: everything inside in this frame, whether it was there already or came with the first.
  已爆发 = true;
  碰撞区域->monitoring = false;
  播放音效(爆发表(种类).音效);
  伤害所有重叠();
}

// ---- 火焰 ---------------------------------------------------------------------------------------------

火焰::火焰() : 危险物("火焰", 20, 16, 燃烧时长 + 2.0, "动画") {
  static std::shared_ptr<const Animation> clip;
  const art::SpriteSheet& sheet = art::hazard(art::Hazard::Flame);
  if (!clip) clip = 图集片段("攻击", sheet, 燃烧时长, 燃烧时长 - 0.6);
  装外观(*动画, sheet, clip);
}

void 火焰::ready() {
  危险物::ready();
  // Play first, then poll: 轮询伤害 tests is_playing() before its first wait.
  动画->play("攻击");
  轮询伤害(轮询间隔);
}


// ---- 毒雾 ---------------------------------------------------------------------------------------------

毒雾::毒雾() : 危险物("毒雾", 30, 28, 弥漫时长 + 1.0, "动画根节点/动画") {
  static std::shared_ptr<const Animation> clip;
  const art::SpriteSheet& sheet = art::hazard(art::Hazard::PoisonFog);
  if (!clip) clip = 图集片段("毒雾", sheet, 弥漫时长, 弥漫时长 - 0.8);
  装外观(*动画, sheet, clip);
}

void 毒雾::ready() {
  危险物::ready();
  已开始轮询 = false;
  动画->play("毒雾");
}

void 毒雾::_on_碰撞区域_body_entered(eng::Node*) {
  // Only the first entry matters: it starts the one polling loop; nobody is hit on entering.
  if (已开始轮询) return;
  已开始轮询 = true;
  // The first hit lands 0.2 seconds after the first entry. If that entry comes once the clip is
  // over, the loop ends at once.
  轮询伤害(轮询间隔);
}


// ---- 新罡风 -------------------------------------------------------------------------------------------

新罡风::新罡风() : 危险物("新罡风", 50, 16, 20.0, "动画") {
  static std::shared_ptr<const Animation> attack, place;
  const art::SpriteSheet& sheet = art::hazard(art::Hazard::Gale);
  if (!attack) {
    // 图集片段 hands back a shared const clip, so it is copied to switch looping on.
    auto a = std::make_shared<Animation>(*图集片段("攻击", sheet));
    a->loop = true;
    attack = a;
    auto p = std::make_shared<Animation>();
    p->name = "放置";
    p->length = 0.3;
    p->tracks.push_back(Track::modulate("精灵", {{0.0, {1, 1, 1, 0}}, {0.3, {1, 1, 1, 1}}}));
    p->tracks.push_back(Track::scale("精灵", {{0.0, {0.4f, 0.4f}}, {0.3, {1, 1}}}));
    place = p;
  }
  装外观(*动画, sheet, attack);
  // A second player lets the appearance run over the looping clip. Both have this node as parent,
  // so "精灵" means the same sprite to each; one drives its frames, the other its colour and scale.
  放置动画 = make_child<eng::AnimationPlayer>("放置动画");
  放置动画->add_animation(place);
}

void 新罡风::ready() {
  危险物::ready();
  目标点.reset();
  空闲时间 = 0;
  动画->play("攻击");
  放置动画->play("放置");
  set_process(true);
}

void 新罡风::选择新目标() {
  eng::Random& rng = tree()->rng();
  const double angle = rng.randf_range(0, 2 * std::numbers::pi);
  const double dist = rng.randf_range(最近目标, 最远目标);
  const Vec2 p = global_position() + Vec2{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))} *
                                         static_cast<float>(dist);
  // Clamping can bring the target nearer than 50: from x = 3720, straight right by 100 gives 3820,
  // which is cut to 3765, only 45 away.
  目标点 = Vec2{std::clamp(p.x, 目标最左, 目标最右), std::clamp(p.y, 目标最上, 目标最下)};
  空闲时间 = 0;
}

void 新罡风::process(double dt) {
  空闲时间 += dt;
  // With no target yet, the first step only draws one and moves from the next step on. The limit
  // fits the speed: a target 100 away needs 90 units of travel to come within 10, which takes 4.5
  // seconds at 20 per second, so unhindered trips end before 5.
  if (空闲时间 >= 空闲上限 || !目标点) {
    选择新目标();
    return;
  }
  const Vec2 here = global_position();
  velocity = here.direction_to(*目标点) * 移动速度;
  移动并滑动(velocity * static_cast<float>(dt));
  // The new target is drawn in a deferred call, so the flag keeps later steps from queueing
  // another while one is pending.
  if (!目标待换_ && global_position().distance_to(*目标点) <= 到达距离) {
    目标待换_ = true;
    tree()->call_deferred(this, [this] {
      目标待换_ = false;
      选择新目标();
    });
  }
}

namespace {
// What a gale cannot pass: peaks and high peaks, and the large trees.
bool 挡风(Vec2 world) {
  Lan* lan = Lan::instance();
  // Without a Lan nothing blocks; a layer that is gone reads as -1, the same as no tile.
  if (!lan) return false;
  auto source_at = [&](const eng::Ref<eng::TileMapLayer>& ref) {
    eng::TileMapLayer* layer = ref.get();
    return layer ? layer->get_cell_source_id(layer->local_to_map(layer->to_local(world))) : -1;
  };
  const int terrain = source_at(lan->墙体图层);
  if (terrain == 6 || terrain == 8) return true;
  const int deco = source_at(lan->装饰层);
  return deco >= 0 && std::find(lan->装饰中心图块ID.begin(), lan->装饰中心图块ID.end(), deco) != lan->装饰中心图块ID.end();
}
}  // namespace

// The slide is worked out from the global position but added to the local one, so the parent must
// not rotate or scale the body.
void 滑动移动(eng::Node2D& body, Vec2 motion) { body.position += eng::slide_motion(body.global_position(), motion, 挡风); }

void 新罡风::移动并滑动(Vec2 motion) { 滑动移动(*this, motion); }

// ---- 劫云 ---------------------------------------------------------------------------------------------

劫云::劫云() : eng::Node2D("劫云") {
  角色名 = "劫云";
  总灵石 = 0;
  血量 = 100;
  z_index = 40;  // it floats over the ground
  // A direct child of the root, because 危险物::伤害 looks for the Damageable exactly one level above
  // the body.
  auto* body = make_child<eng::CollisionBody>("碰撞体");
  body->shape = eng::Shape2D::circle(12);

  const art::SpriteSheet& move = art::hazard(art::Hazard::CloudMove);
  const art::SpriteSheet& hit = art::hazard(art::Hazard::CloudHit);
  const art::SpriteSheet& strike = art::hazard(art::Hazard::CloudStrike);
  加图集精灵(*this, "移动", move);
  加图集精灵(*this, "受击", hit)->visible = false;
  加图集精灵(*this, "攻击", strike)->visible = false;
  劫云动画 = make_child<eng::AnimationPlayer>("劫云动画");
  static std::shared_ptr<const Animation> clips[3];
  if (!clips[0]) {
    // Each clip shows its own picture and hides the others; the one-shot clips give the picture back.
    auto make = [](std::string name, const char* shown, const art::SpriteSheet& sheet, bool loop) {
      auto a = std::make_shared<Animation>();
      a->name = std::move(name);
      a->length = 图集时长(sheet);
      a->loop = loop;
      a->tracks.push_back(图集帧轨道(shown, sheet, a->length));
      for (const char* part : {"移动", "受击", "攻击"}) {
        // For "受击时" the keys at 0 show 受击 and hide the other two; the keys at the clip's end show
        // 移动 and hide the rest. The looping clip needs no end keys.
        std::vector<std::pair<double, bool>> keys{{0.0, std::string_view(part) == shown}};
        if (!loop) keys.emplace_back(a->length, std::string_view(part) == "移动");
        a->tracks.push_back(Track::visible(part, std::move(keys)));
      }
      return std::shared_ptr<const Animation>(a);
    };
    clips[0] = make("随机移动时", "移动", move, true);
    clips[1] = make("受击时", "受击", hit, false);
    clips[2] = make("攻击时", "攻击", strike, false);
  }
  for (auto& c : clips) 劫云动画->add_animation(c);
  定时伤害 = make_child<eng::Timer>("定时伤害", 打击周期, false, true);
  定时伤害->timeout.connect(this, [this] { _on_定时伤害_timeout(); });
  自动消失 = make_child<eng::Timer>("自动消失", 存在时长, true, true);
  自动消失->timeout.connect(this, [this] { queue_free(); });
}

void 劫云::ready() {
  随机移动计时器 = make_child<eng::Timer>("随机移动计时器", 一程时长, true, false);
  移动间隔计时器 = make_child<eng::Timer>("移动间隔计时器", 间隔时长, true, false);
  随机移动计时器->timeout.connect(this, [this] { 一程到时_ = true; });
  移动间隔计时器->timeout.connect(this, [this] { 间隔到时_ = true; });
  移动间隔计时器->start();
  开始一程();
  set_process(true);
}

void 劫云::开始一程() {
  eng::Random& rng = tree()->rng();
  const double angle = rng.randf_range(0, 2 * std::numbers::pi);
  const double dist = rng.randf_range(最近目标, 最远目标);
  // Measured in the parent's space, as process() moves position. A leg covers at most 20 * 3 = 60
  // units, so a far target mostly sets a direction, while one 50 away is reached after about 45
  // units, in 2.25 seconds.
  目标点 = position + Vec2{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))} * static_cast<float>(dist);
  正在移动 = true;
  劫云动画->play("随机移动时");
  随机移动计时器->start();
}

void 劫云::_on_随机移动计时器_timeout() {
  if (!正在移动) return;
  正在移动 = false;
  劫云动画->stop();
}

void 劫云::_on_移动间隔计时器_timeout() {
  if (!正在移动) 开始一程();
  移动间隔计时器->start();
}

void 劫云::process(double dt) {
  // The leg's end first, then the interval: the order the two timers were added in.
  if (一程到时_) {
    一程到时_ = false;
    _on_随机移动计时器_timeout();
  }
  // Handled second so that a leg running out in the same frame has already cleared 正在移动. The other
  // way round the flag would still be set, no new leg would start, and the cloud would stand still
  // for another interval.
  if (间隔到时_) {
    间隔到时_ = false;
    _on_移动间隔计时器_timeout();
  }
  if (!正在移动) return;
  if (position.distance_to(目标点) < 停下距离) {
    position = 目标点;
    正在移动 = false;
    return;
  }
  // Set directly: nothing blocks the cloud, and it is not kept inside the map.
  position = position.move_toward(目标点, 移动速度 * static_cast<float>(dt));
}

// Answers whether the cloud survives: from 100, a hit of 60 leaves 40 and answers true, a second
// leaves -20, answers false and frees it. 战斗物件::等待答复 reads 血量 before the hit to tell a fresh kill
// from a blow to something already dead.
eng::Task<bool> 劫云::take_damage(double value, eng::Node*) {
  血量 -= value;
  劫云动画->play("受击时");
  if (血量 <= 0) {
    queue_free();
    co_return false;
  }
  co_return true;
}

void 劫云::_on_定时伤害_timeout() {
  劫云动画->play("攻击时");
  落雷();
}

eng::Task<> 劫云::落雷() {
  // The bolts are children of the cloud, so the strike positions are offsets from it and the bolts
  // move along with it.
  auto strike = [this](Vec2 at) {
    auto s = std::make_unique<劫云闪电>();
    s->set_prefab_key(std::string(k劫云闪电预制));
    s->position = at;
    add_child(std::move(s));
  };
  strike(第一击位置);
  co_await eng::wait(两击间隔);
  strike(第二击位置);
}

劫云闪电::劫云闪电() : 危险物("劫云闪电", 落雷伤害, 10, 1.0, "动画") {
  static std::shared_ptr<const Animation> clip;
  const art::SpriteSheet& sheet = art::hazard(art::Hazard::CloudBolt);
  if (!clip) clip = 图集片段("落雷", sheet);
  装外观(*动画, sheet, clip);
  动画->animation_finished.connect(this, [this](const std::string&) { queue_free(); });
}

void 劫云闪电::ready() {
  危险物::ready();
  落下时刻_ = tree()->time();
  动画->play("落雷");
  播放音效(art::kSoundThunder);
}

void 劫云闪电::_on_碰撞区域_body_entered(eng::Node* body) {
  // Only bodies there at the landing count: for a bolt landing at 10.0, an entry at 10.05 is
  // struck and one at 10.2 is not, though the bolt is still visible.
  if (tree()->time() - 落下时刻_ > 命中窗口) return;
  if (body && body->parent() == parent()) return;  // never its own cloud
  伤害(body);
}

}  // namespace game
