#include "game/assembly/spawner.h"

#include <algorithm>

#include "art/sounds.h"
#include "engine/animation.h"
#include "engine/control.h"
#include "engine/scene_archive.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "game/combat/pickups.h"
#include "game/sects/main_building.h"
#include "game/units/cultivator.h"
#include "game/monsters/birds.h"
#include "game/monsters/nest.h"
#include "game/world/lan.h"
#include "game/assembly/save_load.h"

namespace game {

using eng::Vec2;

// ---- 1. the spawn table ------------------------------------------------------------------------------

namespace {

// 17 and 29 drop the tribulation cloud and the gale of the hazards' tab; 18 is the beast nest of the
// nest tool; 19 the foundation pill; 30 to 33 place 燃火妖尊, 磐岗巨灵, 三昧妖神 and the crab's variant
// 炎钳魔; 37 is the demonic school's first member, who founds factions six to eight.
constexpr 生成条目 k生成表[] = {
    {0, "近战剑修02", {"已完成人物/02号人物/黄色/02号人物(黄色)"}},
    {1, "远程法修03", {"已完成人物/02号人物/03号远程法修"}},
    {2, "范围法修01", {"已完成人物/02号人物/01号范围法修"}},
    {7, "怪物01", {"已完成人物/怪物单位/怪物01"}},
    {8, "怪物02", {"已完成人物/怪物单位/怪物02"}},
    {9, "怪物03", {"已完成人物/怪物单位/怪物03"}},
    {10, "火焰", {"一次性伤害场景/火焰"}},
    {11, "毒雾", {"一次性伤害场景/毒雾"}},
    {12, "旱雷", {"一次性伤害场景/旱雷"}},
    {13, "阴雷子", {"一次性伤害场景/阴雷子"}},
    {14, "鬼火", {"一次性伤害场景/鬼火"}},
    {15, "炸弹场景", {"一次性伤害场景/炸弹"}},
    {16, "灵石宝箱场景", {"已完成人物/杂项单位/灵石宝箱"}},
    {17, "劫云", {"一次性伤害场景/劫云"}},
    {18, "兽巢", {k兽巢预制}},
    {19, "筑基丹场景", {k筑基丹预制}},
    {20, "聚气丹场景", {"已完成人物/杂项单位/聚气丹"}},
    {21, "破阶丹场景", {"已完成人物/杂项单位/破阶丹"}},
    {22, "陨铁场景", {"已完成人物/杂项单位/天外陨铁"}},
    {23, "生生造化功场景", {"已完成人物/杂项单位/生生造化功"}},
    {24, "万象金身场景", {"已完成人物/杂项单位/万象金身"}},
    {25, "流光遁术场景", {"已完成人物/杂项单位/流光遁术"}},
    {26, "洗髓经场景", {"已完成人物/杂项单位/洗髓经"}},
    {27, "庚金矿场景", {"已完成人物/杂项单位/庚金矿"}},
    {28, "玄铁矿场景", {"已完成人物/杂项单位/玄铁矿"}},
    {29, "罡风场景", {"一次性伤害场景/新罡风"}},
    {30, "怪物04", {"已完成人物/怪物单位/怪物04"}},
    {31, "怪物05", {"已完成人物/怪物单位/怪物06"}},
    {32, "怪物06", {"已完成人物/怪物单位/怪物05"}},
    {33, "怪物07", {"已完成人物/怪物单位/怪物02待定"}},
    {34, "近战劫修数组", {"已完成人物/02号人物/黄色/04号近战劫修", "已完成人物/02号人物/04_02号近战劫修"}, 2},
    {35, "范围劫修数组", {"已完成人物/02号人物/05号范围劫修", "已完成人物/02号人物/05_02号范围劫修"}, 2},
    {36, "远程邪修数组", {"已完成人物/02号人物/06号远程邪修", "已完成人物/02号人物/06_02号远程邪修"}, 2},
    {37, "远程魔修07", {"已完成人物/02号人物/07号远程魔修"}},
    {38, "天降灵宝场景", {"已完成人物/杂项单位/天降灵宝场景"}},
};

// The empty marker, for worlds saved while entries still placed it.
class 占位节点 : public eng::Node2D {
 public:
  占位节点() : eng::Node2D("空") {}
};

template <class T>
T* 找(eng::Node* root, std::string_view name) {
  return root ? dynamic_cast<T*>(root->find_child(name)) : nullptr;
}

}  // namespace

std::span<const 生成条目> group_map() { return k生成表; }

const 生成条目* 查找生成条目(int 键) {
  for (const 生成条目& e : k生成表)
    if (e.键 == 键) return &e;
  return nullptr;
}

bool 可放置预制体(std::string_view 预制键) {
  return 预制键 != k空预制体 && eng::PrefabRegistry::instance().has(预制键);
}

void 注册生成器预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  if (!reg.has(k空预制体)) reg.add(std::string(k空预制体), [] { return std::make_unique<占位节点>(); });
  注册主建筑预制体();
  注册拾取物预制体();  // the chest and the gifts of the toolbar, and the building chest fallen halls drop
}

