#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/puzzle.h"

namespace sparkhollow {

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
  // The largest board side the solver handles.
  static constexpr int kMaxSize = 9;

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

  // What deduction settles of each square, by index: the sides every orientation it has left
  // opens, and the sides some orientation left opens (a side in neither is settled shut).
  struct Settled {
    bool contradiction = false;
    std::vector<SideMask> allOpen;
    std::vector<SideMask> anyOpen;
  };

  // Deduction as Deduce does it, with the squares of `pinned` held at their sides (and pairing)
  // in `known` (the pieces the player already knows), and the square `unknown` (or -1) never
  // narrowed: nothing it settles rests on that square's angle, only on its kind.
  Settled DeduceAround(const Puzzle& known, const std::vector<int>& pinned, int unknown);

  // The distinct ways one kind of square can turn: the sides each orientation opens, and
  // tables over sets of orientations (a bit each).
  struct Orientations {
    int count = 0;
    std::array<SideMask, 4> sides{};
    std::array<std::uint8_t, 4> opening{};  // by side index: the orientations opening that side
    std::array<SideMask, 16> anyOpen{};     // sides some orientation of a set opens
    std::array<SideMask, 16> allOpen{};     // sides every orientation of a set opens
  };

 private:
  static constexpr int kMaxCells = kMaxSize * kMaxSize;
  using Domains = std::array<std::uint8_t, kMaxCells>;  // per square: the orientations left

  // Narrows the neighbours of the queued squares until nothing changes; false on a square left
  // with no orientation. The square `unknown` (when given) is never narrowed: it keeps every
  // orientation its kind has, so what its neighbours learn from it is what any angle would say.
  bool Propagate(Domains& domains, std::vector<int>& queue, int unknown = -1) const;
  bool HasDeadGroup(const Domains& domains) const;
  bool Settle(Domains& domains, std::vector<int>& queue, int unknown = -1) const;
  bool Start(Domains& domains) const;
  void Search(const Domains& domains, int limit, Count& count) const;
  Puzzle Solution(const Domains& domains) const;

  Puzzle puzzle_;
  int cells_ = 0;
  std::array<std::array<int, 4>, kMaxCells> neighbours_{};  // by side: up, right, down, left
  std::array<const Orientations*, kMaxCells> turns_{};      // null for an empty square
  Domains start_{};
  // Scratch space reused by every call, so the hot paths never allocate.
  mutable std::vector<int> changed_;
  mutable std::vector<std::pair<int, int>> stack_;
  mutable std::array<std::array<std::uint32_t, 2>, kMaxCells> walkOf_{};  // see HasDeadGroup
  mutable std::uint32_t walks_ = 0;
};

}  // namespace sparkhollow
