#include "game/game.h"

#include <string>

#include "board/level_id.h"
#include "board/level_reader.h"
#include "board/scramble.h"
#include "board/tutorial.h"
#include "game/buttons.h"
#include "game/cell.h"
#include "game/saved_game.h"
#include "platform/effect_player.h"
#include "platform/engine/camera.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/engine.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/label.h"
#include "platform/engine/tween.h"
#include "platform/game_services.h"
#include "services/achievements.h"
#include "state/preference_keys.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;
using platform::Sprite;
using ui::PlayPanel;
using ui::SetLabel;

platform::Engine* CurrentEngine() {
  return Game::Instance != nullptr ? &Game::Instance->GetEngine() : nullptr;
}

platform::PreferenceStore* Store() {
  platform::Engine* engine = CurrentEngine();
  return engine != nullptr ? engine->Store() : nullptr;
}

// The board of the live game scene, or null when none runs.
Board* LiveBoard() { return Game::Instance != nullptr ? &Game::Instance->session.board : nullptr; }

bool LevelSolved() {
  platform::PreferenceStore* store = Store();
  const int done =
      store != nullptr ? store->GetInt(state::Keys::SetDone(DifficultiesName(Game::Diff)).name) : 0;
  return done >= Game::LevelNumber;
}

std::string Density(const std::string& name) {
  return name + (Game::HighDensity() ? "@2x" : "@1x");
}

std::string PieceName(NodeType type, bool on) {
  const char* base = type == NodeType::StraightLink ? "5x5_line"
                     : type == NodeType::AngleLink  ? "5x5_angle"
                                                    : "5x5_triple";
  return Density(std::string(base) + (on ? "_light" : ""));
}

void SetSprite(Sprite& sprite, const std::string& atlas, const std::string& name, float scale) {
  sprite.atlas = atlas;
  sprite.spriteName = name;
  sprite.MakePixelPerfect();
  sprite.Object().localScale = {scale, scale, 0};
}

// The pictures a drawing starts from, before the power decides the final ones.
const char* InitialPicture(NodeType type) {
  switch (type) {
    case NodeType::StraightLink:
      return "s_connection";
    case NodeType::AngleLink:
      return "a_connection";
    case NodeType::TLink:
      return "t_connection";
    case NodeType::Host:
      return "5x5_building_light@2x";
    case NodeType::Source:
      return "5x5_powerplant@2x";
    case NodeType::Cross:
      return "cross_el";
  }
  return "";
}

}  // namespace

void Game::ResetStatics() {
  Instance = nullptr;
  GameFieldCells = {};
  complete = GameOver = DrawTip = load = bUpdateConnected = Clockwise = false;
  AnimDuration = 0.2f;
  TutStep = TutCounter = antiDebilProtectionCounter = 0;
  CellToOpen = nullptr;
  LevelString = "1-1";
  LevelStringPrev.clear();
  Diff = Difficulties::Easy;
  Size = 5;
  LevelNumber = LevelScore = StartLevelScore = LevelMoney = LevelCount = 0;
  Tutorialed = false;
  Mixed = true;
  GetRewardButton = nullptr;
}

bool Game::HighDensity() {
  platform::Engine* engine = CurrentEngine();
  return engine == nullptr || engine->Dpi() >= 10;
}

void Game::PlayEffect(std::string_view effect) {
  if (platform::Engine* engine = CurrentEngine()) ui::PlayEffect(*engine, effect);
}

SceneObject* Game::CellObject(int row, int column) {
  platform::Engine* engine = CurrentEngine();
  return engine != nullptr ? engine->Find(std::to_string(row + 1) + std::to_string(column + 1))
                           : nullptr;
}

void Game::Remap(const platform::ObjectRemap& remap) {
  for (SceneObject** object : {&MainPanel,
                               &LoadingPanel,
                               &HelpPanel,
                               &Theme1,
                               &Theme2,
                               &FogPanel,
                               &CellTemplate,
                               &Step2,
                               &Step3,
                               &Step4,
                               &StepInvis,
                               &StepGreedy,
                               &_GetRewardButton,
                               &RateApp,
                               &ReshuffleBtn,
                               &ClockwiseBtn,
                               &UndoBtn,
                               &CursorObject,
                               &GuessoBanner,
                               &F4,
                               &F5,
                               &F7,
                               &F9,
                               &F4t2,
                               &F5t2,
                               &F7t2,
                               &F9t2}) {
    *object = remap(*object);
  }
  for (platform::Label** label :
       {&rateHeader, &rateNotNow, &rateDo, &lvlLabel, &diffLabel, &help1, &help2, &help3}) {
    SceneObject* owner = *label != nullptr ? remap(&(*label)->Object()) : nullptr;
    *label = owner != nullptr ? owner->Get<platform::Label>() : nullptr;
  }
  for (Sprite*& background : ThemeBgs) {
    SceneObject* owner = background != nullptr ? remap(&background->Object()) : nullptr;
    background = owner != nullptr ? owner->Get<Sprite>() : nullptr;
  }
}

void Game::Destroyed() {
  if (Instance != this) return;
  Instance = nullptr;
  GetRewardButton = nullptr;
  CellToOpen = nullptr;
}

std::string Game::Text(std::string_view key) const { return services->Text(key); }

// ---- Scene start --------------------------------------------------------------------------

void Game::SetResolution() { ui::SetResolution(GetEngine()); }