单位根节点* 当前单位根节点() {
  auto* t = eng::SceneTree::current();
  if (!t) return nullptr;
  for (eng::Node* n : t->members("单位根节点"))
    if (auto* s = dynamic_cast<单位根节点*>(n)) return s;
  return nullptr;
}

// ---- 2. the spawner ----------------------------------------------------------------------------------

单位根节点::单位根节点() : eng::Node2D("单位根节点") {
  add_to_group("单位根节点");
  auto* watch = make_child<eng::Timer>("检测势力存在", k检测势力存在周期, false, true);
  watch->timeout.connect(this, [this] { _on_检测势力存在_timeout(); });
}

void 单位根节点::saved_fields(eng::FieldArchive& ar) {
  for (size_t i = 0; i < 8; ++i) ar.field(std::string(势力数字[i]) + "号势力已选择", 势力已选择[i]);
  ar.map("势力单位类型限制", 势力单位类型限制, 64);  // one entry per faction
  // Each entry is a faction's founder: the faction by its name (the watch erases it by that name, so
  // any other would stay for good) and the spawn key the founder was placed with.
  bool founders_known = true;
  for (const auto& entry : 势力单位类型限制) {
    const std::string& 势力 = entry.first;
    const bool named = std::any_of(势力数字.begin(), 势力数字.end(),
                                   [&](std::string_view n) { return 势力 == std::string(n) + "号势力"; });
    founders_known = founders_known && named && 查找条目(entry.second) != nullptr;
  }
  ar.require(founders_known, "势力单位类型限制");
}

void 单位根节点::ready() {
  set_process_input(true);
  // A new world gets its first flock; a loaded one keeps the birds it saved and adds none.
  auto* scene = dynamic_cast<主场景*>(parent());
  if (!scene || !scene->已初始化) 生成飞鸟(k飞鸟预制体, 6);
  生成小虫(k小虫数量);
}

void 单位根节点::生成小虫(int 数量) {
  // A few insects wander the ground of every world started, new or loaded; they are scenery and not
  // saved, so a load brings its own and never piles them up.
  eng::Random& rng = tree()->rng();
  for (int i = 0; i < 数量; ++i) {
    auto bug = eng::instantiate(k小虫预制体);
    auto* b = dynamic_cast<eng::Node2D*>(bug.get());
    if (!b) return;
    b->position = {static_cast<float>(rng.randf_range(-650, 3134)), static_cast<float>(rng.randf_range(-1046, 1046))};
    add_child_node(std::move(bug));
  }
}

void 单位根节点::_on_飞鸟定时_timeout() { 生成飞鸟(k飞鸟预制体, 1); }

eng::Node* 单位根节点::界面层() const {
  if (parent())
    if (eng::Node* ui = parent()->get_node("UI")) return ui;
  eng::SceneTree* t = tree();
  return t ? t->first_in_group("UI信息") : nullptr;
}

// ---- presses -----------------------------------------------------------------------------------------

void 单位根节点::input(eng::InputEvent& ev) {
  // Any pointer button, the wheel's notches included; taps arrive as presses of the left button.
  if (ev.type != eng::InputEvent::Type::MouseButton || !ev.pressed) return;
  eng::SceneTree* t = tree();
  const Vec2 world = t && t->screen_to_world ? t->screen_to_world(ev.position) : ev.position;
  处理按下(ev.position, world);  // the press goes on to the camera and the brush as well
}

bool 单位根节点::在界面区域内(Vec2 屏幕点) const {
  eng::Node* ui = 界面层();
  for (const char* name : {"UI区域", "关闭所有按钮"})
    if (auto* c = 找<eng::Control>(ui, name); c && c->global_rect().has_point(屏幕点)) return true;
  return false;
}

