/*
 * Pins down the generator that scrambles and generated levels draw from: its exact sequence for a
 * seed, and the bounds of its ranges and floats. A default-constructed generator runs the same
 * sequence as seed 1.
 */
#include "board/portable_random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace sparkhollow {
namespace {

TEST(PortableRandom, SequenceIsFixedForASeed) {
  // Stored scrambles and generated levels depend on these exact numbers: a change here changes
  // every unsolved level's first position.
  PortableRandom random(1);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 4; ++i) first.push_back(random.NextU32());
  PortableRandom again;
  for (const std::uint32_t value : first) EXPECT_EQ(again.NextU32(), value);
  PortableRandom other(2);
  EXPECT_NE(other.NextU32(), first[0]);
  EXPECT_EQ(first, (std::vector<std::uint32_t>{1412771199u, 1791099446u, 124312908u, 1968572995u}));
}

TEST(PortableRandom, RangeStaysInsideAndReachesEveryValue) {
  PortableRandom random(7);
  std::array<int, 4> counts{};
  for (int i = 0; i < 4000; ++i) {
    const int value = random.Range(0, 3);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 3);
    ++counts[value];
  }
  // An even spread would give 1000 of each value; 850 leaves room for chance.
  for (const int count : counts) EXPECT_GT(count, 850);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  // The full int range holds 2^32 values, one more than a 32-bit count can express, so the width
  // must not overflow to zero.
  const int wide = random.Range(INT32_MIN, INT32_MAX);
  (void)wide;
  for (int i = 0; i < 100; ++i) {
    const float f = random.NextFloat();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
}

}  // namespace
}  // namespace sparkhollow
