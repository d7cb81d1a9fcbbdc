#pragma once

#include <optional>
#include <vector>

#include "board/move.h"
#include "board/point.h"
#include "game/board_cursor.h"
#include "game/level_session.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_object.h"

namespace sparkhollow::game {

class BoardView;
class Buttons;
class Tutorial;

// What the board's input asks the scene to do, in order.
struct BoardCommand {
  enum class Kind {
    Play,            // play `move` on the session; a turn is animated once it is played
    OfferHint,       // offer the hint of the cell to open
    ShowCursor,      // show the board cursor where it stands
    HideFocusRing,   // the arrows took the keys from the focus ring
    ClearHintWords,  // take a hint's explanation away
    PressedCell,     // the tutorial hears a press on the board
    HeldForHint,     // a hold long enough for the hint: the tutorial's count starts again
  };
  Kind kind = Kind::Play;
  SessionMove move = SessionMove::Undo();
};
using BoardCommands = std::vector<BoardCommand>;

// The scene as the input sees it when it decides: read only.
struct BoardFacts {
  const LevelSession& session;
  const BoardView& view;
  const Tutorial& tutorial;
  bool fogShown = false;  // the dimming layer is up
  // For the keys alone (looking them up walks the scene): a dialog keeps the keys for its own
  // buttons; the focus ring is on a bottom-bar button.
  bool dialogOpen = false;
  bool focusRingShown = false;
};

// What the player does on the board: the pointer on a cell (press, hold, release, right and
// middle click, Ctrl+click), the keys and the gamepad on the cursor become the commands that the
// scene runs: turns, locks, undos and hint offers on the level session.
class BoardInput {
 public:
  bool Clockwise = false;  // a tap turns clockwise
  // The cell whose hint the offer opens.
  platform::SceneObject* CellToOpen = nullptr;
  // The keyboard's and the gamepad's square.
  BoardCursor cursor;

  // A new scene: the stored turn direction, the cursor on a board of `size`, no hint cell.
  void Start(int size, bool clockwise);

  // ---- The pointer on a cell ------------------------------------------------------------------
  // A left press starts timing a hold (a locked, opened or solved piece offers no hint).
  BoardCommands OnCellPress(Buttons& cell, const platform::PointerInfo& pointer,
                            const BoardFacts& facts);
  // A tap turns the piece the chosen way, a right click the other way; a middle click or a
  // Ctrl+click locks or frees it.
  BoardCommands OnCellTap(Buttons& cell, const platform::PointerInfo& pointer,
                          const BoardFacts& facts);
  // Times a hold: more than half a second offers the cell's hint.
  BoardCommands OnCellHold(Buttons& cell, float dt, const BoardFacts& facts);
  // Turns the cell's piece the chosen way, or against it.
  BoardCommands TurnChosenWay(Buttons& cell, bool againstChosen, const BoardFacts& facts);

  // ---- Commands ---------------------------------------------------------------------------
  // A quarter turn `direction` of the piece at pos, when its cell takes input now (not opened,
  // not locked, no panel or tutorial step in the way); nothing otherwise.
  BoardCommands TurnAt(const Point& pos, TurnDirection direction, const BoardFacts& facts) const;
  // Takes back the last turn or lock (a turn's points stay spent), or makes the last undone one
  // again; nothing when there is none, or the board takes no turns now.
  BoardCommands Undo(const BoardFacts& facts) const;
  BoardCommands Redo(const BoardFacts& facts) const;
  // Locks a piece the player is sure of, or frees it again; nothing on an empty, opened or
  // off-board square, and outside play (the tutorial, a solved level, a panel over the board).
  BoardCommands ToggleLock(const Point& pos, const BoardFacts& facts) const;
  // The keyboard and gamepad on the board: Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes; the
  // arrows (and W A S D) move the cursor; Space or Enter turns its piece (Shift: the other way);
  // L locks it; H offers its hint. An open dialog, or a bottom-bar button the focus ring shows,
  // leaves the keys to the focus: nothing when the key is not the board's.
  std::optional<BoardCommands> OnKey(const platform::KeyEvent& key, const BoardFacts& facts);

 private:
  // True while the board takes turns, undos and locks: a level past the tutorial, not solved,
  // with no panel over it.
  static bool BoardInPlay(const BoardFacts& facts);
  // Moves the board cursor by whole squares (it stops at the edges) and shows it.
  BoardCommands MoveCursor(int rows, int columns);
  // Offers the hint for the piece under the cursor, as a held cell does.
  BoardCommands OfferHintAtCursor(const BoardFacts& facts);
  TurnDirection Chosen(bool againstChosen) const;
};

// What receives the pointer on the board's cells: the scene, which asks the input what to do.
class CellEvents {
 public:
  virtual ~CellEvents() = default;
  virtual void OnCellPress(Buttons& cell) = 0;
  virtual void OnCellTap(Buttons& cell) = 0;
  virtual void OnCellHold(Buttons& cell, float dt) = 0;
  // The cell's own turn the chosen way (a mouse down on it).
  virtual void OnCellTurn(Buttons& cell) = 0;
};

}  // namespace sparkhollow::game
