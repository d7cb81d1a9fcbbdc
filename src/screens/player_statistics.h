#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/difficulties.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace sparkhollow::screens {

// One level solved lately, as the recent plays keep it. The level's identifier is only shown,
// never read: a generated level's ("E2-123456") is as good as a shipped one's.
struct RecentPlay {
  std::string level;
  int turns = 0;
  std::optional<int> fewest;  // the proven fewest turns that solve its scramble ("-": unknown)
  int seconds = 0;            // how long the play took

  // A play that took no more turns than the proven fewest.
  bool InPar() const { return fewest && turns <= *fewest; }
  bool operator==(const RecentPlay&) const = default;
};

// What one pack's levels add up to.
struct PackStatistics {
  Pack pack = Pack::Classic;
  int solved = 0;  // levels solved, as far as each set has got
  int levels = 0;  // the pack's levels
  int inPar = 0;   // levels once solved in no more turns than the fewest
  int timed = 0;   // levels with a best time
  // The fastest of the levels' best times and their average, in seconds; nothing until a level
  // has a best time.
  std::optional<int> fastest;
  std::optional<int> average;
};

// The daily puzzle's record: the streak that stands today, the longest ever, and the days solved.
struct DailyStatistics {
  int current = 0;
  int longest = 0;
  int days = 0;
};

// Everything the statistics screen shows, read from the store at once: each pack's progress,
// levels in par and best times, the daily streaks, and the last levels solved.
struct PlayerStatistics {
  std::vector<PackStatistics> packs;  // in the order the level-set screen offers the packs
  DailyStatistics daily;
  std::vector<RecentPlay> recent;  // oldest first, at most MaxRecentPlays

  // The most recent plays the store keeps and the screen charts.
  static constexpr std::size_t MaxRecentPlays = 30;

  // Reads the store as it stands on `today`. Damaged values are put right or skipped, each with
  // a warning in `log`; nothing stored makes it fail.
  static PlayerStatistics Read(const platform::PreferenceStore& store, platform::Log& log,
                               std::chrono::local_days today);
};

// Reads the recent plays' text: one line "level turns fewest seconds" each, oldest first. A line
// that is not that (a missing or extra word, a number that is not a whole non-negative 32-bit
// one) is skipped with a warning in `log`; of more than MaxRecentPlays lines the newest are kept.
std::vector<RecentPlay> ParseRecentPlays(std::string_view text, platform::Log& log);

}  // namespace sparkhollow::screens
