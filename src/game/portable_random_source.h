#pragma once

#include "board/portable_random.h"
#include "platform/random_source.h"

namespace sparkhollow::game {

// The engine's random numbers drawn from the rules' portable generator, so the game scrambles a
// level exactly as the level tool checks it.
class PortableRandomSource final : public platform::RandomSource {
 public:
  void Seed(std::uint64_t seed) override { random_.Seed(seed); }
  std::int32_t Range(std::int32_t minInclusive, std::int32_t maxInclusive) override {
    return random_.Range(minInclusive, maxInclusive);
  }

 private:
  PortableRandom random_;
};

}  // namespace sparkhollow::game
