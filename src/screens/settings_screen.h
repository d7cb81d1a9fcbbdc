#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/advertising.h"
#include "platform/back_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/game_services.h"
#include "services/services.h"
#include "state/int_key.h"
#include "ui/screen.h"

namespace sparkhollow::screens {

// The controller of the scene "settings": sound, music, board animation, the colour-blind
// palette, high contrast, the text size and (for players in the European area) ad
// personalisation are switched and stored at once; the game's advertising
// network shows its banner here once advertising has started; the leaderboard and the
// achievements open on the game-services platform; the privacy policy opens in the browser.
class Settings : public ui::ScreenOf<Settings>, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey.
  services::Services* services = nullptr;
  // ---- Scene references -------------------------------------------------------------------
  platform::SceneObject* SettPanel = nullptr;
  platform::SceneObject* soundBtn = nullptr;
  platform::SceneObject* musicBtn = nullptr;
  platform::Label* animEnabled = nullptr;
  platform::Label* npaLbl = nullptr;
  platform::Label* policyLbl = nullptr;
  platform::Label* paletteLbl = nullptr;
  platform::Label* contrastLbl = nullptr;
  platform::Label* textSizeLbl = nullptr;

  std::string Text(std::string_view key) const override;

  // Shows every switch as stored, hides the ad switch outside the European area, and brings
  // the banner back once advertising has started.
  void Start() override;
  // Back to the main menu.
  void OnBack();
  // The device's back key does what the back button does.
  void OnBackKey() override { OnBack(); }
  // The switches: each stores the opposite of its stored value (anything but 1 counts as off);
  // sound and music tell the kept "Sound" and "Music" objects, the ad switch the advertising
  // network when there is one.
  void OnSound();
  void OnMusic();
  void OnAnim();
  void OnNPA();
  // The settings for every eye: the colour-blind palette and high contrast switch on and off,
  // the text size goes round normal, large and largest; the screen shows the new look at once.
  void OnPalette();
  void OnContrast();
  void OnTextSize();
  // The game-services views, after a sign-in when the player is not signed in yet.
  void OnLederBoard();
  void OnShowAchievements();
  // Opens the privacy-policy page of the product settings in the browser.
  void OnPolicy();

  void Remap(const platform::ObjectRemap& remap) override;

 private:
  // Stores the toggled value of an on-off key and returns it.
  int Toggle(const state::IntKey& key);
  // True when an on-off switch of the store is on (or not written yet).
  bool SwitchOn(const state::IntKey& key) const;
  // The switch pictures and the texts of the animation and ad switches, as stored.
  void ShowSoundSwitch();
  void ShowMusicSwitch();
  void ShowAnimText();
  void ShowNpaText();
  void ShowEyeTexts();
  // Runs `show` with a signed-in client: at once, or after a sign-in that worked.
  void WhenSignedIn(std::function<void(platform::GameServices&)> show);
};

// Builds the scene "settings": the theme decorations, the panel of switches and buttons, the
// back button and the loading cover.
void BuildSettingsScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
