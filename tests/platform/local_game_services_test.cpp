/*
 * Runs the local record of achievements and scores through its life: reports made before sign-in,
 * best values and their dates, reopening, the views, and files that cannot be used. The fixture
 * gives each test its own database path and a clock that reads a field the test changes, so
 * expected dates are exact. Nearly every test opens a client, signs in through Start, sends
 * reports, and reads the result back through Achievements or Loaded. Callbacks write to local
 * variables, so the helpers and tests count on being answered before the call returns.
 */
#include "platform/store/local_game_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A view that remembers what it was asked to show.
class RecordingViews final : public GameServicesViews {
 public:
  void ShowLeaderboard(std::string_view leaderboardId, const std::vector<Score>& scores,
                       const std::optional<Score>& playerBest) override {
    leaderboard = std::string(leaderboardId);
    shownScores = scores;
    best = playerBest;
  }
  void ShowAchievements(const std::vector<AchievementProgress>& reported) override {
    achievements = reported;
  }
  std::string leaderboard;
  std::vector<Score> shownScores;
  std::optional<Score> best;
  // Optional, so that a view never asked to show achievements differs from one asked to show an
  // empty list.
  std::optional<std::vector<AchievementProgress>> achievements;
};

// The record of one test on a file of its own (CTest runs tests side by side), on a clock the test
// sets.
class LocalGameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = fs::path(::testing::TempDir()) / ("local-game-services-" + test);
    // A run that was cut short may have left its record here, and its scores would mix with this
    // test's.
    fs::remove_all(folder);
    file = folder / "game-services.sqlite3";
    SetDay(24, 10, 30);
  }
  void TearDown() override { fs::remove_all(folder); }

  void SetDay(int day, int hour, int minute) {
    // Zeroing the whole value first leaves no seconds or other fields from an earlier date.
    now = {};
    // The tm structure counts years from 1900 and months from 0, so 126 and 11 stand for December
    // 2026, and SetDay(24, 10, 30) is written as "2026-12-24 10:30".
    now.tm_year = 2026 - 1900;
    now.tm_mon = 11;
    now.tm_mday = day;
    now.tm_hour = hour;
    now.tm_min = minute;
  }
  std::unique_ptr<LocalGameServices> Open(std::string name = "Ada") {
    // The clock captures the fixture and reads `now` at each call, so SetDay also moves the time
    // of a client that is already open.
    return LocalGameServices::Open(file, std::move(name), log, [this] { return now; });
  }
  // Signs in and checks that it worked.
  static void Start(LocalGameServices& client) {
    // A failed ASSERT returns from Start only, which is why the function is void. The flag is a
    // local taken by reference, so SignIn has to answer before it returns.
    bool answered = false;
    client.SignIn([&](bool success) { answered = success; });
    ASSERT_TRUE(answered);
    ASSERT_TRUE(client.IsSignedIn());
  }
  static std::vector<Score> Loaded(LocalGameServices& client, std::string_view leaderboard) {
    // The made-up row stands until the callback replaces it. Were the callback not run, the list
    // would show "nobody" and not pass for an empty leaderboard.
    std::vector<Score> scores{{"nobody", -1, ""}};
    client.LoadScores(leaderboard, 10, [&](const std::vector<Score>& loaded) { scores = loaded; });
    return scores;
  }

  fs::path folder;
  fs::path file;
  std::tm now{};
  MemoryLog log;
};

TEST_F(LocalGameServicesTest, ReportsBeforeTheServicesStartAreHeldAndSentInOrderOnStart) {
  auto client = Open();
  EXPECT_FALSE(client->IsSignedIn());
  std::vector<std::string> answers;
  client->ReportProgress("achievement_fan", 100,
                         [&](bool ok) { answers.push_back(ok ? "fan ok" : "fan failed"); });
  client->ReportScore("leaderboard_energy", 470,
                      [&](bool ok) { answers.push_back(ok ? "score ok" : "score failed"); });
  EXPECT_TRUE(answers.empty()) << "nothing is answered before the services start";
  EXPECT_TRUE(client->Achievements().empty());

  // The day moves on between the reports and the sign-in. The expected dates are those of the
  // 25th, so held reports are stamped when they are sent and not when they were made.
  SetDay(25, 9, 5);
  Start(*client);
  EXPECT_EQ(answers, (std::vector<std::string>{"fan ok", "score ok"}));
  EXPECT_EQ(client->Achievements(),
            (std::vector<AchievementProgress>{{"achievement_fan", 100, "2026-12-25 09:05"}}));
  EXPECT_EQ(Loaded(*client, "leaderboard_energy"),
            (std::vector<Score>{{"Ada", 470, "2026-12-25 09:05"}}));
  // Once started, a report is answered at once.
  client->ReportScore("leaderboard_energy", 480,
                      [&](bool ok) { answers.push_back(ok ? "480" : ""); });
  EXPECT_EQ(answers.back(), "480");
}

