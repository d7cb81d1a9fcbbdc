#include "level_set_maker.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>

#include "board/generator.h"
#include "board/solver.h"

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

namespace {

// Level `index` of a set of `count`, or nothing if every retry gave up.
std::optional<MadeLevel> MakeLevel(Difficulties set, int count, std::uint64_t seed, int index) {
  const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
  const Recipe recipe = RecipeFor(set, t);
  std::optional<Puzzle> puzzle;
  Generator::Effort effort;
  for (int retry = 0; !puzzle && retry < 20; ++retry) {
    PortableRandom random(LevelSetMaker::LevelSeed(seed, set, index, retry));
    puzzle = Generator::Generate(set, recipe, random, &effort);
  }
  if (!puzzle) return std::nullopt;
  return MadeLevel{*puzzle, DifficultyOf(*puzzle, effort.deduction), effort.attempts,
                   effort.perturbations};
}

}  // namespace

std::vector<MadeLevel> LevelSetMaker::Make(Difficulties set, int count, std::uint64_t seed,
                                           int threads,
                                           const std::function<void(int done)>& progress) {
  std::vector<std::optional<MadeLevel>> made(static_cast<std::size_t>(std::max(count, 0)));
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // A thread costs about as much to start as a few small levels take to make.
  constexpr int kLevelsPerThread = 8;
  threads = std::clamp(threads, 1, std::max(count / kLevelsPerThread, 1));
  // Each worker takes the next level not yet taken; each level lands in its own place, so the
  // threads share nothing else.
  std::atomic<int> next{0};
  std::mutex reporting;
  int done = 0;
  const auto work = [&] {
    for (int index = next++; index < count; index = next++) {
      made[static_cast<std::size_t>(index)] = MakeLevel(set, count, seed, index);
      if (!progress) continue;
      const std::lock_guard<std::mutex> lock(reporting);
      progress(++done);
    }
  };
  if (threads == 1) {
    work();
  } else {
    std::vector<std::jthread> workers;
    for (int i = 0; i < threads; ++i) workers.emplace_back(work);
  }
  std::vector<MadeLevel> levels;
  levels.reserve(made.size());
  for (std::size_t index = 0; index < made.size(); ++index) {
    if (!made[index]) {
      throw std::runtime_error("could not make level " + std::to_string(index + 1) + " of " +
                               std::string(DifficultiesName(set)));
    }
    levels.push_back(std::move(*made[index]));
  }
  std::stable_sort(levels.begin(), levels.end(), [](const MadeLevel& a, const MadeLevel& b) {
    return a.difficulty < b.difficulty;
  });
  return levels;
}

}  // namespace sparkhollow::tools
