// A full world save and load at the size of a busy world: 1,000 objects of 100 saved fields each,
// of mixed kinds, through the field lists, CBOR, the checksum and the file on disk (flushed with
// fsync, as the game does). The save must fit well inside one frame's hitch: under 20 ms each way.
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

// Keys as the game writes them: Chinese words of 2 to 6 characters, some past the short-string size.
template <int N>
std::array<std::string, N> make_keys(const char* stem) {
  std::array<std::string, N> keys;
  for (int i = 0; i < N; ++i) keys[i] = std::string(stem) + std::to_string(i);
  return keys;
}
const auto kIntKeys = make_keys<40>("整数属性");
const auto kFloatKeys = make_keys<20>("实数");
const auto kDoubleKeys = make_keys<8>("精确修为值");
const auto kBoolKeys = make_keys<10>("开关");
const auto kTextKeys = make_keys<8>("名号文本");
const auto kVecKeys = make_keys<6>("位置");
const auto kColorKeys = make_keys<2>("颜色");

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
    for (int i = 0; i < 40; ++i) ar.field(kIntKeys[i], ints[i]);
    for (int i = 0; i < 20; ++i) ar.field(kFloatKeys[i], floats[i]);
    for (int i = 0; i < 8; ++i) ar.field(kDoubleKeys[i], doubles[i]);
    for (int i = 0; i < 10; ++i) ar.field(kBoolKeys[i], bools[i]);
    for (int i = 0; i < 8; ++i) ar.field(kTextKeys[i], texts[i]);
    for (int i = 0; i < 6; ++i) ar.field(kVecKeys[i], vecs[i]);
    for (int i = 0; i < 2; ++i) ar.field(kColorKeys[i], colors[i]);
    ar.field("格子", cell);
    ar.field("碰撞矩形", box);
    ar.field("生平日志", log);
    ar.field("编号列表", ids);
    ar.field("权重", weights);
    ar.field("路径点", path);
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

// What the scene writer adds around each object's fields.
json save_world(std::vector<Object>& world) {
  json nodes = json::array();
  auto& arr = *nodes.get_ptr<json::array_t*>();
  arr.reserve(world.size());
  for (size_t n = 0; n < world.size(); ++n) {
    json& node = arr.emplace_back(json::object());
    node["prefab"] = "单位/剑修";
    node["parent"] = 0;
    FieldArchive ar = FieldArchive::saver(node["fields"]);
    world[n].fields(ar);
  }
  return json{{"nodes", std::move(nodes)}};
}

bool load_world(const json& payload, std::vector<Object>& out) {
  const json& nodes = payload["nodes"];
  out.assign(nodes.size(), Object{});
  for (size_t n = 0; n < nodes.size(); ++n) {
    FieldArchive ar = FieldArchive::loader(nodes[n]["fields"]);
    out[n].fields(ar);
    if (ar.refused() || ar.missing()) return false;
  }
  return true;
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
  state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(p)) / 1024.0;
  state.counters["fields"] = kObjects * 100.0;
}

// The whole save: field lists -> json -> CBOR + checksum -> temporary file, fsync, rename.
void BM_SaveWorld(benchmark::State& state) {
  std::vector<Object> world = make_world();
  const auto path = folder().dir / "游戏存档";
  for (auto _ : state) {
    WriteResult r = write_world_file(path, save_world(world));
    if (!r) state.SkipWithError(r.message.c_str());
  }
  report_size(state, path);
}
BENCHMARK(BM_SaveWorld)->Unit(benchmark::kMillisecond);

// The whole load: read the file, check header and checksum, decode CBOR, fill 1,000 fresh objects.
void BM_LoadWorld(benchmark::State& state) {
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
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond);

// The parts of the save, to see where the time goes.
void BM_SaveFieldsToJson(benchmark::State& state) {
  std::vector<Object> world = make_world();
  for (auto _ : state) benchmark::DoNotOptimize(save_world(world));
}
BENCHMARK(BM_SaveFieldsToJson)->Unit(benchmark::kMillisecond);

void BM_EncodeWorld(benchmark::State& state) {
  std::vector<Object> world = make_world();
  json payload = save_world(world);
  for (auto _ : state) benchmark::DoNotOptimize(encode_world(payload));
}
BENCHMARK(BM_EncodeWorld)->Unit(benchmark::kMillisecond);

void BM_DecodeWorld(benchmark::State& state) {
  std::vector<Object> world = make_world();
  const std::string bytes = encode_world(save_world(world));
  for (auto _ : state) benchmark::DoNotOptimize(decode_world(bytes));
}
BENCHMARK(BM_DecodeWorld)->Unit(benchmark::kMillisecond);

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
