#include "game/world/world.h"

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/scene_archive.h"
#include "engine/tile_layer.h"
#include "engine/timer.h"
#include "engine/ui/rich_text_label.h"
#include "game/ui/damage_number.h"
#include "game/world/ambience.h"
#include "game/world/birds.h"
#include "game/world/lan.h"
#include "game/world/lod.h"
#include "game/world/monster01.h"
#include "game/world/shipped_map.h"
#include "game/world/spawner.h"
#include "game/world/terrain.h"
#include "game/world/world_navigation.h"
#include "game/world/yin.h"

namespace game {

using eng::Vec2;

// ---- prefabs ------------------------------------------------------------------------------------

void 注册世界预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  // Keys already brought by their own areas stay theirs.
  auto add = [&](const char* key, eng::PrefabFactory f) {
    if (!reg.has(key)) reg.add(key, std::move(f));
  };
  add(k怪物01, [] { return std::make_unique<怪物01>(); });
  add(k飞鸟预制体, [] { return std::make_unique<飞鸟>(); });
  // One key answers for the whole group here: if the cloud prefab is already registered, nothing
  // else in 注册环境预制体 is run either.
  if (!reg.has(k祥云预制体)) 注册环境预制体();
  if (!reg.has(k伤害飘字预制体)) 注册伤害飘字预制体();
  // This call has no key check in front of it and happens on each pass. 构建世界 causes two passes,
  // one directly and one through 创建主场景骨架.
  注册生成器预制体();
}

// ---- stand-in UI layer --------------------------------------------------------------------------

namespace {
// Hands the child over to the parent and returns a borrowed pointer of the concrete type, so the
// caller can go on setting fields after giving up ownership.
template <class T>
T* put(eng::Node* parent, std::unique_ptr<T> c) {
  return parent->add_child(std::move(c));
}

// Builds a clip with two keys, visible at 0 and hidden at shown_for. The clip length equals the
// second key's time, so hiding is its last act: with 1.5 the target shows at 0.0 and goes at 1.5.
eng::Animation visibility_clip(std::string name, std::string target, double shown_for) {
  eng::Animation a;
  a.name = std::move(name);
  a.length = shown_for;
  a.tracks.push_back(eng::Track::visible(target, {{0.0, true}, {shown_for, false}}));
  return a;
}
}  // namespace

临时界面层::临时界面层() : eng::CanvasLayer("UI") {
  add_to_group("UI信息");
  // The hint word over the map's top edge.
  auto* hint = put(this, std::make_unique<eng::Control>("按钮信息提示"));
  hint->rect = {540, 70, 200, 30};
  hint->mouse_filter = eng::Control::MouseFilter::Ignore;
  auto* word = put(hint, std::make_unique<eng::Control>("按钮信息词"));
  word->rect = {0, 0, 200, 30};
  word->mouse_filter = eng::Control::MouseFilter::Ignore;
  // Starts hidden; the clip added below targets this node by its name, so renaming one means
  // renaming the other.
  word->visible = false;
  auto* label = put(word, std::make_unique<eng::Label>("按钮信息词标签"));
  label->rect = {0, 0, 200, 30};
  label->h_align = eng::HAlign::Center;
  auto* hint_player = put(hint, std::make_unique<eng::AnimationPlayer>("按钮信息提示动画"));
  hint_player->add_animation(visibility_clip("显示按钮信息词动画", "按钮信息词", 1.5));
  // The close-all button, shown when a selection can be ended.
  auto* close_all = put(this, std::make_unique<eng::Control>("关闭所有按钮"));
  close_all->rect = {1220, 640, 48, 48};
  close_all->visible = false;
  auto* close_player = put(close_all, std::make_unique<eng::AnimationPlayer>("关闭按钮动画"));
  eng::Animation show;
  show.name = "显示按钮";
  show.length = 0.2;
  show.tracks.push_back(eng::Track::visible("", {{0.0, true}}));
  close_player->add_animation(std::move(show));
  // The news banner.
  auto* news = put(this, std::make_unique<eng::Control>("游戏大事提醒"));
  news->rect = {340, 20, 600, 40};
  news->visible = false;
  news->mouse_filter = eng::Control::MouseFilter::Ignore;
  auto* back = put(news, std::make_unique<eng::Control>("背景"));
  back->rect = {0, 0, 600, 40};
  back->mouse_filter = eng::Control::MouseFilter::Ignore;
  auto* text = put(back, std::make_unique<eng::RichTextLabel>("实际文本"));
  text->rect = {10, 6, 580, 30};
  auto* news_player = put(news, std::make_unique<eng::AnimationPlayer>("游戏大事提醒动画"));
  news_player->add_animation(visibility_clip("显示大事", "", 4.0));
}

