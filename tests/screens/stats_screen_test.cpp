// The statistics screen: what it shows of a store (the packs' rows, the streaks, the chart's
// columns and marks against the stored plays), where its buttons and keys lead, and a store
// filled by playing levels in the real game scene.

#include "screens/stats_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_scene_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/sprite.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "services/localizations.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {
namespace {

// One column of the chart as the scene holds it.
struct Column {
  float foot = 0;    // where the column stands, above the chart's foot
  float height = 0;  // its height
  float fewest = 0;  // the fewest mark's height above the chart's foot
  std::string sprite;
};

// The chart's shown columns, oldest first (they stop at the first hidden one).
std::vector<Column> Columns(platform::SceneHarness& harness) {
  std::vector<Column> columns;
  for (std::size_t i = 1; i <= PlayerStatistics::MaxRecentPlays; ++i) {
    platform::SceneObject& bar = harness.Object(ChartBarName(i));
    platform::SceneObject& mark = harness.Object(ChartFewestName(i));
    EXPECT_EQ(bar.ActiveInHierarchy(), mark.ActiveInHierarchy()) << "column " << i;
    if (!bar.ActiveInHierarchy()) {
      // Every later one is hidden too.
      for (std::size_t j = i + 1; j <= PlayerStatistics::MaxRecentPlays; ++j)
        EXPECT_FALSE(harness.Object(ChartBarName(j)).ActiveInHierarchy()) << "column " << j;
      break;
    }
    const auto& sprite = *bar.Get<platform::Sprite>();
    columns.push_back({bar.localPosition.y - sprite.size.y / 2 - StatsScreen::ChartFoot,
                       sprite.size.y, mark.localPosition.y - StatsScreen::ChartFoot,
                       sprite.spriteName});
  }
  return columns;
}

// How many chart columns the last frame drew (the legend's two swatches are none).
int DrawnColumns(platform::SceneHarness& harness) {
  int count = 0;
  for (const platform::ImageDraw& image : harness.Backend().images)
    count += image.sprite == "chart_turns" || image.sprite == "chart_par" ? 1 : 0;
  return count - 2;  // the legend's swatches of a column and of a column in par
}

// Expects the chart to stand for `plays`: a column as tall as its turns for each, on one scale
// whose top is the largest turns or fewest, its fewest mark at its fewest, gold in par.
void ExpectChartOf(platform::SceneHarness& harness, const std::vector<RecentPlay>& plays) {
  const std::vector<Column> columns = Columns(harness);
  ASSERT_EQ(columns.size(), plays.size());
  EXPECT_EQ(DrawnColumns(harness), static_cast<int>(plays.size()));
  EXPECT_EQ(harness.Object("ChartEmpty").ActiveInHierarchy(), plays.empty());
  if (plays.empty()) return;
  int top = 1;
  for (const RecentPlay& play : plays) top = std::max({top, play.turns, play.fewest.value_or(0)});
  EXPECT_EQ(harness.Text("ChartTop"), std::to_string(top));
  const float unit = StatsScreen::ChartHeight / static_cast<float>(top);
  for (std::size_t i = 0; i < plays.size(); ++i) {
    SCOPED_TRACE("column " + std::to_string(i + 1));
    EXPECT_NEAR(columns[i].foot, 0, 0.01);
    EXPECT_NEAR(columns[i].height, unit * static_cast<float>(plays[i].turns), 0.01);
    EXPECT_NEAR(columns[i].fewest, unit * static_cast<float>(plays[i].fewest.value_or(0)), 0.01);
    EXPECT_EQ(columns[i].sprite, plays[i].InPar() ? "chart_par" : "chart_turns");
  }
}

class StatsScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("main", BuildMenuScene);
    Register("map", BuildMapScene);
    Register("levels", BuildLevelsScene);
    Register("stats", BuildStatsScene);
    store->SetInt(state::Keys::Tut.name, 1);
    harness->SetNow(Day(23));  // 24 December 2026
    Speak("English");
  }
  // The game's own texts in a language.
  void Speak(const std::string& language) {
    localizations = std::make_unique<services::Localizations>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / services::Localizations::Folder, language,
        textsLog, 5, "https://example.org");
    texts = std::make_unique<services::LocalizedTexts>(*localizations, textsLog);
    app->services.texts = texts.get();
  }
  void Open() {
    Load("stats");
    harness->Step(2);
  }
  std::string RowText(Pack pack, const char* part) {
    return harness->Object(StatsRowName(pack)).Find(part)->Get<platform::Label>()->PlainText();
  }

  platform::MemoryLog textsLog;
  std::unique_ptr<services::Localizations> localizations;
  std::unique_ptr<services::LocalizedTexts> texts;
};

