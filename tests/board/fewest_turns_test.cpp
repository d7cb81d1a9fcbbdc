#include "board/fewest_turns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "board/level_reader.h"
#include "board/scramble.h"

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

 private:
  void Visit(std::size_t next, int turns) {
    if (turns >= best_) return;
    if (next == squares_.size()) {
      if (board_.LightsEveryHouse()) best_ = turns;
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
};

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

TEST(FewestTurnsTest, AStoppedSearchNeverCountsMoreThanTheSolution) {
  Board board = Read("0 0 rd hl\n0 0 ud 0\n0 hr surl dl\n0 0 hr ul\n", 4, false);
  PortableRandom random(3);
  ScrambleUntilDark(board, random);
  const FewestTurnsResult stopped = SearchFewestTurns(board, board.GameFieldMixedAngles, 1);
  EXPECT_FALSE(stopped.exact);
  EXPECT_LE(stopped.turns, TurnsToSolution(board, board.GameFieldMixedAngles));
  EXPECT_GE(stopped.turns, FewestTurns(board));
  // A search told to stop (the play it counted for is over) ends the same way.
  const std::atomic<bool> stop{true};
  const FewestTurnsResult told =
      SearchFewestTurns(board, board.GameFieldMixedAngles, 1'000'000, &stop);
  EXPECT_FALSE(told.exact);
  EXPECT_LE(told.turns, TurnsToSolution(board, board.GameFieldMixedAngles));
}

}  // namespace
}  // namespace sparkhollow
