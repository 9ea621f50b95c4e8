/*
 * Numbers canvases from one shared counter and gives the headless canvas texture sizes and
 * estimated text widths, with no pixels or font.
 */
#include "engine/canvas.h"

#include <atomic>

namespace eng {

Canvas::Canvas() {
  // Atomic, so canvases built on different threads still get different serials.
  static std::atomic<uint64_t> next{1};
  serial_ = next.fetch_add(1);
}

TextureId NullCanvas::create_texture(const Image& img) {
  sizes_.push_back({img.width, img.height});
  return static_cast<TextureId>(sizes_.size() - 1);
}

Vec2i NullCanvas::texture_size(TextureId id) const {
  return id >= 0 && static_cast<size_t>(id) < sizes_.size() ? sizes_[static_cast<size_t>(id)] : Vec2i{};
}

Vec2 NullCanvas::measure_text(std::string_view utf8, int size) {
  // Roughly one em per CJK character and half an em per ASCII byte.
  float w = 0;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length: "a中" at size 16 measures 8 + 16 = 24.
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    w += len == 1 ? size * 0.5f : size;
    i += static_cast<size_t>(len);
  }
  return {w, static_cast<float>(size)};
}

}  // namespace eng
