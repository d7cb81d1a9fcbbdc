#include "board/scramble.h"

#include <gtest/gtest.h>

#include "board_fixture.h"

namespace sparkhollow {
namespace {

// The rules' generator, counting its draws.
struct CountingRandom {
  PortableRandom random;
  int draws = 0;
  int Range(int minInclusive, int maxInclusive) {
    ++draws;
    return random.Range(minInclusive, maxInclusive);
  }
};

TEST(ScrambleTest, AScrambleThatLightsEveryHouseIsDrawnAgain) {
  // A station beside a house, each with one side: one scramble in sixteen connects them.
  Board board = testing::LoadBoard("sr hl 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n");
  int redrawn = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    CountingRandom counting;
    counting.random.Seed(seed);
    ScrambleUntilDark(board, counting);
    EXPECT_FALSE(board.LightsEveryHouse()) << "seed " << seed;
    redrawn += counting.draws > 2 ? 1 : 0;
  }
  EXPECT_GT(redrawn, 0) << "some seeds light the house at first";
}

TEST(ScrambleTest, ABoardThatKeepsLightingStopsAfterTheLastDraw) {
  // A generator stuck on angle 0 lights this board every time.
  struct StuckRandom {
    int draws = 0;
    int Range(int, int) {
      ++draws;
      return 0;
    }
  } stuck;
  Board board = testing::LoadBoard("sr hl 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n");
  ScrambleUntilDark(board, stuck);
  EXPECT_EQ(stuck.draws, 2 * kMaxScrambleDraws);
  EXPECT_TRUE(board.LightsEveryHouse());
}

}  // namespace
}  // namespace sparkhollow
