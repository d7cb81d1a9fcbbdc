#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "puzzle.h"

namespace sparkhollow::tools {

// One made level with what the tools report about it.
struct MadeLevel {
  Puzzle puzzle;
  int difficulty = 0;
  int attempts = 0;
  int perturbations = 0;
};

// Makes the levels of a set, deterministically from a seed: level i is built by the set's
// recipe at progress i / (count - 1) from its own generator, and the levels are then ordered by
// difficulty so a set gets harder as it goes.
class LevelSetMaker {
 public:
  // The levels, easiest first. Throws std::runtime_error if a level cannot be made.
  static std::vector<MadeLevel> Make(Difficulties set, int count, std::uint64_t seed,
                                     const std::function<void(int done)>& progress = {});

  // The generator seed of level `index` of a set made from `seed`.
  static std::uint64_t LevelSeed(std::uint64_t seed, Difficulties set, int index, int retry);
};

}  // namespace sparkhollow::tools
