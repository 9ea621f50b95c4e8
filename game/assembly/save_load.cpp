#include "game/assembly/save_load.h"

#include <atomic>
#include <functional>
#include <mutex>

#include "engine/background_writer.h"
#include "engine/config_file.h"
#include "engine/world_file.h"
#include "game/units/life_log.h"
#include "game/units/unit_base.h"
#include "game/world/file_notice.h"
#include "engine/files.h"
#include "engine/parallel.h"
#include "engine/scene_archive.h"
#include "engine/tile_layer.h"
#include "game/world/ambience.h"
#include "game/world/player_camera.h"
#include "game/world/lan.h"
#include "game/world/save_bounds.h"
#include "game/assembly/main_scene.h"
#include "game/world/terrain.h"
#include "game/assembly/world.h"

namespace game {

using json = nlohmann::json;

namespace {

constexpr const char* kLayerNames[3] = {"GrassLayer", "WallLayer", "装饰层"};

// How many cells beyond the map a saved tile may lie (a saved place: 存档可信范围). A file past
// this is not one the game wrote.
constexpr int k存档格边距 = 256;
// The one part whose place is saved: the camera's view.
constexpr std::string_view k相机部件 = "Camera2D";
// Threads a load makes the saved objects on, at most.
constexpr size_t k读档线程 = 8;

// How many objects of each kind a file may hold: what a world ever holds, with a wide margin. One
// table for both ends: a load refuses a file past it, and the spawner places nothing that would take
// the world past it (so play never makes a world its load refuses). The scenery and the earlier
// scenes' prototypes count on their own, against the caps their prefabs hand in where they are
// registered (登记存档上限); the rest are buildings, chests, gifts, ores and hazards. Of the rest,
// hand placement stops short of the cap by what the world makes of itself: eight sects at their fifty
// buildings, a chest for each that falls, nests.
//
// Units (cultivators, outlaws, monsters): every creator tests the group 全局单位 (which holds the
// halls, workshops and nests as well) against the unit limit before it makes one, and the new one
// joins the group at once, so the group never holds more than one past the limit, however many
// presses a frame takes. Beside the group stand the units killed in the last 0.8 s (a death leaves
// every group at once, the unit fades out after), and for them the halls and nests recruit while it
// lasts: one each at most, their periods being longer. So a file holds the unit limit and, for those
// and with room to spare, as many again as the limit of monsters and outlaws: the 800 and the 200
// the world is built to run smoothly with. Hand placement stops short of that by what the eight
// halls and five nests may add meanwhile, and the world stays within it.
constexpr size_t k存档最少单位 = 800;
constexpr size_t k存档最少余量 = 200;
constexpr size_t k单位自生留量 = 25;
constexpr size_t k存档其余上限 = 5000;
constexpr size_t k世界自生留量 = 1000;
// Every entry of a file together, counted before any is looked at: the caps above summed come to
// some 11,000, so this leaves room for a raised unit limit.
constexpr size_t k存档条目上限 = 40000;

// Whether the prefab makes a unit, found by making one the first time a load asks (main thread only).
bool 预制体是单位(std::string_view key) {
  static std::map<std::string, bool, std::less<>> known;
  auto it = known.find(key);
  if (it == known.end()) {
    std::unique_ptr<eng::Node> n = eng::instantiate(key);
    it = known.emplace(std::string(key), dynamic_cast<UnitBase*>(n.get()) != nullptr).first;
  }
  return it->second;
}

}  // namespace

size_t 存档单位上限() {
  const Lan* lan = Lan::instance();
  auto at_least = [](size_t least, int limit) { return std::max(least, static_cast<size_t>(std::max(limit, 0))); };
  return lan ? at_least(k存档最少单位, lan->全局单位数量限制) + at_least(k存档最少余量, lan->全局怪物数量限制)
             : k存档最少单位 + k存档最少余量;
}

size_t 存档文本上限() { return 存档单位上限() * 生平日志::上限; }

// A file's objects counted by kind against those caps: "" when within them, else what is too many.
// Judging a placement, the rest stop short by what the world makes of itself.
std::string 存档数量超限(const std::map<std::string_view, size_t>& per_prefab, bool 判定放置, size_t* 单位数) {
  const size_t unit_cap = 判定放置 ? 存档单位上限() - k单位自生留量 : 存档单位上限();
  if (std::string why = 登记上限超出(per_prefab); !why.empty()) return why;
  size_t units = 0, rest = 0;
  for (const auto& [prefab, n] : per_prefab) {
    if (存档上限(prefab)) continue;  // counted on its own, above
    (预制体是单位(prefab) ? units : rest) += n;
  }
  if (单位数) *单位数 = units;
  if (units > unit_cap) return "the save holds " + std::to_string(units) + " units, more than a world holds";
  const size_t rest_cap = 判定放置 ? k存档其余上限 - k世界自生留量 : k存档其余上限;
  if (rest > rest_cap) return "the save holds " + std::to_string(rest) + " other objects, more than a world holds";
  return {};
}

namespace {

const eng::LoadRules& 读档规则();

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

}  // namespace

// The file's top level is walked by one function, for saving and for loading (存档顶层): the tag,
// the shared texts of the life logs, the layers, the parts' state and the objects.
namespace {
json pack_layers(主场景& scene) {
  json layers = json::object();
  for (const char* name : kLayerNames)
    if (eng::TileMapLayer* l = layer_of(scene, name)) layers[name] = l->pack_cells();
  return layers;
}

// The cells a saved layer may hold: the map, and room for painting off its edge.
eng::Rect2i 存档格范围() {
  return {{kMapCells.position.x - k存档格边距, kMapCells.position.y - k存档格边距},
          {kMapCells.size.x + 2 * k存档格边距, kMapCells.size.y + 2 * k存档格边距}};
}

// The camera is no object of the world: where the view was never refuses a world. A load takes any
// finite place and brings it back within the camera's bounds, and a save writes it so.
const eng::LoadRules& 相机规则() {
  static const eng::LoadRules rules = [] {
    eng::LoadRules r = 读档规则();
    const float big = std::numeric_limits<float>::max();
    r.extent = eng::Rect2(-big / 2, -big / 2, big, big);
    return r;
  }();
  return rules;
}
eng::Vec2 相机界内(eng::Vec2 p) { return p + 相机::超出量(p); }

// The map's layers as a file holds them: "" when each is whole, with its cells on the map (and room
// for painting off its edge), else why not, in the same words for a save and a load.
std::string 图层问题(主场景& scene, const json& layers) {
  if (!layers.is_object()) return "the save has no map";
  const eng::Rect2i cells = 存档格范围();
  for (const char* name : kLayerNames) {
    eng::TileMapLayer* l = layer_of(scene, name);
    auto it = layers.find(name);
    if (!l || it == layers.end() || !l->packed_cells_valid(*it, &cells)) return std::string("map layer ") + name + " is damaged";
  }
  return {};
}

// A part of the scene through its stored state, then put back. Saving, the camera is written within
// its bounds and keeps its own place afterwards. Loading, a part stands, shows and tints as the
// scene made it (the game never moves, hides or tints one) and only the camera keeps where it
// looked, brought within its bounds; the saved fields and marks stay as read.
class 部件原样 {
 public:
  部件原样(eng::Node& node, bool camera, bool saving)
      : n2_(dynamic_cast<eng::Node2D*>(&node)), ci_(dynamic_cast<eng::CanvasItem*>(&node)), camera_(camera), saving_(saving) {
    if (n2_) pos_ = n2_->position, scale_ = n2_->scale, rot_ = n2_->rotation;
    if (ci_) visible_ = ci_->visible, tint_ = ci_->modulate;
    if (saving_ && camera_ && n2_) n2_->position = 相机界内(pos_);
  }
  void 放回() {
    if (saving_) {
      if (camera_ && n2_) n2_->position = pos_;
      return;
    }
    if (ci_) ci_->visible = visible_, ci_->modulate = tint_;
    if (n2_ && !camera_) n2_->position = pos_, n2_->scale = scale_, n2_->rotation = rot_;
    if (n2_ && camera_) n2_->position = 相机界内(n2_->position);
  }

