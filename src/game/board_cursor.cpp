/*
 * Steps a row and column over the board, clamping each sum to the edges.
 */
#include "game/board_cursor.h"

#include <algorithm>

namespace sparkhollow::game {

void BoardCursor::Reset(int size) {
  size_ = size;
  square_ = Point(0, 0);
  shown_ = false;
}

bool BoardCursor::Move(int rows, int columns) {
  shown_ = true;
  // With no squares, clamp would get an upper bound of -1, below its lower one.
  if (size_ <= 0) return false;
  const Point before = square_;
  square_ = Point(std::clamp(square_.X + rows, 0, size_ - 1),
                  std::clamp(square_.Y + columns, 0, size_ - 1));
  return !(square_ == before);
}

}  // namespace sparkhollow::game