void Game::Start() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore* store = engine.Store();
  const auto stored = [store](std::string_view key) {
    return store != nullptr ? store->GetInt(key) : 0;
  };
  const auto has = [store](std::string_view key) { return store != nullptr && store->HasKey(key); };
  const auto show = [](SceneObject* object, bool visible) {
    if (object != nullptr) object->SetActive(visible);
  };
  SetResolution();
  LevelString = services->journey.level;
  services->journey.playedThisRun = true;
  // The first game scene after the tutorial switches advertising on.
  if (Tutorialed && store != nullptr && !has(state::Keys::FirstAd.name))
    store->SetInt(state::Keys::FirstAd.name, 1);
  AnimDuration = stored(state::Keys::AnimEnabled.name) != 0 ? 0.1f : 0.0f;
  bUpdateConnected = false;
  bAnimateCoins = false;
  bReshuffle = false;
  Instance = this;
  GetRewardButton = _GetRewardButton;
  services::AdPacing& pacing = services->adPacing;
  if (pacing.lastShown == std::chrono::system_clock::time_point{})
    pacing.lastShown = engine.Now() - std::chrono::hours(24);
  Tutorialed = has(state::Keys::Tut.name);
  Mixed = Tutorialed;
  Clockwise = stored(state::Keys::Clockwise.name) == 1;
  if (ClockwiseBtn != nullptr) ClockwiseBtn->localScale = {Clockwise ? -0.15f : 0.15f, 0.15f, 0};
  for (const auto& [object, key] :
       {std::pair{"Step1Label", "tutStep1"}, std::pair{"Step2Label", "tutStep2"},
        std::pair{"Step3Label", "tutStep3"}, std::pair{"Step4Label", "hardAbout"},
        std::pair{"Step5Label", "invisAbout"}, std::pair{"StepGreedyLabel", "greedyAbout"},
        std::pair{"CompleteLabel", "lvlComplete"}, std::pair{"TipLabel", "tipAbout"},
        std::pair{"TutTipLabel", "tutTipAbout"}}) {
    SetLabel(engine, object, Text(key));
  }
  for (const auto& [label, key] :
       {std::pair{rateHeader, "rateHeader"}, std::pair{rateNotNow, "rateNotNow"},
        std::pair{rateDo, "rateDo"}, std::pair{help1, "help1"}, std::pair{help2, "help2"},
        std::pair{help3, "help3"}}) {
    if (label != nullptr) label->text = Text(key);
  }
  LevelStringPrev = LevelString;
  show(_GetRewardButton, false);
  if (Tutorialed) {
    TutStep = TutCounter = 0;
    show(engine.Find("Step1"), false);
  }
  complete = false;
  Step2 = engine.Find("Step2");
  Step3 = engine.Find("Step3");
  show(Step2, false);
  show(Step3, false);
  show(Step4, false);
  show(StepInvis, false);
  show(StepGreedy, false);
  SetLabel(engine, "MoneyLabel", std::to_string(stored(state::Keys::Money.name)));
  const std::string levelText = GetLevelString();
  StartLevelScore = LevelScore;
  // The grid counted the set's level files; opened without it (--level), the set's own count
  // tells where it ends.
  const services::Journey& journey = services->journey;
  LevelCount = journey.levelGridSet == Diff && journey.levelsInGrid > 0
                   ? journey.levelsInGrid
                   : LevelSetOf(Diff).levelCount;
  SetLabel(engine, "LevelScoreLabel", std::to_string(LevelScore));
  const std::size_t colon = levelText.find(':');
  if (diffLabel != nullptr)
    diffLabel->text = Text("diff") + "[EDE676]" + levelText.substr(0, colon);
  std::string number = colon == std::string::npos ? "" : levelText.substr(colon + 1);
  std::erase(number, ' ');
  if (lvlLabel != nullptr) lvlLabel->text = Text("lvl") + "[EDE676]" + number;
  // The packs' rules are explained once, on the first level played in them.
  const auto explainOnce = [&](SceneObject* panel, std::string_view key) {
    show(panel, true);
    show(FogPanel, true);
    if (store != nullptr) store->SetInt(key, 1);
  };
  if (!has(state::Keys::HardHelp.name) && Wraps(Diff))
    explainOnce(Step4, state::Keys::HardHelp.name);
  if (!has(state::Keys::InvisHelp.name) && IsInvisible(Diff))
    explainOnce(StepInvis, state::Keys::InvisHelp.name);
  if (!has(state::Keys::GreedyHelp.name) && RuleOf(Diff) == PackRule::Greedy)
    explainOnce(StepGreedy, state::Keys::GreedyHelp.name);
  SetTheme();
  GameOver = DrawTip = load = false;
  CellToOpen = nullptr;  // the last scene's cells are gone
  antiDebilProtectionCounter = TutStep = TutCounter = 0;
  session.Begin(Board(Size, Wraps(Diff)));
  GameFieldCells.Reset(Size);
  if (!Tutorialed) {
    show(ReshuffleBtn, false);
    show(UndoBtn, false);
  }
  CreateField();
  cursor.Reset(Size);
  if (!FillField()) return;
  const std::string saveKey = state::Keys::SetSave(std::string(DifficultiesName(Diff))).name;
  if (has(saveKey) && !LevelSolved()) {
    std::string error;
    if (!LoadSave(&error)) {
      // A game in progress that does not fit the board is dropped; the level starts afresh.
      engine.GetLog().Debug("Restore failed: " + error);
      DeleteSave(*store, std::string(DifficultiesName(Diff)));
      load = false;
      OnNext();
    }
  }
  DrawField();
  PlayEffect("start");
  UpdateConnected();
  if (!Tutorialed) {
    // The tutorial lifts the centre cell above the dimmed board: the first piece to turn.
    LiftCell("33", true);
    show(FogPanel, true);
    TutStep = 1;
  }
  platform::Advertising* ads = services->advertising;
  if (ads != nullptr && services->internet && has(state::Keys::FirstAd.name)) {
    ads->RequestInterstitial();
    if (ads->HasBanner()) ads->ShowBanner();
    ads->RequestRewardBasedVideo();
  }
}

void Game::SetTheme() {
  ui::ApplyStoredTheme(GetEngine().Store(), Theme2, ThemeBgs);
  const bool second = Theme2 != nullptr && Theme2->ActiveInHierarchy();
  const std::array<std::pair<int, SceneObject*>, 8> frames{
      {{4, F4}, {5, F5}, {7, F7}, {9, F9}, {-4, F4t2}, {-5, F5t2}, {-7, F7t2}, {-9, F9t2}}};
  for (const auto& [size, frame] : frames) {
    if (frame != nullptr) frame->SetActive(size == (second ? -Size : Size));
  }
}

void Game::Update(float dt) {
  if (bUpdateConnected) {
    UpdateConnected();
    bUpdateConnected = false;
  }
  // The money label counts up one coin every step until it shows the goal.
  if (bAnimateCoins) {
    GetEngine().RequestFrame();
    animateCoinsTime -= dt;
    if (animateCoinsTime < 0) {
      SceneObject* money = GetEngine().Find("MoneyLabel");
      auto* label = money != nullptr ? money->GetInChildren<platform::Label>() : nullptr;
      const int shown = label != nullptr ? ParseDecimal(label->text).value_or(0) : 0;
      if (label != nullptr && static_cast<float>(shown) < animateCoinsGoal)
        label->text = std::to_string(shown + 1);
      if (label == nullptr || static_cast<float>(shown + 1) >= animateCoinsGoal)
        bAnimateCoins = false;
      animateCoinsTime = animateCoinsStep;
    }
  }
}

platform::Vec3 Game::CellPosition(int row, int column) {
  const float h = 19.0f * static_cast<float>(Size - 1);
  return {38.0f * static_cast<float>(column) - h, h - 38.0f * static_cast<float>(row) + 20, 0};
}

