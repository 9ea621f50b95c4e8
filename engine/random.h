// The world's one source of chance. Seed it and a test sees the same world every run.
#pragma once
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { this->seed(seed); }
  void seed(uint64_t s) { gen_.seed(s); }
  // A whole number in [a, b], both ends included (a > b: the ends swap).
  int64_t randi_range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    uint64_t span = static_cast<uint64_t>(b - a) + 1;
    if (span == 0) return static_cast<int64_t>(gen_());
    return a + static_cast<int64_t>(next_below(span));
  }
  // A real in [0, 1).
  double randf() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }
  double randf_range(double a, double b) { return a + (b - a) * randf(); }
  uint64_t next_u64() { return gen_(); }
  // Picks an index in [0, n).
  size_t pick(size_t n) { return n ? static_cast<size_t>(next_below(n)) : 0; }

 private:
  uint64_t next_below(uint64_t n) {
    // Rejection keeps every value equally likely.
    uint64_t lim = UINT64_MAX - UINT64_MAX % n;
    uint64_t v;
    do v = gen_(); while (v >= lim);
    return v % n;
  }
  std::mt19937_64 gen_;
};

}  // namespace eng
