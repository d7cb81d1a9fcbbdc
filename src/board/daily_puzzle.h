#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "board/difficulties.h"
#include "board/generated_level.h"
#include "board/puzzle.h"

namespace sparkhollow {

// The daily puzzle: one board a day, made from the date alone, so every player gets the same
// board on the same date without asking anyone.
//
// The week sets the board's size and rule: Monday a 7x7 Classic board, Tuesday a 7x7 No borders,
// Wednesday a 7x7 Invisible, Thursday a 7x7 Greedy, Friday a 9x9 Classic, Saturday a 9x9 No
// borders and Sunday a 9x9 Invisible, the week growing harder towards its end. The seed is the
// date written as the number YYYYMMDD: it reads back as the date the puzzle belongs to, and the
// generated board mixes it through the portable generator, so the board is the same on every
// machine.
struct DailyPuzzle {
  // The set whose size, rule, score and coins the day's board plays by.
  static Difficulties SetOf(std::chrono::local_days day);

  // The day's seed, YYYYMMDD.
  static std::uint64_t SeedOf(std::chrono::local_days day);

  // The day a seed stands for; nothing for a number that is no date.
  static std::optional<std::chrono::local_days> DayOf(std::uint64_t seed);

  // The day's generated level, whose text form ("D11-20261224") the game plays and saves.
  static GeneratedLevel LevelOf(std::chrono::local_days day);

  // The day's board: its solution, with exactly one strict solution that deduction finds, as
  // every shipped level has (see GeneratePuzzle).
  static std::optional<Puzzle> Make(std::chrono::local_days day);
};

}  // namespace sparkhollow
