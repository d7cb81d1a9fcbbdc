#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/level_id.h"
#include "board/node.h"
#include "board/point.h"

namespace sparkhollow {

// What became of an attempt to read a level.
struct LevelReadResult {
  enum class Status { Loaded, Missing, Malformed };

  Status status = Status::Loaded;
  std::string error;  // for Missing and Malformed: the file, the line and what is wrong
  Board board;        // the board read (empty squares only when the text was not read)

  // True when the level was read into the board.
  bool Loaded() const { return status == Status::Loaded; }
};

// The text of a level file, or why it was not read.
struct LevelFileText {
  LevelReadResult::Status status = LevelReadResult::Status::Loaded;
  std::string error;  // for Missing and Malformed: the file and what is wrong
  std::string text;   // the file's bytes, when read
};

// One line of a level text with its line number as an editor shows it (counted from 1).
struct LevelTextLine {
  std::string_view text;
  int number = 0;
};

// Reads level texts into boards. A level text is one row of tokens per non-empty line, tokens
// separated by single spaces; each token makes one element. The board read holds the elements at
// the file's angles, which are also its solution angles, with their outs not yet set.
class LevelReader {
 public:
  // The element a token makes at pos; none for an empty square.
  static std::optional<Node> GetNode(const Point& pos, std::string_view value);

  // Reads level `id` from below assetsRoot (the folder holding "Levels/") onto `board`, an empty
  // board of the size wanted.
  static LevelReadResult FillField(const std::filesystem::path& assetsRoot, const LevelId& id,
                                   Board board);

  // Reads the level file at path onto `board`, an empty board of the size wanted; Missing when
  // there is no such file, Malformed when it is no level (see ReadFileText and LevelValidity).
  static LevelReadResult ReadFile(const std::filesystem::path& path, Board board);

  // The bytes of a level file: Missing when there is no such file or it cannot be opened,
  // Malformed when it is not a regular file (a folder, a pipe, a device: nothing is read from
  // it, so nothing waits on it) or holds more than LevelValidity::MaxFileBytes.
  static LevelFileText ReadFileText(const std::filesystem::path& path);

  // Reads a level text onto an empty board of the set's size and edges. sourceName names it in
  // error messages.
  static LevelReadResult ReadText(std::string_view text, std::string_view sourceName,
                                  Difficulties set = Difficulties::Easy);

  // Reads a level text onto `board`, an empty board of the size wanted. Only the layout is
  // checked (see LayoutError), so a part of a board reads too; a file must be a whole level.
  static LevelReadResult ReadText(std::string_view text, std::string_view sourceName, Board board);

  // The error in a text's layout for a board of the given size, or empty when it is well formed;
  // it starts with sourceName, unless that is empty.
  static std::string LayoutError(std::string_view text, int size, std::string_view sourceName);

  // The lines of a text; a line feed, a carriage return, or both together end a line.
  static std::vector<LevelTextLine> SplitLines(std::string_view text);

  // The tokens of a line, split at every space (so doubled spaces give empty tokens).
  static std::vector<std::string_view> SplitTokens(std::string_view line);

  // True when the token is one of the written forms; any other token reads as an empty square.
  static bool IsKnownToken(std::string_view token);
};

}  // namespace sparkhollow