TEST_F(LocalGameServicesTest, ProgressOnlyGrowsAndTheFirstUnlockKeepsItsDate) {
  // Progress of 25 after 40 leaves 40, and 150 is stored as 100. The date stays empty until 100 is
  // reached on the 22nd, and further reports of 100 or more on later days do not move it.
  struct Step {
    double progress;
    int day;
    AchievementProgress expected;
  };
  const Step steps[] = {
      {40, 20, {"achievement_adept", 40, ""}},
      {25, 21, {"achievement_adept", 40, ""}},
      {100, 22, {"achievement_adept", 100, "2026-12-22 10:30"}},
      {100, 23, {"achievement_adept", 100, "2026-12-22 10:30"}},
      {150, 24, {"achievement_adept", 100, "2026-12-22 10:30"}},
  };
  auto client = Open();
  Start(*client);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.progress);
    SetDay(step.day, 10, 30);
    bool accepted = false;
    client->ReportProgress("achievement_adept", step.progress, [&](bool ok) { accepted = ok; });
    // A report that changes nothing is still answered with success.
    EXPECT_TRUE(accepted);
    EXPECT_EQ(client->Achievements(), (std::vector<AchievementProgress>{step.expected}));
  }
  bool refused = true;
  client->ReportProgress("achievement_fan", std::nan(""), [&](bool ok) { refused = !ok; });
  EXPECT_TRUE(refused) << "a progress that is not a number";
  // The only entry is still achievement_adept, so the report that was not a number created no row
  // for achievement_fan.
  EXPECT_EQ(client->Achievements().size(), 1u);
}

TEST_F(LocalGameServicesTest, TheLeaderboardKeepsTheBestScoreWithTheDayItWasMade) {
  // A second 500 on the 22nd keeps the date of the first, because only a higher score replaces the
  // best. The 800 on the 23rd brings its own date.
  struct Step {
    std::int64_t score;
    int day;
    Score best;
  };
  const Step steps[] = {
      {500, 20, {"Ada", 500, "2026-12-20 10:30"}},
      {300, 21, {"Ada", 500, "2026-12-20 10:30"}},
      {500, 22, {"Ada", 500, "2026-12-20 10:30"}},
      {800, 23, {"Ada", 800, "2026-12-23 10:30"}},
  };
  auto client = Open();
  Start(*client);
  EXPECT_TRUE(Loaded(*client, "leaderboard_energy").empty()) << "before the first score";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.score);
    SetDay(step.day, 10, 30);
    bool accepted = false;
    client->ReportScore("leaderboard_energy", step.score, [&](bool ok) { accepted = ok; });
    EXPECT_TRUE(accepted) << "a lower score is accepted too; it changes nothing";
    EXPECT_EQ(Loaded(*client, "leaderboard_energy"), (std::vector<Score>{step.best}));
  }
  EXPECT_TRUE(Loaded(*client, "leaderboard_other").empty()) << "each leaderboard on its own";
}

