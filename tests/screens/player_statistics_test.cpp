// The statistics as read from stores filled by hand: the recent plays' text with its damaged
// lines, each pack's progress, par and best times, and the daily streaks.

#include "screens/player_statistics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/memory_preference_store.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {
namespace {

namespace chrono = std::chrono;

constexpr chrono::local_days kChristmasEve{chrono::year{2026} / 12 / 24};

int Warnings(const platform::MemoryLog& log) {
  int count = 0;
  for (const platform::MemoryLog::Line& line : log.Lines())
    count += line.level == platform::LogLevel::Warning ? 1 : 0;
  return count;
}

// The lines "E<i> <i> <i> <i>" for i from `first` to `last`.
std::string Numbered(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) {
    const std::string n = std::to_string(i);
    text += "E" + n + " " + n + " " + n + " " + n + "\n";
  }
  return text;
}

TEST(RecentPlaysTest, DamagedLinesAreSkippedWithAWarningAndTheNewestThirtyKept) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<RecentPlay> plays;  // empty with `count`: only the count and the ends are checked
    int warnings;
    std::size_t count = 0;
  };
  const Case cases[] = {
      {"nothing recorded", "", {}, 0},
      {"one play", "2-15 14 11 102", {{"2-15", 14, 11, 102}}, 0},
      {"a generated level's id is kept as it is",
       "E2-123456 20 18 61\n1-3 5 5 9\n",
       {{"E2-123456", 20, 18, 61}, {"1-3", 5, 5, 9}},
       0},
      {"line ends of another system and runs of spaces",
       "1-1  7 6\t30\r\n\n1-2 8 8 31\r\n",
       {{"1-1", 7, 6, 30}, {"1-2", 8, 8, 31}},
       0},
      {"fewer turns than the fewest (a hint turned pieces) are kept",
       "3-7 4 9 40",
       {{"3-7", 4, 9, 40}},
       0},
      {"damaged lines between good ones",
       "1-1 7 6 30\n"
       "1-2 8 8\n"              // a word missing
       "1-3 8 8 31 9\n"         // a word too many
       "1-4 x 8 31\n"           // not a number
       "1-5 -3 8 31\n"          // negative
       "1-6 8 8 99999999999\n"  // past 32 bits
       "1-7 9 9 32",
       {{"1-1", 7, 6, 30}, {"1-7", 9, 9, 32}},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryLog log;
    EXPECT_EQ(ParseRecentPlays(c.text, log), c.plays);
    EXPECT_EQ(Warnings(log), c.warnings);
  }

  // Of more than 30 plays the newest are kept, oldest first, and the log says so.
  platform::MemoryLog log;
  const std::vector<RecentPlay> plays = ParseRecentPlays(Numbered(1, 35), log);
  ASSERT_EQ(plays.size(), PlayerStatistics::MaxRecentPlays);
  EXPECT_EQ(plays.front().level, "E6");
  EXPECT_EQ(plays.back().level, "E35");
  EXPECT_EQ(Warnings(log), 1);
}

TEST(RecentPlaysTest, ADamagedLineIsNamedByItsNumberInTheLog) {
  platform::MemoryLog log;
  ParseRecentPlays("1-1 7 6 30\n1-2 seven 6 30", log);
  EXPECT_TRUE(log.Contains("line 2")) << "the log names the line";
  EXPECT_TRUE(log.Contains("seven")) << "and shows it";
}

class PlayerStatisticsTest : public ::testing::Test {
 protected:
  const PackStatistics& Pack(sparkhollow::Pack pack) {
    for (const PackStatistics& stats : read.packs) {
      if (stats.pack == pack) return stats;
    }
    throw std::runtime_error("no such pack");
  }
  void Read() { read = PlayerStatistics::Read(store, log, kChristmasEve); }

  platform::MemoryPreferenceStore store;
  platform::MemoryLog log;
  PlayerStatistics read;
};

TEST_F(PlayerStatisticsTest, AnEmptyStoreShowsEveryPackUnplayed) {
  Read();
  ASSERT_EQ(read.packs.size(), AllPacks().size());
  const int levels[] = {450, 375, 450, 225, 150};
  for (std::size_t i = 0; i < read.packs.size(); ++i) {
    SCOPED_TRACE(PackName(read.packs[i].pack));
    EXPECT_EQ(read.packs[i].pack, AllPacks()[i].value);
    EXPECT_EQ(read.packs[i].levels, levels[i]);
    EXPECT_EQ(read.packs[i].solved, 0);
    EXPECT_EQ(read.packs[i].inPar, 0);
    EXPECT_FALSE(read.packs[i].fastest);
    EXPECT_FALSE(read.packs[i].average);
  }
  EXPECT_EQ(read.daily.current, 0);
  EXPECT_EQ(read.daily.longest, 0);
  EXPECT_EQ(read.daily.days, 0);
  EXPECT_TRUE(read.recent.empty());
  EXPECT_EQ(Warnings(log), 0);
}

