#include "board/generated_level.h"

#include <charconv>

#include "board/generator.h"
#include "board/level_id.h"
#include "board/level_reader.h"
#include "board/portable_random.h"
#include "board/scramble.h"
#include "board/turn_options.h"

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

std::uint32_t SolutionPrint(const Board& board) {
  // FNV-1a over the square count, then every square's kind and solved sides.
  std::uint32_t print = 2166136261u;
  const auto mix = [&print](std::uint32_t value) {
    print ^= value;
    print *= 16777619u;
  };
  const int size = board.GameField.Size();
  mix(static_cast<std::uint32_t>(size));
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Node* element = board.At(row, column);
      if (element == nullptr) {
        mix(0xFFu);
        continue;
      }
      const TurnOpening opening = OpeningAt(*element, board.GameFieldAngles(row, column));
      mix(static_cast<std::uint32_t>(element->Type));
      mix(static_cast<std::uint32_t>(opening.channels[0]) << 4 | opening.channels[1]);
    }
  }
  return print;
}

RecentBoards RecentBoards::Parse(std::string_view text) {
  RecentBoards recent;
  for (std::size_t at = 0; at + 8 <= text.size(); at += 8) {
    std::uint32_t print = 0;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + 8, print, 16);
    if (error != std::errc() || end != first + 8) break;
    recent.Add(print);
  }
  return recent;
}

std::string RecentBoards::ToText() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(order_.size() * 8);
  for (const std::uint32_t print : order_) {
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(print >> shift) & 0xFu];
  }
  return text;
}

void RecentBoards::Add(std::uint32_t print) {
  order_.push_back(print);
  ++counts_[print];
  if (order_.size() <= kRemembered) return;
  const auto oldest = counts_.find(order_.front());
  if (--oldest->second == 0) counts_.erase(oldest);
  order_.pop_front();
}

std::unordered_set<std::uint32_t> ShippedPrints(const std::filesystem::path& assetsRoot,
                                                Difficulties set) {
  std::unordered_set<std::uint32_t> prints;
  for (int number = 1; number <= LevelSetOf(set).levelCount; ++number) {
    LevelReadResult read = LevelReader::FillField(assetsRoot, {set, number}, Board::ForSet(set));
    if (read.Loaded()) prints.insert(SolutionPrint(read.board));
  }
  return prints;
}

GeneratedLevel NextNewBoard(const GeneratedLevel& level, const RecentBoards& recent,
                            const std::unordered_set<std::uint32_t>& avoided) {
  // A board is made in microseconds on the small boards where repeats can happen at all; on the
  // large ones the first seed is almost always new.
  constexpr int kTries = 4000;
  GeneratedLevel next = level.Next();
  for (int tries = 0; tries < kTries; ++tries, next = next.Next()) {
    const std::optional<Puzzle> puzzle = GeneratePuzzle(next.set, next.seed);
    if (!puzzle) continue;
    const std::uint32_t print = SolutionPrint(puzzle->ToBoard());
    if (!recent.Contains(print) && !avoided.contains(print)) return next;
  }
  return level.Next();
}

}  // namespace sparkhollow
