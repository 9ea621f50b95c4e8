// Start-up cost of the game's procedural art: every picture and every sound is made in code before
// the world shows, so the loader's wait is this long (target: pictures and sounds well under a
// second together on one core).
#include <benchmark/benchmark.h>

#include "art/cache.h"
#include "art/sounds.h"
#include "art/sprites.h"

static void BM_PaintAllPictures(benchmark::State& state) {
  for (auto _ : state) {
    art::reset_caches();
    art::build_all_pictures();
  }
}
BENCHMARK(BM_PaintAllPictures)->Unit(benchmark::kMillisecond);

static void BM_SynthesizeAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    art::reset_caches();
    art::build_all_sounds();
  }
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

static void BM_SynthesizeMusic(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(art::synthesize_music());
  }
}
BENCHMARK(BM_SynthesizeMusic)->Unit(benchmark::kMillisecond);

static void BM_OneSkinPack(benchmark::State& state) {
  const art::SkinPalette p = art::make_palette(art::Body::Area09, art::Hue::Blue);
  for (auto _ : state) {
    art::reset_caches();
    benchmark::DoNotOptimize(art::skin_pack(p));
  }
}
BENCHMARK(BM_OneSkinPack)->Unit(benchmark::kMicrosecond);
