// world_refuse: save files holding far more than a world can, as a press on 读档 meets them: a world
// saved with 50,000 more copies of one cultivator, and one with 300,000 clouds; and files crafted to
// cost memory or time: a 40-byte file stating a 1 GiB payload, a zlib stream that inflates to 1 GiB,
// 3 M texts no log uses and a file of them just under the load's bound on texts, a cultivator listing 3 M groups, a sect chronicle of 5 M lines, 5,000
// prototypes stacked on the map, a map as deep as a world may nest naming a key twice, and
// every text of a world of 800 cultivators put 250 levels deep. The time from the
// press until the file is refused (reading, checking and counting it; manual time) and the most
// memory the process took meanwhile beyond what it held before (`peak_growth_mb`), with the file's
// size (`file_mb`). Each should be refused within 300 ms and 100 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include <zlib.h>

#include "bench/full_world.h"
#include "bench/process_memory.h"
#include "engine/files.h"
#include "engine/world_file.h"
#include "game/sects/main_building.h"
#include "game/world/ambience.h"
#include "game/assembly/save_load.h"

namespace {

using bench_memory::reset_peak;
using bench_memory::status_mb;

// The one cultivator world, its save made by `craft` from the world's own payload; then each press on
// 读档 timed until the file is refused.
void refused_file(benchmark::State& state, const std::function<std::string(nlohmann::json&)>& craft, int 修士 = 1) {
  bench_world::设置 s;
  s.修士 = 修士;
  s.怪物 = 0;
  s.拾取物 = 0;
  bench_world::满世界 w(s);
  game::主场景* main = game::当前主场景();
  {
    nlohmann::json file = game::打包世界(*main);
    const std::string bytes = craft(file);
    if (bytes.empty()) return state.SkipWithError("nothing to craft from");
    if (!eng::atomic_write(w.data / game::kWorldSaveFile, bytes)) return state.SkipWithError("write failed");
  }
  double peak = 0;
  for (auto _ : state) {
    const double before = status_mb("VmRSS:");
    reset_peak();
    const auto t0 = std::chrono::steady_clock::now();
    const bool loaded = main->加载();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    peak = std::max(peak, status_mb("VmHWM:") - before);
    if (loaded) {
      state.SkipWithError("the file was taken");
      break;
    }
    // The refused file went aside: put it back for the next press.
    std::filesystem::rename(w.data / (std::string(game::kWorldSaveFile) + game::kRefusedSaveSuffix), w.data / game::kWorldSaveFile);
  }
  state.counters["peak_growth_mb"] = peak;
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(w.data / game::kWorldSaveFile)) / (1024.0 * 1024.0);
}

// The payload as the game frames it.
std::string framed(const nlohmann::json& file) {
  std::string cbor;
  eng::append_cbor(file, cbor);
  return eng::frame_world(cbor);
}

