/*
 * Derives the day's set and seed from the date by plain arithmetic, with no stored state. LevelOf
 * and Make both go through SetOf and SeedOf, so the saved identifier and the generated board agree
 * on the day.
 */
#include "board/daily_puzzle.h"

#include <array>
#include <optional>

namespace sparkhollow {
namespace {

namespace chrono = std::chrono;
using enum Difficulties;

// The week's sets by weekday, Sunday first (as chrono counts them).
constexpr std::array<Difficulties, 7> kWeek = {HardInvis,    Normal, NormalHard, NormalInvis,
                                               NormalGreedy, Hard,   VeryHard};

}  // namespace

Difficulties DailyPuzzle::SetOf(chrono::local_days day) {
  // c_encoding counts Sunday as 0 and Saturday as 6, which matches the table's order and stays
  // within its seven entries.
  return kWeek[chrono::weekday{day}.c_encoding()];
}

std::uint64_t DailyPuzzle::SeedOf(chrono::local_days day) {
  const chrono::year_month_day date{day};
  // For 24 December 2026: 20260000 + 1200 + 24 = 20261224.
  return static_cast<std::uint64_t>(static_cast<int>(date.year())) * 10000u +
         static_cast<unsigned>(date.month()) * 100u + static_cast<unsigned>(date.day());
}

std::optional<chrono::local_days> DailyPuzzle::DayOf(std::uint64_t seed) {
  // Limits the year to four digits, which also keeps the cast to int below in range. The division
  // then undoes SeedOf, and ok() drops numbers such as 20260230.
  if (seed < 10000101u || seed > 99991231u) return std::nullopt;
  const chrono::year_month_day date{chrono::year{static_cast<int>(seed / 10000u)},
                                    chrono::month{static_cast<unsigned>(seed / 100u % 100u)},
                                    chrono::day{static_cast<unsigned>(seed % 100u)}};
  if (!date.ok()) return std::nullopt;
  return chrono::local_days{date};
}

GeneratedLevel DailyPuzzle::LevelOf(chrono::local_days day) {
  return {GeneratedLevel::Kind::Daily, SetOf(day), SeedOf(day)};
}

std::optional<Puzzle> DailyPuzzle::Make(chrono::local_days day) {
  return GeneratePuzzle(SetOf(day), SeedOf(day));
}

}  // namespace sparkhollow
