/*
 * Gives the tool's commands a common way to find a level's set, load its board and print it as
 * text. The set comes first, because it decides the board that LoadLevelFile reads the file onto,
 * and DescribeBoard then walks the loaded squares row by row.
 */
#include "level_file.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "board/level_writer.h"

namespace sparkhollow::tools {

Difficulties SetForFile(const std::filesystem::path& file, std::optional<Difficulties> named) {
  if (named) return *named;
  const std::string folder = file.parent_path().filename().string();
  return DifficultiesFromName(folder).value_or(Difficulties::Easy);
}

LevelReadResult LoadLevelFile(const std::filesystem::path& file, Difficulties set) {
  LevelReadResult result = LevelReader::ReadFile(file, Board::ForSet(set));
  // Outs are set only on a board that loaded; callers can propagate power or build a puzzle
  // without doing this themselves.
  if (result.Loaded()) result.board.SetAllOuts();
  return result;
}

std::string DescribeBoard(const Board& board, Difficulties set) {
  std::ostringstream out;
  const int size = board.GameField.Size();
  out << DifficultiesName(set) << ", " << size << " x " << size
      << (board.Wrapping ? ", edges wrap" : "") << "\n";
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Node* node = board.At(row, column);
      std::string cell = ".";
      if (node != nullptr) {
        cell = std::string(NodeTypeName(node->Type)) + " " + std::to_string(node->Angle);
        if (node->Type == NodeType::Host || node->Type == NodeType::Source) {
          // Adds the writer's token without its first character. The token must not be empty,
          // since substr(1) would then throw.
          cell += " " + LevelWriter::Token(node, board).substr(1);
        }
      }
      out << (column == 0 ? "" : " ") << std::left << std::setw(16) << cell;
    }
    out << "\n";
  }
  std::string text = out.str();
  // Columns are padded for reading; trailing padding is noise.
  std::string trimmed;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // On a line of only spaces find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    trimmed += line + "\n";
  }
  return trimmed;
}

}  // namespace sparkhollow::tools
