/*
 * Works out which part of a texture to show and where it lies in local units, then draws it. Both
 * sprite classes share placed() and mirrored(), and use the same steps in draw() and
 * local_bounds(), so bounds and picture agree. For animation, process() turns elapsed time into
 * frame slots, while play(), pause(), stop() and the setters change the clip, frame and flags it
 * reads.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/tree.h"

namespace eng {
namespace {
// Progress sums of many small frame steps land a hair short of a whole frame.
constexpr double kEps = 1e-9;

// With size 32x48, centered and offset (0, -24), the corner is (0, -24) - (16, 24) = (-16, -48),
// so the bottom edge lies at y = 0.
Rect2 placed(Vec2 size, bool centered, Vec2 offset) {
  return {offset - (centered ? size * 0.5f : Vec2{}), size};
}

// Mirroring about the node's own position: x in [a, b] becomes [-b, -a].
Rect2 mirrored(Rect2 r) { return {{-(r.position.x + r.size.x), r.position.y}, r.size}; }

void draw_picture(DrawContext& dc, TextureId tex, Rect2 src, Rect2 local, bool flip_h) {
  if (tex == kNoTexture || dc.tint.a <= 0 || src.size.x <= 0 || src.size.y <= 0) return;
  if (flip_h) local = mirrored(local);
  bool flipped = false;
  Rect2 dst = dc.to_screen(local, &flipped);
  // Mirroring local moved only the rectangle; this flag turns the pixels inside it. If flip_h and
  // the flip reported by to_screen are both set, they cancel out.
  dc.canvas.draw_texture(tex, src, dst, dc.tint, flip_h != flipped);
}
}  // namespace

// --- Sprite2D ----------------------------------------------------------------------------------
void Sprite2D::set_frame(int f) { frame = std::clamp(f, 0, frame_count() - 1); }

Rect2 Sprite2D::source_rect(const Canvas& canvas) const {
  Rect2 src = region_enabled ? region_rect : Rect2{{0, 0}, [&] {
    Vec2i s = canvas.texture_size(texture);
    return Vec2{float(s.x), float(s.y)};
  }()};
  const int h = std::max(1, hframes), v = std::max(1, vframes);
  if (h == 1 && v == 1) return src;
  // frame is a public field and can be set without set_frame(), so it is clamped again here.
  const int f = std::clamp(frame, 0, h * v - 1);
  const Vec2 cell{src.size.x / float(h), src.size.y / float(v)};
  // A 64x32 sheet of 4x2 cells has cells of 16x16; frame 6 lies in column 6 % 4 = 2, row 6 / 4 =
  // 1, so at (32, 16).
  return {src.position + Vec2{cell.x * float(f % h), cell.y * float(f / h)}, cell};
}

Rect2 Sprite2D::local_rect(const Canvas& canvas) const {
  return placed(source_rect(canvas).size, centered, offset);
}

void Sprite2D::draw(DrawContext& dc) {
  if (texture == kNoTexture) return;
  const Rect2 src = source_rect(dc.canvas);
  draw_picture(dc, texture, src, placed(src.size, centered, offset), flip_h);
}

bool Sprite2D::local_bounds(const Canvas& canvas, Rect2& out) const {
  if (texture == kNoTexture) return false;
  out = local_rect(canvas);
  if (flip_h) out = mirrored(out);
  return true;
}

// --- SpriteFrames ------------------------------------------------------------------------------
SpriteFrames::Clip& SpriteFrames::add_clip(std::string name, double fps, bool loop) {
  for (auto& c : clips)
    if (c.name == name) {
      c.frames.clear();
      c.fps = fps;
      c.loop = loop;
      return c;
    }
  // Growing the vector can move the clips, so a reference returned earlier must not be kept across
  // another add_clip().
  clips.push_back({std::move(name), {}, fps, loop});
  return clips.back();
}

SpriteFrames::Clip& SpriteFrames::add_sheet(std::string name, TextureId texture, Vec2 cell, int count, double fps,
                                            bool loop, int row) {
  Clip& c = add_clip(std::move(name), fps, loop);
  for (int i = 0; i < count; ++i)
    c.frames.push_back({texture, {{cell.x * float(i), cell.y * float(row)}, cell}, 1});
  return c;
}

int SpriteFrames::index_of(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

const SpriteFrames::Clip* SpriteFrames::find(std::string_view name) const {
  int i = index_of(name);
  return i < 0 ? nullptr : &clips[static_cast<size_t>(i)];
}

// --- AnimatedSprite2D --------------------------------------------------------------------------
AnimatedSprite2D::AnimatedSprite2D(NodeName name) : Node2D(std::move(name)) { set_process(true); }

const std::string& AnimatedSprite2D::animation() const { return clip_name_; }

const SpriteFrames::Clip* AnimatedSprite2D::clip() const {
  if (!frames || clip_ < 0 || static_cast<size_t>(clip_) >= frames->clips.size()) return nullptr;
  return &frames->clips[static_cast<size_t>(clip_)];
}

int AnimatedSprite2D::frame_count() const {
  const auto* c = clip();
  return c ? static_cast<int>(c->frames.size()) : 0;
}

const SpriteFrames::Frame* AnimatedSprite2D::current_frame() const {
  const auto* c = clip();
  if (!c || c->frames.empty()) return nullptr;
  return &c->frames[static_cast<size_t>(std::clamp(frame, 0, static_cast<int>(c->frames.size()) - 1))];
}

void AnimatedSprite2D::play(std::string_view name) {
  if (!frames) return;
  const int i = frames->index_of(name);
  if (i < 0) return;
  const bool same = i == clip_;
  if (same && playing_) return;  // runs on
  // A paused clip skips this block and goes on from its kept frame and progress; a stopped one
  // skips it too, but stop() has already set both to 0.
  if (!same || ended_) {
    clip_ = i;
    clip_name_ = frames->clips[static_cast<size_t>(i)].name;
    frame = 0;
    frame_progress = 0;
  }
  ended_ = false;
  playing_ = true;
  started_frame_ = tree() ? tree()->frame() : -1;
}

void AnimatedSprite2D::pause() { playing_ = false; }

void AnimatedSprite2D::stop() {
  playing_ = false;
  ended_ = false;
  frame = 0;
  frame_progress = 0;
}

void AnimatedSprite2D::set_frame(int f) {
  const int n = frame_count();
  frame = n > 0 ? std::clamp(f, 0, n - 1) : 0;
  frame_progress = 0;
  // Moving off the last frame lets an ended clip play on from there.
  if (ended_ && frame < n - 1) ended_ = false;
}

void AnimatedSprite2D::set_frames(std::shared_ptr<const SpriteFrames> f) {
  frames = std::move(f);
  // Looked up again by name, since the clip may have another index in the new set. clip_name_
  // survives a miss, so a later set that has the clip shows it again, though not playing.
  clip_ = frames ? frames->index_of(clip_name_) : -1;
  if (clip_ < 0) {
    playing_ = false;
    ended_ = false;
  }
  const int n = frame_count();
  frame = n > 0 ? std::clamp(frame, 0, n - 1) : 0;
}

void AnimatedSprite2D::ready() {
  if (!autoplay.empty()) play(autoplay);
}

void AnimatedSprite2D::process(double dt) {
  if (!playing_) return;
  // A clip begun during this frame first moves on the next one.
  if (tree() && started_frame_ == tree()->frame()) return;
  const auto* c = clip();
  if (!c || c->frames.empty() || c->fps <= 0 || speed_scale <= 0) return;
  const int n = static_cast<int>(c->frames.size());
  frame = std::clamp(frame, 0, n - 1);
  // At 10 fps, speed 1 and dt 0.25 this is 2.5 slots: from the start of frame 0, with durations of
  // 1, two frames are used up and frame 2 is left at progress 0.5.
  double left = dt * c->fps * speed_scale;  // in frame slots
  // At most one pass through the clip per step, so a long hitch cannot spin here.
  for (int guard = 0; guard <= n && left > 0; ++guard) {
    // Without the floor a negative duration would make need negative and add time to left instead
    // of using it up.
    const double len = std::max(1e-6, double(c->frames[static_cast<size_t>(frame)].duration));
    const double need = (1.0 - frame_progress) * len;
    // kEps lets a frame count as complete when only rounding holds it short; left may then fall
    // just below zero, which ends the loop after the advance.
    if (left + kEps * len < need) {
      frame_progress += left / len;
      return;
    }
    left -= need;
    if (frame < n - 1) {
      ++frame;
      frame_progress = 0;
    } else if (c->loop) {
      frame = 0;
      frame_progress = 0;
    } else {
      // The end state is set before the signal goes out, so a handler that calls play() with this
      // clip finds ended_ set and starts it from frame 0. Returning right after leaves the
      // handler's changes untouched.
      frame_progress = 1;
      playing_ = false;
      ended_ = true;
      animation_finished.emit();
      return;
    }
  }
}

Rect2 AnimatedSprite2D::local_rect(const Canvas& canvas, const SpriteFrames::Frame& f) const {
  Vec2 size = f.region.size;
  if (size.x <= 0 || size.y <= 0) {
    Vec2i s = canvas.texture_size(f.texture);
    size = {float(s.x), float(s.y)};
  }
  return placed(size, centered, offset);
}

void AnimatedSprite2D::draw(DrawContext& dc) {
  const auto* f = current_frame();
  if (!f) return;
  Rect2 src = f->region;
  // An empty region means the whole texture, as in local_rect().
  if (src.size.x <= 0 || src.size.y <= 0) {
    Vec2i s = dc.canvas.texture_size(f->texture);
    src = {{0, 0}, {float(s.x), float(s.y)}};
  }
  draw_picture(dc, f->texture, src, placed(src.size, centered, offset), flip_h);
}

bool AnimatedSprite2D::local_bounds(const Canvas& canvas, Rect2& out) const {
  const auto* f = current_frame();
  if (!f) return false;
  out = local_rect(canvas, *f);
  if (flip_h) out = mirrored(out);
  return true;
}

}  // namespace eng
