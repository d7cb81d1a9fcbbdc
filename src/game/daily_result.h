#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "board/generated_level.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "services/services.h"

namespace sparkhollow::game {

// What solving a daily puzzle gave: its day counted among the solved days, the streak it makes,
// and the text the player may share, which names the day, the time and the turns but nothing of
// the board.
struct DailyResult {
  std::chrono::local_days day{};  // the day the puzzle belongs to (not the day it was solved)
  bool counted = false;           // the day was not counted as solved before
  int streak = 0;                 // the days in a row solved, as they stand today
  int longest = 0;                // the most days in a row ever solved

  // Counts `day` as solved in `Keys::DailySolved`. A puzzle of an earlier day (a game started
  // before midnight) counts for its own day; the streak is the one that stands on `today`.
  static DailyResult Record(platform::PreferenceStore& store, platform::Log& log,
                            std::chrono::local_days day, std::chrono::local_days today);
};

// The share text in the player's language: "Sparkhollow daily 2026-12-24: solved in 3:12, 14
// turns (fewest 11)", the streak after it when it is longer than a day.
std::string DailyShareText(const services::Services& services, std::chrono::local_days day,
                           int seconds, int turns, std::optional<int> fewest, int streak);

// The daily puzzle of an earlier day whose game is still in progress (started before midnight,
// or days ago): it can still be finished, and counts for its own day. Nothing when there is none.
std::optional<GeneratedLevel> EarlierDailyInProgress(const platform::PreferenceStore& store,
                                                     std::chrono::local_days today);

// Points the journey at a daily puzzle and returns the scene that plays it.
std::string OpenDailyPuzzle(services::Services& services, const GeneratedLevel& daily);

}  // namespace sparkhollow::game
