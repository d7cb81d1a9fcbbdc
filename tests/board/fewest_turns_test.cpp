#include "board/fewest_turns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "board/difficulties.h"
#include "board/frontier_search.h"
#include "board/level_reader.h"
#include "board/scramble.h"
#include "board/shipped_fewest.h"
#include "board/tutorial.h"

namespace sparkhollow {
namespace {

Board Read(std::string_view text, int size, bool wraps) {
  LevelReadResult result = LevelReader::ReadText(text, "test board", Board(size, wraps));
  EXPECT_TRUE(result.Loaded()) << result.error;
  result.board.SetAllOuts();
  return result.board;
}

// The fewest turns found by trying every angle of every element from where the board stands (up
// to `limit` turns), each judged by the game's own power pass: the count to compare with.
class BruteForce {
 public:
  explicit BruteForce(Board board) : board_(std::move(board)) {
    for (int row = 0; row < board_.Size; ++row) {
      for (int column = 0; column < board_.Size; ++column) {
        if (const Node* node = board_.At(row, column)) {
          squares_.emplace_back(row, column);
          start_.push_back(node->Angle);
        }
      }
    }
  }

  // The fewest turns up to `limit`, or limit + 1 when none lights every house.
  int Fewest(int limit) {
    best_ = limit + 1;
    Visit(0, 0);
    return best_;
  }

  // The angles of the position Fewest found, on a grid of the board's size.
  const Grid<int>& BestAngles() const { return bestAngles_; }

 private:
  void Visit(std::size_t next, int turns) {
    if (turns >= best_) return;
    if (next == squares_.size()) {
      if (!board_.LightsEveryHouse()) return;
      best_ = turns;
      bestAngles_ = Grid<int>(board_.Size);
      for (const Point& square : squares_) bestAngles_[square] = board_.ElementAt(square)->Angle;
      return;
    }
    Node* node = board_.ElementAt(squares_[next]);
    int angle = start_[next];
    for (int quarter = 0; quarter < 4; ++quarter) {
      node->Angle = angle;
      node->SetOuts(board_);
      Visit(next + 1, turns + std::min(quarter, 4 - quarter));
      angle = Board::TurnedAngle(angle, TurnDirection::CounterClockwise);
    }
    node->Angle = start_[next];
    node->SetOuts(board_);
  }

  Board board_;
  std::vector<Point> squares_;
  std::vector<int> start_;
  int best_ = 0;
  Grid<int> bestAngles_;
};

// A board of random elements at random angles: links, crosses (often side by side), houses with
// one or two ports and one or two stations, on a board that may wrap. Most cannot be solved.
Board RandomBoard(PortableRandom& random, int size, int filled) {
  static constexpr std::string_view kTokens[] = {
      "rl",   "ud", "ur", "rd", "dl", "ul", "rdl", "udl", "url", "urd", "urdl",
      "rdlu", "hu", "hr", "hd", "hl", "hu", "hr",  "hrd", "hrl", "su",  "srd"};
  std::string text;
  int stations = 0;
  for (int square = 0; square < size * size; ++square) {
    std::string_view token = "0";
    if (random.Range(0, 99) < filled) {
      token = kTokens[static_cast<std::size_t>(
          random.Range(0, static_cast<std::int32_t>(std::size(kTokens)) - 1))];
      if (token.front() == 's' && stations == 2) token = "rl";
      stations += token.front() == 's' ? 1 : 0;
    }
    if (square == size * size - 1 && stations == 0) token = "sl";
    text += std::string(token) + (square % size == size - 1 ? "\n" : " ");
  }
  Board board = Read(text, size, random.Range(0, 1) == 1);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      Node* node = board.At(row, column);
      if (node == nullptr) continue;
      for (int quarter = random.Range(0, 3); quarter > 0; --quarter)
        node->Angle = Board::TurnedAngle(node->Angle, TurnDirection::CounterClockwise);
      node->SetOuts(board);
    }
  }
  return board;
}

