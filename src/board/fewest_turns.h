#pragma once

#include <atomic>

#include "board/board.h"
#include "board/grid.h"
#include "board/node.h"

namespace sparkhollow {

// The fewest quarter turns that bring one element from `fromAngle` to a position that opens the
// same sides as `toAngle` does (for a cross: joins the same sides in its two channels). A piece
// that looks the same after a half turn (a straight, a cross, a house or station with two
// opposite ports) or after any turn (four ports) is never turned further than it must be, and
// either way round counts, since the player may switch the turn direction for free: a piece
// three quarter turns away one way is one turn away the other. At most 2.
int TurnsToMatch(const Node& element, int fromAngle, int toAngle);

// The turns that bring every element of the board from the angles `from` to its solution angle
// (GameFieldAngles), counted with TurnsToMatch: what solving it the way the level was made costs.
int TurnsToSolution(const Board& board, const Grid<int>& from);

// How far the search for the fewest turns got.
struct FewestTurnsResult {
  int turns = 0;       // the fewest turns found that light every house
  bool exact = false;  // proven: no fewer turns light every house
};

// The patterns (about 4 bytes each) a search may keep in the game: what a worker may spend on
// one board, some tens of megabytes at most.
inline constexpr long kFewestSearchBudget = 6'000'000;

// The fewest quarter turns, from the angles `from`, to any position in which one power pass
// lights every house: the position the game counts as solved. That may take fewer turns than
// the solution, since pieces that no house needs may stay as they are. A sweep over the board
// (FewestTurnsBySweep) finds the count exactly; where two crosses stand side by side, the
// game's power pass may light a little more than the sweep counts, and a second sweep under a
// looser rule and a branch and bound between the two settle it. Beyond `searchLimit` patterns
// (or branch and bound positions), or at once when `stop` (if given) turns true, it gives the
// fewest found so far (never more than TurnsToSolution), marked as not exact.
FewestTurnsResult SearchFewestTurns(const Board& board, const Grid<int>& from,
                                    long searchLimit = kFewestSearchBudget,
                                    const std::atomic<bool>* stop = nullptr);

// The fewest turns that solve the board from the angles `from`: SearchFewestTurns' count.
int FewestTurns(const Board& board, const Grid<int>& from, const std::atomic<bool>* stop = nullptr);

// The fewest turns that solve the level from its first scramble (GameFieldMixedAngles): its par.
int FewestTurns(const Board& board);

}  // namespace sparkhollow
