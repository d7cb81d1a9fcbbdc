/*
 * Turns a table of level numbers and turn counts into text and back, and looks up one level's
 * count in the file beside its level. The lookup reads and parses the whole file on each call and
 * keeps nothing between calls. Apart from that, it works out the angles a level opens in, by the
 * seeded scramble or from the board as it stands.
 */
#include "board/shipped_fewest.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "board/portable_random.h"
#include "board/scramble.h"

namespace sparkhollow {
namespace {

// One whole number that is not negative, alone in `word`.
bool ReadCount(std::string_view word, int& value) {
  // from_chars takes no leading space or plus sign and stops at the first character that is not a
  // digit, so the end test refuses "12x". A number too large for int comes back as an error.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && value >= 0;
}

}  // namespace

FewestTableRead ParseFewestTable(std::string_view text) {
  FewestTableRead read;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t space = line.find(' ');
    int level = 0;
    int turns = 0;
    const std::string where = "line " + std::to_string(lineNumber);
    // Only the first space splits the line: "7  12" with two spaces leaves " 12" as the second
    // word, which ReadCount refuses.
    if (space == std::string_view::npos || !ReadCount(line.substr(0, space), level) ||
        !ReadCount(line.substr(space + 1), turns)) {
      read.error = where + ": not a level number and its turns";
      return read;
    }
    if (!read.table.emplace(level, turns).second) {
      read.error = where + ": level " + std::to_string(level) + " is listed twice";
      return read;
    }
  }
  return read;
}

std::string FewestTableText(const FewestTable& table) {
  std::string text =
      "# The fewest turns that light every house from the position each level first opens in\n";
  for (const auto& [level, turns] : table)
    text += std::to_string(level) + " " + std::to_string(turns) + "\n";
  return text;
}

std::optional<int> ShippedFewest(const std::filesystem::path& assetsRoot, const LevelId& id) {
  std::ifstream file(
      assetsRoot / std::filesystem::path(id.FilePath()).parent_path() / kFewestFileName,
      std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  const FewestTableRead read = ParseFewestTable(text.str());
  const auto found = read.table.find(id.number);
  // A refused read keeps the levels parsed before the bad line, so finding the level is not
  // enough.
  if (!read.Read() || found == read.table.end()) return std::nullopt;
  return found->second;
}

Grid<int> FirstScramble(Board board, bool scrambled) {
  if (scrambled) {
    PortableRandom random(1);
    ScrambleUntilDark(board, random);
    return board.GameFieldMixedAngles;
  }
  Grid<int> angles(board.GameField.Size());
  for (int row = 0; row < angles.Size(); ++row) {
    for (int column = 0; column < angles.Size(); ++column) {
      if (const Node* node = board.At(row, column)) angles(row, column) = node->Angle;
    }
  }
  return angles;
}

}  // namespace sparkhollow
