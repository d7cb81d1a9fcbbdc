// The costs of the board rules the game pays on every turn and at every level start.
#include <benchmark/benchmark.h>

#include <string>

#include "board/board.h"
#include "board/level_reader.h"

namespace {

using namespace sparkhollow;

constexpr std::string_view kWorkedExample =
    "sr rl rl dl 0\n"
    "0 0 0 urd hl\n"
    "0 0 0 hu 0\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n";

// A full 9 x 9 board, every square an element: a trunk down the left edge feeding one line per
// row to a house on the right edge, so one pass lights all 81 squares.
std::string FullNineByNine() {
  std::string text;
  for (int row = 0; row < 9; ++row) {
    text += row == 0 ? "srd" : row == 8 ? "ur" : "urd";
    for (int column = 1; column < 8; ++column) text += " rl";
    text += " hl\n";
  }
  return text;
}

Board Load(std::string_view text, Difficulties set) {
  Board board = LevelReader::ReadText(text, "bench", set).board;
  board.SetAllOuts();
  return board;
}

void PropagationPass(benchmark::State& state, std::string_view text, Difficulties set) {
  Board board = Load(text, set);
  for (auto _ : state) {
    board.PropagatePower();
    benchmark::DoNotOptimize(board.At(0, 1)->IsOn);
  }
  if (board.PoweredHouseCount() != board.HostCount) state.SkipWithError("not solved");
}

void BM_PassWorkedExample(benchmark::State& state) {
  PropagationPass(state, kWorkedExample, Difficulties::Easy);
}
BENCHMARK(BM_PassWorkedExample);

void BM_PassFull9x9(benchmark::State& state) {
  static const std::string text = FullNineByNine();
  PropagationPass(state, text, Difficulties::Hard);
}
BENCHMARK(BM_PassFull9x9);

void BM_PassFull9x9Wrapping(benchmark::State& state) {
  static const std::string text = FullNineByNine();
  PropagationPass(state, text, Difficulties::VeryHard);
}
BENCHMARK(BM_PassFull9x9Wrapping);

void BM_Read9x9LevelText(benchmark::State& state) {
  const std::string text = FullNineByNine();
  for (auto _ : state) {
    benchmark::DoNotOptimize(LevelReader::ReadText(text, "bench", Difficulties::Hard).Loaded());
  }
}
BENCHMARK(BM_Read9x9LevelText);

}  // namespace
