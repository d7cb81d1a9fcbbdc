/*
 * Keeps solved days in one sorted list without duplicates, which the binary searches and both
 * streak counts rely on. Parse sets up that order and MarkSolved keeps it by inserting in place,
 * so Text can write the days out as they stand.
 */
#include "board/daily_record.h"

#include <algorithm>

#include "board/calendar.h"

namespace sparkhollow {

namespace chrono = std::chrono;

DailyRecord DailyRecord::Parse(std::string_view text, int* skipped) {
  DailyRecord record;
  if (skipped != nullptr) *skipped = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further space the word runs to the end of the text, and end + 1 then ends the
    // loop.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    // Doubled, leading or trailing spaces make empty words, which are not counted as skipped.
    if (word.empty()) continue;
    // The length check is needed because ParseDate also accepts a date followed by a time.
    const std::optional<chrono::local_days> day =
        word.size() == 10 ? ParseDate(word) : std::nullopt;
    if (day) {
      record.days_.push_back(*day);
    } else if (skipped != nullptr) {
      ++*skipped;
    }
  }
  std::sort(record.days_.begin(), record.days_.end());
  // unique drops only neighbouring equals, so the sort must come first. Repeated days vanish here
  // without counting as skipped.
  record.days_.erase(std::unique(record.days_.begin(), record.days_.end()), record.days_.end());
  return record;
}

std::string DailyRecord::Text() const {
  std::string text;
  // Ten characters a day plus one space.
  text.reserve(days_.size() * 11);
  for (const chrono::local_days day : days_) {
    if (!text.empty()) text += ' ';
    text += FormatDate(day);
  }
  return text;
}

bool DailyRecord::Solved(chrono::local_days day) const {
  return std::binary_search(days_.begin(), days_.end(), day);
}

bool DailyRecord::MarkSolved(chrono::local_days day) {
  const auto at = std::lower_bound(days_.begin(), days_.end(), day);
  if (at != days_.end() && *at == day) return false;
  days_.insert(at, day);
  return true;
}

int DailyRecord::CurrentStreak(chrono::local_days today) const {
  // With the 3rd, 4th and 5th solved, the streak on the 6th starts from the 5th and is 3; on the
  // 7th it starts from the unsolved 6th and is 0.
  chrono::local_days day = Solved(today) ? today : today - chrono::days{1};
  int streak = 0;
  // Walk back from the newest solved day not after `day`.
  auto at = std::upper_bound(days_.begin(), days_.end(), day);
  while (at != days_.begin() && *(at - 1) == day) {
    ++streak;
    --at;
    day -= chrono::days{1};
  }
  return streak;
}

int DailyRecord::LongestStreak() const {
  int longest = 0;
  int run = 0;
  for (std::size_t i = 0; i < days_.size(); ++i) {
    // A gap starts a new run at 1: days 1, 2, 4, 5, 6 give runs 1, 2, 1, 2, 3, so the longest is
    // 3. An empty record gives 0.
    run = i > 0 && days_[i - 1] + chrono::days{1} == days_[i] ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace sparkhollow
