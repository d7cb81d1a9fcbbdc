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

// Reads a level file into the board as the game does for the given set: the board is allocated
// at the set's size and the file's angles are kept. On success every element has its outs at
// those angles.
LevelReadResult LoadLevelFile(const std::filesystem::path& file, Difficulties set);

// Gives every element of the board its outs at its current angle.
void SetAllOuts();

// One line per row describing each square's kind and angle, as `show` prints it.
std::string DescribeBoard();

}  // namespace sparkhollow::tools
