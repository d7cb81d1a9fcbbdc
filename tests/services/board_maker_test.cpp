// The maker of generated boards: made ahead off the main thread, the same boards as made on the
// spot, and its worker joined however busy when it goes.
#include "services/board_maker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace sparkhollow::services {
namespace {

using Kind = GeneratedLevel::Kind;

// Waits (a few seconds at most) for the maker to have the board ready.
bool WaitReady(const BoardMaker& maker, const GeneratedLevel& level) {
  for (int i = 0; i < 2000 && !maker.Ready(level); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return maker.Ready(level);
}

TEST(BoardMakerTest, ABoardMadeAheadIsTheBoardOfItsSetAndSeed) {
  BoardMaker maker;
  const GeneratedLevel levels[] = {{Kind::Endless, Difficulties::HardInvis, 5},
                                   {Kind::Endless, Difficulties::Kids, 6},
                                   {Kind::Daily, Difficulties::Normal, 20261224}};
  for (const GeneratedLevel& level : levels) maker.Prepare(level);
  for (const GeneratedLevel& level : levels) {
    SCOPED_TRACE(level.ToString());
    ASSERT_TRUE(WaitReady(maker, level));
    EXPECT_EQ(maker.Take(level), MakeGeneratedBoard(level));
    EXPECT_FALSE(maker.Ready(level)) << "a board is taken once";
  }
  EXPECT_EQ(maker.MadeAhead(), 3u);
  EXPECT_EQ(maker.MadeOnTheSpot(), 0u);
}

TEST(BoardMakerTest, ABoardNotAskedForIsMadeOnTheSpotAndAskingTwiceMakesItOnce) {
  BoardMaker maker;
  const GeneratedLevel level{Kind::Endless, Difficulties::VeryHard, 9};
  EXPECT_EQ(maker.Take(level), MakeGeneratedBoard(level));
  EXPECT_EQ(maker.MadeOnTheSpot(), 1u);
  maker.Prepare(level);
  maker.Prepare(level);
  ASSERT_TRUE(WaitReady(maker, level));
  maker.Prepare(level);
  EXPECT_EQ(maker.MadeAhead(), 1u);
}

TEST(BoardMakerTest, OnlyTheLastFewBoardsMadeAreKept) {
  BoardMaker maker;
  std::vector<GeneratedLevel> levels;
  for (std::uint64_t seed = 0; seed < BoardMaker::kKept + 2; ++seed)
    levels.push_back({Kind::Endless, Difficulties::Easy, seed});
  for (const GeneratedLevel& level : levels) maker.Prepare(level);
  ASSERT_TRUE(WaitReady(maker, levels.back()));
  EXPECT_FALSE(maker.Ready(levels.front()));
  EXPECT_TRUE(maker.Ready(levels[2]));
}

TEST(BoardMakerTest, AMakerGoingWhileItMakesJoinsItsWorker) {
  for (int round = 0; round < 20; ++round) {
    BoardMaker maker;
    for (std::uint64_t seed = 0; seed < 8; ++seed)
      maker.Prepare({Kind::Endless, Difficulties::HardGreedy, seed});
    // Going at once, with a board half made and seven asked for: nothing is left running.
  }
  BoardMaker idle;
  EXPECT_EQ(idle.MadeAhead(), 0u) << "a maker asked for nothing makes nothing";
}

}  // namespace
}  // namespace sparkhollow::services
