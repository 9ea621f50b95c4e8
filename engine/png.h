// Pictures to and from PNG bytes (screenshots of the window test; nothing of the game reads PNGs).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/image.h"

namespace eng {

std::string encode_png(const Image& img);
// Reads the 8-bit RGBA / RGB non-interlaced PNGs that encode_png and common tools write.
std::optional<Image> decode_png(std::string_view bytes);

}  // namespace eng