 private:
  eng::Node2D* n2_;
  eng::CanvasItem* ci_;
  bool camera_, saving_;
  eng::Vec2 pos_, scale_;
  float rot_ = 0;
  bool visible_ = true;
  eng::Color tint_;
};

// What a load brings to the walk below and takes from it: the file's shared texts (views into its
// payload) and the scene built from it.
struct 读档现场 {
  eng::SharedTexts& texts;
  std::unique_ptr<主场景> scene;
};

// The file's top level, one walk for saving and for loading, in the order it is written and read:
// "game", "texts", "layers", "parts", "nodes". Saving, `存档世界` is written and each rule its load
// holds the file to is asked of it as it is written (a snapshot that breaks one is marked damaged,
// ar.damaged(), and never replaces a save). Loading, the scene is built into `读档` once the tag and
// the texts pass, and the first refusal is returned ("" for none); nothing else is touched.
std::string 存档顶层(eng::FieldArchive& ar, 主场景* 存档世界, 读档现场* 读档) {
  const bool saving = ar.saving();
  const eng::LoadRules& rules = 读档规则();
  std::string tag = saving ? kWorldGameTag : "";
  ar.field("game", tag);
  if (tag != kWorldGameTag) return "the save is not a world of this game";
  // Each part of the world once: of a part named twice, which one a reader took would depend on how
  // it read.
  if (ar.names_a_key_twice()) return ar.damage();

  // The shared texts stand before the objects whose logs number them, as a load reads them (views
  // into the payload), but a save makes them after them.
  if (saving) {
    ar.later_made_last("texts", [](eng::CborWriter& w, eng::SharedTexts& texts) {
      w.array(texts.texts.size());
      for (std::string_view t : texts.texts) w.text(t);
    });
  } else {
    // A table that is there but not a list of texts is refused: taken as none, every log would read
    // nothing. A file without one (the first format's) lists its logs' lines as text.
    const int texts_refused = ar.refused();
    ar.list("texts", 读档->texts.texts, 存档文本上限());
    if (ar.damaged()) return ar.damage();
    if (ar.refused() != texts_refused) return "the save's shared texts are damaged";
    读档->scene = 创建主场景骨架();
  }
  主场景& scene = saving ? *存档世界 : *读档->scene;

  // Each layer whole, with its cells on the map. A load reads them beside the finding of the saved
  // objects, below; a damaged map is told before anything they hold.
  eng::CborItem layers_item;
  if (saving) {
    json layers = pack_layers(scene);
    if (std::string why = 图层问题(scene, layers); !why.empty()) ar.require(false, why);
    ar.field("layers", layers);
  } else {
    layers_item = ar.item("layers");
  }
  std::string map_damage;
  auto read_layers = [&] {
    const json layers = layers_item.valid() ? layers_item.to_json() : json();
    if (map_damage = 图层问题(scene, layers); !map_damage.empty()) return;
    for (const char* name : kLayerNames) {
      eng::TileMapLayer* l = layer_of(scene, name);
      l->unpack_cells(*layers.find(name));
      l->grid.take_changes();  // what the save holds is no fresh paint
    }
  };

  // The scene's own parts, by path below the root; the camera alone by rules that take any view.
  bool root_found = false;
  const bool parts_found = ar.object("parts", [&](eng::FieldArchive& parts) {
    for (auto& [path, node] : scene_parts(scene)) {
      const bool camera = path == k相机部件;
      部件原样 kept(*node, camera, saving);
      const int refused_before = parts.refused();
      const bool found = parts.object(
          path, [&, n = node](eng::FieldArchive& st) { eng::archive_node_state(st, *n, camera ? 相机规则() : rules); });
      // A part's field that is there but not of its kind is no value the game wrote, and its start
      // value is the scene as shipped, not the saved world (a root's 已初始化 of 7 would start the
      // world as a new one): the file is refused, as a transform of the wrong kind refuses an object.
      // A field that is not there at all (an older save) keeps its start value.
      if (!saving)
        parts.require(parts.refused() == refused_before,
                      "a saved field of " + (path.empty() ? std::string("the main scene") : path) + " of the wrong kind");
      if (path.empty()) root_found = found;
      kept.放回();
    }
  });
  if (!saving) {
    // Whatever the file says of it, a world made from one is a loaded world: every save holds the
    // root's 已初始化 true (the start-up sets it before the first save can be taken), and without it
    // the start-up would scatter a new world's sky, monsters and birds over the saved ones, which the
    // next save keeps.
    scene.已初始化 = true;
    std::optional<std::string> why;
    if (!parts_found || !root_found) why = "the save has no main scene state";
    else if (ar.damaged()) why = "scene part: " + ar.damage();
    if (why) {
      read_layers();
      return map_damage.empty() ? *why : map_damage;
    }
  }

  // The saved objects. A load makes them on several threads, each class's making and saved fields
  // written to be safe beside the others'; their lines of life are made at hand first.
  eng::LoadRules nodes_rules = rules;
  if (!saving) {
    nodes_rules.threads = k读档线程;
    // The shared texts are lines of the units' life logs, each numbered only when a log holds it: no
    // more of them than the file's units keep lines. That is known once the objects are counted, so
    // the lines are made at hand only then (a small file listing a million texts costs nothing).
    nodes_rules.counts_allowed = [&texts = 读档->texts](const std::map<std::string_view, size_t>& per_prefab) {
      size_t units = 0;
      if (std::string why = 存档数量超限(per_prefab, false, &units); !why.empty()) return why;
      if (texts.texts.size() > units * 生平日志::上限)
        return "the save holds " + std::to_string(texts.texts.size()) + " texts, more than its " + std::to_string(units) +
               " lives' logs hold";
      return std::string();
    };
    nodes_rules.before_threads = [&texts = 读档->texts] {
      UnitBase::备好登记();
      生平日志::备好读档行表(texts);
    };
    nodes_rules.beside_finding = {read_layers};
  }
  const int missing_before = ar.missing(), refused_before = ar.refused();
  eng::UnpackResult r;
  eng::archive_nodes(ar, scene, &r, eng::kDynamicMark, nodes_rules);
  if (saving) return {};
  if (!map_damage.empty()) return map_damage;
  // No list at all, or a list that is not one of objects (refused whole, so nothing was made).
  if (ar.missing() != missing_before || (r.restored == 0 && ar.refused() != refused_before))
    return "the saved objects are damaged";
  if (r.refused) return r.problems.empty() ? "the saved objects are damaged" : r.problems.front();
  return {};
}

uint32_t next_generation() {
  static std::atomic<uint32_t> g = 0;
  uint32_t n = ++g;
  while (n == 0) n = ++g;  // 0 means "never numbered"
  return n;
}

}  // namespace

世界快照 拍下世界(主场景& scene) {
  static size_t last_size = 0;
  世界快照 snap;
  snap.bytes.reserve(last_size + last_size / 8 + 4096);
  {
    eng::CborWriter w(snap.bytes);
    eng::FieldArchive ar = eng::FieldArchive::snapshot(w, snap.later);
    存档顶层(ar, &scene, nullptr);
    if (ar.damaged()) snap.refusal = ar.damage();
  }
  last_size = snap.bytes.size();
  return snap;
}

std::string 完成快照(const 世界快照& snap) {
  static std::mutex one_at_a_time;
  std::lock_guard lock(one_at_a_time);
  eng::SharedTexts texts;
  texts.generation = next_generation();
  return eng::finish_cbor(snap.bytes, snap.later, texts);
}

json 打包世界(主场景& scene) {
  json out;
  eng::FieldArchive ar = eng::FieldArchive::saver(out);
  存档顶层(ar, &scene, nullptr);
  return out;
}

std::string 打包世界字节(主场景& scene) { return 完成快照(拍下世界(scene)); }

namespace {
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
    r.extent = 存档可信范围();
    r.max_scale = 100.f;
    r.counts_allowed = [](const std::map<std::string_view, size_t>& per_prefab) { return 存档数量超限(per_prefab, false); };
    r.max_nodes = k存档条目上限;
    return r;
  }();
  return rules;
}
}  // namespace

