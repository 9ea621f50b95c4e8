// What the world draws on. The SDL platform implements it with a renderer; the headless platform
// draws nothing. Textures are registered once from Images (art is made at start-up) and then drawn by id.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/image.h"
#include "engine/math.h"

namespace eng {

using TextureId = int32_t;  // -1 = none
constexpr TextureId kNoTexture = -1;
using LayerId = int64_t;  // -1 = none; never reused by the canvas that made it
constexpr LayerId kNoLayer = -1;

struct TextStyle {
  int size = 16;             // pixel height
  Color color{1, 1, 1, 1};
  Color outline{0, 0, 0, 0};  // alpha 0 = no outline
};

class Canvas {
 public:
  Canvas();
  virtual ~Canvas() = default;
  // Unique among every canvas the program makes, also when a new one takes a freed one's address:
  // caches of texture ids key on it.
  uint64_t serial() const { return serial_; }
  // Registers a picture; the id stays valid for the program's life. Keeps the picture only (a
  // texture is made where it is first drawn), so a load's threads may register, one at a time,
  // while the thread that draws waits for them.
  virtual TextureId create_texture(const Image& img) = 0;
  virtual Vec2i texture_size(TextureId id) const = 0;
  // Frame bracket: everything between begin and end is one presented frame.
  virtual void begin_frame(Color clear) = 0;
  virtual void end_frame() = 0;
  // Drawing in screen pixels (the caller applies the camera).
  virtual void draw_texture(TextureId id, Rect2 src, Rect2 dst, Color modulate = {}, bool flip_h = false) = 0;
  virtual void draw_rect(Rect2 r, Color c, bool filled = true) = 0;
  virtual void draw_line(Vec2 a, Vec2 b, Color c, float width = 1) = 0;
  // UTF-8 text; measured with the same font the draw uses. Implementations cache rasterised strings.
  virtual void draw_text(Vec2 top_left, std::string_view utf8, const TextStyle& style) = 0;
  virtual Vec2 measure_text(std::string_view utf8, int size) = 0;
  // Clip rectangle for scrolled panels; an empty rect turns clipping off.
  virtual void set_clip(Rect2 r) = 0;
  // Size of the drawing surface in pixels (the logical size after scaling).
  virtual Vec2 surface_size() const = 0;

  // Off-screen layers: pictures of the whole surface that draws can be sent into once and then
  // shown frame after frame as one, so that what does not change is not drawn again. A canvas
  // without them (the default) makes none, and the caller draws directly.
  //
  // A layer lives while it is used: one neither begun nor drawn for a number of frames in a row is
  // let go (its id is then simply no longer intact), so whoever keeps an id owes the canvas nothing.
  virtual LayerId create_layer() { return kNoLayer; }
  // Whether drawing the layer here, now, shows just what was sent into it: false once it was let
  // go, after the surface changed size, or when the device lost its pictures.
  virtual bool layer_intact(LayerId) const { return false; }
  // Sends the draws that follow into the layer, emptied first, until end_layer. false (and draws go
  // on to the surface) when the layer cannot be drawn into. Layers do not nest.
  virtual bool begin_layer(LayerId) { return false; }
  virtual void end_layer() {}
  // Draws the layer's picture over the whole surface, as its draws would have drawn it.
  virtual void draw_layer(LayerId) {}

 private:
  uint64_t serial_;
};

// Counts draws, keeps nothing: headless runs, tests and benchmarks.
class NullCanvas final : public Canvas {
 public:
  TextureId create_texture(const Image& img) override;
  Vec2i texture_size(TextureId id) const override;
  void begin_frame(Color) override { ++frames; }
  void end_frame() override {}
  void draw_texture(TextureId, Rect2, Rect2, Color, bool) override { ++draws; }
  void draw_rect(Rect2, Color, bool) override { ++draws; }
  void draw_line(Vec2, Vec2, Color, float) override { ++draws; }
  void draw_text(Vec2, std::string_view, const TextStyle&) override { ++draws; }
  Vec2 measure_text(std::string_view utf8, int size) override;
  void set_clip(Rect2) override {}
  Vec2 surface_size() const override { return size; }

  Vec2 size{1280, 720};
  int64_t frames = 0, draws = 0;

 private:
  std::vector<Vec2i> sizes_;
};

}  // namespace eng
