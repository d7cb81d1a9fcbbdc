#include "screens/levels.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "board/level_id.h"
#include "board/portable_random.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/tween.h"
#include "screens/level_counts.h"
#include "state/preference_keys.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {
namespace {

using platform::Label;
using platform::SceneObject;
using platform::Sprite;

constexpr int kPerPage = 25;
// The pages the largest set of the table needs.
int PageCount() {
  int most = 0;
  for (const LevelSet& set : AllLevelSets()) most = std::max(most, set.levelCount);
  return std::max(1, (most + kPerPage - 1) / kPerPage);
}
constexpr float kPageWidth = 500;
constexpr float kGridsY = 166;
constexpr const char* kFace = "lvl_coal_power@1x";
constexpr const char* kCurrentFace = "lvl_coal_power_current@1x";

// The set's name when the value names a set (a value from nowhere names none).
std::optional<std::string_view> SetName(Difficulties set) {
  if (!DifficultiesFromValue(static_cast<std::int32_t>(set))) return std::nullopt;
  return DifficultiesName(set);
}

// How many levels of the set are done, as the completion stores it (a count from a damaged
// store reads inside the set: a negative one as none, so level 1 stays open).
int DoneCount(const platform::PreferenceStore& store, platform::Log& log, Difficulties set) {
  const std::optional<std::string_view> name = SetName(set);
  if (!name) return 0;
  return state::Get(store, state::Keys::SetDone(*name), log);
}

// The sound object plays the effect on whatever screen is loaded.
void PlayEffect(platform::Engine& engine, std::string_view effect) {
  ui::PlayEffect(engine, effect);
}

}  // namespace

// ---- Levels -----------------------------------------------------------------------------------

void Levels::Remap(const platform::ObjectRemap& remap) {
  ui::Screen::Remap(remap);
  for (SceneObject** object : {&LvlItemTemplate, &Grid1, &Grid2, &Grid3, &Grid4, &PrevButton,
                               &NextButton, &Grid5, &Grid6}) {
    *object = remap(*object);
  }
  for (SceneObject*& container : pages) container = remap(container);
  SceneObject* owner = DiffLabel != nullptr ? remap(&DiffLabel->Object()) : nullptr;
  DiffLabel = owner != nullptr ? owner->Get<Label>() : nullptr;
}

void Levels::Start() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  SetResolution();
  SetTheme();
  ui::SetLabel(engine, "ScoreLabel",
               std::to_string(state::Get(store, state::Keys::Score, engine.GetLog())));
  ui::SetLabel(engine, "MoneyLabel",
               std::to_string(state::Get(store, state::Keys::Money, engine.GetLog())));

  // The grid opens on the page of the current level; a finished set opens on its last page.
  const int done = DoneCount(store, engine.GetLog(), services->journey.levelGridSet);
  const int count = GetLevelCount(services->journey.levelGridSet);
  const int lastPage = std::max(1, (count + kPerPage - 1) / kPerPage);
  page = std::clamp(done / kPerPage + 1, 1, lastPage);

  try {
    for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
      if (count > p * kPerPage)
        LoadLevels(pages[static_cast<std::size_t>(p)], services->journey.levelGridSet, p * kPerPage,
                   (p + 1) * kPerPage);
    }
  } catch (const std::exception& error) {
    ui::SetLabel(engine, "Error", error.what());
  }
  SetLevels();
  SetPageNav();
  PosGrids();
  // A keyboard player starts on the level to play next.
  engine.Focus().SetFocus(engine.Find("Level" + std::to_string(std::min(done, count - 1) + 1)));

  // Advertising runs once the tutorial's first game has switched it on.
  if (!store.HasKey(state::Keys::FirstAd.name)) return;
  if (services->advertising != nullptr && services->advertising->HasBanner())
    services->advertising->ShowBanner();
  // About one visit in three tries an interstitial (it shows only if one has loaded).
  PortableRandom random(static_cast<std::uint64_t>(engine.Now().time_since_epoch().count()));
  if (random.NextU32() % 3 == 1 && services->advertising != nullptr)
    services->advertising->ShowInterstitial();
}

