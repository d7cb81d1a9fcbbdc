// libFuzzer target for the saved-game reader: any pair of texts against a small board, never a
// crash or a read outside the grids, and every text it accepts writes back to an accepted text.
// `make fuzz` builds the fuzz preset and runs it (build/fuzz/tests/fuzz/...).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "board/level_reader.h"
#include "game/saved_game.h"

namespace {

// A 4 x 4 board with empty squares between its elements, so both kinds of token are exercised.
constexpr std::string_view kBoard =
    "0 sr rl 0\n"
    "rl 0 dl 0\n"
    "0 0 0 hu\n"
    "hr 0 0 ud\n";

const sparkhollow::Board& FuzzBoard() {
  using namespace sparkhollow;
  // Read once for the whole run: the fuzzer calls the target millions of times.
  static const LevelReadResult read =
      LevelReader::ReadText(kBoard, "fuzz board", Difficulties::Kids);
  if (!read.Loaded()) std::abort();
  return read.board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sparkhollow;
  Board field = FuzzBoard();
  // The first zero byte separates the "Save" text from the "MixedAnglesSave" text.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view save = input.substr(0, split);
  const std::string_view mixed =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  std::string error;
  const std::optional<game::SavedGame> game = game::ParseSave(save, mixed, field, &error);
  if (!game) {
    if (error.empty()) std::abort();
    return 0;
  }
  // What was accepted must survive being stored again.
  const Grid<int>& angles = game->angles;
  for (int row = 0; row < field.Size; ++row) {
    for (int column = 0; column < field.Size; ++column) {
      if (Node* node = field.At(row, column)) node->Angle = angles(row, column);
    }
  }
  const std::string savedAgain = game::FormatSave(field, game->opened, game->levelScore);
  const std::string mixedAgain = game::FormatMixedAngles(field, game->mixedAngles);
  if (!game::ParseSave(savedAgain, mixedAgain, field, nullptr)) std::abort();
  return 0;
}
