#pragma once
// The random source of the monkey test. The engine is std::mt19937, whose
// output the standard fixes; the ranges are drawn here rather than with the
// standard distributions, whose results differ between library versions,
// so that a seed gives the same streams everywhere.

#include <cstdint>
#include <random>

namespace qx415::monkey {

class MonkeyRandom {
 public:
  explicit MonkeyRandom(uint32_t seed) : engine_(seed) {}

  // Uniform in 0 .. n-1; n must be at least 1. Draws that would favour
  // the low values (the top partial block of 2^32) are drawn again.
  uint32_t Below(uint32_t n) {
    const uint64_t range = uint64_t{1} << 32;
    const uint64_t limit = range - range % n;
    for (;;) {
      const uint64_t v = engine_();
      if (v < limit) return static_cast<uint32_t>(v % n);
    }
  }
  // Uniform in lo .. hi, both included; lo <= hi.
  int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo) + 1)); }
  // True in `percent` of 100 draws.
  bool Chance(uint32_t percent) { return Below(100) < percent; }

 private:
  std::mt19937 engine_;
};

// The seed of stream `index` of a run: a mix of both, so that neighbouring
// streams and neighbouring run seeds start far apart.
inline uint32_t StreamSeed(uint32_t run_seed, uint32_t index) {
  uint64_t z = (uint64_t{run_seed} << 32 | index) + 0x9E3779B97F4A7C15ull;  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(z ^ (z >> 31));
}

}  // namespace qx415::monkey