std::unique_ptr<主场景> 由存档构建主场景(std::string_view payload, std::string* why) {
  eng::SharedTexts texts;
  texts.generation = next_generation();
  eng::FieldArchive ar = eng::FieldArchive::loader(eng::cbor_root(payload), &texts);
  读档现场 load{texts, nullptr};
  std::string refusal = 存档顶层(ar, nullptr, &load);
  // The lines of life made at hand for this file are let go of either way (a refused scene after them).
  生平日志::放下读档行表();
  if (refusal.empty()) return std::move(load.scene);
  if (why) *why = std::move(refusal);
  return nullptr;
}

json 读档结果::json() const {
  try {
    return status == 可用 ? eng::cbor_root(数据).to_json() : nlohmann::json();
  } catch (const std::exception&) {
    return nlohmann::json();
  }
}

读档结果 读取世界存档() {
  // A save still on its way to the disk is the one to read.
  等待存档写完();
  读档结果 r;
  auto path = eng::user_data_file(kWorldSaveFile);
  if (!path) {
    r.status = 读档结果::无法读取;
    r.why = "no data folder";
    return r;
  }
  eng::WorldPayload bytes;
  if (!eng::read_world_bytes(*path, bytes)) {
    eng::FileReadResult f = eng::read_file(*path, eng::kMaxWorldFileBytes);
    if (f.status == eng::FileReadResult::Missing) {
      r.status = 读档结果::无存档;
      return r;
    }
    if (!f.ok()) {
      r.status = 读档结果::无法读取;
      r.why = f.message;
      return r;
    }
    bytes = eng::WorldPayload(f.bytes);
  }
  eng::WorldReadResult w = eng::check_world_bytes(bytes, r.数据);
  if (!w.ok()) {
    r.status = 读档结果::无法读取;
    r.why = w.message.empty() ? eng::to_string(w.status) : w.message;
    return r;
  }
  r.status = 读档结果::可用;
  return r;
}