// A file of the second format around `body` (the payload's stated length, then its zlib stream).
std::string second_format(std::string_view body) {
  std::string out(eng::kWorldMagic);
  auto le = [&](uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  le(2, 4);
  le(body.size(), 8);
  le(crc32_z(0, reinterpret_cast<const Bytef*>(body.data()), body.size()), 4);
  return out + std::string(body);
}

nlohmann::json* first_entry(nlohmann::json& file, std::string_view prefab) {
  for (auto& e : file["nodes"])
    if (e["prefab"] == prefab) return &e;
  return nullptr;
}

void refused(benchmark::State& state, std::string_view prefab, size_t copies) {
  refused_file(state, [&](nlohmann::json& file) -> std::string {
    // "": the cultivator placed, of the first school (known once the world is built).
    const std::string_view key = prefab.empty() ? std::string_view(game::已建流派().front()->预制键) : prefab;
    nlohmann::json* copy = first_entry(file, key);
    if (!copy) return {};
    const nlohmann::json one = *copy;
    for (size_t i = 0; i < copies; ++i) file["nodes"].push_back(one);
    return framed(file);
  });
}

constexpr uint64_t kGiB = uint64_t{1} << 30;

void BM_RefuseGiBStatedIn40Bytes(benchmark::State& state) {
  refused_file(state, [](nlohmann::json&) {
    std::string body(16, '\0');
    for (int i = 0; i < 8; ++i) body[i] = static_cast<char>((kGiB >> (8 * i)) & 0xff);
    return second_format(body);
  });
}

void BM_RefuseZlibBomb(benchmark::State& state) {
  refused_file(state, [](nlohmann::json&) {
    // 1 GiB of zeros, deflated a piece at a time to about 1 MB.
    z_stream z{};
    deflateInit(&z, 9);
    std::string body(8, '\0');
    for (int i = 0; i < 8; ++i) body[i] = static_cast<char>((kGiB >> (8 * i)) & 0xff);
    const std::string zeros(size_t{1} << 20, '\0');
    std::string out(size_t{4} << 20, '\0');
    for (uint64_t done = 0; done < kGiB; done += zeros.size()) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
      z.avail_in = static_cast<uInt>(zeros.size());
      const int flush = done + zeros.size() >= kGiB ? Z_FINISH : Z_NO_FLUSH;
      do {
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        body.append(out.data(), out.size() - z.avail_out);
      } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return second_format(body);
  });
}

void BM_RefuseUnusedTexts(benchmark::State& state) {
  refused_file(state, [](nlohmann::json& file) {
    nlohmann::json& texts = file["texts"];
    if (!texts.is_array()) texts = nlohmann::json::array();
    for (int i = 0; i < 3000000; ++i) texts.push_back(std::to_string(i));
    return framed(file);
  });
}

// As many texts as any file may list, less one, none of them used: the world's own, then short ones.
void BM_RefuseUnusedTextsUnderBound(benchmark::State& state) {
  refused_file(state, [](nlohmann::json& file) {
    nlohmann::json& texts = file["texts"];
    if (!texts.is_array()) texts = nlohmann::json::array();
    for (size_t i = texts.size(), n = game::存档文本上限() - 1; i < n; ++i) texts.push_back(std::to_string(i));
    return framed(file);
  });
}

void BM_RefuseGroupsOfOneCultivator(benchmark::State& state) {
  refused_file(state, [](nlohmann::json& file) -> std::string {
    nlohmann::json* e = first_entry(file, game::已建流派().front()->预制键);
    if (!e) return {};
    (*e)["state"]["fields"]["存档分组"] = std::vector<std::string>(3000000, "全局单位");
    return framed(file);
  });
}

void BM_RefuseLongChronicle(benchmark::State& state) {
  refused_file(state, [](nlohmann::json& file) -> std::string {
    nlohmann::json* e = first_entry(file, game::k建筑主建筑预制体);
    if (!e) e = first_entry(file, game::k魔建筑主建筑预制体);
    if (!e) return {};
    nlohmann::json lines = nlohmann::json::array();
    for (int i = 0; i < 5000000; ++i) lines.push_back("x");
    (*e)["state"]["fields"]["宗门日志记录数组"] = std::move(lines);
    return framed(file);
  });
}

void BM_RefuseStackedPrototypes(benchmark::State& state) {
  refused_file(state, [](nlohmann::json& file) -> std::string {
    nlohmann::json* cloud = first_entry(file, game::k祥云预制体);
    if (!cloud) return {};
    nlohmann::json one = *cloud;
    one["state"]["fields"] = nlohmann::json::object();
    for (const char* key : {"原型/蓝方", "原型/邪修", "原型/罡风", "原型/像素地图UI"})
      for (int i = 0; i < 1250; ++i) {
        one["prefab"] = key;
        file["nodes"].push_back(one);
      }
    return framed(file);
  });
}

void BM_RefuseDeepRepeatedKey(benchmark::State& state) {
  refused_file(state, [](nlohmann::json& file) {
    // The world's own top map, and beside its parts a map as deep as a world may nest naming a key
    // twice.
    std::string cbor;
    {
      eng::CborWriter w(cbor);
      w.begin_map();
      for (auto& [k, v] : file.items()) w.text(k), w.value(v);
      w.text("深");
      constexpr int kLevels = eng::kMaxWorldDepth - 2;
      for (int d = 0; d < kLevels; ++d) w.begin_map(), w.text("层");
      w.map(2), w.text("x"), w.integer(1), w.text("x"), w.integer(2);
      for (int d = 0; d < kLevels; ++d) w.end_map();
      w.end_map();
    }
    return eng::frame_world(cbor);
  });
}

// A world of 800 cultivators with every text of its file but the game's tag (each shared line,
// prefab, name, group and field) put 250 arrays deep.
void nest_texts(nlohmann::json& v, int depth) {
  if (v.is_string()) {
    nlohmann::json n = std::move(v);
    for (int d = 0; d < depth; ++d) n = nlohmann::json::array({std::move(n)});
    v = std::move(n);
  } else if (v.is_structured()) {
    for (auto& e : v) nest_texts(e, depth);
  }
}

void BM_RefuseDeepTexts(benchmark::State& state) {
  refused_file(
      state,
      [](nlohmann::json& file) {
        for (auto& [k, v] : file.items())
          if (k != "game") nest_texts(v, 250);
        return framed(file);
      },
      800);
}

void BM_RefuseExtraCultivators(benchmark::State& state) { refused(state, "", 50000); }
void BM_RefuseClouds(benchmark::State& state) { refused(state, game::k祥云预制体, 300000); }

}  // namespace

BENCHMARK(BM_RefuseExtraCultivators)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseClouds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseGiBStatedIn40Bytes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseZlibBomb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseUnusedTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseUnusedTextsUnderBound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseGroupsOfOneCultivator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseLongChronicle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseStackedPrototypes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseDeepRepeatedKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefuseDeepTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