void 临时界面层::saved_fields(eng::FieldArchive& ar) { ar.field("年份副本", 年份副本); }

void 临时界面层::ready() {
  Lan& lan = game::lan();
  lan.读取数据();
  // Must come after 读取数据: the saved year then replaces whatever year the Lan held once the file
  // was read.
  lan.当前年份数字 = 年份副本;
}

void 临时界面层::_on_时间定时_timeout() {
  Lan& lan = game::lan();
  ++lan.当前年份数字;
  // Mirrors the new year into the saved field at once, so a save made between two ticks holds the
  // current year.
  年份副本 = lan.当前年份数字;
}

// ---- stand-in spawner ---------------------------------------------------------------------------

临时单位根节点::临时单位根节点() : eng::Node2D("单位根节点") { add_to_group("单位根节点"); }

void 临时单位根节点::ready() { 生成飞鸟(6); }

void 临时单位根节点::生成飞鸟(int 数量) {
  eng::Random& rng = tree()->rng();
  for (int i = 0; i < 数量; ++i) {
    auto bird = eng::instantiate(k飞鸟预制体);
    auto* b = dynamic_cast<飞鸟*>(bird.get());
    // A prefab of another type under this key ends the whole batch; the unused node is freed with
    // its unique_ptr, and birds already added stay.
    if (!b) return;
    // Direction and start are set before the bird enters: it reads them in its start-up.
    if (rng.randf() < 0.5) {
      // The side and the direction belong together: a draw of 0.3 starts at x = -512 with
      // direction 1, while 0.5 or more starts at x = 3328 with direction -1.
      b->position = {-512.f, static_cast<float>(rng.randf_range(-1008, 1008))};
      b->移动方向 = 1;
    } else {
      b->position = {3328.f, static_cast<float>(rng.randf_range(-1065, 1065))};
      b->移动方向 = -1;
    }
    b->set_mark(eng::kDynamicMark, 1);
    add_child_node(std::move(bird));
  }
}

// ---- the main scene -----------------------------------------------------------------------------

主场景部件工厂& 部件工厂() {
  // One table for the whole program, made on first use. Factories are looked up while a skeleton
  // is being built, so a change affects only scenes built afterwards.
  static 主场景部件工厂 f;
  return f;
}

