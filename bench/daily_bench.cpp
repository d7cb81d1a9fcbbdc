// The cost of making the day's board as the game plays it (made, checked and scrambled), the work
// the daily puzzle does when it opens: one figure
// per weekday, since the week sets the board's size and rule. Each run goes through a year of
// that weekday, so one lucky date does not stand for the rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "board/daily_puzzle.h"

namespace {

using namespace sparkhollow;
namespace chrono = std::chrono;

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
