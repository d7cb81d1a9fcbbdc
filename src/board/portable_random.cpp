/*
 * Produces a repeatable number sequence from a seed with PCG32 arithmetic on 64 bits of state.
 * Range and NextFloat draw through NextU32, which advances that state, so the order of calls
 * decides the results.
 */
#include "board/portable_random.h"

namespace sparkhollow {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

}  // namespace

void PortableRandom::Seed(std::uint64_t seed) {
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

std::uint32_t PortableRandom::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rotation is 0, into a shift by 0.
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

std::int32_t PortableRandom::Range(std::int32_t minInclusive, std::int32_t maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  const std::uint32_t span =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1u;
  if (span == 0) return static_cast<std::int32_t>(NextU32());  // the full 32-bit range
  // Rejection of the few values that would favour the low end keeps every result equally likely.
  const std::uint32_t threshold = (0u - span) % span;
  // For 1 to 6, span is 6 and threshold 4, so draws of 0 to 3 are repeated.
  std::uint32_t bits = NextU32();
  while (bits < threshold) bits = NextU32();
  return static_cast<std::int32_t>(static_cast<std::int64_t>(minInclusive) + bits % span);
}

float PortableRandom::NextFloat() {
  // A float holds 24 bits exactly, so the result stays below 1.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace sparkhollow
