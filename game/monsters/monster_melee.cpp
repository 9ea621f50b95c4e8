// The monster melee form: the crab 龙鳞力士 and the giants 磐岗巨灵 and 燃火妖尊 halt within reach of
// their target and strike it directly, every 2 seconds at most, with no combat object between them;
// the crab's variant 炎钳魔 differs in its poses and its step. Its own visibility and clip routines,
// its state rule, its step, the strike and its kill step.

#include "engine/tree.h"
#include "game/monsters/monster.h"

namespace game {

using eng::Node2D;

namespace {
constexpr std::string_view k攻击右 = "角色攻击右", k攻击左 = "角色攻击左";
}

// ---- visibility ----------------------------------------------------------------------------------------

void 怪物近战层::走路可见性(怪物单位& m) {
  m.节点.待机时->hide();
  m.节点.角色移动时->show();
  m.节点.角色阴影->show();
  m.节点.攻击时->hide();
  if (m.档案().变体) m.节点.装备及攻击时->hide();
}

void 怪物近战层::待机可见性(怪物单位& m) {
  m.节点.待机时->show();
  m.节点.角色移动时->hide();
  m.节点.角色阴影->show();
  m.节点.攻击时->hide();
  if (m.档案().变体) m.节点.装备及攻击时->hide();
}

void 怪物近战层::攻击可见性(怪物单位& m) {
  m.节点.待机时->hide();
  m.节点.角色移动时->hide();
  m.节点.攻击时->show();
  if (m.档案().变体) m.节点.装备及攻击时->show();
}

void 怪物近战层::启动可见性(怪物单位& m) const {
  m.节点.装备及攻击时->hide();  // the crab's flash stays hidden for life; the variant's strike shows it
  m.节点.攻击时->hide();
  m.当移动时可见性();
  m.节点.待机时->hide();
}

// ---- clips ---------------------------------------------------------------------------------------------

void 怪物近战层::play_移动动画(怪物单位& m) {
  const auto clip = 怪物单位::按朝向("角色身体移动右", "角色身体移动左", m.当前朝向);
  if (!m.节点.角色动画->has_animation(clip)) return;
  走路可见性(m);
  m.节点.角色动画->play(clip);
}

void 怪物近战层::play_待机动画(怪物单位& m) {
  const auto clip = 怪物单位::按朝向("角色待机右", "角色待机左", m.当前朝向);
  if (!m.节点.角色动画->has_animation(clip)) return;
  待机可见性(m);
  m.节点.角色动画->play(clip);
  if (m.档案().变体) m.节点.角色走路动画->stop();
}

void 怪物近战层::play_攻击动画(怪物单位& m) {
  const auto clip = 怪物单位::按朝向(k攻击右, k攻击左, m.当前朝向);
  if (!m.档案().变体) {
    if (!m.节点.角色动画->has_animation(clip)) return;
    攻击可见性(m);
    m.节点.角色动画->play(clip);
    return;
  }
  攻击可见性(m);
  if (m.播放(m.节点.角色动画, clip)) m.节点.角色走路动画->stop();
  m.播放(m.节点.武器动画, 怪物单位::按朝向("武器攻击右动画", "武器攻击左动画", m.当前朝向));
}

void 怪物近战层::身体片段结束(怪物单位& m, const std::string& 片段) const {
  // The strike pose gives way to the idle pose; the variant keeps it until its next change.
  if (m.档案().变体 || (片段 != k攻击右 && 片段 != k攻击左)) return;
  play_待机动画(m);
}

void 怪物近战层::进入状态(怪物单位& m, 状态组 旧, 状态组 新) const {
  switch (新) {
    case 状态组::移动:
      if (旧 != 状态组::攻击) play_移动动画(m);
      return;
    case 状态组::攻击: play_攻击动画(m); return;
    case 状态组::待机:
      if (旧 != 状态组::攻击) play_待机动画(m);
      return;
    case 状态组::被击退:
      if (m.档案().变体) 待机可见性(m);
      return;
    default: return;
  }
}

// ---- the step --------------------------------------------------------------------------------------------

void 怪物近战层::move(怪物单位& m, double dt) const {
  if (Node2D* t = m.目标单位.get(); t && m.距目标(*t) < m.攻击范围) {
    if (m.附近敌人存在) {
      if (!m.档案().变体) {
        m.velocity = {};
        m.期望速度 = {};
      }
      m.路径.clear();
      m.路径索引 = 0;
      m.发射攻击();
    }
    m.velocity = m.velocity.move_toward({}, 怪物单位::最大速度 * static_cast<float>(dt));
    m.期望速度 = m.期望速度.move_toward({}, 怪物单位::最大速度 * static_cast<float>(dt));
    m.路径.clear();
    m.路径索引 = 0;
    // The variant records 待机 on every frame in reach, so each strike plays its clip again.
    if (m.档案().变体) m.更新单位状态(状态组::待机);
  }
  m.路径步进(dt);
}

// ---- the strike ----------------------------------------------------------------------------------------------

void 怪物近战层::发射攻击(怪物单位& m) const {
  eng::SceneTree* tree = m.tree();
  if (!tree) return;
  const double now = static_cast<double>(tree->msec()) / 1000.0;
  if (now < m.下次攻击时间) return;
  Node2D* t = m.目标单位.get();
  if (!t) {
    m.目标单位.reset();
    return;
  }
  auto* d = dynamic_cast<Damageable*>(t);
  if (!d || d->血量 <= 0) return;  // no blow on the fallen, no cooldown spent
  m.下次攻击时间 = now + 打击间隔;
  m.更新单位状态(状态组::攻击);
  m.攻击目标 = m.目标单位;
  const int64_t v = d->修为;
  等待答复(*t, *d, eng::Ref<怪物单位>(&m), &m, m.攻击力, v);
}

eng::Task<> 怪物近战层::等待答复(eng::Node&, Damageable& d, eng::Ref<怪物单位> 打击者, 怪物单位* 攻击者, double 攻击力,
                                int64_t 修为值) {
  const bool 存活 = co_await d.take_damage(攻击力, 攻击者);
  if (存活) co_return;
  if (怪物单位* m = 打击者.get()) m->近战击杀(修为值);
}

void 怪物单位::近战击杀(int64_t v) {
  获得机缘();
  if (档案_->击杀后待机 == 击杀待机::奖励前) 更新单位状态(状态组::待机);
  if (档案_->击杀总清目标 || v != 0) {
    修为 += v / 4;
    目标单位.reset();
  }
  if (档案_->击杀后待机 == 击杀待机::奖励后) 更新单位状态(状态组::待机);
}

const 怪物攻击层& 怪物近战形式() {
  static const 怪物近战层 l;
  return l;
}

}  // namespace game