void Levels::LoadLevels(SceneObject* grid, Difficulties diff, std::int32_t from, std::int32_t to) {
  if (grid == nullptr || LvlItemTemplate == nullptr || !SetName(diff)) return;
  const int done = DoneCount(services->Store(), services->GetLog(), diff);
  for (std::int32_t i = from; i < to; ++i) {
    const LevelId id{diff, i + 1};
    // The grid opens often and looks at up to 150 files: their presence is enough here.
    if (!std::filesystem::exists(services->assets / id.FilePath())) return;
    SceneObject& button = LvlItemTemplate->Clone(*grid, "Level" + std::to_string(i + 1));
    button.Show();
    button.localPosition = {static_cast<float>(i % 5) * 80 - 160,
                            static_cast<float>((i % kPerPage) / 5) * -70, 0};
    button.localScale = LvlItemTemplate->localScale;
    if (Label* number = button.GetInChildren<Label>()) number->text = std::to_string(i + 1);
    LvlItem* item = button.Get<LvlItem>();
    if (item != nullptr) {
      item->Name = id.ToString();
      item->levels = this;
    }

    const bool isDone = i < done;
    const bool current = i == done;
    if (Sprite* face = button.Get<Sprite>())
      face->spriteName = ui::ThemedSprite(GetEngine(), face->atlas, current ? kCurrentFace : kFace);
    if (item != nullptr && item->scoreGO != nullptr) item->scoreGO->SetActive(isDone);
    // The lock mark is the button's second sprite, after its face.
    const std::vector<Sprite*> sprites = button.GetAllInChildren<Sprite>();
    if (sprites.size() > 1) sprites[1]->Object().SetActive(!isDone && !current);
    if (auto* collider = button.Get<platform::BoxCollider>()) collider->enabled = isDone || current;
    // A level solved in no more turns than its fewest wears the par mark.
    if (SceneObject* par = button.Find("ParMark"))
      par->SetActive(isDone && state::Has(services->Store(), state::Keys::InPar(id.ToString())));

    if (diff == services->journey.levelGridSet) services->journey.levelsInGrid = i + 1;
  }
}

void Levels::SetLevels() {
  if (DiffLabel == nullptr || !SetName(services->journey.levelGridSet)) return;
  const std::string size = std::to_string(LevelSetOf(services->journey.levelGridSet).boardSize);
  DiffLabel->text = size + "x" + size;
}

void Levels::SetPageNav() {
  const int pageCount = static_cast<int>(pages.size());
  if (page < 1 || page > pageCount) return;
  const int count = GetLevelCount(services->journey.levelGridSet);
  if (PrevButton != nullptr) PrevButton->SetActive(page > 1);
  if (NextButton != nullptr) NextButton->SetActive(page < pageCount && count > page * kPerPage);
}

void Levels::PosGrids() {
  if (page < 1 || page > static_cast<int>(pages.size())) return;
  SceneObject* grids = GetEngine().Find("Grids");
  if (grids == nullptr) return;
  grids->localPosition = {-kPageWidth * static_cast<float>(page), kGridsY, 0};
  if (page >= 2) {
    if (auto* slide = grids->Get<platform::PositionTween>()) slide->from = grids->localPosition;
  }
}

void Levels::OnNext() { Slide(1); }

void Levels::OnPrev() { Slide(-1); }

void Levels::Slide(int direction) {
  platform::Engine& engine = GetEngine();
  PlayEffect(engine, "button");
  SceneObject* grids = engine.Find("Grids");
  auto* slide = grids != nullptr ? grids->Get<platform::PositionTween>() : nullptr;
  if (slide == nullptr || slide->Running()) return;
  page += direction;
  PlayEffect(engine, "swipe");
  slide->from = grids->localPosition;
  slide->to = grids->localPosition;
  slide->to.x -= kPageWidth * static_cast<float>(direction);
  slide->ResetToBeginning();
  slide->PlayForward();
  SetLevels();
  SetPageNav();
}

