#include "game/prototypes/prototypes.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/camera.h"
#include "engine/scene_archive.h"
#include "engine/ui/button.h"
#include "game/prototypes/ascension_card.h"
#include "game/prototypes/cameras.h"
#include "game/prototypes/chase.h"
#include "game/prototypes/common.h"
#include "game/prototypes/earlier_building.h"
#include "game/prototypes/earlier_gale.h"
#include "game/prototypes/evil_prototype.h"
#include "game/prototypes/map_block.h"
#include "game/prototypes/map_painter.h"
#include "game/world/save_bounds.h"
#include "game/world/world_navigation.h"

namespace game::原型 {

using eng::Vec2;

namespace {
constexpr std::array<std::string_view, 12> kKeys = {k像素地图UI预制, k地图预制,   k简易镜头预制, k实验相机预制,
                                                    k边缘相机预制,   k渡劫成功预制, k设定预制,     k邪修预制,
                                                    k蓝方预制,       k罡风预制,     k建筑2号预制,  k靶子预制};

// The bare scene's root: once everything in it has started, the navigation map is baked afresh from
// the ground as it is now (open, with no map painted).
class 原型场景 : public eng::Node2D {
 public:
  原型场景() : eng::Node2D("原型场景") {}
  void ready() override {
    if (世界导航* nav = 世界导航::instance()) nav->从地图烘焙();
  }
};

template <class T>
T* 放(eng::Node* parent, std::string_view key, Vec2 at) {
  std::unique_ptr<eng::Node> n = eng::instantiate(key);
  auto* typed = dynamic_cast<T*>(n.get());
  if (auto* n2 = dynamic_cast<eng::Node2D*>(n.get())) n2->position = at;
  parent->add_child_node(std::move(n));
  return typed;
}

void 放靶子(eng::Node* parent, Vec2 at, std::initializer_list<const char*> groups) {
  auto* t = 放<靶子>(parent, k靶子预制, at);
  for (const char* g : groups) t->add_to_group(g);
}

// The toolbar folder the map blocks find two levels up: UI/UI区域/地形区 with the eight buttons.
void 加地形按钮(eng::Node* scene) {
  auto* ui = scene->make_child<eng::Node>("UI");
  auto* area = ui->make_child<eng::Control>("UI区域");
  area->rect = {0, 640, 1280, 80};
  area->mouse_filter = eng::Control::MouseFilter::Pass;
  auto* folder = area->make_child<eng::Control>("地形区");
  folder->rect = {0, 0, 1280, 80};
  folder->mouse_filter = eng::Control::MouseFilter::Pass;
  float x = 8;
  for (const 地块地形项& e : k地块地形表) {
    auto* b = folder->make_child<eng::Button>(std::string(e.按钮), std::string(e.名));
    b->rect = {x, 16, 80, 48};
    x += 88;
  }
}
}  // namespace

std::span<const std::string_view> 原型键() { return kKeys; }
bool 是原型键(std::string_view key) { return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end(); }

// What a world holds of the prototypes, and so what a file may: they enter a world only by the
// headless driver, one at a time, and a prototype's scene holds one of its kind (the pixel map three
// blocks, and two stand-in targets). A world takes a few scenes' worth: two of a kind (the blocks
// a scene's three), eight in all. Each is heavy beside the world's other objects (a pixel map block
// holds its picture and its tiles, the chasers and the gale look over a whole group every frame or
// tick), so they do not share the cap of the rest.
constexpr std::string_view k原型合计 = "原型";

void 注册原型预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  auto add = [&](std::string_view key, eng::PrefabFactory f) {
    if (!reg.has(key)) reg.add(std::string(key), std::move(f));
    登记存档上限(key, key == k像素地图UI预制 ? k地图块上限 : k每种原型上限, k原型合计);
  };
  登记存档合计上限(k原型合计, k原型合计上限);
  add(k像素地图UI预制, [] { return std::make_unique<像素地图UI>(); });
  add(k地图预制, [] { return std::make_unique<地图>(); });
  add(k简易镜头预制, [] { return std::make_unique<简易镜头>(); });
  add(k实验相机预制, [] { return std::make_unique<实验相机>(); });
  add(k边缘相机预制, [] { return std::make_unique<CamerBody>(); });
  add(k渡劫成功预制, [] { return std::make_unique<渡劫成功>(); });
  add(k设定预制, [] { return std::make_unique<设定>(); });
  add(k邪修预制, [] { return std::make_unique<邪修>(); });
  add(k蓝方预制, [] { return std::make_unique<蓝方脚本>(); });
  add(k罡风预制, [] { return std::make_unique<罡风>(); });
  add(k建筑2号预制, [] { return std::make_unique<建筑2号>(); });
  add(k靶子预制, [] { return std::make_unique<靶子>(); });
}

std::unique_ptr<eng::Node> 创建原型场景(std::string_view key) {
  if (!是原型键(key)) return nullptr;
  注册原型预制体();
  auto scene = std::make_unique<原型场景>();
  eng::Node* s = scene.get();
  const bool 自带镜头 = key == k简易镜头预制 || key == k实验相机预制 || key == k边缘相机预制;
  if (!自带镜头) s->make_child<eng::Camera2D>("Camera2D");
  if (key == k像素地图UI预制) {
    auto* row = s->make_child<eng::Node2D>("地图块集合");
    for (float x : {-像素地图UI::k边长, 0.f, 像素地图UI::k边长}) 放<像素地图UI>(row, key, {x, 0});
    加地形按钮(s);
    放靶子(s, {10, 10}, {"全局单位"});
    放靶子(s, {-10, -12}, {"全局单位"});
  } else if (key == k地图预制) {
    放<地图>(s, key, {0, 0});
    放<蓝方脚本>(s, k蓝方预制, {12, 8});
  } else if (key == k邪修预制) {
    放<邪修>(s, key, {0, 0});
    放靶子(s, {150, 0}, {"全局好人"});
    放靶子(s, {-260, 90}, {"全局好人"});
  } else if (key == k蓝方预制) {
    放<蓝方脚本>(s, key, {0, 0});
    放靶子(s, {220, 0}, {"一号势力单位"});
  } else if (key == k罡风预制) {
    放<罡风>(s, key, {0, 0});
    放靶子(s, {20, 0}, {"全局单位"});
    放靶子(s, {320, 0}, {"全局单位"});
  } else if (key == k渡劫成功预制) {
    放<渡劫成功>(s, key, {});
    放<设定>(s, k设定预制, {});
  } else {
    放<eng::Node>(s, key, {0, 0});
  }
  return scene;
}

eng::Node* 添加原型(eng::SceneTree& tree, std::string_view key, Vec2 at) {
  if (!是原型键(key) || !tree.current_scene()) return nullptr;
  注册原型预制体();
  eng::Node* scene = tree.current_scene();
  // A world past what a file may hold of the prototypes would be one its own load refuses.
  std::map<std::string_view, size_t> counts = eng::count_packed(*scene);
  ++counts[key];
  if (!登记上限超出(counts).empty()) return nullptr;
  std::unique_ptr<eng::Node> n = eng::instantiate(key);
  if (!n) return nullptr;
  eng::Node* parent = scene->find_child("单位根节点", false);
  if (!parent) parent = scene;
  if (auto* n2 = dynamic_cast<eng::Node2D*>(n.get())) {
    auto* p2 = dynamic_cast<eng::Node2D*>(parent);
    n2->position = p2 ? p2->to_local(at) : at;
  }
  n->set_mark(eng::kDynamicMark);
  return parent->add_child_node(std::move(n));
}

}  // namespace game::原型
