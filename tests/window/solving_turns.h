#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "board/board.h"
#include "board/node.h"
#include "board/node_type.h"
#include "window_driver.h"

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

// Plays `turns` with the keyboard from the cursor on the top-left square: row by row, there and
// back, Space as often as each square needs, `pause` after each (keys that arrive together may
// be lost; a player's pace keeps them apart). `afterRow` runs once a row is done.
inline void TurnEverySquareByKeys(GameWindow& game, const std::vector<std::vector<int>>& turns,
                                  std::chrono::milliseconds pause,
                                  const std::function<void(int row)>& afterRow = {}) {
  const int size = static_cast<int>(turns.size());
  for (int r = 0; r < size; ++r) {
    for (int step = 0; step < size; ++step) {
      const int c = r % 2 == 0 ? step : size - 1 - step;
      for (int tap = 0; tap < turns[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
           ++tap) {
        game.Key("space");
        std::this_thread::sleep_for(pause);
      }
      if (step < size - 1) game.Key(r % 2 == 0 ? "Right" : "Left");
    }
    if (afterRow) afterRow(r);
    if (r < size - 1) game.Key("Down");
  }
}

}  // namespace sparkhollow::window
