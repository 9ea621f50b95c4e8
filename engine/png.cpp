/*
 * Converts between an Image, whose 32-bit pixels hold red in the top byte and alpha in the lowest,
 * and PNG bytes. Encoding writes unfiltered RGBA rows, deflates them with zlib and wraps the
 * result in chunks. Decoding walks the chunks, inflates the joined IDAT data and undoes each row's
 * filter from the row above, so rows must be rebuilt top to bottom.
 */
#include "engine/png.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace eng {
namespace {
void put_u32(std::string& out, uint32_t v) {
  char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(b, 4);
}
uint32_t get_u32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The length counts only the data, while the CRC covers the type and the data, hence the joined
// body.
void chunk(std::string& out, const char* type, const std::string& data) {
  put_u32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put_u32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}
}  // namespace

std::string encode_png(const Image& img) {
  std::string raw;
  raw.reserve(size_t(img.height) * (size_t(img.width) * 4 + 1));
  for (int y = 0; y < img.height; ++y) {
    // Filter type 0: the row's bytes are stored as they are.
    raw.push_back(0);
    for (int x = 0; x < img.width; ++x) {
      uint32_t c = img.pixels[size_t(y) * img.width + x];
      raw.push_back(char(c >> 24));
      raw.push_back(char(c >> 16));
      raw.push_back(char(c >> 8));
      raw.push_back(char(c));
    }
  }
  // A worst-case size; compress2 then sets len to the bytes really written, and the resize trims
  // to that.
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  std::string z(len, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 6);
  z.resize(len);
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put_u32(ihdr, static_cast<uint32_t>(img.width));
  put_u32(ihdr, static_cast<uint32_t>(img.height));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", "");
  return out;
}

std::optional<Image> decode_png(std::string_view bytes) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 8;
  int w = 0, h = 0, channels = 0;
  std::string z;
  // 12 is the length, type and CRC fields, so an empty chunk still fits.
  while (at + 12 <= bytes.size()) {
    uint32_t len = get_u32(p + at);
    if (at + 12 + len > bytes.size()) return std::nullopt;
    std::string_view type(bytes.data() + at + 4, 4);
    const unsigned char* d = p + at + 8;
    if (type == "IHDR") {
      if (len < 13) return std::nullopt;
      w = static_cast<int>(get_u32(d));
      h = static_cast<int>(get_u32(d + 4));
      if (d[8] != 8 || d[12] != 0 || (d[9] != 6 && d[9] != 2)) return std::nullopt;
      channels = d[9] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks.
      z.append(reinterpret_cast<const char*>(d), len);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + len;
  }
  // Also catches a missing IHDR, which leaves both sizes 0.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return std::nullopt;
  const size_t stride = size_t(w) * channels;
  std::vector<unsigned char> raw((stride + 1) * size_t(h));
  uLongf rl = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rl, reinterpret_cast<const Bytef*>(z.data()), static_cast<uLong>(z.size())) != Z_OK ||
      rl != raw.size())
    return std::nullopt;
  // Undo the per-row filters.
  std::vector<unsigned char> prev(stride, 0), cur(stride);
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = raw.data() + size_t(y) * (stride + 1);
    unsigned char f = row[0];
    for (size_t i = 0; i < stride; ++i) {
      // a is the same channel one pixel left, b above, c above left; outside the image they count
      // as 0.
      int a = i >= size_t(channels) ? cur[i - channels] : 0, b = prev[i], c = i >= size_t(channels) ? prev[i - channels] : 0;
      int x = row[1 + i], v;
      switch (f) {
        case 0: v = x; break;
        case 1: v = x + a; break;
        case 2: v = x + b; break;
        case 3: v = x + (a + b) / 2; break;
        case 4: {
          // Paeth: with a=50, b=60, c=52, pp is 58 and the distances are 8, 2, 6, so b is added.
          // Ties favour a, then b.
          int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b), pc = std::abs(pp - c);
          v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
          break;
        }
        default: return std::nullopt;
      }
      // Sums wrap modulo 256: 200 + 100 is stored as 44.
      cur[i] = static_cast<unsigned char>(v);
    }
    for (int x = 0; x < w; ++x) {
      const unsigned char* px = cur.data() + size_t(x) * channels;
      uint32_t alpha = channels == 4 ? px[3] : 255;
      img.pixels[size_t(y) * w + x] = uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | alpha;
    }
    // The finished row becomes the one above; the old buffer is overwritten before it is read.
    prev.swap(cur);
  }
  return img;
}

}  // namespace eng
