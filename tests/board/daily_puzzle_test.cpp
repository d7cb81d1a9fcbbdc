#include "board/daily_puzzle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "board/calendar.h"
#include "board/level_rules.h"
#include "board/solver.h"
#include "board_fixture.h"

namespace sparkhollow {
namespace {

namespace chrono = std::chrono;

using testing::Day;

TEST(DailyPuzzleTest, TheWeekSetsTheBoardAndTheSeedReadsBackAsItsDay) {
  // 2026-12-21 is a Monday.
  const struct {
    const char* date;
    Difficulties set;
  } week[] = {
      {"2026-12-21", Difficulties::Normal},      {"2026-12-22", Difficulties::NormalHard},
      {"2026-12-23", Difficulties::NormalInvis}, {"2026-12-24", Difficulties::NormalGreedy},
      {"2026-12-25", Difficulties::Hard},        {"2026-12-26", Difficulties::VeryHard},
      {"2026-12-27", Difficulties::HardInvis},   {"2026-12-28", Difficulties::Normal},
  };
  for (const auto& [date, set] : week) {
    SCOPED_TRACE(date);
    EXPECT_EQ(DailyPuzzle::SetOf(Day(date)), set);
    EXPECT_EQ(DailyPuzzle::DayOf(DailyPuzzle::SeedOf(Day(date))), Day(date));
  }
  EXPECT_EQ(DailyPuzzle::SeedOf(Day("2026-12-24")), 20261224u);
  EXPECT_EQ(DailyPuzzle::LevelOf(Day("2026-12-24")).ToString(), "D11-20261224");
  for (std::uint64_t notADay :
       {0ull, 20261232ull, 20260229ull, 20261300ull, 123ull, 0xFFFFFFFFFFFFFFFFull}) {
    EXPECT_FALSE(DailyPuzzle::DayOf(notADay)) << notADay;
  }
}

// The boards of two fixed days, as every machine makes them: the generator runs on the portable
// generator alone, so a change here is a change of every player's daily puzzle.
TEST(DailyPuzzleTest, TheSameDayMakesTheSameBoardEverywhereAndTheNextDayAnother) {
  const struct {
    const char* date;
    const char* text;
  } fixed[] = {
      {"2026-12-24",
       "hr rdl dl rd rdl dl 0\n"
       "rd udl hud ud ud hurd dl\n"
       "hud urd surl hurl udl urd ul\n"
       "ud urd dl rd rdlu ul 0\n"
       "urd rdlu url url udl hd 0\n"
       "hu ud 0 0 sur ul 0\n"
       "hr ul 0 0 0 0 0\n"},
      {"2027-03-01",
       "0 0 0 0 0 0 0\n"
       "0 0 0 rd hl 0 0\n"
       "0 hd 0 urd rl rl hl\n"
       "hr url dl urd hl 0 hd\n"
       "hd rd rdlu ul hd hr udl\n"
       "urd urdl udl hd urd rl ul\n"
       "hu ur surl url url hl 0\n"},
  };
  for (const auto& [date, text] : fixed) {
    SCOPED_TRACE(date);
    const std::optional<Puzzle> made = DailyPuzzle::Make(Day(date));
    ASSERT_TRUE(made);
    const Puzzle& first = *made;
    EXPECT_EQ(first.LevelText(), DailyPuzzle::Make(Day(date))->LevelText());
    EXPECT_EQ(first.LevelText(), text);
    EXPECT_EQ(first.set, DailyPuzzle::SetOf(Day(date)));
    // One strict solution, by the rules of the day's pack, and not already solved as it opens.
    EXPECT_TRUE(LevelRules::PackRules(first).empty());
    EXPECT_EQ(Solver(first).CountSolutions(2).solutions, 1);
    EXPECT_TRUE(Solver(first).Deduce().solved);
    Board board = first.ToBoard();
    EXPECT_TRUE(LevelRules::StrictSolution(board).empty());
    EXPECT_TRUE(LevelRules::ScrambleLeavesItUnsolved(board).empty());
    // A week later the board is the same size and rule, but another.
    const std::optional<Puzzle> nextWeek = DailyPuzzle::Make(Day(date) + chrono::days{7});
    ASSERT_TRUE(nextWeek);
    EXPECT_EQ(nextWeek->set, first.set);
    EXPECT_NE(nextWeek->LevelText(), first.LevelText());
    EXPECT_NE(DailyPuzzle::Make(Day(date) + chrono::days{1})->LevelText(), first.LevelText());
  }
}

}  // namespace
}  // namespace sparkhollow
