#include "screens/menu.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "board/calendar.h"
#include "game/daily_result.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "platform/installed_apps.h"
#include "platform/url.h"
#include "screens/continue_game.h"
#include "services/achievements.h"
#include "services/admob.h"
#include "services/game_services_start.h"
#include "services/sound.h"
#include "state/first_run_defaults.h"
#include "state/preference_keys.h"
#include "ui/back_key.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {
namespace {

using platform::SceneObject;
using platform::Sprite;
namespace chrono = std::chrono;

// The countries whose players are asked for advertising consent: the European Economic Area
// and the United Kingdom.
constexpr std::array<std::string_view, 31> kConsentCountries{
    "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
    "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};

// True for a two-letter upper-case country code.
bool IsCountryCode(const std::string& code) {
  return code.size() == 2 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Where the pills under Play stand: side by side, each this far from the middle, while both show.
constexpr float kPillX = 100;
constexpr float kPillY = -100;

// Shows a panel and lets it grow into view.
void Grow(SceneObject* panel) {
  if (panel == nullptr) return;
  panel->Show();
  if (auto* tween = panel->Get<platform::ScaleTween>()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

// The promotions of our other games (hidden until a promotion opens one), and the button by which
// one of them is named on the menu.
void BuildPromotions(platform::Scene& scene, SceneObject& main, Menu& menu,
                     std::vector<Sprite*>& tinted) {
  using ui::IconButton;
  using ui::LabelObject;
  const auto promotion = [&](const char* name, const char* game, const char* playName,
                             std::function<void()> play,
                             std::function<void()> close) -> SceneObject& {
    SceneObject& panel = ui::GrowingPanel(scene, name, "panel", {420, 260}, tinted);
    // The game's name, then the pitch, both below the close button's corner.
    SceneObject& gameName = LabelObject(panel, "AdTitle", {0, 78, 0}, 30, {300, 40});
    gameName.Get<platform::Label>()->text = game;
    gameName.Get<platform::Label>()->color = platform::Color::FromHex("FFD34D");
    ui::WrappedLabel(panel, "AdText", {0, 22, 0}, 24, 360, 60);
    platform::Label* playText = nullptr;
    ui::TextButton(panel, playName, "btn_wide", {0, -60, 0}, std::move(play), &playText);
    playText->Object().SetName("AdPlayText");
    panel.Add<platform::Dismissable>(close);
    IconButton(panel, "CloseAdBtn", "btn_close", {180, 105, 0}, std::move(close), 0.6f);
    panel.Hide();
    return panel;
  };
  menu.AdPanel = &promotion(
      "AdPanel", "PairTrail", "AdPlayBtn", [&menu] { menu.OnAd(); }, [&menu] { menu.OnCloseAd(); });
  menu.DrAdPanel = &promotion(
      "DrAdPanel", "DuskRun", "DrAdPlayBtn", [&menu] { menu.OnDrAd(); },
      [&menu] { menu.OnCloseDrAd(); });
  menu.AdText = menu.AdPanel->Find("AdText")->Get<platform::Label>();
  menu.AdPlayText = menu.AdPanel->Find("AdPlayText")->Get<platform::Label>();
  menu.AdDrPlayText = menu.DrAdPanel->Find("AdPlayText")->Get<platform::Label>();
  menu.PairTrailBtn = &IconButton(
      main, "PairTrailBtn", "btn_play", {190, 390, 0}, [&menu] { menu.OnPairTrail(); }, 0.4f);
  // Named under the icon, so that the player knows where it leads.
  SceneObject& pairTrailName =
      LabelObject(*menu.PairTrailBtn, "PairTrailName", {0, -42, 0}, 16, {110, 22});
  pairTrailName.Get<platform::Label>()->text = "PairTrail";
  menu.PairTrailBtn->Hide();
}

// The advertising consent dialog, asked at the end of the menu's start where the law wants it.
void BuildConsentDialog(platform::Scene& scene, Menu& menu, std::vector<Sprite*>& tinted) {
  SceneObject& consent = ui::GrowingPanel(scene, "ConsentPanel", "panel", {420, 300}, tinted);
  menu.consentText =
      ui::WrappedLabel(consent, "consentText", {0, 70, 0}, 22, 370, 130).Get<platform::Label>();
  ui::TextButton(
      consent, "ConsentYesBtn", "btn_wide", {0, -50, 0}, [&menu] { menu.OnConsentYes(); },
      &menu.consentYes);
  ui::TextButton(
      consent, "ConsentNoBtn", "btn_wide_alt", {0, -112, 0}, [&menu] { menu.OnConsentNo(); },
      &menu.consentNo);
  menu.ThemeBgs.push_back(consent.Get<Sprite>());
  consent.Add<platform::Dismissable>([&menu] { menu.CloseConsent(); });
  consent.Hide();
  menu.ConsentPanel = &consent;
}

}  // namespace

// ---- Menu -------------------------------------------------------------------------------------

void Menu::Remap(const platform::ObjectRemap& remap) {
  ui::Screen::Remap(remap);
  ratePrompt.Remap(remap);
  for (SceneObject** object : {&FogPanel, &AdPanel, &DrAdPanel, &PairTrailBtn, &ConsentPanel}) {
    *object = remap(*object);
  }
  if (dailyPanel != nullptr) {
    SceneObject* panel = remap(&dailyPanel->Object());
    dailyPanel = panel != nullptr ? panel->Get<DailyPanel>() : nullptr;
  }
  for (platform::Label** label :
       {&AdText, &AdPlayText, &AdDrPlayText, &consentText, &consentYes, &consentNo}) {
    SceneObject* owner = *label != nullptr ? remap(&(*label)->Object()) : nullptr;
    *label = owner != nullptr ? owner->Get<platform::Label>() : nullptr;
  }
}

void Menu::Start() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  SetResolution();
  if (services->appEvents != nullptr) services->appEvents->LogEvent("Menu");
  exitCounter = 0;
  // In the background, once a run: the game counts as offline until it is done.
  services->connectivity.CheckConnection(*services);
  const chrono::local_seconds now = engine.LocalNow();
  state::WriteFirstRunDefaults(store, FormatDate(chrono::floor<chrono::days>(now)));
  SetTheme();
  CountVisit();
  // Achievements earned offline, or before the game services started, are reported now.
  for (const services::Achievement& achievement : services::AchievementTable())
    LateAch(achievement.Key, services::GameServicesId(services->Ids(), achievement.IdName));
  // A player past the tutorial has advertising switched on by the next level played.
  services->journey.pastTutorial = store.HasKey(state::Keys::Tut.name);
  // The daily puzzle waits until the tutorial has shown how to play.
  if (SceneObject* daily = engine.Find("DailyBtn"))
    daily->SetActive(services->journey.pastTutorial);
  if (ratePrompt.header != nullptr) ratePrompt.header->text = services->Text("rateHeader");
  if (ratePrompt.notNow != nullptr) ratePrompt.notNow->text = services->Text("rateNotNow");
  if (ratePrompt.rate != nullptr) ratePrompt.rate->text = services->Text("rateDo");
  if (SceneObject* logo = engine.Find("logo")) {
    if (auto* sprite = logo->Get<Sprite>()) sprite->MakePixelPerfect();
  }
  // The advertising glue is made once and lives for the run; a video for the "+5" buttons loads
  // at once, the banner and an interstitial once the tutorial has switched advertising on.
  if (services->advertising == nullptr) {
    services->advertising = &services::Admob::Create(engine, *services);
    services->advertising->RequestRewardBasedVideo();
  }
  if (store.HasKey(state::Keys::FirstAd.name)) {
    if (!services->advertising->HasBanner()) services->advertising->RequestBanner();
    services->advertising->RequestInterstitial();
  }
  // The sound and music objects and the back key's router are made once and live for the run.
  if (engine.Find("Sound") == nullptr) services::CreateSoundAndMusic(engine);
  if (engine.Find("BackKey") == nullptr) ui::BackKey::Create(engine.PersistentRoot());
  state::WritePromotionDateDefaults(store, FormatDateTime(now - chrono::days{3}));
  OfferRating();
  if (AdText != nullptr) AdText->text = services->Text("adtext");
  if (AdPlayText != nullptr) AdPlayText->text = services->Text("adplaytext");
  if (AdDrPlayText != nullptr) AdDrPlayText->text = services->Text("adplaytext");
  if (DrAdPanel != nullptr) {
    if (SceneObject* text = DrAdPanel->Find("AdText")) {
      if (auto* label = text->Get<platform::Label>()) label->text = services->Text("adtext");
    }
  }
  // The outside pages the product names; a button without an address would do nothing.
  const platform::ProductSettings::PageSettings& pages = services->settings.Pages;
  for (const auto& [name, page] :
       {std::pair{"SocialBtn", &pages.SocialNetwork}, std::pair{"PartnersBtn", &pages.Partners},
        std::pair{"AdPrivacyBtn", &pages.AdPartnerPrivacy}}) {
    if (SceneObject* button = engine.Find(name)) button->SetActive(!page->empty());
  }
  // Continue shows under Play while a game is in progress, the two pills then side by side.
  SceneObject* resume = engine.Find("ContinueBtn");
  SceneObject* daily = engine.Find("DailyBtn");
  if (resume != nullptr && daily != nullptr) {
    const bool inProgress = GameToContinue(store).has_value();
    const bool both = inProgress && daily->ActiveSelf();
    resume->SetActive(inProgress);
    resume->localPosition.x = both ? -kPillX : 0;
    daily->localPosition.x = both ? kPillX : 0;
  }
  Promote();
  GetConsent();
}

void Menu::Promote() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  const platform::ProductSettings::PromotionSettings& games = services->settings.Promotions;
  // A game without a page to open is not promoted: its play button would do nothing.
  const bool pairTrailPage = !services->settings.WebPage(games.PairTrailPackageId).empty();
  const bool duskRunPage = !services->settings.WebPage(games.DuskRunPackageId).empty();
  const bool installed = platform::IsAppInstalled(games.PairTrailPackageId);
  if (PairTrailBtn != nullptr) PairTrailBtn->SetActive(pairTrailPage && !installed);
  const chrono::local_seconds now = engine.LocalNow();
  const bool mayOpen = !services->journey.promotionShown &&
                       state::Get(store, state::Keys::Turns, engine.GetLog()) > 250;
  // A panel is due three days after its date; a date that cannot be read counts as long ago.
  const auto due = [&](std::string_view key) {
    const std::optional<chrono::local_seconds> date = ParseDateTime(store.GetString(key));
    return !date || *date + chrono::days{3} < now;
  };
  const auto open = [&](SceneObject* panel, std::string_view key) {
    services->journey.promotionShown = true;
    store.SetString(key, FormatDateTime(now));
    if (services->advertising != nullptr && services->advertising->HasBanner())
      services->advertising->HideBanner();
    Grow(panel);
  };
  if (pairTrailPage && !installed && mayOpen && due(state::Keys::AdDate.name)) {
    open(AdPanel, state::Keys::AdDate.name);
    if (DrAdPanel != nullptr) DrAdPanel->Hide();
    return;
  }
  if (duskRunPage && mayOpen && due(state::Keys::AdDrDate.name)) {
    open(DrAdPanel, state::Keys::AdDrDate.name);
  } else if (DrAdPanel != nullptr) {
    DrAdPanel->Hide();
  }
  if (AdPanel != nullptr) AdPanel->Hide();
}

void Menu::GetConsent() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  const std::string country = engine.GetBackend().SystemCountry();
  if (IsCountryCode(country)) {
    const bool listed = std::find(kConsentCountries.begin(), kConsentCountries.end(), country) !=
                        kConsentCountries.end();
    store.SetInt(state::Keys::FromEEA.name, listed ? 1 : 0);
  } else {
    // "FromEEA" keeps what an earlier start found.
    engine.GetLog().Error("Error");
    engine.GetLog().Warning("The system names no country (" + platform::Quoted(country) +
                            "); the advertising consent keeps its last answer");
  }
  if (state::Get(store, state::Keys::FromEEA, engine.GetLog()) == 1 &&
      !store.HasKey(state::Keys::EAAConsented.name)) {
    ShowConsent();
  }
}

void Menu::ShowConsent() {
  if (consentText != nullptr) consentText->text = services->Text("consentText");
  if (consentYes != nullptr) consentYes->text = services->Text("consentYes");
  if (consentNo != nullptr) consentNo->text = services->Text("consentNo");
  if (FogPanel != nullptr) FogPanel->Show();
  Grow(ConsentPanel);
}

void Menu::OnConsentYes() {
  ui::PlayEffect(GetEngine(), "button");
  AnswerConsent(false);
}

void Menu::OnConsentNo() {
  ui::PlayEffect(GetEngine(), "button");
  AnswerConsent(true);
}

void Menu::AnswerConsent(bool nonPersonalized) {
  platform::PreferenceStore& store = services->Store();
  store.SetInt(state::Keys::EAAConsented.name, 1);
  store.SetInt(state::Keys::NPA.name, nonPersonalized ? 1 : 0);
  if (services->advertising != nullptr) services->advertising->SetNonPersonalized(nonPersonalized);
  CloseConsent();
}

void Menu::CountVisit() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  const chrono::local_days today = chrono::floor<chrono::days>(engine.LocalNow());
  const std::string stored = store.GetString(state::Keys::LastVisit.name);
  const std::optional<chrono::local_days> last = ParseDate(stored);
  if (!last) {
    engine.GetLog().Warning("The last visit \"" + stored +
                            "\" is not a date; it counts as long ago and is written anew");
  }
  if (last && FormatDate(*last) == FormatDate(today)) return;
  // A skipped day starts the count again; yesterday's visit adds one.
  const bool skipped = !last || *last + chrono::days{1} < today;
  if (skipped) {
    state::Set(store, state::Keys::LastVisitCount, 1);
  } else {
    state::Add(store, state::Keys::LastVisitCount, 1, engine.GetLog());
  }
  services::CheckAchievement(*services, state::Keys::AchVisits.name,
                             state::Keys::LastVisitCount.name, 5, services->Ids().achievement_fan);
  store.SetString(state::Keys::LastVisit.name, FormatDate(today));
}

