#pragma once

#include <optional>

#include "board/difficulties.h"
#include "board/portable_random.h"
#include "board/puzzle.h"
#include "board/solver.h"

namespace sparkhollow {

// How a level of a set is built at a point of the set's progress: what fills the board.
struct Recipe {
  double fill = 0.7;            // share of squares that hold an element
  int crosses = 0;              // crosses to try to place
  int stations = 1;             // power stations
  int greedyHouses = 0;         // houses with two or three ports
  double threePortShare = 0.0;  // of those, the share with three ports
  double walk = 0.5;  // chance of growing from the newest square, which makes longer lines
};

// The recipe of a set at progress t, from 0 (its first level) to 1 (its last).
Recipe RecipeFor(Difficulties set, double t);

// Makes levels with exactly one strict solution that deduction alone finds.
class Generator {
 public:
  // What one level cost to make.
  struct Effort {
    int attempts = 0;          // layouts started
    int perturbations = 0;     // local changes made to reach a level deduction solves
    int unsound = 0;           // layouts given up before solving: a square with no valid part
    int stuck = 0;             // layouts deduction could not finish, however they were changed
    int contradictions = 0;    // layouts deduction found no solution for (a fault if ever seen)
    int packRules = 0;         // levels that broke their pack's rules
    int notStrict = 0;         // levels the game's own propagation did not light (a fault if seen)
    int solvedByScramble = 0;  // levels the first scramble already solves
    Solver::Deduction deduction;  // how deduction solves the level made, once there is one
  };

  // A level of the set built by the recipe, and the deduction that solves it; nothing if the
  // generator gave up (it retries many layouts first).
  static std::optional<Puzzle> Generate(Difficulties set, const Recipe& recipe,
                                        PortableRandom& random, Effort* effort = nullptr);
};

// A measure of how hard a level is to solve, rising with its elements, junctions, crosses,
// multi-port houses and the look-ahead deductions it needs.
int DifficultyOf(const Puzzle& puzzle, const Solver::Deduction& deduction);

}  // namespace sparkhollow
