// The world's canvas on an SDL renderer. Coordinates are logical (see View): the renderer's scale
// maps them onto the window, sprites are scaled nearest-neighbour, text is rasterised at the
// window's own pixel size so it stays crisp at any scale.
#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/view.h"

namespace plat {

class SdlCanvas final : public eng::Canvas {
 public:
  explicit SdlCanvas(SDL_Renderer* renderer);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  eng::TextureId create_texture(const eng::Image& img) override;
  eng::Vec2i texture_size(eng::TextureId id) const override;
  void begin_frame(eng::Color clear) override;
  void end_frame() override;
  // A src with no size means the whole texture.
  void draw_texture(eng::TextureId id, eng::Rect2 src, eng::Rect2 dst, eng::Color modulate = {},
                    bool flip_h = false) override;
  void draw_rect(eng::Rect2 r, eng::Color c, bool filled = true) override;
  void draw_line(eng::Vec2 a, eng::Vec2 b, eng::Color c, float width = 1) override;
  // Lines split at '\n'. The fill's alpha is a modulation of the cached line, so fading text
  // rasterises nothing; the outline (when its alpha is above zero) is outline_width(size) wide.
  void draw_text(eng::Vec2 top_left, std::string_view utf8, const eng::TextStyle& style) override;
  // Without a font: an estimate (CJK characters square, Latin ones half as wide), so layouts hold.
  eng::Vec2 measure_text(std::string_view utf8, int size) override;
  void set_clip(eng::Rect2 r) override;
  eng::Vec2 surface_size() const override { return {float(view_.logical.x), float(view_.logical.y)}; }
  // Layers are render targets the size of the output. A layer begun before anything else was drawn
  // in the frame starts from the frame's clear colour and is then copied in place, not blended; the
  // others start transparent and are blended as premultiplied pictures (where the renderer has no
  // such blend, as plain alpha, which differs only where the layer is partly transparent).
  eng::LayerId create_layer() override;
  bool layer_intact(eng::LayerId id) const override;
  bool begin_layer(eng::LayerId id) override;
  void end_layer() override;
  void draw_layer(eng::LayerId id) override;
  // The device lost its render targets (SDL_RENDER_TARGETS_RESET): every layer is drawn again.
  void lose_layers();

  // Window side: the view after a resize; sets the renderer's scale.
  void set_view(const View& v);
  const View& view() const { return view_; }

  TextCache& text() { return text_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Texture* sdl_texture(eng::TextureId id);  // made now if it was not yet drawn
  // Pixel height a text size is rasterised at on the current window.
  int text_pixels(int size) const;
  // Outline width in logical units for a text size.
  static int outline_width(int size);
  // Reads back output pixels (not logical units) of the frame being drawn, before end_frame.
  eng::Image read_pixels(eng::Rect2i output_rect);

 private:
  struct Tex {
    SDL_Texture* tex = nullptr;
    SDL_Texture* mirrored = nullptr;  // software renderer only: a flipped copy, see create_texture
    // Software renderer only: copies in the window's format, drawn where the part is opaque.
    SDL_Texture* solid = nullptr;
    SDL_Texture* solid_mirrored = nullptr;
    eng::Vec2i size;
    // Where the picture is wholly opaque it is copied rather than blended: the same pixels at a
    // fraction of the cost. `see_through` counts the pixels that are not opaque above and left of
    // each corner ((w + 1) x (h + 1)), so any part is answered at once; pictures too large for the
    // table are asked about as a whole.
    bool opaque = false;
    std::vector<uint32_t> see_through;
    bool opaque_in(const SDL_Rect& r) const;
    // The picture's pixels (0xRRGGBBAA) until its textures are made, at its first draw.
    std::vector<uint32_t> unmade;
  };
  struct Layer {
    eng::LayerId id = eng::kNoLayer;
    SDL_Texture* tex = nullptr;
    eng::Vec2i size;
    Uint32 format = 0;
    bool intact = false;    // holds what was last sent into it
    bool backdrop = false;  // starts from the clear colour: copied, not blended
    uint32_t clear = 0;     // that colour
    bool used = false;      // begun or drawn in this frame
    int idle_frames = 0;    // frames in a row without
  };
  static constexpr int kLayerIdleFrames = 30;
  static void count_see_through(const eng::Image& img, Tex& t);
  // Makes a registered picture's textures, once.
  void make_textures(Tex& t);
  Layer* find_layer(eng::LayerId id);
  const Layer* find_layer(eng::LayerId id) const;
  // Before each draw: one onto the window (not into a layer) clears it first, if the frame's clear
  // is still owed, and leaves it no longer bare.
  void before_draw() {
    if (drawing_layer_) return;
    if (clear_owed_) clear_window();
    bare_ = false;
  }
  void clear_window();
  void apply_clip();

  SDL_Renderer* renderer_;
  bool software_ = false;
  bool targets_ = false;  // the renderer has render targets
  Uint32 opaque_format_ = SDL_PIXELFORMAT_ARGB8888;  // for pictures without see-through pixels
  SDL_BlendMode premultiplied_ = SDL_BLENDMODE_INVALID;
  View view_;
  std::vector<Tex> textures_;
  std::vector<Layer> layers_;
  eng::LayerId next_layer_ = 0;
  Layer* drawing_layer_ = nullptr;
  bool bare_ = true;        // nothing drawn onto the window since the frame's clear
  // The clear waits for the first draw: a kept layer of the whole window drawn first makes it moot.
  bool clear_owed_ = false;
  uint32_t clear_ = 0;      // this frame's clear colour, 0xRRGGBBAA
  eng::Color clear_color_;
  SDL_Rect clip_{};         // the clip set_clip asked for (empty: none)
  SDL_Rect window_clip_{};  // the window's clip while a layer is drawn
  TextCache text_;
};

}  // namespace plat