void Menu::OfferRating() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  // Without a page to send the player to, asking for a rating would promise what "Rate" cannot
  // do.
  if (services->StorePage().empty() || store.HasKey(state::Keys::Rated.name) ||
      !services->journey.playedThisRun ||
      state::Get(store, state::Keys::Turns, engine.GetLog()) <= 500) {
    return;
  }
  const chrono::local_seconds now = engine.LocalNow();
  if (store.HasKey(state::Keys::RateSug.name)) {
    const std::string stored = store.GetString(state::Keys::RateSug.name);
    const std::optional<chrono::local_seconds> offered = ParseDateTime(stored);
    if (!offered) {
      engine.GetLog().Warning("The last rating offer \"" + stored +
                              "\" is not a date and time; it counts as long ago");
    } else if (!(*offered + chrono::days{2} < now)) {
      return;
    }
  }
  ratePrompt.Open(FogPanel);
  store.SetString(state::Keys::RateSug.name, FormatDateTime(now));
}

void Menu::OnApplicationPause(bool pause) {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  if (pause || store.HasKey(state::Keys::SharedUnpaudesed.name) || !shared) return;
  shared = false;
  engine.ShowToast("+20");
  state::Add(store, state::Keys::Money, 20, engine.GetLog());
  store.SetInt(state::Keys::SharedUnpaudesed.name, 1);
}

