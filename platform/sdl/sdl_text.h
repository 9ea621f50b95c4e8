// Text for the SDL canvas: a CJK font found through fontconfig (or named by QINGPING_FONT) and a
// cache of rasterised lines, so that drawing the whole UI every frame rasterises nothing once the
// strings have been seen.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace plat {

struct FontLocation {
  std::string path;
  int index = 0;       // face index inside a .ttc collection
  std::string source;  // "QINGPING_FONT" or "fontconfig", for messages
};

// The font to use: the file named by the environment variable QINGPING_FONT when it is set and
// readable (unless `use_env` is false), else the best font fontconfig offers for simplified
// Chinese ("WenQuanYi Micro Hei" first). nullopt when no font covering Chinese is installed.
// `why` tells what was passed over on the way (empty when the first choice was taken).
std::optional<FontLocation> find_cjk_font(std::string* why = nullptr, bool use_env = true);

class TextCache {
 public:
  struct Limits {
    size_t max_entries = 2048;
    size_t max_bytes = size_t(48) << 20;  // texture memory of the cached lines
  };
  struct Line {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  // texture size in output pixels
    int pad = 0;       // outline pixels around the fill on each side
  };
  struct Stats {
    int64_t hits = 0, misses = 0, evictions = 0;
    size_t entries = 0, bytes = 0;
  };

  TextCache(SDL_Renderer* renderer, Limits limits);
  explicit TextCache(SDL_Renderer* renderer) : TextCache(renderer, Limits{}) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool load_font(const FontLocation& loc, std::string* error);
  bool has_font() const { return !font_path_.empty(); }

  // One line of text (no '\n') at a pixel size, rasterised once and then served from the cache.
  // The fill is opaque in `fill_rgb` (0xRRGGBB; the caller applies alpha as a modulation), the
  // outline `outline_px` wide in `outline_rgba`. nullptr for empty text, no font or a failed render.
  const Line* line(std::string_view utf8, int px, uint32_t fill_rgb, uint32_t outline_rgba, int outline_px);
  // Size of a line exactly as line() would rasterise its fill; remembered like the lines themselves.
  eng::Vec2i measure_line(std::string_view utf8, int px);
  int line_skip(int px);
  int font_height(int px);

  const Stats& stats() const { return stats_; }
  void clear();

 private:
  struct Entry {
    uint64_t hash;
    std::string text;
    int px;
    uint32_t fill, outline;
    int outline_px;
    Line line;
    size_t bytes;
  };
  struct Measure {
    std::string text;
    int px;
    eng::Vec2i size;
  };
  TTF_Font* font(int px, int outline_px);
  void evict();

  SDL_Renderer* renderer_;
  Limits limits_;
  std::string font_path_;
  int font_index_ = 0;
  std::unordered_map<uint64_t, TTF_Font*> fonts_;  // key: px << 8 | outline px
  std::list<Entry> lru_;                           // most recently drawn first
  std::unordered_map<uint64_t, std::list<Entry>::iterator> index_;
  std::unordered_map<uint64_t, Measure> measures_;
  Stats stats_;
  bool ttf_ = false;
};

}  // namespace plat