TEST_F(StatsScreenTest, AnEmptyStoreShowsUnplayedPacksAndTheEmptyChart) {
  Open();
  EXPECT_EQ(harness->Text("StatsTitle"), "Statistics");
  EXPECT_EQ(RowText(Pack::Classic, "Title"), "Classic Pack");
  EXPECT_EQ(RowText(Pack::Classic, "Count"), "0/450");
  EXPECT_EQ(RowText(Pack::Kids, "Count"), "0/150");
  EXPECT_EQ(RowText(Pack::Greedy, "Detail"), "In par: 0   Best time: -:--   Average: -:--");
  EXPECT_FALSE(harness->Object(StatsRowName(Pack::Classic)).Find("BarFill")->ActiveSelf());
  for (const char* value : {"StreakValue", "LongestValue", "DaysValue"})
    EXPECT_EQ(harness->Text(value), "0") << value;
  EXPECT_EQ(harness->Text("ChartEmpty"),
            "Solve a level and your turns show here, beside the fewest it needed.");
  ExpectChartOf(*harness, {});

  // In Russian, every text of the screen is the Russian one.
  Speak("Russian");
  Open();
  EXPECT_EQ(harness->Text("StatsTitle"), "Статистика");
  EXPECT_EQ(RowText(Pack::Classic, "Title"), "Классический набор");
  EXPECT_EQ(RowText(Pack::Greedy, "Detail"), "За минимум: 0   Лучшее время: -:--   Среднее: -:--");
  EXPECT_EQ(harness->Text("StreakCaption"), "Серия дней");
  EXPECT_EQ(harness->Text("FewestLegend"), "минимум");
  EXPECT_EQ(harness->Text("ParLegend"), "за минимум");
}

TEST_F(StatsScreenTest, TheRowsStreaksAndChartShowTheStore) {
  state::Set(*store, state::Keys::SetDone("Easy"), 150);
  state::Set(*store, state::Keys::SetDone("Normal"), 75);
  state::Set(*store, state::Keys::InPar("2-4"));
  state::Set(*store, state::Keys::BestTime("1-1"), 65);
  state::Set(*store, state::Keys::BestTime("2-4"), 7);
  state::Set(*store, state::Keys::DailySolved, "2026-12-01 2026-12-02 2026-12-03 2026-12-23");
  const std::string plays = "2-1 14 11 102\nE2-123456 9 9 40\n1-3 40 12 300\n2-4 3 5 7";
  state::Set(*store, state::Keys::RecentPlays, plays);
  Open();

  EXPECT_EQ(RowText(Pack::Classic, "Count"), "225/450");
  EXPECT_EQ(RowText(Pack::Classic, "Detail"), "In par: 1   Best time: 0:07   Average: 0:36");
  // Half the pack solved fills half the bar, from its left end.
  platform::SceneObject& row = harness->Object(StatsRowName(Pack::Classic));
  const auto& track = *row.Find("BarTrack");
  const auto& fill = *row.Find("BarFill");
  const float trackWidth = track.Get<platform::Sprite>()->size.x;
  const float fillWidth = fill.Get<platform::Sprite>()->size.x;
  EXPECT_NEAR(fillWidth, trackWidth / 2, 0.01);
  EXPECT_NEAR(fill.localPosition.x - fillWidth / 2, track.localPosition.x - trackWidth / 2, 0.01);
  EXPECT_EQ(harness->Text("StreakValue"), "1");
  EXPECT_EQ(harness->Text("LongestValue"), "3");
  EXPECT_EQ(harness->Text("DaysValue"), "4");
  ExpectChartOf(
      *harness,
      {{"2-1", 14, 11, 102}, {"E2-123456", 9, 9, 40}, {"1-3", 40, 12, 300}, {"2-4", 3, 5, 7}});

  // Thirty-five plays, one damaged: the newest thirty good ones, and the screen still opens.
  std::string many;
  for (int i = 1; i <= 35; ++i)
    many +=
        (i == 20 ? "damaged\n" : "E1-" + std::to_string(i) + " " + std::to_string(i) + " 10 5\n");
  state::Set(*store, state::Keys::RecentPlays, many);
  Open();
  std::vector<RecentPlay> newest;
  for (int i = 5; i <= 35; ++i) {
    if (i != 20) newest.push_back({"E1-" + std::to_string(i), i, 10, 5});
  }
  ExpectChartOf(*harness, newest);
  EXPECT_TRUE(harness->Log().Contains("RecentPlays: line 20")) << "the damaged line is named";
}