void Menu::OnPlay() {
  ui::PlayEffect(GetEngine(), "button");
  LoadBehindCover(services->Store().HasKey(state::Keys::Tut.name) ? "map" : "game");
}

void Menu::OnContinue() {
  ui::PlayEffect(GetEngine(), "button");
  const std::optional<LevelId> level = GameToContinue(services->Store());
  if (!level) return;
  services->journey.level = level->ToString();
  services->journey.levelGridSet = level->set;
  services->journey.levelsInGrid = 0;
  LoadBehindCover("game");
}

void Menu::OnDaily() {
  ui::PlayEffect(GetEngine(), "button");
  if (dailyPanel != nullptr) dailyPanel->Open();
}

void Menu::OnPlayDaily(const GeneratedLevel& daily) {
  LoadBehindCover(game::OpenDailyPuzzle(*services, daily));
}

void Menu::OnSettings() {
  ui::PlayEffect(GetEngine(), "button");
  LoadBehindCover("settings");
}

void Menu::OnShop() {
  ui::PlayEffect(GetEngine(), "button");
  LoadBehindCover("shop");
}

void Menu::OnStats() {
  ui::PlayEffect(GetEngine(), "button");
  LoadBehindCover("stats");
}

void Menu::OnRateApp() {
  ui::PlayEffect(GetEngine(), "button");
  // Only a page that really opens counts as rated.
  if (const std::string page = services->StorePage(); !page.empty()) {
    services->Store().SetInt(state::Keys::Rated.name, 1);
    GetEngine().OpenUrl(page);
  }
  ratePrompt.Close(FogPanel);
}

