#include "platform/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat {

using eng::Color;
using eng::Rect2;
using eng::Vec2;

namespace {

Uint8 u8(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// 0xRRGGBBAA (the world's images) to 0xAARRGGBB, the format every SDL renderer takes natively.
uint32_t to_argb(uint32_t rgba) { return (rgba >> 8) | (rgba << 24); }

// `format` is ARGB8888 or the same layout without alpha (the pixels' alpha is then ignored).
SDL_Texture* make_texture(SDL_Renderer* r, int w, int h, const std::vector<uint32_t>& argb,
                          Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // pixel art
  return t;
}

// Splits at '\n' without copying; calls f(line, index).
template <class F>
void for_each_line(std::string_view s, F&& f) {
  int i = 0;
  for (;;) {
    size_t nl = s.find('\n');
    f(s.substr(0, nl), i++);
    if (nl == std::string_view::npos) return;
    s.remove_prefix(nl + 1);
  }
}

// The largest picture given a table of its see-through pixels (a quarter of a million pixels,
// a megabyte of table); larger ones are only ever copied when wholly opaque.
constexpr size_t kTableLimit = 512 * 512;
// The largest picture given a copy in the window's format for its opaque parts.
constexpr size_t kSolidLimit = 64 * 64;

}  // namespace

void SdlCanvas::count_see_through(const eng::Image& img, Tex& t) {
  const int w = img.width, h = img.height;
  size_t clear = 0;
  for (uint32_t p : img.pixels) clear += (p & 0xFF) != 0xFF;
  t.opaque = clear == 0;
  if (t.opaque || clear == img.pixels.size() || img.pixels.size() > kTableLimit) return;
  t.see_through.assign(size_t(w + 1) * (h + 1), 0);
  for (int y = 0; y < h; ++y) {
    uint32_t row = 0;
    for (int x = 0; x < w; ++x) {
      row += (img.pixels[size_t(y) * w + x] & 0xFF) != 0xFF;
      t.see_through[size_t(y + 1) * (w + 1) + x + 1] = t.see_through[size_t(y) * (w + 1) + x + 1] + row;
    }
  }
}

bool SdlCanvas::Tex::opaque_in(const SDL_Rect& r) const {
  if (opaque) return true;
  if (see_through.empty()) return false;
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, size.x), y1 = std::min(r.y + r.h, size.y);
  if (x0 >= x1 || y0 >= y1) return false;
  const size_t stride = size_t(size.x) + 1;
  auto at = [&](int x, int y) { return see_through[size_t(y) * stride + size_t(x)]; };
  return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) == 0;
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  // The software renderer draws straight into the window's own pixels; a picture in that format
  // (no alpha, usually) is copied onto them row by row, one in another format pixel by pixel.
  if (software_) {
    SDL_Window* w = SDL_RenderGetWindow(renderer_);
    const Uint32 f = w ? SDL_GetWindowPixelFormat(w) : SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_ALPHA(f)) opaque_format_ = f;
  }
  // Alpha blending into a transparent layer leaves colour times alpha in it; drawn with this, the
  // layer lands as its draws would have.
  premultiplied_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SdlCanvas::~SdlCanvas() {
  if (drawing_layer_) SDL_SetRenderTarget(renderer_, nullptr);
  for (Layer& l : layers_)
    if (l.tex) SDL_DestroyTexture(l.tex);
  text_.clear();
  for (Tex& t : textures_) {
    for (SDL_Texture* x : {t.tex, t.mirrored, t.solid, t.solid_mirrored})
      if (x) SDL_DestroyTexture(x);
  }
}

eng::TextureId SdlCanvas::create_texture(const eng::Image& img) {
  // Only the picture is kept here: its textures are made the first time it is drawn. A world built
  // from its file registers hundreds of pictures, most of them off screen, while the threads that
  // build it wait on this one.
  Tex t;
  t.size = {img.width, img.height};
  if (img.width > 0 && img.height > 0 && img.pixels.size() >= size_t(img.width) * img.height)
    t.unmade.assign(img.pixels.begin(), img.pixels.begin() + ptrdiff_t(size_t(img.width) * img.height));
  textures_.push_back(std::move(t));
  return static_cast<eng::TextureId>(textures_.size() - 1);
}

