// Playing the board without touching it: the keyboard's cursor, Space and Shift+Space, the lock
// and hint keys, undo and redo, and the mouse's right and middle buttons.
#include <gtest/gtest.h>

#include <string>

#include "game/buttons.h"
#include "game/game.h"
#include "game_scene_fixture.h"
#include "live_board.h"
#include "platform/engine/input.h"
#include "platform/engine/tween.h"
#include "scene_checker.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

using platform::Key;
using platform::Modifiers;
using platform::PointerButton;

class KeyboardPlayTest : public GameSceneTest {
 protected:
  void Press(Key key, Modifiers modifiers = Modifiers::None) {
    harness->KeyPress(key, modifiers);
    // Settling after each key lets the turn or the panel come to rest, so the angles and scales
    // read next are final.
    Settle(*harness);
  }
  // Walks the cursor from wherever it stands to a square with the arrow keys.
  void CursorTo(Point square) {
    // X is the row and Y the column. The position is counted along here and not read back after
    // each press, so every press must move the cursor by one square. Both tests that call this
    // press a key first, which brings the cursor up.
    Point at = TheGame().input.cursor.Square();
    for (; at.X < square.X; ++at.X) Press(Key::Down);
    for (; at.X > square.X; --at.X) Press(Key::Up);
    for (; at.Y < square.Y; ++at.Y) Press(Key::Right);
    for (; at.Y > square.Y; --at.Y) Press(Key::Left);
  }
  int AngleAt(Point square) { return LiveBoard().At(square.X, square.Y)->Angle; }
  // The remainder keeps the sign in C++, so 360 is added before the second one: -90 becomes 270,
  // and 450 becomes 90. Pieces can stand at negative angles, so raw values cannot be compared.
  static int Within(int angle) { return ((angle % 360) + 360) % 360; }
};

TEST_F(KeyboardPlayTest, TheCursorStartsTopLeftStopsAtTheEdgesAndTurnsItsPiece) {
  Open("1-6");
  EXPECT_EQ(harness->Find("BoardCursor"), nullptr) << "no cursor for a pointer player";
  Press(Key::Up);  // at the top edge already: shows the cursor where it starts
  Press(Key::Left);
  EXPECT_EQ(TheGame().input.cursor.Square(), Point(0, 0));
  ASSERT_NE(harness->Find("BoardCursor"), nullptr);
  EXPECT_TRUE(harness->Find("BoardCursor")->ActiveInHierarchy());
  // D and S move like the right and down arrows. The presses must end at the last column and row,
  // so a cursor that wrapped round or ran off the board would fail.
  for (int i = 0; i < 9; ++i) Press(Key::D);
  for (int i = 0; i < 9; ++i) Press(Key::S);
  EXPECT_EQ(TheGame().input.cursor.Square(), Point(Level().Size - 1, Level().Size - 1));
  EXPECT_EQ(harness->Find("BoardCursor")->localPosition,
            TheGame().view.CellPosition(Level().Size - 1, Level().Size - 1));

  const std::string cell = FirstPieceCell();
  const Point square = harness->Object(cell).Get<Buttons>()->pos;
  CursorTo(square);
  const int start = AngleAt(square);
  Press(Key::Space);
  EXPECT_EQ(Within(AngleAt(square)), Within(start + 90)) << "Space turns the chosen way";
  Press(Key::Space, Modifiers::Shift);
  EXPECT_EQ(Within(AngleAt(square)), Within(start)) << "Shift+Space turns it back";
  Press(Key::Enter);
  EXPECT_EQ(Within(AngleAt(square)), Within(start + 90)) << "Enter turns as Space does";
  // Three turns at 5 points each. Turning the piece back with Shift is a turn like the others and
  // is paid for too.
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 15);
  CheckBoardPictures(harness->GetEngine(), "after the keyboard's turns");

  // Undo and redo from the keyboard.
  Press(Key::Z, Modifiers::Ctrl);
  EXPECT_EQ(Within(AngleAt(square)), Within(start));
  Press(Key::Y, Modifiers::Ctrl);
  EXPECT_EQ(Within(AngleAt(square)), Within(start + 90));
  // Undoing once more gives the next key something to redo.
  Press(Key::Z, Modifiers::Ctrl);
  Press(Key::Z, Modifiers::Ctrl | Modifiers::Shift);
  EXPECT_EQ(Within(AngleAt(square)), Within(start + 90)) << "Ctrl+Shift+Z redoes";
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 15) << "undo and redo cost nothing";

  // L locks the piece under the cursor: it no longer turns, from the keys or the mouse.
  Press(Key::L);
  ASSERT_TRUE(TheGame().session.IsLocked(square));
  // The lock is tried from both inputs, since a key press and a tap each ask for a turn in their
  // own way.
  Press(Key::Space);
  harness->Tap(cell);
  Settle(*harness);
  EXPECT_EQ(Within(AngleAt(square)), Within(start + 90));
  Press(Key::L);
  EXPECT_FALSE(TheGame().session.IsLocked(square));

  // H offers the hint of the piece under the cursor; the keys then belong to the offer.
  store->SetInt(state::Keys::Money.name, 10);
  Press(Key::H);
  // Whether the offer is open is read from the panel's scale, which is above zero while it shows.
  EXPECT_GT(harness->Object("TipPanel").localScale.x, 0);
  const Point before = TheGame().input.cursor.Square();
  Press(Key::Down);
  EXPECT_EQ(TheGame().input.cursor.Square(), before) << "an open offer keeps the arrows";
}