namespace {
// The world save's file, by the background writer: `make` gives the payload, off the main thread.
std::optional<eng::WriteResult> 写存档字节(std::function<std::string()> make) {
  auto path = eng::user_data_file(kWorldSaveFile);
  if (!path) return eng::WriteResult::failure("no data folder");
  return eng::BackgroundWriter::instance().write(
      *path,
      [make = std::move(make)] {
        std::string file = eng::frame_world(make());
        // What is written must be a file the load takes: its container is checked whole, as a load
        // checks it, before it may replace the last save (a failure keeps the old file).
        eng::WorldPayload payload;
        if (const eng::WorldReadResult r = eng::check_world_bytes(file, payload); !r.ok())
          throw std::runtime_error("the written world would not load: " + (r.message.empty() ? std::string(eng::to_string(r.status)) : r.message));
        return file;
      },
      kWorldSaveTag);
}
}  // namespace

eng::WriteResult 写入世界存档(const json& payload) {
  std::string cbor;
  try {
    eng::append_cbor(payload, cbor);
  } catch (const std::exception& e) {
    return eng::WriteResult::failure(std::string("cannot encode the world: ") + e.what());
  }
  auto shared = std::make_shared<std::string>(std::move(cbor));
  auto r = 写存档字节([shared] { return *shared; });
  if (!r) 等待存档写完();
  return r ? *r : eng::WriteResult::success();
}