std::unique_ptr<主场景> 创建主场景骨架() {
  注册世界预制体();
  auto scene = std::make_unique<主场景>();
  主场景* main = scene.get();

  auto* map = put(main, std::make_unique<eng::Node2D>("map"));
  put(map, std::make_unique<eng::TileMapLayer>("GrassLayer", kTileSize, kMapCells));
  put(map, std::make_unique<eng::TileMapLayer>("WallLayer", kTileSize, kMapCells));
  put(map, std::make_unique<eng::TileMapLayer>("装饰层", kTileSize, kMapCells));
  put(map, std::make_unique<eng::Node>("放置地块音效"));

  auto& parts = 部件工厂();
  // An unset factory and one that returns null are treated alike: the fallback is made in either
  // case, so the scene gets its part. The interface and the camera follow the same pattern.
  std::unique_ptr<eng::Node2D> spawner = parts.单位根节点 ? parts.单位根节点() : nullptr;
  if (!spawner) spawner = std::make_unique<单位根节点>();
  main->add_child(std::move(spawner));
  std::unique_ptr<eng::Node> ui = parts.UI ? parts.UI() : nullptr;
  if (!ui) ui = std::make_unique<临时界面层>();
  main->add_child(std::move(ui));
  std::unique_ptr<eng::Node2D> camera = parts.相机 ? parts.相机() : nullptr;
  if (!camera) {
    auto cam = std::make_unique<eng::Camera2D>("Camera2D");
    cam->zoom = 3;
    cam->position = {1248, 192};  // the middle of the map
    camera = std::move(cam);
  }
  main->add_child(std::move(camera));

  auto* timers = put(main, std::make_unique<eng::Node>("定时器"));
  // Entry i handles the timer named k世界定时器[i] with the period k世界定时周期[i]. The three lists must
  // keep the same order; moving an entry in one of them alone would fire the wrong handler.
  void (主场景::*handlers[5])() = {&主场景::_on_时间定时_timeout, &主场景::_on_生成祥云定时_timeout,
                                  &主场景::_on_最强修士小报定时_timeout, &主场景::_on_飞鸟定时_timeout,
                                  &主场景::_on_自动保存定时_timeout};
  for (int i = 0; i < 5; ++i) {
    auto* t = put(timers, std::make_unique<eng::Timer>(k世界定时器[i], k世界定时周期[i], false, true));
    // The member pointer is copied into the lambda because the handlers array is gone by the time
    // a timer fires. The main pointer stays good when the scene is returned, since only ownership
    // moves.
    t->timeout.connect(main, [main, h = handlers[i]] { (main->*h)(); });
  }
  auto* quiver = put(main, std::make_unique<eng::Timer>("装饰颤动定时", k装饰颤动周期, false, true));
  quiver->timeout.connect(main, [main] { main->装饰颤动(); });
  put(main, std::make_unique<eng::Node>("NavigationRegion2D"));
  return scene;
}

std::unique_ptr<主场景> 创建出厂主场景() {
  auto scene = 创建主场景骨架();
  const 出厂地图& m = 出厂地图数据();
  // The shipped data is const, so it is assigned from and not moved out, and can paint another
  // scene later.
  scene->地面层()->grid = m.地面;
  scene->墙体层()->grid = m.墙体;
  scene->装饰图层()->grid = m.装饰;
  // Has to follow the assignments, since each of them replaces the whole grid.
  for (auto* l : {scene->地面层(), scene->墙体层(), scene->装饰图层()}) l->grid.take_changes();
  return scene;
}

// ---- the world ----------------------------------------------------------------------------------

世界 构建世界(eng::SceneTree& tree) {
  注册世界预制体();
  世界 w;
  w.tree = &tree;
  // The singletons go in before the scene because scene code reaches for them at start-up, as
  // 临时界面层::ready does with the Lan. The tree owns them; the struct only borrows the pointers.
  w.lan = static_cast<Lan*>(tree.add_singleton(std::make_unique<Lan>()));
  w.yin = static_cast<Yin*>(tree.add_singleton(std::make_unique<Yin>()));
  w.lod = static_cast<Lod*>(tree.add_singleton(std::make_unique<Lod>()));
  w.导航 = static_cast<世界导航*>(tree.add_singleton(std::make_unique<世界导航>()));
  w.main = static_cast<主场景*>(tree.set_scene(创建出厂主场景()));
  return w;
}

void 世界步进(eng::SceneTree& tree, double dt) {
  tree.step(dt);
  // Counted after the step, and skipped when no Lod exists, so a bare tree can be stepped too.
  if (Lod* lod = Lod::instance()) lod->记一帧();
}

}  // namespace game
