#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/difficulties.h"
#include "platform/back_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "screens/level_counts.h"
#include "services/services.h"

namespace sparkhollow::screens {

// The level-set selection (scene "map"): the five packs, the three sets of the open pack, and how
// many levels of each are done. A set button opens the level grid for that set; the pack that was
// open is remembered for the run of the app, so coming back from the level grid shows it again.
class Map : public platform::ComponentOf<Map>, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey.
  services::Services* services = nullptr;
  // ---- For the run of the app -------------------------------------------------------------
  // The live controller while the scene is loaded (the back key reaches it through this).
  static inline Map* instance = nullptr;
  // The pack panel opened last in the live scene (null when none is open or no scene is live).
  static inline platform::SceneObject* currentPanel = nullptr;
  // The scene-object name of the open pack panel; empty while the pack list is shown.
  static inline std::string panelName;
  // How many levels each set has.
  static inline const std::int32_t EasyCount = screens::GetLevelCount(Difficulties::Easy);
  static inline const std::int32_t NormalCount = screens::GetLevelCount(Difficulties::Normal);
  static inline const std::int32_t HardCount = screens::GetLevelCount(Difficulties::Hard);
  static inline const std::int32_t EasyInvisCount = screens::GetLevelCount(Difficulties::EasyInvis);
  static inline const std::int32_t NormalInvisCount =
      screens::GetLevelCount(Difficulties::NormalInvis);
  static inline const std::int32_t HardInvisCount = screens::GetLevelCount(Difficulties::HardInvis);
  static inline const std::int32_t EasyHardCount = screens::GetLevelCount(Difficulties::EasyHard);
  static inline const std::int32_t NormalHardCount =
      screens::GetLevelCount(Difficulties::NormalHard);
  static inline const std::int32_t VeryHardCount = screens::GetLevelCount(Difficulties::VeryHard);
  static inline const std::int32_t EasyGreedyCount =
      screens::GetLevelCount(Difficulties::EasyGreedy);
  static inline const std::int32_t NormalGreedyCount =
      screens::GetLevelCount(Difficulties::NormalGreedy);
  static inline const std::int32_t HardGreedyCount =
      screens::GetLevelCount(Difficulties::HardGreedy);
  static inline const std::int32_t KidsCount = screens::GetLevelCount(Difficulties::Kids);

  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* MainPanel = nullptr;
  platform::SceneObject* LoadingPanel = nullptr;
  platform::SceneObject* PackPanel = nullptr;
  platform::SceneObject* ClassicPanel = nullptr;
  platform::SceneObject* HardPanel = nullptr;
  platform::SceneObject* InvisPanel = nullptr;
  platform::SceneObject* GreedyPanel = nullptr;
  platform::SceneObject* Theme2 = nullptr;
  platform::SceneObject* Theme1 = nullptr;
  // Progress of the sets and packs, "done/count".
  platform::Label* el = nullptr;
  platform::Label* nl = nullptr;
  platform::Label* hl = nullptr;
  platform::Label* ehl = nullptr;
  platform::Label* nhl = nullptr;
  platform::Label* hhl = nullptr;
  platform::Label* ei = nullptr;
  platform::Label* classicl = nullptr;
  platform::Label* hardl = nullptr;
  platform::Label* invisl = nullptr;
  platform::Label* ni = nullptr;
  platform::Label* eg = nullptr;
  platform::Label* greedyl = nullptr;
  platform::Label* hi = nullptr;
  platform::Label* ng = nullptr;
  platform::Label* hg = nullptr;
  platform::Label* kidsl = nullptr;
  // The packs' titles in the player's language.
  platform::Label* classicPackage = nullptr;
  platform::Label* hardPackage = nullptr;
  platform::Label* invisPackage = nullptr;
  platform::Label* greedyPackage = nullptr;
  platform::Label* kidsPackage = nullptr;
  // The dimming layer behind the earn-coins panel.
  platform::SceneObject* FogPanel = nullptr;
  // Panel faces tinted with the colour of the chosen theme.
  std::vector<platform::Sprite*> ThemeBgs;

  // The number of levels of a set, or 0 for a value that names no set.
  static std::int32_t GetLevelCount(Difficulties diff) { return screens::GetLevelCount(diff); }

  // Puts back the statics of the run, as at its start (for tests).
  static void ResetStatics();

  // Fills the score, coins, titles and progress, shows the remembered pack, and may show ads.
  void Start() override;
  // The scene is going: nothing may keep pointing at its objects.
  void Destroyed() override;

  // The set buttons: open the level grid for their set.
  void OnEasy();
  void OnNormal();
  void OnHard();
  void OnEasyHard();
  void OnNormalHard();
  void OnVeryHard();
  void OnEasyInvis();
  void OnNormalInvis();
  void OnHardInvis();
  void OnEasyGreedy();
  void OnNormalGreedy();
  void OnHardGreedy();
  // The pack buttons: show the pack's three sets (Kids, which has one, opens it at once).
  void OnClassicPack();
  void OnHardPack();
  void OnInvisPack();
  void OnGreedyPack();
  void OnKidsPack();
  // From a pack's sets back to the pack list; from the pack list back to the main menu.
  void OnBack();
  // The leaderboard screen of the game-services platform.
  void OnLederBoard();
  // The earn-coins panel: open it, watch a video for coins, or close it.
  void showEarnMoneyPanel();
  void OnWatchEarnAdPanel();
  void OnCloseEarnAdPanel();
  // Shows the chosen colour theme.
  void SetTheme();
  // The tall-screen adjustment of every screen.
  void SetResolution();
  // The device's back key does what the back button does.
  void OnBackKey() override { OnBack(); }

  void Remap(const platform::ObjectRemap& remap) override;

 private:
  // Opens the level grid for a set behind the loading cover.
  void OpenSet(Difficulties set);
  // Shows one pack's sets in place of the pack list.
  void OpenPack(platform::SceneObject* panel);
  // Plays a sound effect on this screen's sound object.
  void PlayEffect(std::string_view effect);
};

// Builds the scene "map": the pack list, the four pack panels with their set buttons, the score
// and coins, the leaderboard and earn-coins buttons, the back button, the earn-coins panel and
// the loading cover, with the Map controller.
void BuildMapScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
