#include "board/level_writer.h"

namespace sparkhollow {

std::string LevelWriter::PortToken(char letter, SideMask sides) {
  // One or two sides must be written in the reader's exact forms; three or four are read by the
  // letters they contain, so "urdl" order serves for them too.
  std::string token(1, letter);
  if (sides & kUp) token += 'u';
  if (sides & kRight) token += 'r';
  if (sides & kDown) token += 'd';
  if (sides & kLeft) token += 'l';
  return token;
}

std::string LevelWriter::Token(const Node* node, const Board& board) {
  if (node == nullptr) return "0";
  const int a = ((node->Angle % 360) + 360) % 360;
  switch (node->Type) {
    case NodeType::StraightLink:
      return a == 0 || a == 180 ? "rl" : "ud";
    case NodeType::AngleLink:
      return a == 0 ? "ur" : a == 90 ? "ul" : a == 180 ? "dl" : "rd";
    case NodeType::TLink:
      return a == 0 ? "url" : a == 90 ? "udl" : a == 180 ? "rdl" : "urd";
    case NodeType::Cross:
      return a == 0 || a == 180 ? "urdl" : "rdlu";
    case NodeType::Host:
      return PortToken('h', node->OpenSides(board));
    case NodeType::Source:
      return PortToken('s', node->OpenSides(board));
  }
  return "0";
}

std::string LevelWriter::BoardText(const Board& board) {
  std::string text;
  const int size = board.GameField.Size();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      if (column > 0) text += ' ';
      text += Token(board.At(row, column), board);
    }
    text += '\n';
  }
  return text;
}

}  // namespace sparkhollow
