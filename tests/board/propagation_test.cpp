#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_board.h"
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
    LoadBoard(c.level, c.set);
    GameBoard::PropagatePower();
    const std::string map = PowerMap();
    EXPECT_EQ(map.substr(0, map.find("houses")), c.power) << c.name;
  }
}

TEST(Propagation, HousePortsRecordWhichSidesArePowered) {
  // Ports up and left; only the upper neighbour is powered and faces the house.
  LoadBoard("sr dl\n0 hul");
  GameBoard::PropagatePower();
  const Node& house = At(1, 1);
  EXPECT_TRUE(house.IsOn2);
  EXPECT_FALSE(house.IsOn3);
  EXPECT_FALSE(house.IsOn);
  EXPECT_EQ(GameBoard::PoweredHouseCount(), 0);
}

TEST(Propagation, APassStartsFromClearedFlagsAndKeepsStationsOn) {
  LoadBoard(kWorkedExample);
  GameBoard::PropagatePower();
  // Turning the T piece away breaks the path to both houses.
  At(1, 3).Angle = 180;
  At(1, 3).SetOuts();
  GameBoard::PropagatePower();
  EXPECT_EQ(PowerMap(),
            "S 1 1 1 .\n. . . 0 h\n. . . h .\n. . . . .\n. . . . .\nhouses powered: 0 of 2\n");
  EXPECT_TRUE(At(0, 0).IsOn);
  EXPECT_FALSE(At(1, 4).IsOn3);
}

TEST(Propagation, CheckConnectedIgnoresNothingAndOffBoardElements) {
  LoadBoard("sr rl");
  Node::CheckConnected(nullptr);
  Node stray(Point(7, 7), NodeType::StraightLink, 0);
  stray.IsOn = false;
  Node::CheckConnected(&stray);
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
  LoadBoard(level, Difficulties::VeryHard);
  GameBoard::PropagatePower();
  EXPECT_TRUE(At(3, 4).IsOn);
}

}  // namespace
}  // namespace sparkhollow
