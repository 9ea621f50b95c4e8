// The player's hand on a cultivator: a press on the unit runs the click tool selected in Lan (show
// its details, heal it, mark it with a star, add to its lifespan, open its rename box); its combat
// power with the report to the ranking; and the health stage that the panel turns into icons.
//
// The info tool answers after the click clip: the panel gets the unit as it is when the clip ends,
// while the combat power is the one computed at the press.

#include <string>

#include "engine/control.h"
#include "engine/sprite.h"
#include "engine/tree.h"
#include "game/ui/panels.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"

namespace game {

// ---- the click area ------------------------------------------------------------------------------------

点击框::点击框(eng::NodeName name) : Node2D(std::move(name)) { set_process_input(true); }

void 点击框::input(eng::InputEvent& ev) {
  if (ev.type != eng::InputEvent::Type::MouseButton || !ev.pressed || ev.button != eng::MouseButton::Left) return;
  if (!is_visible_in_tree()) return;
  eng::SceneTree* t = tree();
  const eng::Vec2 world = t->screen_to_world ? t->screen_to_world(ev.position) : ev.position;
  if (!区域.has_point(to_local(world))) return;
  // A control of the interface over the unit (the toolbar, an open panel) takes the press.
  for (eng::Control* c : t->controls())
    if (c->mouse_filter == eng::Control::MouseFilter::Stop && c->is_visible_in_tree() && c->has_point(ev.position))
      return;
  button_down.emit();
}

void Unit::更新点击框(eng::Rect2 r) {
  if (!节点.角色点击框) return;
  const eng::Rect2i& b = art::kCultivatorBody;
  eng::Vec2 lo(float(b.position.x), float(b.position.y)), hi(float(b.position.x + b.size.x), float(b.position.y + b.size.y));
  // The weapon's picture, through the hand that holds it, in the unit's units. Only the nodes' own
  // places are read: a unit is made on a load's helper threads too.
  if (eng::Sprite2D* w = 节点.主武器槽) {
    for (eng::Vec2 corner : {r.position, r.end(), eng::Vec2{r.position.x, r.end().y}, eng::Vec2{r.end().x, r.position.y}}) {
      const eng::Vec2 p = to_local(w->to_global(corner));
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  // One unit of room all round: a walker moves a little between the frame drawn and the press read.
  节点.角色点击框->区域 = eng::Rect2(lo - eng::Vec2{1, 1}, hi - lo + eng::Vec2{2, 2});
}

// ---- the tools -------------------------------------------------------------------------------------------------

namespace {

// The 30 keys the unit info panel reads, built from the unit as it is now.
面板字典 单位信息参数(const Unit& u) {
  面板图像 头像;
  if (auto* s = dynamic_cast<const 皮肤精灵*>(u.get_node(u.档案().头像精灵路径))) 头像 = {s->texture, std::string(s->图集路径)};
  auto 整 = [](auto v) { return 面板值(static_cast<int64_t>(v)); };
  return 面板字典{
      {"hp", 面板值(u.血量)},
      {"attack", 面板值(u.攻击力)},
      {"level", 整(u.修为)},
      {"寿命", 整(u.寿命)},
      {"总灵石", 整(u.总灵石)},
      {"当前瓶颈", 整(u.当前瓶颈)},
      {"武器", 整(u.武器攻击力值)},
      {"法袍", 整(u.法袍防御值)},
      {"法靴", 整(u.法靴防御值)},
      {"戒指", 整(u.戒指血量加成)},
      {"单位战力", 面板值(u.单位战斗力)},
      {"饰品", 面板值(u.当前饰品)},
      {"角色名", 面板值(u.角色名)},
      {"当前境界", 面板值(u.当前境界)},
      {"职位", 面板值(u.目前职位)},
      {"性格", 面板值(u.性格)},
      {"道号", 面板值(u.角色道号)},
      {"道心", 面板值(u.道心)},
      {"正在行为", 面板值(u.正在行为)},
      {"当前门派", 面板值(u.当前门派)},
      {"血量百分比", 整(u.血量百分比)},
      {"角色头像", 面板值(头像)},
      {"角色矩形", 面板值(u.裁剪区域)},
      {"当前武器名称", 面板值(u.当前武器名称)},
      {"法袍槽", 面板值(u.法袍槽)},
      {"法靴槽", 面板值(u.法靴槽)},
      {"戒指槽", 面板值(u.戒指槽)},
      {"选中物品", 面板值(u.选中物品)},
      {"单位灵根", 面板值(u.单位灵根)},
      {"寿命上限", 整(u.寿命上限)},
  };
}

// The info tool's wait for the click clip; it belongs to the unit, and goes with it.
eng::Task<> 显示单位信息(Unit& u) {
  eng::AnimationPlayer* clip = u.节点.角色点击动画;
  if (!clip) co_return;
  clip->play("角色点击");
  const std::string ended = co_await eng::on_signal(clip->animation_finished);
  if (ended != "角色点击") co_return;
  auto* panel = dynamic_cast<单位信息接收者*>(u.tree()->first_in_group("单位信息节点"));
  if (!panel) co_return;
  panel->接收单位参数(单位信息参数(u));
  panel->接收单位经历(u.日志记录数组);
}

}  // namespace

void Unit::_on_角色点击框_button_down() {
  const Lan& l = lan();
  if (l.选中单位信息) {
    战斗力计算();
    显示单位信息(*this);
  } else if (l.选中恢复生命) {
    恢复生命();
    if (节点.单位突破动画) 节点.单位突破动画->play("回血");
    播放高兴表情动画();
    添加日志("天道赐福，生机涌现。伤势痊愈，气血充盈如初。");
  } else if (l.选中显示星标) {
    显示星标 = !显示星标;
    初始化星标();
    添加日志("冥冥中感到受天道垂青");
  } else if (l.选中增加寿命) {
    if (增加寿命次数 < 3) {
      if (节点.单位突破动画) 节点.单位突破动画->play("增寿");
      寿命上限 += 20;
      添加日志("功德圆满，天道感应。赐下寿元二十载，仙路可期。");
      增加寿命次数 += 1;
    } else {
      添加日志("三度增寿，机缘已尽，天命如此..");
    }
  } else if (l.选中更改姓名) {
    if (改名输入框* box = 节点.输入框) {
      box->visible = !box->visible;
      if (box->visible) box->获得焦点();
      else box->释放焦点();
    }
  }
}

// ---- combat power and the health stage ---------------------------------------------------------------------

void Unit::战斗力计算() {
  单位战斗力 = 攻击力 + 血量 + 资质;
  eng::SceneTree* t = tree();
  if (!t) return;
  if (auto* sink = dynamic_cast<排行接收者*>(t->first_in_group("UI信息")))
    sink->接收单位信息数组(角色名, 当前门派, 单位战斗力);
}

void Unit::检查血量阶段() {
  const double p = 最大血量 > 0 ? 血量 / 最大血量 * 100 : 0;
  血量百分比 = p >= 80 ? 80 : p >= 60 ? 60 : p >= 40 ? 40 : p >= 20 ? 20 : 10;
}

}  // namespace game
