// Undo and redo of turns, locked pieces and turns against the chosen direction in the game scene:
// what the player sees, what the turn costs, and what a store keeps across leaving the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/buttons.h"
#include "game/cell.h"
#include "game/game.h"
#include "game_scene_fixture.h"
#include "scene_checker.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

// Reads the whole board in BoardElements order, with -1 for a square without a node, so comparing
// two of these lists also catches a square the test never touched.
std::vector<int> Angles(Board& board) {
  std::vector<int> angles;
  for (const Node* node : BoardElements(board)) angles.push_back(node ? node->Angle : -1);
  return angles;
}

// Squares go by two names here: the scene object's name counts row and column from 1, while a
// Point counts them from 0. PosOf leads from the first to the second.
class UndoLockTest : public GameSceneTest {
 protected:
  // The level of every test: a Normal 7 x 7 level, unsolved on a fresh store.
  static constexpr const char* kLevel = "2-4";

  // X is the row and Y the column, the order in which Board::At takes them; the cursor test relies
  // on this too.
  Point PosOf(const std::string& cell) { return harness->Object(cell).Get<Buttons>()->pos; }
  int AngleOf(const std::string& cell) {
    const Point p = PosOf(cell);
    return LiveBoard().At(p.X, p.Y)->Angle;
  }
  // The first two squares holding pieces that turn.
  std::vector<std::string> TwoPieces() {
    std::vector<std::string> cells;
    // Both loops test the count, so the scan, row by row, ends at the second match. On a board
    // with fewer such pieces the list comes back shorter, and the tests index it without looking
    // at its size.
    for (int r = 0; r < Level().Size && cells.size() < 2; ++r) {
      for (int c = 0; c < Level().Size && cells.size() < 2; ++c) {
        const Node* node = LiveBoard().At(r, c);
        // The null check has to come first, since a square may hold no node. A piece at row 0,
        // column 2 is named "13"; one digit for each part is enough on a 7 x 7 board.
        if (node != nullptr && node->Type != NodeType::Host && node->Type != NodeType::Source)
          cells.push_back(std::to_string(r + 1) + std::to_string(c + 1));
      }
    }
    return cells;
  }
  // Waits for the tap's animation to end, so that the next step starts from a board at rest. Tests
  // that need the animation running call Tap by itself.
  void TapAndSettle(const std::string& name) {
    harness->Tap(name);
    Settle(*harness);
  }
  // A square without a mark object and one whose mark is inactive both count as not locked.
  bool LockShown(const std::string& cell) {
    const platform::SceneObject* mark = harness->Object(cell).Get<Cell>()->lockMark;
    return mark != nullptr && mark->ActiveSelf();
  }
};

TEST_F(UndoLockTest, TheUndoButtonPutsThePieceBackAndGivesNoPointsBack) {
  Open(kLevel);
  const std::vector<std::string> cells = TwoPieces();
  const std::vector<int> start = Angles(LiveBoard());
  TapAndSettle(cells[0]);
  TapAndSettle(cells[1]);
  const std::vector<int> played = Angles(LiveBoard());
  // Two turns cost 10 points together; this is the score that must still stand after each undo and
  // redo below.
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 10);
  // Read after both turns, so the later comparison shows what the undos alone did to the counter.
  const int turns = store->GetInt(state::Keys::Turns.name);

  TapAndSettle("UndoBtn");
  TapAndSettle("UndoBtn");
  EXPECT_EQ(Angles(LiveBoard()), start) << "both pieces stand where they started";
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 10) << "an undo gives no points back";
  EXPECT_EQ(harness->Text("LevelScoreLabel"), std::to_string(Level().LevelScore));
  EXPECT_EQ(store->GetInt(state::Keys::Turns.name), turns) << "an undo is no turn";
  CheckBoardPictures(harness->GetEngine(), "after two undos");
  // A third undo with two turns played: the button gives no result to check, so the unchanged
  // board is the evidence.
  TapAndSettle("UndoBtn");
  EXPECT_EQ(Angles(LiveBoard()), start) << "nothing more to undo";

  // Redo is called on the game itself and reports whether there was a step to replay: true twice
  // for the two undone turns, then false below.
  EXPECT_TRUE(TheGame().Redo());
  EXPECT_TRUE(TheGame().Redo());
  Settle(*harness);
  EXPECT_EQ(Angles(LiveBoard()), played);
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 10) << "a redo costs nothing";
  EXPECT_FALSE(TheGame().Redo());
  CheckBoardPictures(harness->GetEngine(), "after two redos");
}

