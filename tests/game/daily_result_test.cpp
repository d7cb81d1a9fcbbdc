// What a solved daily puzzle counts and what its shared result says.
#include "game/daily_result.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "board/calendar.h"
#include "board_fixture.h"
#include "platform/memory_preference_store.h"
#include "services/localizations.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

namespace chrono = std::chrono;

using testing::Day;

TEST(DailyResultTest, APuzzleCountsForItsOwnDayAndTheStreakStandsOnToday) {
  const struct {
    const char* stored;
    const char* day;    // the puzzle's
    const char* today;  // when it is solved
    bool counted;
    int streak;
    int longest;
    const char* after;
  } cases[] = {
      // The first day ever.
      {"", "2026-12-24", "2026-12-24", true, 1, 1, "2026-12-24"},
      // The day after yesterday's: the streak grows.
      {"2026-12-22 2026-12-23", "2026-12-24", "2026-12-24", true, 3, 3,
       "2026-12-22 2026-12-23 2026-12-24"},
      // Yesterday's puzzle finished after midnight counts for yesterday, and the streak that
      // reaches yesterday stands today.
      {"2026-12-22", "2026-12-23", "2026-12-24", true, 2, 2, "2026-12-22 2026-12-23"},
      // A missed day breaks the streak; the longest stays.
      {"2026-12-19 2026-12-20 2026-12-21", "2026-12-24", "2026-12-24", true, 1, 3,
       "2026-12-19 2026-12-20 2026-12-21 2026-12-24"},
      // A puzzle solved twice counts once.
      {"2026-12-23 2026-12-24", "2026-12-24", "2026-12-24", false, 2, 2, "2026-12-23 2026-12-24"},
      // A damaged record keeps its dates and drops the rest.
      {"2026-12-23 junk", "2026-12-24", "2026-12-24", true, 2, 2, "2026-12-23 2026-12-24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.day + " on " + c.today);
    platform::MemoryPreferenceStore store;
    platform::MemoryLog log;
    if (*c.stored != '\0') store.SetString(state::Keys::DailySolved.name, c.stored);
    const DailyResult result = DailyResult::Record(store, log, Day(c.day), Day(c.today));
    EXPECT_EQ(result.day, Day(c.day));
    EXPECT_EQ(result.counted, c.counted);
    EXPECT_EQ(result.streak, c.streak);
    EXPECT_EQ(result.longest, c.longest);
    EXPECT_EQ(store.GetString(state::Keys::DailySolved.name), c.after);
  }
}

TEST(DailyResultTest, TheSharedResultNamesTheDayTheTimeAndTheTurnsInEveryLanguage) {
  const struct {
    const char* language;
    int seconds, turns, fewest, streak;
    const char* text;
  } cases[] = {
      {"English", 192, 14, 11, 1,
       "Sparkhollow daily 2026-12-24: solved in 3:12, 14 turns (fewest 11)"},
      {"English", 3725, 40, 31, 5,
       "Sparkhollow daily 2026-12-24: solved in 1:02:05, 40 turns (fewest 31), 5-day streak"},
      {"Spanish", 59, 9, 9, 2,
       "Sparkhollow, reto diario 2026-12-24: resuelto en 0:59, 9 giros (mínimo 9), racha de 2 "
       "días"},
      {"Russian", 192, 14, 11, 3,
       "Sparkhollow, задача дня 2026-12-24: решено за 3:12, поворотов: 14 (минимум 11), дней "
       "подряд: 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    platform::MemoryLog log;
    services::Localizations localizations(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / services::Localizations::Folder, c.language,
        log, 5, "https://example.org");
    services::LocalizedTexts texts(localizations, log);
    services::Services services;
    services.texts = &texts;
    EXPECT_EQ(DailyShareText(services, Day("2026-12-24"), c.seconds, c.turns, c.fewest, c.streak),
              c.text);
  }
}

}  // namespace
}  // namespace sparkhollow::game
