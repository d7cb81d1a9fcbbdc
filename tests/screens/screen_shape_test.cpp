#include <gtest/gtest.h>

#include <string>

#include "platform/engine/camera.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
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
    Register("main", BuildMenuScene);
    Register("map", BuildMapScene);
    Register("levels", BuildLevelsScene);
    Register("shop", BuildShopScene);
    Register("settings", BuildSettingsScene);
    Register("stats", BuildStatsScene);
  }

  float CameraSize() { return harness->Object("Camera").Get<platform::Camera>()->orthographicSize; }
  float Y(std::string_view name) { return harness->Object(name).localPosition.y; }
  float SkyScale() { return harness->Object("Theme1").Find("Sky")->localScale.x; }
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

}  // namespace
}  // namespace sparkhollow::screens
