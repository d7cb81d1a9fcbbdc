#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/back_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/math.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "screens/daily_panel.h"
#include "services/services.h"
#include "ui/rate_prompt.h"
#include "ui/screen.h"

namespace sparkhollow::screens {

// The main menu (scene "main"): play, settings, shop and share, and the place where the app sets
// itself up at every start: the first-run defaults, the daily visit count, the long-lived sound
// and music objects and the rate dialog. The back key warns once and quits on the second press.
class Menu : public ui::ScreenOf<Menu>, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey.
  services::Services* services = nullptr;
  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* FogPanel = nullptr;
  platform::SceneObject* AdPanel = nullptr;
  platform::SceneObject* DrAdPanel = nullptr;
  platform::SceneObject* PairTrailBtn = nullptr;
  platform::SceneObject* ConsentPanel = nullptr;
  // The daily puzzle's panel, which the "Daily puzzle" button opens.
  DailyPanel* dailyPanel = nullptr;
  // A share was started from this screen and has not been rewarded yet.
  bool shared = false;
  // The prompt that asks for a rating.
  ui::RatePrompt ratePrompt;
  platform::Label* AdText = nullptr;
  platform::Label* AdPlayText = nullptr;
  platform::Label* AdDrPlayText = nullptr;
  platform::Label* consentText = nullptr;
  platform::Label* consentYes = nullptr;
  platform::Label* consentNo = nullptr;

  // Back-key presses since the screen started: the first warns, the second quits.
  int exitCounter = 0;

  std::string Text(std::string_view key) const override { return services->Text(key); }

  void Start() override;
  // Coming back to the game pays the first share.
  void OnPause(bool paused) override { OnApplicationPause(paused); }
  void OnApplicationPause(bool pause);

  void OnPlay();
  // Opens the game in progress of the set played last (the button shows only when there is one).
  void OnContinue();
  // Opens the daily puzzle's panel; its play button opens the day's board.
  void OnDaily();
  void OnPlayDaily(const GeneratedLevel& daily);
  void OnSettings();
  void OnShop();
  // The statistics screen.
  void OnStats();
  // "Rate" opens the game's page (and remembers it); "Not now" only closes the dialog, which
  // may come back after two days. The dialog is offered only when there is a page to open.
  void OnRateApp();
  void OnNotNow();
  // Shuts the rate dialog at once and lifts the dimming layer.
  // Shuts the consent dialog unanswered and lifts the dimming layer (the back key).
  void CloseConsent();
  void OnShare();
  // The desktop share: the text goes to the clipboard, a toast says so, and where the system
  // has a mail program the text opens in a new e-mail too.
  void ShareScreenShot();
  void OnVK();
  void OnPartners();
  void OnPolicy();
  // The promotion panels' play buttons open the game's page and keep the panel away for a
  // year; their close buttons (and the back key) close them without opening anything.
  void OnAd();
  void OnDrAd();
  void OnCloseAd();
  void OnCloseDrAd();
  // The PairTrail button of the menu opens its page.
  void OnPairTrail();
  // Rewrites "FromEEA" from the system's country and asks for advertising consent where the law
  // wants it and the player has not answered yet.
  void GetConsent();
  void ShowConsent();
  // The two answers: personalised advertisements (yes) or non-personalised ones (no). Either
  // is kept, passed to the advertising, and ends the question for good.
  void OnConsentYes();
  void OnConsentNo();
  // Reports an achievement again when its key says it was earned but never confirmed.
  void LateAch(std::string_view achName, std::string_view achId);
  // The back key, once no dialog is open to take it: closes a promotion panel still shown,
  // else warns and then quits.
  void OnBackKey() override;

  void Remap(const platform::ObjectRemap& remap) override;

 private:
  // Opens an outside page; an empty address opens nothing.
  void OpenPage(const std::string& page);
  void CountVisit();
  void OfferRating();
  // Shows the PairTrail button and may open one promotion panel (at most one per run).
  void Promote();
  void AnswerConsent(bool nonPersonalized);
};

void BuildMenuScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