void Menu::OnNotNow() {
  ui::PlayEffect(GetEngine(), "button");
  ratePrompt.Close(FogPanel);
}

void Menu::CloseConsent() {
  if (ConsentPanel != nullptr) {
    if (auto* tween = ConsentPanel->Get<platform::ScaleTween>()) tween->ResetToBeginning();
    ConsentPanel->Hide();
  }
  if (FogPanel != nullptr) FogPanel->Hide();
}

void Menu::OnShare() {
  ShareScreenShot();
  shared = true;
}

void Menu::ShareScreenShot() {
  platform::Engine& engine = GetEngine();
  const std::string subject = services->Text("name");
  const std::string text = services->Text("shareText");
  // The clipboard works everywhere; the player is told, since nothing else seems to happen.
  engine.GetBackend().SetClipboardText(text);
  engine.ShowToast(services->Text("copied"));
  if (engine.GetBackend().CanOpenMail())
    engine.OpenUrl("mailto:?subject=" + platform::PercentEncoded(subject) +
                   "&body=" + platform::PercentEncoded(text));
}

void Menu::OnVK() { OpenPage(services->settings.Pages.SocialNetwork); }

void Menu::OnPartners() { OpenPage(services->settings.Pages.Partners); }

void Menu::OnPolicy() { OpenPage(services->settings.Pages.AdPartnerPrivacy); }

