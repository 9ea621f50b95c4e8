// A full world save and load at the size of a busy world: 1,000 objects of 100 saved fields each,
// of mixed kinds, through the field lists, CBOR, the checksum and the file on disk (flushed with
// fsync, as the game does). Target: under 20 ms each way, so a save is one short hitch. Both carriers
// of FieldArchive are measured: straight to CBOR bytes (the path for a world) and through a json tree.
//
// The file goes to $QINGPING_DATA_DIR when set, else to a temporary folder removed at exit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/archive.h"
#include "engine/world_file.h"

using namespace eng;

namespace {

constexpr int kObjects = 1000;

// Keys as the game names its fields: two words, 2 to 6 Chinese characters, many sharing a first word
// (最大血量, 最大寿元 ...), some past the short-string size.
const char* const kFirst[] = {"最大", "当前", "基础", "额外", "上次", "目标", "宗门", "战斗", "修炼", "灵根"};
const char* const kSecond[] = {"血量", "修为", "寿元", "灵石", "攻击力", "防御力", "速度", "境界", "名号", "次数"};
std::array<std::string, 100> make_keys() {
  std::array<std::string, 100> keys;
  for (int i = 0; i < 100; ++i) keys[i] = std::string(kFirst[i / 10]) + kSecond[i % 10];
  return keys;
}
const std::array<std::string, 100> kKeys = make_keys();

// 40 + 20 + 8 + 10 + 8 + 6 + 2 + 6 = 100 saved fields.
struct Object {
  std::array<int, 40> ints{};
  std::array<float, 20> floats{};
  std::array<double, 8> doubles{};
  std::array<bool, 10> bools{};
  std::array<std::string, 8> texts;
  std::array<Vec2, 6> vecs{};
  std::array<Color, 2> colors{};
  Vec2i cell;
  Rect2 box;
  std::vector<std::string> log;
  std::vector<int> ids;
  std::vector<float> weights;
  std::vector<Vec2> path;