TEST_F(KeyboardPlayTest, TheMouseTurnsWithTheLeftButtonBackWithTheRightAndLocksWithTheMiddle) {
  Open("2-11");
  const std::string cell = FirstPieceCell();
  const Point square = harness->Object(cell).Get<Buttons>()->pos;
  const int start = AngleAt(square);
  harness->Tap(cell, PointerButton::Right);
  Settle(*harness);
  EXPECT_EQ(Within(AngleAt(square)), Within(start - 90)) << "the right button turns the other way";
  // The left button makes up for the right one, so the lock cases start from the first angle
  // again.
  harness->Tap(cell, PointerButton::Left);
  Settle(*harness);
  EXPECT_EQ(Within(AngleAt(square)), Within(start));
  struct Case {
    PointerButton button;
    Modifiers modifiers;
  };
  // The middle button and Ctrl with the left one do the same. Each case locks the piece and then
  // unlocks it, which leaves it ready for the next case.
  for (const Case c :
       {Case{PointerButton::Middle, Modifiers::None}, Case{PointerButton::Left, Modifiers::Ctrl}}) {
    harness->Tap(cell, c.button, c.modifiers);
    Settle(*harness);
    EXPECT_TRUE(TheGame().session.IsLocked(square)) << c.button;
    EXPECT_EQ(Within(AngleAt(square)), Within(start)) << "a lock turns nothing";
    harness->Tap(cell, PointerButton::Right);
    Settle(*harness);
    EXPECT_EQ(Within(AngleAt(square)), Within(start)) << "a locked piece does not turn";
    harness->Tap(cell, c.button, c.modifiers);
    Settle(*harness);
    EXPECT_FALSE(TheGame().session.IsLocked(square)) << c.button;
  }
  // Only the first two turns were paid for, at 5 points each. Locking, unlocking and the refused
  // turns cost nothing.
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 10);
}

TEST_F(KeyboardPlayTest, ALevelIsSolvedWithTheKeyboardAlone) {
  Open("1-9");
  Press(Key::Space);  // shows the cursor on the top-left square
  for (int r = 0; r < Level().Size; ++r) {
    for (int c = 0; c < Level().Size; ++c) {
      // Turning one piece leaves the angles of the others alone, so a single pass over the board
      // is enough.
      if (SolvedAt(r, c)) continue;
      CursorTo(Point(r, c));
      // Four quarter turns bring a piece through every way it can stand, so the limit loses no
      // solution and keeps a key that does nothing from looping for ever.
      for (int turns = 0; turns < 4 && !SolvedAt(r, c); ++turns) Press(Key::Space);
    }
  }
  harness->StepSeconds(0.5f);
  EXPECT_TRUE(TheGame().session.complete);
  CheckBoardPictures(harness->GetEngine(), "solved from the keyboard");
}

}  // namespace
}  // namespace sparkhollow::game