TEST_F(UndoLockTest, AnUndoDuringTheTurnsAnimationEndsItWhereThePieceWas) {
  Open(kLevel);
  const std::string cell = TwoPieces()[0];
  const int before = AngleOf(cell);
  harness->Tap(cell);  // the turn's animation is still running
  // Without a tween running at this point the test would pass without ever undoing in mid-turn, so
  // it stops here.
  ASSERT_TRUE(scene_checker_detail::AnyTweenRunning(harness->Object(cell)));
  EXPECT_TRUE(TheGame().Undo());
  // Lets whatever still runs come to rest first; a turn that went on after the undo would show up
  // in the angle or the pictures.
  Settle(*harness);
  EXPECT_EQ(AngleOf(cell), before);
  CheckBoardPictures(harness->GetEngine(), "undone during the turn");
}

TEST_F(UndoLockTest, TheHistorySurvivesLeavingAndComingBack) {
  Open(kLevel);
  const std::vector<std::string> cells = TwoPieces();
  const std::vector<int> start = Angles(LiveBoard());
  TapAndSettle(cells[0]);
  TapAndSettle(cells[1]);
  const std::vector<int> played = Angles(LiveBoard());
  EXPECT_TRUE(TheGame().Undo());
  const std::vector<int> undone = Angles(LiveBoard());
  // The history is in the store before the level is left. Just the first line is compared, so the
  // rest of the text is not pinned here.
  EXPECT_EQ(store->GetString(state::Keys::SetHistory("Normal").name).substr(0, 2), "1\n");

  // Opening the level again on the same store stands for leaving and coming back.
  Open(kLevel);
  EXPECT_EQ(Angles(LiveBoard()), undone) << "the game in progress comes back as the undo left it";
  // There is no Settle between these calls and the readings: a node's Angle has to change within
  // Undo or Redo itself, not when the animation ends.
  EXPECT_TRUE(TheGame().Redo()) << "what was undone can be redone after coming back";
  EXPECT_EQ(Angles(LiveBoard()), played);
  EXPECT_TRUE(TheGame().Undo());
  // This second undo takes back a turn made before the one undone ahead of leaving, so the
  // restored history must hold both turns and not just the latest step.
  EXPECT_TRUE(TheGame().Undo());
  EXPECT_EQ(Angles(LiveBoard()), start);
  EXPECT_FALSE(TheGame().Undo());
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 10);
}

TEST_F(UndoLockTest, AReshuffleOrAHintEndsTheHistory) {
  Open(kLevel);
  const std::vector<std::string> cells = TwoPieces();
  // Gives the history a step to lose; with no turn made, the refused undo below would prove
  // nothing.
  TapAndSettle(cells[0]);
  harness->Tap("ReshuffleBtn");
  Settle(*harness);
  EXPECT_FALSE(TheGame().Undo()) << "a reshuffle ends the history";

  TapAndSettle(cells[0]);
  // Set before the hint is asked for, so that the outcome does not hang on the money a fresh store
  // starts with.
  store->SetInt(state::Keys::Money.name, 50);
  // Holding the piece brings up the offer, and UseTipBtn in its panel accepts it.
  harness->Hold(cells[1], 0.6f);
  Settle(*harness);
  TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
  Settle(*harness);
  // If the hint was not carried out, the refused undo below would say nothing about hints.
  ASSERT_TRUE(IsOpened(cells[1]));
  const std::vector<int> hinted = Angles(LiveBoard());
  EXPECT_FALSE(TheGame().Undo()) << "a hint ends the history";
  // The refused undo must also leave the board alone, including the turn made before the hint.
  EXPECT_EQ(Angles(LiveBoard()), hinted);
  Open(kLevel);
  EXPECT_FALSE(TheGame().Undo()) << "and it stays ended after coming back";
}

