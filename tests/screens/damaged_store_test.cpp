/*
 * Feeds the map, level grid and shop screens one out-of-range or wrong-typed stored value at a
 * time and checks what the player reads and what is logged. Each table row starts from healthy
 * progress, overwrites a single key, loads a scene, then compares one label and looks for a
 * warning. The store is shared by the rows, so the order of seeding, damaging, clearing the log
 * and loading matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "platform/engine/label.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/shop.h"
#include "state/preference_keys.h"

namespace sparkhollow::screens {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using Stored = std::variant<std::int32_t, std::string>;

class DamagedStoreTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("map", BuildMapScene);
    Register("levels", BuildLevelsScene);
    Register("shop", BuildShopScene);
    Register("main", [](platform::Scene&) {});
  }

  void Put(const std::string& key, const Stored& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      store->SetInt(key, *number);
    } else {
      store->SetString(key, std::get<std::string>(value));
    }
  }

  // The text of a label, or of the label of a child ("Level1/Score").
  std::string Shown(const std::string& path) {
    // "Level1/Score" splits into the object "Level1" and its child "Score", since every level has
    // a child of that name. A missing child reads as "(none)", so the row fails on a text instead
    // of a null pointer.
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) return harness->Text(path);
    platform::SceneObject* child =
        harness->Object(path.substr(0, slash)).Find(path.substr(slash + 1));
    return child != nullptr ? child->Get<platform::Label>()->text : "(none)";
  }

  bool WarnsAbout(const std::string& key) {
    for (const platform::MemoryLog::Line& line : harness->Log().Lines()) {
      // The quotes make the match exact: "1-1" is not found inside a longer key.
      if (line.level == platform::LogLevel::Warning &&
          line.text.find("\"" + key + "\"") != std::string::npos)
        return true;
    }
    return false;
  }
};

// Every screen shows a damaged or hand-edited value as a sane one, and the log names the key.
TEST_F(DamagedStoreTest, EveryScreenShowsASaneValueAndNamesTheKey) {
  struct Case {
    const char* key;
    Stored value;
    const char* scene;
    // Null where the row checks only the warning.
    const char* label;
    const char* shown;
    bool warns;
  };
  // Counts are held to their set's size: NormalDone at the maximum counts as 150, and with the 3
  // Easy levels seeded below the pack reads 153/450. Money has no such limit, so its maximum is
  // shown whole, without a warning.
  const Case cases[] = {
      {"Money", kMax, "map", "MoneyLabel", "2147483647", false},
      {"Money", -50, "map", "MoneyLabel", "0", true},
      {"Money", std::string("abc"), "shop", "MoneyLabel", "0", true},
      {"Money", -1, "levels", "MoneyLabel", "0", true},
      {"Score", -7, "levels", "ScoreLabel", "0", true},
      {"Score", std::string("lots"), "map", "ScoreLabel", "0", true},
      {"EasyDone", kMax, "map", "EasyProgress", "150/150", true},
      {"NormalDone", kMax, "map", "ClassicPackProgress", "153/450", true},
      {"KidsDone", -3, "map", "KidsPackProgress", "0/150", true},
      {"EasyDone", std::string("x"), "map", "EasyProgress", "0/150", true},
      {"1-1", 99999, "levels", "Level1/Score", "250", true},
      {"1-2", -4, "levels", "Level2/Score", "0", true},
      {"CurrentTheme", std::string("theme7"), "map", nullptr, nullptr, true},
      {"CurrentTheme", 2, "levels", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " on " + c.scene);
    // Three Easy levels done, with their scores.
    store->SetInt(state::Keys::SetDone("Easy").name, 3);
    for (const char* level : {"1-1", "1-2", "1-3"}) store->SetInt(level, 200);
    store->SetInt(state::Keys::Score.name, 600);
    store->SetInt(state::Keys::Money.name, 10);
    Put(c.key, c.value);
    // Cleared after the writes, so only warnings from loading this scene count.
    harness->Log().Clear();
    app->services.journey.levelGridSet = Difficulties::Easy;
    Load(c.scene);
    if (c.label != nullptr) {
      EXPECT_EQ(Shown(c.label), c.shown);
    }
    EXPECT_EQ(WarnsAbout(c.key), c.warns);
    // Keys the seeding doesn't rewrite, such as KidsDone or CurrentTheme, would otherwise stay
    // damaged in later rows.
    store->DeleteKey(c.key);
  }
}

}  // namespace
}  // namespace sparkhollow::screens
