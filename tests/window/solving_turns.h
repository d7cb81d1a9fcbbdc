#pragma once

#include <cstddef>
#include <vector>

#include "board/board.h"
#include "board/node.h"
#include "board/node_type.h"

namespace sparkhollow::window {

// How many quarter turns counter-clockwise (one click or one Space each, on a fresh store) take
// every square of `board` from where it stands to its solution, row after row; 0 on empty
// squares.
inline std::vector<std::vector<int>> SolvingTurns(const Board& board) {
  const int size = board.GameField.Size();
  std::vector<std::vector<int>> turns(static_cast<std::size_t>(size),
                                      std::vector<int>(static_cast<std::size_t>(size), 0));
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const Node* node = board.At(r, c);
      if (node == nullptr) continue;
      Node solved = *node;
      solved.Angle = board.GameFieldAngles(r, c);
      solved.SetOuts(board);
      Node turned = *node;
      int taps = 0;
      while (taps < 4 && turned.OpenSides(board) != solved.OpenSides(board)) {
        turned.Angle = (turned.Angle + 90) % 360;
        turned.SetOuts(board);
        ++taps;
      }
      // Crosses open every side: the angle within half a turn tells their pairings apart.
      if (node->Type == NodeType::Cross) taps = ((solved.Angle - node->Angle) / 90 % 2 + 2) % 2;
      turns[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = taps;
    }
  }
  return turns;
}

}  // namespace sparkhollow::window
