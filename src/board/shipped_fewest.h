#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/grid.h"
#include "board/level_id.h"

namespace sparkhollow {

// The file beside a set's level files that holds the proven fewest turns of each of its levels
// from the position the level first opens in: one line "<level number> <turns>" a level, made
// by the level tool's `fewest` and required by its `check`.
inline constexpr std::string_view kFewestFileName = "fewest.txt";

// A set's proven counts by level number.
using FewestTable = std::map<int, int>;

// What reading a fewest file gave: the table, or the reason it is refused.
struct FewestTableRead {
  FewestTable table;
  std::string error;  // empty when the text was read

  bool Read() const { return error.empty(); }
};

// Reads a fewest file's text: lines of two whole numbers, a level number (0 for the tutorial)
// and its turns; blank lines and lines starting with '#' are skipped. A level listed twice, a
// negative number or anything else on a line refuses the whole file, naming the line.
FewestTableRead ParseFewestTable(std::string_view text);

// The text of a fewest file for the table, levels in order, under a line saying what it is.
std::string FewestTableText(const FewestTable& table);

// The shipped proven count of one level (below the assets folder), or none when its set's file
// is missing or refused or has no line for the level.
std::optional<int> ShippedFewest(const std::filesystem::path& assetsRoot, const LevelId& id);

// The angles a level first opens in: a scramble drawn with the generator seeded with 1 that
// leaves some house dark, or, for a board that opens as it stands (the tutorial), its angles.
Grid<int> FirstScramble(Board board, bool scrambled = true);

}  // namespace sparkhollow
