#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "game_scene_fixture.h"
#include "platform/engine/sprite.h"

namespace sparkhollow::game {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using Stored = std::variant<std::int32_t, std::string>;

// True when the log holds a warning that names the key as the store spells it.
bool WarnsAbout(const platform::MemoryLog& log, const std::string& key) {
  for (const platform::MemoryLog::Line& line : log.Lines()) {
    if (line.level == platform::LogLevel::Warning &&
        line.text.find("\"" + key + "\"") != std::string::npos)
      return true;
  }
  return false;
}

// What the player does on the damaged store's level.
enum class Play { Turn, Win, Hint };

// A store edited by hand (or damaged) plays on: every number reads inside its key's range, what
// the level adds stops at the end of it, and the log names the key that was repaired.
TEST_F(GameSceneTest, ADamagedStorePlaysOnWithSaneNumbers) {
  struct Case {
    const char* what;
    state::IntKey key;
    Stored value;
    Play play;
    std::int32_t after;  // what the key reads afterwards
    bool warns;
  };
  const Case cases[] = {
      {"coins at the limit, then a level's payout", state::Keys::Money, kMax, Play::Win, kMax,
       false},
      {"the score near the limit, then a level won", state::Keys::Score, kMax - 10, Play::Win, kMax,
       false},
      {"turns at the limit, then a turn", state::Keys::Turns, kMax, Play::Turn, kMax, false},
      {"text in the turns, then a turn", state::Keys::Turns, std::string("abc"), Play::Turn, 1,
       true},
      {"negative turns, then a turn", state::Keys::Turns, -40, Play::Turn, 1, true},
      {"hints used at the limit, then a hint", state::Keys::TipsUsed, kMax, Play::Hint, kMax,
       false},
      {"negative coins, then a hint they cannot pay", state::Keys::Money, -50, Play::Hint, 0, true},
      {"text in the coins, then a payout", state::Keys::Money, std::string("lots"), Play::Win, 1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpStore(true);
    if (const auto* number = std::get_if<std::int32_t>(&c.value)) {
      store->SetInt(c.key.name, *number);
    } else {
      store->SetString(c.key.name, std::get<std::string>(c.value));
    }
    // An Easy level: it pays one coin.
    Open("1-7");
    switch (c.play) {
      case Play::Turn:
        harness->Tap(FirstPieceCell());
        harness->StepSeconds(0.3f);
        break;
      case Play::Win:
        Solve();
        harness->StepSeconds(1.0f);
        ASSERT_TRUE(TheGame().session.complete);
        break;
      case Play::Hint: {
        harness->Hold(FirstPieceCell(), 0.6f);
        harness->StepSeconds(0.3f);
        TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
        harness->StepSeconds(0.3f);
        break;
      }
    }
    EXPECT_EQ(state::Get(*store, c.key), c.after);
    EXPECT_EQ(WarnsAbout(harness->Log(), std::string(c.key.name)), c.warns);
    // The coins the player sees are never below nothing or past the limit.
    const long long shown = std::stoll(harness->Text("MoneyLabel"));
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, kMax);
  }
}

TEST_F(GameSceneTest, AnUnknownHouseLookShowsTheFirstLook) {
  for (const Stored& look : {Stored(std::string("house99")), Stored(std::string("")), Stored(3)}) {
    SetUpStore(true);
    if (const auto* number = std::get_if<std::int32_t>(&look)) {
      store->SetInt(state::Keys::CurrentHouse.name, *number);
    } else {
      store->SetString(state::Keys::CurrentHouse.name, std::get<std::string>(look));
    }
    Open("13-3");
    platform::SceneObject* house = nullptr;
    for (int r = 0; r < Level().Size && house == nullptr; ++r) {
      for (int c = 0; c < Level().Size && house == nullptr; ++c) {
        const Node* node = LiveBoard().At(r, c);
        if (node != nullptr && node->Type == NodeType::Host)
          house = harness->Object(std::to_string(r + 1) + std::to_string(c + 1)).Find("Item");
      }
    }
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->Get<platform::Sprite>()->spriteName, "5x5_building_light@2x");
    EXPECT_EQ(house->localScale.x, 0.48f);
    EXPECT_TRUE(WarnsAbout(harness->Log(), "CurrentHouse"));
  }
}

// A saved game that cannot be restored is dropped with a warning that names the stored text at
// fault and what is wrong with it; one whose extras do not fit is restored without them.
TEST_F(GameSceneTest, ADamagedSavedGameIsReportedBeforeItIsDropped) {
  struct Case {
    const char* what;
    const char* key;  // the text changed
    std::string (*change)(const std::string&);
    bool dropped;
    const char* reason;  // in the warning
  };
  const Case cases[] = {
      {"a board text cut short", "EasySave", [](const std::string&) { return std::string("abc"); },
       true, "EasySave has 0 line feeds, but the board has 5 rows"},
      {"a scramble text cut short", "EasyMixedAnglesSave",
       [](const std::string& text) { return text.substr(0, text.find('\n') + 1); }, true,
       "EasyMixedAnglesSave has 1 line feeds"},
      {"a negative score", "EasySave",
       [](const std::string& text) { return text.substr(0, text.rfind('\n') + 1) + "-5"; }, true,
       "EasySave score \"-5\" is not a decimal number of 0 or more"},
      {"an angle no turn gives", "EasySave",
       [](const std::string& text) { return "45" + text.substr(text.find_first_of(" o")); }, true,
       "EasySave row 1 column 1: angle 45"},
      {"a score above what the level is worth", "EasySave",
       [](const std::string& text) { return text.substr(0, text.rfind('\n') + 1) + "99999"; },
       false, "99999 in \"EasySave\" is above the 250"},
      {"a history that does not fit", "EasyHistory",
       [](const std::string&) { return std::string("1\n9 9 0 90\n"); }, false, "\"EasyHistory\""},
      {"locks that do not fit", "EasyLocks",
       [](const std::string&) { return std::string("1 1\n"); }, false, "\"EasyLocks\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpStore(true);
    store->SetInt(state::Keys::SetDone("Easy").name, 6);
    Open("1-7");
    harness->Tap(FirstPieceCell());
    harness->StepSeconds(0.3f);
    ASSERT_TRUE(store->HasKey(c.key)) << "the turn saved the game";
    store->SetString(c.key, c.change(store->GetString(c.key)));
    harness->Log().Clear();

    Open("1-7");
    EXPECT_EQ(store->HasKey(state::Keys::SetSave("Easy").name), !c.dropped);
    bool warned = false;
    for (const platform::MemoryLog::Line& line : harness->Log().Lines()) {
      if (line.level == platform::LogLevel::Warning &&
          line.text.find("The saved game of level 1-7") != std::string::npos &&
          line.text.find(c.reason) != std::string::npos)
        warned = true;
    }
    EXPECT_TRUE(warned) << "no warning with: " << c.reason;
    EXPECT_LE(Level().LevelScore, Level().StartLevelScore);
  }
}

}  // namespace
}  // namespace sparkhollow::game
