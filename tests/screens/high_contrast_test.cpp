// High contrast on every surface the player reads: each text drawn, whenever and however its
// colour was set (a label recoloured after its screen started, a markup span), at 7:1 or more
// against the picture drawn behind it, and the window's bars in the theme's near-black.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/label.h"
#include "platform/store/local_game_services.h"
#include "screen_fixture.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/splash.h"
#include "services/admob.h"
#include "services/game_services_panels.h"
#include "services/sound.h"
#include "state/preference_keys.h"
#include "ui/back_key.h"
#include "ui/notice.h"

namespace sparkhollow::screens {
namespace {

namespace fs = std::filesystem;
using platform::Color;

// WCAG 2 contrast ratio of two colours.
double ContrastRatio(const Color& a, const Color& b) {
  // Relative luminance: each channel is turned from its sRGB value into linear light first, then
  // weighted, with green counting most. A channel of 0.5, for example, comes out near 0.214.
  const auto luminance = [](const Color& c) {
    const auto linear = [](float v) {
      return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  double lighter = luminance(a), darker = luminance(b);
  // Ordering the two makes the ratio at least 1 whichever way round the caller passes text and
  // background.
  if (lighter < darker) std::swap(lighter, darker);
  // White on black gives (1 + 0.05) / (0 + 0.05) = 21, the highest possible; equal colours give 1.
  return (lighter + 0.05) / (darker + 0.05);
}

// Runs the real screens with the high contrast preference stored before any of them loads. The
// game services members stay null unless a test calls MakeGameServices, so the teardown checks for
// that.
class HighContrastTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Register("splash", BuildSplashScene);
    Register("main", BuildMenuScene);
    Register("map", BuildMapScene);
    Register("levels", BuildLevelsScene);
    store->SetInt(state::Keys::Tut.name, 1);
    store->SetInt(state::Keys::HighContrast.name, 1);
  }
  void TearDown() override {
    // The views are detached while both objects still exist. The panels go before the client
    // because they were built on a reference to it.
    if (client) client->SetViews(nullptr);
    ScreenTest::TearDown();
    panels.reset();
    if (client) fs::remove(platform::LocalGameServices::FileBeside(storeFile));
    client.reset();
  }

  // The colour a picture is painted in where a text stands on it: its first flat fill.
  std::optional<Color> Face(const platform::ImageDraw& image) {
    const auto file = harness->GetEngine().Art().File(image.atlas, image.sprite);
    if (!file) return std::nullopt;
    std::ifstream in(*file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    // Only a hex fill matches, so fill="none" is passed over. The searched text is seven
    // characters long, which puts the six colour digits at `at + 7`.
    const std::size_t at = svg.find("fill=\"#");
    if (at == std::string::npos) return std::nullopt;
    Color face = Color::FromHex(svg.substr(at + 7, 6).c_str());
    // The picture is drawn multiplied by its tint, so the fill is too; a white tint leaves it
    // unchanged.
    face.r *= image.color.r;
    face.g *= image.color.g;
    face.b *= image.color.b;
    return face;
  }

  // Every text of the last frame against the top-most picture under its middle (the dimming
  // sheets only darken, so they are looked through), or the window's clear colour.
  void ExpectEveryTextReads() {
    const platform::HeadlessBackend& backend = harness->Backend();
    // The two lists run in parallel: entry t is the number of images drawn before text t. On a
    // mismatch the assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(backend.texts.size(), backend.imagesBeforeText.size());
    for (std::size_t t = 0; t < backend.texts.size(); ++t) {
      const platform::TextDraw& text = backend.texts[t];
      const platform::Vec2 size = harness->Backend().MeasureText(text.text, text.pixelSize);
      const platform::Vec2 middle{text.topLeft.x + size.x / 2, text.topLeft.y + size.y / 2};
      Color behind = backend.clear;
      std::string picture = "the window";
      // Walks from the last image drawn before the text down to the first, since later images
      // cannot be behind it. With a count of 3 it visits 2, 1, 0; with 0 the body is skipped and
      // the clear colour stands.
      for (std::size_t i = backend.imagesBeforeText[t]; i-- > 0;) {
        const platform::ImageDraw& image = backend.images[i];
        if (image.sprite.starts_with("fog")) continue;
        // Skips pictures whose box does not hold the middle of the text: one centred at x = 100
        // and 40 wide spans 80 to 120, edges included.
        if (std::abs(middle.x - image.center.x) > image.size.x / 2 ||
            std::abs(middle.y - image.center.y) > image.size.y / 2)
          continue;
        // A picture with no readable fill does not end the search; the next one below is tried.
        if (const std::optional<Color> face = Face(image)) {
          behind = *face;
          picture = image.sprite;
          break;
        }
      }
      EXPECT_GE(ContrastRatio(text.color, behind), 7.0) << '"' << text.text << "\" on " << picture;
    }
    // Without this, a frame that drew no text would pass the loop unchecked.
    EXPECT_FALSE(backend.texts.empty());
  }

  // Compares whole names, so "toast_hc" does not count as "toast" and a test can tell the two
  // looks apart.
  bool Drawn(std::string_view sprite) {
    for (const platform::ImageDraw& image : harness->Backend().images) {
      if (image.sprite == sprite) return true;
    }
    return false;
  }

  // The local game services with their views drawn over the scene.
  void MakeGameServices() {
    const fs::path recordFile = platform::LocalGameServices::FileBeside(storeFile);
    // A record left by an earlier run would otherwise bring its scores into this one.
    fs::remove(recordFile);
    client =
        platform::LocalGameServices::Open(recordFile, "Ada", clientLog, [] { return std::tm{}; });
    app->services.gameServices = client.get();
    panels = std::make_unique<services::GameServicesPanels>(harness->GetEngine(), app->services,
                                                            *client);
    client->SetViews(panels.get());
    client->SignIn({});
  }

  // Declared before the client that is opened with it, so it is destroyed after it.
  platform::MemoryLog clientLog;
  std::unique_ptr<platform::LocalGameServices> client;
  std::unique_ptr<services::GameServicesPanels> panels;
};

TEST_F(HighContrastTest, TheBarsOfAWideWindowTakeTheLooksClearColour) {
  harness->Backend().screenSize = {1000, 640};
  // The preference is stored before each load, so the second pass also checks that the standard
  // colour returns after a high contrast screen.
  for (const bool contrast : {true, false}) {
    SCOPED_TRACE(contrast ? "high contrast" : "standard");
    store->SetInt(state::Keys::HighContrast.name, contrast ? 1 : 0);
    Load("main");
    harness->Step(2);
    const platform::PixelRect view = harness->Backend().view;
    EXPECT_GT(view.topLeft.x, 0) << "the window is wider than the design space";
    EXPECT_EQ(harness->Backend().clear,
              contrast ? Color::FromHex("0A0A0A") : platform::Engine::kDefaultClearColor);
  }
}

// The menu with its logo, a label recoloured by a controller after the screen started, and one
// in markup whose spans name dark and gold colours of their own.
TEST_F(HighContrastTest, TheMenuReadsWithALabelRecolouredAfterStartAndAMarkupSpan) {
  harness->Backend().screenSize = {1000, 640};
  Load("main");
  harness->Step(2);
  EXPECT_TRUE(Drawn("logo_hc"));
  platform::Label* recoloured = harness->Object("Title").Get<platform::Label>();
  recoloured->color = Color::FromHex("1E2B4D");
  // The words between the spans keep the label's own dark blue, so this one text tests both the
  // recoloured label and the markup colours.
  recoloured->text = "[FFD34D]12[-] of [22386A]30[-] [B8C4D9]left[-]";
  harness->Step();
  ExpectEveryTextReads();
  // The span reaches the backend as a text of its own, "12", and its FFD34D is expected to arrive
  // as FFD500.
  bool accent = false;
  for (const platform::TextDraw& text : harness->Backend().texts)
    accent = accent || (text.text == "12" && text.color == Color::FromHex("FFD500"));
  EXPECT_TRUE(accent) << "the gold span keeps its meaning in the accent";
}

TEST_F(HighContrastTest, TheGameServicesViewsReadOnTheirHighContrastPanels) {
  MakeGameServices();
  client->ReportScore(app->services.Ids().leaderboard_energy, 4200, {});
  Load("levels");
  // The order matters: the achievements tab is tapped in the view that the leaderboard button
  // opens.
  for (const char* view : {"LeaderboardBtn", "AchievementsTab"}) {
    SCOPED_TRACE(view);
    harness->Tap(view);
    harness->Step(2);
    EXPECT_TRUE(Drawn("panel_tall_hc"));
    EXPECT_TRUE(Drawn("btn_close_hc"));
    EXPECT_TRUE(Drawn("tab_on_hc"));
    EXPECT_TRUE(Drawn("fog_hc"));
    ExpectEveryTextReads();
  }
}

TEST_F(HighContrastTest, TheToastAndTheNoticesReadOnTheirOutlinedCards) {
  Load("levels");
  // Toast and notice are up together, so one frame checks the text of both.
  harness->GetEngine().ShowToast("Copied to the clipboard");
  ui::ShowNotice(harness->GetEngine(), "Nothing will be kept on this computer", 3);
  harness->Step(2);
  EXPECT_TRUE(Drawn("toast_hc"));
  EXPECT_FALSE(Drawn("toast"));
  ExpectEveryTextReads();
}

TEST_F(HighContrastTest, TheHouseAdvertisingCardReadsOnItsHighContrastFace) {
  // A reference, so these values land in the app's own settings, and they are in place before
  // Admob is created from the same services.
  platform::ProductSettings::AdSettings& ads = app->services.settings.Ads;
  ads.LoadDelaySeconds = 0.1f;
  ads.FailureRate = 0;
  ads.RewardedSeconds = 3;
  services::CreateSoundAndMusic(harness->GetEngine());
  ui::BackKey::Create(harness->GetEngine().PersistentRoot());
  services::Admob& admob = services::Admob::Create(harness->GetEngine(), app->services);
  app->services.advertising = &admob;
  admob.RequestRewardBasedVideo();
  Load("map");
  // Longer than the 0.1 second load delay set above, so the requested video has had time to load
  // before the tap.
  harness->StepSeconds(0.3f);
  harness->Tap("EarnCoinsBtn");
  harness->StepSeconds(0.5f);
  harness->Tap("WatchBtn");
  // Two frames are far less than the three seconds set for the rewarded card, so it is still up
  // when checked.
  harness->Step(2);
  ASSERT_TRUE(Shown("HouseRewarded"));
  EXPECT_TRUE(Drawn("panel_hc"));
  EXPECT_TRUE(Drawn("fog_hc"));
  EXPECT_FALSE(Drawn("fog"));
  ExpectEveryTextReads();
}

}  // namespace
}  // namespace sparkhollow::screens
