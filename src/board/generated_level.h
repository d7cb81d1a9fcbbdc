#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

// A fingerprint of a board's solution: the kind of every square and the sides it opens solved.
// Equal levels give equal prints, whatever angles the same look is written with.
std::uint32_t SolutionPrint(const Board& board);

// The solutions a set's endless walk showed last (at most kRemembered, oldest first), so that the
// walk shows none of them again; kept in the store as text, eight hex digits a board.
class RecentBoards {
 public:
  static constexpr std::size_t kRemembered = 10000;

  // Reads the text back; anything that is not a print ends it (a damaged tail is forgotten).
  static RecentBoards Parse(std::string_view text);
  std::string ToText() const;

  // Remembers one more board, forgetting the oldest beyond kRemembered.
  void Add(std::uint32_t print);
  bool Contains(std::uint32_t print) const { return counts_.contains(print); }
  std::size_t Size() const { return order_.size(); }

 private:
  std::deque<std::uint32_t> order_;
  std::unordered_map<std::uint32_t, int> counts_;
};

// The prints of the shipped levels of `set` below the assets folder (those that can be read).
std::unordered_set<std::uint32_t> ShippedPrints(const std::filesystem::path& assetsRoot,
                                                Difficulties set);

// The level after `level` in its endless walk: the first of the seeds Next() leads to whose board
// is neither among `recent` nor among `avoided` (the set's shipped levels), so a walk never shows
// a board twice within RecentBoards::kRemembered boards. Boards that cannot be made are passed
// over too; after many seeds it takes the next one whatever it shows.
GeneratedLevel NextNewBoard(const GeneratedLevel& level, const RecentBoards& recent,
                            const std::unordered_set<std::uint32_t>& avoided);

}  // namespace sparkhollow
