#include "game/level_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/portable_random.h"
#include "board_fixture.h"

namespace sparkhollow::game {
namespace {

using ::sparkhollow::testing::LoadBoard;

// A station, a T piece read at -180, a corner and a house on a 5 x 5 board.
constexpr std::string_view kLevel = "sr rdl hl\n0 ur\n";

constexpr Point kTee(0, 1);
constexpr Point kCorner(1, 1);
constexpr Point kEmpty(3, 3);

class LevelSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session.Begin(LoadBoard(kLevel)); }

  int AngleAt(const Point& p) const { return session.board.ElementAt(p)->Angle; }

  LevelSession session;
  int score = 100;
};

TEST_F(LevelSessionTest, ATurnCostsItsPointsAndUndoPutsThePieceBackForFree) {
  const Board start = session.board;
  ASSERT_TRUE(session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5));
  EXPECT_EQ(AngleAt(kTee), 270);
  EXPECT_EQ(score, 95);
  ASSERT_TRUE(session.TurnAt(kCorner, TurnDirection::Clockwise, score, 5));
  EXPECT_EQ(score, 90);

  EXPECT_EQ(session.Undo(), kCorner);
  EXPECT_EQ(session.Undo(), kTee);
  EXPECT_EQ(AngleAt(kTee), -180) << "the piece stands exactly as it stood, read angle and all";
  EXPECT_EQ(session.board, start);
  EXPECT_EQ(score, 90) << "an undo gives no points back";
  EXPECT_FALSE(session.Undo().has_value());

  EXPECT_EQ(session.Redo(), kTee);
  EXPECT_EQ(AngleAt(kTee), 270);
  EXPECT_EQ(score, 90) << "a redo costs nothing";
  EXPECT_TRUE(session.CanRedo());
}

TEST_F(LevelSessionTest, ANewTurnAfterAnUndoDropsWhatCouldBeRedone) {
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  session.TurnAt(kCorner, TurnDirection::CounterClockwise, score, 5);
  session.Undo();
  session.TurnAt(kTee, TurnDirection::Clockwise, score, 5);
  EXPECT_FALSE(session.CanRedo());
  EXPECT_EQ(session.History().size(), 2u);
  EXPECT_EQ(session.History().back(), (LevelSession::Turn{kTee, 270, 180}));
}

TEST_F(LevelSessionTest, UndoingEveryTurnOfARandomGameGivesBackTheStartingBoard) {
  const Board start = session.board;
  PortableRandom random(7);
  const Point pieces[] = {Point(0, 0), kTee, Point(0, 2), kCorner};
  for (int turn = 0; turn < 60; ++turn) {
    const Point p = pieces[random.Range(0, 3)];
    const auto direction =
        random.Range(0, 1) == 0 ? TurnDirection::Clockwise : TurnDirection::CounterClockwise;
    ASSERT_TRUE(session.TurnAt(p, direction, score, 5));
    if (random.Range(0, 4) == 0) session.Undo();
  }
  while (session.Undo()) {
  }
  EXPECT_EQ(session.board, start);
  EXPECT_EQ(score, 0) << "points are spent and never go below nothing";
}

TEST_F(LevelSessionTest, LockedPiecesAndEmptySquaresDoNotTurn) {
  EXPECT_FALSE(session.TurnAt(kEmpty, TurnDirection::Clockwise, score, 5));
  EXPECT_FALSE(session.ToggleLock(kEmpty));
  ASSERT_TRUE(session.ToggleLock(kTee));
  EXPECT_TRUE(session.IsLocked(kTee));
  EXPECT_FALSE(session.TurnAt(kTee, TurnDirection::Clockwise, score, 5));
  EXPECT_EQ(AngleAt(kTee), -180);
  EXPECT_EQ(score, 100);
  EXPECT_TRUE(session.History().empty());
  ASSERT_TRUE(session.ToggleLock(kTee));
  EXPECT_TRUE(session.TurnAt(kTee, TurnDirection::Clockwise, score, 5));
}

TEST_F(LevelSessionTest, TheHistoryAndTheLocksRoundTripThroughTheirTexts) {
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  session.TurnAt(kCorner, TurnDirection::Clockwise, score, 5);
  session.Undo();
  session.ToggleLock(kCorner);
  const std::string history = session.FormatHistory();
  const std::string locks = session.FormatLocks();
  EXPECT_EQ(history, "1\n0 1 -180 270\n1 1 0 -90\n");
  EXPECT_EQ(locks, "0 0 0 0 0\n0 1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n");

  LevelSession restored;
  restored.Begin(LoadBoard(kLevel));
  ASSERT_TRUE(restored.ParseHistory(history));
  ASSERT_TRUE(restored.ParseLocks(locks));
  EXPECT_EQ(restored.History(), session.History());
  EXPECT_EQ(restored.TurnsMade(), 1u);
  EXPECT_TRUE(restored.IsLocked(kCorner));
  EXPECT_FALSE(restored.IsLocked(kTee));
}

TEST_F(LevelSessionTest, TextsThatDoNotFitTheBoardRestoreNothing) {
  const std::vector<std::string> histories = {
      "",                       // no key at all: a game saved before the history
      "1\n",                    // more turns made than kept
      "0\n3 3 0 90\n",          // an empty square
      "0\n0 1 45 90\n",         // an angle the game never gives
      "0\n0 1 0 90",            // no line feed after the last turn
      "0\n0 1 0\n",             // a short line
      "x\n0 1 0 90\n",          // no count
      "0\n9 9 0 90\n",          // off the board
      "0\n0 1 0 9999999999\n",  // a number out of range
  };
  for (const std::string& text : histories) {
    EXPECT_FALSE(session.ParseHistory(text)) << text;
    EXPECT_TRUE(session.History().empty()) << text;
    EXPECT_FALSE(session.CanUndo()) << text;
  }
  const std::vector<std::string> locks = {
      "",
      "0 0 0 0 0\n",
      "0 1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0\n",
      "0 2 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
  };
  for (const std::string& text : locks) {
    EXPECT_FALSE(session.ParseLocks(text)) << text;
    EXPECT_FALSE(session.IsLocked(kTee)) << text;
  }
  // A lock on an empty square is dropped; the rest of the text stands.
  ASSERT_TRUE(session.ParseLocks("0 1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 1 0\n0 0 0 0 0\n"));
  EXPECT_TRUE(session.IsLocked(kTee));
  EXPECT_FALSE(session.IsLocked(kEmpty));
}

TEST_F(LevelSessionTest, TheLevelIsSolvedWhenThePowerPassLightsEveryHouse) {
  // The level as read is its solution; a quarter turn of the T piece shuts the station off.
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  session.board.PropagatePower();
  EXPECT_FALSE(session.IsSolved());
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  EXPECT_FALSE(session.IsSolved()) << "solved only once the power has been passed again";
  session.board.PropagatePower();
  EXPECT_TRUE(session.IsSolved()) << "up, left and right: the station reaches the house";
}

TEST_F(LevelSessionTest, EndingTheHistoryForgetsEveryTurnButKeepsTheBoard) {
  session.TurnAt(kTee, TurnDirection::CounterClockwise, score, 5);
  const Board turned = session.board;
  session.EndHistory();
  EXPECT_FALSE(session.CanUndo());
  EXPECT_FALSE(session.Undo().has_value());
  EXPECT_EQ(session.board, turned);
  EXPECT_EQ(session.FormatHistory(), "0\n");
}

}  // namespace
}  // namespace sparkhollow::game
