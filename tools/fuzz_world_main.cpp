// qingping-fuzz-world: the world reader against damaged and crafted saves.
//   qingping-fuzz-world [--seed N] [--iterations N] [--seconds S] [--data-dir D]
// (--seconds: as many files as fit in S seconds of the clock, however many --iterations says; a long
// run is `--seconds 600` on a few seeds)
// Saves a lived-in world, then, on a fixed seed, loads mutated copies of it through the load button:
// bytes flipped, cut, repeated or overwritten inside the payload (framed again, in chunks of every
// size, so the mutation reaches the checks and readers behind the checksums), and single values of
// the decoded world replaced by odd ones (huge, negative, of another kind, long or empty texts).
// Each file must be refused (the world runs on) or loaded and run. Of a file the game took, the world
// built from it and saved at once must hold what the file does, line for line (tools/save_compare.h:
// every object's place, transform, marks and fields, every life log line as text, the parts' fields,
// the map), save where the mutation reached, which the load may mend; and the world loaded from it,
// run 30 world seconds, must still be saved (not refused by the save's own checks), and that save
// taken again with the very objects the world held. A crash, a hang, a sanitizer report, a difference
// or such a refusal is the failure. The same seed gives the same files, so a failure found is a
// failure kept.
//
// Built with clang's -fsanitize=fuzzer and QP_LIBFUZZER defined, the same reader is a libFuzzer
// target instead: each input is written as the save file's payload and loaded.
#include <chrono>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>


#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/random.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "engine/world_file.h"
#include "game/units/schools/area_magic.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/save_load.h"
#include "game/assembly/world.h"
#include "tools/fuzz_options.h"
#include "tools/save_compare.h"

namespace {

using json = nlohmann::json;
constexpr double kStep = 1.0 / 60.0;
// How long a world taken from a file runs before it is saved: long enough for its objects to live
// on from what the file gave them (a fight, a cloud's drift, a timer or two).
constexpr int kRunFrames = 30 * 60;

// The world whose save is mutated: the shipped world with a few cultivators, run a little.
struct Bench {
  eng::SceneTree tree;
  Bench(uint64_t seed) {
    tree.rng().seed(seed);
    game::构建世界(tree);
    game::世界步进(tree, kStep);
    game::主场景* main = game::当前主场景();
    for (int i = 0; i < 6; ++i) {
      auto n = eng::instantiate(game::k01号范围法修预制);
      if (!n) break;
      n->set_mark(eng::kDynamicMark, 1);
      auto* u = static_cast<eng::Node2D*>(main->单位根节点()->add_child_node(std::move(n)));
      u->position = {300.f + 40.f * static_cast<float>(i), 100.f};
      for (const char* g : {"全局单位", "全局好人", i % 2 ? "一号势力单位" : "散修"}) u->add_to_group(g);
    }
    for (int i = 0; i < 120; ++i) game::世界步进(tree, kStep);
  }
  game::主场景* main() { return game::当前主场景(); }
  // Loads the save file as the load button does and runs the outcome for a moment.
  void load_and_run(int frames) {
    if (game::主场景* m = main()) m->加载();
    run(frames);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) game::世界步进(tree, kStep);
  }
};

// One odd value in place of another.
json odd_value(eng::Random& rng) {
  static const json kOdd[] = {1e15,       -1e15,     1e30,  -50.0, 0.0,        -1,
                              INT64_MAX,  INT64_MIN, true,  "",    "未知境界", json::array(),
                              json::object(), nullptr, json::array({1e15, 1e15}), json::array({"__camera2d"}),
                              18446744073709551615ull, std::string(70000, 'x'), std::nan(""), HUGE_VAL,
                              json::array({std::nan(""), 0.0}), "单位根节点/../Camera2D", "单位根节点/.", "a/b"};
  return kOdd[rng.pick(std::size(kOdd))];
}

