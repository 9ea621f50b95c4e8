// The melee form: the approach, the strike with its wait for the victim's answer, the sword's clips by
// realm and facing, the blade nodes, and the sword light of 化神.
//
// Why the wait for an answer belongs to the victim: a killing blow is answered only after the victim's
// death clip. If the wait belonged to the striker, a striker freed meanwhile would take the wait with
// it, and with it the victim's own death routine, which would then never end. So the wait is the
// victim's and holds the striker by reference: a striker gone by then is simply credited with nothing.
// The kill's fortune is judged by the victim of that very strike, whatever the striker targets when the
// answer comes.

#include "game/units/schools/melee.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/sprite.h"
#include "engine/tree.h"
#include "game/combat/combat_object.h"
#include "game/units/clip_names.h"
#include "game/units/cultivator.h"
#include "game/units/market.h"

namespace game {

using eng::Node2D;
using namespace 剪辑;

namespace {

constexpr 朝向表 k金丹攻击 = {"金丹武器攻击右动画", "金丹武器攻击左动画", "金丹武器攻击左动画", "金丹武器攻击右动画"};
constexpr 朝向表 k元婴化神攻击 = {"元婴化神攻击右动画", "元婴化神攻击左动画", "元婴化神攻击左动画", "元婴化神攻击右动画"};
constexpr 朝向表 k高境武器待机 = {"武器待机右动画(元婴化神)", "武器待机左动画(元婴化神)", "武器待机左动画(元婴化神)",
                                  "武器待机右动画(元婴化神)"};

bool 高境(const Unit& u) { return u.当前境界 == "元婴" || u.当前境界 == "化神"; }

void 显隐(eng::CanvasItem* n, bool on) {
  if (n) n->visible = on;
}

// ---- the sword's clips ------------------------------------------------------------------------------
// Tracks name their nodes from the unit's root, as the core's clips do.
constexpr const char* k刀光1 = "../角色图包/装备及攻击时/攻击时/攻击特效";
constexpr const char* k刀光2 = "../角色图包/装备及攻击时/攻击时/攻击特效2";

std::shared_ptr<const eng::Animation> 剑招(std::string name, double length, bool 一, bool 二) {
  eng::Animation a;
  a.name = std::move(name);
  a.length = length;
  if (一) {
    a.tracks.push_back(eng::Track::visible(k刀光1, {{0.0, true}}));
    std::vector<std::pair<double, int>> frames;
    for (int i = 0; i < 5; ++i) frames.push_back({i * length / 5, i});
    a.tracks.push_back(eng::Track::frame(k刀光1, frames));
  }
  if (二) a.tracks.push_back(eng::Track::visible(k刀光2, {{0.0, true}}));
  return std::make_shared<const eng::Animation>(std::move(a));
}

std::shared_ptr<const eng::Animation> 静止(std::string name) {
  eng::Animation a;
  a.name = std::move(name);
  a.length = 1.0;
  a.loop = true;
  return std::make_shared<const eng::Animation>(std::move(a));
}

// The strike clips show the blade nodes and end; the end of any sword clip hides them again.
const std::vector<std::shared_ptr<const eng::Animation>>& 剑的动画() {
  static const std::vector<std::shared_ptr<const eng::Animation>> clips = {
      剑招("武器攻击右动画", 0.4, true, false),       剑招("武器攻击左动画", 0.4, true, false),
      剑招("金丹武器攻击右动画", 0.45, true, true),   剑招("金丹武器攻击左动画", 0.45, true, true),
      剑招("元婴化神攻击右动画", 0.5, false, true),   剑招("元婴化神攻击左动画", 0.5, false, true),
      静止("武器待机右动画(元婴化神)"),                静止("武器待机左动画(元婴化神)"),
  };
  return clips;
}

// ---- the strike's answer -----------------------------------------------------------------------------

struct 一击 {
  double 攻击力 = 0;
  eng::Node* 出手者节点 = nullptr;  // handed to take_damage before its first wait, never kept
  eng::Ref<Unit> 出手者;
  std::string 名;  // the victim's name and purse, read before the blow
  int64_t 灵石 = 0;
};

// The wait for one blow's answer; it belongs to the victim (its first parameter).
eng::Task<> 等待答复(eng::Node& 受击者, Damageable& d, 一击 单) {
  const bool 存活 = co_await d.take_damage(单.攻击力, 单.出手者节点);
  if (存活) co_return;
  Unit* u = 单.出手者.get();
  if (!u) co_return;
  u->记下击毁(受击者);
  u->获得机缘();
  u->获得击杀灵石(单.名, 单.灵石);
  u->击毁对象.reset();
  u->击杀收尾();
}

}  // namespace

// ---- the step and the strike -------------------------------------------------------------------------

void 近战层::move(Unit& u, double dt) const {
  if (Node2D* t = u.目标单位.get()) {
    // One stop distance for every target, an enemy or the building of an errand.
    if (u.position.distance_to(t->position) < u.攻击范围) {
      if (u.附近敌人存在) 发射攻击(u);
      u.刹车(dt);
      u.路径.clear();
      u.路径索引 = 0;
      u.更新单位状态(状态组::待机);
    }
  }
  u.沿路径移动(dt);
}

void 近战层::发射攻击(Unit& u) const {
  eng::SceneTree* t = u.tree();
  if (!t) return;
  // Tried every frame in range: the cooldown is tested first and a refused try costs nothing more.
  const double now = t->time();
  if (now < u.下次攻击时间) return;
  Node2D* target = u.目标单位.get();
  if (!target) {
    u.目标单位.reset();
    return;
  }
  auto* d = dynamic_cast<Damageable*>(target);
  // A victim already dying is not struck again, and costs no cooldown.
  if (!d || d->血量 <= 0) return;
  u.下次攻击时间 = now + 攻击间隔;
  u.更新单位状态(状态组::攻击);
  u.攻击目标 = target;
  一击 单{u.攻击力, &u, eng::Ref<Unit>(&u), d->角色名, d->总灵石};
  等待答复(*target, *d, std::move(单));  // runs on by itself, owned by the victim
}

// ---- clips and looks ------------------------------------------------------------------------------------

void 近战层::play_攻击动画(Unit& u) const {
  const auto body = 按朝向(k身体待机, u.当前朝向);
  if (有(u.节点.角色动画, body)) {
    u.节点.角色动画->play(body);
    if (u.节点.角色走路动画) u.节点.角色走路动画->stop();
  }
  auto 出剑 = [&u](const 朝向表& t) {
    const auto clip = 按朝向(t, u.当前朝向);
    if (!有(u.节点.武器动画, clip)) return;
    // The strike look: the resting body, no walking body or feet; the blades are the clip's.
    显隐(u.节点.待机时, true);
    显隐(u.节点.角色移动时, false);
    显隐(u.节点.移动时, false);
    u.节点.武器动画->play(clip);
  };
  // Each realm test stands on its own; the clip started last plays.
  if (u.当前为练气 || u.当前境界 == "筑基") 出剑(k武器攻击);
  if (u.当前境界 == "金丹") 出剑(k金丹攻击);
  if (高境(u)) 出剑(k元婴化神攻击);
}

void 近战层::play_更新武器朝向动画(Unit& u) const {
  const auto clip = 按朝向(k武器待机, u.当前朝向);
  if (!有(u.节点.武器动画, clip)) return;
  u.当待机时可见性();
  u.节点.武器动画->play(高境(u) ? 按朝向(k高境武器待机, u.当前朝向) : clip);
}

void 近战层::武器动画结束(Unit& u) const {
  u.play_更新武器朝向动画();
  if (!设定_.收剑藏刀光) return;
  显隐(u.节点.攻击时, false);
  显隐(u.节点.攻击时刀光2, false);
}

void 近战层::状态切换(Unit& u, 状态组 旧, 状态组 新) const {
  switch (新) {
    case 状态组::移动:
      if (旧 != 状态组::攻击) u.play_移动动画();
      break;
    case 状态组::攻击:
      play_攻击动画(u);
      break;
    case 状态组::待机:
    case 状态组::攻击结束:
      // The strike clip plays out; the state is 待机 (or 攻击结束) all the same.
      if (旧 != 状态组::攻击) {
        u.play_待机动画();
        u.play_更新武器朝向动画();
      }
      break;
    case 状态组::打坐:
      u.play_打坐动画();
      break;
    case 状态组::被击退:
      显隐(u.节点.待机时, true);
      显隐(u.节点.角色移动时, false);
      if (设定_.击退藏刀光) 显隐(u.节点.攻击时, false);
      break;
  }
}

eng::Node2D* 近战层::机缘对象(const Unit& u) const {
  // While a kill is credited: its own victim; else the latest strike's.
  if (Node2D* v = u.击毁对象.get()) return v;
  return u.攻击目标.get();
}

void 近战层::化神突破(Unit& u) const {
  eng::SceneTree* t = u.tree();
  const int64_t r = t ? t->rng().randi_range(0, 1) : 0;
  u.剑光图片 = std::string(r == 0 ? k化神特效1 : k化神特效6);
  // A look the pictures do not know leaves the light its flash.
  const std::optional<武器贴图> 图 = 武器贴图查找 ? 武器贴图查找(u.剑光图片) : std::nullopt;
  if (!u.节点.剑光 || !图) return;
  套上武器贴图(*u.节点.剑光, *图);
}

// ---- the scene -------------------------------------------------------------------------------------------

void 近战层::搭建场景(Unit& u) const {
  // The blades hang under the core's attack node, which stays shown; the first blade takes its place as
  // the node the walking and meditation looks hide.
  auto* 攻击时 = u.节点.攻击时;
  if (!攻击时) return;
  // The blade light beside the sword hand; the upper realms' sword light is the same flash, larger.
  auto* 刀光 = 加图集精灵(*攻击时, "攻击特效", art::blade_light());
  刀光->position = {10, -10};
  刀光->visible = false;
  auto* 刀光2 = 攻击时->make_child<Node2D>("攻击特效2");
  刀光2->position = {10, -10};
  刀光2->visible = false;
  u.节点.剑光 = 加图集精灵(*刀光2, "剑光", art::blade_light());
  u.节点.剑光->scale = {1.6f, 1.6f};
  for (size_t i = 0; i < u.节点.剑光组.size(); ++i)
    u.节点.剑光组[i] = 刀光2->make_child<eng::Sprite2D>("剑光" + std::to_string(i + 1));
  攻击时->visible = true;
  u.节点.攻击时 = 刀光;
  u.节点.攻击时刀光2 = 刀光2;
  if (u.节点.武器动画)
    for (const auto& c : 剑的动画()) u.节点.武器动画->add_animation(c);
}

const 近战层& 剑修近战() {
  static const 近战层 layer;
  return layer;
}

const 近战层& 劫修近战() {
  static const 近战层 layer({.击退藏刀光 = false, .收剑藏刀光 = false});
  return layer;
}

}  // namespace game
