#pragma once

#include <vector>

#include "board/board.h"
#include "game/game.h"

namespace sparkhollow::game {

// The board the live game scene plays (its level session's).
inline Board& LiveBoard() { return Game::Instance->session.board; }

// The element of every square of the live board, row after row; null on an empty square.
inline std::vector<Node*> BoardElements() {
  std::vector<Node*> elements;
  Board& board = LiveBoard();
  for (int r = 0; r < board.GameField.Size(); ++r) {
    for (int c = 0; c < board.GameField.Size(); ++c) elements.push_back(board.At(r, c));
  }
  return elements;
}

}  // namespace sparkhollow::game
