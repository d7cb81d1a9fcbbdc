#pragma once

#include "board/board.h"

namespace sparkhollow {

// The tutorial board's solution angles, row by row from the top: the hint sets a cell to its
// entry, and the level tool checks the tutorial file against them.
inline constexpr int kTutorialAngles[5][5] = {
    {0, 270, 180, 0, 0}, {0, 90, 0, 0, 0}, {0, 270, 0, 0, 180},
    {0, 0, 180, 0, 90},  {0, 0, 0, 0, 90},
};

// Gives the tutorial board (read from its file, which holds the angles it opens at) the
// solution the game keeps for it.
inline void UseTutorialSolution(Board& board) {
  for (int r = 0; r < 5 && r < board.GameField.Size(); ++r) {
    for (int c = 0; c < 5 && c < board.GameField.Size(); ++c)
      board.GameFieldAngles(r, c) = kTutorialAngles[r][c];
  }
}

}  // namespace sparkhollow
