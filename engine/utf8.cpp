#include "engine/utf8.h"

#include <bit>

#include <cstdint>
#include <cstring>

namespace eng::utf8 {

size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;  // continuation byte or invalid lead: a stray byte
}

char32_t decode(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const size_t len = sequence_length(b0);
  if (len == 1 || i + len > s.size()) {
    ++i;
    return kReplacement;
  }
  char32_t cp = b0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return kReplacement;
  }
  i += len;
  return cp;
}

namespace {
// Four bytes as loaded on a little-endian machine: the first in the lowest bits.
inline uint32_t le32(uint32_t w) {
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  return w;
}
}  // namespace

// The same rules as decode (no stray bytes, overlong forms, surrogates or values past U+10FFFF), in
// one pass with no code points made: a save's megabytes of text are checked at every load.
bool valid(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = p + s.size();
  auto cont = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  while (p < end) {
    // Plain ASCII eight bytes at a time.
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ull) break;
      p += 8;
    }
    // Runs of three-byte characters (most of Chinese), one four-byte load each: a lead of 1110xxxx
    // and two continuations; E0 and ED (overlong forms, surrogates) go the long way.
    while (end - p >= 4) {
      uint32_t w;
      std::memcpy(&w, p, 4);
      w = le32(w);
      if ((w & 0x00C0C0F0u) != 0x008080E0u || (w & 0xFFu) == 0xE0u || (w & 0xFFu) == 0xEDu) break;
      p += 3;
    }
    if (p == end) break;
    const unsigned char c = *p;
    const ptrdiff_t left = end - p;
    if (c < 0x80) {
      ++p;
    } else if (c < 0xC2) {
      return false;  // a continuation byte, or the lead of an overlong two-byte form
    } else if (c < 0xE0) {
      if (left < 2 || !cont(p[1])) return false;
      p += 2;
    } else if (c < 0xF0) {
      if (left < 3 || !cont(p[1]) || !cont(p[2])) return false;
      if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) return false;  // overlong; surrogate
      p += 3;
    } else if (c < 0xF5) {
      if (left < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3])) return false;
      if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) return false;  // overlong; past U+10FFFF
      p += 4;
    } else {
      return false;
    }
  }
  return true;
}

void append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string encode(char32_t cp) {
  std::string s;
  append(s, cp);
  return s;
}

size_t next(std::string_view s, size_t i) {
  if (i >= s.size()) return s.size();
  decode(s, i);
  return i;
}

size_t prev(std::string_view s, size_t i) {
  if (i > s.size()) i = s.size();
  if (i == 0) return 0;
  // Step back over at most three continuation bytes, then check that the sequence found really
  // ends at `i`; otherwise the last byte was a stray one.
  size_t j = i - 1;
  for (int k = 0; k < 3 && j > 0 && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80; ++k) --j;
  size_t probe = j;
  decode(s, probe);
  return probe == i ? j : i - 1;
}

size_t length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) decode(s, i);
  return n;
}

size_t offset_of(std::string_view s, size_t n) {
  size_t i = 0;
  for (; n > 0 && i < s.size(); --n) decode(s, i);
  return i;
}

std::string_view truncate(std::string_view s, size_t n) { return s.substr(0, offset_of(s, n)); }

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

bool is_blank(char32_t cp) {
  switch (cp) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    case 0x200B: case 0xFEFF:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string remove_controls(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t start = i;
    const char32_t cp = decode(s, i);
    if (is_control(cp)) continue;
    // A real U+FFFD typed by someone is kept; a decoding failure (one byte) is dropped.
    if (cp == kReplacement && i - start == 1) continue;
    out.append(s.substr(start, i - start));
  }
  return out;
}

std::string_view trim(std::string_view s) {
  size_t b = 0;
  while (b < s.size()) {
    size_t i = b;
    if (!is_blank(decode(s, i))) break;
    b = i;
  }
  size_t e = s.size();
  while (e > b) {
    const size_t p = prev(s, e);
    size_t i = p;
    if (!is_blank(decode(s, i))) break;
    e = p;
  }
  return s.substr(b, e - b);
}

bool is_blank_only(std::string_view s) { return trim(s).empty(); }

}  // namespace eng::utf8