void Game::CreateField() {
  platform::Engine& engine = GetEngine();
  SceneObject* field = engine.Find("GameField");
  CursorObject = nullptr;
  if (field == nullptr || CellTemplate == nullptr) return;
  for (int r = Size - 1; r >= 0; --r) {
    for (int c = 0; c < Size; ++c) {
      SceneObject& cell =
          CellTemplate->Clone(*field, std::to_string(r + 1) + std::to_string(c + 1));
      cell.Show();
      cell.localPosition = CellPosition(r, c);
      cell.localScale = CellTemplate->localScale;
      if (auto* buttons = cell.Get<Buttons>()) buttons->pos = Point(r, c);
      // Registered as it is made, so the first lighting of every cell sees the whole board.
      GameFieldCells(r, c) = cell.Get<Cell>();
    }
  }
  switch (Size) {
    case 5:
      field->localScale = {2.03f, 2.03f, 0};
      field->localPosition = {0, -10, 0};
      break;
    case 7:
      field->localScale = {1.47f, 1.47f, 0};
      field->localPosition = {0, -8, 0};
      break;
    case 9:
      field->localScale = {1.14f, 1.14f, 0};
      field->localPosition = {0, 3, 0};
      break;
    case 4:
      field->localScale = {2.52f, 2.52f, 0};
      field->localPosition = {0, -20, 0};
      break;
    default:
      break;
  }
}

bool Game::FillField() {
  platform::Engine& engine = GetEngine();
  if (!Tutorialed) {
    // The tutorial shows level 0 and no coins, whatever is stored.
    if (lvlLabel != nullptr) lvlLabel->text = Text("lvl") + "[EDE676]0";  // "LevelLabel"
    SetLabel(engine, "MoneyLabel", "0");
  }
  if (!Tutorialed) {
    // The tutorial plays its own board, drawn as it stands.
    Diff = Difficulties::Easy;
    LevelNumber = 0;
    Mixed = false;
  }
  LevelReadResult result = LevelReader::FillField(services->assets, LevelId{Diff, LevelNumber},
                                                  Board(Size, Wraps(Diff)));
  if (result.Loaded()) {
    session.Begin(std::move(result.board));
    // The tutorial keeps its own table of solution angles.
    Board& board = session.board;
    if (!Tutorialed) {
      for (int r = 0; r < 5 && r < Size; ++r) {
        for (int c = 0; c < 5 && c < Size; ++c) board.GameFieldAngles(r, c) = kTutorialAngles[r][c];
      }
    }
  }
  // A board without houses would count as solved the moment it opens.
  if (result.Loaded() && session.board.HostCount == 0) {
    result.status = LevelReadResult::Status::Malformed;
    result.error = "level " + LevelId{Diff, LevelNumber}.ToString() + " has no house to light";
  }
  if (result.Loaded()) return true;
  // A missing or malformed level restarts the set at level 1, and never counts as solved; when
  // level 1 itself cannot be read, the player goes back to the level grid instead of looping.
  engine.GetLog().Error("Cannot play level " + LevelId{Diff, LevelNumber}.ToString() + ": " +
                        result.error);
  if (LevelNumber == 1 || !Tutorialed) {
    engine.LoadScene("levels");
  } else {
    LevelNumber = 1;
    LevelString = LevelId{Diff, 1}.ToString();
    services->journey.level = LevelString;
    engine.LoadScene("game");
  }
  complete = true;
  return false;
}

// ---- Board evaluation -------------------------------------------------------------------

Node* Game::ElementAt(const Point& p) {
  Board* board = LiveBoard();
  return board != nullptr ? board->ElementAt(p) : nullptr;
}

bool Game::IsGameOver() {
  GameOver = Instance != nullptr && Instance->session.IsSolved();
  return GameOver;
}

void Game::SetHouse(Sprite& sp, bool on) {
  platform::PreferenceStore* store = Store();
  const std::string house =
      store != nullptr ? store->GetString(state::Keys::CurrentHouse.name) : "house0";
  if (house == "house0" || house.empty()) {
    SetSprite(sp, "board", on ? "5x5_building@2x" : "5x5_building_light@2x", 0.48f);
    return;
  }
  const std::string number = house.substr(house.rfind("house") == 0 ? 5 : 0);
  const int look = ParseDecimal(number).value_or(0);
  float scale = 0.55f;
  if (look == 1) scale = 0.52f;
  if (look == 2 || look == 4 || look == 5 || look == 7) scale = 0.6f;
  if (look == 6 || look == 8) scale = 0.5f;
  SetSprite(sp, Instance != nullptr ? Instance->houseAtlas : "houses",
            "h" + number + (on ? "_on" : ""), scale);
  if (look == 6) sp.Object().localPosition = {5, 0, 0};
}

void Game::UpdateConnected() {
  if (complete || LiveBoard() == nullptr) return;
  const Board& board = *LiveBoard();
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      const Node* e = board.At(r, c);
      SceneObject* cellObject = e != nullptr ? CellObject(r, c) : nullptr;
      if (cellObject == nullptr) continue;
      Cell* view = cellObject->Get<Cell>();
      for (SceneObject* item : cellObject->FindAll("Item")) {
        Sprite* sprite = item->Get<Sprite>();
        if (sprite == nullptr) continue;
        if (e->Type == NodeType::Host) {
          SetHouse(*sprite, e->IsOn);
          if (view != nullptr) {
            const bool ports[4] = {e->IsOn1, e->IsOn2, e->IsOn3, e->IsOn4};
            for (int k = 1; k <= 4; ++k) {
              SceneObject* stub = view->Out(k);
              Sprite* stubSprite = stub != nullptr ? stub->Get<Sprite>() : nullptr;
              if (stubSprite == nullptr) continue;
              stubSprite->spriteName =
                  std::string(ports[k - 1] ? "halflinel" : "halfline") + (HighDensity() ? "" : "1");
            }
          }
        } else if (e->Type == NodeType::Source) {
          SetSprite(*sprite, "board", "5x5_powerplant@2x", 0.46f);
        } else if (e->IsOn && e->Type != NodeType::Cross) {
          SetSprite(*sprite, "board", PieceName(e->Type, true), 0.6f);
        } else {
          if (e->Type == NodeType::Cross) {
            sprite->enabled = false;
            if (view != nullptr && view->crossEl != nullptr) view->crossEl->Show();
            for (auto [picture, channel] :
                 {std::pair{view ? view->cross1 : nullptr, e->AngleNode1()},
                  std::pair{view ? view->cross2 : nullptr, e->AngleNode2()}}) {
              if (picture == nullptr) continue;
              if (Sprite* channelSprite = picture->Get<Sprite>()) {
                channelSprite->spriteName =
                    channel != nullptr && channel->IsOn ? "cross_on" : "cross_off";
              }
            }
          } else {
            sprite->spriteName = PieceName(e->Type, false);
          }
          sprite->MakePixelPerfect();
          item->localScale = {0.6f, 0.6f, 0};
        }
      }
    }
  }
  ShowPoweredPieces();
  if (IsGameOver() && !complete && Instance != nullptr) {
    Instance->OnLvlComplete();
    // A solved Invisible board shows every piece.
    ShowPoweredPieces();
  }
}

