// libFuzzer target for the level reader: any bytes, any set, never a crash or a write outside
// the board; a text refused says why, and a board read writes back to a text read the same way.
// `make fuzz` builds the fuzz preset and runs it (build/fuzz/tests/fuzz/...).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/level_reader.h"
#include "board/level_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sparkhollow;
  if (size == 0) return 0;
  const auto set = DifficultiesFromValue(1 + data[0] % 13).value();
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  LevelReadResult result = LevelReader::ReadText(text, "fuzz", set);
  if (!result.Loaded()) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  result.board.SetAllOuts();
  // A board read writes back, as the level tool writes it, to a text that reads back the same.
  const std::string written = LevelWriter::BoardText(result.board);
  LevelReadResult again = LevelReader::ReadText(written, "fuzz written", set);
  if (!again.Loaded()) std::abort();
  again.board.SetAllOuts();
  if (LevelWriter::BoardText(again.board) != written) std::abort();
  result.board.PropagatePower();
  return 0;
}
