#pragma once

#include "board/board.h"
#include "board/portable_random.h"

namespace sparkhollow {

// The four angles a scramble draws from.
inline constexpr int kScrambleAngles[4] = {0, 90, 180, 270};

// How often a scramble is drawn at most while it keeps lighting every house.
inline constexpr int kMaxScrambleDraws = 17;

// Turns every element of the board, houses and stations too, to an angle drawn from
// kScrambleAngles: one draw from 0 to 3 per element, rows top to bottom, columns left to right.
// Records each angle in GameFieldMixedAngles and gives every element its outs. An unsolved level
// draws with a generator seeded with 1, so it always starts from the same position. `Random` is
// anything with Range(min, max) inclusive: the rules' PortableRandom or the engine's source.
template <typename Random>
void ScrambleBoard(Board& board, Random& random) {
  const int size = board.GameField.Size();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      Node* node = board.At(row, column);
      if (node == nullptr) continue;
      node->Angle = kScrambleAngles[random.Range(0, 3)];
      board.GameFieldMixedAngles(row, column) = node->Angle;
      node->SetOuts(board);
    }
  }
}

// Scrambles the board until some house is left dark, at most kMaxScrambleDraws times, so that a
// level never opens solved (a board without houses takes the first draw). Leaves the board's
// power flags as the last draw lights them.
template <typename Random>
void ScrambleUntilDark(Board& board, Random& random) {
  for (int draw = 0; draw < kMaxScrambleDraws; ++draw) {
    ScrambleBoard(board, random);
    if (board.HostCount == 0 || !board.LightsEveryHouse()) return;
  }
}

}  // namespace sparkhollow
