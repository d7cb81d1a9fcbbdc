/*
 * Checks when an achievement counts as earned, what is then sent to the game services, and what is
 * stored and logged. The int under an achievement's key carries its state: no key means not
 * earned, 1 earned but not accepted by the services, 2 accepted. A test sets the watched value,
 * runs a check against the scripted services, then reads the mark, the recorded calls and the log.
 * All three last through a test, so loops over cases clear what an earlier case left behind.
 */
#include "services/achievements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_services.h"
#include "platform/headless/fake_game_services.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "platform/settings/product_settings.h"
#include "platform/store/sqlite_preference_store.h"

namespace sparkhollow::services {
namespace {

namespace fs = std::filesystem;
using platform::FakeGameServices;
using platform::LogLevel;
using Call = FakeGameServices::Call;
using Kind = FakeGameServices::CallKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The cap is exclusive: a total of 999999 is still reported, 1000000 is not.
constexpr std::int32_t MaxScore = 1000000;

// A fresh store on a temporary file, a readable log, the scripted services and configured ids
// that differ from their constant names, so a test sees which one was sent.
class AchievementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sparkhollow-ach-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards holds
    // the real folder's name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The store gets a log of its own, so its messages cannot upset the tests that expect the
    // game's log to be empty.
    store_ = platform::SqlitePreferenceStore::Open(folder_ / "prefs.sqlite3", storeLog_);
    // Only these four differ from their names. The other ids keep their defaults, which equal the
    // name: achievement_fan is sent as "achievement_fan".
    ids_.achievement_beginner = "id-beginner";
    ids_.achievement_5x5_master = "id-5x5";
    ids_.achievement_purposeful = "id-houses";
    ids_.leaderboard_energy = "id-energy";
  }

  void TearDown() override {
    // Closes the database before its folder is deleted, so SQLite does not still hold the file.
    store_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Sets both halves of a successful report: without the sign-in nothing is sent, and succeed is
  // the answer the services give to what is sent.
  void SignedIn(bool succeed = true) {
    services_.SetSignedIn(true);
    services_.SetSucceed(succeed);
  }

  // The lines written to the game's log, texts only.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (const auto& line : log_.Lines()) texts.push_back(line.text);
    return texts;
  }

  // Usable only between SetUp and TearDown, since store_ is null outside them.
  platform::PreferenceStore& Store() { return *store_; }

  fs::path folder_;
  platform::MemoryLog storeLog_;
  platform::MemoryLog log_;
  std::unique_ptr<platform::SqlitePreferenceStore> store_;
  FakeGameServices services_;
  platform::ProductSettings::GPGSIds ids_;
};

// ---- The table ----

struct RowCase {
  std::string_view key;
  std::string_view watched;  // empty: the caller passes the value
  std::int32_t threshold;
  // The name of the setting, not the id that is sent; GameServicesId turns one into the other.
  std::string_view idName;
};

