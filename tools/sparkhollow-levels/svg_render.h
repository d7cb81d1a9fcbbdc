#pragma once

#include <string>
#include <string_view>

#include "board/board.h"
#include "board/difficulties.h"

namespace sparkhollow::tools {

// An SVG picture of a board of the set as it stands, for designers' browsers: every element
// drawn along its current outs and lit where the last power pass reached it, under the title and
// a line naming the set, the board size and how many houses are powered.
std::string RenderBoardSvg(const Board& board, Difficulties set, std::string_view title);

}  // namespace sparkhollow::tools
