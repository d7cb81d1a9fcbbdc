#include "screens/map.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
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
std::int32_t DoneCount(const platform::PreferenceStore* store, Difficulties set) {
  return store != nullptr ? store->GetInt(state::Keys::SetDone(DifficultiesName(set)).name) : 0;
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

float CardY(int row) { return kCardTop - kCardStep * static_cast<float>(row); }

Label* LeftLabel(SceneObject& parent, const std::string& name, platform::Vec3 position, float size,
                 float width, platform::Color color = {}) {
  Label* label = ui::LabelObject(parent, name, position, size, {width, size * 1.3f}).Get<Label>();
  label->align = platform::TextAlign::Left;
  label->color = color;
  return label;
}

// A card button with a big heading (a title, or a board size) and its progress below it; a pack's
// card (with `ruleName`) also tells its rule in one line between the two.
SceneObject& Card(SceneObject& parent, const std::string& name, int row, std::function<void()> tap,
                  const std::string& heading, float headingSize, Label** headingLabel,
                  const std::string& progressName, Label** progressLabel,
                  const std::string& ruleName = "") {
  SceneObject& card =
      ui::IconButton(parent, name, "pack_card", {0, CardY(row), 0}, std::move(tap), kCardScale);
  const bool withRule = !ruleName.empty();
  Label* title = LeftLabel(card, name + "Title", {kCardTextX, withRule ? 22.0f : 14.0f, 0},
                           headingSize, kCardTitleWidth);
  title->text = heading;
  if (headingLabel != nullptr) *headingLabel = title;
  if (withRule) LeftLabel(card, ruleName, {kCardTextX, -5, 0}, 16, kCardLineWidth, kRule);
  *progressLabel = LeftLabel(card, progressName, {kCardTextX, withRule ? -31.0f : -26.0f, 0}, 20,
                             kCardLineWidth, kGold);
  return card;
}

struct PackCard {
  const char* name;  // "Classic" makes "ClassicPackBtn", "ClassicPackTitle", "ClassicPackRule", ...
  void (Map::*open)();
  Label* Map::*title;
  Label* Map::*progress;
};

struct SetCard {
  const char* button;
  const char* size;
  void (Map::*open)();
  Label* Map::*progress;
};

// The four packs that open a panel of three sets, with the panel and its header's text key.
struct PackPanelLayout {
  const char* panel;
  const char* titleKey;
  SceneObject* Map::*field;
  std::array<SetCard, 3> sets;
};

const std::array<PackPanelLayout, 4>& PackPanels() {
  static const std::array<PackPanelLayout, 4> panels{{
      {"ClassicPanel",
       "classicPackage",
       &Map::ClassicPanel,
       {{{"EasyBtn", "5x5", &Map::OnEasy, &Map::el},
         {"NormalBtn", "7x7", &Map::OnNormal, &Map::nl},
         {"HardBtn", "9x9", &Map::OnHard, &Map::hl}}}},
      {"HardPanel",
       "hardPackage",
       &Map::HardPanel,
       {{{"EasyHardBtn", "5x5", &Map::OnEasyHard, &Map::ehl},
         {"NormalHardBtn", "7x7", &Map::OnNormalHard, &Map::nhl},
         {"VeryHardBtn", "9x9", &Map::OnVeryHard, &Map::hhl}}}},
      {"InvisPanel",
       "invisPackage",
       &Map::InvisPanel,
       {{{"EasyInvisBtn", "5x5", &Map::OnEasyInvis, &Map::ei},
         {"NormalInvisBtn", "7x7", &Map::OnNormalInvis, &Map::ni},
         {"HardInvisBtn", "9x9", &Map::OnHardInvis, &Map::hi}}}},
      {"GreedyPanel",
       "greedyPackage",
       &Map::GreedyPanel,
       {{{"EasyGreedyBtn", "5x5", &Map::OnEasyGreedy, &Map::eg},
         {"NormalGreedyBtn", "7x7", &Map::OnNormalGreedy, &Map::ng},
         {"HardGreedyBtn", "9x9", &Map::OnHardGreedy, &Map::hg}}}},
  }};
  return panels;
}

}  // namespace

// ---- Statics and references -----------------------------------------------------------------

void Map::ResetStatics() {
  instance = nullptr;
  currentPanel = nullptr;
  panelName.clear();
}

