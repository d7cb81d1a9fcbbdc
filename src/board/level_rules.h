#pragma once

#include <string>
#include <vector>

#include "board/board.h"
#include "board/difficulties.h"
#include "board/puzzle.h"

namespace sparkhollow {

// The rules every shipped level meets, checked on a board with the game's own propagation. Each
// returns the problems found, as short sentences; none means the rule holds.
class LevelRules {
 public:
  // The board as it stands is a strict solution: every out of every element faces a
  // neighbouring element that faces back, and one power pass lights every element and both
  // channels of every cross.
  static std::vector<std::string> StrictSolution(Board& board);

  // The first scramble the game draws for an unsolved level leaves some house dark. Leaves the
  // board scrambled.
  static std::vector<std::string> ScrambleLeavesItUnsolved(Board& board);

  // The rules of the set's pack, and the rules every level shares (no two crosses side by side),
  // checked on a level's solution.
  static std::vector<std::string> PackRules(const Puzzle& solution);
};

}  // namespace sparkhollow
