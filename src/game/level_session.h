#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/grid.h"
#include "board/move.h"

namespace sparkhollow::game {

// The rules' side of the level being played: the board the game scene shows, the angles of a
// restored game, the turns made with their undo history, and the pieces the player has locked.
// It knows nothing of the scene: the game scene plays it and draws it.
class LevelSession {
 public:
  // One turn as the history keeps it: the square and the angle before and after it.
  struct Turn {
    Point square;
    int angleBefore = 0;
    int angleAfter = 0;

    bool operator==(const Turn& other) const = default;
  };

  Board board;              // the board of the level being played
  Grid<int> GameFieldSave;  // angles read back from a saved game

  // A fresh session on `level`: no history, nothing locked.
  void Begin(Board level);

  // True when the last power pass lit every house: the level is solved.
  bool IsSolved() const { return board.PoweredHouseCount() == board.HostCount; }

  // Turns the element at pos a quarter turn: its angle and outs change, the score drops by
  // stepCost (never below 0), and the turn joins the history, ending whatever could be redone.
  // False (and nothing changes) on an empty or locked square. Power is left as it was.
  bool TurnAt(const Point& pos, TurnDirection direction, int& score, int stepCost);

  // Puts the piece of the last turn made back where it stood; the score stays as it is. The
  // square it turned, or nothing when there is no turn to undo.
  std::optional<Point> Undo();

  // Makes the last undone turn again, at no cost; the square it turned, or nothing.
  std::optional<Point> Redo();

  // True when a turn can be undone, or redone.
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < history_.size(); }

  // Forgets every turn: a hint or a reshuffle starts the history anew.
  void EndHistory();

  // The turns kept, oldest first, and how many of them are made (the rest were undone).
  const std::vector<Turn>& History() const { return history_; }
  std::size_t TurnsMade() const { return done_; }

  // Locks an element's square or frees it again; false on an empty square (nothing changes).
  bool ToggleLock(const Point& pos);

  // True when the square's piece is locked and does not turn.
  bool IsLocked(const Point& pos) const;

  // Frees every locked piece.
  void ClearLocks();

  // The stored text of the history: the number of turns made on the first line, then one line
  // "row column before after" per turn kept.
  std::string FormatHistory() const;

  // Reads a stored history back for this board; false (and the history stays empty) when the
  // text does not fit it: a square without an element, an angle the game never gives, or a turn
  // count beyond the turns kept.
  bool ParseHistory(std::string_view text);

  // The stored text of the locks: one line per row, "1" on a locked square and "0" elsewhere,
  // tokens joined by single spaces, each line ending in a line feed.
  std::string FormatLocks() const;

  // Reads stored locks back for this board; false (and nothing is locked) when the text does
  // not fit it. Locks on empty squares are dropped.
  bool ParseLocks(std::string_view text);

 private:
  std::vector<Turn> history_;
  std::size_t done_ = 0;
  Grid<std::uint8_t> locked_;
};

}  // namespace sparkhollow::game