TEST_F(LocalGameServicesTest, AReopenedRecordKeepsThePlayerTheAchievementsAndTheScores) {
  {
    // The inner scope destroys this client before the next one opens, so what the second client
    // shows must have come from the file.
    auto client = Open("Ada");
    Start(*client);
    // An empty callback is accepted: the report is recorded and nobody is told.
    client->ReportProgress("achievement_beginner", 100, {});
    client->ReportScore("leaderboard_energy", 12345, {});
    EXPECT_TRUE(client->SetPlayerName("Grace"));
    EXPECT_FALSE(client->SetPlayerName("")) << "an empty name is refused";
  }
  // The new date must not show up in the old entries, which keep the day they were made.
  SetDay(26, 8, 0);
  auto client = Open("someone else");
  EXPECT_EQ(client->File(), file);
  EXPECT_EQ(client->PlayerName(), "Grace") << "the name of a new player only";
  EXPECT_FALSE(client->IsSignedIn()) << "every run starts the services anew";
  EXPECT_EQ(client->Achievements(),
            (std::vector<AchievementProgress>{{"achievement_beginner", 100, "2026-12-24 10:30"}}));
  // The score was reported under "Ada" and now reads "Grace", so a rename carries over to scores
  // already stored.
  EXPECT_EQ(Loaded(*client, "leaderboard_energy"),
            (std::vector<Score>{{"Grace", 12345, "2026-12-24 10:30"}}));
  // Opening, renaming, the refused empty name and reopening all pass without a single log line.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalGameServicesTest, TheViewsShowWhatTheRecordHolds) {
  auto client = Open();
  RecordingViews views;
  client->ShowAchievements();
  EXPECT_TRUE(log.Contains("no views")) << "without views nothing shows, and the log says so";
  client->SetViews(&views);
  Start(*client);
  client->ShowLeaderboard("leaderboard_energy");
  EXPECT_EQ(views.leaderboard, "leaderboard_energy");
  // Before any score the view is still called, with an empty list and no personal best.
  EXPECT_TRUE(views.shownScores.empty());
  EXPECT_EQ(views.best, std::nullopt);

  client->ReportScore("leaderboard_energy", 990, {});
  client->ReportProgress("achievement_fan", 100, {});
  // The fan achievement is reported before the adept one, yet the view below expects adept first,
  // so the list does not follow the order of the reports.
  client->ReportProgress("achievement_adept", 30, {});
  client->ShowLeaderboard("leaderboard_energy");
  const Score best{"Ada", 990, "2026-12-24 10:30"};
  EXPECT_EQ(views.shownScores, (std::vector<Score>{best}));
  EXPECT_EQ(views.best, best);
  client->ShowAchievements();
  ASSERT_TRUE(views.achievements.has_value());
  EXPECT_EQ(*views.achievements,
            (std::vector<AchievementProgress>{{"achievement_adept", 30, ""},
                                              {"achievement_fan", 100, "2026-12-24 10:30"}}));
}

TEST_F(LocalGameServicesTest, AnUnreadableRecordIsMovedAsideAndAFreshOneStarts) {
  // The folder is made by hand because the bad file has to be there before the client opens it.
  fs::create_directories(folder);
  std::ofstream(file) << "these bytes are not a database, but somebody may want them back";
  auto client = Open();
  EXPECT_EQ(client->File(), file);
  EXPECT_TRUE(log.Contains("moved it to"));
  bool aside = false;
  // The name given to the moved file is matched by its ".broken-" part only, as the rest is not
  // fixed by the test.
  for (const auto& entry : fs::directory_iterator(folder))
    aside = aside || entry.path().filename().native().find(".broken-") != std::string::npos;
  EXPECT_TRUE(aside) << "the old file is kept";
  Start(*client);
  client->ReportScore("leaderboard_energy", 5, {});
  // One loaded score shows that the fresh record under the old name takes reports and gives them
  // back.
  EXPECT_EQ(Loaded(*client, "leaderboard_energy").size(), 1u);
}

TEST_F(LocalGameServicesTest, WithoutAFolderTheRecordLivesInMemoryForTheRun) {
  // The record's folder is a file: nothing can be kept there.
  fs::create_directories(folder);
  std::ofstream(folder / "blocked") << "a file where a folder should be";
  file = folder / "blocked" / "game-services.sqlite3";
  auto client = Open();
  // An empty path is how the client tells that its record has no file.
  EXPECT_TRUE(client->File().empty());
  EXPECT_TRUE(log.Contains("stay in memory only"));
  auto memory = LocalGameServices::InMemory("Ada", log, [this] { return now; });
  // The client that fell back to memory and the one made in memory from the start must behave
  // alike, so both go through the same steps.
  for (LocalGameServices* each : {client.get(), memory.get()}) {
    Start(*each);
    each->ReportProgress("achievement_fan", 100, {});
    EXPECT_EQ(each->Achievements().size(), 1u);
    EXPECT_EQ(each->PlayerName(), "Ada");
  }
}

// The extension is taken off and the suffix put on the stem, so "run1.db" becomes
// "run1-game-services.sqlite3" in the same folder. A relative path stays relative.
TEST(LocalGameServicesFiles, TheRecordSitsBesideTheProgressItBelongsTo) {
  EXPECT_EQ(LocalGameServices::FileBeside("/data/run1.db"),
            fs::path("/data/run1-game-services.sqlite3"));
  EXPECT_EQ(LocalGameServices::FileBeside("progress.sqlite3"),
            fs::path("progress-game-services.sqlite3"));
  EXPECT_FALSE(LocalGameServices::SystemPlayerName().empty());
}

}  // namespace
}  // namespace sparkhollow::platform
