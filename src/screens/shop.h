#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/back_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "services/services.h"
#include "ui/screen.h"

namespace sparkhollow::screens {

class House;
class Theme;

// The controller of the scene "shop": coins buy house looks for the board and colour themes for
// every screen, on two tabs. The choices are stored at once; the other screens read them when
// they start.
class Shop : public ui::ScreenOf<Shop>, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey.
  services::Services* services = nullptr;
  // ---- Prices and counts ------------------------------------------------------------------
  // Coins for one house look.
  static constexpr int HOUSE_PRICE = 125;
  // House looks on sale: "house0" (free) to "house8".
  static constexpr int HOUS_COUNT = 9;
  // Owned house looks, counted again at every house purchase.
  int openedHousCount = 1;
  // Coins for one colour theme.
  static constexpr int THEME_PRICE = 250;
  // Colour themes: "theme1" (free) and "theme2".
  static constexpr int THEMES_COUNT = 2;
  // Grows with every owned theme other than the free one that an entry finds.
  int openedThemesCount = 1;
  // The scene the back button returns to is the journey's `shopReturn`: "main" or "game",
  // whichever opened the shop last.

  // ---- Scene references -------------------------------------------------------------------
  platform::SceneObject* HousesGrid = nullptr;
  platform::SceneObject* ThemesGrid = nullptr;
  platform::SceneObject* BtnHouses = nullptr;
  platform::SceneObject* BtnThemes = nullptr;
  platform::SceneObject* NewLbl = nullptr;
  platform::Label* headerLbl = nullptr;
  platform::Label* housesLbl = nullptr;
  platform::Label* themesLbl = nullptr;
  // Every house entry in grid order, and every theme entry.
  std::vector<House*> houses;
  std::vector<Theme*> themes;
  // The dimming layer behind the earn-coins panel.
  platform::SceneObject* FogPanel = nullptr;

  std::string Text(std::string_view key) const override;

  // Lays the screen out, shows the coins and the texts, and opens on the houses tab.
  void Start() override;
  // The tab buttons: show the houses or the themes.
  void OnHouses();
  void OnThemes();
  // Returns to the screen that opened the shop (the level-set screen after a finished pack,
  // when the game has no level left to go back to).
  void OnBack();
  // The device's back key does what the back button does.
  void OnBackKey() override { OnBack(); }
  // Too few coins for a purchase: offers the earn-coins panel.
  void OpenEarnCoins();
  // The earn-coins panel's buttons: ask for a video, or just close the panel.
  void OnWatchEarnCoins();
  void OnCloseEarnCoins();
  // Shows the stored coins in "MoneyLabel".
  void ShowMoney();

  void Remap(const platform::ObjectRemap& remap) override;
};

// One house look of the shop, named "house" + its number: locked (a lock and its price), owned,
// or current (a check mark). A tap makes an owned look current or buys a locked one.
class House : public platform::ComponentOf<House> {
 public:
  std::string name;
  // The shop the entry belongs to.
  Shop* shop = nullptr;
  platform::Sprite* houseSprite = nullptr;
  platform::Sprite* lockSprite = nullptr;
  platform::Sprite* checkSprite = nullptr;
  platform::Sprite* priceSprite = nullptr;

  void Start() override { UpdateState(); }
  // Shows whether the look is current, and unlocks the picture of an owned one.
  void UpdateState();
  // The entry's tap: choose, buy, or offer the earn-coins panel when coins are short.
  void OnBuy();

  void Remap(const platform::ObjectRemap& remap) override;
};

// One colour theme of the shop, "theme1" (free) or "theme2", shown by a small picture of its
// background; it behaves like a house entry and, once chosen, recolours the shop at once.
class Theme : public platform::ComponentOf<Theme> {
 public:
  std::string name;
  // The shop the entry belongs to.
  Shop* shop = nullptr;
  platform::Sprite* themeSprite = nullptr;
  platform::Sprite* lockSprite = nullptr;
  platform::Sprite* checkSprite = nullptr;
  platform::Sprite* priceSprite = nullptr;

  void Start() override { UpdateState(); }
  // Shows whether the theme is current, and unlocks an owned one.
  void UpdateState();
  // The entry's tap: choose, buy, or offer the earn-coins panel when coins are short.
  void OnBuy();

  void Remap(const platform::ObjectRemap& remap) override;
};

// Builds the scene "shop": the theme decorations, the coins, the two tabs with nine house looks
// and two colour themes, the back button, the earn-coins panel and the loading cover.
void BuildShopScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
