// The life log and chronicle panels hold up to a thousand lines. Drawing one frame of such a log
// must cost what a screenful costs (target: well under 0.05 ms a frame), and taking in a new line
// while following the end must not re-wrap the old ones (target: under 0.05 ms a line).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/draw.h"
#include "engine/ui/rich_text_label.h"

using namespace eng;

namespace {
std::string log_line(int i) {
  return "仙历第" + std::to_string(i / 12 + 1) + "年，于青云山下苦修" + std::to_string(i % 97) +
         "日，修为渐长，偶遇散修一名，论道三日而别。";
}

void draw(RichTextLabel& log, Canvas& canvas) {
  DrawContext dc{canvas, Transform2D{}, Color{}, 1.f, Transform2D{}};
  log.draw(dc);
}
}  // namespace

static void BM_DrawThousandLineLog(benchmark::State& state) {
  NullCanvas canvas;
  RichTextLabel log("经历");
  log.rect = {0, 0, 360, 240};
  for (int i = 0; i < 1000; ++i) log.add_line(log_line(i));
  draw(log, canvas);  // the first draw wraps everything once
  int line = 0;
  for (auto _ : state) {
    log.scroll_to_line(size_t(line));
    line = (line + 37) % 1000;
    draw(log, canvas);
  }
  state.counters["rows_drawn"] = double(log.drawn_rows());
}
BENCHMARK(BM_DrawThousandLineLog);

static void BM_AppendWhileFollowing(benchmark::State& state) {
  NullCanvas canvas;
  RichTextLabel log("宣战及停战详情");
  log.rect = {0, 0, 360, 240};
  log.max_lines = 1000;
  log.set_scroll_following(true);
  for (int i = 0; i < 1000; ++i) log.add_line(log_line(i));
  draw(log, canvas);
  int i = 1000;
  for (auto _ : state) {
    log.add_line(log_line(i++));
    draw(log, canvas);
  }
}
BENCHMARK(BM_AppendWhileFollowing);

static void BM_WrapThousandLinesFromScratch(benchmark::State& state) {
  NullCanvas canvas;
  RichTextLabel log("经历");
  for (int i = 0; i < 1000; ++i) log.add_line(log_line(i));
  float w = 300;
  for (auto _ : state) {
    log.rect = {0, 0, w, 240};
    w = w == 300 ? 301 : 300;  // a new width wraps every line again
    log.layout(canvas);
  }
}
BENCHMARK(BM_WrapThousandLinesFromScratch);
