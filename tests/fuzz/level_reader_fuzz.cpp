// libFuzzer target for the level reader: any bytes, any set, never a crash or a write outside
// the board; a text refused says why, and a board read writes back, as the level tool writes it,
// to a text that reads back the same. A text that is a level (by the one definition the game's
// files and the tool are held to) writes back to a level too.
// `make fuzz` builds the fuzz preset and runs it (build/fuzz/tests/fuzz/...).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/level_reader.h"
#include "board/level_validity.h"
#include "board/level_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sparkhollow;
  if (size == 0) return 0;
  const auto set = DifficultiesFromValue(1 + data[0] % 13).value();
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Board empty = Board::ForSet(set);
  const int side = empty.GameField.Size();
  const bool level = LevelValidity::Problems(text, side).empty();
  LevelReadResult result = LevelReader::ReadText(text, "fuzz", empty);
  if (!result.Loaded()) {
    if (result.error.empty() || level) std::abort();
    return 0;
  }
  result.board.SetAllOuts();
  const std::string written = LevelWriter::BoardText(result.board);
  if (level && !LevelValidity::Problems(written, side).empty()) std::abort();
  LevelReadResult again = LevelReader::ReadText(written, "fuzz written", empty);
  if (!again.Loaded()) std::abort();
  again.board.SetAllOuts();
  if (LevelWriter::BoardText(again.board) != written) std::abort();
  result.board.PropagatePower();
  return 0;
}
