#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "platform/back_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "services/services.h"
#include "ui/screen.h"

namespace sparkhollow::screens {

// The level grid (scene "levels"): the levels of one set as numbered buttons, 25 to a page on as
// many pages as the largest set needs (six for 150 levels), which slide sideways. Done levels show
// their best score, the current level glows, later levels are locked. Also the total score and
// coins, the board size, the leaderboard, the earn-coins panel and the way back to the level-set
// screen.
class Levels : public ui::ScreenOf<Levels>, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey. The
  // grid shows the set of `services->journey.levelGridSet`: the level-set screen sets it before
  // it opens the grid, and the game scene moves it on to the next set of a pack.
  services::Services* services = nullptr;

  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* LvlItemTemplate = nullptr;
  // Page containers: page 1 is Grid3, 2 is Grid4, 3 is Grid2, 4 is Grid1, 5 is Grid5, 6 is Grid6.
  platform::SceneObject* Grid1 = nullptr;
  platform::SceneObject* Grid2 = nullptr;
  platform::SceneObject* Grid3 = nullptr;
  platform::SceneObject* Grid4 = nullptr;
  platform::SceneObject* PrevButton = nullptr;
  platform::SceneObject* NextButton = nullptr;
  platform::SceneObject* Grid5 = nullptr;
  platform::SceneObject* Grid6 = nullptr;
  // Every page container in level order (page 1 first): enough pages for the largest set of the
  // table of level sets, the pages past the sixth in "Grid7", "Grid8", ...
  std::vector<platform::SceneObject*> pages;
  platform::Label* DiffLabel = nullptr;
  // The page on view, 1 to the number of pages.
  std::int32_t page = 1;

  std::string Text(std::string_view key) const override { return services->Text(key); }

  // The scene starts: layout, theme, score and coins, the pages of the set opened on the current
  // level's page, and now and then an interstitial.
  void Start() override;

  // Fills `grid` with the buttons of the zero-based level indexes from `from` up to (not
  // including) `to` of set `diff`, stopping at the first level that has no file.
  void LoadLevels(platform::SceneObject* grid, Difficulties diff, std::int32_t from,
                  std::int32_t to);
  // Writes the board size of the set on view ("5x5", "7x7", "9x9", "4x4") into DiffLabel.
  void SetLevels();
  // Shows the page arrows that lead somewhere from the current page.
  void SetPageNav();
  // Puts the pages at the current page without sliding.
  void PosGrids();
  // The page arrows: slide one page on or back (a tap during a slide is ignored).
  void OnNext();
  void OnPrev();
  // The back button: the level-set screen.
  void OnBack();
  // The device's back key does what the back button does.
  void OnBackKey() override { OnBack(); }
  // The leaderboard button: the game-services leaderboard of the total score.
  void OnLederBoard();
  // The earn-coins panel: open it, watch the video (the panel goes at once), close it.
  void showEarnMoneyPanel();
  void OnWatchEarnAdPanel();
  void OnCloseEarnAdPanel();

  void Remap(const platform::ObjectRemap& remap) override;

 private:
  // Slides the pages by one page: +1 on, -1 back.
  void Slide(int direction);
};

// The component of one level button: which level it opens and where its score is shown.
class LvlItem : public platform::ComponentOf<LvlItem> {
 public:
  // The level identifier ("3-17"); empty until the grid sets it.
  std::string Name;
  // The label of the level's best score.
  platform::Label* score = nullptr;
  // The holder of the score display, shown for done levels only.
  platform::SceneObject* scoreGO = nullptr;
  // The grid the button belongs to; the grid sets it with the name.
  Levels* levels = nullptr;

  // Binds the button's tap to OnStartLvl and shows the level's stored best score.
  void Start() override;
  // Opens the level in the scene "game" behind the loading cover.
  void OnStartLvl();

  void Remap(const platform::ObjectRemap& remap) override;
};

// Builds the scene "levels": the camera, the theme decorations, the top panel with the score,
// coins, board size and buttons, the six page containers under "Grids", the page arrows, the
// hidden level-button template, the earn-coins panel, the loading cover and the Levels controller.
void BuildLevelsScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