void SdlCanvas::make_textures(Tex& t) {
  if (t.unmade.empty()) return;
  eng::Image img;
  img.width = t.size.x;
  img.height = t.size.y;
  img.pixels = std::move(t.unmade);
  t.unmade = {};
  std::vector<uint32_t> argb(size_t(img.width) * img.height);
  for (size_t i = 0; i < argb.size(); ++i) argb[i] = to_argb(img.pixels[i]);
  count_see_through(img, t);
  // On the software renderer opaque pictures take the window's format, and small ones with
  // opaque parts (the pieces of the panels, stretched across the screen) get a copy in it for them.
  const bool own = opaque_format_ != SDL_PIXELFORMAT_ARGB8888;
  const Uint32 format = own && t.opaque ? opaque_format_ : SDL_PIXELFORMAT_ARGB8888;
  const bool solid = own && !t.see_through.empty() && argb.size() <= kSolidLimit;
  t.tex = make_texture(renderer_, img.width, img.height, argb, format);
  if (solid) t.solid = make_texture(renderer_, img.width, img.height, argb, opaque_format_);
  if (!t.tex)  // too large for the renderer, most likely: the picture stays invisible
    std::fprintf(stderr, "qingping: cannot make a %dx%d texture: %s\n", img.width, img.height, SDL_GetError());
  // The software renderer flips through its rotation path, which builds a temporary surface per
  // draw; half the units face left, so it gets a mirrored copy instead.
  if (software_) {
    for (int y = 0; y < img.height; ++y) std::reverse(argb.begin() + size_t(y) * img.width, argb.begin() + size_t(y + 1) * img.width);
    t.mirrored = make_texture(renderer_, img.width, img.height, argb, format);
    if (solid) t.solid_mirrored = make_texture(renderer_, img.width, img.height, argb, opaque_format_);
  }
}

eng::Vec2i SdlCanvas::texture_size(eng::TextureId id) const {
  if (id < 0 || size_t(id) >= textures_.size()) return {0, 0};
  return textures_[size_t(id)].size;
}

SDL_Texture* SdlCanvas::sdl_texture(eng::TextureId id) {
  if (id < 0 || size_t(id) >= textures_.size()) return nullptr;
  make_textures(textures_[size_t(id)]);
  return textures_[size_t(id)].tex;
}

void SdlCanvas::set_view(const View& v) {
  view_ = v;
  Vec2 s = v.pixel_scale();
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetScale(renderer_, s.x, s.y);
}

void SdlCanvas::begin_frame(Color clear) {
  if (drawing_layer_) end_layer();
  clip_ = {};
  SDL_RenderSetClipRect(renderer_, nullptr);
  bare_ = true;
  clear_owed_ = true;
  clear_ = clear.to_rgba8();
  clear_color_ = clear;
}

void SdlCanvas::clear_window() {
  const Color& c = clear_color_;
  SDL_SetRenderDrawColor(renderer_, u8(c.r), u8(c.g), u8(c.b), u8(c.a));
  SDL_RenderClear(renderer_);  // the whole window, whatever the clip
  clear_owed_ = false;
}

void SdlCanvas::end_frame() {
  if (drawing_layer_) end_layer();
  if (clear_owed_) clear_window();
  SDL_RenderPresent(renderer_);
  // Layers left unused for a while are let go; their ids are never handed out again.
  std::erase_if(layers_, [](Layer& l) {
    l.idle_frames = l.used ? 0 : l.idle_frames + 1;
    l.used = false;
    if (l.idle_frames < kLayerIdleFrames) return false;
    if (l.tex) SDL_DestroyTexture(l.tex);
    return true;
  });
}

SdlCanvas::Layer* SdlCanvas::find_layer(eng::LayerId id) {
  for (Layer& l : layers_)
    if (l.id == id) return &l;
  return nullptr;
}

const SdlCanvas::Layer* SdlCanvas::find_layer(eng::LayerId id) const {
  for (const Layer& l : layers_)
    if (l.id == id) return &l;
  return nullptr;
}

eng::LayerId SdlCanvas::create_layer() {
  if (!targets_) return eng::kNoLayer;
  Layer l;
  l.id = next_layer_++;
  l.used = true;
  layers_.push_back(l);
  return l.id;
}

bool SdlCanvas::layer_intact(eng::LayerId id) const {
  const Layer* l = find_layer(id);
  if (!l || !l->intact || l->size != view_.output) return false;
  // A layer holding the clear colour would hide whatever is already drawn beneath it.
  return !l->backdrop || (bare_ && l->clear == clear_);
}

