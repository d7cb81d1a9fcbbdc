#pragma once

#include "board/move.h"
#include "board/point.h"
#include "game/board_cursor.h"
#include "game/level_session.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_object.h"

namespace sparkhollow::game {

class Buttons;
class Game;

// What the player does on the board: the pointer on a cell (press, hold, release, right and
// middle click, Ctrl+click), the keys and the gamepad on the cursor, and the undo button become
// turns, locks, undos and hint offers on the level session; the board view is refreshed after.
class BoardInput {
 public:
  // The scene's controller the input plays on.
  void Bind(Game& game) { game_ = &game; }

  bool Clockwise = false;  // a tap turns clockwise
  // The cell whose hint the offer opens.
  platform::SceneObject* CellToOpen = nullptr;
  // The keyboard's and the gamepad's square.
  BoardCursor cursor;

  // A new scene: the stored turn direction, the cursor on a board of `size`, no hint cell.
  void Start(int size, bool clockwise);

  // ---- The pointer on a cell ------------------------------------------------------------------
  // A left press starts timing a hold (a locked, opened or solved piece offers no hint).
  void OnCellPress(Buttons& cell, const platform::PointerInfo& pointer);
  // A tap turns the piece the chosen way, a right click the other way; a middle click or a
  // Ctrl+click locks or frees it.
  void OnCellTap(Buttons& cell, const platform::PointerInfo& pointer);
  // Times a hold: more than half a second offers the cell's hint.
  void OnCellHold(Buttons& cell, float dt);
  // Turns the cell's piece the chosen way, or against it.
  void TurnChosenWay(Buttons& cell, bool againstChosen);

  // ---- Commands ---------------------------------------------------------------------------
  // Turns the piece at pos a quarter turn `direction`, with its animation, when its cell takes
  // input now (not opened, not locked, no turn of its own running, no panel or tutorial step in
  // the way). False when nothing turned.
  bool TurnAt(const Point& pos, TurnDirection direction);
  // Takes back the last turn or lock; a turn's points stay spent. False when there is nothing to
  // undo, or the board takes no turns now.
  bool Undo();
  // Makes the last undone turn again at no cost; false when there is nothing to redo.
  bool Redo();
  // Locks a piece the player is sure of, or frees it again; false on an empty, opened or off-board
  // square, and outside play (the tutorial, a solved level, a panel over the board).
  bool ToggleLock(const Point& pos);
  // Moves the board cursor by whole squares (it stops at the edges) and shows it.
  void MoveCursor(int rows, int columns);
  // Turns the piece under the cursor the chosen way, or against it; false when it does not turn.
  bool TurnAtCursor(bool againstChosen);
  // Locks or frees the piece under the cursor.
  bool ToggleLockAtCursor();
  // Offers the hint for the piece under the cursor, as a held cell does; false when it offers none.
  bool OfferHintAtCursor();
  // The keyboard and gamepad on the board: Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes; the
  // arrows (and W A S D) move the cursor; Space or Enter turns its piece (Shift: the other way);
  // L locks it; H offers its hint. An open dialog, or a bottom-bar button the focus ring shows,
  // leaves the keys to the focus.
  bool OnKey(const platform::KeyEvent& key);

 private:
  // True while the board takes turns, undos and locks: a level past the tutorial, not solved,
  // with no panel over it.
  bool BoardInPlay() const;
  // Plays an undo or a redo, with its sound.
  bool PlayHistoryStep(const SessionMove& move);
  TurnDirection Chosen(bool againstChosen) const;

  Game* game_ = nullptr;
};

}  // namespace sparkhollow::game