TEST_F(AchievementsTest, EachStoredAchievementIsEarnedExactlyAtItsThreshold) {
  // Several rows watch the same value, five of them Score. Each check touches its own key only, so
  // Score may rise from row to row without sending the earlier ones again, and exactly one call is
  // expected each time.
  const std::vector<RowCase> cases = {
      {"AchScore1000", "Score", 1000, "achievement_beginner"},
      {"AchScore5000", "Score", 5000, "achievement_amateur"},
      {"AchScore", "Score", 10000, "achievement_professional"},
      {"AchScore20000", "Score", 20000, "achievement_expert"},
      {"AchScore50000", "Score", 50000, "achievement_adept"},
      {"Ach5x5", "EasyDone", 150, "achievement_5x5_master"},
      {"Ach7x7", "NormalDone", 150, "achievement_7x7_master"},
      {"Ach9x9", "HardDone", 150, "achievement_9x9_master"},
      {"Ach5x5h", "EasyHardDone", 125, "achievement_5x5_master_2"},
      {"Ach7x7h", "NormalHardDone", 125, "achievement_7x7_master_2"},
      {"Ach9x9h", "VeryHardDone", 125, "achievement_9x9_master_2"},
      {"Ach5x5Invis", "EasyInvisDone", 150, "achievement_5x5_invisible_master"},
      {"Ach7x7Invis", "NormalInvisDone", 150, "achievement_7x7_invisible_master"},
      {"Ach9x9Invis", "HardInvisDone", 150, "achievement_9x9_invisible_master"},
      {"Ach5x5Greedy", "EasyGreedyDone", 75, "achievement_5x5_greedy_master"},
      {"Ach7x7Greedy", "NormalGreedyDone", 75, "achievement_7x7_greedy_master"},
      {"Ach9x9Greedy", "HardGreedyDone", 75, "achievement_9x9_greedy_master"},
      {"Ach4x4Kids", "KidsDone", 150, "achievement_kids_master"},
      {"AchMoney", "Money", 200, "achievement_rich_man"},
      {"AchTurns", "Turns", 5000, "achievement_hardy_finger"},
      {"AchTurns15000", "Turns", 15000, "achievement_steel_finger"},
      {"AchTips", "TipsUsed", 10, "achievement_not_so_easy"},
      {"AchVisits", "LastVisitCount", 5, "achievement_fan"},
  };
  SignedIn();
  for (const RowCase& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    services_.ClearCalls();
    // One short of the goal, for example 999 of 1000. The check still returns true, because its
    // result says that the table could handle the key, not that the achievement was earned.
    Store().SetInt(c.watched, c.threshold - 1);
    EXPECT_TRUE(CheckTableAchievement(Store(), services_, log_, true, ids_, c.key));
    EXPECT_FALSE(Store().HasKey(c.key)) << "earned one below the threshold";
    EXPECT_THAT(services_.Calls(), IsEmpty());

    Store().SetInt(c.watched, c.threshold);
    EXPECT_TRUE(CheckTableAchievement(Store(), services_, log_, true, ids_, c.key));
    // The scripted services answer at once here, so the mark has already gone on to 2 when the
    // check returns.
    EXPECT_EQ(Store().GetInt(c.key), 2);
    EXPECT_THAT(
        services_.Calls(),
        ElementsAre(Call{Kind::ReportProgress, std::string(GameServicesId(ids_, c.idName)), 100}));
  }
}

TEST_F(AchievementsTest, TableListsEveryAchievementKeyOnce) {
  const auto& table = AchievementTable();
  // With equal sizes, and each key found below, the table has no room for an extra or doubled row,
  // provided the list of keys has no duplicates itself.
  ASSERT_EQ(table.size(), state::Keys::AchievementKeys.size());
  for (const auto& key : state::Keys::AchievementKeys) {
    const Achievement* row = FindAchievement(key.name);
    ASSERT_NE(row, nullptr) << key.name;
    // An id name that the settings do not know would come back empty, and the achievement could
    // not be reported under it.
    EXPECT_FALSE(GameServicesId(ids_, row->IdName).empty()) << row->IdName;
  }
  const Achievement* houses = FindAchievement("AchHouses");
  ASSERT_NE(houses, nullptr);
  // No stored int is watched for this one: its value has to come from the caller, which is tested
  // further down.
  EXPECT_TRUE(houses->WatchedKey.empty());
  EXPECT_EQ(houses->Threshold, state::Keys::HouseCount);
  EXPECT_EQ(FindAchievement("AchNothing"), nullptr);
}

TEST_F(AchievementsTest, IdsComeFromTheConfiguredSettings) {
  EXPECT_EQ(GameServicesId(ids_, "achievement_beginner"), "id-beginner");
  EXPECT_EQ(GameServicesId(ids_, "leaderboard_energy"), "id-energy");
  // Not set in SetUp, so the default applies. A name that is no setting at all gives an empty id
  // instead.
  EXPECT_EQ(GameServicesId(ids_, "achievement_fan"), "achievement_fan");
  EXPECT_EQ(GameServicesId(ids_, "achievement_unknown"), "");
}

// ---- Reporting and the earned mark ----

struct ReachCase {
  std::string_view name;
  bool internet;
  bool signedIn;
};

