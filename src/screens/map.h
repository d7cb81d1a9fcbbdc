#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/difficulties.h"
#include "platform/back_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "screens/endless_panel.h"
#include "services/services.h"
#include "ui/screen.h"

namespace sparkhollow::screens {

// The level-set selection (scene "map"): the packs, the sets of the open pack, and how many
// levels of each are done, all from the table of level sets. A set button opens the level grid for
// that set; the pack that was open is remembered for the run of the app, so coming back from the
// level grid shows it again.
class Map : public ui::ScreenOf<Map>, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey (whose
  // `packPanel` remembers the open pack for the run of the app).
  services::Services* services = nullptr;

  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* PackPanel = nullptr;
  // The panel of every pack of more than one set, in the packs' order (a pack of one set opens
  // its set at once and has none).
  std::vector<std::pair<Pack, platform::SceneObject*>> packPanels;
  // The pack panel open in this scene (null while the pack list is shown).
  platform::SceneObject* currentPanel = nullptr;
  // Progress of the sets and packs, "done/count".
  std::vector<std::pair<Difficulties, platform::Label*>> setProgress;
  std::vector<std::pair<Pack, platform::Label*>> packProgress;
  // The packs' titles in the player's language.
  std::vector<std::pair<Pack, platform::Label*>> packTitles;
  // The dimming layer behind the earn-coins panel.
  platform::SceneObject* FogPanel = nullptr;
  // The Endless pack's panel: boards made by the game, of the rule and size the player picks.
  EndlessPanel endless;

  std::string Text(std::string_view key) const override { return services->Text(key); }

  // Fills the score, coins, titles and progress, shows the remembered pack, and may show ads.
  void Start() override;

  // A set button: opens the level grid for its set behind the loading cover.
  void OpenSet(Difficulties set);
  // A pack button: shows the pack's sets in place of the pack list (a pack of one set opens that
  // set at once).
  void OpenPack(Pack pack);
  // The Endless pack's button: shows its panel in place of the pack list.
  void OpenEndless();
  // The panel of a pack's sets, or null for a pack of one set.
  platform::SceneObject* PanelOf(Pack pack) const;
  // From a pack's sets back to the pack list; from the pack list back to the main menu.
  void OnBack();
  // The leaderboard screen of the game-services platform.
  void OnLederBoard();
  // The earn-coins panel: open it, watch a video for coins, or close it.
  void showEarnMoneyPanel();
  void OnWatchEarnAdPanel();
  void OnCloseEarnAdPanel();
  // The device's back key does what the back button does.
  void OnBackKey() override { OnBack(); }

  void Remap(const platform::ObjectRemap& remap) override;

 private:
  // Plays a sound effect on this screen's sound object.
  void PlayEffect(std::string_view effect);
};

// The scene-object names the level-set screen gives a pack and a set, made from their names in
// the table of level sets: "ClassicPackBtn", "ClassicPanel", "EasyBtn", "EasyProgress", ...
std::string PackButtonName(Pack pack);
std::string PackPanelName(Pack pack);
std::string SetButtonName(Difficulties set);

// Where the cards of a column stand: five fill the room between the top bar and the back button
// 115 units apart at their full size; more share the same room, closer and smaller alike, so a
// table with more packs (or a pack with more sets) still fits the screen.
struct CardColumn {
  int rows = 1;
  float Step() const;
  float Scale() const;
  // The card centre's height of a row, 0 at the top.
  float Y(int row) const;
};

// Builds the scene "map": the pack list, a panel of set buttons for every pack of several sets, the
// score and coins, the leaderboard and earn-coins buttons, the back button, the earn-coins panel
// and the loading cover, with the Map controller.
void BuildMapScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
