/*
 * Turns level identifiers into text and paths and back: Parse splits at the first dash and reads
 * both pieces with ParseDecimal, while FilePath builds on ResourceName and ToString.
 */
#include "board/level_id.h"

#include <charconv>

namespace sparkhollow {

std::optional<int> ParseDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars would accept a leading minus, so signs are turned away here first.
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value past the int range, such as 2147483648, gives nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<LevelId> LevelId::Parse(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<int> value = ParseDecimal(text.substr(0, dash));
  const std::optional<int> number = ParseDecimal(text.substr(dash + 1));
  if (!value || !number) return std::nullopt;
  const std::optional<Difficulties> set = DifficultiesFromValue(*value);
  if (!set) return std::nullopt;
  // The number is not checked against the set's level count.
  return LevelId{*set, *number};
}

std::string LevelId::ToString() const {
  return std::to_string(static_cast<int>(set)) + "-" + std::to_string(number);
}

std::string LevelId::ResourceName() const {
  return "Levels/" + std::string(DifficultiesName(set)) + "/" + ToString();
}

std::string LevelId::FilePath() const { return ResourceName() + ".txt"; }

}  // namespace sparkhollow
