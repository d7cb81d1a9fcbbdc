#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/grid.h"

namespace sparkhollow::game {

// The state of a set's unsolved level as its two stored texts hold it: the "Save" text (angles,
// opened cells, remaining score) and the "MixedAnglesSave" text (the first scramble).
struct SavedGame {
  Grid<int> angles;           // the saved angle of every element square; 0 on empty squares
  Grid<std::uint8_t> opened;  // 1 on the squares a hint has opened, else 0
  Grid<int> mixedAngles;      // the angles the first scramble gave; 0 on empty squares
  int levelScore = 0;         // the score the level is still worth
};

// True when `angle` is one the game or the level reader can give a piece of this kind: a
// scramble or a turn either way (0, 90, 180, 270, -90) for every kind, and -180 only for the T
// piece and the cross, whose level forms the reader gives it.
bool IsAngleOf(NodeType type, int angle);

// The "Save" text of a board: one line per row, tokens "0" for an empty square or the element's
// angle with "o" appended when opened, each line ending in a line feed, then the score with
// nothing after it. Squares outside opened count as not opened.
std::string FormatSave(const Board& field, const Grid<std::uint8_t>& opened, int levelScore);

// The "MixedAnglesSave" text of a board: the same lines holding the first-scramble angles,
// ending with the last line feed. Squares outside mixedAngles are written as 0.
std::string FormatMixedAngles(const Board& field, const Grid<int>& mixedAngles);

// The pieces of a stored text between separators: n separators give n + 1 pieces, empty ones
// included.
std::vector<std::string_view> SplitStored(std::string_view text, char separator);

// Reads both stored texts back for the board in field, looking only at the tokens of element
// squares; nothing, with the reason in *error (when error is not null), when either text does
// not fit the board.
std::optional<SavedGame> ParseSave(std::string_view save, std::string_view mixed,
                                   const Board& field, std::string* error);

}  // namespace sparkhollow::game
