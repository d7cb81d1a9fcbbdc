// The event log as a player's run fills it: the launch, a return to the game, the menu, and the
// device the game runs on on the gallery's last page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_info.h"
#include "screen_fixture.h"
#include "screens/gallery_scene.h"
#include "screens/menu.h"
#include "services/analytics.h"
#include "services/event_log.h"

namespace sparkhollow::screens {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AppEventsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    eventFile = services::EventLog::FileBeside(storeFile);
    std::filesystem::remove(eventFile);
    platform::Engine& engine = harness->GetEngine();
    events = std::make_unique<services::EventLog>(
        eventFile, "", [&engine] { return engine.Now(); }, *store, harness->Log());
    app->services.appEvents = events.get();
    Register("main", BuildMenuScene);
  }
  void TearDown() override {
    events.reset();
    ScreenTest::TearDown();
  }

  // The names of the events in the file, in order.
  std::vector<std::string> Names() {
    events->WaitUntilWritten();
    std::ifstream in(eventFile);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
      const std::size_t start = line.find("\"name\":\"") + 8;
      names.push_back(line.substr(start, line.find('"', start) - start));
    }
    return names;
  }

  std::filesystem::path eventFile;
  std::unique_ptr<services::EventLog> events;
};

TEST_F(AppEventsTest, TheLaunchAReturnAfterAPauseAndEveryMenuStartAreLogged) {
  services::Analytics::Create(harness->GetEngine(), *events);
  Load("main");
  EXPECT_THAT(Names(), ElementsAre("ActivateApp", "Menu"));

  // Away from the game and back: one more activation; leaving counts none.
  harness->Pause(true);
  EXPECT_THAT(Names(), ElementsAre("ActivateApp", "Menu"));
  harness->Backend().now += std::chrono::minutes(5);
  harness->Pause(false);
  // The return holds on every screen, the menu's own start is logged each time.
  Load("game");
  Load("main");
  EXPECT_THAT(Names(), ElementsAre("ActivateApp", "Menu", "ActivateApp", "Menu"));

  std::ifstream in(eventFile);
  std::string launch, menu, back;
  std::getline(in, launch);
  std::getline(in, menu);
  std::getline(in, back);
  EXPECT_THAT(launch, HasSubstr(R"("time":"2025-12-22T10:40:00.000Z")"));
  EXPECT_THAT(back, HasSubstr(R"("time":"2025-12-22T10:45:00.000Z")"));
}

TEST_F(AppEventsTest, TheGallerysLastPageTellsTheDeviceField) {
  platform::DeviceInfo device;
  device.kernel = "Linux 6.1.0 x86_64";
  device.distribution = "Fixture OS 3";
  device.videoDriver = "x11";
  const std::vector<std::string> texts = {"[FFD34D]name[-]  Sparkhollow"};
  harness->GetEngine().RegisterScene(GalleryScene::kName, [&](platform::Scene& scene) {
    GalleryScene::Build(scene, app->services, texts, device);
  });
  app->services.journey.galleryPage = 1000;  // clamped to the last page
  Load(GalleryScene::kName);
  const auto text = [&](const char* name) { return harness->Text(name); };
  EXPECT_EQ(text("kernel"), "[FFD34D]kernel[-]  Linux 6.1.0 x86_64");
  EXPECT_EQ(text("distribution"), "[FFD34D]distribution[-]  Fixture OS 3");
  EXPECT_EQ(text("videoDriver"), "[FFD34D]videoDriver[-]  x11");
  EXPECT_EQ(text("renderer"), "[FFD34D]renderer[-]  unknown");
  // The page before it still holds the texts.
  app->services.journey.galleryPage -= 1;
  Load(GalleryScene::kName);
  EXPECT_EQ(harness->Find("kernel"), nullptr);
  EXPECT_THAT(text("Texts"), HasSubstr("Sparkhollow"));
}

}  // namespace
}  // namespace sparkhollow::screens