// Replaces one value somewhere in the tree, walking down from the root by random steps.
void mutate_value(json& j, eng::Random& rng) {
  json* at = &j;
  // Mostly inside one saved object, where the records are.
  if (auto n = j.find("nodes"); n != j.end() && n->is_array() && !n->empty() && rng.randf() < 0.7)
    at = &(*n)[rng.pick(n->size())];
  for (int depth = 0; depth < 12; ++depth) {
    if (at->is_object() && !at->empty()) {
      auto it = at->begin();
      std::advance(it, static_cast<long>(rng.pick(at->size())));
      if (rng.randf() < 0.2 && depth > 1) break;
      at = &it.value();
    } else if (at->is_array() && !at->empty()) {
      if (rng.randf() < 0.2 && depth > 1) break;
      at = &(*at)[rng.pick(at->size())];
    } else {
      break;
    }
  }
  *at = odd_value(rng);
}

void mutate_bytes(std::string& b, eng::Random& rng) {
  if (b.empty()) return;
  const int edits = 1 + static_cast<int>(rng.pick(4));
  for (int e = 0; e < edits; ++e) {
    const size_t at = rng.pick(b.size());
    switch (rng.pick(5)) {
      case 0: b[at] = static_cast<char>(b[at] ^ (1 << rng.pick(8))); break;
      case 1: b[at] = static_cast<char>(rng.pick(256)); break;
      case 2: b.erase(at, std::min(b.size() - at, size_t{1} + rng.pick(16))); break;
      case 3: b.insert(at, b.substr(rng.pick(b.size()), 1 + rng.pick(32))); break;
      default: {
        static const unsigned char kHeads[] = {0x1b, 0x3b, 0x7f, 0x9f, 0xbf, 0xfb, 0xff, 0x5b, 0x9b};
        b[at] = static_cast<char>(kHeads[rng.pick(std::size(kHeads))]);
      }
    }
    if (b.empty()) return;
  }
}

int usage(const char* why) {
  std::fprintf(stderr, "qingping-fuzz-world: %s\nusage: qingping-fuzz-world [--seed N] [--iterations N] [--seconds S] [--data-dir D]\n", why);
  return 2;
}

}  // namespace

