#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/keyboard_focus.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/scene_table.h"
#include "screens/settings_screen.h"
#include "screens/shop.h"
#include "screens/stats_screen.h"

namespace sparkhollow::screens {
namespace {

// Every screen built on the one screen base (the game scene's too), on a window the player resizes
// while it is open.
class ScreenShapeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const screens::SceneEntry& scene : screens::AllScenes())
      Register(std::string(scene.name), scene.build);
  }

  float CameraSize() { return harness->Object("Camera").Get<platform::Camera>()->orthographicSize; }
  float Y(std::string_view name) { return harness->Object(name).localPosition.y; }
  float SkyScale() { return harness->Object("Theme1").Find("Sky")->localScale.x; }

  // A button's collider in window pixels.
  platform::PixelRect Box(const platform::SceneObject& button) {
    const platform::Vec2 half = button.Get<platform::BoxCollider>()->size * 0.5f;
    const platform::Transform2D world = button.WorldTransform();
    platform::Engine& engine = harness->GetEngine();
    const platform::Vec2 a = engine.WorldToScreen(world.Apply({-half.x, half.y}));
    const platform::Vec2 b = engine.WorldToScreen(world.Apply({half.x, -half.y}));
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
  }
  static bool Overlap(const platform::PixelRect& a, const platform::PixelRect& b) {
    return a.topLeft.x < b.topLeft.x + b.size.x && b.topLeft.x < a.topLeft.x + a.size.x &&
           a.topLeft.y < b.topLeft.y + b.size.y && b.topLeft.y < a.topLeft.y + a.size.y;
  }
};

TEST_F(ScreenShapeTest, TheLayoutFollowsAWindowResizedBetweenTallAndNotTall) {
  struct Shape {
    platform::Vec2 window;
    float camera;
    float topPanel;
    float theme1;
    float sky;
  };
  const Shape normal{{540, 960}, 1.0f, 0, -150, 1.0f};
  const Shape tall{{540, 1170}, 1.15f, 65, -283, 1.3f};
  // A taller window of the same kind, and a wider one that is not tall any more.
  const Shape taller{{600, 1400}, 1.15f, 65, -283, 1.3f};
  const Shape wide{{900, 1000}, 1.0f, 0, -150, 1.0f};
  store->SetInt("Tut", 1);  // the game scene plays a level, not the tutorial
  for (const char* screen : {"main", "map", "levels", "shop", "settings", "stats", "game"}) {
    SCOPED_TRACE(screen);
    harness->Backend().screenSize = normal.window;
    Load(screen);
    for (const Shape& shape : {normal, tall, taller, wide, tall, normal}) {
      SCOPED_TRACE(std::to_string(shape.window.x) + "x" + std::to_string(shape.window.y));
      harness->Backend().screenSize = shape.window;
      harness->Step();
      EXPECT_FLOAT_EQ(CameraSize(), shape.camera);
      EXPECT_FLOAT_EQ(Y("TopPanel"), shape.topPanel);
      EXPECT_FLOAT_EQ(Y("Theme1"), shape.theme1);
      EXPECT_FLOAT_EQ(SkyScale(), shape.sky);
      // The sky stays centred on the view whatever the shape.
      EXPECT_FLOAT_EQ(harness->Object("Theme1").Find("Sky")->WorldTransform().Apply({0, 0}).y, 0);
    }
  }
}