TEST(FewestTurnsTest, APieceTurnsOnlyAsFarAsItsLookNeedsEitherWayRound) {
  struct Case {
    std::string_view token;
    int from;
    int to;
    int turns;
  };
  const Case cases[] = {
      {"rl", 0, 0, 0},    {"rl", 0, 180, 0},   {"rl", 90, 0, 1},     {"rl", 270, 180, 1},
      {"ur", 0, 90, 1},   {"ur", 0, 270, 1},   {"ur", 0, 180, 2},    {"ur", 90, -90, 2},
      {"url", 0, -90, 1}, {"url", 0, -180, 2}, {"url", 180, 0, 2},   {"urdl", 0, 180, 0},
      {"urdl", 0, 90, 1}, {"urdl", 90, 0, 1},  {"urdl", 90, -90, 0},  // a cross: half turns
      {"hu", 0, 180, 2},  {"hu", 90, 0, 1},    {"hud", 0, 180, 0},   {"hud", 90, 0, 1},
      {"hur", 0, 270, 1}, {"sudl", 0, 180, 2}, {"su", 270, 0, 1},
  };
  for (const Case& c : cases) {
    const std::optional<Node> node = LevelReader::GetNode(Point(1, 1), c.token);
    ASSERT_TRUE(node.has_value()) << c.token;
    EXPECT_EQ(TurnsToMatch(*node, c.from, c.to), c.turns)
        << c.token << " from " << c.from << " to " << c.to;
  }
}

TEST(FewestTurnsTest, MatchesTheFewestTurnsToAnySolvedPositionOnSmallBoards) {
  struct Case {
    std::string_view name;
    std::string_view text;
    int size;
    bool wraps;
  };
  const Case cases[] = {
      {"one line around the edge", "sr rl dl\n0 0 ud\nhr rl ul\n", 3, false},
      // The cross's channels join up with right and down with left, or left with up and right
      // with down: a half turn looks the same, a quarter turn does not.
      {"a cross between two stations and two houses", "0 sd 0\nsr urdl hl\n0 hu 0\n", 3, false},
      // Two opposite ports look the same after a half turn; both want power.
      {"a house between two stations", "sr hrl sl\n0 0 0\n0 0 0\n", 3, false},
      // Power reaches the house across the wrapping edge as well as through the straight.
      {"a row that wraps", "hl rl sr\n0 0 0\n0 0 0\n", 3, true},
      {"a T piece feeding two houses", "hr rdl hl\n0 ud 0\nsr ul 0\n", 3, false},
      {"two houses", "0 0 0 0\n0 hd 0 hd\n0 ud rd ul\n0 ur sul 0\n", 4, false},
      // The station's corner can turn straight to the house: the loop around it is not needed,
      // so the fewest is below the turns that set every piece as the level was made.
      {"a shortcut past a loop", "0 0 0 0\n0 rd dl 0\nsr ul ud 0\n0 hr ul 0\n", 4, false},
      {"a shortcut past the top row", "0 0 0 0\n0 rd rl dl\n0 hu srd ul\n0 0 ur hl\n", 4, false},
      {"three houses", "0 0 rd hl\n0 0 ud 0\n0 hr surl dl\n0 0 hr ul\n", 4, false},
  };
  bool someBelowTheSolution = false;
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      Board board = Read(c.text, c.size, c.wraps);
      PortableRandom random(seed);
      ScrambleUntilDark(board, random);
      const int solution = TurnsToSolution(board, board.GameFieldMixedAngles);
      const FewestTurnsResult found = SearchFewestTurns(board, board.GameFieldMixedAngles);
      EXPECT_TRUE(found.exact) << c.name << ", seed " << seed;
      EXPECT_LE(found.turns, solution) << c.name << ", seed " << seed;
      EXPECT_EQ(found.turns, FewestTurns(board)) << c.name << ", seed " << seed;
      EXPECT_EQ(found.turns, BruteForce(board).Fewest(solution)) << c.name << ", seed " << seed;
      someBelowTheSolution = someBelowTheSolution || found.turns < solution;
    }
  }
  EXPECT_TRUE(someBelowTheSolution) << "the shortcut boards solve in fewer turns than the solution";
}