void Menu::OpenPage(const std::string& page) {
  if (!page.empty()) GetEngine().OpenUrl(page);
}

void Menu::OnAd() {
  services->Store().SetString(state::Keys::AdDate.name,
                              FormatDateTime(GetEngine().LocalNow() + chrono::days{365}));
  OnCloseAd();
  OpenPage(services->settings.WebPage(services->settings.Promotions.PairTrailPackageId));
}

void Menu::OnDrAd() {
  services->Store().SetString(state::Keys::AdDrDate.name,
                              FormatDateTime(GetEngine().LocalNow() + chrono::days{365}));
  OnCloseDrAd();
  OpenPage(services->settings.WebPage(services->settings.Promotions.DuskRunPackageId));
}

void Menu::OnPairTrail() {
  OpenPage(services->settings.WebPage(services->settings.Promotions.PairTrailPackageId));
}

void Menu::OnCloseAd() {
  ui::PlayEffect(GetEngine(), "button");
  if (services->advertising != nullptr && services->advertising->HasBanner())
    services->advertising->ShowBanner();
  if (AdPanel != nullptr) {
    if (auto* tween = AdPanel->Get<platform::ScaleTween>()) tween->PlayReverse();
    AdPanel->Hide();
  }
}

void Menu::OnCloseDrAd() {
  ui::PlayEffect(GetEngine(), "button");
  if (services->advertising != nullptr && services->advertising->HasBanner())
    services->advertising->ShowBanner();
  if (DrAdPanel != nullptr) {
    if (auto* tween = DrAdPanel->Get<platform::ScaleTween>()) tween->PlayReverse();
    DrAdPanel->Hide();
  }
}

void Menu::LateAch(std::string_view achName, std::string_view achId) {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore* store = &services->Store();
  if (!store->HasKey(achName) || store->GetInt(achName) != 1) return;
  platform::Log& log = engine.GetLog();
  const std::string key(achName);
  services->gameServices->ReportProgress(achId, 100, [store, &log, key](bool success) {
    if (success) {
      store->SetInt(key, 2);
      log.Debug("Ach unlocked!");
    } else {
      log.Debug("Ach Fail!");
    }
  });
}

void Menu::OnBackKey() {
  if (AdPanel != nullptr && AdPanel->ActiveInHierarchy()) {
    OnCloseAd();
    return;
  }
  if (DrAdPanel != nullptr && DrAdPanel->ActiveInHierarchy()) {
    OnCloseDrAd();
    return;
  }
  ++exitCounter;
  if (exitCounter == 1) GetEngine().ShowToast(services->Text("exit"));
  if (exitCounter >= 2) GetEngine().Quit();
}

// ---- The scenes -------------------------------------------------------------------------------