void 单位根节点::处理按下(Vec2 屏幕点, Vec2 世界点) {
  if (在界面区域内(屏幕点)) return;
  Lan& lan = game::lan();
  // The toolbar keeps at most one of these on, so one press places at most one object.
  if (lan.生成数字 && lan.生成单位) 生成单位(*lan.生成数字, 世界点);
  if (lan.生成数字 && lan.生成怪物单位) 生成怪物单位(*lan.生成数字, 世界点);
  if (lan.生成数字 && lan.生成一次性伤害) 生成一次性伤害(*lan.生成数字, 世界点);
  if (lan.选中兽巢) 生成兽巢(世界点);
}

const 生成条目* 单位根节点::查找条目(int 键) const {
  for (const 生成条目& e : 生成表)
    if (e.键 == 键) return &e;
  return nullptr;
}

// ---- placing -----------------------------------------------------------------------------------------

eng::Node* 单位根节点::放置(std::unique_ptr<eng::Node> n, Vec2 位置) {
  if (!n) return nullptr;
  if (auto* n2 = dynamic_cast<eng::Node2D*>(n.get())) n2->position = 位置;
  eng::Node* placed = add_child_node(std::move(n));
  placed->set_mark(eng::kDynamicMark, 1);
  计入本帧(placed);
  return placed;
}

void 单位根节点::计入本帧(eng::Node* placed) {
  if (存档计数帧_ == (tree() ? tree()->frame() : -1)) ++存档计数_[placed->prefab_key()];
}

size_t 单位根节点::兽巢数() {
  std::erase_if(未入组兽巢_, [](const eng::Ref<eng::Node>& r) {
    eng::Node* n = r.get();
    return !n || n->is_queued_for_deletion() || n->is_in_group("兽巢");
  });
  return tree()->group_size("兽巢") + 未入组兽巢_.size();
}

bool 单位根节点::存档容得下(std::string_view 预制键) {
  eng::SceneTree* t = tree();
  const int64_t frame = t ? t->frame() : -1;
  if (存档计数帧_ != frame || !t) {
    存档计数_.clear();
    eng::Node* scene = t ? t->first_in_group("主场景") : nullptr;
    for (const auto& [prefab, n] : eng::count_packed(scene ? *scene : *this)) 存档计数_.emplace(prefab, n);
    存档计数帧_ = frame;
  }
  std::map<std::string_view, size_t> counts;
  for (const auto& [prefab, n] : 存档计数_) counts.emplace(prefab, n);
  ++counts[预制键];
  if (存档数量超限(counts, true).empty()) return true;
  播放提示词("当前世界生灵过多...");
  return false;
}

std::string_view 单位根节点::选取预制键(int 键) {
  const 生成条目* e = 查找条目(键);
  if (!e) return {};
  const std::string_view 预制键 = e->预制体[e->数量 > 1 ? tree()->rng().pick(size_t(e->数量)) : 0];
  if (可放置预制体(预制键)) return 预制键;
  播放提示词(k敬请期待);
  return {};
}

void 单位根节点::生成怪物单位(int group, Vec2 生成位置) {
  Lan& lan = game::lan();
  if (!lan.is_in_map(生成位置)) {
    播放提示词("当前位置超出边界");
    return;
  }
  if (int(tree()->group_size("全局单位")) > lan.全局怪物数量限制) {
    播放提示词("当前世界生灵过多...");
    return;
  }
  const std::string_view 预制键 = 选取预制键(group);
  if (预制键.empty() || !存档容得下(预制键)) return;
  // No group from here: monsters and outlaws join their own in their start-up, gifts carry theirs.
  eng::Node* placed = 放置(eng::instantiate(预制键), 生成位置);
  // Monsters and outlaws count in; chests, pills and the other gifts are things, not living ones.
  if (auto* d = dynamic_cast<Damageable*>(placed); d && d->计入全局单位数量()) lan.当前全局单位数量 += 1;
}

void 单位根节点::生成一次性伤害(int group, Vec2 生成位置) {
  if (!game::lan().is_in_map(生成位置)) {
    播放提示词("当前位置超出边界");
    return;
  }
  const std::string_view 预制键 = 选取预制键(group);
  if (预制键.empty() || !存档容得下(预制键)) return;
  放置(eng::instantiate(预制键), 生成位置);
}

