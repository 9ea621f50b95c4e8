// The cultivator in a fight: its animation state and clips, the target search and who counts as an
// enemy, the walk into range and the cast, the blow it takes with its push, tint and floating number,
// its two deaths, the reward a kill of its own blast brings, and the self-destruct of a brave 金丹.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/scene_archive.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/units/clip_names.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"

namespace game {

using eng::Node;
using eng::Node2D;
using eng::Vec2;

namespace {

using namespace 剪辑;

void 显隐(eng::CanvasItem* n, bool on) {
  if (n) n->visible = on;
}

// What a pose does to the body's layers, in the order 待机时, 角色移动时, 移动时, 打坐时, 角色阴影,
// 攻击时: 1 shows the layer, 0 hides it, -1 leaves it as the last pose set it.
using 可见性 = std::array<int8_t, 6>;
constexpr 可见性 k移动时 = {0, 1, 1, 0, 1, 0};
constexpr 可见性 k待机时 = {1, 0, 0, 0, 1, -1};
constexpr 可见性 k打坐时 = {0, 0, 0, 1, 0, 0};
constexpr 可见性 k攻击时 = {1, 0, 0, -1, -1, 1};
constexpr 可见性 k被击退时 = {1, 0, -1, -1, -1, -1};

template <class 节点表>
void 套用可见性(const 节点表& n, const 可见性& v) {
  eng::CanvasItem* const 层[] = {n.待机时, n.角色移动时, n.移动时, n.打坐时, n.角色阴影, n.攻击时};
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] >= 0) 显隐(层[i], v[i] == 1);
}

const eng::GroupId k全局敌人 = eng::intern_group("全局敌人");
const eng::GroupId k宝箱 = eng::intern_group("宝箱");

constexpr const char* k伤害飘字 = "一次性伤害场景/伤害飘字/float";
constexpr const char* k自爆金丹 = "红色/普通修士功能性节点/自爆金丹";

}  // namespace

// ---- the state machine and its clips ---------------------------------------------------------------

void Unit::更新单位状态(状态组 新状态) {
  if (新状态 == 当前状态) return;
  const 状态组 旧 = 当前状态;
  当前状态 = 新状态;
  档案().攻击形式().状态切换(*this, 旧, 新状态);
}

void Unit::核心状态切换(状态组 旧, 状态组 新状态) {
  switch (新状态) {
    case 状态组::移动:
      // A cast's clips play out: leaving 攻击 changes no clip until the next change after it.
      if (旧 != 状态组::攻击) play_移动动画();
      break;
    case 状态组::攻击:
      档案().攻击形式().play_攻击动画(*this);
      break;
    case 状态组::待机:
      if (旧 != 状态组::攻击) {
        play_待机动画();
        play_更新武器朝向动画();
      }
      break;
    case 状态组::打坐:
      if (旧 != 状态组::攻击) play_打坐动画();
      break;
    case 状态组::攻击结束:
      play_待机动画();
      play_更新武器朝向动画();
      break;
    case 状态组::被击退:
      套用可见性(节点, k被击退时);
      break;
  }
}

void Unit::play_移动动画() {
  const auto body = 按朝向(k身体移动, 当前朝向), steps = 按朝向(k走路, 当前朝向);
  if (!有(节点.角色动画, body) || !有(节点.角色走路动画, steps)) return;
  当移动时可见性();
  节点.角色动画->play(body);
  节点.武器动画->play(按朝向(k武器待机, 当前朝向));
  if (当前境界 != "元婴" && 当前境界 != "化神") {
    节点.角色走路动画->play(steps);
  } else {
    // Elders fly on their cloud.
    显隐(节点.角色阴影, false);
    节点.角色走路动画->play(按朝向(k祥云, 当前朝向));
  }
}

void Unit::play_待机动画() {
  const auto clip = 按朝向(k身体待机, 当前朝向);
  if (!有(节点.角色动画, clip)) return;
  当待机时可见性();
  节点.角色动画->play(clip);
  节点.角色走路动画->stop();
}