  void fields(FieldArchive& ar) {
    int k = 0;
    for (int i = 0; i < 40; ++i) ar.field(kKeys[k++], ints[i]);
    for (int i = 0; i < 20; ++i) ar.field(kKeys[k++], floats[i]);
    for (int i = 0; i < 8; ++i) ar.field(kKeys[k++], doubles[i]);
    for (int i = 0; i < 10; ++i) ar.field(kKeys[k++], bools[i]);
    for (int i = 0; i < 8; ++i) ar.field(kKeys[k++], texts[i]);
    for (int i = 0; i < 6; ++i) ar.field(kKeys[k++], vecs[i]);
    for (int i = 0; i < 2; ++i) ar.field(kKeys[k++], colors[i]);
    ar.field(kKeys[k++], cell);
    ar.field(kKeys[k++], box);
    ar.field(kKeys[k++], log);
    ar.field(kKeys[k++], ids);
    ar.field(kKeys[k++], weights);
    ar.field(kKeys[k++], path);
  }
};

std::vector<Object> make_world() {
  std::vector<Object> world(kObjects);
  for (int n = 0; n < kObjects; ++n) {
    Object& o = world[n];
    for (int i = 0; i < 40; ++i) o.ints[i] = n * 131 + i * 7 - 500;
    for (int i = 0; i < 20; ++i) o.floats[i] = static_cast<float>(n) * 0.37f + static_cast<float>(i) / 3.0f;
    for (int i = 0; i < 8; ++i) o.doubles[i] = n / 7.0 + i;
    for (int i = 0; i < 10; ++i) o.bools[i] = (n + i) % 3 == 0;
    for (int i = 0; i < 8; ++i) o.texts[i] = (i % 2 ? "青萍剑修" : "岚汐宗门主建筑") + std::to_string(n);
    for (int i = 0; i < 6; ++i) o.vecs[i] = {static_cast<float>(n) * 3.5f, static_cast<float>(i) * -2.25f};
    o.colors[0] = Color::rgba8(n % 256, 40, 200);
    o.colors[1] = {1, 1, 1, 0.5f};
    o.cell = {n % 97, n / 97};
    o.box = {static_cast<float>(n), 0, 16, 24};
    for (int i = 0; i < 12; ++i) o.log.push_back("[第" + std::to_string(i + 1) + "年] 突破为金丹，寿元大增");
    for (int i = 0; i < 8; ++i) o.ids.push_back(n * 10 + i);
    for (int i = 0; i < 5; ++i) o.weights.push_back(0.2f * static_cast<float>(i));
    for (int i = 0; i < 8; ++i) o.path.push_back({static_cast<float>(i * 16), static_cast<float>(n % 50)});
  }
  return world;
}

// A scene's list of nodes: what the scene writer adds around each object's own fields.
void world_fields(FieldArchive& ar, std::vector<Object>& world) {
  size_t n = ar.objects("nodes", world.size(), [&](size_t i, FieldArchive& node) {
    std::string prefab = "单位/剑修";
    int parent = 0;
    node.field("prefab", prefab);
    node.field("parent", parent);
    if (ar.loading()) world.emplace_back();
    node.object("fields", world[i]);
  });
  if (ar.loading()) world.resize(n);
}

json save_world(std::vector<Object>& world) {
  json payload;
  FieldArchive ar = FieldArchive::saver(payload);
  world_fields(ar, world);
  return payload;
}

bool load_world(const json& payload, std::vector<Object>& out) {
  out.clear();
  FieldArchive ar = FieldArchive::loader(payload);
  world_fields(ar, out);
  return ar.refused() == 0 && out.size() == kObjects;
}

struct SaveFolder {
  SaveFolder() {
    if (const char* d = getenv("QINGPING_DATA_DIR"); d && *d) {
      dir = d;
      std::filesystem::create_directories(dir);
    } else {
      std::string tmpl = (std::filesystem::temp_directory_path() / "qp-bench-XXXXXX").string();
      if (mkdtemp(tmpl.data())) dir = tmpl, owned = true;
    }
  }
  ~SaveFolder() {
    std::error_code ec;
    if (owned) std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  bool owned = false;
};
SaveFolder& folder() {
  static SaveFolder f;
  return f;
}

void report_size(benchmark::State& state, const std::filesystem::path& p) {
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(p)) / (1024.0 * 1024.0);
  state.counters["fields"] = kObjects * 100.0;
}

// ---- the direct path: field lists <-> CBOR bytes, no json tree --------------------------------

// The whole save: field lists -> CBOR + checksum -> temporary file, fsync, rename.
void BM_SaveWorldDirect(benchmark::State& state) {
  std::vector<Object> world = make_world();
  const auto path = folder().dir / "游戏存档";
  for (auto _ : state) {
    WriteResult r = write_world_fields(path, [&](FieldArchive& ar) { world_fields(ar, world); });
    if (!r) state.SkipWithError(r.message.c_str());
  }
  report_size(state, path);
}
BENCHMARK(BM_SaveWorldDirect)->Unit(benchmark::kMillisecond);

// The whole load: read the file, check header, checksum and every CBOR item, fill 1,000 fresh objects.
void BM_LoadWorldDirect(benchmark::State& state) {
  std::vector<Object> world = make_world();
  const auto path = folder().dir / "游戏存档";
  if (!write_world_fields(path, [&](FieldArchive& ar) { world_fields(ar, world); }))
    state.SkipWithError("cannot write the save");
  std::vector<Object> back;
  for (auto _ : state) {
    int refused = -1;
    WorldReadResult r = read_world_fields(path, [&](FieldArchive& ar) {
      back.clear();
      world_fields(ar, back);
      refused = ar.refused();
    });
    if (!r.ok() || refused != 0 || back.size() != kObjects) state.SkipWithError("the save did not load");
    benchmark::DoNotOptimize(back.data());
  }
  report_size(state, path);
}
BENCHMARK(BM_LoadWorldDirect)->Unit(benchmark::kMillisecond);

// ---- the json path: field lists <-> json tree <-> CBOR bytes ---------------------------------

void BM_SaveWorldViaJson(benchmark::State& state) {
  std::vector<Object> world = make_world();
  const auto path = folder().dir / "游戏存档";
  for (auto _ : state) {
    WriteResult r = write_world_file(path, save_world(world));
    if (!r) state.SkipWithError(r.message.c_str());
  }
  report_size(state, path);
}
BENCHMARK(BM_SaveWorldViaJson)->Unit(benchmark::kMillisecond);

void BM_LoadWorldViaJson(benchmark::State& state) {
  std::vector<Object> world = make_world();
  const auto path = folder().dir / "游戏存档";
  if (!write_world_file(path, save_world(world))) state.SkipWithError("cannot write the save");
  std::vector<Object> back;
  for (auto _ : state) {
    WorldReadResult r = read_world_file(path);
    if (!r.ok() || !load_world(r.payload, back)) state.SkipWithError("the save did not load");
    benchmark::DoNotOptimize(back.data());
  }
  report_size(state, path);
}
BENCHMARK(BM_LoadWorldViaJson)->Unit(benchmark::kMillisecond);

// The parts of the json path, to see where its time goes.
void BM_SaveFieldsToJson(benchmark::State& state) {
  std::vector<Object> world = make_world();
  for (auto _ : state) benchmark::DoNotOptimize(save_world(world));
}
BENCHMARK(BM_SaveFieldsToJson)->Unit(benchmark::kMillisecond);

void BM_EncodeJsonWorld(benchmark::State& state) {
  std::vector<Object> world = make_world();
  json payload = save_world(world);
  for (auto _ : state) benchmark::DoNotOptimize(encode_world(payload));
}
BENCHMARK(BM_EncodeJsonWorld)->Unit(benchmark::kMillisecond);

void BM_DecodeJsonWorld(benchmark::State& state) {
  std::vector<Object> world = make_world();
  const std::string bytes = encode_world(save_world(world));
  for (auto _ : state) benchmark::DoNotOptimize(decode_world(bytes));
}
BENCHMARK(BM_DecodeJsonWorld)->Unit(benchmark::kMillisecond);

void BM_LoadFieldsFromJson(benchmark::State& state) {
  std::vector<Object> world = make_world();
  const json payload = save_world(world);
  std::vector<Object> back;
  for (auto _ : state) {
    if (!load_world(payload, back)) state.SkipWithError("the save did not load");
    benchmark::DoNotOptimize(back.data());
  }
}
BENCHMARK(BM_LoadFieldsFromJson)->Unit(benchmark::kMillisecond);

}  // namespace