void Map::Remap(const platform::ObjectRemap& remap) {
  for (SceneObject** object : {&MainPanel, &LoadingPanel, &PackPanel, &ClassicPanel, &HardPanel,
                               &InvisPanel, &GreedyPanel, &Theme2, &Theme1, &FogPanel}) {
    *object = remap(*object);
  }
  for (Label** label : {&el,          &nl,           &hl,
                        &ehl,         &nhl,          &hhl,
                        &ei,          &classicl,     &hardl,
                        &invisl,      &ni,           &eg,
                        &greedyl,     &hi,           &ng,
                        &hg,          &kidsl,        &classicPackage,
                        &hardPackage, &invisPackage, &greedyPackage,
                        &kidsPackage}) {
    SceneObject* owner = *label != nullptr ? remap(&(*label)->Object()) : nullptr;
    *label = owner != nullptr ? owner->Get<Label>() : nullptr;
  }
  for (Sprite*& background : ThemeBgs) {
    SceneObject* owner = background != nullptr ? remap(&background->Object()) : nullptr;
    background = owner != nullptr ? owner->Get<Sprite>() : nullptr;
  }
}

void Map::PlayEffect(std::string_view effect) { ui::PlayEffect(GetEngine(), effect); }

// ---- Scene start ----------------------------------------------------------------------------

void Map::SetResolution() { ui::SetResolution(GetEngine()); }

void Map::SetTheme() { ui::ApplyStoredTheme(GetEngine().Store(), Theme2, ThemeBgs); }

void Map::Start() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore* store = engine.Store();
  // A keyboard player starts on the first pack.
  engine.Focus().SetFocus(engine.Find("ClassicPackBtn"));
  SetResolution();
  instance = this;
  SetTheme();

  const auto stored = [store](std::string_view key) {
    return store != nullptr ? store->GetInt(key) : 0;
  };
  ui::SetLabel(engine, "ScoreLabel", std::to_string(stored(state::Keys::Score.name)));
  ui::SetLabel(engine, "MoneyLabel", std::to_string(stored(state::Keys::Money.name)));

  using enum Difficulties;
  const std::array<std::pair<Label*, Difficulties>, 12> sets{{{el, Easy},
                                                              {nl, Normal},
                                                              {hl, Hard},
                                                              {ehl, EasyHard},
                                                              {nhl, NormalHard},
                                                              {hhl, VeryHard},
                                                              {ei, EasyInvis},
                                                              {ni, NormalInvis},
                                                              {hi, HardInvis},
                                                              {eg, EasyGreedy},
                                                              {ng, NormalGreedy},
                                                              {hg, HardGreedy}}};
  for (const auto& [label, set] : sets)
    SetText(label, Progress(DoneCount(store, set), GetLevelCount(set)));

  for (const auto& [label, key] :
       {std::pair{classicPackage, "classicPackage"}, std::pair{hardPackage, "hardPackage"},
        std::pair{invisPackage, "invisPackage"}, std::pair{greedyPackage, "greedyPackage"},
        std::pair{kidsPackage, "kidsPackage"}}) {
    SetText(label, services->Text(key));
  }
  // Each pack's card tells its rule under its title.
  for (const auto& [card, key] :
       {std::pair{"ClassicPackRule", "ruleClassic"}, std::pair{"HardPackRule", "ruleNoBorders"},
        std::pair{"InvisPackRule", "ruleInvisible"}, std::pair{"GreedyPackRule", "ruleGreedy"},
        std::pair{"KidsPackRule", "ruleKids"}}) {
    ui::SetLabel(engine, card, services->Text(key));
  }
  // Each pack panel repeats its pack's title above its sets.
  for (const PackPanelLayout& pack : PackPanels())
    ui::SetLabel(engine, std::string(pack.panel) + "Title", services->Text(pack.titleKey));

  // A pack's progress counts its sets together; Kids is a pack of one set.
  const std::array<std::pair<Label*, Pack>, 5> packs{{{classicl, Pack::Classic},
                                                      {hardl, Pack::NoBorders},
                                                      {invisl, Pack::Invisible},
                                                      {greedyl, Pack::Greedy},
                                                      {kidsl, Pack::Kids}}};
  for (const auto& [label, pack] : packs) {
    std::int32_t done = 0;
    std::int32_t count = 0;
    for (Difficulties set : SetsOfPack(pack)) {
      done += DoneCount(store, set);
      count += GetLevelCount(set);
    }
    SetText(label, Progress(done, count));
  }

  // Back from the level grid, the pack the player left from is open again.
  currentPanel = nullptr;
  for (SceneObject* panel : {ClassicPanel, HardPanel, InvisPanel, GreedyPanel}) {
    if (panel == nullptr) continue;
    const bool open = panelName == panel->Name();
    panel->SetActive(open);
    if (open) currentPanel = panel;
  }
  if (PackPanel != nullptr) PackPanel->SetActive(panelName.empty());

  // Advertising starts once the tutorial is done: the banner, and now and then an interstitial.
  if (store != nullptr && store->HasKey(state::Keys::FirstAd.name)) {
    if (services->advertising != nullptr && services->advertising->HasBanner())
      services->advertising->ShowBanner();
    PortableRandom fresh(static_cast<std::uint64_t>(engine.Now().time_since_epoch().count()));
    if (fresh.NextU32() % 3 == 1 && services->advertising != nullptr)
      services->advertising->ShowInterstitial();
  }
}