void Unit::play_更新武器朝向动画() { 档案().攻击形式().play_更新武器朝向动画(*this); }

void Unit::核心武器待机() {
  const auto clip = 按朝向(k武器待机, 当前朝向);
  if (!有(节点.武器动画, clip)) return;
  当待机时可见性();
  节点.武器动画->play(clip);
}

void Unit::play_攻击动画() { 档案().攻击形式().play_攻击动画(*this); }

void Unit::核心攻击动画() { 播放攻击姿势(true); }

void Unit::播放攻击姿势(bool 武器随身体) {
  const auto idle = 按朝向(k身体待机, 当前朝向);
  if (有(节点.角色动画, idle)) {
    节点.角色动画->play(idle);
    节点.角色走路动画->stop();
  } else if (武器随身体) {
    return;
  }
  const auto cast = 按朝向(k武器攻击, 当前朝向);
  if (有(节点.武器动画, cast)) {
    当攻击时可见性();
    节点.武器动画->play(cast);
  }
}

void Unit::play_打坐动画() {
  当打坐时可见性();
  节点.角色动画->play(k打坐);
  节点.角色走路动画->stop();
}

void Unit::当移动时可见性() { 套用可见性(节点, k移动时); }
void Unit::当待机时可见性() { 套用可见性(节点, k待机时); }
void Unit::当打坐时可见性() { 套用可见性(节点, k打坐时); }
void Unit::当攻击时可见性() { 套用可见性(节点, k攻击时); }

void Unit::_on_武器动画_animation_finished(const std::string&) { 档案().攻击形式().武器动画结束(*this); }

// ---- the attack layers' defaults --------------------------------------------------------------------

void 攻击层::play_攻击动画(Unit& u) const { u.核心攻击动画(); }
void 攻击层::move(Unit& u, double dt) const { u.核心移动(dt); }
void 攻击层::状态切换(Unit& u, 状态组 旧, 状态组 新) const { u.核心状态切换(旧, 新); }
void 攻击层::play_更新武器朝向动画(Unit& u) const { u.核心武器待机(); }
void 攻击层::武器动画结束(Unit& u) const { u.play_更新武器朝向动画(); }
eng::Node2D* 攻击层::机缘对象(const Unit& u) const { return u.攻击目标.get(); }

void 范围爆破层::发射攻击(Unit& u) const { u.发射范围爆破(); }

const 攻击层& 范围爆破() {
  static const 范围爆破层 layer;
  return layer;
}

// ---- the stance: who is prey --------------------------------------------------------------------------

bool 宗门立场层::is_in_same_group(const Unit& u, const Node* other) const {
  if (!other) return true;
  if (other->is_in_group(k全局敌人) || other->is_in_group(k宝箱)) return false;
  for (eng::GroupId g : u.宣战分组())
    if (other->is_in_group(g)) return false;
  return true;
}

void 宗门立场层::重建分组(Unit& u) const {
  u.add_to_group(u.炸弹单位当前势力单位);  // an empty name joins nothing
  u.add_to_group("全局好人");
  u.add_to_group("全局单位");
}

const 立场层& 宗门立场() {
  static const 宗门立场层 layer;
  return layer;
}

外道立场层::外道立场层(std::string_view 分组) : 分组名_(分组), 分组_(eng::intern_group(分组)) {}

bool 外道立场层::is_in_same_group(const Unit&, const Node* other) const {
  return !other || other->is_in_group(分组_);
}

void 外道立场层::重建分组(Unit& u) const { 启动分组(u); }

void 外道立场层::启动分组(Unit& u) const {
  static const eng::GroupId k全局单位 = eng::intern_group("全局单位");
  // Exactly its three groups: whatever else a save or a creator may have given it is dropped.
  std::vector<eng::GroupId> 其他;
  for (eng::GroupId g : u.groups())
    if (g != 分组_ && g != k全局敌人 && g != k全局单位) 其他.push_back(g);
  for (eng::GroupId g : 其他) u.remove_from_group(g);
  u.add_to_group(分组_);
  u.add_to_group(k全局敌人);
  u.add_to_group(k全局单位);
}

