// The monster in a fight: who is prey, the step of each attack form and its attack, the reward of a
// kill, the fortune of a destroyed pill, the blow it takes and its death by a blow, the self-destruct
// of a 金丹, the behaviour roll with its roam and rest, and the breakthrough.

#include <cmath>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/combat/prefabs.h"
#include "game/monsters/monster.h"
#include "game/sects/main_building.h"
#include "game/ui/damage_number.h"
#include "game/world/lan.h"

namespace game {

using eng::Node;
using eng::Node2D;
using eng::Vec2;

namespace {
const eng::GroupId k聚气丹 = eng::intern_group("聚气丹");

// What the three sets show: the moving body with its shadow, the idle pose, the attack pose.
void 显示姿势(怪物单位& m, bool 移动, bool 待机, bool 攻击) {
  m.节点.角色移动时->visible = 移动;
  m.节点.待机时->visible = 待机;
  m.节点.攻击时->visible = 攻击;
  if (!攻击) m.节点.角色阴影->show();
}
}  // namespace

// ---- friends and prey -------------------------------------------------------------------------------

bool 怪物单位::is_in_same_group(Node* other) const { return !other || other->is_in_group(物种组_); }

double 怪物单位::距目标(const Node2D& t) const { return 世界位置().distance_to(世界位置(&t)); }

void 怪物单位::find_target() {
  目标单位.reset();
  附近敌人存在 = false;
  double best = 搜索半径;
  const Vec2 me = 世界位置();
  for (const 邻居& e : get_nearby_units()) {
    if (e.节点 == this || !e.存在()) continue;
    if (is_in_same_group(e.节点)) continue;
    附近敌人存在 = true;
    const double d = me.distance_to(世界位置(e.节点));
    if (档案_->同距取后 ? d <= best : d < best) {
      best = d;
      目标单位 = e.节点;
    }
  }
}

void 怪物单位::更新单位状态(状态组 新状态) {
  if (新状态 == 当前状态) return;
  const 状态组 旧 = 当前状态;
  当前状态 = 新状态;
  攻击形式().进入状态(*this, 旧, 新状态);
}

// ---- what every attack object is given ------------------------------------------------------------------

void 怪物单位::放出攻击物(Vec2 位置, Vec2 方向) {
  if (!武器槽 || !parent()) return;
  std::unique_ptr<Node> o = 武器槽();
  if (!o) return;
  if (auto* co = dynamic_cast<CombatObject*>(o.get())) {
    co->排除分组 = {std::string(档案_->物种组)};
    co->攻击力 = 攻击力;
    co->发射单位 = eng::Ref<Node>(this);
    co->direction = 方向;
    co->敌人被击败.connect(this, [this](const std::string& n, int64_t v) { _on_炸弹_敌人被击败(n, v); });
  }
  if (auto* o2 = dynamic_cast<Node2D*>(o.get())) {
    auto* p2 = dynamic_cast<Node2D*>(parent());
    o2->position = p2 ? 位置 - 世界位置(p2) : 位置;
  }
  parent()->add_child_node(std::move(o));
  攻击目标 = 目标单位;
}

namespace {
Vec2 朝向(Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  return d.length_squared() > 0 ? d.normalized() : Vec2{};
}
// The cooldown of every shot: within it the state `冷却中`; past it the time noted and the state 攻击.
bool 可以开火(怪物单位& m, 状态组 冷却中) {
  if (!m.tree() || m.tree()->time() - m.上次发射时间 < 怪物单位::发射间隔) {
    m.更新单位状态(冷却中);
    return false;
  }
  m.上次发射时间 = m.tree()->time();
  m.更新单位状态(状态组::攻击);
  return true;
}
}  // namespace

// ---- the bat's bolt ----------------------------------------------------------------------------------------

void 怪物飞弹层::move(怪物单位& m, double dt) const {
  if (Node2D* t = m.目标单位.get(); t && m.距目标(*t) < m.攻击范围) {
    if (m.附近敌人存在) m.发射攻击();
    m.velocity = m.velocity.move_toward({}, 怪物单位::最大速度 * static_cast<float>(dt));
    m.期望速度 = m.期望速度.move_toward({}, 怪物单位::最大速度 * static_cast<float>(dt));
    m.路径.clear();
    m.路径索引 = 0;
    m.更新单位状态(状态组::待机);
  }
  m.路径步进(dt);
}

void 怪物飞弹层::发射攻击(怪物单位& m) const {
  if (!可以开火(m, 状态组::待机)) return;
  if (Node2D* t = m.目标单位.get()) m.放出攻击物(m.世界位置(), 朝向(m.世界位置(), UnitBase::世界位置(t)));
}

void 怪物飞弹层::进入状态(怪物单位& m, 状态组 旧, 状态组 新) const {
  const int f = m.当前朝向;
  auto 移动片段 = [&] { m.播放(m.节点.角色动画, 怪物单位::按朝向("角色身体移动右", "角色身体移动左", f)); };
  switch (新) {
    case 状态组::移动:
    case 状态组::待机:  // a hovering monster keeps its moving body when it stands
      if (旧 == 状态组::攻击) return;
      m.当移动时可见性();
      移动片段();
      return;
    case 状态组::攻击:
      if (m.节点.角色动画->has_animation(怪物单位::按朝向("角色待机右", "角色待机左", f)))
        m.播放(m.节点.武器动画, 怪物单位::按朝向("怪物攻击右动画", "怪物攻击左动画", f));
      移动片段();
      return;
    default: return;
  }
}

void 怪物飞弹层::启动可见性(怪物单位& m) const {
  m.当移动时可见性();
  m.节点.待机时->hide();
}

void 怪物攻击层::击杀(怪物单位& m, const std::string& 敌人, int64_t 敌人修为) const {
  if (!敌人.empty()) m.修为 += 敌人修为 / 4;
  else m.获得机缘();
  m.目标单位.reset();
  m.更新单位状态(状态组::待机);
}

// ---- 海渊之主's area attack -----------------------------------------------------------------------------------

void 怪物范围层::move(怪物单位& m, double dt) const {
  if (Node2D* t = m.目标单位.get(); t && m.距目标(*t) < m.攻击范围 && m.附近敌人存在) {
    m.velocity = {};
    m.期望速度 = {};
    m.路径.clear();
    m.路径索引 = 0;
    m.发射攻击();
  }
  m.路径步进(dt);
}

void 怪物范围层::发射攻击(怪物单位& m) const {
  if (!可以开火(m, 状态组::攻击)) return;
  if (Node2D* t = m.目标单位.get()) m.放出攻击物(UnitBase::世界位置(t), {});  // no direction: it acts where it lands
}

void 怪物范围层::进入状态(怪物单位& m, 状态组 旧, 状态组 新) const {
  const int f = m.当前朝向;
  switch (新) {
    case 状态组::移动:
      if (旧 != 状态组::攻击) m.播放(m.节点.角色动画, 怪物单位::按朝向("角色身体移动右", "角色身体移动左", f));
      return;
    case 状态组::攻击:
      m.播放(m.节点.角色动画, 怪物单位::按朝向("角色攻击右", "角色攻击左", f));
      m.节点.角色走路动画->stop();
      return;
    case 状态组::待机:
      m.播放(m.节点.角色动画, 怪物单位::按朝向("角色待机右", "角色待机左", f));
      m.节点.角色走路动画->stop();
      return;
    default: return;
  }
}

void 怪物范围层::启动可见性(怪物单位& m) const {
  m.节点.装备及攻击时->hide();
  m.节点.攻击时->hide();
  m.节点.角色移动时->show();
  m.节点.角色阴影->show();
  m.节点.待机时->hide();
}

// ---- 三昧妖神's high bolt -----------------------------------------------------------------------------------

void 怪物高位飞弹层::move(怪物单位& m, double dt) const {
  if (Node2D* t = m.目标单位.get()) {
    const double d = m.距目标(*t);
    if (d < m.攻击范围) {
      m.velocity = {};
      m.期望速度 = {};
      m.路径.clear();
      m.路径索引 = 0;
      m.攻击锁定 = true;
      m.发射攻击();
    } else if (d > m.攻击范围) {
      m.攻击锁定 = false;
    }
  } else {
    // With nothing to fight the lock lets go, or a monster whose target died between two shots would
    // stand on the spot for good.
    m.攻击锁定 = false;
  }
  m.路径步进(dt);
}

void 怪物高位飞弹层::发射攻击(怪物单位& m) const {
  if (!可以开火(m, 状态组::攻击结束)) return;
  m.攻击锁定 = true;
  const Vec2 from = m.世界位置() + 发射偏移;
  if (Node2D* t = m.目标单位.get()) m.放出攻击物(from, 朝向(from, UnitBase::世界位置(t)));
}

void 怪物高位飞弹层::进入状态(怪物单位& m, 状态组, 状态组 新) const {
  const int f = m.当前朝向;
  switch (新) {
    case 状态组::移动:
      if (m.攻击锁定) return;
      显示姿势(m, true, false, false);
      m.播放(m.节点.角色动画, 怪物单位::按朝向("角色身体移动右", "角色身体移动左", f));
      return;
    case 状态组::攻击:
      显示姿势(m, false, false, true);
      m.播放(m.节点.角色动画, 怪物单位::按朝向("角色攻击右", "角色攻击左", f));
      return;
    case 状态组::待机:
    case 状态组::攻击结束:
      if (m.攻击锁定) return;
      显示姿势(m, false, true, false);
      m.播放(m.节点.角色动画, 怪物单位::按朝向("角色待机右", "角色待机左", f));
      return;
    default: return;
  }
}

void 怪物高位飞弹层::启动可见性(怪物单位& m) const {
  m.当移动时可见性();
  m.节点.待机时->hide();
}

void 怪物高位飞弹层::击杀(怪物单位& m, const std::string& 敌人, int64_t 敌人修为) const {
  if (!敌人.empty()) m.修为 += 敌人修为 / 4;
  else m.获得机缘();
  m.目标单位.reset();
  m.更新单位状态(状态组::攻击结束);
}

bool 怪物高位飞弹层::可漫游(const 怪物单位& m) const { return !m.攻击锁定; }

void 怪物高位飞弹层::身体片段结束(怪物单位& m, const std::string& 片段) const {
  if (片段 != "角色攻击右" && 片段 != "角色攻击左") return;
  m.攻击锁定 = false;
  显示姿势(m, false, true, false);
  m.播放(m.节点.角色动画, 怪物单位::按朝向("角色待机右", "角色待机左", m.当前朝向));
}

const 怪物攻击层& 怪物飞弹形式() {
  static const 怪物飞弹层 l;
  return l;
}
const 怪物攻击层& 怪物范围形式() {
  static const 怪物范围层 l;
  return l;
}
const 怪物攻击层& 怪物高位飞弹形式() {
  static const 怪物高位飞弹层 l;
  return l;
}

// ---- kill reward and fortune --------------------------------------------------------------------------------

void 怪物单位::_on_炸弹_敌人被击败(const std::string& 敌人, int64_t 敌人修为) { 攻击形式().击杀(*this, 敌人, 敌人修为); }

void 怪物单位::获得机缘() {
  Node2D* t = 攻击目标.get();
  if (!t || !t->is_in_group(k聚气丹)) return;
  if (当前境界 == "练气" || 当前境界 == "筑基") {
    添加日志("天道赐福，巧得机缘聚气丹，灵气灌顶！修为暴涨，离大道更近一步。修为+500");
    修为 += 赐予修为值;
  } else {
    添加日志("道法高深，机缘虽至，初阶丹药入体却如石沉大海，再无进境。");
  }
}

// ---- a blow ---------------------------------------------------------------------------------------------------

void 怪物单位::放出伤害飘字(double 伤害) {
  eng::SceneTree* t = tree();
  if (!t) return;
  auto n = 创建伤害飘字(伤害, {static_cast<float>(t->rng().randf_range(-10, 10)), -5}, {0, 0.1f}, 20);
  n->position = {0, -档案_->飘字高度};
  add_child_node(std::move(n));
}

eng::Task<bool> 怪物单位::被击杀() {
  // A monster already dying of age is killed all the same, but leaves the grid and the count once.
  离世 = 离世状态::阵亡;
  离开网格();
  计出一次();
  if (档案_->会自爆) 金丹自爆();
  if (档案_->阵亡离组) 离开所有分组();
  co_await 等待死亡动画();
  离开网格();
  queue_free();
  co_return false;
}

void 怪物单位::金丹自爆() {
  if (当前境界 != "金丹" || 血量 > 40) return;
  eng::SceneTree* t = tree();
  Node* root = t ? t->current_scene() : nullptr;
  if (!root) return;
  std::unique_ptr<Node> n = eng::instantiate(k自爆金丹预制);
  if (!n) return;
  if (auto* co = dynamic_cast<CombatObject*>(n.get()))
    co->排除分组 = 档案_->自爆避让同族 ? std::vector<std::string>{std::string(档案_->物种组)} : std::vector<std::string>{};
  n->set_mark(eng::kDynamicMark);
  Node* added = root->add_child_node(std::move(n));
  if (auto* b = dynamic_cast<Node2D*>(added)) b->set_global_position(世界位置());
}

// ---- behaviour roll, roam, rest ----------------------------------------------------------------------------------

void 怪物单位::怪物随机行为() {
  if (附近敌人存在 || !tree()) return;
  const int r = static_cast<int>(tree()->rng().randi_range(0, 100));
  const int split = 档案_->分界;
  if (r < split) {
    行为随机移动();
    执行行为回血();
  } else if (r > split) {
    switch (档案_->高掷) {
      case 高掷行为::突破: 怪物突破(); break;
      case 高掷行为::待机: 更新单位状态(状态组::待机); break;
      case 高掷行为::待机后突破:
        更新单位状态(状态组::待机);
        怪物突破();
        break;
    }
  }
}

void 怪物单位::行为随机移动() {
  添加日志("四处游山玩水");
  附近敌人存在 = false;
  漫游();
}

void 怪物单位::漫游() {
  if (!攻击形式().可漫游(*this)) return;
  random_move();
  // The crab's variant turns to walk on what its search found.
  if (档案_->变体 && 目标单位.get()) 更新单位状态(状态组::移动);
}

void 怪物单位::击退已结束() {
  if (!档案_->变体) return;
  // The variant walks on from a push, alive or not.
  velocity = 最后已知速度;
  下次路径更新时间 = 0;
  更新单位状态(状态组::移动);
  更新角色朝向(velocity);
}

double 怪物单位::回血量() const {
  static constexpr double heal[6] = {5, 10, 20, 40, 80, 80};
  for (int r = 0; r < 6; ++r)
    if (当前境界 == 怪物境界名(static_cast<怪物境界>(r))) return heal[r];
  return 5;
}

void 怪物单位::执行行为回血() {
  if (血量 >= 最大血量) return;
  血量 += 回血量();  // not capped: just below the top it ends a little above
  添加日志("伤势严重养伤数日");
  节点.单位突破动画->play("回血");
}

// ---- the breakthrough -----------------------------------------------------------------------------------------------

void 怪物单位::怪物突破() {
  const 怪物突破行* b = 档案_->突破;
  if (!b) return;
  const size_t i = static_cast<size_t>(b->新境界);
  if (已突破[i] || 修为 <= 瓶颈[i]) return;
  当前境界 = std::string(怪物境界名(b->新境界));
  当前为练气 = false;
  攻击力 += b->攻击加成;
  血量 += b->血量加成;
  最大血量 += b->血量加成;
  寿命上限 += 突破加寿命[i];
  scale = {b->缩放, b->缩放};
  总灵石 += b->灵石加成;
  if (!b->新武器.empty()) {
    武器路径 = std::string(b->新武器);
    已突破[i] = true;
    装载武器();
  }
  节点.级别标签->text = 标签文本();
  已突破[i] = true;
  节点.单位突破动画->play(b->片段);
}

}  // namespace game
