#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "engine/checksum.h"

using namespace eng;

namespace {
uint32_t zlib_adler(const std::string& s) {
  return static_cast<uint32_t>(adler32_z(adler32_z(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(s.data()), s.size()));
}
}  // namespace

// Zlib's answer for every length around the steps the sum is taken in (a block of 32 bytes, and the
// 5,552 bytes after which the sums are taken modulo the prime), for random bytes and for bytes all
// 0xFF (the largest sums, where a sum kept too long would overflow).
TEST(Checksum, AdlerIsZlibsForEveryLengthAndTheLargestSums) {
  std::mt19937 rng(7);
  std::string random(3 * 5552 + 200, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  const std::string all_ff(random.size(), '\xff');
  for (const std::string* bytes : {static_cast<const std::string*>(&random), &all_ff})
    for (size_t n = 0; n <= bytes->size(); n += (n < 200 || (n % 5552) < 70 || (n % 5552) > 5480) ? 1 : 97) {
      const std::string s = bytes->substr(0, n);
      ASSERT_EQ(adler32_of(s), zlib_adler(s)) << n << " bytes" << (bytes == &all_ff ? " of 0xFF" : "");
    }
  // A payload's chunk, and bytes that do not begin on an aligned address.
  const std::string big(300000, 'x');
  EXPECT_EQ(adler32_of(big), zlib_adler(big));
  EXPECT_EQ(adler32_of(std::string_view(random).substr(3, 1000)), zlib_adler(random.substr(3, 1000)));
}
