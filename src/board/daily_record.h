#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace sparkhollow {

// The days whose daily puzzle the player solved, and the streaks they make. A day counts for the
// date of its puzzle, not the moment it was solved, so a puzzle started before midnight and
// solved after it still counts for its own day.
class DailyRecord {
 public:
  // Reads the stored text: "YYYY-MM-DD" days separated by spaces. Words that are not dates are
  // skipped (`skipped` counts them when given); the days come out in order, each once.
  static DailyRecord Parse(std::string_view text, int* skipped = nullptr);

  // The stored text: the days oldest first, separated by single spaces.
  std::string Text() const;

  bool Solved(std::chrono::local_days day) const;

  // Counts the day as solved; false when it already was.
  bool MarkSolved(std::chrono::local_days day);

  // The days in a row solved up to today. Today's puzzle may still be waiting: a streak that
  // reaches yesterday still stands until today is over.
  int CurrentStreak(std::chrono::local_days today) const;

  // The most days in a row ever solved.
  int LongestStreak() const;

  // How many days were solved.
  int Count() const { return static_cast<int>(days_.size()); }

 private:
  std::vector<std::chrono::local_days> days_;  // in order, each once
};

}  // namespace sparkhollow
