#include "game/combat/combat_object.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite.h"
#include "engine/tree.h"
#include "game/world/textures.h"

namespace game {

战斗物件::战斗物件(std::string name, float 触及半径, double 消失时长) : eng::Node2D(std::move(name)) {
  z_index = 20;  // over the bodies it strikes
  动画 = make_child<eng::AnimationPlayer>("动画");
  动画->set_hold_looks_offscreen(true);  // what it shows and hides is only seen; the reach is the area's
  碰撞区域 = make_child<eng::Area2D>("碰撞区域");
  碰撞区域->shape = eng::Shape2D::circle(触及半径);
  爆炸后消失 = make_child<eng::Timer>("爆炸后消失", 消失时长, true, true);
  爆炸后消失->timeout.connect(this, [this] { _on_爆炸后消失_timeout(); });
  碰撞区域->body_entered.connect(this, [this](eng::Node* b) { _on_碰撞区域_body_entered(b); });
}

战斗物件::~战斗物件() = default;

void 排除组表::设置(const std::vector<std::string>& 分组) {
  组_.clear();
  for (const std::string& g : 分组)
    if (!g.empty()) 组_.push_back(eng::intern_group(g));  // "" names no group
}

bool 排除组表::含(const eng::Node& v) const {
  for (eng::GroupId g : 组_)
    if (v.is_in_group(g)) return true;
  return false;
}

void 战斗物件::ready() {
  排除组_.设置(排除分组);
  if (会移动) set_process(true);
  if (随方向镜像 && direction.x < 0)
    for (auto& c : children())
      if (auto* s = dynamic_cast<eng::Sprite2D*>(c.get())) s->flip_h = true;
}

void 战斗物件::process(double dt) {
  if (direction.x == 0 && direction.y == 0) return;
  position += direction * (速度 * static_cast<float>(dt));
}

bool 战斗物件::被排除(const eng::Node& v) const { return 排除组_.含(v); }

bool 战斗物件::是发射单位(const eng::Node& v) const {
  return 发射单位.id().valid() && 发射单位.id() == v.object_id();
}

void 战斗物件::命中(eng::Node& v, Damageable& d) {
  命中单 单;
  单.攻击力 = 攻击力;
  单.攻击者 = this;
  单.物件 = eng::Ref<战斗物件>(this);
  单.发射单位 = 发射单位;
  单.有发射单位 = 发射单位.id().valid();
  单.值 = 报告值;
  单.消失后仍结算 = 消失后仍结算;
  ++待答复_;
  等待答复(v, d, std::move(单));  // runs on by itself, owned by the victim
}

eng::Task<> 战斗物件::等待答复(eng::Node& 受击者, Damageable& d, 命中单 单) {
  // Counts the answer as come however this wait ends (answered, or dropped with a victim that went).
  struct 计数 {
    eng::Ref<战斗物件> 物件;
    ~计数() {
      if (auto* o = 物件.get()) --o->待答复_;
    }
  } 计数守卫{单.物件};

  const bool 原本存活 = d.血量 > 0;
  const bool 存活 = co_await d.take_damage(单.攻击力, 单.攻击者);
  // The victim is still here: a killed one goes only at the end of the frame of its answer.
  战斗物件* o = 单.物件.get();
  if (!存活 && 原本存活) {
    const int64_t 数值 = 单.值 == 报告数值::修为 ? d.修为 : d.总灵石;
    // A caster that was set and is gone hears nothing.
    const bool 发射单位已去 = 单.有发射单位 && !单.发射单位;
    if (!发射单位已去 && 单.有发射单位)
      if (auto* r = 单.发射单位.as<击杀奖励接收者>()) r->记下击毁(受击者);
    if (o) {
      if (!发射单位已去) o->敌人被击败.emit(d.角色名, 数值);
    } else if (单.消失后仍结算 && 单.有发射单位 && !发射单位已去) {
      if (auto* r = 单.发射单位.as<击杀奖励接收者>()) r->_on_炸弹_敌人被击败(d.角色名, 数值);
    }
  }
  if ((o = 单.物件.get())) o->答复已到(存活);
}

eng::Task<> 战斗物件::片段结束后消失() {
  if (!动画->is_playing()) co_return;
  co_await eng::on_signal(动画->animation_finished);
  queue_free();
}

// ---- pictures -------------------------------------------------------------------------------------

eng::Sprite2D* 加图集精灵(eng::Node& parent, std::string name, const art::SpriteSheet& sheet) {
  auto* s = parent.make_child<eng::Sprite2D>(std::move(name));
  s->texture = 贴图(sheet.image);
  s->hframes = std::max(1, sheet.frames);
  s->centered = true;
  s->offset = {float(sheet.frame_w) * 0.5f - float(sheet.origin.x), float(sheet.frame_h) * 0.5f - float(sheet.origin.y)};
  return s;
}

double 图集时长(const art::SpriteSheet& sheet) {
  const int frames = std::max(1, sheet.frames);
  const double fps = sheet.fps > 0 ? sheet.fps : 10;
  return frames / fps;
}

eng::Track 图集帧轨道(std::string path, const art::SpriteSheet& sheet, double length) {
  const int frames = std::max(1, sheet.frames);
  const double fps = sheet.fps > 0 ? sheet.fps : 10;
  std::vector<std::pair<double, int>> keys;
  for (int i = 0;; ++i) {
    const double t = i / fps;
    if (t >= length && i > 0) break;
    if (!sheet.loop && i >= frames) break;
    keys.emplace_back(t, i % frames);
  }
  return eng::Track::frame(std::move(path), std::move(keys));
}

}  // namespace game
