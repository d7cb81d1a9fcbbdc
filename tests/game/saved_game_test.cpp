/*
 * Checks the two texts that hold a game in progress. The save has a row of angles for each board
 * row, an "o" after an opened angle, and the score last with no line feed after it; the mixed
 * angles are rows alone, each ended by a line feed. Writing takes the angles from the board's
 * pieces and the marks and mixed angles from separate grids. Reading needs the same board again,
 * as it settles how many rows and tokens must be there, which tokens count and which angles a
 * piece may have. The tests go from exact texts through round trips to broken texts and their
 * error messages.
 */
#include "game/saved_game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace sparkhollow::game {
namespace {

using ::sparkhollow::testing::At;
using ::sparkhollow::testing::LoadBoard;
using ::testing::HasSubstr;

// A 4 x 4 board with elements on exactly the squares of the worked save example.
constexpr std::string_view kFourByFour =
    "0 sr rl 0\n"
    "rl 0 dl 0\n"
    "0 0 0 hu\n"
    "hr 0 0 ud\n";

// The worked save example of a 4 x 4 board.
constexpr std::string_view kFourByFourSave =
    "0 90 180o 0\n"
    "270 0 90 0\n"
    "0 0 0 90\n"
    "180 0 0 270\n"
    "185";

// A scramble text that fits the same board.
constexpr std::string_view kFourByFourMixed =
    "0 0 270 0\n"
    "90 0 180 0\n"
    "0 0 0 0\n"
    "270 0 0 90\n";

// Row and column count from 0, so {2, 3, 90} is the 90 that ends the third row of the save.
struct Square {
  int row;
  int column;
  int angle;
};

// Loads the 4 x 4 board and turns its pieces to the angles of the worked example.
class SavedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board = LoadBoard(kFourByFour, Difficulties::Kids);
    // The list names exactly the seven squares of kFourByFour that hold a piece; the angles
    // replace those that loading gave them.
    for (const Square& s : std::vector<Square>{{0, 1, 90},
                                               {0, 2, 180},
                                               {1, 0, 270},
                                               {1, 2, 90},
                                               {2, 3, 90},
                                               {3, 0, 180},
                                               {3, 3, 270}}) {
      At(board, s.row, s.column).Angle = s.angle;
    }
    // The tests count on Reset leaving zeros: (0, 2) is then the one opened square, which gives
    // the single "180o", and mixed_ starts without a scramble.
    opened_.Reset(4);
    opened_(0, 2) = 1;
    mixed_.Reset(4);
  }

  // A read-only view of the fixture's own board, so a change made through At(board, ...) shows in
  // the next text written from it.
  const Board& Field() const { return board; }

  Board board;
  // Marks of opened squares, 1 or 0; a piece's mark becomes the "o" behind its angle.
  Grid<std::uint8_t> opened_;
  // The scramble's angles, kept apart from the angles the pieces stand at now.
  Grid<int> mixed_;
};

TEST_F(SavedGameTest, WritesTheWorkedExampleExactly) {
  // The whole text is compared, so a stray space or a line feed after 185 would fail here.
  EXPECT_EQ(FormatSave(Field(), opened_, 185), kFourByFourSave);
}

TEST_F(SavedGameTest, EmptySquaresAreZeroInBothTexts) {
  // Values left in the grids under empty squares never reach the texts.
  opened_(0, 0) = 1;
  mixed_(0, 0) = 90;
  mixed_(2, 2) = 180;
  // This square holds a piece, so its 270 must appear; it shows that the zeros below come from
  // empty squares and not from a grid that is ignored.
  mixed_(0, 1) = 270;
  // The mark on the empty (0, 0) must leave a plain "0" there, not "0o".
  EXPECT_EQ(FormatSave(Field(), opened_, 185), kFourByFourSave);
  EXPECT_EQ(FormatMixedAngles(Field(), mixed_),
            "0 270 0 0\n"
            "0 0 0 0\n"
            "0 0 0 0\n"
            "0 0 0 0\n");
}

