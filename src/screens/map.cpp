#include "screens/map.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "board/portable_random.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "state/preference_keys.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {
namespace {

using platform::Label;
using platform::SceneObject;
using platform::Sprite;

// The stored number of solved levels of a set.
std::int32_t DoneCount(const platform::PreferenceStore& store, platform::Log& log,
                       Difficulties set) {
  return state::Get(store, state::Keys::SetDone(DifficultiesName(set)), log);
}

std::string Progress(std::int32_t done, std::int32_t count) {
  return std::to_string(done) + "/" + std::to_string(count);
}

void SetText(Label* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

// ---- Layout ---------------------------------------------------------------------------------

// Pack and set cards share one drawing and one column, 115 units apart from the top card down.
constexpr float kCardScale = 0.9f;
constexpr float kCardTop = 230;
constexpr float kCardStep = 115;
// Texts start at the card's left edge, clear of the wire drawn along its lower right. A title
// ends before the card's arrow, a lower line before the wire climbs to the arrow.
constexpr float kCardTextX = -168;
constexpr float kCardTitleWidth = 292;
constexpr float kCardLineWidth = 268;

const platform::Color kGold = platform::Color::FromHex("FFD34D");
// The rule lines are quieter than the titles above them.
const platform::Color kRule = platform::Color::FromHex("C9D6F2");

Label* LeftLabel(SceneObject& parent, const std::string& name, platform::Vec3 position, float size,
                 float width, platform::Color color = {}) {
  Label* label = ui::LabelObject(parent, name, position, size, {width, size * 1.3f}).Get<Label>();
  label->align = platform::TextAlign::Left;
  label->color = color;
  return label;
}

// A card button with a big heading (a title, or a board size) and its progress below it; a pack's
// card (with `ruleName`) also tells its rule in one line between the two.
SceneObject& Card(SceneObject& parent, const std::string& name, const CardColumn& column, int row,
                  std::function<void()> tap, const std::string& heading, float headingSize,
                  Label** headingLabel, const std::string& progressName, Label** progressLabel,
                  const std::string& ruleName = "") {
  SceneObject& card = ui::IconButton(parent, name, "pack_card", {0, column.Y(row), 0},
                                     std::move(tap), column.Scale());
  const bool withRule = !ruleName.empty();
  // The texts are laid out for a card at its full size; a smaller card, in a column of more than
  // five, shrinks them with it.
  SceneObject& texts = card.CreateChild("Texts");
  const float shrink = column.Scale() / kCardScale;
  texts.localScale = {shrink, shrink, 1};
  Label* title = LeftLabel(texts, name + "Title", {kCardTextX, withRule ? 22.0f : 14.0f, 0},
                           headingSize, kCardTitleWidth);
  title->text = heading;
  if (headingLabel != nullptr) *headingLabel = title;
  if (withRule) LeftLabel(texts, ruleName, {kCardTextX, -5, 0}, 16, kCardLineWidth, kRule);
  *progressLabel = LeftLabel(texts, progressName, {kCardTextX, withRule ? -31.0f : -26.0f, 0}, 20,
                             kCardLineWidth, kGold);
  return card;
}

std::string SetProgressName(Difficulties set) {
  return std::string(DifficultiesName(set)) + "Progress";
}

template <typename Key, typename Object>
Object* Lookup(const std::vector<std::pair<Key, Object*>>& rows, Key key) {
  for (const auto& [rowKey, object] : rows) {
    if (rowKey == key) return object;
  }
  return nullptr;
}

Label* RemapLabel(Label* label, const platform::ObjectRemap& remap) {
  SceneObject* owner = label != nullptr ? remap(&label->Object()) : nullptr;
  return owner != nullptr ? owner->Get<Label>() : nullptr;
}

// The pack list, a card per pack and the Endless pack's, and one panel per pack of several sets
// with its title above its sets' cards.
void BuildPackCards(SceneObject& main, Map& map) {
  // The pack list, a card per pack.
  SceneObject& packList = main.CreateChild("PackPanel");
  map.PackPanel = &packList;
  // The packs' cards, then the Endless pack's.
  const CardColumn packColumn{static_cast<int>(AllPacks().size()) + 1};
  int row = 0;
  for (const LevelPack& pack : AllPacks()) {
    const std::string stem(pack.stem);
    Label* title = nullptr;
    Label* progress = nullptr;
    Card(
        packList, PackButtonName(pack.value), packColumn, row++,
        [&map, value = pack.value] { map.OpenPack(value); }, "", 26, &title, stem + "PackProgress",
        &progress, stem + "PackRule");
    map.packTitles.emplace_back(pack.value, title);
    map.packProgress.emplace_back(pack.value, progress);
  }
  Label* endlessProgress = nullptr;
  Card(
      packList, EndlessPanel::kCardName, packColumn, row, [&map] { map.OpenEndless(); }, "", 26,
      nullptr, "EndlessPackProgress", &endlessProgress, "EndlessPackRule");

  // One panel per pack of several sets: its title above its sets' cards, one per board size.
  for (const LevelPack& pack : AllPacks()) {
    if (pack.sets.size() < 2) continue;
    const std::string name = PackPanelName(pack.value);
    SceneObject& panel = main.CreateChild(name);
    map.packPanels.emplace_back(pack.value, &panel);
    const CardColumn setColumn{static_cast<int>(pack.sets.size()) + 1};
    ui::LabelObject(panel, name + "Title", {0, setColumn.Y(0), 0}, 32, {460, 44})
        .Get<Label>()
        ->color = kGold;
    int setRow = 1;
    for (const Difficulties set : pack.sets) {
      const std::string size = std::to_string(LevelSetOf(set).boardSize);
      Label* progress = nullptr;
      Card(
          panel, SetButtonName(set), setColumn, setRow++, [&map, set] { map.OpenSet(set); },
          size + "x" + size, 34, nullptr, SetProgressName(set), &progress);
      map.setProgress.emplace_back(set, progress);
    }
    panel.Hide();
  }
}

}  // namespace

float CardColumn::Step() const {
  constexpr int kFullSizeRows = 5;
  if (rows <= kFullSizeRows) return kCardStep;
  return kCardStep * static_cast<float>(kFullSizeRows - 1) / static_cast<float>(rows - 1);
}

float CardColumn::Scale() const { return kCardScale * Step() / kCardStep; }

float CardColumn::Y(int row) const { return kCardTop - Step() * static_cast<float>(row); }

std::string PackButtonName(Pack pack) { return std::string(PackOf(pack).stem) + "PackBtn"; }

std::string PackPanelName(Pack pack) { return std::string(PackOf(pack).stem) + "Panel"; }

std::string SetButtonName(Difficulties set) { return std::string(DifficultiesName(set)) + "Btn"; }

// ---- References -----------------------------------------------------------------------------

void Map::Remap(const platform::ObjectRemap& remap) {
  ui::Screen::Remap(remap);
  for (SceneObject** object : {&PackPanel, &FogPanel, &currentPanel}) *object = remap(*object);
  for (auto& [pack, panel] : packPanels) panel = remap(panel);
  for (auto& [set, label] : setProgress) label = RemapLabel(label, remap);
  for (auto& [pack, label] : packProgress) label = RemapLabel(label, remap);
  for (auto& [pack, label] : packTitles) label = RemapLabel(label, remap);
  endless.Remap(remap);
}

void Map::PlayEffect(std::string_view effect) { ui::PlayEffect(GetEngine(), effect); }

// ---- Scene start ----------------------------------------------------------------------------

void Map::Start() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  // A keyboard player starts on the first pack.
  engine.Focus().SetFocus(engine.Find(PackButtonName(AllPacks().front().value)));
  SetResolution();
  SetTheme();