void Game::ShowPoweredPieces() {
  if (!IsInvisible(Diff)) return;
  const auto seen = [](bool on) { return on || complete ? 1.0f : 0.0f; };
  const auto setAlpha = [](SceneObject* object, float alpha) {
    if (Sprite* sprite = object != nullptr ? object->Get<Sprite>() : nullptr)
      sprite->SetAlpha(alpha);
  };
  if (LiveBoard() == nullptr) return;
  const Board& board = *LiveBoard();
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      const Node* e = board.At(r, c);
      Cell* view = GameFieldCells.Contains(r, c) ? GameFieldCells(r, c) : nullptr;
      if (e == nullptr || view == nullptr || e->Type == NodeType::Host ||
          e->Type == NodeType::Source)
        continue;
      if (e->Type == NodeType::Cross) {
        const bool first = e->AngleNode1() != nullptr && e->AngleNode1()->IsOn;
        const bool second = e->AngleNode2() != nullptr && e->AngleNode2()->IsOn;
        setAlpha(view->cross1, seen(first));
        setAlpha(view->cross2, seen(second));
        // The disc under the channels shows with the first lit channel.
        setAlpha(view->crossEl, seen(first || second));
      } else if (view->sprite != nullptr) {
        view->sprite->SetAlpha(seen(e->IsOn));
      }
    }
  }
}

// ---- Board view ---------------------------------------------------------------------------

void Game::DrawField() {
  platform::Engine& engine = GetEngine();
  Board& board = session.board;
  const bool solved = LevelSolved();
  if (!solved) engine.Random().Seed(1);
  // A hint draws its one cell at its solution and never touches the first scramble.
  const bool scrambling = Mixed && !bReshuffle && !load && !DrawTip;
  const Buttons* tipButtons =
      DrawTip && CellToOpen != nullptr ? CellToOpen->Get<Buttons>() : nullptr;
  const auto drawn = [&](int r, int c) {
    if (board.At(r, c) == nullptr) return false;
    return !DrawTip || (tipButtons != nullptr && tipButtons->pos == Point(r, c));
  };
  if (scrambling) {
    // A replay is not seeded: a scramble that happens to light every house is drawn again.
    ScrambleUntilDark(board, engine.Random());
  } else {
    for (int r = 0; r < Size; ++r) {
      for (int c = 0; c < Size; ++c) {
        if (!drawn(r, c) || CellObject(r, c) == nullptr) continue;
        Node* e = board.At(r, c);
        if (Mixed && load) e->Angle = session.GameFieldSave(r, c);
        if (DrawTip) e->Angle = board.GameFieldAngles(r, c);
        e->SetOuts(board);
      }
    }
  }
  const bool firstDrawing = !DrawTip && !bReshuffle;
  if (firstDrawing) {
    // An empty square shows a faint mark, so it never looks like a dark piece.
    for (int r = 0; r < Size; ++r) {
      for (int c = 0; c < Size; ++c) {
        SceneObject* cellObject = CellObject(r, c);
        SceneObject* mark = cellObject != nullptr ? cellObject->Find("EmptyMark") : nullptr;
        if (mark != nullptr) mark->SetActive(board.At(r, c) == nullptr);
      }
    }
  }
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      if (!drawn(r, c)) continue;
      SceneObject* cellObject = CellObject(r, c);
      SceneObject* item = cellObject != nullptr ? cellObject->Find("Item") : nullptr;
      if (item == nullptr) continue;
      Node* e = board.At(r, c);
      Cell* view = cellObject->Get<Cell>();
      // A turn still running is over: its picture stands where the piece now is.
      if (auto* buttons = cellObject->Get<Buttons>()) buttons->CancelTurn();
      if (Sprite* sprite = item->Get<Sprite>()) {
        sprite->spriteName = InitialPicture(e->Type);
        sprite->atlas = "board";
        sprite->enabled = true;
      }
      e->IsOn = e->Type == NodeType::Source;
      if (e->Type == NodeType::Host || e->Type == NodeType::Source) {
        item->localScale = {0.8f, 0.8f, 0};
        for (int k = 1; k <= 4 && view != nullptr; ++k) {
          SceneObject* stub = view->Out(k);
          if (stub == nullptr) continue;
          if (Sprite* stubSprite = stub->Get<Sprite>(); stubSprite && !e->Out(k).IsNoOut())
            stubSprite->enabled = true;
          if (firstDrawing) {
            stub->SetLocalRotation({0, 0, stub->LocalRotation().z + static_cast<float>(e->Angle)});
          } else {
            stub->SetLocalRotation({0, 0, static_cast<float>(e->Angle + 90 * (k - 1))});
          }
        }
      } else {
        item->SetLocalRotation({0, 0, static_cast<float>(e->Angle)});
        // A cross is drawn by its own picture, which turns with it.
        if (e->Type == NodeType::Cross && view != nullptr && view->crossEl != nullptr)
          view->crossEl->SetLocalRotation({0, 0, static_cast<float>(e->Angle)});
      }
    }
  }
  load = false;
  bReshuffle = false;
  board.PropagatePower();
  DrawTip = false;
  UpdateConnected();
}

// ---- Turns ------------------------------------------------------------------------------

void Game::SaveGame() {
  platform::PreferenceStore* store = Store();
  if (store == nullptr || LevelSolved() || Instance == nullptr) return;
  const Board& board = Instance->session.board;
  Grid<std::uint8_t> opened(Size);
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      SceneObject* cellObject = board.At(r, c) != nullptr ? CellObject(r, c) : nullptr;
      const Buttons* buttons = cellObject != nullptr ? cellObject->Get<Buttons>() : nullptr;
      opened(r, c) = buttons != nullptr && buttons->opened ? 1 : 0;
    }
  }
  const std::string set(DifficultiesName(Diff));
  store->SetString(state::Keys::SetSave(set).name, FormatSave(board, opened, LevelScore));
  store->SetString(state::Keys::SetMixedAnglesSave(set).name,
                   FormatMixedAngles(board, board.GameFieldMixedAngles));
  store->SetString(state::Keys::SetHistory(set).name, Instance->session.FormatHistory());
  store->SetString(state::Keys::SetLocks(set).name, Instance->session.FormatLocks());
}

