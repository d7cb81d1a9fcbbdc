#include "board/level_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_board.h"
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
    LoadBoard(level, set);
    EXPECT_EQ(LevelWriter::BoardText(), level) << DifficultiesName(set);
  }
}

TEST(LevelWriter, TurnedHousesAreWrittenWithTheirTurnedSides) {
  LoadBoard("0 0 0 0 0\n0 0 hur 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 su");
  At(1, 2).Angle = 90;
  At(1, 2).SetOuts();
  At(4, 4).Angle = 180;
  At(4, 4).SetOuts();
  EXPECT_EQ(LevelWriter::Token(&At(1, 2)), "hul");
  EXPECT_EQ(LevelWriter::Token(&At(4, 4)), "sd");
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
  for (const Case& c : cases) {
    const Node node(Point(2, 2), c.type, c.angle);
    EXPECT_EQ(LevelWriter::Token(&node), c.token) << NodeTypeName(c.type) << " " << c.angle;
  }
  EXPECT_EQ(LevelWriter::Token(nullptr), "0");
}

}  // namespace
}  // namespace sparkhollow
