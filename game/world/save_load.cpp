#include "game/world/save_load.h"

#include "engine/config_file.h"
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

std::unique_ptr<主场景> 由存档构建主场景(const json& p) {
  std::unique_ptr<主场景> scene = 创建主场景骨架();
  for (const char* name : kLayerNames)
    if (eng::TileMapLayer* l = layer_of(*scene, name)) {
      l->unpack_cells(p["layers"][name]);
      l->grid.take_changes();  // what the save holds is no fresh paint
    }
  const json& parts = p["parts"];
  for (auto& [path, node] : scene_parts(*scene))
    if (auto it = parts.find(path); it != parts.end()) eng::unpack_node_state(*node, *it);
  eng::unpack_nodes(*scene, p["nodes"]);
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
