/*
 * Feeds level texts to the reader, mostly as short strings and in two tests through FillField, and
 * checks the pieces, outs, angles and counts on the board that comes back. A level is rows of
 * tokens parted by single spaces; a token becomes a piece or an empty square, and the piece's
 * solution angle is also kept in GameFieldAngles. Outs are stored as read, so a port can point off
 * the board until SetOuts is called. A text that breaks the layout is turned down with an error
 * naming its line, and the board handed in comes back unchanged.
 */
#include "board/level_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/portable_random.h"
#include "board_fixture.h"

namespace sparkhollow {
namespace {

using testing::At;
using testing::kWorkedExample;
using testing::LoadBoard;

// The value an out holds when the piece has no port on that side.
constexpr Point kNone = Point::NoOut();

// Reads a one-token level at (2, 2) of a 5 x 5 board (outs as read, before any SetOuts).
Board ReadToken(const std::string& token) {
  // The token is the third on the third line, which puts it at (2, 2), where all four neighbours
  // lie on the board. The text may stop there because squares it doesn't mention stay empty.
  const LevelReadResult result = LevelReader::ReadText("0 0 0 0 0\n0 0 0 0 0\n0 0 " + token, "t");
  // An ASSERT can't be used here, since it returns without a value and this function must return a
  // board.
  EXPECT_TRUE(result.Loaded()) << result.error;
  return result.board;
}

struct TokenCase {
  std::string token;
  NodeType type;
  int angle;
};

// Angles are compared exactly as stored, not modulo a full turn: a T-piece uses -180 and -90 where
// a corner uses 180 and 270. Both spellings of a straight give one angle, but the two spellings of
// a cross differ, as they pair its sides differently.
TEST(LevelReader, LinkTokensMakeTheirKindAtTheirAngle) {
  const std::vector<TokenCase> cases = {
      {"rl", NodeType::StraightLink, 0},  {"lr", NodeType::StraightLink, 0},
      {"ud", NodeType::StraightLink, 90}, {"du", NodeType::StraightLink, 90},
      {"ur", NodeType::AngleLink, 0},     {"ul", NodeType::AngleLink, 90},
      {"dl", NodeType::AngleLink, 180},   {"rd", NodeType::AngleLink, 270},
      {"url", NodeType::TLink, 0},        {"udl", NodeType::TLink, 90},
      {"rdl", NodeType::TLink, -180},     {"urd", NodeType::TLink, -90},
      {"urdl", NodeType::Cross, 0},       {"rdlu", NodeType::Cross, 90},
  };
  for (const TokenCase& c : cases) {
    const Board board = ReadToken(c.token);
    const Node* node = board.At(2, 2);
    ASSERT_NE(node, nullptr) << c.token;
    EXPECT_EQ(node->Type, c.type) << c.token;
    EXPECT_EQ(node->Angle, c.angle) << c.token;
    EXPECT_EQ(board.GameFieldAngles(2, 2), c.angle) << c.token;
  }
}

// Letter order and case both count: "ul" is a corner but "lu" is nothing, and "urdl" is a cross
// but "urld" is not. Such tokens are no error; the square is simply left empty with angle 0.
TEST(LevelReader, OtherTokensAreEmptySquares) {
  for (const std::string token : {"0", "lu", "lur", "RL", "Su", "x", "UD", "urld"}) {
    const Board board = ReadToken(token);
    EXPECT_EQ(board.At(2, 2), nullptr) << token;
    EXPECT_EQ(board.GameFieldAngles(2, 2), 0) << token;
  }
}

struct PortCase {
  std::string token;
  NodeType type;
  std::vector<Point> outs;  // out 1 (right), 2 (up), 3 (left), 4 (down) of a square at (2, 2)
};

TEST(LevelReader, HouseAndStationTokensNameTheirSides) {
  const Point up(1, 2), down(3, 2), left(2, 1), right(2, 3);
  const NodeType H = NodeType::Host, S = NodeType::Source;
  // The first ten house tokens, like "su" and "sdl", open just the sides they name. In the
  // fallback cases a token without an l opens right, up and down whatever it says, so "hdu" opens
  // right as well, while one with an l opens the sides it names: "hrdl" gives right, left and down
  // but not up.
  const std::vector<PortCase> cases = {
      {"hu", H, {kNone, up, kNone, kNone}},
      {"hr", H, {right, kNone, kNone, kNone}},
      {"hd", H, {kNone, kNone, kNone, down}},
      {"hl", H, {kNone, kNone, left, kNone}},
      {"hur", H, {right, up, kNone, kNone}},
      {"hud", H, {kNone, up, kNone, down}},
      {"hul", H, {kNone, up, left, kNone}},
      {"hrd", H, {right, kNone, kNone, down}},
      {"hrl", H, {right, kNone, left, kNone}},
      {"hdl", H, {kNone, kNone, left, down}},
      // Anything else is read by the letters it contains.
      {"hdu", H, {right, up, kNone, down}},
      {"h", H, {right, up, kNone, down}},
      {"Hu", H, {right, up, kNone, down}},
      {"hrdl", H, {right, kNone, left, down}},
      {"hldr", H, {right, kNone, left, down}},
      {"hlud", H, {kNone, up, left, down}},
      {"hlur", H, {right, up, left, kNone}},
      {"hurdl", H, {right, up, left, down}},
      {"su", S, {kNone, up, kNone, kNone}},
      {"sdl", S, {kNone, kNone, left, down}},
      {"s", S, {right, up, kNone, down}},
      {"surdl", S, {right, up, left, down}},
  };
  for (const PortCase& c : cases) {
    const Board board = ReadToken(c.token);
    const Node* node = board.At(2, 2);
    ASSERT_NE(node, nullptr) << c.token;
    EXPECT_EQ(node->Type, c.type) << c.token;
    EXPECT_EQ(node->Angle, 0) << c.token;
    // Outs are numbered from 1 and the vector from 0, hence k - 1.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(node->Out(k), c.outs[k - 1]) << c.token << " out " << k;
    EXPECT_EQ(board.sourceNodes.size(), c.type == S ? 1u : 0u) << c.token;
    EXPECT_EQ(board.HostCount, c.type == H ? 1 : 0) << c.token;
  }
}

// A cross carries two separate channels, each joining two neighbouring sides. For "rdlu" the first
// has angle 90 and joins left and up, as the corner "ul" does, and the second has 270 and joins
// right and down, as "rd" does.
TEST(LevelReader, CrossGetsTwoUnpoweredChannelsWithTheirOuts) {
  const Board board = ReadToken("rdlu");
  const Node* cross = board.At(2, 2);
  ASSERT_NE(cross, nullptr);
  ASSERT_NE(cross->AngleNode1(), nullptr);
  ASSERT_NE(cross->AngleNode2(), nullptr);
  EXPECT_EQ(cross->AngleNode1()->Angle, 90);
  EXPECT_EQ(cross->AngleNode2()->Angle, 270);
  EXPECT_FALSE(cross->AngleNode1()->IsOn);
  EXPECT_FALSE(cross->AngleNode2()->IsOn);
  EXPECT_EQ(cross->AngleNode1()->pOut1, Point(2, 1));
  EXPECT_EQ(cross->AngleNode1()->pOut2, Point(1, 2));
  EXPECT_EQ(cross->AngleNode2()->pOut1, Point(2, 3));
  EXPECT_EQ(cross->AngleNode2()->pOut2, Point(3, 2));
}

TEST(LevelReader, WorkedExampleGivesStationHousesAndSolutionAngles) {
  Board board = LoadBoard(kWorkedExample);
  ASSERT_EQ(board.sourceNodes.size(), 1u);
  EXPECT_EQ(board.sourceNodes[0], Point(0, 0));
  EXPECT_EQ(board.HostCount, 2);
  EXPECT_EQ(At(board, 1, 4).Type, NodeType::Host);
  // Both houses face (1, 3), this one from the right and the next from below.
  EXPECT_EQ(At(board, 1, 4).pOut3, Point(1, 3));
  EXPECT_EQ(At(board, 2, 3).pOut2, Point(1, 3));
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      // Just two squares have an angle other than 0: 180 at (0, 3), as for the corner "dl", and
      // -90 at (1, 3), as for the T-piece "urd". Empty squares, houses and the station count as 0
      // too.
      const int expected = r == 0 && c == 3 ? 180 : r == 1 && c == 3 ? -90 : 0;
      EXPECT_EQ(board.GameFieldAngles(r, c), expected) << r << "," << c;
    }
  }
}