  ui::SetLabel(engine, "ScoreLabel",
               std::to_string(state::Get(store, state::Keys::Score, engine.GetLog())));
  ui::SetLabel(engine, "MoneyLabel",
               std::to_string(state::Get(store, state::Keys::Money, engine.GetLog())));

  for (const auto& [set, label] : setProgress)
    SetText(label, Progress(DoneCount(store, engine.GetLog(), set), LevelSetOf(set).levelCount));
  for (const LevelPack& pack : AllPacks()) {
    SetText(Lookup(packTitles, pack.value), services->Text(PackTitleKey(pack)));
    // Each pack's card tells its rule under its title, and its panel repeats its title above
    // its sets.
    ui::SetLabel(engine, std::string(pack.stem) + "PackRule", services->Text(PackRuleKey(pack)));
    if (PanelOf(pack.value) != nullptr)
      ui::SetLabel(engine, PackPanelName(pack.value) + "Title", services->Text(PackTitleKey(pack)));
    // A pack's progress counts its sets together.
    std::int32_t done = 0;
    std::int32_t count = 0;
    for (Difficulties set : pack.sets) {
      done += DoneCount(store, engine.GetLog(), set);
      count += LevelSetOf(set).levelCount;
    }
    SetText(Lookup(packProgress, pack.value), Progress(done, count));
  }

  // Back from the level grid, the pack the player left from is open again.
  const std::string& open = services->journey.packPanel;
  currentPanel = nullptr;
  for (const auto& [pack, panel] : packPanels) {
    if (panel == nullptr) continue;
    panel->SetActive(open == panel->Name());
    if (open == panel->Name()) currentPanel = panel;
  }
  if (PackPanel != nullptr) PackPanel->SetActive(open.empty());
  endless.Start(*services, open == EndlessPanel::kPanelName);

  // Advertising starts once the tutorial is done: the banner, and now and then an interstitial.
  if (store.HasKey(state::Keys::FirstAd.name)) {
    if (services->advertising != nullptr && services->advertising->HasBanner())
      services->advertising->ShowBanner();
    PortableRandom fresh(static_cast<std::uint64_t>(engine.Now().time_since_epoch().count()));
    if (fresh.NextU32() % 3 == 1 && services->advertising != nullptr)
      services->advertising->ShowInterstitial();
  }
}