void BuildMenuScene(platform::Scene& scene, services::Services& services) {
  using ui::IconButton;
  using ui::LabelObject;
  scene.Create("Camera").Add<platform::Camera>();
  SceneObject& controller = scene.Create("Menu");
  Menu& menu = controller.Add<Menu>();
  menu.services = &services;
  // Making the menu starts the game services: the local player is signed in.
  services::StartGameServices(services);
  std::vector<Sprite*> tinted;

  SceneObject& main = ui::MainPanel(scene, menu.Theme1, menu.Theme2);
  menu.MainPanel = &main;
  main.CreateChild("TopPanel");
  SceneObject& logo = main.CreateChild("logo");
  logo.localPosition = {0, 250, 0};
  logo.Add<Sprite>("decor", "logo");
  SceneObject& title = LabelObject(main, "Title", {0, 150, 0}, 44, {460, 60});
  title.Get<platform::Label>()->text = services.Text("name");
  title.Get<platform::Label>()->color = platform::Color::FromHex("FFD34D");
  // Play is the one big call; the game in progress and the day's puzzle are the two pills under
  // it, and the round buttons make one row below them.
  IconButton(main, "PlayBtn", "btn_play", {0, 20, 0}, [&menu] { menu.OnPlay(); });
  platform::Label* continueText = nullptr;
  ui::TextButton(
      main, "ContinueBtn", "btn_wide_alt", {-kPillX, kPillY, 0}, [&menu] { menu.OnContinue(); },
      &continueText);
  continueText->text = services.Text("continueBtn");
  main.Find("ContinueBtn")->Hide();
  platform::Label* dailyText = nullptr;
  ui::TextButton(
      main, "DailyBtn", "btn_wide_alt", {0, kPillY, 0}, [&menu] { menu.OnDaily(); }, &dailyText);
  dailyText->text = services.Text("dailyButton");
  IconButton(main, "SettingsBtn", "btn_settings", {-165, -200, 0}, [&menu] { menu.OnSettings(); });
  IconButton(main, "ShopBtn", "btn_shop", {-55, -200, 0}, [&menu] { menu.OnShop(); });
  IconButton(main, "StatsBtn", "btn_stats", {55, -200, 0}, [&menu] { menu.OnStats(); });
  IconButton(main, "ShareBtn", "btn_share", {165, -200, 0}, [&menu] { menu.OnShare(); });
  BuildPromotions(scene, main, menu, tinted);
  // The outside pages, as a row of links under the buttons (each hidden without its address).
  const auto link = [&](const char* name, const char* key, float x, std::function<void()> open) {
    SceneObject& button = LabelObject(main, name, {x, -280, 0}, 20, {150, 36});
    button.Get<platform::Label>()->text = services.Text(key);
    button.Add<platform::BoxCollider>(platform::Vec2{150, 36});
    button.Add<platform::EventTrigger>().onTap.push_back(std::move(open));
  };
  link("SocialBtn", "menuSocial", -160, [&menu] { menu.OnVK(); });
  link("PartnersBtn", "menuPartners", 0, [&menu] { menu.OnPartners(); });
  link("AdPrivacyBtn", "menuAdPrivacy", 160, [&menu] { menu.OnPolicy(); });

  // The dimming layer and the rate dialog above it.
  SceneObject& fog = scene.Create("FogPanel");
  fog.Add<Sprite>("ui", "fog").size = {700, 1400};
  fog.Add<platform::BoxCollider>(platform::Vec2{700, 1400});
  // A tap beside the rate dialog closes it; the consent dialog waits for an answer.
  fog.Add<platform::EventTrigger>().onTap.push_back([&menu] {
    if (menu.ConsentPanel == nullptr || !menu.ConsentPanel->ActiveInHierarchy()) menu.OnNotNow();
  });
  fog.Hide();
  menu.FogPanel = &fog;
  menu.ratePrompt.Build(
      scene, tinted, [&menu] { menu.OnRateApp(); }, [&menu] { menu.OnNotNow(); });
  // The rate dialog takes on the theme's colour.
  menu.ThemeBgs.push_back(menu.ratePrompt.panel->Get<Sprite>());

  BuildConsentDialog(scene, menu, tinted);

  menu.dailyPanel = &BuildDailyPanel(
      scene, services, tinted, [&menu](const GeneratedLevel& daily) { menu.OnPlayDaily(daily); });
  menu.ThemeBgs.push_back(menu.dailyPanel->Object().Get<Sprite>());

  menu.LoadingPanel = &ui::LoadingCover(scene);
}

}  // namespace sparkhollow::screens
