// A canvas for UI tests: measures like the headless canvas and remembers what was drawn.
#pragma once
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/draw.h"

// Answers measuring and texture queries through an inner NullCanvas, so layout gets headless
// widths, while texts and rectangles are kept in call order and texture draws only counted.
// Records pile up across draws until reset() is called between them.
struct RecordingCanvas final : eng::Canvas {
  struct Text {
    eng::Vec2 at;
    std::string text;
    eng::Color color;
  };
  eng::NullCanvas measure;
  std::vector<Text> texts;
  std::vector<eng::Rect2> rects;
  int textures = 0;
  // Counts calls, not characters: still 0 after reset() and a second draw means the control reused
  // its layout.
  int measures = 0;

  eng::TextureId create_texture(const eng::Image& img) override { return measure.create_texture(img); }
  eng::Vec2i texture_size(eng::TextureId id) const override { return measure.texture_size(id); }
  void begin_frame(eng::Color) override {}
  void end_frame() override {}
  void draw_texture(eng::TextureId, eng::Rect2, eng::Rect2, eng::Color, bool) override { ++textures; }
  void draw_rect(eng::Rect2 r, eng::Color, bool) override { rects.push_back(r); }
  void draw_line(eng::Vec2, eng::Vec2, eng::Color, float) override {}
  void draw_text(eng::Vec2 at, std::string_view s, const eng::TextStyle& st) override {
    // Copied, since the view's bytes need not outlive this call.
    texts.push_back({at, std::string(s), st.color});
  }
  eng::Vec2 measure_text(std::string_view s, int size) override {
    ++measures;
    return measure.measure_text(s, size);
  }
  // Clips are dropped, so the records include draws that lie outside the clip.
  void set_clip(eng::Rect2) override {}
  eng::Vec2 surface_size() const override { return {1280, 720}; }
  void reset() {
    texts.clear();
    rects.clear();
    textures = 0;
    measures = 0;
  }
};

// Draws one control as draw_tree would inside a CanvasLayer.
inline void draw_one(eng::CanvasItem& item, eng::Canvas& canvas) {
  // Identity transforms leave positions in the rect's own coordinates: a 20-wide row centred in a
  // rect at x 100, width 80, is recorded at x 130.
  eng::DrawContext dc{canvas, eng::Transform2D{}, item.tint_in_tree(), 1.f, eng::Transform2D{}};
  item.draw(dc);
}