const 立场层& 劫修立场() {
  static const 外道立场层 layer("劫修");
  return layer;
}

const 立场层& 邪修立场() {
  static const 外道立场层 layer("邪修");
  return layer;
}

bool Unit::is_in_same_group(Node* other) const { return 档案().立场形式().is_in_same_group(*this, other); }

// ---- the target search ----------------------------------------------------------------------------------

void Unit::find_target() {
  double best = 搜索半径;
  目标单位.reset();
  附近敌人存在 = false;
  bool found = false;
  const Vec2 me = 世界位置();
  // The war slots are read once for the whole search: nothing in it changes them.
  宣战分组();
  宣战分组冻结_ = true;
  for (const 邻居& e : get_nearby_units()) {
    if (e.节点 == this || !e.存在()) continue;
    if (is_in_same_group(e.节点)) continue;
    附近敌人存在 = true;
    寻路建筑.clear();  // an enemy in sight ends the errand
    const double d = me.distance_to(世界位置(e.节点));
    if (d < best) {
      best = d;
      目标单位 = e.节点;
      目标建筑锁定 = false;
      当前目标建筑.reset();
      found = true;
    }
  }
  宣战分组冻结_ = false;
  if (!found) {
    附近敌人存在 = false;
    选择寻路建筑();
  }
}

void Unit::选择寻路建筑() {
  if (目标建筑锁定) {
    if (Node2D* b = 当前目标建筑.get()) {
      if (世界位置().distance_to(世界位置(b)) < 到达距离阈值) {
        目标建筑锁定 = false;
        当前目标建筑.reset();
      } else {
        目标单位 = b;
        return;
      }
    }
  }
  eng::SceneTree* t = tree();
  if (!t) return;
  const double now = t->time();
  if (now - 建筑列表缓存时间 > 建筑列表缓存有效期) {
    缓存的建筑列表.clear();
    for (Node* n : t->members(寻路建筑))
      if (auto* b = dynamic_cast<Node2D*>(n)) 缓存的建筑列表.emplace_back(b);
    建筑列表缓存时间 = now;
  }
  size_t live = 0;
  for (auto& r : 缓存的建筑列表)
    if (r.get()) ++live;
  if (live == 0) return;
  size_t pick = t->rng().pick(live);
  for (auto& r : 缓存的建筑列表) {
    Node2D* b = r.get();
    if (!b) continue;
    if (pick-- == 0) {
      目标单位 = b;
      当前目标建筑 = b;
      目标建筑锁定 = true;
      return;
    }
  }
}

// ---- the step and the cast ---------------------------------------------------------------------------------

void Unit::move(double dt) { 档案().攻击形式().move(*this, dt); }

void Unit::核心移动(double dt) {
  if (Node2D* t = 目标单位.get()) {
    // Both stand under the spawner: their own positions compare.
    const double d = position.distance_to(t->position);
    if (d < 攻击范围 && 附近敌人存在) {
      发射攻击();
      刹车(dt);
      路径.clear();
      路径索引 = 0;
      更新单位状态(状态组::待机);
    } else if (d < 单独建筑范围 && !附近敌人存在) {
      刹车(dt);
      路径.clear();
      路径索引 = 0;
      更新单位状态(状态组::待机);
    }
  }
  沿路径移动(dt);
}

void Unit::发射攻击() { 档案().攻击形式().发射攻击(*this); }

void Unit::发射范围爆破() {
  if (!发射就绪()) return;
  Node2D* target = 目标单位.get();
  if (target && parent()) {
    if (std::unique_ptr<Node> blast = 装填武器()) {
      if (auto* b2 = dynamic_cast<Node2D*>(blast.get())) {
        const Vec2 at = 世界位置(target);
        auto* p2 = dynamic_cast<Node2D*>(parent());
        b2->position = p2 ? at - 世界位置(p2) : at;
      }
      parent()->add_child_node(std::move(blast));
    }
  }
  攻击目标 = 目标单位;
}

