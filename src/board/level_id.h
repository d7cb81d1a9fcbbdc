#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/difficulties.h"

namespace sparkhollow {

// A level identifier: the set's value, "-" and the level number, for example "8-42".
struct LevelId {
  Difficulties set = Difficulties::Easy;
  int number = 1;  // 1 to the set's level count; 0 only for the tutorial board

  // Reads "value-number" where both pieces are decimal digits and the value names a set.
  // Anything else gives nothing; it never throws.
  static std::optional<LevelId> Parse(std::string_view text);

  // The identifier text, for example "2-15".
  std::string ToString() const;

  // The level's resource name, for example "Levels/Normal/2-15".
  std::string ResourceName() const;

  // The level file's path below the assets folder, for example "Levels/Normal/2-15.txt".
  std::string FilePath() const;

  bool operator==(const LevelId&) const = default;
};

// Parses a whole text of decimal digits into a non-negative 32-bit value; nothing otherwise.
std::optional<int> ParseDecimal(std::string_view text);

}  // namespace sparkhollow
