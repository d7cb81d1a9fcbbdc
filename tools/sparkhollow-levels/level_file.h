#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "board/difficulties.h"
#include "board/level_reader.h"

namespace sparkhollow::tools {

// The set a level file belongs to: the one named, else the one its folder is named after, else
// Easy.
Difficulties SetForFile(const std::filesystem::path& file, std::optional<Difficulties> named);

// Reads a level file onto a board as the game does for the given set: the set's size and edges,
// the file's angles, and a file that is no level refused. On success every element has its outs
// at those angles.
LevelReadResult LoadLevelFile(const std::filesystem::path& file, Difficulties set);

// One line per row describing each square's kind and angle, as `show` prints it.
std::string DescribeBoard(const Board& board, Difficulties set);

}  // namespace sparkhollow::tools
