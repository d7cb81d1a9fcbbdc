// What one ready endless board costs the maker's thread: the generator's board for a seed, its
// checks, and the game's first scramble, for every set. Each iteration makes a different seed's
// board, so easy and hard recipes of the set both count.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "board/difficulties.h"
#include "board/generated_level.h"

namespace {

using namespace sparkhollow;

void MakeReadyBoard(benchmark::State& state) {
  const auto set = static_cast<Difficulties>(state.range(0));
  state.SetLabel(std::string(DifficultiesName(set)));
  std::uint64_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(MakeGeneratedBoard(set, seed++));
}
BENCHMARK(MakeReadyBoard)->ArgName("set")->DenseRange(1, 13)->Unit(benchmark::kMillisecond);

}  // namespace