// The same three rows must land on the same squares whichever line end is used. Blank lines take
// up no row, so the last text still puts its first row at the top in spite of the two line ends
// before it.
TEST(LevelReader, LineEndsAndBlankLinesReadAlike) {
  const std::string rows[] = {"sr rl rl dl 0", "0 0 0 urd hl", "0 0 0 hu"};
  const std::vector<std::string> texts = {
      rows[0] + "\n" + rows[1] + "\n" + rows[2],
      rows[0] + "\r\n" + rows[1] + "\r\n" + rows[2] + "\r\n",
      rows[0] + "\r" + rows[1] + "\r" + rows[2] + "\r",
      "\n\n" + rows[0] + "\n\n\n" + rows[1] + "\r\n\r\n" + rows[2] + "\n\n",
  };
  for (const std::string& text : texts) {
    Board board = LoadBoard(text);
    EXPECT_EQ(At(board, 0, 3).Type, NodeType::AngleLink);
    EXPECT_EQ(At(board, 1, 3).Type, NodeType::TLink);
    EXPECT_EQ(At(board, 2, 3).Type, NodeType::Host);
    EXPECT_EQ(board.At(3, 0), nullptr);
    EXPECT_EQ(board.HostCount, 2);
  }
}

// A text may stop early in either direction: the first row fills three of five columns, and there
// is no text at all for the last row.
TEST(LevelReader, ShortRowsAndMissingRowsLeaveSquaresEmpty) {
  Board board = LoadBoard("rl rl rl\nsr");
  EXPECT_NE(board.At(0, 2), nullptr);
  EXPECT_EQ(board.At(0, 3), nullptr);
  EXPECT_EQ(board.At(0, 4), nullptr);
  EXPECT_NE(board.At(1, 0), nullptr);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(board.At(4, c), nullptr);
}

