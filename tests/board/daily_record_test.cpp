/*
 * Checks how days are read, written and kept as the record of solved daily puzzles. Dates pass
 * through the calendar's strict parser, and a record is built from a text of days or by marking
 * one at a time. Both streaks are then worked out from that set of days, the current one also from
 * the day given as today.
 */
#include "board/daily_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "board/calendar.h"
#include "board_fixture.h"

namespace sparkhollow {
namespace {

namespace chrono = std::chrono;

using testing::Day;

TEST(CalendarTest, DatesReadOnlyAsTheGameWritesThem) {
  EXPECT_EQ(FormatDate(Day("2026-12-24")), "2026-12-24");
  EXPECT_EQ(FormatDateTime(Day("2024-02-29") + chrono::hours{23} + chrono::seconds{59}),
            "2024-02-29T23:00:59");
  EXPECT_TRUE(ParseDate("2026-12-24T10:00:00"));  // the date of a date and time
  // Day and month need two digits each, and a well-formed date must also exist: 2025 has no 29
  // February.
  for (const char* bad : {"", "2026-12", "2026-1-05", "2026-13-01", "2025-02-29", "2026/12/24",
                          "2026-12-24x", " 2026-12-24", "abcd-ef-gh"}) {
    EXPECT_FALSE(ParseDate(bad)) << bad;
  }
  EXPECT_EQ(ParseDateTime("2026-12-24T23:59:59"),
            Day("2026-12-24") + chrono::hours{23} + chrono::minutes{59} + chrono::seconds{59});
  for (const char* bad : {"2026-12-24", "2026-12-24T24:00:00", "2026-12-24T10:60:00",
                          "2026-12-24T10:00:0x", "2026-12-24 10:00:00"}) {
    EXPECT_FALSE(ParseDateTime(bad)) << bad;
  }
}

TEST(CalendarTest, DurationsShowMinutesAndTwoDigitSecondsAndHoursOnlyWhenThereAreAny) {
  // Minutes take a leading zero only behind an hour: 3723 seconds are 3600 + 2 * 60 + 3, shown as
  // 1:02:03, while 102 show as 1:42. A negative time shows as zero.
  const std::pair<int, const char*> cases[] = {
      {0, "0:00"},     {7, "0:07"},       {60, "1:00"},      {102, "1:42"},
      {3599, "59:59"}, {3600, "1:00:00"}, {3723, "1:02:03"}, {-4, "0:00"}};
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(FormatDuration(seconds), shown) << seconds;
}

TEST(DailyRecordTest, TextKeepsEachDayOnceInOrderAndSkipsWhatIsNoDate) {
  // Starting from -1 shows that Parse writes the count itself.
  int skipped = -1;
  const DailyRecord record =
      DailyRecord::Parse("2026-12-24 2026-12-20  junk 2026-12-24 2026-02-30 2026-12-22", &skipped);
  EXPECT_EQ(record.Text(), "2026-12-20 2026-12-22 2026-12-24");
  // The two are "junk" and 30 February; the repeated 24 December is dropped without being counted,
  // and the double space adds nothing.
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(DailyRecord::Parse("").Text(), "");

  DailyRecord marked = record;
  EXPECT_TRUE(marked.MarkSolved(Day("2026-12-21")));
  // Marking a day again reports false and leaves the record as it was.
  EXPECT_FALSE(marked.MarkSolved(Day("2026-12-21")));
  EXPECT_EQ(marked.Text(), "2026-12-20 2026-12-21 2026-12-22 2026-12-24");
  EXPECT_TRUE(marked.Solved(Day("2026-12-21")));
  EXPECT_FALSE(marked.Solved(Day("2026-12-23")));
}

TEST(DailyRecordTest, StreaksAcrossMissedDaysMonthsAndYears) {
  struct Case {
    const char* days;
    const char* today;
    // Counted back from today, or from yesterday while today is unsolved; the longest streak needs
    // no today. With the 18th to 20th and the 23rd to 24th solved, the 24th gives 2 and 3.
    int current;
    int longest;
  };
  const std::vector<Case> cases = {
      {"", "2026-12-24", 0, 0},
      {"2026-12-24", "2026-12-24", 1, 1},
      // Today's puzzle still waits: the streak up to yesterday stands.
      {"2026-12-22 2026-12-23", "2026-12-24", 2, 2},
      {"2026-12-22 2026-12-23 2026-12-24", "2026-12-24", 3, 3},
      // A missed day ends it.
      {"2026-12-21 2026-12-22", "2026-12-24", 0, 2},
      {"2026-12-18 2026-12-19 2026-12-20 2026-12-23 2026-12-24", "2026-12-24", 2, 3},
      // Over the end of a month, a leap day and a year.
      {"2024-02-28 2024-02-29 2024-03-01", "2024-03-01", 3, 3},
      {"2026-12-31 2027-01-01", "2027-01-02", 2, 2},
      // A solved day after today (the clock moved back) does not count towards today's streak.
      {"2026-12-23 2026-12-25", "2026-12-24", 1, 1},
  };
  for (const Case& c : cases) {
    const DailyRecord record = DailyRecord::Parse(c.days);
    EXPECT_EQ(record.CurrentStreak(Day(c.today)), c.current) << c.days << " on " << c.today;
    EXPECT_EQ(record.LongestStreak(), c.longest) << c.days;
  }
}

}  // namespace
}  // namespace sparkhollow
