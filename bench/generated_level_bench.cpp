// What one ready board the game makes costs: the generator's board for a seed, its checks, and the
// game's first scramble. An endless board for every set (each iteration a different seed's board,
// so easy and hard recipes of the set both count), and the day's board for every weekday (the
// week sets its size and rule; each run goes through a year of that weekday, so one lucky date
// does not stand for the rest).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include "board/daily_puzzle.h"
#include "board/difficulties.h"
#include "board/generated_level.h"

namespace {

using namespace sparkhollow;
namespace chrono = std::chrono;

void MakeReadyBoard(benchmark::State& state) {
  const auto set = static_cast<Difficulties>(state.range(0));
  state.SetLabel(std::string(DifficultiesName(set)));
  std::uint64_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(MakeGeneratedBoard(set, seed++));
}
BENCHMARK(MakeReadyBoard)->ArgName("set")->DenseRange(1, 13)->Unit(benchmark::kMillisecond);

// The slowest boards of an endless walk of 10,000: no board may keep the player waiting, so the
// worst one counts, in processor time so that other work on the machine does not.
void WorstBoardOfAWalk(benchmark::State& state) {
  const auto set = static_cast<Difficulties>(state.range(0));
  state.SetLabel(std::string(DifficultiesName(set)));
  constexpr int kBoards = 10000;
  std::vector<double> milliseconds(kBoards);
  for (auto _ : state) {
    GeneratedLevel level{GeneratedLevel::Kind::Endless, set, 12345};
    for (double& spent : milliseconds) {
      const std::clock_t start = std::clock();
      benchmark::DoNotOptimize(MakeGeneratedBoard(level));
      spent = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      level = level.Next();
    }
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters["p999_ms"] = milliseconds[kBoards * 999 / 1000];
  state.counters["worst_ms"] = milliseconds.back();
}
BENCHMARK(WorstBoardOfAWalk)
    ->ArgName("set")
    ->DenseRange(1, 13)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void MakeDailyBoard(benchmark::State& state, chrono::weekday weekday) {
  const chrono::local_days first{chrono::year{2027} / chrono::January / weekday[1]};
  int week = 0;
  for (auto _ : state) {
    const std::optional<Board> board =
        MakeGeneratedBoard(DailyPuzzle::LevelOf(first + chrono::weeks{week}));
    benchmark::DoNotOptimize(board);
    week = (week + 1) % 52;
  }
  state.SetLabel(std::string(DifficultiesName(DailyPuzzle::SetOf(first))));
}

BENCHMARK_CAPTURE(MakeDailyBoard, Monday, chrono::Monday)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeDailyBoard, Tuesday, chrono::Tuesday)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeDailyBoard, Wednesday, chrono::Wednesday)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeDailyBoard, Thursday, chrono::Thursday)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeDailyBoard, Friday, chrono::Friday)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeDailyBoard, Saturday, chrono::Saturday)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakeDailyBoard, Sunday, chrono::Sunday)->Unit(benchmark::kMillisecond);

}  // namespace
