#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "board/puzzle.h"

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
// difficulty so a set gets harder as it goes. Since every level has its own generator, the
// levels can be made on several threads and come out the same as on one.
class LevelSetMaker {
 public:
  // The levels, easiest first, made on up to `threads` threads (all cores for 0). Throws
  // std::runtime_error if a level cannot be made. `progress` hears of each level made, one call
  // at a time, from whichever thread made it.
  static std::vector<MadeLevel> Make(Difficulties set, int count, std::uint64_t seed,
                                     int threads = 1,
                                     const std::function<void(int done)>& progress = {});

  // The generator seed of level `index` of a set made from `seed`.
  static std::uint64_t LevelSeed(std::uint64_t seed, Difficulties set, int index, int retry);
};

}  // namespace sparkhollow::tools
