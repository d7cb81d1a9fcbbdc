// The leaderboard and the achievements of the local game services, as a player opens them from
// the level grid: drawn over the grid, in the player's language, closed by their close button and
// by the back key.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/sprite.h"
#include "platform/store/local_game_services.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "services/game_services_panels.h"
#include "services/localizations.h"
#include "services/sound.h"
#include "ui/back_key.h"

namespace sparkhollow::screens {
namespace {

namespace fs = std::filesystem;
using platform::LocalGameServices;
using services::GameServicesPanels;

class GameServicesViewsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("levels", BuildLevelsScene);
    Register("map", [](platform::Scene&) {});
    // The real sound object: it hands the back key to the topmost open panel.
    services::Sound::Create(harness->GetEngine().PersistentRoot());
    ui::BackKey::Create(harness->GetEngine().PersistentRoot());
    store->SetInt("Tut", 1);
    recordFile = LocalGameServices::FileBeside(storeFile);
    fs::remove(recordFile);
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 24;
    day.tm_hour = 9;
    client = LocalGameServices::Open(recordFile, "Ada", clientLog, [day] { return day; });
    app->services.gameServices = client.get();
    panels = std::make_unique<GameServicesPanels>(harness->GetEngine(), app->services, *client);
    client->SetViews(panels.get());
    client->SignIn({});
  }
  void TearDown() override {
    client->SetViews(nullptr);
    ScreenTest::TearDown();
    panels.reset();
    client.reset();
    fs::remove(recordFile);
  }

  // The game's texts in `language` from here on.
  void UseLanguage(const std::string& language) {
    localizations = std::make_unique<services::Localizations>(
        fs::path(SPARKHOLLOW_ASSETS_DIR) / services::Localizations::Folder, language, textsLog, 5,
        "");
    texts = std::make_unique<services::LocalizedTexts>(*localizations, textsLog);
    app->services.texts = texts.get();
  }

  // Opens the level grid and, from its leaderboard button, the leaderboard.
  void OpenLeaderboard() {
    Load("levels");
    harness->Tap("LeaderboardBtn");
    harness->Step();
  }

  std::string SpriteOf(std::string_view name) {
    return harness->Object(name).Get<platform::Sprite>()->spriteName;
  }

  fs::path recordFile;
  platform::MemoryLog clientLog;
  platform::MemoryLog textsLog;
  std::unique_ptr<LocalGameServices> client;
  std::unique_ptr<GameServicesPanels> panels;
  std::unique_ptr<services::Localizations> localizations;
  std::unique_ptr<services::LocalizedTexts> texts;
};

TEST_F(GameServicesViewsTest, TheLevelGridOpensTheLeaderboardWithThePlayersBestAndItsDay) {
  UseLanguage("English");
  client->ReportScore("leaderboard_energy", 4321, {});
  OpenLeaderboard();
  ASSERT_TRUE(Shown(GameServicesPanels::LeaderboardName));
  EXPECT_EQ(harness->Text("LeaderboardTab"), "Leaderboard");
  EXPECT_EQ(harness->Text("BestCaption"), "Your best");
  EXPECT_EQ(harness->Text("BestScore"), "4321");
  EXPECT_EQ(harness->Text("BestDate"), "2026-12-24");
  EXPECT_EQ(harness->Text("Player1"), "Ada");
  EXPECT_EQ(harness->Text("Value1"), "4321");
  EXPECT_EQ(harness->Find("ScoreRow2"), nullptr);
  // The view lies over the grid: the grid's buttons cannot be reached under it.
  EXPECT_ANY_THROW(harness->Tap("LeaderboardBtn"));

  // The back key closes the view, and only the view: the grid stays.
  harness->Back();
  harness->Step();
  EXPECT_EQ(harness->Find(GameServicesPanels::LeaderboardName), nullptr);
  EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
  harness->Tap("LeaderboardBtn");
  harness->Step();
  EXPECT_TRUE(Shown(GameServicesPanels::LeaderboardName)) << "it opens again";
}