TEST_F(SavedGameTest, ReadsTheWorkedExample) {
  std::string error;
  const std::optional<SavedGame> game =
      ParseSave(kFourByFourSave, kFourByFourMixed, Field(), &error);
  ASSERT_TRUE(game.has_value()) << error;
  EXPECT_EQ(game->levelScore, 185);
  // Cells run row by row, at index row * 4 + column: the 180 at index 2 is square (0, 2), read
  // without its "o".
  EXPECT_EQ(game->angles.Cells(),
            std::vector<int>({0, 90, 180, 0, 270, 0, 90, 0, 0, 0, 0, 90, 180, 0, 0, 270}));
  EXPECT_EQ(game->mixedAngles.Cells(),
            std::vector<int>({0, 0, 270, 0, 90, 0, 180, 0, 0, 0, 0, 0, 270, 0, 0, 90}));
  const std::vector<std::uint8_t>& opened = game->opened.Cells();
  // The count rules out further marks, and the next check tells where the one mark is.
  EXPECT_EQ(std::count(opened.begin(), opened.end(), 1), 1);
  EXPECT_TRUE(game->opened(0, 2));
}

TEST_F(SavedGameTest, RoundTripKeepsEveryAngleMarkAndScore) {
  // Clockwise turns leave -90; an opened 180 is written with its mark.
  At(board, 1, 0).Angle = -90;
  At(board, 3, 3).Angle = -90;
  opened_(3, 0) = 1;
  mixed_(0, 1) = 90;
  mixed_(1, 2) = 270;
  mixed_(3, 3) = 180;
  // A score of 0 is the lowest one that reads back; the broken cases refuse -5.
  const std::string save = FormatSave(Field(), opened_, 0);
  const std::string mixed = FormatMixedAngles(Field(), mixed_);
  EXPECT_EQ(save,
            "0 90 180o 0\n"
            "-90 0 90 0\n"
            "0 0 0 90\n"
            "180o 0 0 -90\n"
            "0");

  std::string error;
  const std::optional<SavedGame> game = ParseSave(save, mixed, Field(), &error);
  ASSERT_TRUE(game.has_value()) << error;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const Node* node = Field().At(row, column);
      SCOPED_TRACE(::testing::Message() << "square " << row << "," << column);
      // The angle must return as it was, -90 and not the equal turn 270; empty squares read as 0.
      EXPECT_EQ(game->angles(row, column), node != nullptr ? node->Angle : 0);
      EXPECT_EQ(game->opened(row, column), opened_(row, column));
      // Comparing with the grid also holds for empty squares, because this test sets values under
      // pieces alone.
      EXPECT_EQ(game->mixedAngles(row, column), mixed_(row, column));
    }
  }
  EXPECT_EQ(game->levelScore, 0);
}

TEST(SavedGameAnglesTest, EveryAngleTheGameGivesAPieceComesBack) {
  // The reader gives the T piece "rdl" the angle -180, and a hint sets a piece to its solution
  // as read, so a saved game holds "-180o" beside the angles of turns (-90 from clockwise ones).
  Board board = LoadBoard(
      "0 sr rdl 0\n"
      "rl 0 dl 0\n"
      "0 0 0 hu\n"
      "hr 0 0 ud\n",
      Difficulties::Kids);
  // Stops the test if the reader's angle changes, since the -180 case below rests on it.
  ASSERT_EQ(At(board, 0, 2).Angle, -180);
  Grid<int> mixed(4);
  for (const int angle : {0, 90, 180, 270, -90, -180}) {
    for (const bool opened : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "angle " << angle << (opened ? " opened" : ""));
      At(board, 0, 2).Angle = angle;
      // The same angle goes into the mixed text, so both texts are tried with all six angles.
      mixed(0, 2) = angle;
      Grid<std::uint8_t> marks(4);
      marks(0, 2) = opened ? 1 : 0;
      const std::string save = FormatSave(board, marks, 40);
      // The second 0 is the piece at (0, 1), still at its loaded angle; an opened -180 gives "0 0
      // -180o 0".
      EXPECT_THAT(save, ::testing::StartsWith("0 0 " + std::to_string(angle) + (opened ? "o" : "") +
                                              " 0\n"));
      std::string error;
      const std::optional<SavedGame> game =
          ParseSave(save, FormatMixedAngles(board, mixed), board, &error);
      ASSERT_TRUE(game.has_value()) << error;
      EXPECT_EQ(game->angles(0, 2), angle);
      EXPECT_EQ(game->mixedAngles(0, 2), angle);
      EXPECT_EQ(game->opened(0, 2), opened ? 1 : 0);
      EXPECT_EQ(game->levelScore, 40);
    }
  }
}

