#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/power_map.h"
#include "board_fixture.h"

namespace sparkhollow {
namespace {

using testing::At;
using testing::kWorkedExample;
using testing::LoadBoard;

struct PowerCase {
  std::string name;
  Difficulties set;
  std::string level;  // drawn at the text's own angles
  std::string power;  // the power map after one pass, without the houses line
};

TEST(Propagation, OnePassLightsWhatTheRulesSay) {
  const std::vector<PowerCase> cases = {
      {"worked example", Difficulties::Easy, std::string(kWorkedExample),
       "S 1 1 1 .\n. . . 1 H\n. . . H .\n. . . . .\n. . . . .\n"},
      {"a piece that does not face the station stays off", Difficulties::Easy, "sr ud",
       "S 0 . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"},
      {"corner, straight and house facing each other", Difficulties::Easy, "sd\nur rl hl",
       "S . . . .\n1 1 H . .\n. . . . .\n. . . . .\n. . . . .\n"},
      {"a house passes no power on", Difficulties::Easy, "sr hrl rl",
       "S h 0 . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"},
      {"a two-port house lights only with both ports", Difficulties::Easy, "sr hrl sl",
       "S H S . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"},
      {"a piece with an out off the board still carries power", Difficulties::Easy, "sr url hl",
       "S 1 H . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"},
      {"the edges do not wrap on a Classic set", Difficulties::Easy,
       "0 0 0 0 0\n0 0 0 0 0\nrl 0 0 0 sr",
       ". . . . .\n. . . . .\n0 . . . S\n. . . . .\n. . . . .\n"},
      {"the edges wrap on a No-borders set", Difficulties::EasyHard,
       "0 0 0 0 0\n0 0 0 0 0\nrl 0 0 0 sr",
       ". . . . .\n. . . . .\n1 . . . S\n. . . . .\n. . . . .\n"},
      {"a cross passes power only along the fed channel", Difficulties::Easy,
       "0 sd\nrl urdl rl\nsu", ". S . . .\n0 c10 1 . .\nS . . . .\n. . . . .\n. . . . .\n"},
      {"cross to cross feeding ignores the neighbour's channels", Difficulties::Easy,
       "0 sd\n0 urdl urdl\n0 0 hu", ". S . . .\n. c10 c01 . .\n. . H . .\n. . . . .\n. . . . .\n"},
      {"two crosses whose second channels face each other", Difficulties::Easy,
       "0 0 0\n0 0 0\n0 rdlu urdl\n0 su su",
       ". . . . .\n. . . . .\n. c01 c01 . .\n. S S . .\n. . . . .\n"},
  };
  for (const PowerCase& c : cases) {
    Board board = LoadBoard(c.level, c.set);
    board.PropagatePower();
    const std::string map = PowerMap(board);
    EXPECT_EQ(map.substr(0, map.find("houses")), c.power) << c.name;
  }
}

struct HouseCase {
  std::string name;
  std::string level;
  int row;
  int column;
  std::array<bool, 4> ports;  // IsOn1 to IsOn4: right, up, left, down at angle 0
  bool lit;
};

TEST(Propagation, HousePortsRecordWhichSidesArePowered) {
  const std::vector<HouseCase> cases = {
      // Ports up and left; only the upper neighbour is powered and faces the house.
      {"one of two ports powered", "sr dl\n0 hul", 1, 1, {false, true, false, false}, false},
      // The cross on the right is lit through its upper channel; the channel that ends at the
      // house is dark, so that port gets no power although the cross faces the house.
      {"a cross's dark channel", "srd dl\nhur urdl", 1, 0, {false, true, false, false}, false},
  };
  for (const HouseCase& c : cases) {
    Board board = LoadBoard(c.level);
    board.PropagatePower();
    const Node& house = At(board, c.row, c.column);
    EXPECT_EQ((std::array{house.IsOn1, house.IsOn2, house.IsOn3, house.IsOn4}), c.ports) << c.name;
    EXPECT_EQ(house.IsOn, c.lit) << c.name;
    EXPECT_EQ(board.PoweredHouseCount(), c.lit ? 1 : 0) << c.name;
  }
}

TEST(Propagation, ATPieceFedThroughItsSecondSideGoesOnThroughOutThreeFirst) {
  const std::vector<PowerCase> cases = {
      // Fed from the station on its left, the T piece lights the corner on its right before the
      // cross above it: the right-hand cross is reached from below while its left neighbour is
      // still dark, and nothing comes back to it, so its channel to the house stays dark.
      {"the house above the right-hand cross stays dark", Difficulties::Easy,
       "0 0 hd\n0 rdlu rdlu\ns url ul",
       ". . h . .\n. c01 c01 . .\nS 1 1 . .\n. . . . .\n. . . . .\n"},
      // Fed from the station on its right, the T piece lights the corner on its left first:
      // power runs down into the left-hand cross's first channel and round the corners below it,
      // and the last corner meets that cross's still dark second channel and is switched off.
      {"the corner under the left-hand cross is switched off", Difficulties::Easy,
       "0\n0\n0 0 rd rdl sl\n0 rd rdlu rdlu\n0 ur ur",
       ". . . . .\n. . . . .\n. . 1 1 S\n. 1 c10 c10 .\n. 1 0 . .\n"},
  };
  for (const PowerCase& c : cases) {
    Board board = LoadBoard(c.level, c.set);
    board.PropagatePower();
    const std::string map = PowerMap(board);
    EXPECT_EQ(map.substr(0, map.find("houses")), c.power) << c.name;
  }
}

TEST(Propagation, APassStartsFromClearedFlagsAndKeepsStationsOn) {
  Board board = LoadBoard(kWorkedExample);
  board.PropagatePower();
  // Turning the T piece away breaks the path to both houses.
  At(board, 1, 3).Angle = 180;
  At(board, 1, 3).SetOuts(board);
  board.PropagatePower();
  EXPECT_EQ(PowerMap(board),
            "S 1 1 1 .\n. . . 0 h\n. . . h .\n. . . . .\n. . . . .\nhouses powered: 0 of 2\n");
  EXPECT_TRUE(At(board, 0, 0).IsOn);
  EXPECT_FALSE(At(board, 1, 4).IsOn3);
}

TEST(Propagation, CheckConnectedIgnoresNothingAndOffBoardElements) {
  Board board = LoadBoard("sr rl");
  Node::CheckConnected(board, nullptr);
  Node stray(Point(7, 7), NodeType::StraightLink, 0);
  stray.IsOn = false;
  Node::CheckConnected(board, &stray);
  EXPECT_FALSE(stray.IsOn);
}

TEST(Propagation, FullWrappingBoardOfCrossesEnds) {
  // Every square a cross on a wrapping board: the pass must end, each channel lit at most once.
  std::string level;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c)
      level += (c ? " " : "") + std::string(r == 4 && c == 4 ? "surdl" : "urdl");
    level += "\n";
  }
  Board board = LoadBoard(level, Difficulties::VeryHard);
  board.PropagatePower();
  EXPECT_TRUE(At(board, 3, 4).IsOn);
}

}  // namespace
}  // namespace sparkhollow
