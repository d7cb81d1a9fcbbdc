/*
 * Turns the player's stored progress into one snapshot of plain values. PlayerStatistics::Read
 * goes pack by pack through ReadPack, then parses the daily record and the recent plays' text. It
 * takes the store as const and writes nothing back, so a damaged entry is warned about again at
 * the next read. Each part is read on its own, so damage in one leaves the others intact.
 */
#include "screens/player_statistics.h"

#include <algorithm>
#include <cstdint>

#include "board/daily_record.h"
#include "board/level_id.h"
#include "state/flag_key.h"
#include "state/int_key.h"
#include "state/preference_keys.h"
#include "state/text_key.h"

namespace sparkhollow::screens {
namespace {

// The words of a line, split at runs of spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    // The last word has no blank after it; the search then gives npos, which min cuts down to the
    // end of the line.
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

// One line of the recent plays, or nothing when it is not "level turns fewest seconds".
std::optional<RecentPlay> ParsePlay(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() != 4) return std::nullopt;
  const std::optional<int> turns = ParseDecimal(words[1]);
  // A fewest the game could not prove is kept as "-".
  const bool unknown = words[2] == "-";
  // An empty fewest can mean "-" or a bad number, so the check below needs the flag too:
  // "E2-123456 14 - 95" is accepted, "E2-123456 14 x 95" is not.
  const std::optional<int> fewest = unknown ? std::nullopt : ParseDecimal(words[2]);
  const std::optional<int> seconds = ParseDecimal(words[3]);
  if (!turns || (!fewest && !unknown) || !seconds) return std::nullopt;
  return RecentPlay{std::string(words[0]), *turns, fewest, *seconds};
}

// Solved levels come from one stored count per set, while par and best times are looked up level
// by level.
PackStatistics ReadPack(const LevelPack& pack, const platform::PreferenceStore& store,
                        platform::Log& log) {
  PackStatistics stats;
  stats.pack = pack.value;
  // Summed in 64 bits, so that many int times cannot overflow. Times of 10 and 15 seconds average
  // (25 + 1) / 2 = 13; plain division would give 12.
  std::int64_t totalSeconds = 0;
  for (Difficulties set : pack.sets) {
    const LevelSet& row = LevelSetOf(set);
    stats.levels += row.levelCount;
    stats.solved += state::Get(store, state::Keys::SetDone(row.name), log);
    for (int number = 1; number <= row.levelCount; ++number) {
      const std::string id = LevelId{set, number}.ToString();
      // The key's presence alone counts; its value is not looked at.
      if (state::Has(store, state::Keys::InPar(id), log)) ++stats.inPar;
      // A best time that is not a number of seconds says nothing of how fast the level went.
      const state::FamilyIntKey bestTime = state::Keys::BestTime(id);
      const platform::StoredKind kind = store.KindOf(bestTime.name);
      if (kind == platform::StoredKind::Absent) continue;
      // A value of another kind becomes -1, so it is refused together with the negative numbers.
      const int seconds = kind == platform::StoredKind::Int ? store.GetInt(bestTime.name) : -1;
      if (seconds < 0) {
        log.Warning(bestTime.name + " is not a number of seconds and is left out");
        continue;
      }
      ++stats.timed;
      totalSeconds += seconds;
      if (!stats.fastest || seconds < *stats.fastest) stats.fastest = seconds;
    }
  }
  // Rounded to the nearest second, as the times are shown.
  if (stats.timed > 0)
    stats.average = static_cast<int>((totalSeconds + stats.timed / 2) / stats.timed);
  return stats;
}

}  // namespace

std::vector<RecentPlay> ParseRecentPlays(std::string_view text, platform::Log& log) {
  std::vector<RecentPlay> plays;
  int number = 0;
  std::size_t at = 0;
  // An at equal to the size is still a valid start and gives one empty line, which is passed over;
  // this covers empty text and a final line break.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Blank lines are counted too, so a warning gives the line's place in the stored text.
    ++number;
    // Words splits only at spaces and tabs, so a '\r' would stay stuck to the seconds.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Words(line).empty()) continue;
    if (std::optional<RecentPlay> play = ParsePlay(line)) {
      plays.push_back(std::move(*play));
    } else {
      log.Warning(
          "RecentPlays: line " + std::to_string(number) +
          " is not \"level turns fewest seconds\" and is skipped: " + platform::Quoted(line));
    }
  }
  if (plays.size() > PlayerStatistics::MaxRecentPlays) {
    log.Warning("RecentPlays: " + std::to_string(plays.size()) + " plays, only the last " +
                std::to_string(PlayerStatistics::MaxRecentPlays) + " are kept");
    // The oldest stand first: of 33 valid plays the first 3 go. Skipped lines take up no place.
    plays.erase(plays.begin(),
                plays.end() - static_cast<std::ptrdiff_t>(PlayerStatistics::MaxRecentPlays));
  }
  return plays;
}

PlayerStatistics PlayerStatistics::Read(const platform::PreferenceStore& store, platform::Log& log,
                                        std::chrono::local_days today) {
  PlayerStatistics stats;
  for (const LevelPack& pack : AllPacks()) stats.packs.push_back(ReadPack(pack, store, log));

  int skipped = 0;
  const DailyRecord daily =
      DailyRecord::Parse(state::Get(store, state::Keys::DailySolved, log), &skipped);
  if (skipped > 0) {
    log.Warning("DailySolved: " + std::to_string(skipped) +
                " words that are not dates \"YYYY-MM-DD\" are skipped");
  }
  // Only the current streak depends on today.
  stats.daily = {daily.CurrentStreak(today), daily.LongestStreak(), daily.Count()};

  stats.recent = ParseRecentPlays(state::Get(store, state::Keys::RecentPlays, log), log);
  return stats;
}

}  // namespace sparkhollow::screens
