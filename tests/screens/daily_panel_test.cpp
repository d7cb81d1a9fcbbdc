// The main menu's daily puzzle panel: the date, the streaks and the calendar the player reads
// from the store and the clock, and the ways in and out with the mouse, the keys and the pad.
#include "screens/daily_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/sprite.h"
#include "screen_fixture.h"
#include "screens/menu.h"
#include "services/localizations.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {
namespace {

class DailyPanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("main", BuildMenuScene);
    Register("game", [](platform::Scene&) {});
    store->SetInt(state::Keys::Tut.name, 1);
    UseLanguage("English");
    // 24 December 2026, a Thursday.
    harness->SetNow(Day(23));
  }
  void UseLanguage(const std::string& language) {
    localizations = std::make_unique<services::Localizations>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / services::Localizations::Folder, language,
        textsLog, 5, "https://example.org");
    texts = std::make_unique<services::LocalizedTexts>(*localizations, textsLog);
    app->services.texts = texts.get();
  }
  bool PanelOpen() { return harness->Object("DailyPanel").Get<DailyPanel>()->IsOpen(); }
  // The picture of the calendar's square `n` (1 the oldest, 28 today) and its figures.
  std::string Face(int n) {
    return harness->Object("Day" + std::to_string(n)).Get<platform::Sprite>()->spriteName;
  }
  std::string Number(int n) { return harness->Text("Day" + std::to_string(n)); }

  platform::MemoryLog textsLog;
  std::unique_ptr<services::Localizations> localizations;
  std::unique_ptr<services::LocalizedTexts> texts;
};

TEST_F(DailyPanelTest, ShowsTheDateTheStreaksAndTheSolvedDaysOfTheLastFourWeeks) {
  // A week in a row long ago, then the 20th, and the 22nd and 23rd: today is still waiting, so
  // the streak that reaches yesterday stands.
  store->SetString(state::Keys::DailySolved.name,
                   "2026-11-01 2026-11-02 2026-11-03 2026-11-04 2026-12-20 2026-12-22 2026-12-23");
  Load("main");
  EXPECT_FALSE(PanelOpen());
  harness->Tap("DailyBtn");
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(harness->Text("DailyDate"), "2026-12-24");
  EXPECT_EQ(harness->Text("DailyStreak"), "Current streak: 2");
  EXPECT_EQ(harness->Text("DailyLongest"), "Longest streak: 4");
  EXPECT_EQ(harness->Text("DailyStatus"), "Today's puzzle is waiting for you");
  const struct {
    int square;
    const char* number;
    const char* face;
  } calendar[] = {
      {1, "27", "day_cell"},         {24, "20", "day_cell_solved"}, {25, "21", "day_cell"},
      {26, "22", "day_cell_solved"}, {27, "23", "day_cell_solved"}, {28, "24", "day_cell"},
  };
  for (const auto& [square, number, face] : calendar) {
    SCOPED_TRACE(square);
    EXPECT_EQ(Number(square), number);
    EXPECT_EQ(Face(square), face);
  }
  EXPECT_TRUE(harness->Object("TodayRing").ActiveInHierarchy());

  // Once today is solved the streak takes it in, and the status says so; a day later, with
  // nothing solved since, it still stands; a day after that it is broken.
  harness->Tap("CloseDailyBtn");
  store->SetString(state::Keys::DailySolved.name, "2026-12-22 2026-12-23 2026-12-24");
  for (const auto& [day, streak, status] :
       {std::tuple{23, "Current streak: 3", "Today's puzzle is solved"},
        std::tuple{24, "Current streak: 3", "Today's puzzle is waiting for you"},
        std::tuple{25, "Current streak: 0", "Today's puzzle is waiting for you"}}) {
    SCOPED_TRACE(day);
    harness->SetNow(Day(day));
    Load("main");
    harness->Tap("DailyBtn");
    harness->StepSeconds(0.5f);
    EXPECT_EQ(harness->Text("DailyStreak"), streak);
    EXPECT_EQ(harness->Text("DailyStatus"), status);
    EXPECT_EQ(harness->Text("DailyLongest"), "Longest streak: 3");
  }
}

TEST_F(DailyPanelTest, SpeaksThePlayersLanguage) {
  UseLanguage("Spanish");
  store->SetString(state::Keys::DailySolved.name, "2026-12-23");
  Load("main");
  EXPECT_EQ(harness->Text("DailyBtn"), "Reto diario");
  harness->Tap("DailyBtn");
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->Text("DailyTitle"), "Reto diario");
  EXPECT_EQ(harness->Text("DailyStreak"), "Racha actual: 1");
  EXPECT_EQ(harness->Text("DailyPlayBtn"), "Jugar");
}

