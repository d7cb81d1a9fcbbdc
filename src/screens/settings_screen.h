#pragma once

#include <functional>
#include <string>

#include "platform/advertising.h"
#include "platform/back_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/game_services.h"
#include "services/services.h"

namespace sparkhollow::screens {

// The controller of the scene "settings": sound, music, board animation and (for players in the
// European area) ad personalisation are switched and stored at once; the game's advertising
// network shows its banner here once advertising has started; the leaderboard and the
// achievements open on the game-services platform; the privacy policy opens in the browser.
class Settings : public platform::ComponentOf<Settings>, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey.
  services::Services* services = nullptr;
  // ---- State shared with the rest of the game ----------------------------------------------
  // The live settings controller (null while no settings scene is loaded).
  static inline Settings* instance = nullptr;
  // The game-services client (null: one that is never signed in).
  static inline platform::GameServices* gameServices = nullptr;
  // The leaderboard the leaderboard button opens.
  static inline std::string leaderboardId;
  // The address of the privacy-policy page (empty: the button does nothing).
  static inline std::string policyUrl;
  // Tells the advertising network whether to ask for non-personalised ads from now on (null:
  // nobody to tell).
  static inline std::function<void(bool npa)> onNpaChanged;

  // ---- Scene references -------------------------------------------------------------------
  platform::SceneObject* SettPanel = nullptr;
  platform::SceneObject* soundBtn = nullptr;
  platform::SceneObject* musicBtn = nullptr;
  platform::SceneObject* MainPanel = nullptr;
  platform::SceneObject* LoadingPanel = nullptr;
  platform::SceneObject* Theme2 = nullptr;
  platform::SceneObject* Theme1 = nullptr;
  platform::Label* animEnabled = nullptr;
  platform::Label* npaLbl = nullptr;
  platform::Label* policyLbl = nullptr;

  // Puts the statics back to their values at the start of the app (for tests).
  static void ResetStatics();

  // Shows every switch as stored, hides the ad switch outside the European area, and brings
  // the banner back once advertising has started.
  void Start() override;
  void Destroyed() override;
  // The tall-screen adjustment of every screen.
  void SetResolution();
  // Shows the decorations of the stored colour theme.
  void SetTheme();
  // Back to the main menu.
  void OnBack();
  // The device's back key does what the back button does.
  void OnBackKey() override { OnBack(); }
  // The switches: each stores the opposite of its stored value (anything but 1 counts as off).
  void OnSound();
  void OnMusic();
  void OnAnim();
  void OnNPA();
  // The game-services views, after a sign-in when the player is not signed in yet.
  void OnLederBoard();
  void OnShowAchievements();
  // Opens the privacy-policy page in the browser.
  void OnPolicy();

  void Remap(const platform::ObjectRemap& remap) override;

 private:
  // Stores the toggled value of an on-off key and returns it.
  int Toggle(std::string_view key);
  // The switch pictures and the texts of the animation and ad switches, as stored.
  void ShowSoundSwitch();
  void ShowMusicSwitch();
  void ShowAnimText();
  void ShowNpaText();
  // Runs `show` with a signed-in client: at once, or after a sign-in that worked.
  void WhenSignedIn(std::function<void(platform::GameServices&)> show);
};

// Builds the scene "settings": the theme decorations, the panel of switches and buttons, the
// back button and the loading cover.
void BuildSettingsScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
