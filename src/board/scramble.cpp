#include "board/scramble.h"

#include "board/game_board.h"

namespace sparkhollow {

void ScrambleBoard(PortableRandom& random) {
  const int size = GameBoard::GameField.Size();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      Node* node = GameBoard::GameField(row, column);
      if (node == nullptr) continue;
      node->Angle = kScrambleAngles[random.Range(0, 3)];
      GameBoard::GameFieldMixedAngles(row, column) = node->Angle;
      node->SetOuts();
    }
  }
}

bool LightsEveryHouse() {
  GameBoard::PropagatePower();
  return GameBoard::PoweredHouseCount() == GameBoard::HostCount;
}

}  // namespace sparkhollow
