/*
 * Finds what is wrong with a level text in two stages. A scan over the bytes comes first and
 * returns at the first one that cannot belong; only a text that passes it is split into tokens.
 * The second stage gathers its complaints in one list, from layout through rows and tokens to
 * missing pieces, and an empty list means a valid level. Summary shortens such a list to one
 * message.
 */
#include "board/level_validity.h"

#include "board/level_reader.h"

namespace sparkhollow {
namespace {

std::string Where(int line) { return "line " + std::to_string(line) + ": "; }

// High digit first: 0xE9 picks kDigits[14] and kDigits[9], giving "0xE9".
std::string Hex(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xf];
}

// Why a byte has no place in a level, or nothing for the bytes tokens and spaces are made of.
std::string StrayByte(unsigned char byte) {
  if (byte == ' ' || (byte > ' ' && byte < 0x7f)) return {};
  if (byte == '\t') return "a tab (tokens are separated by single spaces)";
  if (byte == 0) return "a NUL byte";
  if (byte < ' ' || byte == 0x7f) return "the control byte " + Hex(byte);
  return "the byte " + Hex(byte) + ", which is not plain ASCII text";
}

}  // namespace

std::vector<std::string> LevelValidity::Problems(std::string_view text, int size) {
  const std::vector<LevelTextLine> lines = LevelReader::SplitLines(text);
  // A stray byte is named alone: the tokens around it are not worth reading.
  for (const LevelTextLine& line : lines) {
    for (std::size_t column = 0; column < line.text.size(); ++column) {
      const std::string stray = StrayByte(static_cast<unsigned char>(line.text[column]));
      if (!stray.empty()) {
        // The index starts at 0, the reported character at 1.
        return {Where(line.number) + "character " + std::to_string(column + 1) + " is " + stray};
      }
    }
  }

  std::vector<std::string> problems;
  if (std::string layout = LevelReader::LayoutError(text, size, ""); !layout.empty()) {
    problems.push_back(std::move(layout));
  }
  int rows = 0;
  int stations = 0;
  int houses = 0;
  for (const LevelTextLine& line : lines) {
    if (line.text.empty()) continue;
    ++rows;
    const std::vector<std::string_view> tokens = LevelReader::SplitTokens(line.text);
    for (const std::string_view token : tokens) {
      // token[0] below needs at least one character; an empty token still counts towards the row's
      // length.
      if (token.empty()) continue;
      // Only known tokens reach the counts below, so a level whose one house is misspelt is also
      // reported as having no house.
      if (!LevelReader::IsKnownToken(token)) {
        problems.push_back(Where(line.number) + "unknown token '" + std::string(token) + "'");
      } else if (token[0] == 's') {
        ++stations;
      } else if (token[0] == 'h' || token[0] == 'H') {
        ++houses;
      }
    }
    // A short row would leave its last squares empty without a word.
    if (rows <= size && static_cast<int>(tokens.size()) < size) {
      problems.push_back(Where(line.number) + std::to_string(tokens.size()) +
                         " tokens, but a row of this board holds " + std::to_string(size));
    }
  }
  if (rows < size) {
    problems.push_back(std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                       ", but the board has " + std::to_string(size));
  }
  if (stations == 0) problems.push_back("no power station");
  if (houses == 0) problems.push_back("no house to light");
  return problems;
}

std::string LevelValidity::Summary(const std::vector<std::string>& problems) {
  constexpr std::size_t kShown = 3;
  std::string summary;
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
    summary += (i == 0 ? "" : "; ") + problems[i];
  }
  // Five problems give the first three, then " (and 2 more)"; an empty list gives an empty string.
  if (problems.size() > kShown) {
    summary += " (and " + std::to_string(problems.size() - kShown) + " more)";
  }
  return summary;
}

}  // namespace sparkhollow
