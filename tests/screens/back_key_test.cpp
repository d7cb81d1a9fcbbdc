// The back key on the screens that lead to a level: an open dialog closes first, and only then
// does the screen itself go back (or, on the main menu, warn and quit).

#include "ui/back_key.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/game.h"
#include "platform/engine/tween.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/scene_table.h"
#include "services/sound.h"

namespace sparkhollow::screens {
namespace {

using game::Game;

class BackKeyTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const screens::SceneEntry& scene : screens::AllScenes())
      Register(std::string(scene.name), scene.build);
    // The real back-key router: it hands the key on.
    services::Sound::Create(harness->GetEngine().PersistentRoot());
    ui::BackKey::Create(harness->GetEngine().PersistentRoot());
    store->SetInt("Tut", 1);
  }

  // True when the panel is drawn at all: shown and not shrunk to nothing.
  bool Open(std::string_view name) {
    platform::SceneObject& panel = harness->Object(name);
    return panel.ActiveInHierarchy() && panel.localScale.x > 0.001f;
  }

  void Grow(std::string_view name) {
    harness->Object(name).Show();
    harness->Object(name).Get<platform::ScaleTween>()->PlayForward();
  }

  std::string Scene() { return harness->GetEngine().SceneName(); }

  // The main menu's count of back-key presses (0 on the other screens).
  int ExitCounter() {
    platform::SceneObject* menu = harness->Find("Menu");
    return menu != nullptr ? menu->Get<Menu>()->exitCounter : 0;
  }
};

TEST_F(BackKeyTest, AnOpenDialogClosesFirstThenTheScreenGoesBack) {
  struct Case {
    const char* what;
    const char* scene;
    std::function<void()> open;  // after the scene has started
    const char* panel;
    float secondsBeforeBack;  // the dialog may still be growing
    const char* sceneAfterSecondBack;
  };
  const Case cases[] = {
      {"the rate dialog", "main", [] {}, "RateApp", 0.5f, "main"},
      {"the rate dialog while it grows", "main", [] {}, "RateApp", 0.05f, "main"},
      {"a promotion", "main", [this] { Grow("AdPanel"); }, "AdPanel", 0.5f, "main"},
      {"the other promotion", "main", [this] { Grow("DrAdPanel"); }, "DrAdPanel", 0.5f, "main"},
      {"the consent dialog", "main",
       [this] {
         harness->Object("FogPanel").Show();
         Grow("ConsentPanel");
       },
       "ConsentPanel", 0.5f, "main"},
      {"the earn-coins panel of the level sets", "map", [this] { harness->Tap("EarnCoinsBtn"); },
       "WatchAdsPanel", 0.5f, "main"},
      {"the earn-coins panel of the level grid", "levels", [this] { harness->Tap("EarnCoinsBtn"); },
       "WatchAdsPanel", 0.5f, "map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The menu offers the rate dialog to a player who has played a lot in this run.
    app->services.settings.Store.PackageId = "org.example.sparkhollow";
    app->services.journey.playedThisRun = std::string(c.panel) == "RateApp";
    store->SetInt("Turns", 900);
    store->DeleteKey("RateSug");
    Load(c.scene);
    c.open();
    harness->StepSeconds(c.secondsBeforeBack);
    ASSERT_TRUE(Open(c.panel));

    harness->Back();
    harness->StepSeconds(0.5f);
    EXPECT_FALSE(Open(c.panel));
    EXPECT_FALSE(Shown("FogPanel"));
    EXPECT_EQ(Scene(), c.scene) << "the screen behind stays";
    EXPECT_EQ(ExitCounter(), 0);
    EXPECT_EQ(harness->GetEngine().ToastText(), "");
    EXPECT_FALSE(store->HasKey("Rated")) << "closing is not rating";

    harness->Back();
    harness->Step(2);
    EXPECT_EQ(Scene(), c.sceneAfterSecondBack);
    if (std::string(c.scene) == "main") {
      EXPECT_EQ(harness->GetEngine().ToastText(), "exit") << "the menu warns before it quits";
    }
    harness->GetEngine().ShowToast("");
  }
}

}  // namespace
}  // namespace sparkhollow::screens
