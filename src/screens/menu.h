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
#include "services/services.h"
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
  platform::SceneObject* RatePanel = nullptr;
  platform::SceneObject* AdPanel = nullptr;
  platform::SceneObject* DrAdPanel = nullptr;
  platform::SceneObject* PairTrailBtn = nullptr;
  platform::SceneObject* ConsentPanel = nullptr;
  // A share was started from this screen and has not been rewarded yet.
  bool shared = false;
  platform::Label* rateHeader = nullptr;
  platform::Label* rateNotNow = nullptr;
  platform::Label* rateDo = nullptr;
  platform::Label* AdText = nullptr;
  platform::Label* AdPlayText = nullptr;
  platform::Label* AdDrPlayText = nullptr;

  // Back-key presses since the screen started: the first warns, the second quits.
  int exitCounter = 0;

  std::string Text(std::string_view key) const override { return services->Text(key); }

  void Start() override;
  // Coming back to the game pays the first share.
  void OnPause(bool paused) override { OnApplicationPause(paused); }
  void OnApplicationPause(bool pause);

  void OnPlay();
  void OnSettings();
  void OnShop();
  // "Rate" opens the game's page (and remembers it); "Not now" only closes the dialog, which
  // may come back after two days. The dialog is offered only when there is a page to open.
  void OnRateApp();
  void OnNotNow();
  // Shuts the rate dialog at once and lifts the dimming layer.
  void CloseRateDialog();
  // Shuts the consent dialog unanswered and lifts the dimming layer (the back key).
  void CloseConsent();
  void OnShare();
  // The desktop share: the text goes to the clipboard, a toast says so, and where the system
  // has a mail program the text opens in a new e-mail too.
  void ShareScreenShot();
  void OnVK();
  void OnPartners();
  void OnPolicy();
  // The promotion panels close without opening anything.
  void OnCloseAd();
  void OnCloseDrAd();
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
};

void BuildMenuScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