void Game::DeleteSave(platform::PreferenceStore& store, const std::string& set) {
  store.DeleteKey(state::Keys::SetSave(set).name);
  store.DeleteKey(state::Keys::SetHistory(set).name);
  store.DeleteKey(state::Keys::SetLocks(set).name);
}

void Game::PlayTurn(const Point& pos, TurnDirection direction) {
  if (!session.TurnAt(pos, direction, LevelScore, StepCost)) return;
  platform::Engine& engine = GetEngine();
  SetLabel(engine, "LevelScoreLabel", std::to_string(LevelScore));
  if (platform::PreferenceStore* store = engine.Store()) {
    store->SetInt(state::Keys::Turns.name, store->GetInt(state::Keys::Turns.name) + 1);
    services::CheckTableAchievement(*services, state::Keys::AchTurns15000.name);
    services::CheckTableAchievement(*services, state::Keys::AchTurns.name);
  }
  if (Tutorialed) {
    SaveGame();
  } else {
    ++TutCounter;
  }
}

bool Game::TurnAt(const Point& pos, TurnDirection direction) {
  SceneObject* cell = session.board.ElementAt(pos) != nullptr ? CellObject(pos.X, pos.Y) : nullptr;
  Buttons* buttons = cell != nullptr ? cell->Get<Buttons>() : nullptr;
  return buttons != nullptr && buttons->Turn(direction);
}

bool Game::BoardInPlay() const {
  const bool fogShown = FogPanel != nullptr && FogPanel->ActiveInHierarchy();
  return Tutorialed && !complete && !GameOver && !fogShown;
}

bool Game::Undo() {
  if (!BoardInPlay() || !session.CanUndo()) return false;
  const Point square = session.History()[session.TurnsMade() - 1].square;
  // A locked piece does not turn, not even back.
  if (session.IsLocked(square)) return false;
  session.Undo();
  ShowHistoryStep(square);
  return true;
}

bool Game::Redo() {
  if (!BoardInPlay() || !session.CanRedo()) return false;
  const Point square = session.History()[session.TurnsMade()].square;
  if (session.IsLocked(square)) return false;
  session.Redo();
  ShowHistoryStep(square);
  return true;
}

void Game::ShowHistoryStep(const Point& square) {
  PlayEffect("turn");
  if (SceneObject* cell = CellObject(square.X, square.Y)) {
    if (Buttons* buttons = cell->Get<Buttons>()) buttons->ShowAngle();
  }
  session.board.PropagatePower();
  ShowPoweredPieces();
  bUpdateConnected = true;
  SaveGame();
}

bool Game::ToggleLock(const Point& pos) {
  SceneObject* cell = session.board.ElementAt(pos) != nullptr ? CellObject(pos.X, pos.Y) : nullptr;
  const Buttons* buttons = cell != nullptr ? cell->Get<Buttons>() : nullptr;
  if (buttons == nullptr || buttons->opened || !BoardInPlay()) return false;
  if (!session.ToggleLock(pos)) return false;
  PlayEffect("button");
  ShowLocks();
  SaveGame();
  return true;
}

void Game::OnUndo() {
  PlayEffect("button");
  Undo();
}

void Game::MoveCursor(int rows, int columns) {
  cursor.Move(rows, columns);
  SceneObject* field = GetEngine().Find("GameField");
  if (CursorObject == nullptr && field != nullptr) {
    // Made at the first move: pointer play never needs it. As the field's last child it is drawn
    // over the pieces it stands on.
    CursorObject = &field->CreateChild("BoardCursor");
    CursorObject->Add<Sprite>("board", "cursor_frame").MakePixelPerfect();
    CursorObject->localScale = {0.55f, 0.55f, 0};
  }
  if (CursorObject == nullptr) return;
  const Point square = cursor.Square();
  CursorObject->localPosition = CellPosition(square.X, square.Y);
  CursorObject->SetActive(cursor.Shown() && !complete);
}

bool Game::TurnAtCursor(bool againstChosen) {
  const bool clockwise = Clockwise != againstChosen;
  return TurnAt(cursor.Square(),
                clockwise ? TurnDirection::Clockwise : TurnDirection::CounterClockwise);
}

bool Game::ToggleLockAtCursor() { return ToggleLock(cursor.Square()); }

bool Game::OnKey(const platform::KeyEvent& key) {
  using platform::Key;
  platform::Engine& engine = GetEngine();
  if (key.Ctrl()) {
    if (key.key == Key::Z && !key.Shift()) return Undo() || true;
    if (key.key == Key::Y || (key.key == Key::Z && key.Shift())) return Redo() || true;
    return false;
  }
  // A dialog keeps the keys for its own buttons.
  if (platform::TopmostOpen(engine.CurrentScene()) != nullptr ||
      (FogPanel != nullptr && FogPanel->ActiveInHierarchy()))
    return false;
  switch (key.key) {
    case Key::Up:
    case Key::W:
      engine.Focus().Hide();
      MoveCursor(-1, 0);
      return true;
    case Key::Down:
    case Key::S:
      engine.Focus().Hide();
      MoveCursor(1, 0);
      return true;
    case Key::Left:
    case Key::A:
      engine.Focus().Hide();
      MoveCursor(0, -1);
      return true;
    case Key::Right:
    case Key::D:
      engine.Focus().Hide();
      MoveCursor(0, 1);
      return true;
    case Key::Space:
    case Key::Enter:
      // With the ring on a bottom-bar button (after Tab), the key presses that button.
      if (engine.Focus().Visible()) return false;
      if (!cursor.Shown()) {
        MoveCursor(0, 0);
        return true;
      }
      TurnAtCursor(key.Shift());
      return true;
    case Key::L:
      ToggleLockAtCursor();
      return true;
    case Key::H:
      OfferHintAtCursor();
      return true;
    default:
      return false;
  }
}

bool Game::OfferHintAtCursor() {
  const Point square = cursor.Square();
  SceneObject* cell =
      session.board.ElementAt(square) != nullptr ? CellObject(square.X, square.Y) : nullptr;
  const Buttons* buttons = cell != nullptr ? cell->Get<Buttons>() : nullptr;
  if (buttons == nullptr || buttons->opened || session.IsLocked(square) || !BoardInPlay())
    return false;
  CellToOpen = cell;
  OfferHint();
  return true;
}