TEST_F(SavedGameTest, TokensOfEmptySquaresAreNotRead) {
  // "x", "5o", "?", "junk" and "-" stand on empty squares: they still count towards the four
  // tokens of a row, but their content is not judged.
  const std::optional<SavedGame> game =
      ParseSave("x 90 180o 5o\n270 ? 90 0\n0 0 0 90\n180 0 0 270\n185",
                "junk 0 270 0\n90 0 180 -\n0 0 0 0\n270 0 0 90\n", Field(), nullptr);
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(game->angles(0, 0), 0);
  // The "5o" over an empty square must not leave a mark.
  EXPECT_FALSE(game->opened(0, 3));
}

TEST(SavedGameFiveByFiveTest, TextsEndAsStored) {
  Board board = LoadBoard(::sparkhollow::testing::kWorkedExample);
  Grid<std::uint8_t> opened(5);
  Grid<int> mixed(5);
  const std::string save = FormatSave(board, opened, 250);
  const std::string mixedText = FormatMixedAngles(board, mixed);
  // Five rows give five line feeds in both texts; in the save the score follows the fifth.
  EXPECT_EQ(std::count(save.begin(), save.end(), '\n'), 5);
  EXPECT_THAT(save, ::testing::EndsWith("\n250"));
  EXPECT_EQ(std::count(mixedText.begin(), mixedText.end(), '\n'), 5);
  EXPECT_THAT(mixedText, ::testing::EndsWith("\n"));
  EXPECT_TRUE(ParseSave(save, mixedText, board, nullptr).has_value());
}

// One pair of texts in which a single one is broken, so the expected reason can come from that one
// alone.
struct BrokenCase {
  const char* name;
  std::string save;
  std::string mixed;
  const char* reason;  // a part of the error message
};

// Swaps the first match only. A missing `from` fails the test, as the case would otherwise run on
// an unbroken text.
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  std::string result(text);
  const std::size_t at = result.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) result.replace(at, from.size(), to);
  return result;
}