// The menu's buttons as one design: Play alone on top, the pills under it (side by side while a
// game is in progress), then one row of four evenly spaced round buttons; no two buttons overlap,
// all stand in the design space, and Tab walks them in that order, in every window shape.
TEST_F(ScreenShapeTest, TheMenuButtonsStandApartInRowsThatTabFollows) {
  platform::Engine& engine = harness->GetEngine();
  const auto centre = [&](std::string_view name) {
    const platform::PixelRect r = Box(harness->Object(name));
    return platform::Vec2{r.topLeft.x + r.size.x / 2, r.topLeft.y + r.size.y / 2};
  };
  store->SetInt("Tut", 1);
  for (const bool inProgress : {false, true}) {
    if (inProgress) {
      store->SetString("LastPlayedSet", "Normal");
      store->SetString("NormalSave", "a game");
    }
    for (const platform::Vec2 window :
         {platform::Vec2{540, 960}, platform::Vec2{540, 1170}, platform::Vec2{1000, 640}}) {
      SCOPED_TRACE(std::string(inProgress ? "with" : "without") + " Continue, " +
                   std::to_string(window.x) + "x" + std::to_string(window.y));
      harness->Backend().screenSize = window;
      Load("main");
      harness->Step();
      std::vector<std::string> expected{"PlayBtn", "DailyBtn", "SettingsBtn",
                                        "ShopBtn", "StatsBtn", "ShareBtn"};
      if (inProgress) expected.insert(expected.begin() + 1, "ContinueBtn");
      std::vector<std::string> tabbed;
      platform::KeyboardFocus& focus = engine.Focus();
      for (platform::SceneObject* stop : focus.Stops()) tabbed.push_back(stop->Name());
      EXPECT_EQ(tabbed, expected) << "the Tab order follows the rows";

      const platform::PixelRect view = engine.View();
      std::vector<platform::PixelRect> boxes;
      for (const std::string& name : expected) {
        const platform::PixelRect r = Box(harness->Object(name));
        EXPECT_TRUE(r.topLeft.x >= view.topLeft.x && r.topLeft.y >= view.topLeft.y &&
                    r.topLeft.x + r.size.x <= view.topLeft.x + view.size.x &&
                    r.topLeft.y + r.size.y <= view.topLeft.y + view.size.y)
            << name << " stands outside the design space";
        boxes.push_back(r);
      }
      for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << expected[i] << " overlaps " << expected[j];
        }
      }
      // Play is the one big button, centred above everything else.
      const platform::PixelRect play = Box(harness->Object("PlayBtn"));
      for (size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_GT(play.size.x * play.size.y, 2 * boxes[i].size.x * boxes[i].size.y) << expected[i];
        EXPECT_LE(play.topLeft.y + play.size.y, boxes[i].topLeft.y) << expected[i];
      }
      EXPECT_NEAR(centre("PlayBtn").x, view.topLeft.x + view.size.x / 2, 1);
      if (inProgress) {
        EXPECT_FLOAT_EQ(centre("ContinueBtn").y, centre("DailyBtn").y);
        EXPECT_NEAR((centre("ContinueBtn").x + centre("DailyBtn").x) / 2, centre("PlayBtn").x, 1);
      } else {
        EXPECT_NEAR(centre("DailyBtn").x, centre("PlayBtn").x, 1);
      }
      // The round buttons: one row, evenly spaced, centred under Play.
      const char* row[] = {"SettingsBtn", "ShopBtn", "StatsBtn", "ShareBtn"};
      const float step = centre(row[1]).x - centre(row[0]).x;
      for (int i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(centre(row[i]).y, centre(row[0]).y) << row[i];
        EXPECT_NEAR(centre(row[i]).x - centre(row[i - 1]).x, step, 1) << row[i];
      }
      EXPECT_NEAR((centre(row[0]).x + centre(row[3]).x) / 2, centre("PlayBtn").x, 1);
    }
  }
}

// A toast (the longest the game shows: "Copied to the clipboard" in Portuguese) covers no button
// of any screen, in a tall, a taller and a wide window.
TEST_F(ScreenShapeTest, TheToastCoversNoButtonOfAnyScreen) {
  platform::Engine& engine = harness->GetEngine();
  store->SetInt("Tut", 1);  // the game scene plays a level, not the tutorial
  store->SetString("LastPlayedSet", "Normal");
  store->SetString("NormalSave", "a game");  // the menu shows Continue too
  for (const char* screen : {"main", "map", "levels", "shop", "settings", "stats", "game"}) {
    for (const platform::Vec2 window :
         {platform::Vec2{540, 960}, platform::Vec2{540, 1170}, platform::Vec2{1000, 640}}) {
      SCOPED_TRACE(std::string(screen) + " " + std::to_string(window.x) + "x" +
                   std::to_string(window.y));
      harness->Backend().screenSize = window;
      Load(screen);
      harness->StepSeconds(1);
      engine.ShowToast("Copiado para a área de transferência");
      harness->Step();
      const platform::PixelRect toast = engine.ToastRect();
      ASSERT_GT(toast.size.x, 0);
      const std::vector<platform::SceneObject*> stops = engine.Focus().Stops();
      EXPECT_GT(stops.size(), 0u);
      for (const platform::SceneObject* button : stops) {
        EXPECT_FALSE(Overlap(Box(*button), toast)) << button->Name() << " lies under the toast";
      }
    }
  }
}

}  // namespace
}  // namespace sparkhollow::screens
