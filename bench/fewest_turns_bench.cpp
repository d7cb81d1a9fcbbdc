// How the fewest-turns search does on the levels the game ships: for the position each of 40
// levels spread evenly over a set (its easiest to its hardest) first opens in, the median and worst
// time of one search within the game's budget (what a replay's or a generated board's search may
// spend), and as counters how often it proved its count the fewest and how many turns on average
// the fewest is below the turns that set every piece as the level was made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "board/board.h"
#include "board/fewest_turns.h"
#include "board/level_id.h"
#include "board/shipped_fewest.h"
#include "level_file.h"

namespace {

using namespace sparkhollow;

constexpr int kLevels = 40;

// Levels spread over the set, each at the first scramble the game draws for it.
std::vector<Board> FirstScrambles(Difficulties set) {
  std::vector<Board> boards;
  const int levels = LevelSetOf(set).levelCount;
  const int count = std::min(kLevels, levels);
  for (int k = 0; k < count; ++k) {
    const int n = 1 + (count > 1 ? k * (levels - 1) / (count - 1) : 0);
    const std::filesystem::path file =
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / LevelId{set, n}.FilePath();
    LevelReadResult read = tools::LoadLevelFile(file, set);
    if (!read.Loaded()) continue;
    const Grid<int> first = FirstScramble(read.board);
    read.board.GameFieldMixedAngles = first;
    boards.push_back(std::move(read.board));
  }
  return boards;
}

// One iteration searches every board once; the figures are of the last iteration's searches,
// in processor time, so that other work on the machine does not count.
void SearchFirstScrambles(benchmark::State& state, Difficulties set) {
  const std::vector<Board> boards = FirstScrambles(set);
  if (boards.empty()) {
    state.SkipWithError("no shipped levels");
    return;
  }
  std::vector<double> seconds(boards.size());
  int exact = 0;
  long gap = 0;
  for (auto _ : state) {
    exact = 0;
    gap = 0;
    for (std::size_t i = 0; i < boards.size(); ++i) {
      const Board& board = boards[i];
      const std::clock_t start = std::clock();
      const FewestTurnsResult found = SearchFewestTurns(board, board.GameFieldMixedAngles);
      seconds[i] = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      benchmark::DoNotOptimize(found);
      exact += found.exact ? 1 : 0;
      gap += TurnsToSolution(board, board.GameFieldMixedAngles) - found.turns;
    }
  }
  std::vector<double> sorted = seconds;
  std::sort(sorted.begin(), sorted.end());
  const double levels = static_cast<double>(boards.size());
  state.counters["levels"] = levels;
  state.counters["median_ms"] = 1000.0 * sorted[sorted.size() / 2];
  state.counters["worst_ms"] = 1000.0 * sorted.back();
  state.counters["exact_share"] = exact / levels;
  state.counters["mean_gap"] = static_cast<double>(gap) / levels;
}

#define SEARCH_SET(name)                                            \
  BENCHMARK_CAPTURE(SearchFirstScrambles, name, Difficulties::name) \
      ->Iterations(1)                                               \
      ->Unit(benchmark::kMillisecond)

SEARCH_SET(Kids);
SEARCH_SET(Easy);
SEARCH_SET(Normal);
SEARCH_SET(Hard);
SEARCH_SET(VeryHard);
SEARCH_SET(EasyHard);
SEARCH_SET(NormalHard);
SEARCH_SET(EasyInvis);
SEARCH_SET(NormalInvis);
SEARCH_SET(HardInvis);
SEARCH_SET(EasyGreedy);
SEARCH_SET(NormalGreedy);
SEARCH_SET(HardGreedy);

}  // namespace