TEST_F(SavedGameTest, BrokenTextsFailWithTheirReason) {
  const std::string save(kFourByFourSave);
  const std::string mixed(kFourByFourMixed);
  // Rows and columns in the messages count from 1, so "row 3 column 4" is square (2, 3). A doubled
  // space makes an empty token, which turns four tokens into five, and a carriage return stays on
  // the row's last token. Too few line feeds in the mixed text are reported by their number, but
  // anything behind the fourth, even another line feed, is text after the last row.
  const std::vector<BrokenCase> cases = {
      {"empty save", "", mixed, "Save has 0 line feeds, but the board has 4 rows"},
      {"save one row short", "0 90 180o 0\n270 0 90 0\n0 0 0 90\n185", mixed,
       "Save has 3 line feeds"},
      {"save line feed after the score", save + "\n", mixed, "Save has 5 line feeds"},
      {"save row one token short", Replace(save, "270 0 90 0", "270 0 90"), mixed,
       "Save row 2 has 3 tokens, but the board has 4 columns"},
      {"save row one token long", Replace(save, "270 0 90 0", "270 0 90 0 0"), mixed,
       "Save row 2 has 5 tokens"},
      {"save doubled space", Replace(save, "270 0", "270  0"), mixed, "Save row 2 has 5 tokens"},
      {"save carriage returns", Replace(save, "180 0 0 270\n", "180 0 0 270\r\n"), mixed,
       "Save row 4 column 4: \"270\r\" is not a decimal angle"},
      {"save letters", Replace(save, "270 0 90", "27x 0 90"), mixed,
       "Save row 2 column 1: \"27x\" is not a decimal angle"},
      {"save plus sign", Replace(save, "0 90 180o", "0 +90 180o"), mixed,
       "\"+90\" is not a decimal angle"},
      {"save mark alone", Replace(save, "180o", "o"), mixed, "\"o\" is not a decimal angle"},
      {"save mark inside", Replace(save, "180o", "18o0"), mixed,
       "Save row 1 column 3: \"18o0\" has an \"o\" that is not its last letter"},
      {"save mark doubled", Replace(save, "180o", "180oo"), mixed,
       "\"180oo\" has an \"o\" that is not its last letter"},
      {"save mark first", Replace(save, "180o", "o180"), mixed, "\"o180\" has an \"o\""},
      {"save angle off the turns", Replace(save, "0 0 0 90", "0 0 0 45"), mixed,
       "Save row 3 column 4: angle 45 is not one a Host can stand at"},
      {"save a house at a T piece's read angle", Replace(save, "0 0 0 90", "0 0 0 -180"), mixed,
       "Save row 3 column 4: angle -180 is not one a Host can stand at"},
      {"save full circle", Replace(save, "180 0 0 270", "360 0 0 270"), mixed, "angle 360"},
      {"save half circle on", Replace(save, "180 0 0 270", "-270 0 0 270"), mixed, "angle -270"},
      {"save angle too large for int", Replace(save, "0 0 0 90", "0 0 0 99999999999"), mixed,
       "\"99999999999\" is not a decimal angle"},
      {"score missing", Replace(save, "185", ""), mixed, "Save score \"\" is not a decimal"},
      {"score letters", Replace(save, "185", "18five"), mixed, "Save score \"18five\""},
      {"score negative", Replace(save, "185", "-5"), mixed, "Save score \"-5\""},
      {"score with a space", Replace(save, "185", "18 5"), mixed, "Save score \"18 5\""},
      {"score too large for int", Replace(save, "185", "99999999999"), mixed,
       "Save score \"99999999999\""},
      {"empty mixed", save, "", "MixedAnglesSave has 0 line feeds"},
      {"mixed one row short", save, "0 0 270 0\n90 0 180 0\n0 0 0 0\n",
       "MixedAnglesSave has 3 line feeds"},
      {"mixed without its last line feed", save, Replace(mixed, "0 90\n", "0 90"),
       "MixedAnglesSave has 3 line feeds"},
      {"mixed text after the last line feed", save, mixed + "7",
       "MixedAnglesSave holds text after the line feed of row 4"},
      {"mixed extra line feed", save, mixed + "\n", "MixedAnglesSave holds text after"},
      {"mixed row one token short", save, Replace(mixed, "90 0 180 0", "90 0 180"),
       "MixedAnglesSave row 2 has 3 tokens"},
      {"mixed opened mark", save, Replace(mixed, "0 0 270", "0 0 270o"),
       "MixedAnglesSave row 1 column 3: \"270o\" is not a decimal angle"},
      {"mixed angle off the turns", save, Replace(mixed, "270 0 0 90", "270 0 0 91"),
       "MixedAnglesSave row 4 column 4: angle 91"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new string for each case keeps an earlier message from satisfying the check.
    std::string error;
    EXPECT_FALSE(ParseSave(c.save, c.mixed, Field(), &error).has_value());
    EXPECT_THAT(error, HasSubstr(c.reason));
    // Failing must also work when the caller gives no place for the message.
    EXPECT_FALSE(ParseSave(c.save, c.mixed, Field(), nullptr).has_value());
  }
}

}  // namespace
}  // namespace sparkhollow::game
