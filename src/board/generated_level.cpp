#include "board/generated_level.h"

#include <charconv>

#include "board/generator.h"
#include "board/portable_random.h"
#include "board/scramble.h"

namespace sparkhollow {
namespace {

// SplitMix64: spreads neighbouring seeds over unrelated generators.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// How many layouts a seed leads to before the board is given up; the generator already retries
// many times within one, so a second is rare.
constexpr int kRetries = 32;

bool AllDigits(std::string_view part, std::size_t most) {
  if (part.empty() || part.size() > most) return false;
  for (const char c : part) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<GeneratedLevel> GeneratedLevel::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  GeneratedLevel level;
  if (text[0] == static_cast<char>(Kind::Endless)) {
    level.kind = Kind::Endless;
  } else if (text[0] == static_cast<char>(Kind::Daily)) {
    level.kind = Kind::Daily;
  } else {
    return std::nullopt;
  }
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view setText = text.substr(1, dash - 1);
  const std::string_view seedText = text.substr(dash + 1);
  if (!AllDigits(setText, 2) || !AllDigits(seedText, 20)) return std::nullopt;
  int value = 0;
  std::from_chars(setText.data(), setText.data() + setText.size(), value);
  const std::optional<Difficulties> set = DifficultiesFromValue(value);
  if (!set) return std::nullopt;
  level.set = *set;
  const char* last = seedText.data() + seedText.size();
  const auto [end, error] = std::from_chars(seedText.data(), last, level.seed);
  if (error != std::errc() || end != last) return std::nullopt;
  return level;
}

std::string GeneratedLevel::ToString() const {
  return std::string(1, static_cast<char>(kind)) + std::to_string(static_cast<int>(set)) + "-" +
         std::to_string(seed);
}

GeneratedLevel GeneratedLevel::Next() const {
  // Kept below 10^15, so the text form stays short enough to read in a log.
  return {kind, set, Mix(seed ^ 0x5EEDULL) % 1'000'000'000'000'000ULL};
}

std::optional<Puzzle> GeneratePuzzle(Difficulties set, std::uint64_t seed) {
  // Where in its set's progress the board stands comes from the seed too, so endless play walks
  // the whole range of the set's recipes, from its first level's to its last's.
  const std::uint64_t mixed = Mix(seed * 31 + static_cast<std::uint64_t>(set));
  const double t = static_cast<double>(mixed % 1001) / 1000.0;
  const Recipe recipe = RecipeFor(set, t);
  for (int retry = 0; retry < kRetries; ++retry) {
    PortableRandom random(Mix(mixed + static_cast<std::uint64_t>(retry)));
    if (std::optional<Puzzle> puzzle = Generator::Generate(set, recipe, random)) return puzzle;
  }
  return std::nullopt;
}

std::optional<Board> MakeGeneratedBoard(Difficulties set, std::uint64_t seed) {
  const std::optional<Puzzle> puzzle = GeneratePuzzle(set, seed);
  if (!puzzle) return std::nullopt;
  Board board = puzzle->ToBoard();
  // The game's own first scramble: seeded with 1, drawn again while it lights every house.
  PortableRandom first;
  ScrambleUntilDark(board, first);
  return board;
}

}  // namespace sparkhollow
