/*
 * Keeps the solved daily puzzles in the preference store and writes the text a player shares.
 * Record reads the stored days, adds one and reports the streaks. EarlierDailyInProgress looks in
 * the store for an unfinished daily of a past day, and OpenDailyPuzzle makes a daily the journey's
 * level.
 */
#include "game/daily_result.h"

#include <algorithm>
#include <cstdio>

#include "board/calendar.h"
#include "board/daily_puzzle.h"
#include "board/daily_record.h"
#include "services/localizations.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {

using services::WithValue;

DailyResult DailyResult::Record(platform::PreferenceStore& store, platform::Log& log,
                                std::chrono::local_days day, std::chrono::local_days today) {
  int skipped = 0;
  DailyRecord record =
      DailyRecord::Parse(state::Get(store, state::Keys::DailySolved, log), &skipped);
  if (skipped > 0) {
    log.Warning("The solved daily puzzles held " + std::to_string(skipped) +
                " words that are no dates; they are dropped");
  }
  DailyResult result;
  result.day = day;
  result.counted = record.MarkSolved(day);
  // Written only when the stored text has to change: a day was added or unreadable words were
  // dropped. Solving the same day twice leaves the store alone.
  if (result.counted || skipped > 0) state::Set(store, state::Keys::DailySolved, record.Text());
  result.streak = record.CurrentStreak(today);
  result.longest = record.LongestStreak();
  return result;
}

std::optional<GeneratedLevel> EarlierDailyInProgress(const platform::PreferenceStore& store,
                                                     std::chrono::local_days today) {
  const std::string stem = state::Keys::GeneratedStem(true, "");
  const std::optional<GeneratedLevel> saved =
      GeneratedLevel::Parse(store.GetString(state::Keys::SaveLevel(stem).name));
  // A saved level name is not enough: the set's save must be stored too, or there is no game to go
  // on with.
  if (!saved || saved->kind != GeneratedLevel::Kind::Daily ||
      !store.HasKey(state::Keys::SetSave(stem).name)) {
    return std::nullopt;
  }
  const std::optional<std::chrono::local_days> day = DailyPuzzle::DayOf(saved->seed);
  // Only the day's own board: a text edited into another set or a day to come is not offered.
  if (!day || *day >= today || DailyPuzzle::LevelOf(*day) != *saved) return std::nullopt;
  return saved;
}

std::string OpenDailyPuzzle(services::Services& services, const GeneratedLevel& daily) {
  // The level travels as text, which DailyCompletion::Start parses back when the scene opens.
  services.journey.level = daily.ToString();
  return "game";
}

std::string DailyShareText(const services::Services& services, std::chrono::local_days day,
                           int seconds, int turns, std::optional<int> fewest, int streak) {
  // Without a known fewest count another text is chosen, and the "fewest" value below is not
  // filled in.
  std::string text = services.Text(fewest ? "dailyShare" : "dailyShareNoFewest");
  text = WithValue(std::move(text), "date", FormatDate(day));
  text = WithValue(std::move(text), "time", FormatDuration(seconds));
  text = WithValue(std::move(text), "turns", std::to_string(turns));
  if (fewest) text = WithValue(std::move(text), "fewest", std::to_string(*fewest));
  if (streak > 1)
    text += WithValue(services.Text("dailyShareStreak"), "streak", std::to_string(streak));
  return text;
}

}  // namespace sparkhollow::game