TEST_F(GameServicesViewsTest, APlayerWithoutAScoreIsToldHowToGetOne) {
  UseLanguage("Russian");
  OpenLeaderboard();
  EXPECT_EQ(harness->Text("NoScore"), "Очков пока нет: пройдите уровень, чтобы попасть в таблицу");
  EXPECT_EQ(harness->Find("BestScore"), nullptr);
  EXPECT_EQ(harness->Find("ScoreRow1"), nullptr);
}

TEST_F(GameServicesViewsTest, TheAchievementsListTheUnlockedAndTheLockedInThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* tab;
    const char* unlockedName;
    const char* unlockedAbout;
    const char* lockedName;
    const char* lockedAbout;
    const char* lockedState;
  };
  const Case cases[] = {
      {"English", "Achievements", "Fan", "Play on five days in a row", "Beginner",
       "Reach a total score of 1000", "Locked"},
      {"Russian", "Достижения", "Поклонник", "Играйте пять дней подряд", "Новичок",
       "Наберите 1000 очков", "Не получено"},
  };
  // The fan achievement is unlocked; the beginner's is under way, and still locked.
  client->ReportProgress("achievement_fan", 100, {});
  client->ReportProgress("achievement_beginner", 40, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    UseLanguage(c.language);
    OpenLeaderboard();
    harness->Tap("AchievementsTab");
    harness->Step();
    ASSERT_TRUE(Shown(GameServicesPanels::AchievementsName));
    EXPECT_EQ(harness->Find(GameServicesPanels::LeaderboardName), nullptr) << "one view at a time";
    EXPECT_EQ(harness->Text("AchievementsTab"), c.tab);
    EXPECT_EQ(harness->Text("AchCount"), "1 / 24");
    // The unlocked one leads, with the day it was unlocked; the locked ones follow in the game's
    // order.
    EXPECT_EQ(harness->Text("AchName1"), c.unlockedName);
    EXPECT_EQ(harness->Text("AchAbout1"), c.unlockedAbout);
    EXPECT_EQ(harness->Text("AchState1"), "2026-12-24");
    EXPECT_EQ(SpriteOf("AchIcon1"), "star");
    EXPECT_EQ(harness->Text("AchName2"), c.lockedName);
    EXPECT_EQ(harness->Text("AchAbout2"), c.lockedAbout);
    EXPECT_EQ(harness->Text("AchState2"), c.lockedState);
    EXPECT_EQ(SpriteOf("AchIcon2"), "lock");

    // Four pages of six; the arrows show only where there is a page to go to.
    EXPECT_EQ(harness->Text("AchPage"), "1 / 4");
    EXPECT_FALSE(Shown("PrevPageBtn"));
    for (int page = 2; page <= 4; ++page) harness->Tap("NextPageBtn");
    EXPECT_EQ(harness->Text("AchPage"), "4 / 4");
    EXPECT_FALSE(Shown("NextPageBtn"));
    EXPECT_EQ(SpriteOf("AchIcon6"), "lock");
    harness->Tap("PrevPageBtn");
    EXPECT_EQ(harness->Text("AchPage"), "3 / 4");

    harness->Tap("CloseBtn");
    harness->Step();
    EXPECT_EQ(harness->Find(GameServicesPanels::AchievementsName), nullptr);
    EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
  }
}

TEST_F(GameServicesViewsTest, TheBackKeyClosesTheAchievementsOverTheGrid) {
  OpenLeaderboard();
  harness->Tap("AchievementsTab");
  harness->Step();
  ASSERT_TRUE(Shown(GameServicesPanels::AchievementsName));
  harness->Back();
  harness->Step();
  EXPECT_EQ(harness->Find(GameServicesPanels::AchievementsName), nullptr);
  EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
  // The next press is the grid's own again: back to the level sets.
  harness->Back();
  harness->Step();
  EXPECT_EQ(harness->GetEngine().SceneName(), "map");
}

}  // namespace
}  // namespace sparkhollow::screens