void Game::ShowLocks() {
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      SceneObject* cell = CellObject(r, c);
      Cell* view = cell != nullptr ? cell->Get<Cell>() : nullptr;
      if (view != nullptr) view->ShowLock(session.IsLocked(Point(r, c)));
    }
  }
}

void Game::OnClockwise() {
  PlayEffect("button");
  Clockwise = !Clockwise;
  if (platform::PreferenceStore* store = Store())
    store->SetInt(state::Keys::Clockwise.name, Clockwise ? 1 : 0);
  if (ClockwiseBtn != nullptr) ClockwiseBtn->localScale = {Clockwise ? -0.15f : 0.15f, 0.15f, 0};
}

void Game::LiftCell(const char* name, bool up) {
  platform::Engine& engine = GetEngine();
  SceneObject* cell = engine.Find(name);
  SceneObject* home = engine.Find(up ? "TutPanel" : "GameField");
  if (cell == nullptr || home == nullptr || cell->Parent() == home) return;
  if (up) {
    // Above the dimming layer, exactly where it stood on the board.
    cell->SetParent(*home, true);
    return;
  }
  // Back on the board at its own place and size, whatever the lift did to them.
  cell->SetParent(*home);
  if (const auto* buttons = cell->Get<Buttons>())
    cell->localPosition = CellPosition(buttons->pos.X, buttons->pos.Y);
  if (CellTemplate != nullptr) cell->localScale = CellTemplate->localScale;
}

void Game::AdvanceTutorialAfterTurn() {
  platform::Engine& engine = GetEngine();
  const auto show = [&](const char* name, bool visible) {
    if (SceneObject* object = engine.Find(name)) object->SetActive(visible);
  };
  if (TutStep == 1) {
    LiftCell("33", false);
    if (FogPanel != nullptr) FogPanel->Hide();
    show("Step2", false);
    TutStep = 2;
  } else if (TutStep == 2 && TutCounter == 3) {
    LiftCell("32", true);
    if (FogPanel != nullptr) FogPanel->Show();
    show("Step3", true);
  } else if (TutStep == 3) {
    LiftCell("32", false);
    if (FogPanel != nullptr) FogPanel->Hide();
    TutStep = 4;
  }
}

// ---- Completion ---------------------------------------------------------------------------

namespace {

// The sets after which a pack has no next set.
bool LastSetOfPack(Difficulties set) { return !LevelSetOf(set).next.has_value(); }

// Shows the rating prompt over the dimming layer; false (and nothing shown) when the game has
// no page to rate it on.
bool OfferRating(const services::Services& services, platform::Engine& engine, SceneObject* fog) {
  if (services.StorePage().empty()) return false;
  if (SceneObject* rate = engine.Find("RateApp")) {
    if (auto* tween = rate->Get<platform::ScaleTween>()) tween->PlayForward();
  }
  if (fog != nullptr) fog->Show();
  return true;
}

}  // namespace

void Game::OnLvlComplete() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore* store = engine.Store();
  if (ReshuffleBtn != nullptr) ReshuffleBtn->Hide();
  if (ClockwiseBtn != nullptr) ClockwiseBtn->Hide();
  if (UndoBtn != nullptr) UndoBtn->Hide();
  if (CursorObject != nullptr) CursorObject->Hide();
  PlayEffect("win");
  complete = true;
  if (store == nullptr) return;
  const std::string set(DifficultiesName(Diff));
  const std::string doneKey = state::Keys::SetDone(set).name;
  const bool first = store->GetInt(doneKey) < LevelNumber;
  if (first) {
    SetLabel(engine, "CompleteScoreLabel", "+" + std::to_string(LevelScore));
    SetLabel(engine, "CompleteMoneyLabel", "+" + std::to_string(LevelMoney));
    DeleteSave(*store, set);
    store->SetInt(state::Keys::LevelBest(LevelString).name, LevelScore);
  } else {
    const int best = store->GetInt(state::Keys::LevelBest(LevelString).name);
    SetLabel(engine, "CompleteScoreLabel",
             best < LevelScore ? "+" + std::to_string(LevelScore - best) : "+0");
    SetLabel(engine, "CompleteMoneyLabel", "+0");
    if (best < LevelScore && Tutorialed) {
      store->SetInt(state::Keys::Score.name,
                    store->GetInt(state::Keys::Score.name) + LevelScore - best);
      store->SetInt(state::Keys::LevelBest(LevelString).name, LevelScore);
    }
    if (!Tutorialed) {
      SetLabel(engine, "CompleteMoneyLabel", "+20");
      store->SetInt(state::Keys::Money.name, store->GetInt(state::Keys::Money.name) + 20);
      SetLabel(engine, "CompleteScoreLabel", "+0");
      store->SetInt(state::Keys::Tut.name, 1);
    }
  }
  if (SceneObject* panel = engine.Find("CompletePanel")) {
    panel->Show();
    if (auto* tween = panel->Get<platform::PositionTween>()) tween->PlayForward();
  }
  if (SceneObject* next = engine.Find("NextBtn")) next->localScale = {0.2f, 0.2f, 0};
  if (first) {
    store->SetInt(state::Keys::Score.name, store->GetInt(state::Keys::Score.name) + LevelScore);
    store->SetInt(state::Keys::Money.name, store->GetInt(state::Keys::Money.name) + LevelMoney);
    AnimateCoins(LevelMoney);
  }
  ++LevelNumber;
  // The bonus video doubles nothing on the tutorial and is offered once per level.
  platform::Advertising* ads = services->advertising;
  if (Mixed && services->internet && Tutorialed && ads != nullptr && ads->IsRewardedVideoLoaded() &&
      !store->HasKey(state::Keys::BonusVideo(LevelStringPrev).name) && GetRewardButton != nullptr) {
    GetRewardButton->Show();
  }
  // Every house pulses once: in, and back to its look's size.
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      const Node* node = session.board.At(r, c);
      SceneObject* cell =
          node != nullptr && node->Type == NodeType::Host ? CellObject(r, c) : nullptr;
      auto* pulse = cell != nullptr ? cell->GetInChildren<platform::ScaleTween>() : nullptr;
      if (pulse == nullptr) continue;
      const float s0 = pulse->Object().localScale.x;
      pulse->from = {s0, s0, 0};
      pulse->to = {s0 - 0.07f, s0 - 0.07f, 0};
      pulse->onFinished = {[pulse] {
        if (pulse->Forward()) pulse->PlayReverse();
      }};
      pulse->PlayForward();
    }
  }
  if (store->GetInt(doneKey) < LevelNumber) store->SetInt(doneKey, LevelNumber - 1);
  const std::string rateKey = state::Keys::SetRate(set).name;
  const bool rated = store->HasKey(state::Keys::Rated.name);
  if (LevelNumber == 75 && !store->HasKey(rateKey) && !rated)
    OfferRating(*services, engine, FogPanel);
  if (LevelCount < LevelNumber && !LastSetOfPack(Diff) && LevelNumber != 1) {
    LevelNumber = 1;
    if (!store->HasKey(rateKey) && !rated && OfferRating(*services, engine, FogPanel))
      store->SetInt(rateKey, 1);
    Diff = *LevelSetOf(Diff).next;
    services->journey.levelGridSet = Diff;
  }
  if (LevelCount < LevelNumber && Diff == Difficulties::HardGreedy && LevelNumber != 1 && !rated &&
      !store->HasKey(state::Keys::SetRate("HardGreedy").name) &&
      OfferRating(*services, engine, FogPanel)) {
    store->SetInt(state::Keys::SetRate("HardGreedy").name, 1);
  }
  LevelString = LevelId{Diff, LevelNumber}.ToString();
  services->journey.level = LevelString;
  services::ReportTotalScore(*store, *services->gameServices, engine.GetLog(),
                             services->Ids().leaderboard_energy, maxScore);
  services::CheckLevelCompleteAchievements(*store, *services->gameServices, engine.GetLog(),
                                           services->internet, services->Ids());
  OnCompleteFinished();
}

