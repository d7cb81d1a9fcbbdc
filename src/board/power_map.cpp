/*
 * Walks the board once, row by row, writing each square's token and counting houses on the way, so
 * the totals line needs no second pass. It reads the power flags as they stand and does not
 * propagate power, so the caller must do that first for a current map.
 */
#include "board/power_map.h"

namespace sparkhollow {

std::string PowerMap(const Board& board) {
  std::string text;
  const int size = board.GameField.Size();
  int houses = 0;
  int powered = 0;
  const auto mark = [](const Node* channel) {
    // A missing channel gets the same mark as a dark one.
    return channel != nullptr && channel->IsOn ? '1' : '0';
  };
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      if (column > 0) text += ' ';
      const Node* node = board.At(row, column);
      if (node == nullptr) {
        text += '.';
        continue;
      }
      switch (node->Type) {
        case NodeType::Source:
          text += 'S';
          break;
        case NodeType::Host:
          ++houses;
          powered += node->IsOn ? 1 : 0;
          text += node->IsOn ? 'H' : 'h';
          break;
        case NodeType::Cross:
          text += 'c';
          text += mark(node->AngleNode1());
          text += mark(node->AngleNode2());
          break;
        default:
          text += node->IsOn ? '1' : '0';
          break;
      }
    }
    text += '\n';
  }
  text += "houses powered: " + std::to_string(powered) + " of " + std::to_string(houses) + "\n";
  return text;
}

}  // namespace sparkhollow
