#include "screens/shop.h"

#include <string>
#include <utility>

#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "services/achievements.h"
#include "state/preference_keys.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {

namespace {

using platform::Label;
using platform::SceneObject;
using platform::Sprite;
using platform::Vec2;
using platform::Vec3;

// Locked house looks are drawn in grey until they are bought.
constexpr platform::Color kLockedTint{0.45f, 0.45f, 0.45f, 1};

// What a tap on a shop entry did.
enum class Purchase { Chosen, TooFewCoins, Bought };

// The shared part of a tap on an entry: an owned entry becomes current for free; a locked one is
// bought when the coins reach its price, and becomes current at once; otherwise the earn-coins
// panel opens and nothing changes.
Purchase ChooseOrBuy(Shop& shop, const std::string& name, const state::TextKey& currentKey,
                     int price) {
  platform::Engine& engine = shop.GetEngine();
  platform::PreferenceStore& store = shop.services->Store();
  const state::FamilyFlagKey owned = state::Keys::ShopEntry(name);
  if (state::Has(store, owned, engine.GetLog())) {
    ui::PlayEffect(engine, "button");
    state::Set(store, currentKey, name);
    return Purchase::Chosen;
  }
  const int money = state::Get(store, state::Keys::Money, engine.GetLog());
  if (money < price) {
    shop.OpenEarnCoins();
    return Purchase::TooFewCoins;
  }
  ui::PlayEffect(engine, "hint");
  state::Add(store, state::Keys::Money, -price, engine.GetLog());
  shop.ShowMoney();
  state::Set(store, currentKey, name);
  state::Set(store, owned);
  return Purchase::Bought;
}

void SetSpriteName(SceneObject* object, const char* sprite) {
  if (object == nullptr) return;
  if (auto* face = object->Get<Sprite>()) face->spriteName = sprite;
}

// Marks the open tab: its switch is down and its name lit; the other tab's switch is up and its
// name dimmed.
void ShowTab(SceneObject* open, SceneObject* closed) {
  SetSpriteName(open, "btn_down");
  SetSpriteName(closed, "btn_up");
  for (auto [tab, color] : {std::pair{open, platform::Color{1, 1, 1, 1}},
                            std::pair{closed, platform::Color{0.62f, 0.68f, 0.8f, 1}}}) {
    if (tab == nullptr) continue;
    if (auto* label = tab->GetInChildren<Label>()) label->color = color;
  }
}

void SetShown(SceneObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// The copy of a sprite's object in a clone, and the same sprite there.
Sprite* RemapSprite(Sprite* sprite, const platform::ObjectRemap& remap) {
  if (sprite == nullptr) return nullptr;
  SceneObject* copy = remap(&sprite->Object());
  return copy != nullptr ? copy->Get<Sprite>() : nullptr;
}

Label* RemapLabel(Label* label, const platform::ObjectRemap& remap) {
  if (label == nullptr) return nullptr;
  SceneObject* copy = remap(&label->Object());
  return copy != nullptr ? copy->Get<Label>() : nullptr;
}

template <typename Entry>
void RemapEntries(std::vector<Entry*>& entries, const platform::ObjectRemap& remap) {
  for (Entry*& entry : entries) {
    SceneObject* copy = entry != nullptr ? remap(&entry->Object()) : nullptr;
    entry = copy != nullptr ? copy->template Get<Entry>() : nullptr;
  }
}

}  // namespace

// ---- Shop -------------------------------------------------------------------------------------

void Shop::Start() {
  // The shop opens from the main menu and from the game, and goes back where it came from.
  const std::string& from = GetEngine().PreviousSceneName();
  if (from == "main" || from == "game") services->journey.shopReturn = from;
  SetResolution();
  SetTheme();
  if (headerLbl != nullptr) headerLbl->text = services->Text("store");
  if (housesLbl != nullptr) housesLbl->text = services->Text("housesShop");
  if (themesLbl != nullptr) themesLbl->text = services->Text("themesShop");
  ShowMoney();
  SetShown(ThemesGrid, false);
  ShowTab(BtnHouses, BtnThemes);
}

std::string Shop::Text(std::string_view key) const { return services->Text(key); }

void Shop::OnHouses() {
  ui::PlayEffect(GetEngine(), "button");
  SetShown(HousesGrid, true);
  SetShown(ThemesGrid, false);
  ShowTab(BtnHouses, BtnThemes);
}

void Shop::OnThemes() {
  ui::PlayEffect(GetEngine(), "button");
  SetShown(ThemesGrid, true);
  SetShown(HousesGrid, false);
  ShowTab(BtnThemes, BtnHouses);
}

void Shop::OnBack() {
  platform::Engine& engine = GetEngine();
  ui::PlayEffect(engine, "button");
  // After the last level of a pack there is no level to go back to in the game.
  const std::string& from = services->journey.shopReturn;
  const bool nothingToPlay = from == "game" && services->journey.PackFinished();
  LoadBehindCover(nothingToPlay ? "map" : from);
}

void Shop::OpenEarnCoins() {
  SetShown(FogPanel, true);
  ui::PlayPanel(GetEngine(), "WatchAdsPanel", true);
}

void Shop::OnWatchEarnCoins() {
  ui::PlayEffect(GetEngine(), "button");
  if (services->advertising != nullptr) services->advertising->ShowRewardedVideo();
  SetShown(FogPanel, false);
  ui::PlayPanel(GetEngine(), "WatchAdsPanel", false);
}

void Shop::OnCloseEarnCoins() {
  ui::PlayEffect(GetEngine(), "button");
  SetShown(FogPanel, false);
  ui::PlayPanel(GetEngine(), "WatchAdsPanel", false);
}

void Shop::ShowMoney() {
  const int money = state::Get(services->Store(), state::Keys::Money, services->GetLog());
  ui::SetLabel(GetEngine(), "MoneyLabel", std::to_string(money));
}

void Shop::Remap(const platform::ObjectRemap& remap) {
  ui::Screen::Remap(remap);
  for (SceneObject** object :
       {&HousesGrid, &ThemesGrid, &BtnHouses, &BtnThemes, &NewLbl, &FogPanel}) {
    if (*object != nullptr) *object = remap(*object);
  }
  headerLbl = RemapLabel(headerLbl, remap);
  housesLbl = RemapLabel(housesLbl, remap);
  themesLbl = RemapLabel(themesLbl, remap);
  RemapEntries(houses, remap);
  RemapEntries(themes, remap);
}

// ---- House ------------------------------------------------------------------------------------

void House::UpdateState() {
  if (shop == nullptr) return;
  const platform::PreferenceStore& store = shop->services->Store();
  if (checkSprite != nullptr)
    checkSprite->enabled = state::Get(store, state::Keys::CurrentHouse) == name;
  // The free look is drawn unlocked from the start.
  if (name == state::Keys::House0.name || !state::Has(store, state::Keys::ShopEntry(name))) return;
  if (houseSprite != nullptr) houseSprite->color = platform::Color{1, 1, 1, 1};
  if (lockSprite != nullptr) lockSprite->enabled = false;
  if (priceSprite != nullptr) priceSprite->Object().Hide();
  ++shop->openedHousCount;
}

void House::OnBuy() {
  if (shop == nullptr) return;
  const Purchase purchase = ChooseOrBuy(*shop, name, state::Keys::CurrentHouse, Shop::HOUSE_PRICE);
  if (purchase == Purchase::TooFewCoins) return;
  // Counting again from the free look leaves the number of owned looks.
  if (purchase == Purchase::Bought) shop->openedHousCount = 1;
  for (House* house : shop->houses) {
    if (house != nullptr) house->UpdateState();
  }
  if (purchase == Purchase::Bought) {
    services::CheckTableAchievement(*shop->services, state::Keys::AchHouses.name,
                                    shop->openedHousCount);
  }
}

void House::Remap(const platform::ObjectRemap& remap) {
  houseSprite = RemapSprite(houseSprite, remap);
  lockSprite = RemapSprite(lockSprite, remap);
  checkSprite = RemapSprite(checkSprite, remap);
  priceSprite = RemapSprite(priceSprite, remap);
}

// ---- Theme ------------------------------------------------------------------------------------

void Theme::UpdateState() {
  if (shop == nullptr) return;
  const platform::PreferenceStore& store = shop->services->Store();
  if (checkSprite != nullptr)
    checkSprite->enabled = state::Get(store, state::Keys::CurrentTheme) == name;
  if (name == state::Keys::Theme1.name || !state::Has(store, state::Keys::ShopEntry(name))) return;
  if (lockSprite != nullptr) lockSprite->enabled = false;
  if (priceSprite != nullptr) priceSprite->Object().Hide();
  ++shop->openedThemesCount;
}

void Theme::OnBuy() {
  if (shop == nullptr) return;
  if (ChooseOrBuy(*shop, name, state::Keys::CurrentTheme, Shop::THEME_PRICE) ==
      Purchase::TooFewCoins)
    return;
  for (Theme* theme : shop->themes) {
    if (theme != nullptr) theme->UpdateState();
  }
  // The shop itself takes on the chosen theme at once.
  shop->SetTheme();
}

void Theme::Remap(const platform::ObjectRemap& remap) {
  themeSprite = RemapSprite(themeSprite, remap);
  lockSprite = RemapSprite(lockSprite, remap);
  checkSprite = RemapSprite(checkSprite, remap);
  priceSprite = RemapSprite(priceSprite, remap);
}

// ---- The scene --------------------------------------------------------------------------------

namespace {

// The pictures of one entry: the look itself, the lock, the check mark and the price tag.
struct EntryParts {
  Sprite* picture = nullptr;
  Sprite* lock = nullptr;
  Sprite* check = nullptr;
  Sprite* price = nullptr;
};

// How one entry looks: its card, its picture and where the lock, check and price go on it.
struct EntryLook {
  Vec2 card;
  std::string atlas;
  std::string sprite;
  Vec2 pictureSize;
  float pictureY;
  Vec3 corner;  // the lock and the check mark
  float priceY;
};

// One entry named `name` on a card: tapping anywhere on the card buys or chooses it. A free
// entry shows neither lock nor price.
EntryParts BuildEntry(SceneObject& entry, Vec3 position, const EntryLook& look, int price,
                      bool free) {
  entry.localPosition = position;
  entry.Add<platform::BoxCollider>(look.card);
  auto& card = entry.CreateChild("Card").Add<Sprite>("ui", "panel");
  card.size = look.card;
  EntryParts parts;
  SceneObject& picture = entry.CreateChild("Picture");
  picture.localPosition = {0, look.pictureY, 0};
  parts.picture = &picture.Add<Sprite>(look.atlas, look.sprite);
  parts.picture->size = look.pictureSize;
  SceneObject& lock = entry.CreateChild("Lock");
  lock.localPosition = look.corner;
  parts.lock = &lock.Add<Sprite>("ui", "shop_lock");
  parts.lock->size = {40, 40};
  parts.lock->enabled = !free;
  SceneObject& check = entry.CreateChild("Check");
  check.localPosition = look.corner;
  parts.check = &check.Add<Sprite>("ui", "shop_check");
  parts.check->size = {40, 40};
  parts.check->enabled = false;
  // The price tag and its amount, side by side under the picture.
  SceneObject& tag = entry.CreateChild("Price");
  tag.localPosition = {-26, look.priceY, 0};
  parts.price = &tag.Add<Sprite>("ui", "shop_price");
  parts.price->size = {30, 30};
  SceneObject& amount = ui::LabelObject(tag, "PriceLabel", {22, 0, 0}, 24);
  auto* words = amount.Get<Label>();
  words->text = std::to_string(price);
  words->color = platform::Color::FromHex("FFD34D");
  words->align = platform::TextAlign::Left;
  tag.SetActive(!free);
  return parts;
}

// A tab button: its switch sprite with the tab's name beside it.
SceneObject& TabButton(SceneObject& parent, const char* name, Vec3 position, const char* sprite,
                       std::function<void()> handler, Label*& label) {
  SceneObject& tab = parent.CreateChild(name);
  tab.localPosition = position;
  tab.Add<Sprite>("ui", sprite).MakePixelPerfect();
  // The name runs from beside the switch to the end of the tab's touch area.
  SceneObject& words = ui::LabelObject(tab, "Label", {42, 0, 0}, 28, {116, 56});
  label = words.Get<Label>();
  label->align = platform::TextAlign::Left;
  tab.Add<platform::BoxCollider>(Vec2{200, 64}, Vec2{60, 0});
  tab.Add<platform::EventTrigger>().onTap.push_back(std::move(handler));
  return tab;
}

// Nine house looks, three by three.
void BuildHouses(SceneObject& main, Shop& shop) {
  SceneObject& housesGrid = main.CreateChild("HousesGrid");
  housesGrid.localPosition = {0, 40, 0};
  shop.HousesGrid = &housesGrid;
  for (int index = 0; index < Shop::HOUS_COUNT; ++index) {
    const std::string name = "house" + std::to_string(index);
    SceneObject& entry = housesGrid.CreateChild(name);
    House& house = entry.Add<House>();
    house.name = name;
    house.shop = &shop;
    const bool free = index == 0;
    const EntryLook look{{136, 140},
                         free ? "board" : "houses",
                         free ? "5x5_building@2x" : "h" + std::to_string(index),
                         // The looks are drawn with room for a house's ports round them.
                         {92, 92},
                         16,
                         {46, 48, 0},
                         -46};
    const Vec3 position{150.0f * static_cast<float>(index % 3 - 1),
                        150.0f * static_cast<float>(1 - index / 3), 0};
    const EntryParts parts = BuildEntry(entry, position, look, Shop::HOUSE_PRICE, free);
    house.houseSprite = parts.picture;
    house.lockSprite = parts.lock;
    house.checkSprite = parts.check;
    house.priceSprite = parts.price;
    if (!free) house.houseSprite->color = kLockedTint;
    entry.Add<platform::EventTrigger>().onTap.push_back([&house] { house.OnBuy(); });
    shop.houses.push_back(&house);
  }
}

}  // namespace

void BuildShopScene(platform::Scene& scene, services::Services& services) {
  scene.Create("Camera").Add<platform::Camera>();
  Shop& shop = scene.Create("Shop").Add<Shop>();
  shop.services = &services;

  SceneObject& main = ui::MainPanel(scene, shop.Theme1, shop.Theme2);
  shop.MainPanel = &main;

  // The header and the player's coins.
  SceneObject& top = main.CreateChild("TopPanel");
  // The header stays clear of the coins on the right.
  shop.headerLbl = ui::LabelObject(top, "HeaderLabel", {0, 392, 0}, 38, {260, 48}).Get<Label>();
  top.CreateChild("Coin").Add<Sprite>("ui", "coin").size = {30, 30};
  top.Find("Coin")->localPosition = {150, 392, 0};
  auto* money = ui::LabelObject(top, "MoneyLabel", {172, 392, 0}, 28).Get<Label>();
  money->color = platform::Color::FromHex("FFD34D");
  money->align = platform::TextAlign::Left;
  shop.NewLbl = &ui::LabelObject(top, "NewLbl", {0, 350, 0}, 20, {460, 28});
  shop.NewLbl->Hide();

  // The tabs, on a bar that keeps their names readable over the sky.
  SceneObject& tabsBar = main.CreateChild("TabsBar");
  tabsBar.localPosition = {0, 318, 0};
  tabsBar.Add<Sprite>("ui", "tab_off").size = {480, 80};
  shop.BtnHouses = &TabButton(
      main, "BtnHouses", {-180, 318, 0}, "btn_down", [&shop] { shop.OnHouses(); }, shop.housesLbl);
  shop.BtnThemes = &TabButton(
      main, "BtnThemes", {60, 318, 0}, "btn_up", [&shop] { shop.OnThemes(); }, shop.themesLbl);

  BuildHouses(main, shop);

  // The two colour themes, each shown by a small picture of its sky.
  SceneObject& themesGrid = main.CreateChild("ThemesGrid");
  themesGrid.localPosition = {0, 40, 0};
  shop.ThemesGrid = &themesGrid;
  for (int number = 1; number <= Shop::THEMES_COUNT; ++number) {
    const std::string name = "theme" + std::to_string(number);
    SceneObject& entry = themesGrid.CreateChild(name);
    Theme& theme = entry.Add<Theme>();
    theme.name = name;
    theme.shop = &shop;
    const EntryLook look{{200, 370}, "decor", name + "_bg", {160, 285}, 20, {68, 150, 0}, -152};
    const EntryParts parts = BuildEntry(entry, {number == 1 ? -112.0f : 112.0f, 0, 0}, look,
                                        Shop::THEME_PRICE, number == 1);
    theme.themeSprite = parts.picture;
    theme.lockSprite = parts.lock;
    theme.checkSprite = parts.check;
    theme.priceSprite = parts.price;
    entry.Add<platform::EventTrigger>().onTap.push_back([&theme] { theme.OnBuy(); });
    shop.themes.push_back(&theme);
  }

  ui::IconButton(main, "BackBtn", "btn_back", {-180, -362, 0}, [&shop] { shop.OnBack(); });

  // The earn-coins panel over a dimming layer; a tap beside the panel closes it.
  SceneObject& fog = scene.Create("FogPanel");
  fog.Add<Sprite>("ui", "fog").size = {700, 1400};
  fog.Add<platform::BoxCollider>(Vec2{700, 1400});
  fog.Add<platform::EventTrigger>().onTap.push_back([&shop] { shop.OnCloseEarnCoins(); });
  fog.Hide();
  shop.FogPanel = &fog;
  std::vector<Sprite*> panelFaces;
  ui::EarnCoinsPanel(
      scene, [&shop] { shop.OnWatchEarnCoins(); }, [&shop] { shop.OnCloseEarnCoins(); }, panelFaces,
      services.Text("noVideo"));

  shop.LoadingPanel = &ui::LoadingCover(scene);
}

}  // namespace sparkhollow::screens
