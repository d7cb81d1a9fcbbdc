#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "puzzle.h"

namespace sparkhollow::tools {

// Finds the angles of a puzzle's elements from its kinds alone. A strict solution opens every
// out towards a neighbour that opens back (never into an empty square, off a board that does not
// wrap, or between two houses), and lets power reach every element and both channels of every
// cross: every group of pieces joined by open sides touches a station.
//
// The solver's model of power matches the game's propagation on boards where no two crosses
// stand side by side (the levels' rule), since neighbouring crosses are the one place where the
// game lets power leak from one channel to another.
class Solver {
 public:
  // How far deduction alone got.
  struct Deduction {
    bool solved = false;          // every square settled without guessing
    bool contradiction = false;   // the puzzle has no strict solution at all
    int sweeps = 0;               // rounds of trial deductions needed
    int trialEliminations = 0;    // orientations ruled out by looking one square ahead
    std::vector<int> unresolved;  // squares deduction could not settle
  };

  // A count of strict solutions, up to a limit, with the first one found.
  struct Count {
    int solutions = 0;
    Puzzle first;         // valid when solutions > 0
    long long nodes = 0;  // search positions visited
  };

  explicit Solver(const Puzzle& puzzle);

  // Settles what can be settled by the rules and by trying each orientation of each square one
  // step ahead; never guesses.
  Deduction Deduce();

  // Counts strict solutions up to `limit` by deduction and search.
  Count CountSolutions(int limit);

 private:
  using Domains = std::vector<std::uint8_t>;  // per square: a bit for every orientation left

  // Narrows the neighbours of every queued square until nothing changes; false on a square with
  // no orientation left. Every square that changed is added to `changed`.
  bool Propagate(Domains& domains, std::vector<int>& queue, std::vector<int>& changed) const;
  // True when a settled group of pieces that includes one of `seeds` can never be lit.
  bool HasDeadGroup(const Domains& domains, const std::vector<int>& seeds) const;
  // Propagates and looks for dead groups among the squares that changed.
  bool Settle(Domains& domains, std::vector<int>& queue) const;
  void Search(Domains domains, int limit, Count& count) const;
  Puzzle Solution(const Domains& domains) const;
  int OrientationCount(int cell) const { return orientationCount_[static_cast<std::size_t>(cell)]; }
  SideMask SidesOf(int cell, int orientation) const;

  Puzzle puzzle_;
  int cells_ = 0;
  std::vector<std::array<int, 4>> neighbours_;         // by side index: up, right, down, left
  std::vector<std::array<SideMask, 4>> orientations_;  // open sides of each orientation
  std::vector<std::uint8_t> orientationCount_;
  std::vector<std::array<std::uint8_t, 4>> opensSide_;  // orientations opening each side
  std::vector<std::array<SideMask, 16>> anyOpen_;       // sides some orientation of a domain opens
  std::vector<std::array<SideMask, 16>> allOpen_;       // sides every orientation of a domain opens
  Domains start_;
};

}  // namespace sparkhollow::tools
