#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sparkhollow {

// What makes a level text a level: the one definition the game's reader and the level tool both
// hold a file to. A level is plain ASCII text of exactly one row of tokens per non-empty line for
// every row of the board, each row holding one known token per square, separated by single
// spaces, with at least one power station and one house.
class LevelValidity {
 public:
  // The most bytes a level file may hold: ten times the largest board written in its longest
  // tokens, so a file this long is never a level and is refused before it is read whole.
  static constexpr std::size_t MaxFileBytes = 10 * 9 * 9 * 6 + 100;

  // Every reason the text is not a level of a board with `size` rows and columns, each naming
  // the line it is on ("line 3: unknown token 'hx'"), or none when it is one. A byte that has no
  // place in a level is the only reason given, named by its value, so no reason quotes a byte
  // that is not plain text.
  static std::vector<std::string> Problems(std::string_view text, int size);

  // The reasons as one message: the first few, then how many more there are.
  static std::string Summary(const std::vector<std::string>& problems);
};

}  // namespace sparkhollow
