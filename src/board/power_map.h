#pragma once

#include <string>

#include "board/board.h"

namespace sparkhollow {

// A board's power as text, one line per row with tokens separated by single spaces:
// "." empty, "S" station, "H" powered house, "h" unpowered house, "1" powered and "0" unpowered
// straight, corner or T piece, and for a cross "c" with its two channels' marks ("c10": channel 1
// on, channel 2 off). A last line reads "houses powered: K of N".
std::string PowerMap(const Board& board);

}  // namespace sparkhollow
