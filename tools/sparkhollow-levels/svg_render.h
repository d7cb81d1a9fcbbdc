#pragma once

#include <string>
#include <string_view>

namespace sparkhollow::tools {

// An SVG picture of the board as it stands (`GameBoard`), for designers' browsers: every element
// drawn along its current outs and lit where the last power pass reached it, under the title and
// a line naming the set, the board size and how many houses are powered.
std::string RenderBoardSvg(std::string_view title);

}  // namespace sparkhollow::tools
