// The main menu's questions and offers: the advertising consent, the promotions of our other
// games, and every button of the menu doing something the player can see.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/tween.h"
#include "platform/headless/fake_advertising.h"
#include "platform/installed_apps.h"
#include "screen_fixture.h"
#include "screens/menu.h"

namespace sparkhollow::screens {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPairTrail = "org.example.PairTrail";
constexpr const char* kDuskRun = "org.example.DuskRun";
constexpr const char* kPagePrefix = "https://example.org/games/";
// A promotion date long enough ago for the panel to be due.
constexpr const char* kLongAgo = "2026-11-20T12:00:00";

// The menu with an advertising client that records its calls, the two promoted games named by
// the product, and desktop-entry folders of the test's own (nothing of this machine is
// installed in them).
class MenuOffersTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    data = fs::path(::testing::TempDir()) / ("menu-offers-" + test);
    fs::remove_all(data);
    fs::create_directories(data / "home" / "applications");
    fs::create_directories(data / "system" / "applications");
    setenv("XDG_DATA_HOME", (data / "home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (data / "system").c_str(), 1);
    Register("main", BuildMenuScene);
    for (const char* other : {"map", "game", "settings", "shop"})
      Register(other, [](platform::Scene&) {});
    app->services.advertising = &ads;
    platform::ProductSettings& settings = app->services.settings;
    settings.Store.WebPagePrefix = kPagePrefix;
    settings.Promotions.PairTrailPackageId = kPairTrail;
    settings.Promotions.DuskRunPackageId = kDuskRun;
    harness->SetNow(Day(0));
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    ScreenTest::TearDown();
    fs::remove_all(data);
  }

  // Installs a program by writing its desktop entry into a folder of the test.
  void Install(const fs::path& folder, const std::string& appId) {
    fs::create_directories(folder / "applications");
    std::ofstream(folder / "applications" / (appId + ".desktop")) << "[Desktop Entry]\n";
  }

  void StartOn(int day, const std::string& country = "US") {
    harness->SetNow(Day(day));
    harness->Backend().country = country;
    Load("main");
  }

  // True while the panel is shown and growing or grown into view.
  bool Open(std::string_view panel) {
    return Shown(panel) && harness->Object(panel).Get<platform::ScaleTween>()->Running() |
                               (harness->Object(panel).localScale.x > 0.5f);
  }

  Menu& Screen() { return *harness->Object("Menu").Get<Menu>(); }

  fs::path data;
  platform::FakeAdvertising ads;
};

// ---- Consent ----------------------------------------------------------------------------------

TEST_F(MenuOffersTest, PlayersInTheConsentCountriesAreAskedAndOthersAreNot) {
  struct Case {
    const char* country;
    int fromEEA;
    bool asked;
  };
  for (const Case c : {Case{"NO", 1, true}, Case{"GB", 1, true}, Case{"DE", 1, true},
                       Case{"CH", 0, false}, Case{"US", 0, false}}) {
    SCOPED_TRACE(c.country);
    StartOn(0, c.country);
    EXPECT_EQ(store->GetInt("FromEEA"), c.fromEEA);
    EXPECT_EQ(Shown("ConsentPanel"), c.asked);
    EXPECT_EQ(Shown("FogPanel"), c.asked);
  }
}

TEST_F(MenuOffersTest, EitherAnswerIsKeptPassedOnAndNeverAskedAgain) {
  struct Case {
    const char* button;
    int npa;
    const char* call;
  };
  for (const Case c : {Case{"ConsentYesBtn", 0, "SetNonPersonalized(0)"},
                       Case{"ConsentNoBtn", 1, "SetNonPersonalized(1)"}}) {
    SCOPED_TRACE(c.button);
    store->DeleteKey("EAAConsented");
    store->DeleteKey("NPA");
    ads.ClearCalls();
    StartOn(0, "NO");
    EXPECT_EQ(harness->Text("consentText"), "consentText");
    harness->StepSeconds(0.5f);
    // A tap on the dimming layer, below the dialog.
    harness->PressAt({0, -400});
    harness->Step();
    harness->ReleaseAt({0, -400});
    harness->Step();
    EXPECT_TRUE(Shown("ConsentPanel")) << "a tap beside the question answers nothing";
    harness->Tap(c.button);
    EXPECT_EQ(store->GetInt("EAAConsented"), 1);
    EXPECT_EQ(store->GetInt("NPA"), c.npa);
    EXPECT_EQ(ads.Calls(), std::vector<std::string>{c.call});
    EXPECT_FALSE(Shown("ConsentPanel"));
    EXPECT_FALSE(Shown("FogPanel"));
    // Answered once, never asked again, wherever the player goes next.
    for (const char* country : {"NO", "GB", "FR"}) {
      StartOn(1, country);
      EXPECT_FALSE(Shown("ConsentPanel")) << country;
    }
  }
}

TEST_F(MenuOffersTest, TheBackKeyPutsTheQuestionOffToTheNextStart) {
  StartOn(0, "GB");
  harness->StepSeconds(0.5f);
  harness->Back();
  EXPECT_FALSE(Shown("ConsentPanel"));
  EXPECT_FALSE(store->HasKey("EAAConsented"));
  StartOn(0, "GB");
  EXPECT_TRUE(Shown("ConsentPanel"));
}

TEST_F(MenuOffersTest, TheKeysAnswerTheQuestionAndReachNothingBehindIt) {
  StartOn(0, "NO");
  harness->StepSeconds(0.5f);
  // The first key only shows the focus; the dialog keeps it among its own two buttons.
  for (int press = 0; press < 4; ++press) harness->KeyPress(platform::Key::Tab);
  harness->KeyPress(platform::Key::Enter);
  EXPECT_EQ(harness->GetEngine().SceneName(), "main");
  EXPECT_EQ(store->GetInt("EAAConsented"), 1);
  EXPECT_FALSE(Shown("ConsentPanel"));
}

TEST_F(MenuOffersTest, AnUnreadableCountryLogsAnErrorAndKeepsTheLastAnswer) {
  for (const int before : {1, 0}) {
    for (const char* country : {"", "N", "no", "NOR", "1A", "N\n\x1b[2J"}) {
      SCOPED_TRACE(std::string("\"") + country + "\" after " + std::to_string(before));
      store->SetInt("FromEEA", before);
      harness->Log().Clear();
      StartOn(0, country);
      EXPECT_TRUE(harness->Log().Contains("Error"));
      // The system's text is quoted: it can neither start a line of its own nor clear a screen.
      for (const platform::MemoryLog::Line& line : harness->Log().Lines()) {
        EXPECT_EQ(line.text.find_first_of("\n\x1b"), std::string::npos) << line.text;
      }
      EXPECT_EQ(store->GetInt("FromEEA"), before);
      EXPECT_EQ(Shown("ConsentPanel"), before == 1);
    }
  }
}

// ---- Promotions -------------------------------------------------------------------------------

TEST_F(MenuOffersTest, TheDesktopEntryOfAProgramTellsItIsInstalled) {
  const auto folders = [this](const char* home, const char* dirs) {
    return platform::DesktopDataFolders([=](const char* name) -> const char* {
      if (std::string(name) == "XDG_DATA_HOME") return home;
      if (std::string(name) == "XDG_DATA_DIRS") return dirs;
      if (std::string(name) == "HOME") return "/nonexistent-home";
      return nullptr;
    });
  };
  const std::string home = (data / "home").string();
  const std::string dirs = (data / "a").string() + ":relative:" + (data / "b").string();
  const std::vector<fs::path> found = folders(home.c_str(), dirs.c_str());
  ASSERT_GE(found.size(), 3u);
  EXPECT_EQ(found[0], data / "home");
  EXPECT_EQ(found[1], data / "a");
  EXPECT_EQ(found[2], data / "b") << "a relative folder is ignored";
  EXPECT_NE(std::find(found.begin(), found.end(), data / "home" / "flatpak" / "exports" / "share"),
            found.end());
  EXPECT_EQ(folders(nullptr, nullptr).front(), fs::path("/nonexistent-home/.local/share"));

  EXPECT_FALSE(platform::IsAppInstalled(kPairTrail, found));
  Install(data / "b", kPairTrail);
  EXPECT_TRUE(platform::IsAppInstalled(kPairTrail, found));
  Install(data / "home" / "flatpak" / "exports" / "share", kDuskRun);
  EXPECT_TRUE(platform::IsAppInstalled(kDuskRun, found)) << "a flatpak's exported entry";
  for (const char* bad : {"", "../b/applications/org.example.PairTrail", ".hidden"})
    EXPECT_FALSE(platform::IsAppInstalled(bad, found)) << bad;
}

TEST_F(MenuOffersTest, APromotionOpensAfterEnoughTurnsAndThreeDays) {
  struct Case {
    const char* what;
    int turns;
    bool pairTrailInstalled;
    const char* adDate;    // "": long ago
    const char* adDrDate;  // "": long ago
    const char* opens;     // the panel that opens, "" for none
  };
  const Case cases[] = {
      {"a fresh install", 0, false, "", "", ""},
      {"250 turns are not enough", 250, false, "", "", ""},
      {"both due: PairTrail first", 251, false, "", "", "AdPanel"},
      {"PairTrail installed", 251, true, "", "", "DrAdPanel"},
      {"PairTrail shown two days ago", 251, false, "2026-11-29T12:00:00", "", "DrAdPanel"},
      {"both shown lately", 251, false, "2026-11-29T12:00:00", "2026-11-30T12:00:00", ""},
      {"PairTrail played: a year away", 900, false, "2027-11-30T12:00:00", "2026-11-30T12:00:00",
       ""},
      {"an unreadable date counts as long ago", 251, false, "soon", "", "AdPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->services.journey.promotionShown = false;
    store->DeleteKey("AdDate");
    store->DeleteKey("AdDrDate");
    store->SetString("AdDate", *c.adDate != '\0' ? c.adDate : kLongAgo);
    store->SetString("AdDrDate", *c.adDrDate != '\0' ? c.adDrDate : kLongAgo);
    store->SetInt("Turns", c.turns);
    fs::remove_all(data / "system" / "applications");
    if (c.pairTrailInstalled) Install(data / "system", kPairTrail);
    ads.SetHasBanner(true);
    ads.ClearCalls();
    StartOn(0);
    EXPECT_EQ(Shown("PairTrailBtn"), !c.pairTrailInstalled);
    const std::string opens = c.opens;
    EXPECT_EQ(Open("AdPanel"), opens == "AdPanel");
    EXPECT_EQ(Open("DrAdPanel"), opens == "DrAdPanel");
    EXPECT_EQ(app->services.journey.promotionShown, !opens.empty());
    if (!opens.empty()) {
      EXPECT_EQ(ads.Calls(), std::vector<std::string>{"HideBanner"})
          << "the banner makes way for the panel";
      EXPECT_EQ(store->GetString(opens == "AdPanel" ? "AdDate" : "AdDrDate"),
                "2026-12-01T12:00:00");
    } else {
      EXPECT_TRUE(ads.Calls().empty());
    }
  }
}

TEST_F(MenuOffersTest, AtMostOnePanelOpensInARun) {
  store->SetInt("Turns", 900);
  store->SetString("AdDate", kLongAgo);
  store->SetString("AdDrDate", kLongAgo);
  StartOn(0);
  EXPECT_TRUE(Open("AdPanel"));
  harness->StepSeconds(0.5f);
  harness->Tap("CloseAdBtn");
  // DuskRun is due too, days later, but only the next run may show it.
  for (int day = 0; day < 5; ++day) {
    StartOn(day);
    EXPECT_FALSE(Open("AdPanel")) << day;
    EXPECT_FALSE(Open("DrAdPanel")) << day;
  }
  app->services.journey = {};  // the next run of the app
  StartOn(5);
  EXPECT_TRUE(Open("AdPanel")) << "PairTrail's was closed, not played: due again";
}

TEST_F(MenuOffersTest, APanelsButtonsAndTheBackKeyCloseItAndBringTheBannerBack) {
  struct Case {
    const char* what;
    std::string dueKey;  // the other game's date is set to now, so this panel opens
    const char* panel;
    std::function<void()> close;
    const char* dateAfter;  // "": the date of its showing stays
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"PairTrail's play",
       "AdDrDate",
       "AdPanel",
       [this] { harness->Tap("AdPlayBtn"); },
       "2027-12-01T12:00:00",
       {std::string(kPagePrefix) + kPairTrail}},
      {"PairTrail's close", "AdDrDate", "AdPanel", [this] { harness->Tap("CloseAdBtn"); }, "", {}},
      {"PairTrail and the back key", "AdDrDate", "AdPanel", [this] { harness->Back(); }, "", {}},
      {"DuskRun's play",
       "AdDate",
       "DrAdPanel",
       [this] { harness->Tap("DrAdPlayBtn"); },
       "2027-12-01T12:00:00",
       {std::string(kPagePrefix) + kDuskRun}},
      {"DuskRun and the back key", "AdDate", "DrAdPanel", [this] { harness->Back(); }, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->services.journey.promotionShown = false;
    store->SetInt("Turns", 900);
    store->SetString("AdDate", kLongAgo);
    store->SetString("AdDrDate", kLongAgo);
    // The other panel was shown just now, so this one opens.
    store->SetString(c.dueKey, "2026-12-01T12:00:00");
    ads.SetHasBanner(true);
    StartOn(0);
    ASSERT_TRUE(Open(c.panel));
    harness->StepSeconds(0.5f);
    harness->Backend().openedUrls.clear();
    ads.ClearCalls();
    c.close();
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_EQ(ads.Calls(), std::vector<std::string>{"ShowBanner"});
    EXPECT_EQ(harness->Backend().openedUrls, c.opened);
    const std::string key = c.dueKey == "AdDate" ? "AdDrDate" : "AdDate";
    EXPECT_EQ(store->GetString(key), *c.dateAfter != '\0' ? c.dateAfter : "2026-12-01T12:00:00");
    EXPECT_EQ(Screen().exitCounter, 0) << "the back key closed the panel only";
  }
}

// ---- Every button of the menu -----------------------------------------------------------------

// Each button of the menu, tapped, does something the player sees: another screen, an opened
// page, a toast, a dialog closing. A button that could do nothing is hidden instead.
TEST_F(MenuOffersTest, EveryButtonOfTheMenuActsOrIsHidden) {
  platform::ProductSettings& settings = app->services.settings;
  settings.Pages.SocialNetwork = "https://example.org/community";
  settings.Pages.Partners = "https://example.org/partners";
  settings.Pages.AdPartnerPrivacy = "https://example.org/ad-privacy";
  struct Case {
    const char* button;
    std::string scene;   // the scene after the tap ("main": stays)
    std::string opened;  // the page opened ("" for none)
    std::string toast;   // the toast shown ("" for none)
  };
  const Case cases[] = {
      {"PlayBtn", "game", "", ""},
      {"SettingsBtn", "settings", "", ""},
      {"ShopBtn", "shop", "", ""},
      {"ShareBtn", "main", "", "copied"},
      {"PairTrailBtn", "main", std::string(kPagePrefix) + kPairTrail, ""},
      {"SocialBtn", "main", "https://example.org/community", ""},
      {"PartnersBtn", "main", "https://example.org/partners", ""},
      {"AdPrivacyBtn", "main", "https://example.org/ad-privacy", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    harness->Backend().openedUrls.clear();
    StartOn(0);
    harness->Tap(c.button);
    harness->Step(2);
    EXPECT_EQ(harness->GetEngine().SceneName(), c.scene);
    EXPECT_EQ(harness->Backend().openedUrls,
              c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
    if (!c.toast.empty()) {
      EXPECT_EQ(harness->GetEngine().ToastText(), c.toast);
    }
  }
  // Without their addresses (the shipped settings name none) the links are hidden, and so is
  // a promoted game without a page.
  settings.Pages = {};
  settings.Promotions = {};
  StartOn(0);
  for (const char* button : {"SocialBtn", "PartnersBtn", "AdPrivacyBtn", "PairTrailBtn"})
    EXPECT_FALSE(Shown(button)) << button;
}

}  // namespace
}  // namespace sparkhollow::screens
