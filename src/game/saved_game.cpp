#include "game/saved_game.h"

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace sparkhollow::game {
namespace {

constexpr std::string_view kSaveName = "Save";
constexpr std::string_view kMixedName = "MixedAnglesSave";

// ---- Writing ----------------------------------------------------------------

// Appends a decimal integer without making a string of it.
void AppendDecimal(std::string& text, int value) {
  char digits[12];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end);
}

// Writes one text: every row's tokens joined by single spaces, each row ending in a line feed.
// `appendToken` appends the token of a square holding a node; an empty square's is "0". A save is
// written at every turn, so the tokens go straight into the text.
template <typename AppendToken>
std::string FormatRows(const Board& field, AppendToken appendToken) {
  std::string text;
  const int size = field.GameField.Size();
  text.reserve(static_cast<std::size_t>(size * size * 5 + 8));
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      if (column > 0) text += ' ';
      const Node* node = field.At(row, column);
      if (node != nullptr) {
        appendToken(text, *node, row, column);
      } else {
        text += '0';
      }
    }
    text += '\n';
  }
  return text;
}

// ---- Reading ----------------------------------------------------------------

// A decimal integer with an optional minus sign and nothing else around it.
std::optional<int> ParseDecimal(std::string_view token) {
  int value = 0;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  if (token.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Where(std::string_view name, int row, int column) {
  return std::string(name) + " row " + std::to_string(row + 1) + " column " +
         std::to_string(column + 1) + ": ";
}

// Splits the row lines of a text into tokens, Size tokens to each of the first Size pieces.
// The pieces after those are checked by the caller.
bool SplitRows(std::string_view name, const std::vector<std::string_view>& lines, int size,
               std::vector<std::vector<std::string_view>>& rows, std::string& error) {
  if (static_cast<int>(lines.size()) <= size) {
    error = std::string(name) + " has " + std::to_string(lines.size() - 1) +
            " line feeds, but the board has " + std::to_string(size) + " rows";
    return false;
  }
  rows.clear();
  for (int row = 0; row < size; ++row) {
    rows.push_back(SplitStored(lines[static_cast<std::size_t>(row)], ' '));
    const std::size_t count = rows.back().size();
    if (static_cast<int>(count) != size) {
      error = std::string(name) + " row " + std::to_string(row + 1) + " has " +
              std::to_string(count) + " tokens, but the board has " + std::to_string(size) +
              " columns";
      return false;
    }
  }
  return true;
}

// Reads the angle in token, the token as written less any "o" mark, of an element square.
bool ReadAngle(std::string_view name, int row, int column, std::string_view written,
               std::string_view token, NodeType type, int& angle, std::string& error) {
  const std::optional<int> value = ParseDecimal(token);
  if (!value) {
    error = Where(name, row, column) + Quoted(written) + " is not a decimal angle";
    return false;
  }
  if (!IsAngleOf(type, *value)) {
    error = Where(name, row, column) + "angle " + std::to_string(*value) + " is not one a " +
            std::string(NodeTypeName(type)) + " can stand at";
    return false;
  }
  angle = *value;
  return true;
}

std::optional<SavedGame> Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

bool IsAngleOf(NodeType type, int angle) {
  if (angle == -180) return type == NodeType::TLink || type == NodeType::Cross;
  return angle == 0 || angle == 90 || angle == 180 || angle == 270 || angle == -90;
}

std::vector<std::string_view> SplitStored(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string FormatSave(const Board& field, const Grid<std::uint8_t>& opened, int levelScore) {
  std::string text =
      FormatRows(field, [&opened](std::string& out, const Node& node, int row, int column) {
        AppendDecimal(out, node.Angle);
        if (opened.Contains(row, column) && opened(row, column)) out += 'o';
      });
  AppendDecimal(text, levelScore);
  return text;
}

std::string FormatMixedAngles(const Board& field, const Grid<int>& mixedAngles) {
  return FormatRows(field, [&mixedAngles](std::string& out, const Node&, int row, int column) {
    AppendDecimal(out, mixedAngles.Contains(row, column) ? mixedAngles(row, column) : 0);
  });
}

std::optional<SavedGame> ParseSave(std::string_view save, std::string_view mixed,
                                   const Board& field, std::string* error) {
  const int size = field.GameField.Size();
  std::string message;

  // Both texts must hold exactly the board's rows: the state text ends with the score after
  // the last line feed, the scramble text with the last line feed itself.
  const std::vector<std::string_view> saveLines = SplitStored(save, '\n');
  std::vector<std::vector<std::string_view>> saveRows;
  if (!SplitRows(kSaveName, saveLines, size, saveRows, message)) return Fail(error, message);
  if (static_cast<int>(saveLines.size()) > size + 1) {
    return Fail(error, std::string(kSaveName) + " has " + std::to_string(saveLines.size() - 1) +
                           " line feeds, but the board has " + std::to_string(size) + " rows");
  }
  const std::vector<std::string_view> mixedLines = SplitStored(mixed, '\n');
  std::vector<std::vector<std::string_view>> mixedRows;
  if (!SplitRows(kMixedName, mixedLines, size, mixedRows, message)) return Fail(error, message);
  if (static_cast<int>(mixedLines.size()) > size + 1 || !mixedLines.back().empty()) {
    return Fail(error, std::string(kMixedName) + " holds text after the line feed of row " +
                           std::to_string(size));
  }

  SavedGame game;
  game.angles.Reset(size);
  game.opened.Reset(size);
  game.mixedAngles.Reset(size);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      // The tokens of empty squares carry nothing the board needs.
      if (field.At(row, column) == nullptr) continue;
      const auto index = static_cast<std::size_t>(column);
      const std::string_view written = saveRows[static_cast<std::size_t>(row)][index];
      std::string_view token = written;
      if (!token.empty() && token.back() == 'o') {
        game.opened(row, column) = 1;
        token.remove_suffix(1);
      }
      if (token.find('o') != std::string_view::npos) {
        return Fail(error, Where(kSaveName, row, column) + Quoted(written) +
                               " has an \"o\" that is not its last letter");
      }
      const std::string_view mixedToken = mixedRows[static_cast<std::size_t>(row)][index];
      const NodeType type = field.At(row, column)->Type;
      if (!ReadAngle(kSaveName, row, column, written, token, type, game.angles(row, column),
                     message) ||
          !ReadAngle(kMixedName, row, column, mixedToken, mixedToken, type,
                     game.mixedAngles(row, column), message)) {
        return Fail(error, message);
      }
    }
  }

  const std::string_view scoreText = saveLines.back();
  const std::optional<int> score = ParseDecimal(scoreText);
  if (!score || *score < 0) {
    return Fail(error, std::string(kSaveName) + " score " + Quoted(scoreText) +
                           " is not a decimal number of 0 or more");
  }
  game.levelScore = *score;
  return game;
}

}  // namespace sparkhollow::game