TEST_F(AchievementsTest, WithoutInternetOrSignInTheAchievementStaysPendingAndIsNotReported) {
  const std::vector<ReachCase> cases = {
      {"no internet, signed out", false, false},
      {"no internet, signed in", false, true},
      {"internet, signed out", true, false},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // A mark that is already there stops the check early, so the 1 left by the previous case has
    // to go or the later cases would test nothing.
    Store().DeleteKey("AchScore1000");
    services_.ClearCalls();
    log_.Clear();
    services_.SetSignedIn(c.signedIn);
    Store().SetInt("Score", 1200);
    CheckAchievement(Store(), services_, log_, c.internet, "AchScore1000", "Score", 1000, "id-b");
    // Being earned is recorded even when nothing can be sent.
    EXPECT_EQ(Store().GetInt("AchScore1000"), 1);
    EXPECT_THAT(services_.Calls(), IsEmpty());
    EXPECT_THAT(LogTexts(), IsEmpty());
  }
}

TEST_F(AchievementsTest, TheDesktopOfflineClientLeavesTheAchievementPending) {
  platform::OfflineGameServices offline(log_);
  Store().SetInt("EasyDone", 150);
  // The internet is given as present, so it is the client, which is never signed in, that keeps
  // the report from being sent.
  CheckTableAchievement(Store(), offline, log_, true, ids_, "Ach5x5");
  EXPECT_EQ(Store().GetInt("Ach5x5"), 1);
  EXPECT_THAT(LogTexts(), IsEmpty());
}

struct OutcomeCase {
  std::string_view name;
  bool succeed;
  // A refusal leaves the mark at 1: the achievement stays earned but is not counted as delivered.
  std::int32_t mark;
  std::string_view logText;
};

// Shared by the next two tests, so an answer that comes at once and one that comes later must end
// in the same mark and the same log line.
const std::vector<OutcomeCase> kOutcomes = {
    {"accepted", true, 2, "Ach unlocked!"},
    {"refused", false, 1, "Ach Fail!"},
};

TEST_F(AchievementsTest, AReportThatEndsAtOnceSetsTheMarkAndLogsTheOutcome) {
  for (const OutcomeCase& c : kOutcomes) {
    SCOPED_TRACE(std::string(c.name));
    Store().DeleteKey("Ach5x5");
    log_.Clear();
    services_.ClearCalls();
    SignedIn(c.succeed);
    Store().SetInt("EasyDone", 150);
    CheckAchievement(Store(), services_, log_, true, "Ach5x5", "EasyDone", 150, "id-5x5");
    EXPECT_EQ(Store().GetInt("Ach5x5"), c.mark);
    // A refused report is recorded like an accepted one; only the mark and the log tell them
    // apart.
    EXPECT_THAT(services_.Calls(), ElementsAre(Call{Kind::ReportProgress, "id-5x5", 100}));
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].text, c.logText);
    EXPECT_EQ(log_.Lines()[0].level, LogLevel::Debug);
  }
}

TEST_F(AchievementsTest, AReportThatEndsLaterIsPendingUntilItsAnswer) {
  for (const OutcomeCase& c : kOutcomes) {
    SCOPED_TRACE(std::string(c.name));
    Store().DeleteKey("AchMoney");
    log_.Clear();
    SignedIn();
    // The services now hold each answer back until CompleteNext gives it.
    services_.SetDeferred(true);
    Store().SetInt("Money", 250);
    CheckAchievement(Store(), services_, log_, true, "AchMoney", "Money", 200, "id-money");
    // The mark is already 1 while the answer is outstanding, so another check in the meantime
    // would not send a second report.
    EXPECT_EQ(Store().GetInt("AchMoney"), 1);
    EXPECT_THAT(LogTexts(), IsEmpty());
    // The answer sets the mark and writes the log line long after the check has returned, so the
    // store and the log must outlive a report that is still waiting.
    ASSERT_TRUE(services_.CompleteNext(c.succeed));
    EXPECT_EQ(Store().GetInt("AchMoney"), c.mark);
    EXPECT_THAT(LogTexts(), ElementsAre(std::string(c.logText)));
  }
}

TEST_F(AchievementsTest, AnAchievementWithAKeyIsNeverCheckedAgain) {
  // Mark 1 stops the check just as 2 does. Even signed in, online and with 60000 points against a
  // goal of 50000, a pending achievement is not sent again by this check.
  for (std::int32_t mark : {1, 2}) {
    SCOPED_TRACE(mark);
    services_.ClearCalls();
    SignedIn();
    Store().SetInt("Score", 60000);
    Store().SetInt("AchScore50000", mark);
    CheckAchievement(Store(), services_, log_, true, "AchScore50000", "Score", 50000, "id-adept");
    EXPECT_EQ(Store().GetInt("AchScore50000"), mark);
    EXPECT_THAT(services_.Calls(), IsEmpty());
  }
}