void Levels::OnBack() {
  platform::Engine& engine = GetEngine();
  PlayEffect(engine, "button");
  LoadBehindCover("map");
}

void Levels::OnLederBoard() {
  platform::Engine& engine = GetEngine();
  PlayEffect(engine, "button");
  services->gameServices->ShowLeaderboard(services->Ids().leaderboard_energy);
}

void Levels::showEarnMoneyPanel() { ui::PlayPanel(GetEngine(), "WatchAdsPanel", true); }

void Levels::OnWatchEarnAdPanel() {
  if (services->advertising != nullptr) services->advertising->ShowRewardedVideo();
  ui::HidePanel(GetEngine(), "WatchAdsPanel");
}

void Levels::OnCloseEarnAdPanel() {
  platform::Engine& engine = GetEngine();
  PlayEffect(engine, "button");
  ui::PlayPanel(engine, "WatchAdsPanel", false);
}

// ---- LvlItem ----------------------------------------------------------------------------------

void LvlItem::Remap(const platform::ObjectRemap& remap) {
  scoreGO = remap(scoreGO);
  SceneObject* owner = score != nullptr ? remap(&score->Object()) : nullptr;
  score = owner != nullptr ? owner->Get<Label>() : nullptr;
}

void LvlItem::Start() {
  if (auto* trigger = Object().Get<platform::EventTrigger>())
    trigger->onTap.push_back([this] { OnStartLvl(); });
  if (levels == nullptr || score == nullptr || Name.empty()) return;
  const platform::PreferenceStore& store = levels->services->Store();
  const state::FamilyIntKey best = state::Keys::LevelBest(Name);
  if (state::Has(store, best))
    score->text = std::to_string(state::Get(store, best, levels->services->GetLog()));
}

void LvlItem::OnStartLvl() {
  platform::Engine& engine = GetEngine();
  PlayEffect(engine, "button");
  if (levels == nullptr) return;
  levels->services->journey.level = Name;
  levels->LoadBehindCover("game");
}

// ---- The scene --------------------------------------------------------------------------------

namespace {

// One level button: the face (its sprite tells the state), the number, the lock mark, the score
// holder with the best score, and the collider that takes the tap. The tile fills its 80 x 70
// cell of the grid but for a thin gap between columns.
SceneObject& BuildLevelButton(SceneObject& parent) {
  SceneObject& button = parent.CreateChild("LvlItemTemplate");
  button.Add<Sprite>("ui", kFace).MakePixelPerfect();
  button.Add<platform::BoxCollider>(platform::Vec2{72, 70});
  button.Add<platform::EventTrigger>();
  auto& item = button.Add<LvlItem>();
  SceneObject& number = ui::LabelObject(button, "Number", {0, 8, 0}, 28, {66, 34});
  number.Get<Label>()->text = "1";
  // The lock and the score holder both sit over the face's bottom light.
  SceneObject& lock = button.CreateChild("lock");
  lock.localPosition = {0, -19, 0};
  lock.Add<Sprite>("ui", "lock").size = {22, 22};
  SceneObject& holder = button.CreateChild("score_holder");
  holder.localPosition = {0, -19, 0};
  holder.Add<Sprite>("ui", "score_holder").size = {56, 22};
  SceneObject& score = ui::LabelObject(holder, "Score", {0, 0, 0}, 14, {52, 20});
  score.Get<Label>()->text = "0";
  score.Get<Label>()->color = platform::Color::FromHex("FFD34D");
  item.score = score.Get<Label>();
  item.scoreGO = &holder;
  // The mark of a level solved in par, at the right end of the score holder, clear of the
  // number and the score.
  SceneObject& par = button.CreateChild("ParMark");
  par.localPosition = {27, -19, 0};
  par.Add<Sprite>("ui", "par_mark").size = {18, 18};
  par.Hide();
  button.Hide();
  return button;
}

}  // namespace

