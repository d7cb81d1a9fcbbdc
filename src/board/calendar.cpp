/*
 * Turns local dates, times and play lengths into fixed-width text and reads the dates and times
 * back. The readers take digits at fixed positions, so a missing leading zero makes a text
 * unreadable. ParseDateTime builds on ParseDate, which has by then checked the date and the T
 * after it.
 */
#include "board/calendar.h"

#include <algorithm>
#include <cstdio>

namespace sparkhollow {

namespace chrono = std::chrono;

namespace {

// Reads exactly `digits` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
  // Checked before any character is read, so a text that is too short gives nothing instead of a
  // read past its end.
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string FormatDate(chrono::local_days day) {
  const chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string FormatDateTime(chrono::local_seconds moment) {
  // Floor rounds towards the past, so moments before 1970 also get their own day and a time of day
  // that is not negative.
  const chrono::local_days day = chrono::floor<chrono::days>(moment);
  const chrono::hh_mm_ss time{moment - day};
  char text[16];
  std::snprintf(text, sizeof text, "T%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return FormatDate(day) + text;
}

std::optional<chrono::local_days> ParseDate(std::string_view text) {
  const std::optional<int> year = Digits(text, 0, 4);
  const std::optional<int> month = Digits(text, 5, 2);
  const std::optional<int> day = Digits(text, 8, 2);
  // The digit checks come first: once the day at positions 8 and 9 was read, the text has at least
  // ten characters and indexes 4 and 7 exist.
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Longer text passes only when a T follows the date; what stands after the T is not looked at
  // here.
  if (text.size() > 10 && text[10] != 'T') return std::nullopt;
  const chrono::year_month_day date{chrono::year{*year} /
                                    chrono::month{static_cast<unsigned>(*month)} /
                                    chrono::day{static_cast<unsigned>(*day)}};
  // Refuses days the calendar lacks: 2023-02-29 has good digits but is no date.
  if (!date.ok()) return std::nullopt;
  return chrono::local_days{date};
}

std::optional<chrono::local_seconds> ParseDateTime(std::string_view text) {
  const std::optional<chrono::local_days> day = ParseDate(text);
  if (!day || text.size() != 19) return std::nullopt;
  const std::optional<int> hours = Digits(text, 11, 2);
  const std::optional<int> minutes = Digits(text, 14, 2);
  const std::optional<int> seconds = Digits(text, 17, 2);
  if (!hours || !minutes || !seconds || text[13] != ':' || text[16] != ':' || *hours > 23 ||
      *minutes > 59 || *seconds > 59) {
    return std::nullopt;
  }
  return *day + chrono::hours{*hours} + chrono::minutes{*minutes} + chrono::seconds{*seconds};
}

std::string FormatDuration(int seconds) {
  // Negative lengths show as 0:00. From an hour on, minutes get two digits: 3723 gives 1:02:03,
  // while 102 gives 1:42.
  seconds = std::max(0, seconds);
  char text[24];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  }
  return text;
}

}  // namespace sparkhollow
