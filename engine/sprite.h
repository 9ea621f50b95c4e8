// Pictures in the world: a still sprite (optionally one cell of a sheet) and an animated sprite that
// plays named clips of frames.
//
// Placement: with `centered` the picture's middle sits on the node's position, otherwise its top-left
// corner; `offset` moves it in local units. `flip_h` mirrors the picture about the node's own
// position (so a body whose feet sit on the position keeps its feet there when it turns left).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/draw.h"
#include "engine/node.h"
#include "engine/signal.h"

namespace eng {

class Sprite2D : public Node2D, public DrawBounds {
 public:
  explicit Sprite2D(NodeName name = "Sprite2D") : Node2D(std::move(name)) {}

  TextureId texture = kNoTexture;
  bool region_enabled = false;
  Rect2 region_rect;  // the part of the texture in use, when region_enabled
  bool centered = true;
  Vec2 offset;
  bool flip_h = false;
  // The picture (or region) is a sheet of hframes x vframes cells; `frame` picks one, row by row.
  int hframes = 1, vframes = 1;
  int frame = 0;

  // Keeps the frame within the sheet.
  void set_frame(int f);
  int frame_count() const { return std::max(1, hframes) * std::max(1, vframes); }
  // The texture rectangle of the current frame, and where it sits in local units.
  Rect2 source_rect(const Canvas& canvas) const;
  Rect2 local_rect(const Canvas& canvas) const;

  void draw(DrawContext& dc) override;
  bool local_bounds(const Canvas& canvas, Rect2& out) const override;
};

// Named clips of frames. Shared between sprites (every unit wearing one skin shows the same frames).
struct SpriteFrames {
  struct Frame {
    TextureId texture = kNoTexture;
    Rect2 region;          // size zero: the whole texture
    float duration = 1;    // in frame slots: 2 shows this frame twice as long
  };
  struct Clip {
    std::string name;
    std::vector<Frame> frames;
    double fps = 5;
    bool loop = true;
  };
  std::vector<Clip> clips;

  Clip& add_clip(std::string name, double fps = 5, bool loop = true);
  // A clip from a sheet: `count` cells of `cell` size side by side in row `row` of the texture.
  Clip& add_sheet(std::string name, TextureId texture, Vec2 cell, int count, double fps, bool loop, int row = 0);
  const Clip* find(std::string_view name) const;
  int index_of(std::string_view name) const;  // -1 when missing
  bool has(std::string_view name) const { return index_of(name) >= 0; }
};

class AnimatedSprite2D : public Node2D, public DrawBounds {
 public:
  explicit AnimatedSprite2D(NodeName name = "AnimatedSprite2D");

  std::shared_ptr<const SpriteFrames> frames;
  bool centered = true;
  Vec2 offset;
  bool flip_h = false;
  double speed_scale = 1;  // 0 holds the frame; below 0 is taken as 0
  std::string autoplay;    // played as the sprite starts up, when set

  // Emitted when a clip that does not loop shows its last frame to the end; the sprite stays on it.
  Signal<> animation_finished;

  // Starts the named clip. The clip already running runs on; one that has ended, or another clip,
  // starts from its first frame. An unknown name changes nothing.
  void play(std::string_view name);
  // Holds the current frame; play() of the same clip continues from it.
  void pause();
  // Holds and goes back to the first frame.
  void stop();
  bool is_playing() const { return playing_; }
  // The clip on show (also once it has ended or was stopped), "" before any.
  const std::string& animation() const;
  // The frame on show and how far through it (0..1); setting the frame starts it from its beginning.
  int frame = 0;
  double frame_progress = 0;
  void set_frame(int f);
  int frame_count() const;
  // Changes the frames; the clip of the same name (if any) keeps on.
  void set_frames(std::shared_ptr<const SpriteFrames> f);

  void ready() override;
  void process(double dt) override;
  void draw(DrawContext& dc) override;
  bool local_bounds(const Canvas& canvas, Rect2& out) const override;

 private:
  const SpriteFrames::Clip* clip() const;
  const SpriteFrames::Frame* current_frame() const;
  Rect2 local_rect(const Canvas& canvas, const SpriteFrames::Frame& f) const;
  int clip_ = -1;          // index into frames->clips
  std::string clip_name_;  // kept so a change of frames can find the clip again
  bool playing_ = false;
  bool ended_ = false;
  int64_t started_frame_ = -1;
};

}  // namespace eng
