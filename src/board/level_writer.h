#pragma once

#include <string>

#include "board/board.h"
#include "board/node.h"

namespace sparkhollow {

// Writes a board back as level text at the elements' current angles, in the
// forms the reader reads back to the same board.
class LevelWriter {
 public:
  // The token of one element of board at its current angle and outs; "0" for null.
  static std::string Token(const Node* node, const Board& board);

  // The token of a house ('h') or station ('s') opening to the given sides.
  static std::string PortToken(char letter, SideMask sides);

  // Every row of the board, tokens joined by single spaces, each row ended by a line feed.
  static std::string BoardText(const Board& board);
};

}  // namespace sparkhollow