TEST_F(UndoLockTest, ALockedPieceDoesNotTurnShowsItsMarkAndStaysLocked) {
  Open(kLevel);
  const std::vector<std::string> cells = TwoPieces();
  // Kept as a Point because it is used again after the level is reopened, where the same square
  // must be the locked one.
  const Point locked = PosOf(cells[0]);
  const int angle = AngleOf(cells[0]);
  ASSERT_TRUE(TheGame().ToggleLock(locked));
  Settle(*harness);
  EXPECT_TRUE(LockShown(cells[0]));
  EXPECT_FALSE(LockShown(cells[1]));
  TapAndSettle(cells[0]);
  EXPECT_EQ(AngleOf(cells[0]), angle) << "a locked piece does not turn";
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore) << "and the tap costs nothing";
  // Asks the game directly as well, so the refusal is shown to come from the turn itself and not
  // just from how taps are handled.
  EXPECT_FALSE(TheGame().TurnAt(locked, TurnDirection::Clockwise));
  CheckBoardPictures(harness->GetEngine(), "one piece locked");

  Open(kLevel);
  EXPECT_TRUE(LockShown(cells[0])) << "the lock comes back with the game in progress";
  TapAndSettle(cells[0]);
  EXPECT_EQ(AngleOf(cells[0]), angle);
  CheckBoardPictures(harness->GetEngine(), "locked after coming back");

  // The same call that locks a piece frees it, and the mark is read at once, without waiting for
  // an animation.
  ASSERT_TRUE(TheGame().ToggleLock(locked));
  EXPECT_FALSE(LockShown(cells[0]));
  TapAndSettle(cells[0]);
  EXPECT_NE(AngleOf(cells[0]), angle) << "a freed piece turns again";
  // A square off the board is refused with false.
  EXPECT_FALSE(TheGame().ToggleLock(Point(-1, 0)));
}

TEST_F(UndoLockTest, ALockIsUndoneLikeATurnAndThenItsPiecesTurnToo) {
  Open(kLevel);
  const std::string cell = TwoPieces()[0];
  const int before = AngleOf(cell);
  TapAndSettle(cell);
  const int turned = AngleOf(cell);
  // The history now holds the turn and then the lock. Undo takes the latest first, so the lock is
  // gone by the time the turn is undone.
  ASSERT_TRUE(TheGame().ToggleLock(PosOf(cell)));
  ASSERT_TRUE(TheGame().Undo());
  EXPECT_FALSE(LockShown(cell)) << "the lock goes first, its piece stays";
  EXPECT_EQ(AngleOf(cell), turned);
  ASSERT_TRUE(TheGame().Undo());
  EXPECT_EQ(AngleOf(cell), before) << "a piece once locked still undoes its own turn";
  CheckBoardPictures(harness->GetEngine(), "both undone");
  // Redo replays in the order of play, turn before lock; the other way round, the lock would stand
  // in the way of the turn.
  ASSERT_TRUE(TheGame().Redo());
  ASSERT_TRUE(TheGame().Redo());
  EXPECT_EQ(AngleOf(cell), turned);
  EXPECT_TRUE(LockShown(cell)) << "the lock comes back with the redo";
  // The mark is a picture and this is the session's own record; both have to come back.
  EXPECT_TRUE(TheGame().session.IsLocked(PosOf(cell)));
}

TEST_F(UndoLockTest, TheOtherDirectionTurnsAgainstTheChosenOneAtTheSameCost) {
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise chosen" : "counter-clockwise chosen");
    store->SetInt(state::Keys::Clockwise.name, clockwise ? 1 : 0);
    // Both passes share one store. Without this, the second pass would find the game saved by the
    // first instead of starting afresh under the other setting.
    store->DeleteKey(state::Keys::SetSave("Normal").name);
    Open(kLevel);
    const std::string cell = TwoPieces()[0];
    const int before = AngleOf(cell);
    const int score = Level().LevelScore;
    harness->Tap(cell, platform::PointerButton::Right);  // against the chosen way
    Settle(*harness);
    // The expected direction is the opposite of the setting: with clockwise false, the right
    // button must turn the piece clockwise.
    const int expected = Board::TurnedAngle(
        before, clockwise ? TurnDirection::CounterClockwise : TurnDirection::Clockwise);
    EXPECT_EQ(AngleOf(cell), expected);
    EXPECT_EQ(Level().LevelScore, score - Level().StepCost);
    CheckBoardPictures(harness->GetEngine(), "turned the other way");
    EXPECT_TRUE(TheGame().Undo());
    EXPECT_EQ(AngleOf(cell), before);
  }
}