TEST_F(StatsScreenTest, ItsButtonsAndKeysLeadOn) {
  // The menu's statistics button opens the screen.
  Load("main");
  harness->Tap("StatsBtn");
  harness->StepSeconds(0.3f);
  ASSERT_EQ(harness->GetEngine().SceneName(), "stats");

  struct Case {
    const char* name;
    std::function<void()> act;
    const char* scene;
    std::string packPanel;
  };
  const Case cases[] = {
      {"the back button", [&] { harness->Tap("BackBtn"); }, "main", ""},
      {"the back key", [&] { harness->Back(); }, "main", ""},
      {"a pack's row", [&] { harness->Tap(StatsRowName(Pack::Greedy)); }, "map", "GreedyPanel"},
      {"the keyboard on the second row",
       [&] {
         platform::KeyboardFocus& focus = harness->GetEngine().Focus();
         // Every row and the back button are stops; the first key shows the ring on the top row.
         std::vector<std::string> stops;
         for (platform::SceneObject* stop : focus.Stops()) stops.push_back(stop->Name());
         EXPECT_EQ(stops.size(), AllPacks().size() + 1);
         harness->KeyPress(platform::Key::Tab);
         ASSERT_NE(focus.Focused(), nullptr);
         EXPECT_EQ(focus.Focused()->Name(), StatsRowName(Pack::Classic));
         harness->KeyPress(platform::Key::Down);
         EXPECT_EQ(focus.Focused()->Name(), StatsRowName(Pack::NoBorders));
         harness->KeyPress(platform::Key::Enter);
       },
       "map", "HardPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    c.act();
    harness->StepSeconds(0.3f);
    EXPECT_EQ(harness->GetEngine().SceneName(), c.scene);
    if (!c.packPanel.empty()) {
      EXPECT_TRUE(Shown(c.packPanel)) << "the pack opens on the level-set screen";
      harness->Back();  // back to the packs, to start the next case afresh
    }
  }

  // The one set of the Kids pack opens at once in the level grid.
  Open();
  harness->Tap(StatsRowName(Pack::Kids));
  harness->StepSeconds(0.3f);
  EXPECT_EQ(harness->GetEngine().SceneName(), "levels");
  EXPECT_EQ(app->services.journey.levelGridSet, Difficulties::Kids);
}

// ---- A store filled by playing ----------------------------------------------------------------

class StatsAfterPlayTest : public game::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    app->Register(harness->GetEngine(), "stats", BuildStatsScene);
  }
  std::string Count(Pack pack) {
    return harness->Object(StatsRowName(pack)).Find("Count")->Get<platform::Label>()->text;
  }
};

TEST_F(StatsAfterPlayTest, TheScreenFollowsLevelsSolvedInTheGame) {
  harness->Load("stats");
  EXPECT_EQ(Count(Pack::Classic), "0/450");
  ExpectChartOf(*harness, {});

  // Two Classic levels, one of the Kids and an endless board, each turned to its solution angles.
  for (const char* level : {"1-1", "1-2", "13-1", "E2-42"}) {
    SCOPED_TRACE(level);
    Open(level);
    Solve();
    harness->StepSeconds(2);
    ASSERT_TRUE(TheGame().session.IsSolved()) << "the level is solved";
  }
  harness->Load("stats");
  EXPECT_EQ(Count(Pack::Classic), "2/450");
  EXPECT_EQ(Count(Pack::Kids), "1/150");
  EXPECT_EQ(Count(Pack::Greedy), "0/225");

  // The chart stands for what the game stored of these plays.
  platform::MemoryLog log;
  const std::vector<RecentPlay> stored =
      ParseRecentPlays(state::Get(*store, state::Keys::RecentPlays), log);
  ExpectChartOf(*harness, stored);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[2].level, "13-1");
  EXPECT_EQ(stored.back().level, "E2-42") << "an endless board joins the chart";
  for (const RecentPlay& play : stored) {
    EXPECT_GT(play.turns, 0) << play.level;
    EXPECT_LE(play.fewest, play.turns) << play.level;
  }
  EXPECT_FALSE(store->HasKey(state::Keys::BestTurns("E2-42").name))
      << "a board the game made keeps no records of its own";
}

}  // namespace
}  // namespace sparkhollow::screens