std::optional<eng::WriteResult> 保存世界存档(主场景& scene) {
  // The snapshot now; the logs' numbering, compressing and writing on the writer's thread, which
  // hands the snapshot back to this one to be let go of (it holds the logs' blocks).
  std::shared_ptr<const 世界快照> snap;
  try {
    snap = std::make_shared<世界快照>(拍下世界(scene));
  } catch (const std::exception& e) {
    return eng::WriteResult::failure(std::string("cannot pack the world: ") + e.what());
  }
  // A world its own load would refuse is not written: the last save stays as it was.
  if (!snap->refusal.empty()) return eng::WriteResult::failure("the world would not load again: " + snap->refusal);
  return 写存档字节([snap] { return 完成快照(*snap); });
}

void 等待存档写完() { eng::BackgroundWriter::instance().wait_idle(); }

// A full world's objects take about 5 MB a thread; twice that, for the larger worlds.
void 备好读档线程() { eng::ready_share_out(k读档线程, 12u << 20); }

bool 存档存在() {
  auto path = eng::user_data_file(kWorldSaveFile);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

bool 存档另存() {
  constexpr int k另存最多 = 1'000'000;
  auto path = eng::user_data_file(kWorldSaveFile);
  std::error_code ec;
  if (!path || !std::filesystem::exists(*path, ec)) return false;
  // Never in place of an earlier one: however many there are, the next free number.
  for (int i = 1; i <= k另存最多; ++i) {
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

std::optional<bool> 写成就文件() {
  Lan* lan = Lan::instance();
  auto path = eng::user_data_file(kAchievementFile);
  if (!lan || !path) return false;
  eng::ConfigFile cfg;
  for (auto& k : kAchievementKeys) cfg.set_value(kAchievementSection, k.key, lan->*k.flag);
  auto r = eng::BackgroundWriter::instance().write(*path, [text = cfg.to_text()] { return text; }, kAchievementTag);
  if (!r) return std::nullopt;
  return r->ok;
}

bool 读成就文件() {
  Lan* lan = Lan::instance();
  auto path = eng::user_data_file(kAchievementFile);
  if (!lan || !path) return false;
  eng::ConfigFile cfg;
  const eng::ConfigFile::LoadResult r = cfg.load(*path);
  if (r.status == eng::ConfigFile::LoadResult::Unreadable || r.status == eng::ConfigFile::LoadResult::ParseError)
    告知文件无法读取(*path, k成就无法读取, r.message);  // the flags stand as they were
  if (!r.ok()) return false;
  for (auto& k : kAchievementKeys) lan->*k.flag = cfg.get_value(kAchievementSection, k.key, false);
  return true;
}

}  // namespace game