void Game::OnCompleteFinished() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore* store = engine.Store();
  services::AdPacing& pacing = services->adPacing;
  ++pacing.levelsSinceAd;
  if (store == nullptr || !store->HasKey(state::Keys::FirstAd.name)) return;
  if (pacing.levelsSinceAd > 2 || engine.Now() > pacing.lastShown + std::chrono::seconds(150)) {
    pacing.showInterstitial = true;
    pacing.levelsSinceAd = 0;
  }
  platform::Advertising* ads = services->advertising;
  if (engine.SystemLanguage() == "Spanish") {
    if (GuessoBanner != nullptr) GuessoBanner->Show();
    if (ads != nullptr && ads->HasBanner()) ads->HideBanner();
  }
}

void Game::AnimateCoins(int count) {
  platform::Engine& engine = GetEngine();
  SceneObject* money = engine.Find("MoneyLabel");
  auto* label = money != nullptr ? money->GetInChildren<platform::Label>() : nullptr;
  const int shown = label != nullptr ? ParseDecimal(label->text).value_or(0) : 0;
  animateCoinsGoal = static_cast<float>(shown + count);
  animateCoinsStep = 0.1f;
  bAnimateCoins = true;
}

void Game::OnNext() {
  PlayEffect("button");
  platform::Engine& engine = GetEngine();
  if (!Tutorialed) {
    Tutorialed = true;
    engine.LoadScene("map");
    return;
  }
  const bool packDone = PackFinished();
  platform::Advertising* ads = services->advertising;
  if (!packDone && services->adPacing.showInterstitial && ads != nullptr) ads->ShowInterstitial();
  LoadBehindCover(packDone ? "map" : "game");
}

bool Game::PackFinished() const { return services->journey.PackFinished(); }

void Game::LoadBehindCover(const std::string& scene) {
  ui::LoadBehindCover(GetEngine(), MainPanel, LoadingPanel, Text("loading"), scene);
}

// ---- Hints and reshuffle -------------------------------------------------------------------

void Game::OfferHint() {
  platform::Engine& engine = GetEngine();
  PlayPanel(engine, Tutorialed ? "TipPanel" : "TutTipPanel", true);
  if (FogPanel != nullptr) FogPanel->Show();
  hintOffered = true;
}

void Game::OnUseTip() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore* store = engine.Store();
  // One offer buys one hint: a second tap while the offer closes does nothing.
  if (store == nullptr || !hintOffered) return;
  hintOffered = false;
  const int money = store->GetInt(state::Keys::Money.name);
  if (money < TipPrice && Tutorialed) {
    // Coins are short: the earn-coins panel takes the offer's place.
    PlayPanel(engine, "WatchAdsPanel", true);
    ui::HidePanel(engine, "TipPanel");
    return;
  }
  PlayEffect("hint");
  if (Tutorialed) {
    store->SetInt(state::Keys::Money.name, money - TipPrice);
    store->SetInt(state::Keys::TipsUsed.name, store->GetInt(state::Keys::TipsUsed.name) + 1);
    services::CheckTableAchievement(*services, state::Keys::AchTips.name);
    SetLabel(engine, "MoneyLabel", std::to_string(money - TipPrice));
    PlayPanel(engine, "TipPanel", false);
    // The board is free again to see the opened piece and play on.
    if (FogPanel != nullptr) FogPanel->Hide();
  } else {
    PlayPanel(engine, "TutTipPanel", false);
  }
  if (Buttons* buttons = CellToOpen != nullptr ? CellToOpen->Get<Buttons>() : nullptr) {
    if (Node* node = session.board.ElementAt(buttons->pos))
      node->Angle = session.board.GameFieldAngles[buttons->pos];
    // A hint ends the history, and the opened piece is held by the hint, not by a lock.
    session.EndHistory();
    if (session.IsLocked(buttons->pos)) session.ToggleLock(buttons->pos);
    ShowLocks();
    DrawTip = true;
    buttons->opened = true;
    if (Cell* view = CellToOpen->Get<Cell>(); view != nullptr && view->frame != nullptr)
      view->frame->Show();
    DrawField();
  }
  if (Tutorialed) {
    SaveGame();
  } else {
    ++TutStep;
    ++TutCounter;
    if (SceneObject* step3 = engine.Find("Step3")) step3->Hide();
    // The lesson is learnt: the opened piece goes back into the board and the board is free, so
    // the next tap turns a piece instead of closing a dimming layer with nothing on it.
    LiftCell("32", false);
    if (FogPanel != nullptr) FogPanel->Hide();
  }
}

bool Game::CloseInfoPanel() {
  platform::Engine& engine = GetEngine();
  if (HelpPanel != nullptr && HelpPanel->localScale.x > 0) {
    if (FogPanel != nullptr) FogPanel->Hide();
    PlayPanel(engine, "HelpPanel", false);
    return true;
  }
  if (RateApp != nullptr && RateApp->localScale.x > 0) {
    if (FogPanel != nullptr) FogPanel->Hide();
    RateApp->localScale = {0, 0, 0};
    return true;
  }
  if (SceneObject* step1 = engine.Find("Step1"); step1 != nullptr && step1->ActiveSelf()) {
    OnStep1();
    return true;
  }
  for (SceneObject* help : {Step4, StepInvis, StepGreedy}) {
    if (help != nullptr && help->ActiveSelf()) {
      help->Hide();
      if (FogPanel != nullptr) FogPanel->Hide();
      return true;
    }
  }
  return false;
}