TEST(LevelReader, OffBoardPortsAreKeptAsRead) {
  // The port of a top-row house that opens up points off the board until the drawing wraps it.
  Board board = LoadBoard("0 0 hu");
  EXPECT_FALSE(Node::IsPosValid(board, At(board, 0, 2).pOut2));
  LevelReadResult wrapping = LevelReader::ReadText("0 0 hu", "t", Difficulties::EasyHard);
  ASSERT_TRUE(wrapping.Loaded());
  board = wrapping.board;
  EXPECT_TRUE(board.Wrapping);
  // Reading keeps the row of -1 even on a wrapping board. It is SetOuts that carries it across the
  // edge, turning -1 into 4 on a board of five rows.
  EXPECT_EQ(At(board, 0, 2).pOut2, Point(-1, 2));
  At(board, 0, 2).SetOuts(board);
  EXPECT_EQ(At(board, 0, 2).pOut2, Point(4, 2));
}

TEST(LevelReader, MalformedTextsNameTheLineAndLeaveTheBoardAlone) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"rl rl\n rl", "lvl: line 2: empty token at column 1"},
      {"rl rl \nrl", "lvl: line 1: empty token at column 3"},
      {"rl  rl", "lvl: line 1: empty token at column 2"},
      {"0 0 0 0 0 0", "lvl: line 1: 6 tokens"},
      {"0\r\n0\r\n0\r\n0\r\n0\r\n\r\n0", "lvl: line 7: row 6 is one too many"},
  };
  for (const Case& c : cases) {
    Board before = Board::ForSet(Difficulties::Easy);
    before.Put(Node(Point(0, 0), NodeType::StraightLink, 0));
    const LevelReadResult result = LevelReader::ReadText(c.text, "lvl", before);
    EXPECT_EQ(result.status, LevelReadResult::Status::Malformed) << c.text;
    EXPECT_TRUE(result.error.starts_with(c.error)) << result.error;
    EXPECT_EQ(result.board, before) << c.text;
    EXPECT_EQ(result.board.HostCount, 0);
  }
}

