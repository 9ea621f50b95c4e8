// The cultivator's scene, start-up and saved record.
//
// A unit is born once in its life. Its birth (the rolls, the gear bonuses, the first log line) is
// marked in the saved record the moment it is done, so a world saved at any moment, the placement
// clip included, brings the same unit back: same name, stats, gear, groups and log. The groups are not
// part of a node's saved state, so the unit lists the ones it holds in its own record when it is
// saved and joins them again when it comes back.

#include "game/units/cultivator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "art/sprites.h"
#include "engine/area.h"
#include "engine/archive.h"
#include "engine/parallel.h"
#include "engine/tree.h"
#include "engine/utf8.h"
#include "game/world/textures.h"
#include "game/units/identity_tables.h"
#include "game/units/realms.h"
#include "game/world/lan.h"
#include "game/world/saved_groups.h"
#include "game/world/contracts.h"

namespace game {

using eng::Animation;
using eng::AnimationPlayer;
using eng::Color;
using eng::Interp;
using eng::Node;
using eng::Node2D;
using eng::Sprite2D;
using eng::Track;
using eng::Vec2;

std::function<eng::TextureId(std::string_view)> 皮肤贴图查找;
std::function<eng::TextureId(std::string_view)> 头顶图标贴图查找;

void 皮肤精灵::设置图集(std::string_view path) {
  设置图集(path, 皮肤贴图查找 ? std::optional<eng::TextureId>(皮肤贴图查找(path)) : std::nullopt);
}

namespace {
// Every sheet path ever worn, each kept once; never shrinks (the packs are a fixed few).
std::string_view 常驻路径(std::string_view path) {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static std::unordered_set<std::string, Hash, std::equal_to<>> paths;
  static std::mutex lock;  // units made on several threads at once (a world loaded) come here too
  // The sprites of a pose are dressed one after another with the same kept path.
  thread_local std::string_view last;
  if (path.data() == last.data() && path.size() == last.size()) return last;
  eng::LockOnSharedThread hold(lock);
  auto it = paths.find(path);
  if (it == paths.end()) it = paths.emplace(path).first;
  last = *it;
  return last;
}
}  // namespace

void 皮肤精灵::设置图集(std::string_view path, std::optional<eng::TextureId> 贴图) {
  if (path != 图集路径) 图集路径 = path.empty() ? std::string_view{} : 常驻路径(path);
  if (贴图) texture = *贴图;
}

namespace {

// ---- clips ------------------------------------------------------------------------------------------
// The clips are shared by every cultivator: their tracks name their targets by path below the unit.

using Clip = std::shared_ptr<const Animation>;

// A pose's frames, stepped across every sprite of that pose, with the sprites mirrored for the
// left-facing clips.
Clip 姿势动画(std::string name, std::vector<std::string> sprites, int frames, double fps, bool left) {
  Animation a;
  a.name = std::move(name);
  a.loop = true;
  a.length = frames / fps;
  for (auto& s : sprites) {
    std::vector<std::pair<double, int>> keys;
    for (int i = 0; i < frames; ++i) keys.push_back({i / fps, i});
    a.tracks.push_back(Track::frame(s, keys));
    a.tracks.push_back(Track::look_property<bool, Sprite2D>(
        s, [](Sprite2D& sp, bool f) { sp.flip_h = f; }, {{0.0, left}}, Interp::Step));
  }
  return std::make_shared<const Animation>(std::move(a));
}

Clip 空动画(std::string name, double length, bool loop) {
  Animation a;
  a.name = std::move(name);
  a.length = length;
  a.loop = loop;
  return std::make_shared<const Animation>(std::move(a));
}

// A clip that shows a node for its length.
Clip 显示动画(std::string name, double length, std::string target) {
  Animation a;
  a.name = std::move(name);
  a.length = length;
  a.tracks.push_back(Track::visible(target, {{0.0, true}, {length, false}}));
  return std::make_shared<const Animation>(std::move(a));
}

// The same for an effect sprite, stepping the frames of its sheet across the length; the sheet is
// put on the sprite at the clip's start (one sprite shows two sheets: the breakthrough pillars).
Clip 效果动画(std::string name, double length, std::string target, art::Effect e) {
  Animation a;
  a.name = std::move(name);
  a.length = length;
  a.tracks.push_back(Track::visible(target, {{0.0, true}, {length, false}}));
  a.tracks.push_back(Track::method(target, {{0.0, [e](Node& n) {
                                               if (auto* s = dynamic_cast<Sprite2D*>(&n)) {
                                                 const art::SpriteSheet& sh = art::effect(e);
                                                 s->texture = 贴图(sh.image);
                                                 s->hframes = std::max(1, sh.frames);
                                                 s->offset = {-float(sh.origin.x), -float(sh.origin.y)};
                                               }
                                             }}}));
  const int frames = std::max(1, art::effect(e).frames);
  std::vector<std::pair<double, int>> keys;
  for (int i = 0; i < frames; ++i) keys.push_back({length * i / frames, i});
  a.tracks.push_back(Track::frame(target, keys));
  return std::make_shared<const Animation>(std::move(a));
}

Clip 淡出动画(std::string name, double length, std::string target) {
  Animation a;
  a.name = std::move(name);
  a.length = length;
  a.tracks.push_back(Track::modulate(target, {{0.0, Color{1, 1, 1, 1}}, {length, Color{1, 1, 1, 0}}}));
  return std::make_shared<const Animation>(std::move(a));
}

struct 片段表 {
  std::vector<Clip> 角色动画, 角色走路动画, 武器动画, 单位死亡动画, 单位提升修为动画, 单位突破动画, 渡劫动画,
      表情系统动画, 角色点击动画;
};
// Each player's clips as one list that every cultivator's player of that name shares.
using 片段库 = std::shared_ptr<const eng::AnimationLibrary>;
struct 动画库 {
  片段库 角色动画, 角色走路动画, 武器动画, 单位死亡动画, 单位提升修为动画, 单位突破动画, 渡劫动画, 表情系统动画,
      角色点击动画;
};

const 动画库& 修士动画() {
  static const 动画库 lib = [] {
    片段表 l;
    const std::string pack = "../角色图包/";
    // Each pose is drawn by the first of its sprites; the others wear the same sheet (see 搭建场景).
    const std::vector<std::string> idle = {pack + "待机时/待机1"};
    const std::vector<std::string> walk = {pack + "角色移动时/角色移动1"};
    const std::vector<std::string> sit = {pack + "打坐时/打坐人物/打坐1"};
    l.角色动画 = {姿势动画("角色待机右", idle, 4, 6, false), 姿势动画("角色待机左", idle, 4, 6, true),
                  姿势动画("角色身体移动右", walk, 6, 10, false), 姿势动画("角色身体移动左", walk, 6, 10, true),
                  姿势动画("角色打坐修炼(右)", sit, 4, 5, false)};
    {
      Animation right{"单位祥云动画(右)", 0.4, true, {}}, left{"单位祥云动画(左)", 0.4, true, {}};
      right.tracks.push_back(Track::visible(pack + "单位祥云", {{0.0, true}}));
      left.tracks.push_back(Track::visible(pack + "单位祥云", {{0.0, true}}));
      // The cloud's frames, mirrored for the left-facing clip.
      const int frames = std::max(1, art::flying_cloud().frames);
      std::vector<std::pair<double, int>> keys;
      for (int i = 0; i < frames; ++i) keys.push_back({0.4 * i / frames, i});
      for (auto* a : {&right, &left}) {
        a->tracks.push_back(Track::frame(pack + "单位祥云", keys));
        const bool mirror = a == &left;
        a->tracks.push_back(Track::look_property<bool, Sprite2D>(
            pack + "单位祥云", [](Sprite2D& sp, bool f) { sp.flip_h = f; }, {{0.0, mirror}}, Interp::Step));
      }
      // The steps kick dust at the walk's beat; a unit on its cloud leaves none.
      const std::string feet = pack + "移动时/脚步";
      for (auto* a : {&right, &left}) a->tracks.push_back(Track::visible(feet, {{0.0, false}}));
      Clip 右步 = 姿势动画("走路动画右", {feet}, art::footsteps().frames, art::footsteps().fps, false);
      Clip 左步 = 姿势动画("走路动画左", {feet}, art::footsteps().frames, art::footsteps().fps, true);
      for (Clip* c : {&右步, &左步}) {
        auto a = std::make_shared<Animation>(**c);
        a->tracks.push_back(Track::visible(feet, {{0.0, true}}));
        *c = std::move(a);
      }
      l.角色走路动画 = {右步, 左步, std::make_shared<const Animation>(std::move(right)),
                        std::make_shared<const Animation>(std::move(left))};
    }
    l.武器动画 = {空动画("武器待机右动画", 1.0, true), 空动画("武器待机左动画", 1.0, true),
                  空动画("武器攻击右动画", 0.4, false), 空动画("武器攻击左动画", 0.4, false)};
    l.单位死亡动画 = {淡出动画("单位死亡", 0.8, "../角色图包")};
    l.单位提升修为动画 = {空动画("放置单位", 0.5, false),
                          效果动画("单位提升修为", 0.8, pack + "单位提升修为图包", art::Effect::CultivationGain)};
    l.单位突破动画 = {效果动画("单位突破境界", 1.0, pack + "单位突破图包", art::Effect::Breakthrough),
                      空动画("单位突破失败", 0.8, false),
                      效果动画("单位突破境界(金丹以上)", 1.2, pack + "单位突破图包", art::Effect::BreakthroughHigh),
                      空动画("单位未突破境界(金丹以上)", 0.8, false),
                      效果动画("回血", 0.8, pack + "单位回血图包", art::Effect::Heal), 空动画("赚钱", 0.8, false),
                      效果动画("增寿", 0.8, pack + "单位增寿图包", art::Effect::Lifespan)};
    l.渡劫动画 = {淡出动画("渡劫成功", 2.0, "../角色图包")};
    l.表情系统动画 = {显示动画("显示表情动画", 1.5, pack + "表情包"),
                      显示动画("头顶图标动画", 1.5, pack + "单位头顶图标")};
    l.角色点击动画 = {空动画("角色点击", 0.3, false)};
    auto 库 = [](std::vector<Clip>& clips) { return eng::AnimationLibrary::make(std::move(clips)); };
    return 动画库{库(l.角色动画),     库(l.角色走路动画), 库(l.武器动画),     库(l.单位死亡动画), 库(l.单位提升修为动画),
                  库(l.单位突破动画), 库(l.渡劫动画),     库(l.表情系统动画), 库(l.角色点击动画)};
  }();
  return lib;
}

template <class T = Node2D>
T* 加节点(Node& parent, const char* name) {
  return parent.make_child<T>(name);
}

// The unit's own timers. Periods are a little different per unit (UnitBase::错开启动).
constexpr 计时器设定 k确认组{"确认组", 1.0, false};
constexpr 计时器设定 k随机行为{"随机行为", 5.0, false};
constexpr 计时器设定 k元婴化神攻击逻辑{"元婴化神攻击逻辑", 3.0, false};  // after the first faction check
// One year of the unit's life is one year of the calendar.
constexpr 计时器设定 k寿命消耗{"寿命消耗", k世界定时周期[0], false};
constexpr 计时器设定 k初始化属性{"初始化属性", 2.0, true};
constexpr 计时器设定 k扩大检测敌人范围{"扩大检测敌人范围", 5.0, false};

}  // namespace

// ---- the scene --------------------------------------------------------------------------------------

Unit::Unit(const 流派档案& 档案) : UnitBase(std::string(档案.名称)), 档案_(&档案) {
  血量 = 档案.血量;
  最大血量 = 档案.最大血量;
  攻击力 = 档案.攻击力;
  攻击范围 = 档案.攻击范围;
  搜索半径 = 档案.搜索半径;
  总灵石 = 档案.总灵石;
  当前门派 = std::string(档案.当前门派);
  目前职位 = std::string(档案.目前职位);
  当前武器名称 = std::string(档案.当前武器名称);
  武器路径 = std::string(档案.武器路径);
  武器攻击力值 = 档案.武器攻击力值;
  旧武器攻击值 = 档案.武器攻击力值;
  法袍防御值 = 档案.法袍防御值;
  法靴防御值 = 档案.法靴防御值;
  击退距离 = 档案.击退距离;
  炸弹单位当前势力单位 = std::string(档案.炸弹单位当前势力单位);
  寿命上限 = 档案.寿命上限;
  破阶丹加成 = 档案.破阶丹加成;
  成为散修 = !档案.立场形式().属于宗门();  // an outlaw stands outside every sect from birth
  裁剪区域 = 档案.裁剪区域;
  搭建场景();
  装配图画();
  档案.攻击形式().搭建场景(*this);
  显示起始武器();
}

Unit::~Unit() = default;

void Unit::搭建场景() {
  const 动画库& lib = 修士动画();

  // What blasts and hazards find: the body directly under the root.
  auto* body = make_child<eng::CollisionBody>("碰撞体");
  body->shape = eng::Shape2D::circle(6);
  节点.角色点击框 = add_child(std::make_unique<点击框>("角色点击框"));
  节点.角色点击框->button_down.connect(this, [this] { _on_角色点击框_button_down(); });

  Node* npc = make_child<Node>("npc动画");
  节点.角色动画 = 加播放器(*npc, "角色动画", lib.角色动画);
  节点.角色走路动画 = 加播放器(*npc, "角色走路动画", lib.角色走路动画);
  节点.武器动画 = 加播放器(*npc, "武器动画", lib.武器动画);
  节点.单位死亡动画 = 加播放器(*npc, "单位死亡动画", lib.单位死亡动画);
  节点.单位提升修为动画 = 加播放器(*npc, "单位提升修为动画", lib.单位提升修为动画);
  节点.单位突破动画 = 加播放器(*npc, "单位突破动画", lib.单位突破动画);
  节点.渡劫动画 = 加播放器(*npc, "渡劫动画", lib.渡劫动画);
  节点.表情系统动画 = 加播放器(*npc, "表情系统动画", lib.表情系统动画);
  节点.角色点击动画 = 加播放器(*npc, "角色点击动画", lib.角色点击动画);

  // The sprites of a pose all wear the pose's sheet; the first one shows it and the clips step its
  // frames, the others are kept hidden (drawn over it they would only repeat the same picture).
  auto* pack = 加节点(*this, "角色图包");
  // What lies on the ground is drawn first, under the body: the shadow, the faction halo, the dust of
  // the steps.
  auto* shadow = 加节点<Sprite2D>(*pack, "角色阴影");
  节点.脚底光环 = 加节点(*pack, "脚底光环");
  节点.光环 = 加节点<Sprite2D>(*节点.脚底光环, "光环");
  auto* steps = 加节点(*pack, "移动时");
  加节点<Sprite2D>(*steps, "脚步");
  auto* idle = 加节点(*pack, "待机时");
  for (int i = 0; i < 3; ++i) {
    auto* s = idle->add_child(std::make_unique<皮肤精灵>("待机" + std::to_string(i + 1), 姿势::待机));
    s->hframes = 4;
    s->visible = i == 0;
    待机时皮肤[static_cast<size_t>(i)] = s;
  }
  auto* walk = 加节点(*pack, "角色移动时");
  for (int i = 0; i < 4; ++i) {
    auto* s = walk->add_child(std::make_unique<皮肤精灵>("角色移动" + std::to_string(i + 1), 姿势::移动));
    s->hframes = 6;
    s->visible = i == 0;
    角色移动时皮肤[static_cast<size_t>(i)] = s;
  }
  auto* sit = 加节点(*pack, "打坐时");
  auto* sitter = 加节点(*sit, "打坐人物");
  for (int i = 0; i < 3; ++i) {
    auto* s = sitter->add_child(std::make_unique<皮肤精灵>("打坐" + std::to_string(i + 1), 姿势::打坐));
    s->hframes = 4;
    s->visible = i == 0;
    打坐时皮肤[static_cast<size_t>(i)] = s;
  }
  auto* gear = 加节点(*pack, "装备及攻击时");
  auto* flash = 加节点<Sprite2D>(*gear, "攻击时");
  auto* worn = 加节点(*gear, "装备时");
  auto* pivot = 加节点(*worn, "武器轴心");
  pivot->position = {7, -8};  // the hand beside the body
  节点.主武器槽 = 加节点<Sprite2D>(*pivot, "武器");
  节点.主武器虚影 = 加节点<Sprite2D>(*pivot, "武器虚影");
  节点.主武器虚影->modulate = Color{1, 1, 1, 0.35f};
  节点.星标 = 加节点<Sprite2D>(*pack, "星标");
  节点.单位祥云 = 加节点<Sprite2D>(*pack, "单位祥云");
  节点.单位提升修为图包 = 加节点<Sprite2D>(*pack, "单位提升修为图包");
  节点.单位突破图包 = 加节点<Sprite2D>(*pack, "单位突破图包");
  节点.单位回血图包 = 加节点<Sprite2D>(*pack, "单位回血图包");
  节点.单位增寿图包 = 加节点<Sprite2D>(*pack, "单位增寿图包");
  节点.单位头顶图标 = 加节点(*pack, "单位头顶图标");
  节点.头顶图标 = 节点.单位头顶图标->add_child(std::make_unique<头顶图标精灵>("头顶图标"));
  节点.表情包 = 加节点(*pack, "表情包");
  for (int i = 0; i < 8; ++i) 加节点<Sprite2D>(*节点.表情包, ("表情" + std::to_string(i + 1)).c_str());
  节点.输入框 = pack->add_child(std::make_unique<改名输入框>("输入框"));
  auto* sounds = 加节点<Node>(*pack, "单位音效");
  节点.人物受击音效 = 加节点<Node>(*sounds, "人物受击音效");

  节点.待机时 = idle;
  节点.角色移动时 = walk;
  节点.移动时 = steps;
  节点.打坐时 = sit;
  节点.角色阴影 = shadow;
  节点.攻击时 = flash;

  接上部件(节点);
  节点.确认组 = 加计时器(k确认组, [this] { _on_确认组_timeout(); });
  节点.随机行为 = 加计时器(k随机行为, [this] { _on_随机行为_timeout(); });
  节点.元婴化神攻击逻辑 = 加计时器(k元婴化神攻击逻辑, [this] { _on_元婴化神攻击逻辑_timeout(); });
  节点.寿命消耗 = 加计时器(k寿命消耗, [this] { _on_寿命消耗_timeout(); });
  节点.初始化属性 = 加计时器(k初始化属性, [this] { _on_初始化属性_timeout(); });
  节点.扩大检测敌人范围 = 加计时器(k扩大检测敌人范围, [this] { _on_扩大检测敌人范围_timeout(); });

  节点.武器动画->animation_finished.connect(this, [this](std::string n) { _on_武器动画_animation_finished(n); });
  节点.渡劫动画->animation_finished.connect(this, [this](std::string n) { _on_渡劫动画_animation_finished(n); });
  节点.输入框->text_submitted.connect(this, [this](const std::string& t) { _on_输入框_text_submitted(t); });
}

// ---- start-up ----------------------------------------------------------------------------------------

void Unit::ready() {
  // Staggered periods: the same settings for every unit, each a little off its neighbour's.
  错开启动({节点.确认组, 节点.随机行为, 节点.元婴化神攻击逻辑, 节点.寿命消耗, 节点.扩大检测敌人范围});
  // Only the first year is off by a little: after it the unit ages with the calendar.
  节点.寿命消耗->wait_time = k寿命消耗.period;
  启动流程();
}

eng::Task<> Unit::启动流程() {
  eng::SceneTree* t = tree();
  场景根节点 = t->first_in_group("主场景");
  // The world's one source of chance is seeded by the world; a unit does not seed it again from the
  // clock, or every unit placed in one frame would draw the same birth.
  // A unit that finished its start-up was born, whatever an older save says about its birth.
  if (已初始化) 已出生 = true;
  const bool 重载 = 已出生;
  const bool 已穿存档皮肤 = std::exchange(皮肤已按存档穿上, false);
  const 立场层& 立场 = 档案().立场形式();

  if (重载 && 离世 != 离世状态::在世) {
    co_await 完成离世(已穿存档皮肤);
    co_return;
  }
  if (重载) {
    进入网格();
    if (!存档分组.empty() && 立场.按存档恢复分组()) {
      for (const std::string& g : 存档分组) add_to_group(g);
    } else {
      立场.重建分组(*this);
    }
    存档分组.clear();
    modulate = Color{1, 1, 1, 1};  // no hit tint carried over from the moment of the save
    if (!已穿存档皮肤) 重新应用皮肤();
    恢复武器();
  } else {
    随机皮肤();
    随机性格();
    随机寿命();
    随机资质();
    当前瓶颈 = 档案().突破数据().瓶颈[0];  // the school's own first threshold, as its ladder reads it
    随机购物倾向属性();
    随机姓名();
    随机道号();
    战斗力计算();  // the first ranking report: attack and health before the gear
    攻击力 += 武器攻击力值;
    血量 += 法袍防御值;
    血量 += 法靴防御值;
    最大血量 = 血量;
    添加日志("开启了修仙之路");
    已出生 = true;
  }
  立场.启动分组(*this);

  更新碰撞矩形();
  导航地图 = 单位导航地图();
  载入武器槽();
  if (立场.启动时重置搜索半径()) 搜索半径 = 250;
  当移动时可见性();
  if (立场.属于宗门()) 检查所属势力();
  节点.角色动画->play("角色待机右");
  节点.武器动画->play("武器待机右动画");
  下次路径更新时间 = t->rng().randf() * 路径更新间隔;

  表情列表.clear();
  表情列表.reserve(节点.表情包->child_count());
  for (auto& c : 节点.表情包->children()) {
    // The emotes are sprites: only a child of another kind asks the cast.
    Node* n = c.get();
    if (auto* ci = n->is_2d() ? static_cast<Node2D*>(n) : dynamic_cast<eng::CanvasItem*>(n)) 表情列表.push_back(ci);
  }
  for (eng::CanvasItem* n : {节点.表情包, 节点.单位祥云, 节点.星标, 节点.单位提升修为图包, 节点.单位突破图包,
                             节点.单位回血图包, 节点.单位头顶图标, 节点.单位增寿图包,
                             static_cast<eng::CanvasItem*>(节点.输入框)})
    n->hide();
  if (auto* s = dynamic_cast<Node2D*>(节点.角色阴影)) s->position = {0, -0.4f};
  节点.脚底光环->position = {0, 1};
  初始化星标();

  // The placement clip; the unit is in the world meanwhile (its loop and timers run, blows reach it).
  节点.单位提升修为动画->play("放置单位");
  进入网格();
  co_await 播放并等待(节点.单位提升修为动画, "放置单位");

  random_move();
  登记细节();
  已初始化 = true;
}

eng::Task<> Unit::完成离世(bool 已穿存档皮肤) {
  // A unit saved on its way out goes on out: it is not listed in the grid again and not counted out
  // again. It joins again the groups its save listed: all of them for a unit that died without a blow,
  // was ascending or is of a school that keeps them at a blow; none for one a blow took them from,
  // save what its own timers joined since (a rogue's "散修", when its sect was gone meanwhile).
  for (const std::string& g : 存档分组) add_to_group(g);
  存档分组.clear();
  已计出 = true;
  if (!已穿存档皮肤) 重新应用皮肤();
  if (离世 == 离世状态::渡劫) co_await 播放并等待(节点.渡劫动画, "渡劫成功");
  else co_await 等待死亡动画();
  queue_free();
}

// ---- the saved record ----------------------------------------------------------------------------------

void Unit::皮肤记录::fields(eng::FieldArchive& ar) {
  ar.field("待机", 待机);
  ar.field("移动", 移动);
  ar.field("打坐", 打坐);
}

void Unit::saved_fields(eng::FieldArchive& ar) {
  UnitBase::saved_fields(ar);
  if (ar.saving()) {
    // What lies outside the unit is asked for now, to be at hand when its field comes.
    日志记录数组.预取();
    for (const std::string* t : {&选择的皮肤包.待机, &选择的皮肤包.移动, &选择的皮肤包.打坐}) __builtin_prefetch(t->data());
    // Kept from the last save: nearly always the same names, rewritten only where they differ.
    const auto& gs = groups();
    存档分组.resize(gs.size());
    for (size_t i = 0; i < gs.size(); ++i)
      if (const std::string& n = eng::group_name(gs[i]); 存档分组[i] != n) 存档分组[i] = n;
  }
  // record
  ar.field("血量", 血量);
  ar.field("最大血量", 最大血量);
  ar.field("攻击力", 攻击力);
  ar.field_in("攻击范围", 攻击范围, 0.0, 1e9);
  ar.field_in("搜索半径", 搜索半径, 0.0, 1e5);
  ar.field("当前境界", 当前境界);
  ar.field("修为", 修为);
  ar.field("总灵石", 总灵石);
  ar.field("角色名", 角色名);
  ar.field("性格", 性格);
  ar.field("资质", 资质);
  ar.field("寿命", 寿命);
  ar.field("寿命上限", 寿命上限);
  ar.field("单位当前势力", 单位当前势力);
  ar.field("所属势力", 所属势力);
  ar.field("炸弹单位当前势力单位", 炸弹单位当前势力单位);
  ar.field("炸弹单位当前势力建筑", 炸弹单位当前势力建筑);
  ar.field("当前门派", 当前门派);
  ar.field("成为散修", 成为散修);
  // The keys made once, not for every unit of every save.
  static const auto k宣战键 = [] {
    std::array<std::pair<std::string, std::string>, 8> k;
    for (size_t i = 0; i < 8; ++i) {
      const std::string n = "宣战势力" + std::string(势力数字[i]) + "号";
      k[i] = {n, n + "建筑"};
    }
    return k;
  }();
  for (size_t i = 0; i < 8; ++i) {
    ar.field(k宣战键[i].first, 宣战势力[i]);
    ar.field(k宣战键[i].second, 宣战势力建筑[i]);
  }
  ar.field("寻路建筑", 寻路建筑);
  if (档案().武器有爆破()) ar.field("武器路径", 武器路径);
  ar.field("武器攻击力值", 武器攻击力值);
  ar.field("法袍防御值", 法袍防御值);
  ar.field("法靴防御值", 法靴防御值);
  日志记录数组.存档(ar, "日志记录数组");  // shared lines stay shared in the file
  ar.field("显示星标", 显示星标);
  ar.field_exact("已初始化", 已初始化);
  // life
  ar.field("已出生", 已出生);
  ar.field("武器加成已生效", 武器加成已生效);
  ar.field("存档分组", 存档分组, k存档分组上限);
  // skins
  ar.object("选择的皮肤包", 选择的皮肤包);
  // daily life
  ar.field("上缴灵石", 上缴灵石);
  ar.field("找不到家", 找不到家);
  ar.field("随机建筑", 随机建筑);
  ar.field("散修随机数组", 散修随机数组, 64);  // the eight factions, shuffled
  // cultivation
  ar.field("单位灵根", 单位灵根);
  ar.field("资质已确定", 资质已确定);
  ar.field("灵根突破次数", 灵根突破次数);
  ar.field("当前为练气", 当前为练气);
  ar.field("已突破筑基", 已突破筑基);
  ar.field("已突破金丹", 已突破金丹);
  ar.field("已突破元婴", 已突破元婴);
  ar.field("已突破化神", 已突破化神);
  ar.field("已突破渡劫", 已突破渡劫);
  ar.field("当前瓶颈", 当前瓶颈);
  ar.field("破阶丹加成", 破阶丹加成);
  ar.field("稳妥起见", 稳妥起见);
  // personality and position
  ar.field("性格已确定", 性格已确定);
  ar.field("目前职位", 目前职位);
  // gear and market
  ar.field("当前武器名称", 当前武器名称);
  ar.field("旧武器攻击值", 旧武器攻击值);
  ar.field("法袍槽", 法袍槽);
  ar.field("法靴槽", 法靴槽);
  ar.field("戒指槽", 戒指槽);
  ar.field("戒指血量加成", 戒指血量加成);
  ar.field("当前饰品", 当前饰品);
  static const auto k已购买键 = [] {
    static constexpr std::array<std::string_view, 4> slots = {"武器", "法袍", "法靴", "戒指"};
    std::array<std::array<std::string, 4>, 5> k;
    for (size_t r = 0; r < 5; ++r)
      for (size_t s = 0; s < 4; ++s) k[r][s] = std::string(境界名[r]) + std::string(slots[s]) + "已购买";
    return k;
  }();
  for (size_t r = 0; r < 5; ++r)
    for (size_t s = 0; s < 4; ++s) ar.field(k已购买键[r][s], 已购买[r][s]);
  ar.field("购物倾向", 购物倾向);
  ar.field("购物倾向已选择", 购物倾向已选择);
  ar.field("选中物品", 选中物品);
  // fortune
  // A mark per manual stage taken, and the three grades of meteoric iron.
  ar.map("功法触发记录", 功法触发记录, 256);
  ar.map("陨铁上限", 陨铁上限, 16);
  ar.field("破阶丹丹毒", 破阶丹丹毒);
  ar.field("已洗髓", 已洗髓);
  // identity
  ar.field("角色道号", 角色道号);
  ar.field("道心", 道心);
  // sect
  ar.field("检查当前主建筑", 检查当前主建筑);
  ar.field("当前和平状态", 当前和平状态);
  // click tools
  ar.field("血量百分比", 血量百分比);
  ar.field("增加寿命次数", 增加寿命次数);
  {
    // The record's own check, both ways: what the game never writes refuses the file, and a live
    // unit that broke it is not written (its save would never load). What the load can mend (the
    // gear and fortune tables, the health stage) is mended below.
    constexpr double k上限 = 1e9;  // far beyond any stat a life can reach
    auto 有限 = [&](double v, double lo) { return v >= lo && v <= k上限; };
    auto 短文 = [](const std::string& t) { return eng::utf8::length(t) <= 64; };
    ar.require(全部可恢复(存档分组, 档案().立场形式().本派分组()), "存档分组");
    ar.require(有限(最大血量, 1e-6), "最大血量");
    // A blow that brings a unit to 0 starts its way out at once: no living unit is saved at 0.
    ar.require(std::abs(血量) <= k上限 && (血量 > 0 || 离世 != 离世状态::在世 || !已出生), "血量");
    ar.require(有限(攻击力, 0), "攻击");
    ar.require(境界序(当前境界) >= 0, "当前境界");
    ar.require(寿命 >= 0 && 寿命上限 > 0 && 寿命上限 <= 1e6 && 寿命 <= 1e6, "寿命");
    ar.require(当前瓶颈 > 0 && std::abs(static_cast<double>(修为)) <= 1e15, "修为");
    ar.require(短文(角色名) && 短文(角色道号) && 短文(当前门派) && 短文(性格) && 短文(目前职位), "角色名");
    // Every unit the game saves has lived through its start-up, which names it: a record without a
    // name would be born nameless by its start-up and never load again.
    ar.require(!角色名.empty(), "角色名");
    // The counters and table values the daily life steps on, held to what it keeps them at: the
    // aptitude is added to the cultivation at every meditation, the cautious delay counts down from
    // five, twenty failed arrivals send the unit far around, the pill bonus is a chance in 101.
    ar.require(是出生资质(资质), "资质");
    ar.require(稳妥起见 >= 0 && 稳妥起见 <= 5, "稳妥起见");
    ar.require(找不到家 >= 0 && 找不到家 <= 20, "找不到家");
    ar.require(破阶丹加成 >= 0 && 破阶丹加成 <= 101, "破阶丹加成");
    ar.require(灵根突破次数 >= 0 && 灵根突破次数 <= 100'000'000, "灵根突破次数");
    ar.require(装备加成在表内(), "装备加成");
  }
  if (ar.loading()) {
    血量百分比 = std::clamp(血量百分比, 0, 100);
    宣战分组有效_ = false;
    校验读档记录();
    // The saved pack is put on now, while the unit's sprites, just made, are still at hand; the
    // start-up then has nothing to dress.
    重新应用皮肤();
    皮肤已按存档穿上 = true;
  }
}

// ---- prefabs -------------------------------------------------------------------------------------------

std::unique_ptr<Unit> 创建修士(const 流派档案& 档案) {
  auto u = std::make_unique<Unit>(档案);
  u->set_prefab_key(std::string(档案.预制键));
  return u;
}

namespace {
std::vector<const 流派档案*>& 流派登记() {
  static std::vector<const 流派档案*> all;
  return all;
}
}  // namespace

void 登记流派(const 流派档案& 档案) {
  auto& all = 流派登记();
  if (std::find(all.begin(), all.end(), &档案) != all.end()) return;
  all.push_back(&档案);
  // A saved member of the school may join its factions and its stance's own group again at a load.
  for (const 势力行& f : 档案.势力表)
    for (std::string_view g : {f.单位组, f.势力, f.建筑组}) 登记可恢复分组(g);
  登记可恢复分组(档案.立场形式().本派分组());
}

const std::vector<const 流派档案*>& 已建流派() { return 流派登记(); }

void 注册修士预制体(const 流派档案& 档案, art::SkinSet 套) {
  eng::PrefabRegistry::instance().add(std::string(档案.预制键), [p = &档案] { return 创建修士(*p); });
  登记皮肤图集(档案, 套);
  登记流派(档案);
}

void 用核心名表(流派档案& a) {
  a.姓 = 名表::k姓;
  a.前名 = 名表::k前名;
  a.后名 = 名表::k后名;
  a.前道号 = 名表::k前道号;
  a.中道号 = 名表::k中道号;
  a.后道号 = 名表::k后道号;
  a.道心列表 = 名表::k道心列表;
}

}  // namespace game