// ---- The caller-value form ----

struct CallerValueCase {
  std::int32_t valueCurrent;
  bool earned;
};

TEST_F(AchievementsTest, TheCallerValueFormComparesTheGivenValueNotTheStore) {
  // The goal is 9, so 8 is one short, 9 earns it, and 11 shows that going past the goal earns it
  // too.
  const std::vector<CallerValueCase> cases = {{0, false}, {8, false}, {9, true}, {11, true}};
  SignedIn();
  for (const CallerValueCase& c : cases) {
    SCOPED_TRACE(c.valueCurrent);
    Store().DeleteKey("AchHouses");
    services_.ClearCalls();
    EXPECT_TRUE(
        CheckTableAchievement(Store(), services_, log_, true, ids_, "AchHouses", c.valueCurrent));
    EXPECT_EQ(Store().HasKey("AchHouses"), c.earned);
    if (c.earned) {
      EXPECT_EQ(Store().GetInt("AchHouses"), 2);
      EXPECT_THAT(services_.Calls(), ElementsAre(Call{Kind::ReportProgress, "id-houses", 100}));
    } else {
      EXPECT_THAT(services_.Calls(), IsEmpty());
    }
  }
  // The stored-value lookup is refused for an achievement that watches no stored int.
  EXPECT_FALSE(CheckTableAchievement(Store(), services_, log_, true, ids_, "AchHouses"));
}

TEST_F(AchievementsTest, TheTextCallerValueFormIgnoresStoredValues) {
  // Far above the goal of 5000. If the check read the store, the 4999 passed below would already
  // earn the achievement.
  Store().SetInt("Turns", 100000);
  CheckAchievement(Store(), services_, log_, false, "AchTurns", 4999, 5000, "id-turns");
  EXPECT_FALSE(Store().HasKey("AchTurns"));
  CheckAchievement(Store(), services_, log_, false, "AchTurns", 5000, 5000, "id-turns");
  // The mark is 1 and not 2 because the internet is given as absent.
  EXPECT_EQ(Store().GetInt("AchTurns"), 1);
}

// ---- After a solved level ----

TEST_F(AchievementsTest, ASolvedLevelChecksItsAchievementsInTheGameOrder) {
  SignedIn();
  // Meets the goals of all five score achievements at once, which brings out their order: from
  // 50000 down to 1000, then the solved levels, then the money.
  Store().SetInt("Score", 50000);
  Store().SetInt("EasyDone", 150);
  Store().SetInt("Money", 200);
  // More than both turn goals, 5000 and 15000, so the missing key at the end means that turns were
  // not looked at, not that there were too few.
  Store().SetInt("Turns", 20000);
  CheckLevelCompleteAchievements(Store(), services_, log_, true, ids_);
  std::vector<std::string> sent;
  for (const Call& call : services_.Calls()) sent.push_back(call.Id);
  EXPECT_THAT(sent,
              ElementsAre("achievement_adept", "achievement_expert", "achievement_professional",
                          "achievement_amateur", "id-beginner", "id-5x5", "achievement_rich_man"));
  // Turns are checked where turns are made, not here.
  EXPECT_FALSE(Store().HasKey("AchTurns"));
}

// ---- The total score ----

struct ScoreCase {
  std::string_view name;
  bool signedIn;
  bool succeed;
  std::int32_t score;
  bool sent;
  std::vector<std::string> log;
};