TEST_F(UndoLockTest, AGameSavedBeforeHistoriesAndLocksStillRestores) {
  // Today's two texts of a game in progress, without the history and lock keys that later games
  // write beside them.
  Open(kLevel);
  const std::vector<std::string> cells = TwoPieces();
  TapAndSettle(cells[0]);
  TapAndSettle(cells[1]);
  const std::vector<int> played = Angles(LiveBoard());
  // Both texts are copied before the keys are deleted and the level reopened, so the checks at the
  // end compare against what the first game wrote.
  const std::string save = store->GetString(state::Keys::SetSave("Normal").name);
  const std::string mixed = store->GetString(state::Keys::SetMixedAnglesSave("Normal").name);
  store->DeleteKey(state::Keys::SetHistory("Normal").name);
  store->DeleteKey(state::Keys::SetLocks("Normal").name);

  Open(kLevel);
  EXPECT_EQ(Angles(LiveBoard()), played);
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 10);
  EXPECT_FALSE(TheGame().Undo()) << "an older save has no history to undo";
  for (const std::string& cell : cells) EXPECT_FALSE(LockShown(cell));
  CheckBoardPictures(harness->GetEngine(), "restored from an older save");
  TapAndSettle(cells[0]);
  EXPECT_TRUE(TheGame().Undo()) << "turns made after the restore have their history";
  // Still equal after a restore, another turn and an undo: play must not rewrite this text.
  EXPECT_EQ(store->GetString(state::Keys::SetMixedAnglesSave("Normal").name), mixed)
      << "the first scramble's text keeps its format";
  // Takes what follows the last line break, so the score has to remain the final line of the save,
  // here the starting score less the 10 points of two turns.
  EXPECT_EQ(save.substr(save.rfind('\n') + 1), std::to_string(Level().StartLevelScore - 10));
}

TEST_F(UndoLockTest, SolvingTheLevelDropsItsHistoryAndLocks) {
  Open(kLevel);
  const std::string cell = TwoPieces()[0];
  TapAndSettle(cell);
  ASSERT_TRUE(TheGame().ToggleLock(PosOf(TwoPieces()[1])));
  // Locked and freed again, so the level is solved with no piece locked but with steps in its
  // history. TwoPieces goes by node type, so the earlier turn does not change its answer.
  ASSERT_TRUE(TheGame().ToggleLock(PosOf(TwoPieces()[1])));
  Solve();
  Settle(*harness);
  // Every check below depends on the level having been completed.
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_FALSE(store->HasKey(state::Keys::SetHistory("Normal").name));
  EXPECT_FALSE(store->HasKey(state::Keys::SetLocks("Normal").name));
  EXPECT_FALSE(TheGame().Undo()) << "a solved level takes no undo";
  EXPECT_FALSE(harness->Object("UndoBtn").ActiveSelf());
}

TEST_F(UndoLockTest, TheBoardCursorShowsWhereItStandsAndPlaysThatSquare) {
  using platform::Key;
  using platform::Modifiers;
  Open(kLevel);
  EXPECT_EQ(harness->GetEngine().Find("BoardCursor"), nullptr) << "pointer play shows no cursor";
  harness->KeyPress(Key::Left);
  platform::SceneObject& frame = harness->Object("BoardCursor");
  EXPECT_TRUE(frame.ActiveSelf());
  EXPECT_EQ(TheGame().input.cursor.Square(), Point(0, 0)) << "it starts on the top-left square";
  const std::string cell = TwoPieces()[0];
  const Point target = PosOf(cell);
  // Starting from (0, 0), X presses down and Y presses right reach the piece: for Point(0, 2) that
  // is no Down and two Right.
  for (int row = 0; row < target.X; ++row) harness->KeyPress(Key::Down);
  for (int column = 0; column < target.Y; ++column) harness->KeyPress(Key::Right);
  EXPECT_EQ(frame.localPosition, harness->Object(cell).localPosition)
      << "the frame stands on its square";

  const int before = AngleOf(cell);
  harness->KeyPress(Key::Space);
  Settle(*harness);
  // This test sets no direction in the store, and Space then turns counter-clockwise; Shift
  // reverses it.
  EXPECT_EQ(AngleOf(cell), Board::TurnedAngle(before, TurnDirection::CounterClockwise));
  harness->KeyPress(Key::Space, Modifiers::Shift);
  Settle(*harness);
  EXPECT_EQ(AngleOf(cell), before) << "the other way brings it back";
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 10) << "both turns cost their points";

  harness->KeyPress(Key::L);
  EXPECT_TRUE(LockShown(cell));
  harness->KeyPress(Key::Space);
  Settle(*harness);
  EXPECT_EQ(AngleOf(cell), before) << "a locked piece does not turn";
  harness->KeyPress(Key::H);
  EXPECT_FALSE(harness->Object("FogPanel").ActiveSelf()) << "a locked piece offers no hint";
  // The piece is freed before the hint is asked for again, so the refused turn at the end is down
  // to the open offer and not to the lock.
  harness->KeyPress(Key::L);
  EXPECT_FALSE(LockShown(cell));
  harness->KeyPress(Key::H);
  EXPECT_TRUE(harness->Object("FogPanel").ActiveSelf());
  EXPECT_FALSE(TheGame().TurnAt(target, TurnDirection::CounterClockwise))
      << "the offer is over the board";
  CheckBoardPictures(harness->GetEngine(), "played with the cursor");
}

}  // namespace
}  // namespace sparkhollow::game
