#pragma once

#include <cstdint>

namespace sparkhollow {

// A small seedable generator (PCG32, XSH-RR output) built only from fixed-width integer
// arithmetic, so a seed gives the same sequence with every compiler and standard library.
class PortableRandom {
 public:
  // A generator seeded with 1, the seed of every unsolved level's scramble.
  PortableRandom() { Seed(1); }

  // A generator seeded with seed.
  explicit PortableRandom(std::uint64_t seed) { Seed(seed); }

  // Restarts the sequence from seed.
  void Seed(std::uint64_t seed);

  // The next 32 random bits.
  std::uint32_t NextU32();

  // A uniform integer from minInclusive to maxInclusive (both included); minInclusive when the
  // range is empty.
  std::int32_t Range(std::int32_t minInclusive, std::int32_t maxInclusive);

  // A uniform value in [0, 1) with 24 random bits.
  float NextFloat();

 private:
  std::uint64_t state_ = 0;
};

}  // namespace sparkhollow