void 单位根节点::生成兽巢(Vec2 position) {
  Lan& lan = game::lan();
  eng::SceneTree* t = tree();
  if (!可放置预制体(k兽巢预制)) {
    播放提示词(k敬请期待);
    return;
  }
  if (兽巢数() >= k兽巢上限) {
    播放提示词("当前世界生灵过多...");
    return;
  }
  if (!存档容得下(k兽巢预制)) return;
  for (eng::Node* b : t->members("全部建筑"))
    if (auto* b2 = dynamic_cast<eng::Node2D*>(b); b2 && b2->global_position().distance_to(position) <= 20.f) {
      播放提示词("距离宗门势力太近");
      return;
    }
  const eng::TileMapLayer* wall = lan.墙体图层.get();
  const eng::TileGrid plain(16);
  const eng::Vec2i cell = (wall ? wall->grid : plain).local_to_map(position);
  if (lan.has_wall(cell) || !lan.is_in_map(position) || lan.is_too_close_to_decorations(cell, 1)) {
    播放提示词("当前位置有障碍");
    return;
  }
  auto nest = eng::instantiate(k兽巢预制);
  if (!nest) return;
  eng::Node* placed = add_child_node(std::move(nest));
  placed->set_mark(eng::kDynamicMark, 1);
  if (auto* n2 = dynamic_cast<eng::Node2D*>(placed)) n2->position = position;
  未入组兽巢_.emplace_back(placed);
  计入本帧(placed);
}

void 单位根节点::生成飞鸟(std::string_view 场景, int 数量) {
  eng::Random& rng = tree()->rng();
  for (int i = 0; i < 数量; ++i) {
    auto bird = eng::instantiate(场景);
    if (!bird) return;
    auto* b = dynamic_cast<eng::Node2D*>(bird.get());
    int 方向 = 1;
    // The start line and direction are set before the bird enters: it reads them in its start-up.
    if (rng.randf() < 0.5) {
      if (b) b->position = {-512.f, static_cast<float>(rng.randf_range(-1008, 1008))};
    } else {
      if (b) b->position = {3328.f, static_cast<float>(rng.randf_range(-1065, 1065))};
      方向 = -1;
    }
    if (auto* f = dynamic_cast<飞鸟*>(bird.get())) f->移动方向 = 方向;
    bird->set_mark(eng::kDynamicMark, 1);
    add_child_node(std::move(bird));
  }
}

// ---- the faction watch -------------------------------------------------------------------------------

void 单位根节点::检测势力消亡() {
  eng::SceneTree* t = tree();
  for (size_t i = 0; i < 8; ++i) {
    if (t->group_size(势力身份表[i].主建筑组) != 0) continue;
    势力已选择[i] = true;
    势力单位类型限制.erase(std::string(势力数字[i]) + "号势力");
  }
}

// ---- hint word, hint box, refusal sound -------------------------------------------------------------

void 单位根节点::播放提示词(std::string_view 提示词) {
  最近提示词 = std::string(提示词);
  eng::Node* ui = 界面层();
  if (!ui) return;
  if (auto* l = dynamic_cast<eng::Label*>(ui->get_node("按钮信息提示/按钮信息词/按钮信息词标签"))) l->text = 最近提示词;
  // A word already on show runs on with the new text.
  if (auto* p = dynamic_cast<eng::AnimationPlayer*>(ui->get_node("按钮信息提示/按钮信息提示动画"));
      p && p->has_animation("显示按钮信息词动画"))
    p->play("显示按钮信息词动画");
}

void 单位根节点::显示提示框(std::string_view 句子) {
  最近提示框 = std::string(句子);
  eng::Node* ui = 界面层();
  if (auto* l = 找<eng::Label>(ui, "按钮信息提示标签")) l->text = 最近提示框;
  else if (auto* r = 找<eng::RichTextLabel>(ui, "按钮信息提示标签")) r->set_text(最近提示框);
  if (auto* p = 找<eng::AnimationPlayer>(ui, "按钮信息提示动画"); p && p->has_animation("显示按钮信息提示"))
    p->play("显示按钮信息提示");
}

void 单位根节点::播放禁止音效() {
  ++禁止放置次数;
  eng::audio().play(art::sound(art::kSoundRefuse), eng::Bus::Effects);
}

}  // namespace game
