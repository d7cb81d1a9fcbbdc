#pragma once

#include <vector>

#include "board/board.h"
#include "game/game.h"
#include "platform/engine/engine.h"

namespace sparkhollow::game {

// The controller of the live game scene, or null when the scene running is another.
inline Game* LiveGame(platform::Engine& engine) {
  platform::SceneObject* object = engine.Find("Game");
  return object != nullptr ? object->Get<Game>() : nullptr;
}

// The board the live game scene plays (its level session's).
inline Board& LiveBoard(platform::Engine& engine) { return LiveGame(engine)->session.board; }

// The element of every square of a board, row after row; null on an empty square.
inline std::vector<Node*> BoardElements(Board& board) {
  std::vector<Node*> elements;
  for (int r = 0; r < board.GameField.Size(); ++r) {
    for (int c = 0; c < board.GameField.Size(); ++c) elements.push_back(board.At(r, c));
  }
  return elements;
}

}  // namespace sparkhollow::game