// Random boards, most of them unsolvable, against every position tried: the sweep channel by
// channel gives a position the game lights, at the fewest turns wherever no two crosses touch;
// the looser sweep never counts more than the fewest; and the whole search is exact.
TEST(FewestTurnsTest, TheSweepAgreesWithEveryPositionTriedOnRandomBoards) {
  using Outcome = SweepResult::Outcome;
  constexpr int kLimit = 7;
  PortableRandom random(11);
  int solvable = 0;
  int touching = 0;
  for (int trial = 0; trial < 340; ++trial) {
    const int size = trial < 300 ? 3 : 4;
    Board board = RandomBoard(random, size, size == 3 ? 85 : 50);
    const Grid<int> from = FirstScramble(board, false);  // the angles it stands at
    BruteForce brute(board);
    const int fewest = brute.Fewest(kLimit);
    const bool crossesTouch = HasTouchingCrosses(board);
    const std::string name = "board " + std::to_string(trial);

    const SweepResult strict =
        FewestTurnsBySweep(board, from, TouchingCrosses::ChannelByChannel, kLimit, 1'000'000);
    ASSERT_NE(strict.outcome, Outcome::GaveUp) << name;
    if (strict.outcome == Outcome::Found) {
      EXPECT_GE(strict.position.turns, fewest) << name;
      Board shown = board;
      for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
          if (Node* node = shown.At(row, column)) {
            node->Angle = strict.position.angles(row, column);
            node->SetOuts(shown);
          }
        }
      }
      EXPECT_TRUE(shown.LightsEveryHouse()) << name;
    }
    if (!crossesTouch) {
      EXPECT_EQ(strict.outcome == Outcome::Found ? strict.position.turns : kLimit + 1, fewest)
          << name;
    }
    const SweepResult loose =
        FewestTurnsBySweep(board, from, TouchingCrosses::Joined, kLimit, 1'000'000);
    if (fewest <= kLimit) {
      ASSERT_EQ(loose.outcome, Outcome::Found) << name;
      EXPECT_LE(loose.position.turns, fewest) << name;
      // Given a solution to start from, the whole search proves the fewest.
      board.GameFieldAngles = brute.BestAngles();
      const FewestTurnsResult found = SearchFewestTurns(board, from);
      EXPECT_TRUE(found.exact) << name;
      EXPECT_EQ(found.turns, fewest) << name;
      ++solvable;
      touching += crossesTouch ? 1 : 0;
    }
  }
  EXPECT_GT(solvable, 60);
  EXPECT_GT(touching, 5) << "some solvable boards have crosses side by side";
}

// Shipped levels at the first scramble the game opens them with, against counts from an exact
// integer program (the first also against every position tried): each far below the turns
// that set every piece as the level was made.
TEST(FewestTurnsTest, ShippedLevelsOpenWithTheirKnownFewest) {
  struct Case {
    Difficulties set;
    int number;
    int fewest;
  };
  const Case cases[] = {{Difficulties::Easy, 120, 5},
                        {Difficulties::EasyHard, 106, 11},
                        {Difficulties::EasyInvis, 137, 13}};
  for (const Case& c : cases) {
    LevelReadResult read =
        LevelReader::FillField(SPARKHOLLOW_ASSETS_DIR, {c.set, c.number}, Board::ForSet(c.set));
    ASSERT_TRUE(read.Loaded()) << read.error;
    Board board = std::move(read.board);
    PortableRandom random(1);
    ScrambleUntilDark(board, random);
    const FewestTurnsResult found = SearchFewestTurns(board, board.GameFieldMixedAngles);
    EXPECT_TRUE(found.exact) << c.number;
    EXPECT_EQ(found.turns, c.fewest) << c.number;
    EXPECT_LT(found.turns, TurnsToSolution(board, board.GameFieldMixedAngles)) << c.number;
    if (c.set == Difficulties::Easy) {
      EXPECT_EQ(BruteForce(board).Fewest(c.fewest), c.fewest);
    }
  }
}