bool SdlCanvas::begin_layer(eng::LayerId id) {
  Layer* l = find_layer(id);
  if (!l || drawing_layer_) return false;
  l->used = true;
  l->intact = false;
  // A layer on the clear colour is opaque throughout: it may take the window's own format.
  const Uint32 format = bare_ ? opaque_format_ : SDL_PIXELFORMAT_ARGB8888;
  if (!l->tex || l->size != view_.output || l->format != format) {
    if (l->tex) SDL_DestroyTexture(l->tex);
    l->tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, view_.output.x, view_.output.y);
    l->size = view_.output;
    l->format = format;
    if (!l->tex) return false;
    SDL_SetTextureScaleMode(l->tex, SDL_ScaleModeNearest);
  }
  if (SDL_SetRenderTarget(renderer_, l->tex) != 0) return false;
  drawing_layer_ = l;
  window_clip_ = clip_;
  clip_ = {};
  const Vec2 s = view_.pixel_scale();
  SDL_RenderSetScale(renderer_, s.x, s.y);
  SDL_RenderSetClipRect(renderer_, nullptr);
  l->backdrop = bare_;
  l->clear = clear_;
  const Color c = bare_ ? clear_color_ : Color{0, 0, 0, 0};
  SDL_SetRenderDrawColor(renderer_, u8(c.r), u8(c.g), u8(c.b), u8(c.a));
  SDL_RenderClear(renderer_);
  return true;
}

void SdlCanvas::end_layer() {
  if (!drawing_layer_) return;
  drawing_layer_->intact = true;
  drawing_layer_ = nullptr;
  SDL_SetRenderTarget(renderer_, nullptr);
  const Vec2 s = view_.pixel_scale();
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetScale(renderer_, s.x, s.y);
  clip_ = window_clip_;
  apply_clip();
}

void SdlCanvas::draw_layer(eng::LayerId id) {
  Layer* l = find_layer(id);
  if (!l || !l->tex || drawing_layer_) return;
  l->used = true;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (!l->backdrop && SDL_SetTextureBlendMode(l->tex, premultiplied_) == 0) mode = premultiplied_;
  else if (!l->backdrop) mode = SDL_BLENDMODE_BLEND;
  SDL_SetTextureBlendMode(l->tex, mode);
  // One layer pixel on one output pixel, whatever the scale.
  const Vec2 s = view_.pixel_scale();
  const SDL_FRect d{0, 0, float(l->size.x) / s.x, float(l->size.y) / s.y};
  if (l->backdrop && l->size == view_.output) clear_owed_ = false;  // it covers the whole window, clear colour and all
  before_draw();
  SDL_RenderCopyF(renderer_, l->tex, nullptr, &d);
}

void SdlCanvas::lose_layers() {
  for (Layer& l : layers_) l.intact = false;
}

