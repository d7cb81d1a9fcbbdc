#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "board/node.h"
#include "board/point.h"

namespace sparkhollow {

// What became of an attempt to read a level.
struct LevelReadResult {
  enum class Status { Loaded, Missing, Malformed };

  Status status = Status::Loaded;
  std::string error;  // for Missing and Malformed: the file, the line and what is wrong

  // True when the level was read into the board.
  bool Loaded() const { return status == Status::Loaded; }
};

// One line of a level text with its line number as an editor shows it (counted from 1).
struct LevelTextLine {
  std::string_view text;
  int number = 0;
};

// Reads level texts into the board (`GameBoard`). A level text is one row of tokens per
// non-empty line, tokens separated by single spaces; each token makes one element.
class LevelReader {
 public:
  // The element a token makes at pos, stored in GameField at pos; null for an empty square.
  // Stations are appended to sourceNodes.
  static Node* GetNode(const Point& pos, std::string_view value);

  // Reads the level of GameBoard::Diff and GameBoard::LevelNumber from below assetsRoot (the
  // folder holding "Levels/"). While the tutorial runs (Tutorialed false) it reads the tutorial
  // board instead: Diff becomes Easy, LevelNumber 0 and Mixed false. Expects GameBoard::Allocate
  // to have been called for Size.
  static LevelReadResult FillField(const std::filesystem::path& assetsRoot);

  // Reads the level file at path into the board; Missing when there is no such file.
  static LevelReadResult ReadFile(const std::filesystem::path& path);

  // Reads a level text into the board. sourceName names it in error messages. A malformed text
  // leaves the board as it was.
  static LevelReadResult ReadText(std::string_view text, std::string_view sourceName);

  // The error in a text's layout for a board of the given size, or empty when it is well formed.
  static std::string LayoutError(std::string_view text, int size, std::string_view sourceName);

  // The lines of a text; a line feed, a carriage return, or both together end a line.
  static std::vector<LevelTextLine> SplitLines(std::string_view text);

  // The tokens of a line, split at every space (so doubled spaces give empty tokens).
  static std::vector<std::string_view> SplitTokens(std::string_view line);

  // True when the token is one of the written forms; any other token reads as an empty square.
  static bool IsKnownToken(std::string_view token);
};

}  // namespace sparkhollow