void BuildLevelsScene(platform::Scene& scene, services::Services& services) {
  using ui::IconButton;
  using ui::LabelObject;
  scene.Create("Camera").Add<platform::Camera>();
  SceneObject& controller = scene.Create("Levels");
  auto& levels = controller.Add<Levels>();
  levels.services = &services;

  SceneObject& main = ui::MainPanel(scene, levels.Theme1, levels.Theme2);
  levels.MainPanel = &main;

  // The total score and the coins, the set's board size, the leaderboard and the way to more
  // coins.
  SceneObject& top = main.CreateChild("TopPanel");
  // The leaderboard and the earn-coins button on the left, the coins and the score on the right,
  // where the other screens show them.
  IconButton(
      top, "LeaderboardBtn", "btn_leaderboard", {-205, 372, 0},
      [&levels] { levels.OnLederBoard(); }, 0.7f);
  ui::EarnCoinsButton(top, {-110, 372, 0}, [&levels] { levels.showEarnMoneyPanel(); });
  ui::CoinsAndScore(top, "ScoreLabel");
  SceneObject& diff = LabelObject(top, "DiffLabel", {0, 300, 0}, 40, {460, 50});
  diff.Get<Label>()->color = platform::Color::FromHex("EDE676");
  levels.DiffLabel = diff.Get<Label>();

  // The six pages side by side; page p is in view when "Grids" stands at x = -500 p.
  SceneObject& grids = main.CreateChild("Grids");
  grids.localPosition = {-kPageWidth, kGridsY, 0};
  auto& slide = grids.Add<platform::PositionTween>();
  slide.from = slide.to = grids.localPosition;
  slide.duration = 0.3f;
  slide.easing = platform::Easing::EaseInOut;
  // The first six pages keep their containers' names: page 1 is Grid3, 2 is Grid4, 3 is Grid2,
  // 4 is Grid1, 5 is Grid5 and 6 is Grid6; any later page p is "Grid" + p. The containers are
  // made in name order.
  constexpr int kFirstPages = 6;
  constexpr int kPageOf[kFirstPages] = {4, 3, 1, 2, 5, 6};
  SceneObject** const fields[kFirstPages] = {&levels.Grid1, &levels.Grid2, &levels.Grid3,
                                             &levels.Grid4, &levels.Grid5, &levels.Grid6};
  const int pageCount = std::max(PageCount(), kFirstPages);
  levels.pages.assign(static_cast<std::size_t>(pageCount), nullptr);
  for (int g = 0; g < pageCount; ++g) {
    const int onPage = g < kFirstPages ? kPageOf[g] : g + 1;
    SceneObject& container = grids.CreateChild("Grid" + std::to_string(g + 1));
    container.localPosition = {kPageWidth * static_cast<float>(onPage), 0, 0};
    if (g < kFirstPages) *fields[g] = &container;
    levels.pages[static_cast<std::size_t>(onPage - 1)] = &container;
  }

  levels.PrevButton = &IconButton(main, "PrevButton", "arrow_left", {-150, -205, 0},
                                  [&levels] { levels.OnPrev(); });
  levels.NextButton = &IconButton(main, "NextButton", "arrow_right", {150, -205, 0},
                                  [&levels] { levels.OnNext(); });
  SceneObject& error = ui::WrappedLabel(main, "Error", {0, -262, 0}, 16, 460, 60);
  error.Get<Label>()->color = platform::Color::FromHex("FF8A80");
  IconButton(main, "BackBtn", "btn_back", {-170, -330, 0}, [&levels] { levels.OnBack(); });
  levels.LvlItemTemplate = &BuildLevelButton(main);

  ui::EarnCoinsPanel(
      scene, [&levels] { levels.OnWatchEarnAdPanel(); }, [&levels] { levels.OnCloseEarnAdPanel(); },
      levels.ThemeBgs, services.Text("noVideo"));
  levels.LoadingPanel = &ui::LoadingCover(scene);
}

}  // namespace sparkhollow::screens