void Game::ClosePanel() {
  if (CloseInfoPanel()) return;
  // Whichever offer the dimming layer dims closes with it.
  platform::Engine& engine = GetEngine();
  bool closed = false;
  for (const char* panel : {"WatchAdsPanel", "TipPanel", "TutTipPanel"}) {
    if (!PanelOpen(engine.Find(panel))) continue;
    PlayPanel(engine, panel, false);
    closed = true;
  }
  hintOffered = false;
  // The tutorial keeps its dimming layer until the player has turned or used the hint.
  if (!Tutorialed && (TutStep == 1 || (TutStep == 2 && TutCounter == 3))) {
    if (closed) PlayEffect("button");
    return;
  }
  PlayEffect("button");
  if (FogPanel != nullptr) FogPanel->Hide();
}

void Game::OnCloseTip() { ClosePanel(); }

void Game::OnCloseEarnAdPanel() { ClosePanel(); }

bool Game::PanelOpen(const SceneObject* panel) {
  if (panel == nullptr || !panel->ActiveInHierarchy()) return false;
  const auto* tween = panel->Get<platform::ScaleTween>();
  if (tween == nullptr) return true;
  return tween->Forward() && (tween->Running() || tween->Factor() > 0);
}

void Game::OnWatchEarnAdPanel() {
  if (services->advertising != nullptr) services->advertising->ShowRewardedVideo();
  if (FogPanel != nullptr) FogPanel->Hide();
  ui::HidePanel(GetEngine(), "WatchAdsPanel");
}

void Game::OnReshuffle() {
  PlayEffect("button");
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore* store = engine.Store();
  const bool solved = LevelSolved();
  // The set's save belongs to its unsolved level: a replay's reshuffle leaves it alone.
  if (store != nullptr && !solved) DeleteSave(*store, std::string(DifficultiesName(Diff)));
  // The pieces go back to where the level started: the turns and locks made on them go too.
  session.EndHistory();
  session.ClearLocks();
  ShowLocks();
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      Node* node = session.board.At(r, c);
      if (node == nullptr) continue;
      if (SceneObject* cell = CellObject(r, c)) {
        if (Buttons* buttons = cell->Get<Buttons>(); buttons != nullptr && buttons->opened) {
          buttons->opened = false;
          if (Cell* view = cell->Get<Cell>(); view != nullptr && view->frame != nullptr)
            view->frame->Hide();
        }
      }
      if (!solved) node->Angle = session.board.GameFieldMixedAngles(r, c);
    }
  }
  if (solved) {
    // A replay is scrambled anew, and drawn again while it lights every house; the level's
    // first scramble stays as it was.
    const Grid<int> firstScramble = session.board.GameFieldMixedAngles;
    ScrambleUntilDark(session.board, engine.Random());
    session.board.GameFieldMixedAngles = firstScramble;
  }
  LevelScore = StartLevelScore;
  SetLabel(engine, "LevelScoreLabel", std::to_string(LevelScore));
  if (!solved) SaveGame();
  bReshuffle = true;
  DrawField();
}

bool Game::LoadSave(std::string* error) {
  platform::PreferenceStore* store = Store();
  if (store == nullptr) return false;
  const std::string set(DifficultiesName(Diff));
  const std::optional<SavedGame> saved =
      ParseSave(store->GetString(state::Keys::SetSave(set).name),
                store->GetString(state::Keys::SetMixedAnglesSave(set).name), session.board, error);
  if (!saved) return false;
  load = true;
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      if (session.board.At(r, c) == nullptr) continue;
      session.GameFieldSave(r, c) = saved->angles(r, c);
      session.board.GameFieldMixedAngles(r, c) = saved->mixedAngles(r, c);
      if (!saved->opened(r, c)) continue;
      if (SceneObject* cell = CellObject(r, c)) {
        if (Buttons* buttons = cell->Get<Buttons>()) buttons->opened = true;
        if (Cell* view = cell->Get<Cell>(); view != nullptr && view->frame != nullptr)
          view->frame->Show();
      }
    }
  }
  LevelScore = saved->levelScore;
  SetLabel(GetEngine(), "LevelScoreLabel", std::to_string(LevelScore));
  // The history and the locks came later than the save: a game saved before them, or with texts
  // that do not fit, restores without them.
  session.ParseHistory(store->GetString(state::Keys::SetHistory(set).name));
  session.ParseLocks(store->GetString(state::Keys::SetLocks(set).name));
  ShowLocks();
  return true;
}

void Game::OnBack() {
  PlayEffect("button");
  LoadBehindCover(Tutorialed ? "levels" : "main");
}

// ---- Panels and outside pages -------------------------------------------------------------

void Game::GetReward() {
  PlayEffect("button");
  if (services->advertising != nullptr) services->advertising->ShowRewardedVideo();
}

void Game::OnRateApp() {
  PlayEffect("button");
  if (platform::PreferenceStore* store = Store()) store->SetInt(state::Keys::Rated.name, 1);
  const std::string rateUrl = services->StorePage();
  if (!rateUrl.empty()) GetEngine().OpenUrl(rateUrl);
  if (RateApp != nullptr) RateApp->localScale = {0, 0, 0};
  if (FogPanel != nullptr) FogPanel->Hide();
}

void Game::OnNotNow() {
  PlayEffect("button");
  if (FogPanel != nullptr) FogPanel->Hide();
  if (RateApp != nullptr) RateApp->localScale = {0, 0, 0};
}

void Game::OnLederBoard() {
  PlayEffect("button");
  services->gameServices->ShowLeaderboard(services->Ids().leaderboard_energy);
}

void Game::OnHelp() {
  PlayEffect("button");
  if (FogPanel != nullptr) FogPanel->Show();
  PlayPanel(GetEngine(), "HelpPanel", true);
}

void Game::OnCloseHelp() {
  PlayEffect("button");
  if (FogPanel != nullptr) FogPanel->Hide();
  PlayPanel(GetEngine(), "HelpPanel", false);
}

void Game::OnShop() { LoadBehindCover("shop"); }

void Game::OnGuesso() {
  const std::string promoted =
      services->settings.WebPage(services->settings.Promotions.GuessoPackageId);
  if (!promoted.empty()) GetEngine().OpenUrl(promoted);
}

void Game::OnStep1() {
  PlayEffect("button");
  if (SceneObject* step1 = GetEngine().Find("Step1")) step1->Hide();
  if (Step2 != nullptr) Step2->Show();
}

}  // namespace sparkhollow::game
