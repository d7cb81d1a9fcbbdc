#pragma once

#include "board/point.h"

namespace sparkhollow::game {

// The keyboard's and the gamepad's place on the board: one square, starting at the top left and
// stopping at the board's edges (it never wraps, not even where the board's lines do). It is
// hidden until the player first moves it, so pointer play shows nothing new.
class BoardCursor {
 public:
  BoardCursor() = default;

  // A hidden cursor on the top-left square of a size x size board.
  explicit BoardCursor(int size) { Reset(size); }

  // Back to the top-left square of a size x size board, hidden.
  void Reset(int size);

  // Moves by whole squares, stopping at the edges, and shows the cursor; true when the square
  // changed.
  bool Move(int rows, int columns);

  // The square the cursor stands on.
  Point Square() const { return square_; }

  // True once the player has moved the cursor on this board.
  bool Shown() const { return shown_; }

 private:
  int size_ = 0;
  Point square_;
  bool shown_ = false;
};

}  // namespace sparkhollow::game