void Map::Destroyed() {
  if (instance == this) instance = nullptr;
  // The panels go with the scene; panelName alone remembers the open pack.
  currentPanel = nullptr;
}

// ---- Sets and packs -------------------------------------------------------------------------

void Map::OpenSet(Difficulties set) {
  PlayEffect("button");
  services->journey.levelGridSet = set;
  ui::LoadBehindCover(GetEngine(), MainPanel, LoadingPanel, services->Text("loading"), "levels");
}

void Map::OnEasy() { OpenSet(Difficulties::Easy); }
void Map::OnNormal() { OpenSet(Difficulties::Normal); }
void Map::OnHard() { OpenSet(Difficulties::Hard); }
void Map::OnEasyHard() { OpenSet(Difficulties::EasyHard); }
void Map::OnNormalHard() { OpenSet(Difficulties::NormalHard); }
void Map::OnVeryHard() { OpenSet(Difficulties::VeryHard); }
void Map::OnEasyInvis() { OpenSet(Difficulties::EasyInvis); }
void Map::OnNormalInvis() { OpenSet(Difficulties::NormalInvis); }
void Map::OnHardInvis() { OpenSet(Difficulties::HardInvis); }
void Map::OnEasyGreedy() { OpenSet(Difficulties::EasyGreedy); }
void Map::OnNormalGreedy() { OpenSet(Difficulties::NormalGreedy); }
void Map::OnHardGreedy() { OpenSet(Difficulties::HardGreedy); }

void Map::OpenPack(SceneObject* panel) {
  PlayEffect("button");
  if (panel == nullptr) return;
  panel->Show();
  if (PackPanel != nullptr) PackPanel->Hide();
  currentPanel = panel;
  panelName = panel->Name();
}

void Map::OnClassicPack() { OpenPack(ClassicPanel); }
void Map::OnHardPack() { OpenPack(HardPanel); }
void Map::OnInvisPack() { OpenPack(InvisPanel); }
void Map::OnGreedyPack() { OpenPack(GreedyPanel); }

void Map::OnKidsPack() {
  panelName.clear();
  OpenSet(Difficulties::Kids);
}

void Map::OnBack() {
  PlayEffect("button");
  if (PackPanel == nullptr || PackPanel->ActiveSelf()) {
    panelName.clear();
    ui::LoadBehindCover(GetEngine(), MainPanel, LoadingPanel, services->Text("loading"), "main");
    return;
  }
  // panelName keeps the closed pack until the next pack, Kids or back from the list changes it.
  PackPanel->Show();
  for (SceneObject* panel : {ClassicPanel, HardPanel, InvisPanel, GreedyPanel}) {
    if (panel != nullptr) panel->Hide();
  }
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

  // The pack list.
  SceneObject& packList = main.CreateChild("PackPanel");
  map.PackPanel = &packList;
  const std::array<PackCard, 5> packs{{
      {"Classic", &Map::OnClassicPack, &Map::classicPackage, &Map::classicl},
      {"Hard", &Map::OnHardPack, &Map::hardPackage, &Map::hardl},
      {"Invis", &Map::OnInvisPack, &Map::invisPackage, &Map::invisl},
      {"Greedy", &Map::OnGreedyPack, &Map::greedyPackage, &Map::greedyl},
      {"Kids", &Map::OnKidsPack, &Map::kidsPackage, &Map::kidsl},
  }};
  for (std::size_t row = 0; row < packs.size(); ++row) {
    const PackCard& pack = packs[row];
    const std::string name = pack.name;
    Card(packList, name + "PackBtn", static_cast<int>(row), bind(pack.open), "", 26,
         &(map.*pack.title), name + "PackProgress", &(map.*pack.progress), name + "PackRule");
  }

  // One panel per pack of three: its title above its sets' cards, one per board size.
  for (const PackPanelLayout& pack : PackPanels()) {
    SceneObject& panel = main.CreateChild(pack.panel);
    map.*pack.field = &panel;
    ui::LabelObject(panel, std::string(pack.panel) + "Title", {0, CardY(0), 0}, 32, {460, 44})
        .Get<Label>()
        ->color = kGold;
    for (std::size_t row = 0; row < pack.sets.size(); ++row) {
      const SetCard& set = pack.sets[row];
      const std::string button = set.button;
      const std::string stem = button.substr(0, button.size() - 3);  // "EasyBtn" makes "Easy"
      Card(panel, button, static_cast<int>(row) + 1, bind(set.open), set.size, 34, nullptr,
           stem + "Progress", &(map.*set.progress));
    }
    panel.Hide();
  }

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
                     map.ThemeBgs);

  // The cover shown while the next scene loads.
  map.LoadingPanel = &ui::LoadingCover(scene);
}

}  // namespace sparkhollow::screens
