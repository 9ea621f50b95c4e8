/*
 * Finds a font file that can draw Chinese and turns strings into textures kept for reuse. The
 * lookup yields a path and face index; load_font() stores them, and font() then opens a face for
 * each pixel size and outline width on demand. line() and measure_line() start from those faces
 * and file their results under 64-bit hashes, comparing the full key on a hit because hashes can
 * collide. The cache owns its textures, so it must be destroyed while their renderer still exists.
 */
#include "platform/sdl/sdl_text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

bool readable(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

// Characters any font for the world must have: 中 (the language test fontconfig itself uses),
// and 修 and 萍 from the game's own words.
bool has_chinese(FcPattern* font) {
  FcCharSet* cs = nullptr;
  // The charset still belongs to the pattern, so it is not destroyed here.
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
  return FcCharSetHasChar(cs, 0x4E2D) && FcCharSetHasChar(cs, 0x4FEE) && FcCharSetHasChar(cs, 0x840D);
}

std::optional<FontLocation> fontconfig_font() {
  if (!FcInit()) return std::nullopt;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // Both substitutions must run before the sort: they add the user's font rules and the default
  // values that matching works from.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  // Sorted best first; the first that really has Chinese glyphs wins (fontconfig returns a Latin
  // font too when nothing better is installed).
  FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
  std::optional<FontLocation> found;
  for (int i = 0; set && i < set->nfont && !found; ++i) {
    FcPattern* f = set->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    if (!has_chinese(f)) continue;
    int index = 0;
    FcPatternGetInteger(f, FC_INDEX, 0, &index);
    // `file` points into the pattern; FontLocation copies it to a string before the font set is
    // destroyed below.
    found = FontLocation{reinterpret_cast<const char*>(file), index, "fontconfig"};
  }
  if (set) FcFontSetDestroy(set);
  FcPatternDestroy(pat);
  return found;
}

uint64_t fnv1a(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t mix(uint64_t h, uint64_t v) {
  // The shifted old hash makes the result depend on order, so the same values mixed in another
  // order give another key.
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

std::optional<FontLocation> find_cjk_font(std::string* why, bool use_env) {
  std::string tried;
  // A variable that is set but empty counts as unset.
  if (const char* env = use_env ? std::getenv("QINGPING_FONT") : nullptr; env && *env) {
    if (readable(env)) return FontLocation{env, 0, "QINGPING_FONT"};
    tried += std::string("QINGPING_FONT=") + env + " cannot be read; ";
  }
  auto f = fontconfig_font();
  if (!f) tried += "fontconfig knows no font with Chinese characters";
  if (why) *why = tried;
  return f;
}

TextCache::TextCache(SDL_Renderer* renderer, Limits limits) : renderer_(renderer), limits_(limits) {}

TextCache::~TextCache() {
  // Textures first, then the faces, and TTF_Quit last, since faces must be closed while the
  // library is still running.
  clear();
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  if (ttf_) TTF_Quit();
}

// The new face is opened before anything old is dropped, so a failed load leaves the previous font
// and its cached lines in use.
bool TextCache::load_font(const FontLocation& loc, std::string* error) {
  if (!ttf_) {
    if (TTF_Init() != 0) {
      if (error) *error = TTF_GetError();
      return false;
    }
    ttf_ = true;
  }
  // Try it once at a common size, so a broken file is found now and not at the first draw.
  TTF_Font* probe = TTF_OpenFontIndex(loc.path.c_str(), 16, loc.index);
  if (!probe) {
    if (error) *error = TTF_GetError();
    return false;
  }
  // Cached lines and sizes were made with the old face, and their keys do not name the font, so
  // they would be served wrongly after a change.
  clear();
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  font_path_ = loc.path;
  font_index_ = loc.index;
  // The probe is kept as size 16 without outline: key 16 * 256 = 4096, the one font(16, 0) looks
  // up.
  fonts_[uint64_t(16) << 8] = probe;
  return true;
}

TTF_Font* TextCache::font(int px, int outline_px) {
  if (!has_font()) return nullptr;
  px = std::clamp(px, 1, 512);
  // The outline fills the low 8 bits and cannot run into the size: 24 px with outline 2 gives 24 *
  // 256 + 2 = 6146.
  uint64_t key = (uint64_t(px) << 8) | uint64_t(std::clamp(outline_px, 0, 255));
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Window resizes bring new pixel sizes; keep the number of open faces bounded.
  if (fonts_.size() >= 64) {
    // This closes faces handed out earlier too, so a caller must not keep a pointer from one
    // font() call across the next.
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
  }
  TTF_Font* f = TTF_OpenFontIndex(font_path_.c_str(), px, font_index_);
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outline_px > 0) TTF_SetFontOutline(f, outline_px);
  fonts_[key] = f;
  return f;
}

int TextCache::line_skip(int px) {
  TTF_Font* f = font(px, 0);
  return f ? TTF_FontLineSkip(f) : px;
}

int TextCache::font_height(int px) {
  TTF_Font* f = font(px, 0);
  return f ? TTF_FontHeight(f) : px;
}

eng::Vec2i TextCache::measure_line(std::string_view utf8, int px) {
  TTF_Font* f = font(px, 0);
  if (!f) return {0, px};
  if (utf8.empty()) return {0, TTF_FontHeight(f)};
  uint64_t h = mix(fnv1a(utf8), uint64_t(px));
  auto it = measures_.find(h);
  if (it != measures_.end() && it->second.px == px && it->second.text == utf8) return it->second.size;
  std::string s(utf8);
  int w = 0, hgt = 0;
  // A failed measurement is not remembered, so the next call tries again.
  if (TTF_SizeUTF8(f, s.c_str(), &w, &hgt) != 0) return {0, TTF_FontHeight(f)};
  // Sizes are cheap to work out again, so the whole map is dropped at the bound (4096 entries with
  // the default limits) with no record of use.
  if (measures_.size() >= limits_.max_entries * 2) measures_.clear();
  eng::Vec2i size{w, hgt};
  measures_[h] = Measure{std::move(s), px, size};
  return size;
}

// The returned pointer leads into a list node. It survives later hits, which only relink nodes,
// but not eviction, a hash collision or clear(), so draw with it before asking for further lines.
const TextCache::Line* TextCache::line(std::string_view utf8, int px, uint32_t fill_rgb, uint32_t outline_rgba,
                                       int outline_px) {
  if (utf8.empty() || !has_font()) return nullptr;
  fill_rgb &= 0xFFFFFFu;
  // Requests that look alike are brought to one key: outline 0x11223300 has alpha 0, so its width
  // and then its colour become 0, and it shares the entry of plain text.
  if ((outline_rgba & 0xFF) == 0) outline_px = 0;
  if (outline_px == 0) outline_rgba = 0;
  uint64_t h = fnv1a(utf8);
  h = mix(h, uint64_t(px));
  h = mix(h, fill_rgb);
  h = mix(h, outline_rgba);
  h = mix(h, uint64_t(outline_px));
  if (auto it = index_.find(h); it != index_.end()) {
    Entry& e = *it->second;
    if (e.px == px && e.fill == fill_rgb && e.outline == outline_rgba && e.outline_px == outline_px && e.text == utf8) {
      ++stats_.hits;
      // splice moves the node without invalidating its iterator, so index_ needs no update.
      lru_.splice(lru_.begin(), lru_, it->second);
      return &e.line;
    }
    // Two keys with one hash: the newcomer takes the slot.
    stats_.bytes -= e.bytes;
    SDL_DestroyTexture(e.line.texture);
    lru_.erase(it->second);
    index_.erase(it);
  }
  ++stats_.misses;

  TTF_Font* f = font(px, 0);
  if (!f) return nullptr;
  std::string text(utf8);
  SDL_Color fill{Uint8(fill_rgb >> 16), Uint8(fill_rgb >> 8), Uint8(fill_rgb), 255};
  SDL_Surface* surf = TTF_RenderUTF8_Blended(f, text.c_str(), fill);
  if (!surf) return nullptr;
  int pad = 0;
  if (outline_px > 0) {
    // This call may close all faces, `f` included; the fill is already rendered by then. If the
    // outline face or its rendering fails, the line is still made, without outline and with pad 0.
    if (TTF_Font* of = font(px, outline_px)) {
      SDL_Color oc{Uint8(outline_rgba >> 24), Uint8(outline_rgba >> 16), Uint8(outline_rgba >> 8), Uint8(outline_rgba)};
      if (SDL_Surface* back = TTF_RenderUTF8_Blended(of, text.c_str(), oc)) {
        // Centres the fill on the larger outline picture: widths 104 and 100 put it at x = 2,
        // which also becomes the pad.
        SDL_Rect at{(back->w - surf->w) / 2, (back->h - surf->h) / 2, surf->w, surf->h};
        SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(surf, nullptr, back, &at);
        pad = at.x;
        SDL_FreeSurface(surf);
        surf = back;
      }
    }
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
  Line line{tex, surf->w, surf->h, pad};
  SDL_FreeSurface(surf);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Lines are drawn one texture pixel to one screen pixel, so nearest sampling loses nothing.
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);

  // Counted at four bytes a pixel: a 100 x 20 line is 8000 bytes.
  size_t bytes = size_t(line.w) * line.h * 4;
  lru_.push_front(Entry{h, std::move(text), px, fill_rgb, outline_rgba, outline_px, line, bytes});
  index_[h] = lru_.begin();
  stats_.bytes += bytes;
  evict();
  stats_.entries = lru_.size();
  return &lru_.front().line;
}

void TextCache::evict() {
  // The newest entry (front) always stays: it is about to be drawn.
  while (lru_.size() > 1 && (lru_.size() > limits_.max_entries || stats_.bytes > limits_.max_bytes)) {
    Entry& e = lru_.back();
    stats_.bytes -= e.bytes;
    SDL_DestroyTexture(e.line.texture);  // SDL flushes queued draws that still use it
    // The index entry goes before the node, because `e` refers into the node that pop_back()
    // frees.
    index_.erase(e.hash);
    lru_.pop_back();
    ++stats_.evictions;
  }
}

void TextCache::clear() {
  // The open faces stay, and so do the hit, miss and eviction counts.
  for (Entry& e : lru_) SDL_DestroyTexture(e.line.texture);
  lru_.clear();
  index_.clear();
  measures_.clear();
  stats_.entries = 0;
  stats_.bytes = 0;
}

}  // namespace plat