void SdlCanvas::draw_texture(eng::TextureId id, Rect2 src, Rect2 dst, Color m, bool flip_h) {
  if (id < 0 || size_t(id) >= textures_.size()) return;
  Tex& t = textures_[size_t(id)];
  make_textures(t);
  if (!t.tex || dst.size.x == 0 || dst.size.y == 0 || m.a <= 0) return;
  SDL_Rect s;
  if (src.size.x > 0 && src.size.y > 0) {
    s = {int(std::lround(src.position.x)), int(std::lround(src.position.y)), int(std::lround(src.size.x)),
         int(std::lround(src.size.y))};
  } else {
    s = {0, 0, t.size.x, t.size.y};
  }
  SDL_FRect d{dst.position.x, dst.position.y, dst.size.x, dst.size.y};
  // Copying an opaque part at full alpha gives what blending it would.
  const bool copy = m.a >= 1 && t.opaque_in(s);
  SDL_Texture* tex = copy && t.solid ? t.solid : t.tex;
  bool ex_flip = false;
  if (flip_h) {
    if (t.mirrored) {
      tex = copy && t.solid_mirrored ? t.solid_mirrored : t.mirrored;
      s.x = t.size.x - s.x - s.w;
    } else {
      ex_flip = true;
    }
  }
  SDL_SetTextureColorMod(tex, u8(m.r), u8(m.g), u8(m.b));
  SDL_SetTextureAlphaMod(tex, u8(m.a));
  SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  before_draw();
  if (ex_flip)
    SDL_RenderCopyExF(renderer_, tex, &s, &d, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
  else
    SDL_RenderCopyF(renderer_, tex, &s, &d);
}

void SdlCanvas::draw_rect(Rect2 r, Color c, bool filled) {
  if (c.a <= 0) return;
  before_draw();
  SDL_SetRenderDrawColor(renderer_, u8(c.r), u8(c.g), u8(c.b), u8(c.a));
  SDL_FRect f{r.position.x, r.position.y, r.size.x, r.size.y};
  if (filled)
    SDL_RenderFillRectF(renderer_, &f);
  else
    SDL_RenderDrawRectF(renderer_, &f);
}

void SdlCanvas::draw_line(Vec2 a, Vec2 b, Color c, float width) {
  if (c.a <= 0) return;
  before_draw();
  if (width <= 1.5f) {
    SDL_SetRenderDrawColor(renderer_, u8(c.r), u8(c.g), u8(c.b), u8(c.a));
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
    return;
  }
  // A wide line is a quad around the segment.
  Vec2 n = Vec2{-(b.y - a.y), b.x - a.x}.normalized() * (width * 0.5f);
  if (n == Vec2{}) return;
  SDL_Color col{u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
  SDL_Vertex v[4] = {{{a.x + n.x, a.y + n.y}, col, {0, 0}},
                     {{b.x + n.x, b.y + n.y}, col, {0, 0}},
                     {{b.x - n.x, b.y - n.y}, col, {0, 0}},
                     {{a.x - n.x, a.y - n.y}, col, {0, 0}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

int SdlCanvas::text_pixels(int size) const {
  return std::max(1, int(std::lround(size * view_.pixel_scale().y)));
}

int SdlCanvas::outline_width(int size) { return std::max(1, int(std::lround(size / 12.0))); }

void SdlCanvas::draw_text(Vec2 top_left, std::string_view utf8, const eng::TextStyle& style) {
  if (utf8.empty() || style.color.a <= 0 || !text_.has_font()) return;
  const int px = text_pixels(style.size);
  const Vec2 scale = view_.pixel_scale();
  const float inv_x = 1.f / scale.x, inv_y = 1.f / scale.y;
  const uint32_t fill = style.color.to_rgba8() >> 8;
  const bool outlined = style.outline.a > 0;
  const uint32_t outline = outlined ? style.outline.to_rgba8() : 0;
  const int outline_px = outlined ? std::max(1, int(std::lround(outline_width(style.size) * scale.y))) : 0;
  const float skip = float(text_.line_skip(px)) * inv_y;
  const Uint8 alpha = u8(style.color.a);
  for_each_line(utf8, [&](std::string_view line, int i) {
    const TextCache::Line* l = text_.line(line, px, fill, outline, outline_px);
    if (!l) return;
    SDL_FRect d{top_left.x - l->pad * inv_x, top_left.y + i * skip - l->pad * inv_y, l->w * inv_x, l->h * inv_y};
    SDL_SetTextureAlphaMod(l->texture, alpha);
    before_draw();
    SDL_RenderCopyF(renderer_, l->texture, nullptr, &d);
  });
}

Vec2 SdlCanvas::measure_text(std::string_view utf8, int size) {
  if (!text_.has_font()) {
    eng::NullCanvas estimate;
    return estimate.measure_text(utf8, size);
  }
  const int px = text_pixels(size);
  const Vec2 scale = view_.pixel_scale();
  int widest = 0, lines = 0;
  for_each_line(utf8, [&](std::string_view line, int) {
    widest = std::max(widest, text_.measure_line(line, px).x);
    ++lines;
  });
  float h = float((lines - 1) * text_.line_skip(px) + text_.font_height(px));
  return {float(widest) / scale.x, h / scale.y};
}

void SdlCanvas::set_clip(Rect2 r) {
  if (r.size.x <= 0 || r.size.y <= 0) {
    clip_ = {};
  } else {
    int x0 = int(std::floor(r.position.x)), y0 = int(std::floor(r.position.y));
    int x1 = int(std::ceil(r.position.x + r.size.x)), y1 = int(std::ceil(r.position.y + r.size.y));
    clip_ = {x0, y0, x1 - x0, y1 - y0};
  }
  apply_clip();
}

void SdlCanvas::apply_clip() { SDL_RenderSetClipRect(renderer_, clip_.w > 0 && clip_.h > 0 ? &clip_ : nullptr); }

eng::Image SdlCanvas::read_pixels(eng::Rect2i r) {
  eng::Image img(r.size.x, r.size.y);
  if (r.size.x <= 0 || r.size.y <= 0) return img;
  SDL_Rect rect{r.position.x, r.position.y, r.size.x, r.size.y};
  if (!drawing_layer_ && clear_owed_) clear_window();
  SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA8888, img.pixels.data(), r.size.x * 4);
  return img;
}

}  // namespace plat
