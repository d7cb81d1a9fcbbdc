// What the level tool costs: making one level at each board size, a whole set, and proving a
// 9 x 9 level's solution is its only one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "board/generator.h"
#include "board/level_id.h"
#include "board/puzzle.h"
#include "board/solver.h"
#include "level_file.h"
#include "level_set_maker.h"

namespace {

using namespace sparkhollow;
using namespace sparkhollow::tools;

// Ten levels per iteration, always the same ten, across the set's progress so easy and hard
// recipes both count. The figure is the time per level.
void GenerateLevel(benchmark::State& state, Difficulties set) {
  constexpr int kLevels = 10;
  for (auto _ : state) {
    for (int index = 0; index < kLevels; ++index) {
      PortableRandom random(LevelSetMaker::LevelSeed(99, set, index, 0));
      benchmark::DoNotOptimize(
          Generator::Generate(set, RecipeFor(set, index / (kLevels - 1.0)), random));
    }
  }
  state.counters["per_level"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kLevels,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(GenerateLevel, Kids_4x4, Difficulties::Kids)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateLevel, Easy_5x5, Difficulties::Easy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateLevel, Normal_7x7, Difficulties::Normal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateLevel, Hard_9x9, Difficulties::Hard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateLevel, VeryHard_9x9_wrapping, Difficulties::VeryHard)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateLevel, HardInvis_9x9_full, Difficulties::HardInvis)
    ->Unit(benchmark::kMillisecond);

// A whole 9 x 9 set as the tool makes it, on one thread and on every core; the figure is the
// time per level. Both make the same files.
void MakeSet(benchmark::State& state, Difficulties set) {
  const int threads = static_cast<int>(state.range(0));
  const int count = LevelSetOf(set).levelCount;
  for (auto _ : state) benchmark::DoNotOptimize(LevelSetMaker::Make(set, count, 1, threads));
  state.counters["per_level"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(MakeSet, Hard_9x9, Difficulties::Hard)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The shipped levels of a set, as puzzles.
std::vector<Puzzle> ShippedPuzzles(Difficulties set) {
  std::vector<Puzzle> puzzles;
  const LevelSet& info = LevelSetOf(set);
  for (int n = 1; n <= info.levelCount; ++n) {
    const std::filesystem::path file =
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / LevelId{set, n}.FilePath();
    const LevelReadResult read = LoadLevelFile(file, set);
    if (read.Loaded()) puzzles.push_back(Puzzle::FromBoard(read.board, set));
  }
  return puzzles;
}

void ProveUnique(benchmark::State& state, Difficulties set) {
  const std::vector<Puzzle> puzzles = ShippedPuzzles(set);
  if (puzzles.empty()) {
    state.SkipWithError("no shipped levels");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    Solver solver(puzzles[i++ % puzzles.size()]);
    benchmark::DoNotOptimize(solver.CountSolutions(2).solutions);
  }
}
BENCHMARK_CAPTURE(ProveUnique, Hard_9x9, Difficulties::Hard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ProveUnique, VeryHard_9x9_wrapping, Difficulties::VeryHard)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ProveUnique, HardInvis_9x9_full, Difficulties::HardInvis)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
