/*
 * Checks that a board turns back into the level text it was loaded from: LoadBoard reads the text,
 * LevelWriter writes the whole board or one square, and the strings are compared. Tokens follow
 * the sides a piece faces after turning, and an empty square is written as "0".
 */
#include "board/level_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.h"

namespace sparkhollow {
namespace {

using testing::At;
using testing::LoadBoard;

TEST(LevelWriter, WritesTheFormsTheReaderReadsBack) {
  const std::string level =
      "sr rl rl dl 0\n"
      "0 hurd urdl urd hl\n"
      "sd rdlu ud hu 0\n"
      "ur url udl rdl 0\n"
      "hrdl hudl hurl hrl surdl\n";
  for (const Difficulties set : {Difficulties::Easy, Difficulties::EasyHard}) {
    Board board = LoadBoard(level, set);
    EXPECT_EQ(LevelWriter::BoardText(board), level) << DifficultiesName(set);
  }
}

TEST(LevelWriter, TurnedHousesAreWrittenWithTheirTurnedSides) {
  Board board = LoadBoard("0 0 0 0 0\n0 0 hur 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 su");
  // An Angle of 90 takes right to up and up to left, so "hur" comes out as "hul"; 180 takes up to
  // down, so "su" becomes "sd". SetOuts follows each change of Angle to bring the outs in line
  // with it.
  At(board, 1, 2).Angle = 90;
  At(board, 1, 2).SetOuts(board);
  At(board, 4, 4).Angle = 180;
  At(board, 4, 4).SetOuts(board);
  EXPECT_EQ(LevelWriter::Token(&At(board, 1, 2), board), "hul");
  EXPECT_EQ(LevelWriter::Token(&At(board, 4, 4), board), "sd");
}

TEST(LevelWriter, EquivalentAnglesShareOneToken) {
  struct Case {
    NodeType type;
    int angle;
    std::string token;
  };
  const std::vector<Case> cases = {
      {NodeType::StraightLink, 180, "rl"}, {NodeType::StraightLink, 270, "ud"},
      {NodeType::StraightLink, -90, "ud"}, {NodeType::AngleLink, -90, "rd"},
      {NodeType::TLink, 180, "rdl"},       {NodeType::TLink, 270, "urd"},
      {NodeType::Cross, 180, "urdl"},      {NodeType::Cross, 270, "rdlu"},
  };
  const Board board = Board::ForSet(Difficulties::Easy);
  for (const Case& c : cases) {
    const Node node(Point(2, 2), c.type, c.angle);
    EXPECT_EQ(LevelWriter::Token(&node, board), c.token) << NodeTypeName(c.type) << " " << c.angle;
  }
  EXPECT_EQ(LevelWriter::Token(nullptr, board), "0");
}

}  // namespace
}  // namespace sparkhollow