TEST_F(DailyPanelTest, WarnsInThePlayersLanguageThatTodaysBoardEndsAnEarlierGame) {
  const std::string stem = state::Keys::GeneratedStem(true, "");
  store->SetString(state::Keys::SaveLevel(stem).name, "D6-20261222");
  store->SetString(state::Keys::SetSave(stem).name, "saved");
  const struct {
    const char* language;
    const char* warning;
  } cases[] = {
      {"Polish", "Rozpoczęcie dzisiejszej zagadki zakończy niedokończoną grę z 2026-12-22"},
      {"Russian", "Если начать задачу дня, незаконченная игра за 2026-12-22 пропадёт"},
  };
  for (const auto& [language, warning] : cases) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    Load("main");
    harness->Tap("DailyBtn");
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(Shown("DailyEndsEarlier"));
    EXPECT_EQ(harness->Text("DailyEndsEarlier"), warning);
    harness->Tap("CloseDailyBtn");
  }
  // Once the earlier game is gone (finished, or today's board played over it) the warning is.
  store->DeleteKey(state::Keys::SetSave(stem).name);
  Load("main");
  harness->Tap("DailyBtn");
  harness->StepSeconds(0.5f);
  EXPECT_FALSE(Shown("DailyEndsEarlier"));
}

TEST_F(DailyPanelTest, OpensAndClosesWithTheMouseTheKeysAndThePad) {
  // A first player meets the tutorial first; the daily puzzle comes after it.
  store->DeleteKey(state::Keys::Tut.name);
  Load("main");
  EXPECT_FALSE(Shown("DailyBtn"));
  store->SetInt(state::Keys::Tut.name, 1);
  Load("main");
  EXPECT_TRUE(Shown("DailyBtn"));
  // The back key (Escape, the pad's B) closes the panel, not the menu: no warning to quit.
  harness->Tap("DailyBtn");
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(PanelOpen());
  harness->Back();
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(harness->GetEngine().ToastText(), "");
  // A tap beside the panel closes it too.
  harness->Tap("DailyBtn");
  harness->StepSeconds(0.5f);
  harness->PressAt({0, -380});
  harness->ReleaseAt({0, -380});
  harness->Step();
  EXPECT_FALSE(PanelOpen());
  // The keys alone: Tab to the button, Enter opens the panel with the focus on its play button,
  // and Enter (the pad's A) opens the day's board.
  platform::KeyboardFocus& focus = harness->GetEngine().Focus();
  harness->KeyPress(platform::Key::Tab);
  while (focus.Focused() != harness->Find("DailyBtn")) harness->KeyPress(platform::Key::Tab);
  harness->KeyPress(platform::Key::Enter);
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(focus.Focused(), harness->Find("DailyPlayBtn"));
  harness->KeyPress(platform::Key::Enter);
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->GetEngine().SceneName(), "game");
  EXPECT_EQ(app->services.journey.level, "D11-20261224");
}

TEST_F(DailyPanelTest, AnEarlierDaysGameInProgressIsOfferedBesideTodaysBoard) {
  Load("main");
  harness->Tap("DailyBtn");
  harness->StepSeconds(0.5f);
  EXPECT_FALSE(Shown("DailyFinishBtn")) << "no game in progress";
  EXPECT_FALSE(Shown("DailyEndsEarlier")) << "no game for today's board to end";
  harness->Tap("CloseDailyBtn");
  // The puzzle of the 22nd was left half played. A text that is not that day's board (another
  // set) is no game to finish.
  const std::string stem = state::Keys::GeneratedStem(true, "");
  store->SetString(state::Keys::SaveLevel(stem).name, "D2-20261222");
  store->SetString(state::Keys::SetSave(stem).name, "saved");
  Load("main");
  harness->Tap("DailyBtn");
  harness->StepSeconds(0.5f);
  EXPECT_FALSE(Shown("DailyFinishBtn"));
  EXPECT_FALSE(Shown("DailyEndsEarlier"));
  harness->Tap("CloseDailyBtn");
  store->SetString(state::Keys::SaveLevel(stem).name, "D6-20261222");
  store->SetString(state::Keys::SetSave(stem).name, "saved");
  Load("main");
  harness->Tap("DailyBtn");
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(Shown("DailyFinishBtn"));
  EXPECT_EQ(harness->Text("DailyFinishBtn"), "Finish 2026-12-22");
  // The daily puzzle keeps one game: the panel says, before the play button is pressed, that
  // today's board takes the place of the unfinished one.
  ASSERT_TRUE(Shown("DailyEndsEarlier"));
  EXPECT_EQ(harness->Text("DailyEndsEarlier"),
            "Playing today's puzzle ends the unfinished one of 2026-12-22");
  harness->Tap("DailyFinishBtn");
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->GetEngine().SceneName(), "game");
  EXPECT_EQ(app->services.journey.level, "D6-20261222");
}

}  // namespace
}  // namespace sparkhollow::screens