TEST_F(PlayerStatisticsTest, APackAddsUpItsSetsParFlagsAndBestTimes) {
  // Classic: all of Easy and ten of Normal; three levels in par, three best times.
  state::Set(store, state::Keys::SetDone("Easy"), 150);
  state::Set(store, state::Keys::SetDone("Normal"), 10);
  for (const char* level : {"1-1", "1-150", "2-10"}) state::Set(store, state::Keys::InPar(level));
  state::Set(store, state::Keys::BestTime("1-1"), 30);
  state::Set(store, state::Keys::BestTime("1-2"), 50);
  state::Set(store, state::Keys::BestTime("2-3"), 41);
  // Kids: one level, solved in par at once.
  state::Set(store, state::Keys::SetDone("Kids"), 1);
  state::Set(store, state::Keys::InPar("13-1"));
  state::Set(store, state::Keys::BestTime("13-1"), 0);
  // A generated level's records belong to no pack.
  state::Set(store, state::Keys::InPar("E2-123456"));
  state::Set(store, state::Keys::BestTime("E2-123456"), 1);
  Read();

  const PackStatistics& classic = Pack(Pack::Classic);
  EXPECT_EQ(classic.solved, 160);
  EXPECT_EQ(classic.levels, 450);
  EXPECT_EQ(classic.inPar, 3);
  EXPECT_EQ(classic.timed, 3);
  EXPECT_EQ(classic.fastest, 30);
  EXPECT_EQ(classic.average, 40);  // 121 / 3, to the nearest second
  const PackStatistics& kids = Pack(Pack::Kids);
  EXPECT_EQ(kids.solved, 1);
  EXPECT_EQ(kids.inPar, 1);
  EXPECT_EQ(kids.fastest, 0);
  EXPECT_EQ(kids.average, 0);
  for (sparkhollow::Pack other : {Pack::NoBorders, Pack::Invisible, Pack::Greedy}) {
    EXPECT_EQ(Pack(other).inPar, 0);
    EXPECT_FALSE(Pack(other).fastest);
  }
  EXPECT_EQ(Warnings(log), 0);
}

TEST_F(PlayerStatisticsTest, DamagedValuesAreLeftOutOrPutRightWithAWarning) {
  store.SetString(state::Keys::BestTime("1-1").name, "fast");  // a text: left out
  store.SetInt(state::Keys::BestTime("1-2").name, -5);         // negative: left out
  state::Set(store, state::Keys::BestTime("1-3"), 70);
  store.SetInt(state::Keys::SetDone("Easy").name, 9000);   // past the set: its level count
  store.SetString(state::Keys::InPar("1-4").name, "yes");  // a damaged flag still counts
  store.SetInt(state::Keys::RecentPlays.name, 12);         // a number where lines belong
  store.SetString(state::Keys::DailySolved.name, "2026-12-23 someday 2026-12-24");
  Read();

  const PackStatistics& classic = Pack(Pack::Classic);
  EXPECT_EQ(classic.solved, 150);
  EXPECT_EQ(classic.inPar, 1);
  EXPECT_EQ(classic.timed, 1);
  EXPECT_EQ(classic.fastest, 70);
  EXPECT_TRUE(read.recent.empty());
  EXPECT_EQ(read.daily.days, 2);
  EXPECT_EQ(Warnings(log), 6);
  for (const char* key :
       {"1-1BestTime", "1-2BestTime", "EasyDone", "1-4InPar", "RecentPlays", "DailySolved"}) {
    EXPECT_TRUE(log.Contains(key)) << key;
  }
}

TEST_F(PlayerStatisticsTest, TheDailyStreaksCountFromToday) {
  struct Case {
    const char* days;
    int current, longest, count;
  };
  const Case cases[] = {
      {"2026-12-24", 1, 1, 1},
      // Today's puzzle may still be waiting: the streak that reaches yesterday stands.
      {"2026-12-21 2026-12-22 2026-12-23", 3, 3, 3},
      // A missed day ends a streak; the longest is kept.
      {"2026-12-01 2026-12-02 2026-12-03 2026-12-04 2026-12-22", 0, 4, 5},
      {"2026-12-10 2026-12-11 2026-12-23 2026-12-24", 2, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    state::Set(store, state::Keys::DailySolved, c.days);
    Read();
    EXPECT_EQ(read.daily.current, c.current);
    EXPECT_EQ(read.daily.longest, c.longest);
    EXPECT_EQ(read.daily.days, c.count);
  }
}

}  // namespace
}  // namespace sparkhollow::screens
