#include "engine/utf8.h"

#include <bit>

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) || defined(__i386__)
// Sixteen bytes at a time, each byte judged by the three before it: what may follow the byte before
// (by its high and its low four bits) against what this byte is (by its high four bits), each a
// table lookup of sixteen bytes at once; then the third and fourth bytes of longer characters,
// which must be continuations and are the only continuations allowed after a continuation. Each
// bit of the tables is one way to go wrong; a byte is wrong when a bit survives all three.
namespace {
namespace simd {
constexpr char kTooShort = 1 << 0;   // a lead, then no continuation
constexpr char kTooLong = 1 << 1;    // a continuation after no lead
constexpr char kOverlong3 = 1 << 2;  // E0, then 80-9F
constexpr char kTooLarge = 1 << 3;   // F4 then 90-BF, or F5-FF then a continuation
constexpr char kSurrogate = 1 << 4;  // ED, then A0-BF
constexpr char kOverlong2 = 1 << 5;  // C0 or C1, then a continuation
constexpr char kTooLarge1000 = 1 << 6;  // F5-FF, then 80-8F
constexpr char kOverlong4 = 1 << 6;     // F0, then 80-8F
constexpr char kTwoConts = char(1 << 7);  // a continuation after a continuation
constexpr char kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3"))) inline __m128i errors(__m128i in, __m128i before) {
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i prev1 = _mm_alignr_epi8(in, before, 15);
  const __m128i by_high1 = _mm_shuffle_epi8(
      _mm_setr_epi8(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts,
                    kTwoConts, kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort,
                    kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
      _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble));
  constexpr char kLarge = kCarry | kTooLarge | kTooLarge1000;
  const __m128i by_low1 = _mm_shuffle_epi8(
      _mm_setr_epi8(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                    kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                    kLarge | kSurrogate, kLarge, kLarge),
      _mm_and_si128(prev1, nibble));
  constexpr char kCont = kTooLong | kOverlong2 | kTwoConts;
  const __m128i by_high2 = _mm_shuffle_epi8(
      _mm_setr_epi8(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                    kCont | kOverlong3 | kTooLarge1000 | kOverlong4, kCont | kOverlong3 | kTooLarge,
                    kCont | kSurrogate | kTooLarge, kCont | kSurrogate | kTooLarge, kTooShort, kTooShort,
                    kTooShort, kTooShort),
      _mm_and_si128(_mm_srli_epi16(in, 4), nibble));
  const __m128i special = _mm_and_si128(_mm_and_si128(by_high1, by_low1), by_high2);
  // Two or three bytes after a lead of three or four: there a continuation must stand.
  const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(in, before, 14), _mm_set1_epi8(char(0xE0 - 0x80)));
  const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(in, before, 13), _mm_set1_epi8(char(0xF0 - 0x80)));
  const __m128i must = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(kTwoConts));
  return _mm_xor_si128(must, special);
}

// The text before it counts as ASCII, and so do the bytes after it (a character cut short at the
// end is then a lead with no continuation).
__attribute__((target("ssse3"))) bool valid(const unsigned char* p, size_t n) {
  __m128i before = _mm_setzero_si128(), wrong = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    wrong = _mm_or_si128(wrong, errors(in, before));
    before = in;
  }
  alignas(16) unsigned char last[16] = {};
  std::memcpy(last, p + i, n - i);
  wrong = _mm_or_si128(wrong, errors(_mm_load_si128(reinterpret_cast<const __m128i*>(last)), before));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(wrong, _mm_setzero_si128())) == 0xFFFF;
}

const bool kHave = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
}  // namespace simd
}  // namespace
#endif

// The same rules as decode (no stray bytes, overlong forms, surrogates or values past U+10FFFF), in
// one pass with no code points made: a save's megabytes of text are checked at every load.
bool valid(std::string_view s) {
#if defined(__x86_64__) || defined(__i386__)
  if (s.size() >= 16 && simd::kHave) return simd::valid(reinterpret_cast<const unsigned char*>(s.data()), s.size());
#endif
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
