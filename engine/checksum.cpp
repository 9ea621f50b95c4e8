#include "engine/checksum.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace eng {
namespace {

constexpr uint32_t kBase = 65521;  // the largest prime below 2^16
// The most bytes whose sums cannot pass 2^32 before they are taken modulo kBase, in whole blocks.
constexpr size_t kMostBlocks = 5552 / 32;

#if defined(__x86_64__) || defined(__i386__)
// Thirty-two bytes a step: the plain sum by the sums of absolute differences against zero, the
// weighted sum (each byte by how many bytes of the block stand from it to the end) by multiplying
// and adding pairs; what the bytes before the block add to the weighted sum is 32 times their sum.
__attribute__((target("ssse3"))) uint32_t adler32_blocks(uint32_t adler, const unsigned char* p, size_t blocks) {
  uint32_t a = adler & 0xffff, b = adler >> 16;
  const __m128i weights_hi = _mm_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17);
  const __m128i weights_lo = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(1);
  auto total = [](__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
  };
  while (blocks > 0) {
    const size_t n = blocks < kMostBlocks ? blocks : kMostBlocks;
    blocks -= n;
    __m128i sums_before = _mm_cvtsi32_si128(static_cast<int>(a * n));  // a, once per block
    __m128i weighted = _mm_cvtsi32_si128(static_cast<int>(b));
    __m128i sum = zero;
    for (size_t k = 0; k < n; ++k, p += 32) {
      const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
      sums_before = _mm_add_epi32(sums_before, sum);
      sum = _mm_add_epi32(sum, _mm_sad_epu8(hi, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(hi, weights_hi), ones));
      sum = _mm_add_epi32(sum, _mm_sad_epu8(lo, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(lo, weights_lo), ones));
    }
    weighted = _mm_add_epi32(weighted, _mm_slli_epi32(sums_before, 5));
    a = (a + total(sum)) % kBase;
    b = total(weighted) % kBase;
  }
  return a | (b << 16);
}

const bool kHaveSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
#endif

}  // namespace

uint32_t adler32_of(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  uint32_t adler = 1;
#if defined(__x86_64__) || defined(__i386__)
  if (kHaveSsse3 && n >= 32) {
    adler = adler32_blocks(adler, p, n / 32);
    p += n / 32 * 32;
    n %= 32;
  }
#endif
  return static_cast<uint32_t>(adler32_z(adler, p, n));
}

}  // namespace eng
