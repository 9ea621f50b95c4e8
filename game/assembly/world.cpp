/*
 * Registers the prefabs, then puts together the node tree that the game runs in. The build enters
 * the singletons first and then either the opening screen or the shipped main scene. That scene is
 * a skeleton of empty map layers, spawner, UI, camera and timers, into which the shipped grids are
 * copied. The tree owns what is added to it, so the pointers handed back are plain views.
 * Afterwards the world advances one step at a time, with Lod counting the frame after the tree has
 * moved.
 */
#include "game/assembly/world.h"

#include "game/assembly/loader.h"

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/scene_archive.h"
#include "engine/tile_layer.h"
#include "engine/timer.h"
#include "art/sprites.h"
#include "game/ui/damage_number.h"
#include "game/assembly/install.h"
#include "game/combat/prefabs.h"
#include "game/units/cultivator.h"
#include "game/world/textures.h"
#include "game/ui/ui_layer.h"
#include "game/world/ambience.h"
#include "game/monsters/birds.h"
#include "game/monsters/nest.h"
#include "game/monsters/monster.h"
#include "game/prototypes/prototypes.h"
#include "game/world/lan.h"
#include "game/world/lod.h"
#include "game/world/shipped_map.h"
#include "game/assembly/spawner.h"
#include "game/world/terrain.h"
#include "game/world/world_navigation.h"
#include "game/world/yin.h"

namespace game {

using eng::Vec2;

// ---- prefabs ------------------------------------------------------------------------------------

void 注册世界预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  // Registration runs again for each skeleton built, so these two are skipped once their key is
  // there.
  if (!reg.has(k祥云预制体)) 注册环境预制体();
  if (!reg.has(k伤害飘字预制体)) 注册伤害飘字预制体();
  注册生成器预制体();
  // The cultivators, then the combat objects they cast (which take over any stand-in keys).
  注册修士预制体();
  注册战斗物件预制体();
  注册怪物预制体();
  注册兽巢预制体();
  注册飞鸟小虫预制体();
  // The earlier scenes: nothing of the game places them, but a world saved with one in it (the driver
  // places them) loads here as anywhere.
  原型::注册原型预制体();
}

namespace {
template <class T>
T* put(eng::Node* parent, std::unique_ptr<T> c) {
  // Ownership passes to the parent; the typed pointer that comes back is good only while the
  // parent keeps the child.
  return parent->add_child(std::move(c));
}
}  // namespace

// ---- the main scene -----------------------------------------------------------------------------

namespace {
// The pictures of the map's tiles on the canvas of the running program.
void 装配地图贴图(主场景& scene) {
  if (auto* ground = scene.地面层()) ground->set_source_texture(art::kGroundSource, 贴图(art::ground_atlas()));
  // The enum value of a terrain doubles as its source id in the wall layer.
  if (auto* wall = scene.墙体层())
    for (art::Terrain t : art::kTerrains)
      wall->set_source_texture(static_cast<int>(t), 贴图(art::terrain_atlas(t)), art::kTerrainVariants);
  if (auto* deco = scene.装饰图层())
    for (int id = 0; id < art::kDecorationCount; ++id) {
      const art::Picture& pic = art::decoration(id);
      // A decoration without a picture is passed over but keeps its id, so the ids after it do not
      // shift.
      if (pic.image.width == 0) continue;
      deco->set_source_picture(id, 贴图(pic.image),
                               {static_cast<float>(pic.image.width), static_cast<float>(pic.image.height)},
                               {static_cast<float>(pic.origin.x), static_cast<float>(pic.origin.y)});
    }
}
}  // namespace

主场景部件工厂& 部件工厂() {
  static 主场景部件工厂 f;
  return f;
}

std::unique_ptr<主场景> 创建主场景骨架() {
  注册世界预制体();
  auto scene = std::make_unique<主场景>();
  主场景* main = scene.get();

  // The map's layers change only when painted, so they are kept as one picture between frames.
  auto* map = put(main, std::make_unique<eng::CachedGroup>("map"));
  put(map, std::make_unique<eng::TileMapLayer>("GrassLayer", kTileSize, kMapCells));
  put(map, std::make_unique<eng::TileMapLayer>("WallLayer", kTileSize, kMapCells));
  put(map, std::make_unique<eng::TileMapLayer>("装饰层", kTileSize, kMapCells));
  put(map, std::make_unique<eng::Node>("放置地块音效"));
  // Has to follow the three layers above: a layer that is not found is skipped silently and would
  // stay without pictures.
  装配地图贴图(*main);

  安装界面部件();
  auto& parts = 部件工厂();
  // An unset factory and one that returns null end the same way, with the game's own part; the UI
  // and the camera follow this rule too.
  std::unique_ptr<eng::Node2D> spawner = parts.单位根节点 ? parts.单位根节点() : nullptr;
  if (!spawner) spawner = std::make_unique<单位根节点>();
  main->add_child(std::move(spawner));
  std::unique_ptr<eng::Node> ui = parts.UI ? parts.UI() : nullptr;
  if (!ui) ui = std::make_unique<IU>();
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
  // Paired by index with k世界定时器 and k世界定时周期: entry 4, the autosave handler, runs on the timer with
  // name 4 and period 4. Reorder all three together.
  void (主场景::*handlers[5])() = {&主场景::_on_时间定时_timeout, &主场景::_on_生成祥云定时_timeout,
                                  &主场景::_on_最强修士小报定时_timeout, &主场景::_on_飞鸟定时_timeout,
                                  &主场景::_on_自动保存定时_timeout};
  for (int i = 0; i < 5; ++i) {
    auto* t = put(timers, std::make_unique<eng::Timer>(k世界定时器[i], k世界定时周期[i], false, true));
    // The handler is captured by value because the array is gone once this function returns;
    // `main` stays valid because moving the unique_ptr out does not move the scene.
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
  scene->地面层()->grid = m.地面;
  scene->墙体层()->grid = m.墙体;
  scene->装饰图层()->grid = m.装饰;
  // Takes the changes recorded so far and drops them, so the next taker sees only what was painted
  // after the shipped map.
  for (auto* l : {scene->地面层(), scene->墙体层(), scene->装饰图层()}) l->grid.take_changes();
  return scene;
}

// ---- the world ----------------------------------------------------------------------------------

世界 构建世界(eng::SceneTree& tree, bool 开场画面) {
  // On the opening-screen path no skeleton is built here, so this call is what registers the
  // prefabs.
  注册世界预制体();
  世界 w;
  w.tree = &tree;
  w.lan = static_cast<Lan*>(tree.add_singleton(std::make_unique<Lan>()));
  w.yin = static_cast<Yin*>(tree.add_singleton(std::make_unique<Yin>()));
  w.lod = static_cast<Lod*>(tree.add_singleton(std::make_unique<Lod>()));
  w.导航 = static_cast<世界导航*>(tree.add_singleton(std::make_unique<世界导航>()));
  添加界面单例(tree);
  // On this path `main` stays null in the result.
  if (开场画面) {
    tree.set_scene(创建开场画面());
    return w;
  }
  w.main = static_cast<主场景*>(tree.set_scene(创建出厂主场景()));
  return w;
}

void 世界步进(eng::SceneTree& tree, double dt) {
  tree.step(dt);
  if (Lod* lod = Lod::instance()) lod->记一帧();
}

}  // namespace game