// ---- Sets and packs -------------------------------------------------------------------------

void Map::OpenSet(Difficulties set) {
  PlayEffect("button");
  services->journey.levelGridSet = set;
  LoadBehindCover("levels");
}

SceneObject* Map::PanelOf(Pack pack) const { return Lookup(packPanels, pack); }

void Map::OpenEndless() {
  PlayEffect("button");
  endless.Open();
  if (PackPanel != nullptr) PackPanel->Hide();
  currentPanel = GetEngine().Find(EndlessPanel::kPanelName);
  services->journey.packPanel = EndlessPanel::kPanelName;
}

void Map::OpenPack(Pack pack) {
  const std::span<const Difficulties> sets = PackOf(pack).sets;
  if (sets.size() == 1) {
    services->journey.packPanel.clear();
    OpenSet(sets.front());
    return;
  }
  PlayEffect("button");
  SceneObject* panel = PanelOf(pack);
  if (panel == nullptr) return;
  panel->Show();
  if (PackPanel != nullptr) PackPanel->Hide();
  currentPanel = panel;
  services->journey.packPanel = panel->Name();
}

void Map::OnBack() {
  PlayEffect("button");
  if (PackPanel == nullptr || PackPanel->ActiveSelf()) {
    services->journey.packPanel.clear();
    LoadBehindCover("main");
    return;
  }
  // The journey keeps the closed pack until the next pack, a one-set pack or back from the list
  // changes it.
  PackPanel->Show();
  for (const auto& [pack, panel] : packPanels) {
    if (panel != nullptr) panel->Hide();
  }
  endless.Hide();
  currentPanel = nullptr;
}

// ---- Leaderboard and earn-coins panel -------------------------------------------------------

void Map::OnLederBoard() {
  PlayEffect("button");
  services->gameServices->ShowLeaderboard(services->Ids().leaderboard_energy);
}

void Map::showEarnMoneyPanel() {
  if (FogPanel != nullptr) FogPanel->Show();
  ui::PlayPanel(GetEngine(), "WatchAdsPanel", true);
}

void Map::OnWatchEarnAdPanel() {
  if (services->advertising != nullptr) services->advertising->ShowRewardedVideo();
  if (FogPanel != nullptr) FogPanel->Hide();
  ui::HidePanel(GetEngine(), "WatchAdsPanel");
}

void Map::OnCloseEarnAdPanel() {
  PlayEffect("button");
  if (FogPanel != nullptr) FogPanel->Hide();
  ui::PlayPanel(GetEngine(), "WatchAdsPanel", false);
}

// ---- The scene ------------------------------------------------------------------------------

void BuildMapScene(platform::Scene& scene, services::Services& services) {
  scene.Create("Camera").Add<platform::Camera>();
  SceneObject& controller = scene.Create("Map");
  auto& map = controller.Add<Map>();
  map.services = &services;
  const auto bind = [&map](void (Map::*handler)()) {
    return [&map, handler] { (map.*handler)(); };
  };

  SceneObject& main = ui::MainPanel(scene, map.Theme1, map.Theme2);
  map.MainPanel = &main;

  // The leaderboard and the earn-coins button on the left, the coins and the score on the right,
  // where the game scene shows them.
  SceneObject& top = main.CreateChild("TopPanel");
  ui::IconButton(top, "LeaderboardBtn", "btn_leaderboard", {-205, 372, 0}, bind(&Map::OnLederBoard),
                 0.7f);
  ui::EarnCoinsButton(top, {-110, 372, 0}, bind(&Map::showEarnMoneyPanel));
  ui::CoinsAndScore(top, "ScoreLabel");

  BuildPackCards(main, map);
  map.endless.Build(main, map);

  // The way back, where the game scene has it.
  SceneObject& bar = main.CreateChild("BottomBar");
  ui::IconButton(bar, "BackBtn", "btn_back", {-170, -345, 0}, bind(&Map::OnBack));

  // The dimming layer behind the earn-coins panel: a tap on it closes the panel.
  SceneObject& fog = scene.Create("FogPanel");
  fog.Add<Sprite>("ui", "fog").size = {700, 1400};
  fog.Add<platform::BoxCollider>(platform::Vec2{700, 1400});
  fog.Add<platform::EventTrigger>().onTap.push_back(bind(&Map::OnCloseEarnAdPanel));
  fog.Hide();
  map.FogPanel = &fog;
  ui::EarnCoinsPanel(scene, bind(&Map::OnWatchEarnAdPanel), bind(&Map::OnCloseEarnAdPanel),
                     map.ThemeBgs, services.Text("noVideo"));

  // The cover shown while the next scene loads.
  map.LoadingPanel = &ui::LoadingCover(scene);
}

}  // namespace sparkhollow::screens
