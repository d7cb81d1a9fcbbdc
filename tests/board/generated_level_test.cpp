// Generated boards: their text form, and every board held to the rules of a shipped level.
#include "board/generated_level.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>

#include "board/level_id.h"
#include "board/level_reader.h"
#include "board/level_rules.h"
#include "board/portable_random.h"
#include "board/scramble.h"
#include "board/solver.h"

namespace sparkhollow {
namespace {

using Kind = GeneratedLevel::Kind;

// Each text is parsed, and each one that reads is written back and must give the same characters.
// The letter is the kind, E or D, the number before the dash is the set (9 gives HardInvis), and
// the rest is the seed in plain decimal. Signs, a trailing space, a lower-case letter or a missing
// number are refused.
TEST(GeneratedLevelTest, TheTextFormReadsBackAndNeverPassesForAShippedLevel) {
  struct Case {
    const char* text;
    std::optional<GeneratedLevel> read;
  };
  const Case cases[] = {
      {"E9-42", GeneratedLevel{Kind::Endless, Difficulties::HardInvis, 42}},
      {"D2-20261224", GeneratedLevel{Kind::Daily, Difficulties::Normal, 20261224}},
      {"E13-0", GeneratedLevel{Kind::Endless, Difficulties::Kids, 0}},
      {"E1-18446744073709551615", GeneratedLevel{Kind::Endless, Difficulties::Easy, UINT64_MAX}},
      {"E1-18446744073709551616", std::nullopt},  // past 64 bits
      {"E14-1", std::nullopt},                    // no such set
      {"E0-1", std::nullopt},
      {"X2-1", std::nullopt},
      {"2-15", std::nullopt},
      {"E2-", std::nullopt},
      {"E-5", std::nullopt},
      {"E2-1 ", std::nullopt},
      {"E2-+1", std::nullopt},
      {"E2--1", std::nullopt},
      {"e2-1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GeneratedLevel::Parse(c.text), c.read);
    // A refused text leaves no level to write back, so the round trip below is for the entries
    // that read.
    if (!c.read) continue;
    EXPECT_EQ(c.read->ToString(), c.text);
    EXPECT_EQ(c.read->ToString().find(' '), std::string::npos);
    EXPECT_FALSE(LevelId::Parse(c.text)) << "a generated board is never read as a shipped level";
  }
}

// Two steps from seed 7 may not lead back to 7, or endless play would swap between two boards. The
// last check calls Next again on the same level and wants the same answer, so a board's successor
// must not depend on how often it was asked for.
TEST(GeneratedLevelTest, TheNextEndlessBoardKeepsTheSetAndChangesTheSeed) {
  const GeneratedLevel level{Kind::Endless, Difficulties::NormalGreedy, 7};
  const GeneratedLevel next = level.Next();
  EXPECT_EQ(next.kind, Kind::Endless);
  EXPECT_EQ(next.set, level.set);
  EXPECT_NE(next.seed, level.seed);
  EXPECT_NE(next.Next().seed, level.seed);
  EXPECT_EQ(level.Next(), next);
}

TEST(GeneratedLevelTest, TheSameSetAndSeedMakeTheSameBoardEverywhere) {
  for (const LevelSet& set : AllLevelSets()) {
    SCOPED_TRACE(set.name);
    const std::optional<Board> first = MakeGeneratedBoard(set.value, 1234);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, MakeGeneratedBoard(set.value, 1234));
    EXPECT_NE(first, MakeGeneratedBoard(set.value, 1235));
  }
  // Made from fixed-width arithmetic alone: these boards are the same on every machine.
  EXPECT_EQ(GeneratePuzzle(Difficulties::Kids, 1)->LevelText(),
            "0 0 0 hd\n"
            "hd 0 hr udl\n"
            "urd hl 0 sud\n"
            "ur rl rl ul\n");
  // An identifier such as E5-1 holds only the set and the seed, so a generator change that breaks
  // these pinned texts also changes which board such an identifier stands for.
  EXPECT_EQ(GeneratePuzzle(Difficulties::EasyHard, 1)->LevelText(),
            "rd rdlu url rl hl\n"
            "ur url rl hl hd\n"
            "rdl srdl dl hr urdl\n"
            "sul ud hu 0 ur\n"
            "0 ud hd 0 0\n");
}

// Every generated board is a level the level checker would ship: one strict solution that
// deduction alone finds, its pack's rules kept, and a first scramble that leaves a house dark.
TEST(GeneratedLevelTest, EveryBoardMeetsTheRulesOfAShippedLevel) {
  constexpr int kBoardsPerRule = 240;
  const PackRule rules[] = {PackRule::Classic, PackRule::Wrapping, PackRule::Invisible,
                            PackRule::Greedy, PackRule::Kids};
  for (const PackRule rule : rules) {
    std::vector<Difficulties> sets;
    for (const LevelSet& set : AllLevelSets()) {
      if (RuleOf(set.value) == rule) sets.push_back(set.value);
    }
    // An empty list would make the remainder by sets.size() below a division by zero.
    ASSERT_FALSE(sets.empty());
    for (int index = 0; index < kBoardsPerRule; ++index) {
      // The sets of a rule take turns, so its boards are spread evenly: with three sets, index 4
      // goes to sets[1] and each set gets 80 of the 240.
      const Difficulties set = sets[static_cast<std::size_t>(index) % sets.size()];
      // The index is widened to 64 bits before it is multiplied. The seeds run 17, 7936, 15855 and
      // so on, so no two boards of a rule share one.
      const auto seed = static_cast<std::uint64_t>(index) * 7919 + 17;
      // The extra parentheses keep the commas inside the braces from being taken as separators
      // between macro arguments.
      SCOPED_TRACE((GeneratedLevel{Kind::Endless, set, seed}.ToString()));
      const std::optional<Puzzle> puzzle = GeneratePuzzle(set, seed);
      ASSERT_TRUE(puzzle);
      EXPECT_EQ(puzzle->set, set);
      EXPECT_EQ(puzzle->size, LevelSetOf(set).boardSize);
      Board solved = puzzle->ToBoard();
      EXPECT_EQ(LevelRules::StrictSolution(solved), std::vector<std::string>{});
      EXPECT_EQ(LevelRules::PackRules(*puzzle), std::vector<std::string>{});
      Solver counter(*puzzle);
      EXPECT_EQ(counter.CountSolutions(2).solutions, 1);
      EXPECT_TRUE(Solver(*puzzle).Deduce().solved);

      // The board the game plays is the puzzle at the game's own first scramble, never solved.
      const std::optional<Board> played = MakeGeneratedBoard(set, seed);
      ASSERT_TRUE(played);
      Board scrambled = puzzle->ToBoard();
      // This has to run before the comparison below, which reads the mixed angles the board holds
      // once the check is done with it. The board is built apart from solved, whose solution
      // angles are compared as well.
      EXPECT_EQ(LevelRules::ScrambleLeavesItUnsolved(scrambled), std::vector<std::string>{});
      EXPECT_EQ(played->GameFieldMixedAngles, scrambled.GameFieldMixedAngles);
      EXPECT_EQ(played->GameFieldAngles, solved.GameFieldAngles);
      // The optional is const, so the light check gets a copy of its own to work on.
      Board opened = *played;
      EXPECT_FALSE(opened.LightsEveryHouse());
    }
  }
}

// A walk of endless play as the game takes it: each board begun is remembered, and the next is
// the first new one. The Kids boards are small enough that a walk by seeds alone repeats within
// a few hundred boards and meets shipped levels.
TEST(GeneratedLevelTest, AnEndlessWalkShowsNoBoardTwiceWithinItsMemoryNorAShippedLevel) {
  const std::unordered_set<std::uint32_t> shipped =
      ShippedPrints(SPARKHOLLOW_ASSETS_DIR, Difficulties::Kids);
  ASSERT_EQ(shipped.size(), static_cast<std::size_t>(LevelSetOf(Difficulties::Kids).levelCount));
  GeneratedLevel level{GeneratedLevel::Kind::Endless, Difficulties::Kids, 42};
  RecentBoards recent;
  std::unordered_set<std::uint32_t> shown;
  for (std::size_t step = 0; step < RecentBoards::kRemembered; ++step) {
    const std::optional<Board> board = MakeGeneratedBoard(level);
    ASSERT_TRUE(board.has_value()) << level.ToString();
    const std::uint32_t print = SolutionPrint(*board);
    ASSERT_TRUE(shown.insert(print).second) << "board " << step << " repeats an earlier one";
    ASSERT_FALSE(shipped.contains(print)) << "board " << step << " is a shipped level";
    recent.Add(print);
    level = NextNewBoard(level, recent, shipped);
  }
}

TEST(GeneratedLevelTest, TheRememberedBoardsKeepTheirOrderAndForgetTheOldest) {
  RecentBoards recent;
  for (std::uint32_t print = 1; print <= RecentBoards::kRemembered + 2; ++print) recent.Add(print);
  EXPECT_EQ(recent.Size(), RecentBoards::kRemembered);
  EXPECT_FALSE(recent.Contains(1));
  EXPECT_FALSE(recent.Contains(2));
  EXPECT_TRUE(recent.Contains(3));
  EXPECT_EQ(RecentBoards::Parse(recent.ToText()).ToText(), recent.ToText());
  EXPECT_EQ(recent.ToText().substr(0, 8), "00000003");
  // A damaged tail is forgotten, what comes before it kept.
  const RecentBoards damaged = RecentBoards::Parse("0000000a0000000bzz000000c");
  EXPECT_EQ(damaged.ToText(), "0000000a0000000b");
  // The same level written with other angles for the same look has the same print; another
  // look has another.
  LevelReadResult read = LevelReader::ReadText("sr rl hl\n0 0 0\n0 0 0\n", "row", Board(3, false));
  ASSERT_TRUE(read.Loaded()) << read.error;
  Board board = std::move(read.board);
  const std::uint32_t print = SolutionPrint(board);
  board.GameFieldAngles(0, 1) += 180;
  EXPECT_EQ(SolutionPrint(board), print);
  board.GameFieldAngles(0, 1) += 90;
  EXPECT_NE(SolutionPrint(board), print);
}

}  // namespace
}  // namespace sparkhollow
