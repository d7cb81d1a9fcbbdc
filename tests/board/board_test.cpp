/*
 * Checks the board as a value that moves and power change in place. The fixture reads short level
 * texts and sets every piece's outs; a test then usually plays on a copy and compares it whole
 * with the level it came from. Lit flags and powered houses show power only after PropagatePower
 * has run.
 */
#include "board/board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/power_map.h"
#include "board_fixture.h"

namespace sparkhollow {
namespace {

using testing::At;
using testing::kWorkedExample;
using testing::LoadBoard;

TEST(Board, CopiesAreValuesOfTheirOwn) {
  const Board level = LoadBoard(kWorkedExample);
  Board played = level;
  EXPECT_EQ(played, level);
  // Turning the T piece away from the houses and lighting the copy leaves the level as read.
  ASSERT_TRUE(played.Apply(Move{Point(1, 3), TurnDirection::Clockwise}));
  played.PropagatePower();
  EXPECT_NE(played, level);
  // A clockwise turn takes 90 off the angle: -90 becomes -180, which is kept as 180.
  EXPECT_EQ(level.At(1, 3)->Angle, -90);
  EXPECT_EQ(played.At(1, 3)->Angle, 180);
  EXPECT_FALSE(level.At(0, 1)->IsOn && level.At(1, 4)->IsOn3);
  EXPECT_EQ(played.PoweredHouseCount(), 0);
  Board copy = level;
  copy.PropagatePower();
  EXPECT_EQ(copy.PoweredHouseCount(), 2) << "the copy's power is its own";
}

// Stations above and below face the cross at (1, 1). Its channels are reached through AngleNode1,
// so a copy sharing them with its source would light both boards.
TEST(Board, ACrossCarriesItsChannelsIntoEveryCopy) {
  Board board = LoadBoard("0 sd\nrl urdl rl\nsu");
  Board lit = board;
  lit.PropagatePower();
  EXPECT_TRUE(lit.At(1, 1)->AngleNode1()->IsOn);
  EXPECT_FALSE(board.At(1, 1)->AngleNode1()->IsOn);
  // Five squares and a line break take ten characters, so fourteen end two characters into the
  // cross's mark on the second row.
  EXPECT_EQ(PowerMap(lit).substr(0, 14), ". S . . .\n0 c1");
}

TEST(Board, AMoveTurnsOnePieceAQuarterTurnEitherWay) {
  struct Case {
    std::string token;
    TurnDirection direction;
    // Counterclockwise adds 90 and clockwise takes 90 off, so rd starts at -90: one way gives 0,
    // the other -180, written 180.
    int angleAfter;
  };
  const std::vector<Case> cases = {
      {"rl", TurnDirection::CounterClockwise, 90}, {"rl", TurnDirection::Clockwise, -90},
      {"rd", TurnDirection::CounterClockwise, 0},  {"rd", TurnDirection::Clockwise, 180},
      {"urd", TurnDirection::CounterClockwise, 0}, {"rdl", TurnDirection::Clockwise, 90},
      {"hu", TurnDirection::CounterClockwise, 90}, {"rdlu", TurnDirection::Clockwise, 0},
  };
  for (const Case& c : cases) {
    Board board = LoadBoard("0 0 0\n0 " + c.token);
    ASSERT_TRUE(board.Apply(Move{Point(1, 1), c.direction})) << c.token;
    const Node& node = At(board, 1, 1);
    EXPECT_EQ(node.Angle, c.angleAfter) << c.token;
    // Outs worked out afresh from the new angle must match those the move left behind.
    Node expected = node;
    expected.SetOuts(board);
    EXPECT_EQ(node, expected) << c.token << ": the move gives the piece its new outs";
  }
}

TEST(Board, FourTurnsOneWayBringAPieceBack) {
  const Board level = LoadBoard(kWorkedExample);
  for (const TurnDirection direction :
       {TurnDirection::CounterClockwise, TurnDirection::Clockwise}) {
    Board board = level;
    for (int turn = 0; turn < 4; ++turn) board.Apply(Move{Point(0, 1), direction});
    EXPECT_EQ(board, level);
  }
}

TEST(Board, MovesOnEmptyOrOffBoardSquaresChangeNothing) {
  const Board level = LoadBoard(kWorkedExample);
  // The first two squares are empty ones on the board, the last two lie just past its edges.
  for (const Point square : {Point(0, 4), Point(4, 4), Point(-1, 0), Point(5, 2)}) {
    Board board = level;
    EXPECT_FALSE(board.Apply(Move{square, TurnDirection::Clockwise})) << square.ToString();
    EXPECT_EQ(board, level) << square.ToString();
  }
}

TEST(Board, PutCountsHousesAndStationsOnce) {
  Board board = Board::ForSet(Difficulties::Kids);
  board.Put(Node(Point(0, 0)));
  Node house(Point(1, 1));
  house.Type = NodeType::Host;
  board.Put(house);
  board.Put(house);
  EXPECT_EQ(board.HostCount, 1);
  EXPECT_EQ(board.sourceNodes, std::vector<Point>{Point(0, 0)});
  // A piece put over the station takes its place among the elements.
  board.Put(Node(Point(0, 0), NodeType::StraightLink, 0));
  EXPECT_TRUE(board.sourceNodes.empty());
  EXPECT_EQ(board.GameField.Size(), 4);
  EXPECT_FALSE(board.Wrapping);
  EXPECT_TRUE(Board::ForSet(Difficulties::VeryHard).Wrapping);
}

}  // namespace
}  // namespace sparkhollow