#ifdef QP_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / "qp-fuzz-world").string();
    std::filesystem::create_directories(d);
    setenv("QINGPING_DATA_DIR", d.c_str(), 1);
    return d;
  }();
  static Bench* bench = new Bench(1);
  const auto path = eng::user_data_file(game::kWorldSaveFile);
  eng::atomic_write(*path, eng::frame_world({reinterpret_cast<const char*>(data), size}));
  bench->load_and_run(3);
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().filename().string().starts_with(std::string(game::kWorldSaveFile) + game::kRefusedSaveSuffix))
      std::filesystem::remove(e.path(), ec);
  return 0;
}
#else
int main(int argc, char** argv) {
  fuzz::Options options;
  options.rounds = 300;
  const std::string wrong =
      fuzz::read_options(argc, argv, {"--iterations", true}, options, [](std::string_view, const char*) { return false; });
  if (!wrong.empty()) return usage(wrong.c_str());
  const uint64_t seed = options.seed;
  // --seconds: as many files as fit, however many --iterations says.
  const long seconds = options.seconds < 0 ? -1 : static_cast<long>(std::min(options.seconds, 1e18));
  const long iterations = seconds < 0 ? options.rounds : std::numeric_limits<long>::max();
  const std::filesystem::path dir = fuzz::data_folder(options, "qp-fuzz-world");
  if (!fuzz::use_data_folder(dir)) return usage("cannot make the data folder");

  Bench bench(seed);
  if (!bench.main()->保存()) {
    std::fprintf(stderr, "qingping-fuzz-world: the first save failed\n");
    return 1;
  }
  const auto path = *eng::user_data_file(game::kWorldSaveFile);
  const std::string original = eng::read_file(path, eng::kMaxWorldFileBytes).bytes;
  const json decoded = eng::decode_world(original).payload;
  eng::WorldPayload payload;  // the CBOR payload, mutated and then framed again (in chunks of every size)
  if (!eng::check_world_bytes(original, payload).ok()) {
    std::fprintf(stderr, "qingping-fuzz-world: the first save does not read back\n");
    return 1;
  }
  const std::string body(payload.view());
  // What the unmutated file holds, line by line: a line a mutation changed is left out of the check.
  const fuzz::SaveLines unchanged = fuzz::save_lines(decoded);
  // The file as the game wrote it comes back whole, every line of it.
  {
    game::主场景* before = bench.main();
    bench.load_and_run(1);
    const std::string diff = bench.main() == before ? "it was not taken" : fuzz::compare_with_save(payload.view(), *bench.main());
    if (!diff.empty()) {
      std::fprintf(stderr, "qingping-fuzz-world: the first save does not come back line for line: %s\n", diff.c_str());
      return 1;
    }
  }

  eng::Random rng;
  rng.seed(seed * 7919 + 17);
  int accepted = 0, refused = 0, lost = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 0L));
  long it = 0;
  for (; it < iterations && (seconds < 0 || std::chrono::steady_clock::now() < until); ++it) {
    std::string file;
    if (it % 2 == 0) {
      std::string b = body;
      mutate_bytes(b, rng);
      file = eng::frame_world(b, size_t{64} << rng.pick(14));
    } else {
      json w = decoded;
      const int n = 1 + static_cast<int>(rng.pick(3));
      for (int k = 0; k < n; ++k) mutate_value(w, rng);
      file = eng::encode_world(w);
    }
    if (!eng::atomic_write(path, file)) return 1;
    game::主场景* before = bench.main();
    bench.load_and_run(1);  // the frame at whose end the world taken goes on show and starts
    const bool taken = bench.main() != before;
    (taken ? accepted : refused)++;
    if (taken) {
      // What was taken comes back in a save taken at once, line for line.
      eng::WorldPayload taken_payload;
      std::string diff = "it does not read back";
      if (eng::check_world_bytes(file, taken_payload).ok())
        diff = fuzz::compare_with_save(taken_payload.view(), *bench.main(), &unchanged);
      if (!diff.empty()) {
        std::fprintf(stderr, "qingping-fuzz-world: file %ld was taken, but its save taken at once differs: %s\n", it,
                     diff.c_str());
        ++lost;
      }
      bench.run(kRunFrames);
      // The world run on from it is saved whole: the save is written, and its file is taken again
      // with the very objects the world held (the world built from it, before its start-up adds the
      // sky's).
      const std::map<std::string_view, size_t> held = eng::count_packed(*bench.main());
      const bool written = bench.main()->保存();
      game::等待存档写完();
      std::string why = "its save was not written";
      if (written) {
        game::读档结果 r = game::读取世界存档();
        why = r.why;
        const std::unique_ptr<game::主场景> again =
            r.status == game::读档结果::可用 ? game::由存档构建主场景(r.数据, &why) : nullptr;
        if (again && eng::count_packed(*again) == held) why.clear();
        else if (again) why = "its save holds other objects";
      }
      if (!why.empty()) {
        std::fprintf(stderr, "qingping-fuzz-world: file %ld was taken, but %s\n", it, why.c_str());
        ++lost;
      }
    }
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.path().filename().string().starts_with(std::string(game::kWorldSaveFile) + game::kRefusedSaveSuffix))
        std::filesystem::remove(e.path(), ec);
  }
  std::printf("qingping-fuzz-world: %ld files, %d loaded, %d refused, %d loaded whose save was not taken whole or differs\n", it,
              accepted, refused, lost);
  if (options.data_dir.empty()) std::filesystem::remove_all(dir);
  return lost ? 1 : 0;
}
#endif
