#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/difficulties.h"
#include "board/puzzle.h"

namespace sparkhollow {

// A board the game makes itself instead of reading a level file: which kind of play it belongs
// to, the set whose size, rule, points and coins it takes, and the seed it is made from. Its text
// form ("E2-1234567", "D2-20261224") stands wherever a level identifier does, and never reads as
// one: a shipped identifier starts with a digit.
struct GeneratedLevel {
  // The kind of play; the letter starts the text form, so it never changes.
  enum class Kind : char { Endless = 'E', Daily = 'D' };

  Kind kind = Kind::Endless;
  Difficulties set = Difficulties::Easy;
  std::uint64_t seed = 0;

  // Reads "<letter><set value>-<seed>" with a known kind letter, a set of the table and a decimal
  // seed that fits 64 bits. Anything else gives nothing; it never throws.
  static std::optional<GeneratedLevel> Parse(std::string_view text);

  // The text form, for example "E9-42"; it holds no space.
  std::string ToString() const;

  // The level played after this one in endless play: the same kind and set, a seed drawn from
  // this one's.
  GeneratedLevel Next() const;

  bool operator==(const GeneratedLevel&) const = default;
};

// The solution of the generated board of `set` from `seed`: one strict solution that deduction
// alone finds, the set's pack rules kept, left unsolved by the game's first scramble (the
// generator's own checks). The same set and seed give the same puzzle on every machine. Nothing
// only if every layout the seed leads to was given up.
std::optional<Puzzle> GeneratePuzzle(Difficulties set, std::uint64_t seed);

// The board the game plays for `set` and `seed`: the puzzle's board with its solution angles,
// turned to the game's own first scramble (so it never opens solved), power as that lights it.
std::optional<Board> MakeGeneratedBoard(Difficulties set, std::uint64_t seed);

// The board of a generated level, from its set and seed alone.
inline std::optional<Board> MakeGeneratedBoard(const GeneratedLevel& level) {
  return MakeGeneratedBoard(level.set, level.seed);
}

}  // namespace sparkhollow