bool Unit::发射就绪() {
  eng::SceneTree* t = tree();
  if (!t) return false;
  const double now = t->time();
  if (now - 上次发射时间 < 发射间隔) {
    更新单位状态(状态组::待机);
    return false;
  }
  上次发射时间 = now;
  更新单位状态(状态组::攻击);
  return true;
}

std::unique_ptr<Node> Unit::装填武器() {
  if (!武器槽) return nullptr;
  std::unique_ptr<Node> shot = 武器槽();
  if (auto* co = dynamic_cast<CombatObject*>(shot.get())) {
    co->排除分组 = {炸弹单位当前势力单位, 炸弹单位当前势力建筑};
    co->攻击力 = 攻击力;  // a copy: what the unit gains later does not reach a shot on its way
    co->发射单位 = eng::Ref<Node>(this);
    co->敌人被击败.connect(this, [this](const std::string& name, int64_t v) { _on_炸弹_敌人被击败(name, v); });
  }
  return shot;
}

// ---- a blow ------------------------------------------------------------------------------------------------

void Unit::放出伤害飘字(double 伤害) {
  eng::SceneTree* t = tree();
  if (!t) return;
  std::unique_ptr<Node> n = eng::instantiate(k伤害飘字);
  if (!n) return;
  if (auto* f = dynamic_cast<伤害飘字字段*>(n.get())) {
    f->伤害数值 = 伤害;
    f->速度 = {static_cast<float>(t->rng().randf_range(-10, 10)), -5};
    f->重力 = {0, 0.1f};
    f->质量 = 20;
  }
  if (auto* n2 = dynamic_cast<Node2D*>(n.get())) n2->position = {0, -14};
  add_child_node(std::move(n));
}

eng::Task<bool> Unit::被击杀() {
  // A unit already dying of age is killed all the same, but counted out only once.
  if (离世 != 离世状态::渡劫) 离世 = 离世状态::阵亡;
  离开网格();
  计出一次();
  金丹自爆();
  if (!档案().阵亡保留分组) 离开所有分组();
  co_await 等待死亡动画();
  queue_free();
  co_return false;
}

void Unit::金丹自爆() {
  if (当前境界 != "金丹" || 性格 != "勇敢" || 血量 > 40) return;
  eng::SceneTree* t = tree();
  if (!t) return;
  Node* root = t->current_scene();
  if (!root) return;
  std::unique_ptr<Node> n = eng::instantiate(k自爆金丹);
  if (!n) return;
  if (auto* co = dynamic_cast<CombatObject*>(n.get())) co->排除分组 = {炸弹单位当前势力单位, 炸弹单位当前势力建筑};
  n->set_mark(eng::kDynamicMark);
  Node* added = root->add_child_node(std::move(n));
  if (auto* b = dynamic_cast<Node2D*>(added)) b->set_global_position(世界位置());
}

// ---- the kill reward ---------------------------------------------------------------------------------------

void Unit::记下击毁(Node& 受击者) { 击毁对象 = eng::Ref<Node2D>(dynamic_cast<Node2D*>(&受击者)); }

Node2D* Unit::机缘对象() const { return 档案().攻击形式().机缘对象(*this); }

void Unit::_on_炸弹_敌人被击败(const std::string& 敌人, int64_t 敌方总灵石) {
  if (!敌人.empty()) 获得击杀灵石(敌人, 敌方总灵石);
  else 获得机缘();
  击毁对象.reset();
  击杀收尾();
}

void Unit::获得击杀灵石(const std::string& 敌人, int64_t 敌方总灵石) {
  if (敌人.empty()) return;
  const int64_t gain = static_cast<int64_t>(std::floor(static_cast<double>(敌方总灵石) / 4.0));
  if (档案().击杀化为修为) {
    修为 += gain;
    添加日志("击败敌人 " + 敌人 + " 抽取" + std::to_string(gain) + "点修为");
    return;
  }
  总灵石 += gain;
  添加日志("击败敌人 " + 敌人 + " 获得" + std::to_string(gain) + "块灵石");
}

void Unit::击杀收尾() {
  目标单位.reset();
  寻路建筑.clear();
  更新单位状态(状态组::攻击结束);
}

}  // namespace game
