#pragma once

#include <atomic>
#include <optional>

#include "board/board.h"
#include "board/grid.h"

namespace sparkhollow {

// How power passes between two crosses side by side. The game's power pass lets a lit cross
// light the facing channel of its neighbour whichever of its own channels is lit; counted
// channel by channel, a position that lights every house here lights them in the game too,
// and with both crosses counted as one junction of all their sides, every position the game
// lights is lit here too.
enum class TouchingCrosses { ChannelByChannel, Joined };

// A position found by the frontier search and the quarter turns it costs.
struct FrontierPosition {
  int turns = 0;
  Grid<int> angles;  // the angle of every element; 0 on empty squares
};

// What the sweep ended with.
struct SweepResult {
  enum class Outcome {
    Found,            // the position below is the cheapest within the limit
    NoneWithinLimit,  // no position of at most the limit's turns lights every house
    GaveUp,           // told to stop, or more patterns than allowed: nothing is known
  };
  Outcome outcome = Outcome::GaveUp;
  FrontierPosition position;
};

// The fewest quarter turns (either way round) from the angles `from` to a position in which
// every house has each port joined, through pieces facing each other, to a station, and faces
// no other house: the game's rule of a lit house. The board is swept row by row, keeping for
// every way the swept part can stand the cheapest cost of each pattern of open lines crossing
// the sweep's edge, so the count is exact for the rule. Only positions of at most `turnLimit`
// turns count. It gives up when `stop` (if given) turns true or when it has kept more than
// `patternLimit` patterns in all, which bounds its memory (about 4 bytes a pattern).
SweepResult FewestTurnsBySweep(const Board& board, const Grid<int>& from, TouchingCrosses crosses,
                               int turnLimit, long patternLimit,
                               const std::atomic<bool>* stop = nullptr);

// True when two crosses stand side by side (across a wrapping edge too), where the rules of
// TouchingCrosses differ.
bool HasTouchingCrosses(const Board& board);

}  // namespace sparkhollow
