#include "level_file.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "board/game_board.h"
#include "board/level_writer.h"

namespace sparkhollow::tools {

Difficulties SetForFile(const std::filesystem::path& file, std::optional<Difficulties> named) {
  if (named) return *named;
  const std::string folder = file.parent_path().filename().string();
  return DifficultiesFromName(folder).value_or(Difficulties::Easy);
}

void SetAllOuts() {
  for (Node* node : GameBoard::GameField.Cells()) {
    if (node != nullptr) node->SetOuts();
  }
}

LevelReadResult LoadLevelFile(const std::filesystem::path& file, Difficulties set) {
  GameBoard::Diff = set;
  GameBoard::Tutorialed = true;
  GameBoard::Allocate(LevelSetOf(set).boardSize);
  LevelReadResult result = LevelReader::ReadFile(file);
  if (result.Loaded()) SetAllOuts();
  return result;
}

std::string DescribeBoard() {
  std::ostringstream out;
  const int size = GameBoard::GameField.Size();
  out << DifficultiesName(GameBoard::Diff) << ", " << size << " x " << size
      << (Wraps(GameBoard::Diff) ? ", edges wrap" : "") << "\n";
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Node* node = GameBoard::GameField(row, column);
      std::string cell = ".";
      if (node != nullptr) {
        cell = std::string(NodeTypeName(node->Type)) + " " + std::to_string(node->Angle);
        if (node->Type == NodeType::Host || node->Type == NodeType::Source) {
          cell += " " + LevelWriter::Token(node).substr(1);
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
    line.erase(line.find_last_not_of(' ') + 1);
    trimmed += line + "\n";
  }
  return trimmed;
}

}  // namespace sparkhollow::tools
