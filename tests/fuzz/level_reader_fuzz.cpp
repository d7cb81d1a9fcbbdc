// libFuzzer target for the level reader: any bytes, any set, never a crash or a write outside
// the board. Build with `cmake -DSPARKHOLLOW_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++` and run
// build/<preset>/tests/fuzz/level_reader_fuzz.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/level_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sparkhollow;
  if (size == 0) return 0;
  const auto set = DifficultiesFromValue(1 + data[0] % 13).value();
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  LevelReadResult result = LevelReader::ReadText(text, "fuzz", set);
  if (result.Loaded()) {
    result.board.SetAllOuts();
    result.board.PropagatePower();
  }
  return 0;
}
