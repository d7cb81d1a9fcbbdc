#include "board/hint_explanation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/level_id.h"
#include "board/level_reader.h"
#include "board/portable_random.h"
#include "board/scramble.h"
#include "board_fixture.h"

namespace sparkhollow {
namespace {

using testing::LoadBoard;

SideMask SidesAt(const Board& board, const Point& p) {
  const Node* node = board.ElementAt(p);
  return node != nullptr ? node->OpenSides(board) : SideMask{0};
}

Point Across(const Board& board, const Point& p, SideMask side) {
  Point next = Beside(p, side);
  if (board.Wrapping) next = board.TransitOut(next);
  return board.IsPosValid(next) ? next : Point::NoOut();
}

// Checks every fact against the board as played and its solution, and that the facts alone
// leave the square only its solution's sides. Returns the first thing wrong, or "".
std::string Fault(const Board& board, const std::vector<Point>& known, const Point& square,
                  const HintExplanation& e) {
  const Board solved = board.AtSolution();
  const Node* node = board.ElementAt(square);
  const std::string where = "square " + square.ToString() + ": ";
  if (node->Type == NodeType::Cross)
    return e.byPower && e.facts.empty() ? "" : where + "a cross is settled by power alone";
  if (e.byPower) return where + "only a cross is settled by power";
  for (const HintFact& f : e.facts) {
    const Point next = Across(board, square, f.side);
    if (((SidesAt(solved, square) & f.side) != 0) != f.open) return where + "untrue in solution";
    if (!(f.neighbour == next)) return where + "names the wrong neighbour";
    switch (f.reason) {
      case HintReason::Border:
        if (!next.IsNoOut() || f.open) return where + "no border there";
        break;
      case HintReason::Empty:
        if (next.IsNoOut() || board.ElementAt(next) != nullptr || f.open)
          return where + "no empty square there";
        break;
      case HintReason::House:
        if (node->Type != NodeType::Host || board.ElementAt(next) == nullptr ||
            board.ElementAt(next)->Type != NodeType::Host || f.open)
          return where + "no two houses there";
        break;
      case HintReason::Known:
        if (std::ranges::find(known, next) == known.end()) return where + "neighbour not known";
        if (((SidesAt(board, next) & Opposite(f.side)) != 0) != f.open)
          return where + "known neighbour does not show it";
        break;
      case HintReason::Deduced:
        if (board.ElementAt(next) == nullptr) return where + "no piece to deduce";
        if (((SidesAt(solved, next) & Opposite(f.side)) != 0) != f.open)
          return where + "deduced side untrue in solution";
        break;
    }
  }
  for (const SideMask turn : DistinctTurns(board, square)) {
    const bool allowed = std::ranges::all_of(
        e.facts, [turn](const HintFact& f) { return ((turn & f.side) != 0) == f.open; });
    if (allowed && turn != SidesAt(solved, square)) return where + "facts leave another angle";
  }
  return "";
}

// Every square of every board: shipped levels of every set at their first scramble with nothing
// known, and random scrambles with some pieces locked (right or wrong) and some opened.
TEST(HintExplanation, NamesOnlyTrueFactsThatPinTheAngle) {
  PortableRandom random(7);
  int boards = 0;
  int deducedFacts = 0;
  for (const LevelSet& set : AllLevelSets()) {
    for (const int number : {1, set.levelCount / 2, set.levelCount}) {
      LevelReadResult read = LevelReader::FillField(SPARKHOLLOW_ASSETS_DIR, {set.value, number},
                                                    Board::ForSet(set.value));
      ASSERT_TRUE(read.Loaded()) << read.error;
      Board board = std::move(read.board);
      for (int round = 0; round < 2; ++round) {
        ScrambleUntilDark(board, random);
        board.SetAllOuts();
        std::vector<Point> known;
        if (round == 1) {
          for (int r = 0; r < board.Size; ++r) {
            for (int c = 0; c < board.Size; ++c) {
              Node* node = board.At(r, c);
              if (node == nullptr || random.Range(0, 3) != 0) continue;
              if (random.Range(0, 1) == 0) node->Angle = board.GameFieldAngles(r, c);
              node->SetOuts(board);
              known.emplace_back(r, c);
            }
          }
        }
        ++boards;
        for (int r = 0; r < board.Size; ++r) {
          for (int c = 0; c < board.Size; ++c) {
            if (board.At(r, c) == nullptr) continue;
            const HintExplanation e = ExplainHint(board, set.value, known, Point(r, c));
            ASSERT_EQ(Fault(board, known, Point(r, c), e), "")
                << set.name << " level " << number << " round " << round;
            for (const HintFact& f : e.facts) deducedFacts += f.reason == HintReason::Deduced;
          }
        }
      }
    }
  }
  EXPECT_EQ(boards, 13 * 3 * 2);
  EXPECT_GT(deducedFacts, 0);
}

// Small hand-made boards, one reason each. The hinted square is (0,1) unless said otherwise.
TEST(HintExplanation, ChoosesThePlainestSmallestReasons) {
  struct Case {
    const char* name;
    const char* level;  // the solution
    Difficulties set;
    std::vector<Point> known;
    Point square;
    std::vector<HintFact> facts;
  };
  const Point none = Point::NoOut();
  const std::vector<Case> cases = {
      // A straight on the top edge: the border above shuts it, so it lies along the edge.
      {"border",
       "sr rl hl 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
       Difficulties::Easy,
       {},
       {0, 1},
       {{kUp, false, HintReason::Border, none}}},
      // The same straight below the top row: the empty square above shuts it.
      {"empty",
       "0 0 0 0 0\nsr rl hl 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
       Difficulties::Easy,
       {},
       {1, 1},
       {{kUp, false, HintReason::Empty, {0, 1}}}},
      // On a wrapping board nothing is a border: the empty square across the edge shuts it.
      {"wrapping edge",
       "sr rl hl 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
       Difficulties::EasyHard,
       {},
       {0, 1},
       {{kUp, false, HintReason::Empty, {4, 1}}}},
      // A corner on the top edge between a station and a house: the border above leaves it
      // two ways, and the station known to open towards it settles which.
      {"known neighbour",
       "sr dl hd 0 0\n0 ur ul 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
       Difficulties::Easy,
       {{0, 0}},
       {0, 1},
       {{kUp, false, HintReason::Border, none}, {kLeft, true, HintReason::Known, {0, 0}}}},
      // The same corner with nothing known: the house in the top row can only open down or
      // left, and deduction settles it down without the corner (the station's side would do as
      // well; of two reasons alike, the first side clockwise from the top is named).
      {"deduced neighbour",
       "sr dl hd 0 0\n0 ur ul 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
       Difficulties::Easy,
       {},
       {0, 1},
       {{kUp, false, HintReason::Border, none}, {kRight, false, HintReason::Deduced, {0, 2}}}},
  };
  for (const Case& c : cases) {
    Board board = LoadBoard(c.level, c.set);
    const HintExplanation e = ExplainHint(board, c.set, c.known, c.square);
    EXPECT_EQ(e.facts, c.facts) << c.name;
    EXPECT_EQ(Fault(board, c.known, c.square, e), "") << c.name;
  }
}

}  // namespace
}  // namespace sparkhollow