TEST(LevelReader, FillFieldReadsTheLevelFileOfAnIdentifier) {
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "fill-assets";
  std::filesystem::create_directories(root / "Levels/Easy");
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before FillField opens the file.
  std::ofstream(root / "Levels/Easy/1-0.txt")
      << "sr dl 0 0 0\n0 hu 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n";
  LevelReadResult result = LevelReader::FillField(root, LevelId{Difficulties::Easy, 0},
                                                  Board::ForSet(Difficulties::Easy));
  EXPECT_TRUE(result.Loaded()) << result.error;
  EXPECT_EQ(At(result.board, 0, 1).Angle, 180);
  EXPECT_EQ(result.board.GameFieldAngles(0, 1), 180);
  EXPECT_EQ(result.board.HostCount, 1);
}

// A file that isn't there has its own status, apart from Malformed, and the error names the path
// that was tried. The result still carries a usable empty board of the set's size, 7 for Normal.
TEST(LevelReader, MissingFileIsReportedNotRead) {
  const LevelReadResult result =
      LevelReader::FillField(::testing::TempDir(), LevelId{Difficulties::Normal, 999},
                             Board::ForSet(Difficulties::Normal));
  EXPECT_EQ(result.status, LevelReadResult::Status::Missing);
  EXPECT_NE(result.error.find("Levels/Normal/2-999.txt"), std::string::npos) << result.error;
  EXPECT_EQ(result.board.HostCount, 0);
  EXPECT_EQ(result.board.GameField.Size(), 7);
}

// This is stricter than what the reader accepts: "lu" and "RL" load as empty squares but are not
// known tokens. "Hu" and "h" are known although they take the fallback reading.
TEST(LevelReader, KnownTokensAreTheWrittenForms) {
  for (const std::string_view token : {"0", "rl", "rdlu", "h", "Hu", "hrdl", "s", "surdl"}) {
    EXPECT_TRUE(LevelReader::IsKnownToken(token)) << token;
  }
  for (const std::string_view token : {"", "lu", "RL", "Su", "huu", "hx", "S"}) {
    EXPECT_FALSE(LevelReader::IsKnownToken(token)) << token;
  }
}

TEST(LevelReader, RandomTextsNeverBreakTheBoard) {
  // Token soup with stray spaces, line ends and bytes: the reader either rejects the text or
  // fills the board, and a power pass over what it read always ends.
  const std::string_view pieces[] = {"0",     "rl",   "urdl", "rdlu", "h",    "Hu",
                                     "surdl", "sl",   "hdl",  "url",  " ",    "\n",
                                     "\r",    "\r\n", "x",    "\xff", "hurdl"};
  // A fixed seed gives the same 400 texts on each run, so a failing round can be repeated.
  PortableRandom random(99);
  int loaded = 0;
  for (int round = 0; round < 400; ++round) {
    const auto set = DifficultiesFromValue(random.Range(1, 13)).value();
    std::string text;
    const int length = random.Range(0, 120);
    for (int i = 0; i < length; ++i) {
      text += pieces[random.Range(0, std::size(pieces) - 1)];
      // Each piece is followed by a separator, so drawing the single space often leaves an empty
      // token, which is one way a text comes to be rejected.
      text += random.Range(0, 3) == 0 ? "\n" : " ";
    }
    LevelReadResult result = LevelReader::ReadText(text, "random", set);
    if (!result.Loaded()) continue;
    ++loaded;
    Board& board = result.board;
    // The outs are still as read here and may point off the board, so they are set for this board
    // before power follows them.
    board.SetAllOuts();
    board.PropagatePower();
    EXPECT_LE(board.PoweredHouseCount(), board.HostCount);
  }
  // Without this the test would pass even if the reader turned down every text.
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace sparkhollow
