// The monster's scene and clips, its start-up (new and reloaded), its saved record, its four timers,
// the click tools, the life log and the end of a monster saved on its way out.

#include "game/monsters/monster.h"

#include <cmath>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/area.h"
#include "engine/archive.h"
#include "engine/parallel.h"
#include "engine/sprite.h"
#include "engine/tree.h"
#include "game/sects/main_building.h"
#include "game/world/text.h"
#include "game/world/textures.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"

namespace game {

using eng::Animation;
using eng::AnimationPlayer;
using eng::Color;
using eng::Node;
using eng::Node2D;
using eng::Sprite2D;
using eng::Track;
using eng::Vec2;

std::string_view 怪物境界名(怪物境界 r) {
  static constexpr std::array<std::string_view, 6> names = {"练气", "筑基", "金丹", "元婴", "化神", "渡劫"};
  return names[static_cast<size_t>(r)];
}

namespace {

using Clip = std::shared_ptr<const Animation>;

// ---- clips -------------------------------------------------------------------------------------------
// Shared by every monster of a kind's look; their tracks name the sprites by path below the monster.

constexpr const char* k移动图 = "角色图包/角色移动时/身体";
constexpr const char* k待机图 = "角色图包/待机时/身体";
constexpr const char* k刀光图 = "角色图包/装备及攻击时/刀光";

// The frames of a sheet on one sprite, mirrored for the left-facing clips; `sets` are shown at the
// start (the first) and hidden (the rest), `restore` shown again and `hide_at_end` hidden at the end.
Clip 姿势片段(std::string name, std::string sprite, const art::SpriteSheet& sheet, bool left,
              std::vector<std::string> show, std::vector<std::string> hide, bool loop) {
  Animation a;
  a.name = std::move(name);
  a.loop = loop;
  a.length = 图集时长(sheet);
  a.tracks.push_back(图集帧轨道(sprite, sheet, a.length));
  a.tracks.push_back(Track::look_property<bool, Sprite2D>(
      sprite, [](Sprite2D& sp, bool f) { sp.flip_h = f; }, {{0.0, left}}, eng::Interp::Step));
  for (auto& s : show) a.tracks.push_back(Track::visible(s, {{0.0, true}}));
  for (auto& s : hide) a.tracks.push_back(Track::visible(s, {{0.0, false}}));
  return std::make_shared<const Animation>(std::move(a));
}

Clip 效果片段(std::string name, std::string target, std::string sprite, const art::SpriteSheet& sheet) {
  Animation a;
  a.name = std::move(name);
  a.length = 图集时长(sheet);
  a.tracks.push_back(图集帧轨道(sprite, sheet, a.length));
  a.tracks.push_back(Track::visible(target, {{0.0, true}, {a.length, false}}));
  a.tracks.push_back(Track::visible(sprite, {{0.0, true}}));
  return std::make_shared<const Animation>(std::move(a));
}

Clip 空片段(std::string name, double length) {
  Animation a;
  a.name = std::move(name);
  a.length = length;
  return std::make_shared<const Animation>(std::move(a));
}

struct 怪物片段表 {
  std::vector<Clip> 角色动画, 武器动画, 单位突破动画, 单位死亡动画, 角色点击动画, 单位提升修为动画, 角色走路动画;
};
// Each player's clips as one list that every monster of the look shares.
using 片段库 = std::shared_ptr<const eng::AnimationLibrary>;
struct 怪物动画库 {
  片段库 角色动画, 武器动画, 单位突破动画, 单位死亡动画, 角色点击动画, 单位提升修为动画, 角色走路动画;
};

// `怪物攻击` names the bat's attack sprite (the others: `攻击时`); a bat's clips leave its sets to its
// code, the others' clips show the set they play.
const 怪物动画库& 动画库(art::Monster look, bool bat) {
  static std::map<std::pair<int, bool>, 怪物动画库> cache;
  static std::recursive_mutex lock;  // monsters made on several threads at once (a world loaded) come here too
  eng::LockOnSharedThread hold(lock);
  auto key = std::make_pair(int(look), bat);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  怪物片段表 l;
  const auto& walk = art::monster_sheet(look, art::MonsterClip::Walk);
  const auto& idle = art::monster_sheet(look, art::MonsterClip::Idle);
  const auto& hit = art::monster_sheet(look, art::MonsterClip::Attack);
  const std::string walk_set = "角色图包/角色移动时", idle_set = "角色图包/待机时";
  const std::string attack_set = bat ? "角色图包/怪物攻击" : "角色图包/攻击时";
  const std::string attack_sprite = attack_set + "/身体";
  for (bool left : {false, true}) {
    const std::string side = left ? "左" : "右";
    if (bat) {
      l.角色动画.push_back(姿势片段("角色身体移动" + side, k移动图, walk, left, {}, {}, true));
      l.角色动画.push_back(姿势片段("角色待机" + side, k待机图, idle, left, {}, {}, true));
      // The attack shows its own picture in place of the hovering body, and gives the body back.
      Animation a;
      a.name = "怪物攻击" + side + "动画";
      a.length = 图集时长(hit);
      a.tracks.push_back(图集帧轨道(attack_sprite, hit, a.length));
      a.tracks.push_back(Track::look_property<bool, Sprite2D>(
          attack_sprite, [](Sprite2D& sp, bool f) { sp.flip_h = f; }, {{0.0, left}}, eng::Interp::Step));
      a.tracks.push_back(Track::visible(attack_set, {{0.0, true}, {a.length, false}}));
      a.tracks.push_back(Track::visible(walk_set, {{0.0, false}, {a.length, true}}));
      l.武器动画.push_back(std::make_shared<const Animation>(std::move(a)));
    } else {
      l.角色动画.push_back(
          姿势片段("角色身体移动" + side, k移动图, walk, left, {walk_set}, {idle_set, attack_set}, true));
      l.角色动画.push_back(姿势片段("角色待机" + side, k待机图, idle, left, {idle_set}, {walk_set, attack_set}, true));
      l.角色动画.push_back(
          姿势片段("角色攻击" + side, attack_sprite, hit, left, {attack_set}, {walk_set, idle_set}, false));
      l.武器动画.push_back(姿势片段("武器攻击" + side + "动画", k刀光图, art::blade_light(), left,
                                    {"角色图包/装备及攻击时"}, {}, false));
    }
  }
  l.角色走路动画 = {空片段("走路动画右", 0.6), 空片段("走路动画左", 0.6)};
  const std::string pack = "角色图包/";
  l.单位突破动画 = {
      效果片段("单位突破境界", pack + "单位突破图包", pack + "单位突破图包/突破", art::effect(art::Effect::Breakthrough)),
      效果片段("单位突破境界(金丹以上)", pack + "单位突破图包", pack + "单位突破图包/突破高阶",
               art::effect(art::Effect::BreakthroughHigh)),
      效果片段("回血", pack + "单位回血图包", pack + "单位回血图包/回血", art::effect(art::Effect::Heal))};
  {
    Animation a;
    a.name = "单位死亡";
    a.length = 0.8;
    a.tracks.push_back(Track::modulate("角色图包", {{0.0, Color{1, 1, 1, 1}}, {0.8, Color{1, 1, 1, 0}}}));
    l.单位死亡动画 = {std::make_shared<const Animation>(std::move(a))};
  }
  l.角色点击动画 = {空片段("角色点击", 0.3)};
  l.单位提升修为动画 = {效果片段("放置单位", pack + "单位提升修为图包", pack + "单位提升修为图包/放置",
                                 art::effect(art::Effect::Placement))};
  auto 库 = [](std::vector<Clip>& clips) { return eng::AnimationLibrary::make(std::move(clips)); };
  怪物动画库 libs{库(l.角色动画),     库(l.武器动画),         库(l.单位突破动画), 库(l.单位死亡动画),
                  库(l.角色点击动画), 库(l.单位提升修为动画), 库(l.角色走路动画)};
  return cache.emplace(key, std::move(libs)).first->second;
}

// The monster's timers. Periods are a little different per monster (UnitBase::错开启动).
constexpr 计时器设定 k确认组{"确认组", 3.0, false};
constexpr 计时器设定 k随机行为{"随机行为", 5.0, false};
constexpr 计时器设定 k寿命消耗{"寿命消耗", 10.0, false};  // one year of a monster's life
constexpr 计时器设定 k初始化属性{"初始化属性", 2.0, true};

}  // namespace

// ---- the scene --------------------------------------------------------------------------------------

怪物单位::怪物单位(const 怪物档案& 档案) : UnitBase(std::string(档案.名称)), 档案_(&档案) {
  物种组_ = eng::intern_group(档案.物种组);
  角色名 = std::string(档案.名称);
  当前境界 = std::string(怪物境界名(档案.境界));
  当前为练气 = 档案.境界 == 怪物境界::练气;
  已突破[static_cast<size_t>(档案.境界)] = 档案.境界 != 怪物境界::练气;
  血量 = 最大血量 = 档案.血量;
  攻击力 = 档案.攻击力;
  攻击范围 = 档案.攻击范围;
  搜索半径 = 250;
  修为 = 档案.修为;
  总灵石 = 档案.总灵石;
  寿命 = 档案.寿命;
  寿命上限 = 档案.寿命上限;
  武器路径 = std::string(档案.武器路径);
  击退距离 = 档案.击退距离;
  击退设被击退 = 档案.击退设状态;
  步进阈值 = 档案.步进阈值;
  碰撞检测间隔 = 8;
  scale = {档案.初始缩放, 档案.初始缩放};
  搭建场景();
}

怪物单位::~怪物单位() = default;

void 怪物单位::搭建场景() {
  const bool bat = 档案_->攻击 == &怪物飞弹形式();
  const 怪物动画库& lib = 动画库(档案_->外观, bat);
  const art::SpriteSheet& walk = art::monster_sheet(档案_->外观, art::MonsterClip::Walk);

  // What bolts and blasts find: the body directly under the root.
  make_child<eng::CollisionBody>("碰撞体")->shape = eng::Shape2D::circle(static_cast<float>(walk.frame_w) * 0.2f);
  节点.角色点击框 = add_child(std::make_unique<点击框>("角色点击框"));
  节点.角色点击框->区域 = eng::Rect2(-float(walk.frame_w) * 0.4f, -float(walk.origin.y), float(walk.frame_w) * 0.8f,
                                  float(walk.origin.y) + 3);
  节点.角色点击框->button_down.connect(this, [this] { _on_角色点击框_button_down(); });

  节点.角色动画 = 加播放器(*this, "角色动画", lib.角色动画);
  节点.角色走路动画 = 加播放器(*this, "角色走路动画", lib.角色走路动画);
  节点.武器动画 = 加播放器(*this, "武器动画", lib.武器动画);
  节点.单位突破动画 = 加播放器(*this, "单位突破动画", lib.单位突破动画);
  节点.单位死亡动画 = 加播放器(*this, "单位死亡动画", lib.单位死亡动画);
  节点.角色点击动画 = 加播放器(*this, "角色点击动画", lib.角色点击动画);
  节点.单位提升修为动画 = 加播放器(*this, "单位提升修为动画", lib.单位提升修为动画);
  节点.角色动画->animation_finished.connect(this, [this](std::string n) { 攻击形式().身体片段结束(*this, n); });

  auto* pack = make_child<Node2D>("角色图包");
  节点.角色图包 = pack;
  auto* shadow = pack->make_child<Sprite2D>("角色阴影");
  shadow->texture = 贴图(art::unit_shadow().image);
  节点.角色阴影 = shadow;
  auto set = [&](const char* name, const art::SpriteSheet& sheet) {
    auto* n = pack->make_child<Node2D>(name);
    加图集精灵(*n, "身体", sheet);
    return n;
  };
  节点.角色移动时 = set("角色移动时", walk);
  节点.待机时 = set("待机时", art::monster_sheet(档案_->外观, art::MonsterClip::Idle));
  节点.攻击时 = set(bat ? "怪物攻击" : "攻击时", art::monster_sheet(档案_->外观, art::MonsterClip::Attack));
  {
    auto* n = pack->make_child<Node2D>("装备及攻击时");
    auto* s = 加图集精灵(*n, "刀光", art::blade_light());
    s->position = {float(walk.frame_w) * 0.3f, -float(walk.origin.y) * 0.4f};
    节点.装备及攻击时 = n;
  }
  节点.星标 = pack->make_child<Sprite2D>("星标");
  static_cast<Sprite2D*>(节点.星标)->texture = 贴图(art::star_mark().image);
  static_cast<Sprite2D*>(节点.星标)->position = {0, -float(walk.origin.y) - 6};
  auto effect = [&](const char* name, std::initializer_list<std::pair<const char*, art::Effect>> sprites) {
    auto* n = pack->make_child<Node2D>(name);
    for (auto& [child, e] : sprites) 加图集精灵(*n, child, art::effect(e));
    return n;
  };
  节点.单位提升修为图包 = effect("单位提升修为图包", {{"放置", art::Effect::Placement}});
  节点.单位突破图包 = effect("单位突破图包", {{"突破", art::Effect::Breakthrough}, {"突破高阶", art::Effect::BreakthroughHigh}});
  节点.单位回血图包 = effect("单位回血图包", {{"回血", art::Effect::Heal}});
  节点.级别标签 = pack->add_child(std::make_unique<世界文字>("级别标签", "", 7));
  节点.级别标签->position = {0, -float(walk.origin.y) - 4};
  auto* sounds = pack->make_child<Node>("单位音效");
  节点.人物受击音效 = sounds->make_child<Node>("人物受击音效");

  接上部件(节点);
  节点.确认组 = 加计时器(k确认组, [this] { _on_确认组_timeout(); });
  节点.随机行为 = 加计时器(k随机行为, [this] { _on_随机行为_timeout(); });
  节点.寿命消耗 = 加计时器(k寿命消耗, [this] { _on_寿命消耗_timeout(); });
  节点.初始化属性 = 加计时器(k初始化属性, [this] { _on_初始化属性_timeout(); });
}

std::string_view 怪物单位::按朝向(std::string_view 右, std::string_view 左, int 朝向) {
  return 朝向 == 1 || 朝向 == 2 ? 左 : 右;
}

bool 怪物单位::播放(AnimationPlayer* p, std::string_view clip) {
  if (!p || !p->has_animation(clip)) return false;
  p->play(clip);
  return true;
}

void 怪物单位::当移动时可见性() {
  节点.角色移动时->show();
  节点.角色阴影->show();
  节点.攻击时->hide();
}

std::string 怪物单位::标签文本() const { return 档案_->标签带级 ? 当前境界 + "级" : 当前境界; }

// ---- start-up ----------------------------------------------------------------------------------------

void 怪物单位::ready() {
  错开启动({节点.确认组, 节点.随机行为, 节点.寿命消耗});
  启动流程();
}

void 怪物单位::加入分组() {
  add_to_group(物种组_);
  add_to_group("全局敌人");
  add_to_group("全局单位");
}

void 怪物单位::装载武器() {
  // A save's prefab path is taken only when it is one of the kind's own attacks.
  const std::string_view own = 档案_->武器路径;
  const std::string_view later = 档案_->突破 ? 档案_->突破->新武器 : std::string_view{};
  if (武器路径 != own && (later.empty() || 武器路径 != later)) {
    const bool broke = 档案_->突破 && 已突破[static_cast<size_t>(档案_->突破->新境界)];
    武器路径 = std::string(broke && !later.empty() ? later : own);
  }
  武器槽 = nullptr;
  if (!武器路径.empty() && eng::PrefabRegistry::instance().has(武器路径))
    武器槽 = [key = 武器路径] { return eng::instantiate(key); };
}

eng::Task<> 怪物单位::启动流程() {
  eng::SceneTree* t = tree();
  场景根节点 = t->first_in_group("主场景");
  const bool 重载 = 已初始化;
  if (重载 && 离世 != 离世状态::在世) {
    co_await 完成离世();
    co_return;
  }
  if (重载) {
    加入分组();
    进入网格();
    modulate = Color{1, 1, 1, 1};
  } else {
    随机寿命();
  }
  更新碰撞矩形();
  导航地图 = 单位导航地图();
  装载武器();
  攻击形式().启动可见性(*this);
  播放(节点.角色动画, "角色身体移动右");
  下次路径更新时间 = t->rng().randf() * 路径更新间隔;
  for (eng::CanvasItem* n : {节点.星标, 节点.单位提升修为图包, 节点.单位突破图包, 节点.单位回血图包, 节点.装备及攻击时,
                             static_cast<eng::CanvasItem*>(节点.级别标签)})
    n->hide();
  节点.级别标签->text = 标签文本();
  初始化星标();
  节点.单位提升修为动画->play("放置单位");
  if (!重载) {
    加入分组();
    进入网格();
  }
  if (档案_->先登记细节) 登记细节();
  co_await 播放并等待(节点.单位提升修为动画, "放置单位");
  漫游();
  if (!档案_->先登记细节) 登记细节();
  已初始化 = true;
}

eng::Task<> 怪物单位::完成离世() {
  // A monster saved on its way out goes on out: not in the grid, not counted out again; one dying of
  // age keeps its groups until it is gone.
  if (离世 == 离世状态::寿终 || !档案_->阵亡离组) 加入分组();
  已计出 = true;
  co_await 等待死亡动画();
  queue_free();
}

void 怪物单位::随机寿命() {
  寿命上限 = static_cast<int>(tree()->rng().randi_range(档案_->随机寿命下限, 档案_->随机寿命上限));
}

// ---- the saved record ----------------------------------------------------------------------------------

void 怪物单位::saved_fields(eng::FieldArchive& ar) {
  UnitBase::saved_fields(ar);
  ar.field("血量", 血量);
  ar.field("最大血量", 最大血量);
  ar.field("攻击力", 攻击力);
  ar.field("修为", 修为);
  ar.field("当前境界", 当前境界);
  ar.field("当前为练气", 当前为练气);
  static constexpr std::array<const char*, 6> flags = {"", "已突破筑基", "已突破金丹", "已突破元婴", "已突破化神",
                                                       "已突破渡劫"};
  for (size_t i = 1; i < flags.size(); ++i) ar.field(flags[i], 已突破[i]);
  static constexpr std::array<const char*, 5> gains = {"", "突破为筑基加寿命", "突破为金丹加寿命", "突破为元婴加寿命",
                                                       "突破为化神加寿命"};
  for (size_t i = 1; i < gains.size(); ++i) ar.field(gains[i], 突破加寿命[i]);
  ar.field("寿命", 寿命);
  ar.field("寿命上限", 寿命上限);
  ar.field("武器路径", 武器路径);
  ar.field("显示星标", 显示星标);
  ar.field_exact("已初始化", 已初始化);
  ar.field("武器加成已生效", 武器加成已生效);
  if (档案_->攻击 == &怪物近战形式()) ar.field("附近敌人存在", 附近敌人存在);
  if (ar.loading()) {
    // A realm the family does not know falls back to the kind's own.
    bool known = false;
    for (int r = 0; r < 6; ++r) known = known || 当前境界 == 怪物境界名(static_cast<怪物境界>(r));
    if (!known) 当前境界 = std::string(怪物境界名(档案_->境界));
  }
  // What no monster's life gives refuses the file, and is never written (a monster saved in its
  // death clip is at 0 or below).
  ar.require(最大血量 > 0 && 最大血量 <= 1e9 && std::abs(血量) <= 1e9, "血量");
  ar.require(攻击力 >= 0 && 攻击力 <= 1e9 && 寿命 >= 0 && 寿命上限 > 0 && 寿命 <= 1e6 && 寿命上限 <= 1e6, "寿命");
}

void 怪物单位::shown_fields(eng::FieldArchive& ar) {
  saved_fields(ar);
  ar.field("角色名", 角色名);
  ar.field("总灵石", 总灵石);
  int state = static_cast<int>(当前状态);
  ar.field("当前状态", state);
  ar.field("当前朝向", 当前朝向);
  ar.field("附近敌人存在", 附近敌人存在);
  bool has_target = 目标单位.get() != nullptr;
  ar.field("有目标", has_target);
  ar.field("上次发射时间", 上次发射时间);
  ar.field("下次攻击时间", 下次攻击时间);
  ar.field("攻击锁定", 攻击锁定);
  ar.field("正在被击退", 正在被击退);
  ar.field("受击音效次数", 受击音效次数);
  Vec2 s = scale;
  ar.field("缩放", s);
  std::vector<std::string> log = 日志记录数组.全部();
  ar.field("日志记录数组", log, 2 * 日志记录数组.容量());
}

// ---- timers ----------------------------------------------------------------------------------------------

void 怪物单位::_on_确认组_timeout() {
  if (!档案_->确认组重入 || 离世 != 离世状态::在世) return;
  加入分组();
  进入网格();  // moves its one entry to where it stands
}

void 怪物单位::_on_寿命消耗_timeout() {
  if (离世 != 离世状态::在世) return;
  消耗寿命();
}

void 怪物单位::_on_初始化属性_timeout() { 加上武器加成(); }

// ---- click tools ---------------------------------------------------------------------------------------------

void 怪物单位::_on_角色点击框_button_down() {
  Lan& l = lan();
  if (l.选中单位信息) {
    节点.角色点击动画->play("角色点击");
    节点.级别标签->visible = !节点.级别标签->visible;
  } else if (l.选中显示星标) {
    显示星标 = !显示星标;
    初始化星标();
  }
  if (l.选中恢复生命) {
    恢复生命();
    节点.单位突破动画->play("回血");
  }
}

// ---- life log ----------------------------------------------------------------------------------------------

void 怪物单位::添加日志(std::string_view 内容) { 日志记录数组.添加(lan().当前年份(), 内容); }

}  // namespace game