TEST(FewestTurnsTest, AStoppedSearchIsNotExactAndNeverCountsMoreThanTheSolution) {
  Board board = Read("0 0 rd hl\n0 0 ud 0\n0 hr surl dl\n0 0 hr ul\n", 4, false);
  PortableRandom random(3);
  ScrambleUntilDark(board, random);
  const int solution = TurnsToSolution(board, board.GameFieldMixedAngles);
  // Told to stop (the play it counted for is over), or out of room for its patterns.
  const std::atomic<bool> stop{true};
  for (const FewestTurnsResult& stopped :
       {SearchFewestTurns(board, board.GameFieldMixedAngles, kFewestSearchBudget, &stop),
        SearchFewestTurns(board, board.GameFieldMixedAngles, 1)}) {
    EXPECT_FALSE(stopped.exact);
    EXPECT_LE(stopped.turns, solution);
    EXPECT_GE(stopped.turns, FewestTurns(board));
  }
}

TEST(FewestTurnsTest, AFewestFileIsReadWholeOrRefusedByItsLine) {
  struct Case {
    std::string_view text;
    FewestTable table;
    std::string_view error;  // empty when read
  };
  const Case cases[] = {
      {"# counts\n1 5\n\n2 8\r\n0 3\n", {{0, 3}, {1, 5}, {2, 8}}, ""},
      {"", {}, ""},
      {"1 5\n1 6\n", {}, "line 2: level 1 is listed twice"},
      {"1 -5\n", {}, "line 1: not a level number"},
      {"1 5 7\n", {}, "line 1: not a level number"},
      {"1\n", {}, "line 1: not a level number"},
      {"one 5\n", {}, "line 1: not a level number"},
  };
  for (const Case& c : cases) {
    const FewestTableRead read = ParseFewestTable(c.text);
    EXPECT_EQ(read.error.substr(0, c.error.size()), c.error) << c.text;
    EXPECT_EQ(read.Read(), c.error.empty()) << c.text;
    if (read.Read()) {
      EXPECT_EQ(read.table, c.table) << c.text;
      EXPECT_EQ(ParseFewestTable(FewestTableText(read.table)).table, read.table) << c.text;
    }
  }
}

// The counts the game shows for a first play are the fewest from the position the level first
// opens in: proven again here for the first levels of every set and for the tutorial, so that
// a change to the scramble or the levels cannot leave the shipped counts behind.
TEST(FewestTurnsTest, TheShippedCountsAreTheFewestFromTheFirstPosition) {
  for (const LevelSet& set : AllLevelSets()) {
    for (const int number : {0, 1, 2}) {
      if (number == 0 && set.value != Difficulties::Easy) continue;
      const LevelId id{set.value, number};
      LevelReadResult read =
          LevelReader::FillField(SPARKHOLLOW_ASSETS_DIR, id, Board::ForSet(set.value));
      ASSERT_TRUE(read.Loaded()) << read.error;
      if (number == 0) UseTutorialSolution(read.board);
      const FewestTurnsResult proven =
          SearchFewestTurns(read.board, FirstScramble(read.board, number != 0));
      ASSERT_TRUE(proven.exact) << id.ToString();
      EXPECT_EQ(ShippedFewest(SPARKHOLLOW_ASSETS_DIR, id), proven.turns) << id.ToString();
    }
  }
}

}  // namespace
}  // namespace sparkhollow
