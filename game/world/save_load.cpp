#include "game/world/save_load.h"

#include "engine/config_file.h"
#include "engine/files.h"
#include "engine/scene_archive.h"
#include "engine/tile_layer.h"
#include "game/world/lan.h"
#include "game/world/main_scene.h"
#include "game/world/terrain.h"
#include "game/world/world.h"

namespace game {

using json = nlohmann::json;

namespace {

constexpr const char* kLayerNames[3] = {"GrassLayer", "WallLayer", "装饰层"};

// How far beyond the map a saved object may stand (clouds and birds drift off its edges), and how
// many cells beyond it a saved tile may lie. A file past these is not one the game wrote.
constexpr float k存档边距 = 4096.f;
constexpr int k存档格边距 = 256;
// The one part whose place is saved: the camera's view.
constexpr std::string_view k相机部件 = "Camera2D";

eng::TileMapLayer* layer_of(主场景& scene, const char* name) {
  return scene.get<eng::TileMapLayer>(std::string("map/") + name);
}

// The scene's own parts that keep stored properties: the root and each of its children that the
// scene was built with (dynamic objects are packed with the nodes instead).
std::vector<std::pair<std::string, eng::Node*>> scene_parts(主场景& scene) {
  std::vector<std::pair<std::string, eng::Node*>> out;
  out.emplace_back("", &scene);
  for (size_t i = 0; i < scene.child_count(); ++i) {
    eng::Node* c = scene.child(i);
    if (c->has_mark(eng::kDynamicMark) || c->is_queued_for_deletion()) continue;
    out.emplace_back(c->name(), c);
  }
  return out;
}

bool fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

json 打包世界(主场景& scene) {
  json out = json::object();
  out["game"] = kWorldGameTag;
  json layers = json::object();
  for (const char* name : kLayerNames)
    if (eng::TileMapLayer* l = layer_of(scene, name)) layers[name] = l->pack_cells();
  out["layers"] = std::move(layers);
  json parts = json::object();
  for (auto& [path, node] : scene_parts(scene)) parts[path] = eng::pack_node_state(*node);
  out["parts"] = std::move(parts);
  out["nodes"] = eng::pack_nodes(scene);
  return out;
}

bool 世界存档可用(const json& p, std::string* why) {
  if (!p.is_object()) return fail(why, "the save holds no world");
  auto tag = p.find("game");
  if (tag == p.end() || !tag->is_string() || tag->get_ref<const std::string&>() != kWorldGameTag)
    return fail(why, "the save is not a world of this game");
  auto layers = p.find("layers");
  if (layers == p.end() || !layers->is_object()) return fail(why, "the save has no map");
  // Each layer must be whole, for the layers of the scene this build makes.
  const eng::TileMapLayer probe("probe", kTileSize, kMapCells);
  for (const char* name : kLayerNames) {
    auto l = layers->find(name);
    if (l == layers->end() || !probe.packed_cells_valid(*l)) return fail(why, std::string("map layer ") + name + " is damaged");
  }
  auto parts = p.find("parts");
  if (parts == p.end() || !parts->is_object()) return fail(why, "the save has no scene parts");
  for (auto& [k, v] : parts->items())
    if (!v.is_object()) return fail(why, "scene part " + k + " is damaged");
  auto root = parts->find("");
  if (root == parts->end()) return fail(why, "the save has no main scene state");
  auto nodes = p.find("nodes");
  if (nodes == p.end() || !eng::packed_nodes_valid(*nodes)) return fail(why, "the saved objects are damaged");
  return true;
}

const eng::LoadRules& 读档规则() {
  static const eng::LoadRules rules = [] {
    eng::LoadRules r;
    // Saved objects hang where the game puts them: under the spawner (at any depth below it, inside
    // the objects restored before them) or, for a core's blast, on the scene's root. Never inside
    // the UI, the camera, the map or the timers.
    r.parent_allowed = [](std::string_view parent) {
      constexpr std::string_view spawner = "单位根节点";
      return parent.empty() || parent == spawner ||
             (parent.size() > spawner.size() && parent.substr(0, spawner.size()) == spawner && parent[spawner.size()] == '/');
    };
    const eng::Rect2 map = Lan::kMapArea;
    r.extent = eng::Rect2(map.position.x - k存档边距, map.position.y - k存档边距, map.size.x + 2 * k存档边距,
                          map.size.y + 2 * k存档边距);
    r.max_scale = 100.f;
    return r;
  }();
  return rules;
}

std::unique_ptr<主场景> 由存档构建主场景(const json& p, std::string* why) {
  auto refuse = [&](std::string text) -> std::unique_ptr<主场景> {
    if (why) *why = std::move(text);
    return nullptr;
  };
  const eng::LoadRules& rules = 读档规则();
  std::unique_ptr<主场景> scene = 创建主场景骨架();
  // The map's cells lie on the map, with room for painting off its edge.
  const eng::Rect2i cells{{kMapCells.position.x - k存档格边距, kMapCells.position.y - k存档格边距},
                          {kMapCells.size.x + 2 * k存档格边距, kMapCells.size.y + 2 * k存档格边距}};
  for (const char* name : kLayerNames)
    if (eng::TileMapLayer* l = layer_of(*scene, name)) {
      if (!l->packed_cells_valid(p["layers"][name], &cells)) return refuse(std::string("map layer ") + name + " is damaged");
      l->unpack_cells(p["layers"][name]);
      l->grid.take_changes();  // what the save holds is no fresh paint
    }
  const json& parts = p["parts"];
  for (auto& [path, node] : scene_parts(*scene)) {
    auto it = parts.find(path);
    if (it == parts.end()) continue;
    // The scene's parts stand, show and tint as the scene makes them (the game never moves, hides or
    // tints one); only the camera keeps where it looked. Their saved fields and marks come back.
    auto* n2 = dynamic_cast<eng::Node2D*>(node);
    auto* ci = dynamic_cast<eng::CanvasItem*>(node);
    eng::Vec2 pos, scale;
    float rot = 0;
    if (n2) pos = n2->position, scale = n2->scale, rot = n2->rotation;
    bool visible = ci ? ci->visible : true;
    eng::Color tint = ci ? ci->modulate : eng::Color{};
    std::string damage;
    if (!eng::unpack_node_state(*node, *it, rules, &damage)) return refuse("scene part " + path + ": " + damage);
    if (ci) ci->visible = visible, ci->modulate = tint;
    if (n2 && path != k相机部件) n2->position = pos, n2->scale = scale, n2->rotation = rot;
  }
  eng::UnpackResult r = eng::unpack_nodes(*scene, p["nodes"], rules);
  if (r.refused) return refuse(r.problems.empty() ? "the saved objects are damaged" : r.problems.front());
  return scene;
}

读档结果 读取世界存档() {
  读档结果 r;
  auto path = eng::user_data_file(kWorldSaveFile);
  if (!path) {
    r.status = 读档结果::无法读取;
    r.why = "no data folder";
    return r;
  }
  eng::WorldReadResult w = eng::read_world_file(*path);
  if (w.status == eng::WorldReadResult::Missing) {
    r.status = 读档结果::无存档;
    return r;
  }
  if (!w.ok()) {
    r.status = 读档结果::无法读取;
    r.why = w.message.empty() ? eng::to_string(w.status) : w.message;
    return r;
  }
  if (!世界存档可用(w.payload, &r.why)) {
    r.status = 读档结果::无法读取;
    return r;
  }
  r.status = 读档结果::可用;
  r.payload = std::move(w.payload);
  return r;
}

eng::WriteResult 写入世界存档(const json& payload) {
  auto path = eng::user_data_file(kWorldSaveFile);
  if (!path) return eng::WriteResult::failure("no data folder");
  return eng::write_world_file(*path, payload);
}

bool 存档存在() {
  auto path = eng::user_data_file(kWorldSaveFile);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

bool 存档另存() {
  auto path = eng::user_data_file(kWorldSaveFile);
  std::error_code ec;
  if (!path || !std::filesystem::exists(*path, ec)) return false;
  for (int i = 1; i <= 99; ++i) {
    std::string name = std::string(kWorldSaveFile) + kRefusedSaveSuffix + (i == 1 ? "" : "." + std::to_string(i));
    auto aside = eng::user_data_file(name);
    if (!aside || std::filesystem::exists(*aside, ec)) continue;
    std::filesystem::rename(*path, *aside, ec);
    return !ec;
  }
  return false;
}

namespace {
struct AchievementKey {
  const char* key;
  bool Lan::*flag;
};
constexpr AchievementKey kAchievementKeys[4] = {{"达成筑基成就", &Lan::达成筑基成就},
                                                 {"达成金丹成就", &Lan::达成金丹成就},
                                                 {"达成元婴成就", &Lan::达成元婴成就},
                                                 {"达成化神成就", &Lan::达成化神成就}};
}  // namespace

bool 写成就文件() {
  Lan* lan = Lan::instance();
  auto path = eng::user_data_file(kAchievementFile);
  if (!lan || !path) return false;
  eng::ConfigFile cfg;
  for (auto& k : kAchievementKeys) cfg.set_value(kAchievementSection, k.key, lan->*k.flag);
  return cfg.save(*path).ok;
}

bool 读成就文件() {
  Lan* lan = Lan::instance();
  auto path = eng::user_data_file(kAchievementFile);
  if (!lan || !path) return false;
  eng::ConfigFile cfg;
  if (!cfg.load(*path).ok()) return false;
  for (auto& k : kAchievementKeys) lan->*k.flag = cfg.get_value(kAchievementSection, k.key, false);
  return true;
}

}  // namespace game
