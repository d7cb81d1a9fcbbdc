#pragma once

#include <cstdint>

namespace sparkhollow::platform {

// The engine's seedable source of random integers; the game fills it with its portable
// generator, so a seed gives the same numbers everywhere.
class RandomSource {
 public:
  virtual ~RandomSource() = default;

  // Restarts the sequence from a seed.
  virtual void Seed(std::uint64_t seed) = 0;

  // A uniform integer from minInclusive to maxInclusive.
  virtual std::int32_t Range(std::int32_t minInclusive, std::int32_t maxInclusive) = 0;
};

}  // namespace sparkhollow::platform