TEST_F(AchievementsTest, TheTotalScoreIsReportedBelowTheCapToASignedInPlayer) {
  const std::vector<ScoreCase> cases = {
      {"accepted", true, true, 4700, true, {"Update Score Success"}},
      {"refused", true, false, 4700, true, {"Update Score Fail"}},
      {"just below the cap", true, true, MaxScore - 1, true, {"Update Score Success"}},
      {"at the cap", true, true, MaxScore, false, {}},
      {"above the cap", true, true, MaxScore + 5, false, {}},
      {"signed out", false, true, 4700, false, {}},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    services_.ClearCalls();
    log_.Clear();
    services_.SetSignedIn(c.signedIn);
    services_.SetSucceed(c.succeed);
    Store().SetInt("Score", c.score);
    ReportTotalScore(Store(), services_, log_, "id-energy", MaxScore);
    if (c.sent) {
      // The services record every amount as a double, hence the cast from the stored int.
      EXPECT_THAT(services_.Calls(),
                  ElementsAre(Call{Kind::ReportScore, "id-energy", static_cast<double>(c.score)}));
    } else {
      EXPECT_THAT(services_.Calls(), IsEmpty());
    }
    // Where nothing is sent, nothing is logged either: a score at the cap and a signed-out player
    // both pass in silence.
    EXPECT_EQ(LogTexts(), c.log);
  }
}

// ---- The desktop client ----

TEST_F(AchievementsTest, TheOfflineClientRefusesAtOnceAndNotesMissingScreens) {
  platform::OfflineGameServices offline(log_);
  EXPECT_FALSE(offline.IsSignedIn());
  std::vector<bool> answers;
  // Collects the answers in the order they come. All three are there when the calls have returned,
  // so this client answers before returning and never leaves a caller waiting.
  auto record = [&answers](bool success) { answers.push_back(success); };
  offline.SignIn(record);
  offline.ReportProgress("id", 100, record);
  offline.ReportScore("id", 10, record);
  EXPECT_THAT(answers, ElementsAre(false, false, false));
  EXPECT_FALSE(offline.IsSignedIn());
  // Refusing a sign-in or a report leaves no line in the log; only the two screens asked for below
  // do, one line each.
  EXPECT_THAT(log_.Lines(), IsEmpty());
  offline.ShowLeaderboard("id-energy");
  offline.ShowAchievements();
  ASSERT_EQ(log_.Lines().size(), 2u);
  for (const auto& line : log_.Lines()) EXPECT_EQ(line.level, LogLevel::Info);
}

// Every turn counts: the 5,000th earns the first turn achievement, the 15,000th the second.
TEST_F(AchievementsTest, TheTurnsAreCountedAndEarnTheirAchievements) {
  // CountTurn takes the whole set of services, so the test fills in just the store, the log and
  // the game services. These are plain pointers to objects owned by the test, which have to
  // outlive the calls.
  Services app;
  platform::MemoryPreferenceStore memory;
  app.engine.store = &memory;
  app.engine.log = &log_;
  app.gameServices = &services_;
  // Two short of the goal: the first turn gives 4999 and earns nothing, the second gives 5000 and
  // does.
  memory.SetInt("Turns", 4998);
  CountTurn(app);
  EXPECT_EQ(memory.GetInt("Turns"), 4999);
  EXPECT_FALSE(memory.HasKey("AchTurns"));
  CountTurn(app);
  EXPECT_TRUE(memory.HasKey("AchTurns"));
  EXPECT_FALSE(memory.HasKey("AchTurns15000"));
  // Jumps ahead instead of playing ten thousand turns. AchTurns already has its mark, so the next
  // turn can add only the second achievement.
  memory.SetInt("Turns", 14999);
  CountTurn(app);
  EXPECT_TRUE(memory.HasKey("AchTurns15000"));
}

// Offline, a turn's achievement reaches a client that keeps its records on this computer at once,
// and waits (earned, unreported) for one that needs the internet.
TEST_F(AchievementsTest, OfflineOnlyAClientThatWorksOfflineTakesTheReport) {
  for (const bool local : {true, false}) {
    SCOPED_TRACE(local ? "local client" : "remote client");
    Services app;
    platform::MemoryPreferenceStore memory;
    app.engine.store = &memory;
    app.engine.log = &log_;
    app.gameServices = &services_;
    app.internet = false;
    // The player is signed in both times, so the two passes differ only in whether the client
    // works offline.
    SignedIn();
    services_.SetWorksOffline(local);
    // The turn counted next is the 5,000th, which earns the achievement in both passes. Only the
    // mark differs: 2 for the client that took the report, 1 where it has to wait.
    memory.SetInt("Turns", 4999);
    CountTurn(app);
    EXPECT_EQ(memory.GetInt("AchTurns"), local ? 2 : 1);
  }
}

}  // namespace
}  // namespace sparkhollow::services
