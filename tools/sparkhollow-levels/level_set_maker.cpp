#include "level_set_maker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "generator.h"
#include "solver.h"

namespace sparkhollow::tools {

std::uint64_t LevelSetMaker::LevelSeed(std::uint64_t seed, Difficulties set, int index, int retry) {
  // SplitMix64 over the inputs, so neighbouring levels get unrelated generators.
  std::uint64_t x = seed * 0x9E3779B97F4A7C15ULL +
                    static_cast<std::uint64_t>(set) * 0xBF58476D1CE4E5B9ULL +
                    static_cast<std::uint64_t>(index) * 0x94D049BB133111EBULL +
                    static_cast<std::uint64_t>(retry) * 0xD6E8FEB86659FD93ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

std::vector<MadeLevel> LevelSetMaker::Make(Difficulties set, int count, std::uint64_t seed,
                                           const std::function<void(int done)>& progress) {
  std::vector<MadeLevel> levels;
  levels.reserve(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) {
    const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    const Recipe recipe = RecipeFor(set, t);
    std::optional<Puzzle> puzzle;
    Generator::Effort effort;
    for (int retry = 0; !puzzle && retry < 20; ++retry) {
      PortableRandom random(LevelSeed(seed, set, index, retry));
      puzzle = Generator::Generate(set, recipe, random, &effort);
    }
    if (!puzzle) {
      throw std::runtime_error("could not make level " + std::to_string(index + 1) + " of " +
                               std::string(DifficultiesName(set)));
    }
    const Solver::Deduction deduction = Solver(*puzzle).Deduce();
    levels.push_back(
        {*puzzle, DifficultyOf(*puzzle, deduction), effort.attempts, effort.perturbations});
    if (progress) progress(index + 1);
  }
  std::stable_sort(levels.begin(), levels.end(), [](const MadeLevel& a, const MadeLevel& b) {
    return a.difficulty < b.difficulty;
  });
  return levels;
}

}  // namespace sparkhollow::tools
