/*
 * Runs the scene a board is played in, joining the session, which holds the board and its play, to
 * the view that draws it and to the tutorial, panel and completion helpers. Start binds the
 * helpers, chooses the level, fills the board, restores a saved game and only then starts play.
 * Board input becomes BoardCommands, which Run carries out in order, and PlayMove applies a move
 * to the session and refreshes the screen. A winning turn completes the level later, from Update,
 * once it has been shown; other winning moves complete it at once.
 */
#include "game/game.h"

#include <string>

#include "board/calendar.h"
#include "board/fewest_turns.h"
#include "board/level_id.h"
#include "board/level_reader.h"
#include "board/shipped_fewest.h"
#include "board/tutorial.h"
#include "game/buttons.h"
#include "game/daily_completion.h"
#include "game/generated_play.h"
#include "game/hint_marks.h"
#include "platform/effect_player.h"
#include "platform/engine/camera.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "platform/engine/tween.h"
#include "platform/game_services.h"
#include "services/achievements.h"
#include "services/ad_pacing.h"
#include "services/localizations.h"
#include "services/promotion.h"
#include "services/rating.h"
#include "state/preference_keys.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;
using platform::Sprite;
using ui::PlayPanel;
using ui::SetLabel;

}  // namespace

// The helpers get pointers to this object's members and callbacks that capture `this`, so the Game
// must keep its address while they are in use. The engine is handed over as a callback and so is
// looked up at each use, not at binding.
void Game::Bind() {
  view.Bind(session);
  tutorial.Bind({[this]() -> platform::Engine& { return GetEngine(); }, &session, &view,
                 [this](std::string_view key) { return Text(key); },
                 [this](std::string_view effect) { PlayEffect(effect); }});
  completion.Bind({[this]() -> platform::Engine& { return GetEngine(); }, services, &session, &view,
                   &ratePrompt, &coins, [this] { return MoneyLabel(); },
                   [this](std::string_view key) { return Text(key); },
                   [this](std::string_view effect) { PlayEffect(effect); },
                   [this] { return AdsReachable(); }});
  panels.Bind({[this]() -> platform::Engine& { return GetEngine(); }, &ratePrompt, &tutorial,
               [this](std::string_view effect) { PlayEffect(effect); }, [this] { OnStep1(); }});
}

void Game::PlayEffect(std::string_view effect) { ui::PlayEffect(GetEngine(), effect); }

void Game::ShowScore() {
  SetLabel(GetEngine(), "LevelScoreLabel", std::to_string(session.level.LevelScore));
}

void Game::Remap(const platform::ObjectRemap& remap) {
  ui::Screen::Remap(remap);
  // A scene-object field added to the class has to join this list, since a field left out keeps
  // its old pointer.
  for (SceneObject** object : {&HelpPanel,
                               &FogPanel,
                               &view.CellTemplate,
                               &Step2,
                               &Step3,
                               &Step4,
                               &StepInvis,
                               &StepGreedy,
                               &_GetRewardButton,
                               &ReshuffleBtn,
                               &ClockwiseBtn,
                               &UndoBtn,
                               &view.CursorObject,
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
  ratePrompt.Remap(remap);
  for (platform::Label** label : {&lvlLabel, &diffLabel, &help1, &help2, &help3}) {
    SceneObject* owner = *label != nullptr ? remap(&(*label)->Object()) : nullptr;
    *label = owner != nullptr ? owner->Get<platform::Label>() : nullptr;
  }
}

std::string Game::Text(std::string_view key) const { return services->Text(key); }

// ---- Scene start --------------------------------------------------------------------------

void Game::Start() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = engine.Store();
  platform::Log& log = engine.GetLog();
  Bind();
  view.Attach(engine);
  view.onTurnShown = [this] { tutorial.AdvanceTutorialAfterTurn(); };
  view.onPowerShown = [this] { ShowHousesLit(); };
  SetResolution();
  services->journey.playedThisRun = true;
  // The first game scene after one past the tutorial switches advertising on.
  if (services->journey.pastTutorial && !store.HasKey(state::Keys::FirstAd.name))
    store.SetInt(state::Keys::FirstAd.name, 1);
  view.AnimDuration = state::Get(store, state::Keys::AnimEnabled, log) != 0 ? 0.1f : 0.0f;
  view.bUpdateConnected = false;
  coins = {};
  services->adPacing.SceneStarted(engine.Now());
  // The grid counted the set's level files; opened without it (--level), the set's own count
  // tells where it ends.
  const services::Journey& journey = services->journey;
  const std::optional<LevelId> chosen = LevelId::Parse(journey.level);
  const int levelsInGrid = chosen && journey.levelGridSet == chosen->set ? journey.levelsInGrid : 0;
  std::string levelText =
      session.Choose(journey.level, state::Has(store, state::Keys::Tut, log), levelsInGrid);
  if (session.generated) levelText = GeneratedLabel(store, log, *session.generated);
  ChosenLevel& level = session.level;
  // Written after the FirstAd check above, which therefore sees the value an earlier scene left: a
  // level that first sets the flag here leaves advertising to the next game scene.
  services->journey.pastTutorial = level.Tutorialed;
  input.Start(level.Size, state::Get(store, state::Keys::Clockwise, log) == 1);
  // One picture serves both ways: a negative x scale mirrors it for clockwise. OnClockwise sets
  // the same scales after a switch.
  if (ClockwiseBtn != nullptr)
    ClockwiseBtn->localScale = {input.Clockwise ? -0.15f : 0.15f, 0.15f, 0};
  ShowTexts();
  SetLabel(engine, "MoneyLabel", std::to_string(state::Get(store, state::Keys::Money, log)));
  ShowScore();
  ShowLevelName(levelText);
  // Has to follow ShowTexts, which hides the very notes this may open.
  ExplainPackOnce();
  SetTheme();
  // The session needs a board of the level's size and wrapping before the view makes its field;
  // FillField puts the loaded board in its place afterwards.
  session.Begin(Board(level.Size, Wraps(level.Diff)));
  if (!level.Tutorialed) {
    if (ReshuffleBtn != nullptr) ReshuffleBtn->SetActive(false);
    if (UndoBtn != nullptr) UndoBtn->SetActive(false);
  }
  view.CreateField(*this);
  // On failure FillField has already asked for another scene and marked the session complete, so
  // play must not start here.
  if (!FillField()) return;
  // The save is fitted to the board FillField loaded, so it comes after that, and before Open and
  // StartPlay, which are both told whether it was restored.
  const bool restored = RestoreSavedGame();
  session.Open(engine.Random(), store, restored);
  view.DrawField();
  session.StartPlay(Context(), restored, engine.Paused());
  if (level.Tutorialed && !session.generated)
    state::Set(store, state::Keys::LastPlayedSet, std::string(DifficultiesName(level.Diff)));
  PlayEffect("start");
  if (!level.Tutorialed) tutorial.Begin();
  platform::Advertising* ads = services->advertising;
  if (ads != nullptr && AdsReachable() && store.HasKey(state::Keys::FirstAd.name)) {
    ads->RequestInterstitial();
    if (ads->HasBanner()) ads->ShowBanner();
    ads->RequestRewardBasedVideo();
  }
}

void Game::ShowTexts() {
  platform::Engine& engine = GetEngine();
  for (const auto& [object, key] :
       {std::pair{"Step1Label", "tutStep1"}, std::pair{"Step2Label", "tutStep2"},
        std::pair{"Step3Label", "tutStep3"}, std::pair{"Step4Label", "hardAbout"},
        std::pair{"Step5Label", "invisAbout"}, std::pair{"StepGreedyLabel", "greedyAbout"},
        std::pair{"CompleteLabel", "lvlComplete"}, std::pair{"TipLabel", "tipAbout"},
        std::pair{"TutTipLabel", "tutTipAbout"}}) {
    SetLabel(engine, object, Text(key));
  }
  for (const auto& [label, key] :
       {std::pair{ratePrompt.header, "rateHeader"}, std::pair{ratePrompt.notNow, "rateNotNow"},
        std::pair{ratePrompt.rate, "rateDo"}, std::pair{help1, "help1"}, std::pair{help2, "help2"},
        std::pair{help3, "help3"}}) {
    if (label != nullptr) label->text = Text(key);
  }
  // Every note starts hidden; the tutorial's first one stays up while it runs.
  const auto hide = [](SceneObject* object) {
    if (object != nullptr) object->SetActive(false);
  };
  hide(_GetRewardButton);
  tutorial.Reset();
  if (session.level.Tutorialed) hide(engine.Find("Step1"));
  Step2 = engine.Find("Step2");
  Step3 = engine.Find("Step3");
  for (SceneObject* note : {Step2, Step3, Step4, StepInvis, StepGreedy}) hide(note);
}

void Game::ShowLevelName(const std::string& levelText) {
  // "7x7: 12" names the set's board before the colon and the level after it.
  const std::size_t colon = levelText.find(':');
  // In "7x7: 12" the colon is at index 3, so this label gets "7x7", and " 12" becomes "12" once
  // its space is erased below. Without a colon, substr with npos takes the whole text for this
  // label and the number stays empty.
  if (diffLabel != nullptr)
    diffLabel->text = Text("diff") + "[EDE676]" + levelText.substr(0, colon);
  std::string number = colon == std::string::npos ? "" : levelText.substr(colon + 1);
  std::erase(number, ' ');
  if (lvlLabel != nullptr) lvlLabel->text = Text("lvl") + "[EDE676]" + number;
}

void Game::ExplainPackOnce() {
  platform::PreferenceStore& store = GetEngine().Store();
  const Difficulties set = session.level.Diff;
  // The packs' rules are explained once, on the first level played in them.
  const auto explainOnce = [&](SceneObject* panel, std::string_view key, bool applies) {
    if (!applies || store.HasKey(key)) return;
    if (panel != nullptr) panel->SetActive(true);
    if (FogPanel != nullptr) FogPanel->SetActive(true);
    // Stored even when the scene has no such panel, so the rule counts as explained from then on.
    store.SetInt(key, 1);
  };
  explainOnce(Step4, state::Keys::HardHelp.name, Wraps(set));
  explainOnce(StepInvis, state::Keys::InvisHelp.name, IsInvisible(set));
  explainOnce(StepGreedy, state::Keys::GreedyHelp.name, RuleOf(set) == PackRule::Greedy);
}

bool Game::RestoreSavedGame() {
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = engine.Store();
  const ChosenLevel& level = session.level;
  // A level already solved is not resumed even if a save of it exists: the method then returns
  // false and play starts anew.
  if (session.HasSave(store) && !session.LevelSolved(store)) {
    std::string error;
    if (session.LoadSave(store, &error, &engine.GetLog())) {
      view.ShowOpened();
      view.ShowLocks();
      ShowScore();
      return true;
    }
    // A game in progress that does not fit the board is dropped, with the hints paid for in it:
    // the player's log says why.
    engine.GetLog().Warning(
        "The saved game of level " + level.LevelString +
        " cannot be restored, so it is dropped and the level starts afresh: " + error);
    session.DeleteSave(store);
    OnNext();
  } else if (session.SavesAnotherLevel(store)) {
    // Another level's game in progress stays where it is: this level starts afresh beside it.
    engine.GetLog().Warning("The saved game of the set belongs to another level than " +
                            level.LevelString + ", so the level starts afresh");
  }
  return false;
}

void Game::SetTheme() {
  ui::Screen::SetTheme();
  const bool second = Theme2 != nullptr && Theme2->ActiveInHierarchy();
  const std::array<std::pair<int, SceneObject*>, 8> frames{
      {{4, F4}, {5, F5}, {7, F7}, {9, F9}, {-4, F4t2}, {-5, F5t2}, {-7, F7t2}, {-9, F9t2}}};
  // The second theme's frames are listed under the negated size, so one comparison picks a single
  // frame: a 7x7 board matches 7 in the first theme and -7 in the second, and the others are
  // hidden. A size without an entry, such as 6, hides all the frames.
  for (const auto& [size, frame] : frames) {
    if (frame != nullptr)
      frame->SetActive(size == (second ? -session.level.Size : session.level.Size));
  }
}

void Game::Update(float dt) {
  ui::Screen::Update(dt);
  // The completion waits for this flag, so the last turn's power is on screen before the panel
  // covers it. `complete` keeps the completion from starting on a session that is already finished
  // or that failed to load.
  if (view.bUpdateConnected) {
    view.UpdateConnected();
    view.bUpdateConnected = false;
    // The turn that solved the level has been shown: the completion follows.
    if (session.GameOver && !session.complete) OnLvlComplete();
  }
  if (coins.bAnimateCoins) {
    // The count moves only when Update runs, so another frame is asked for while it lasts.
    GetEngine().RequestFrame();
    coins.Update(MoneyLabel(), dt);
  }
}

// Looked up by name on each call, so the label needs no entry in Remap; the result is null when
// the scene has no such object.
platform::Label* Game::MoneyLabel() {
  SceneObject* money = GetEngine().Find("MoneyLabel");
  return money != nullptr ? money->GetInChildren<platform::Label>() : nullptr;
}

bool Game::AdsReachable() const {
  return services->internet ||
         (services->advertising != nullptr && services->advertising->ServesOffline());
}

void Game::OnVideoRewarded(int count) {
  coins.AnimateCoins(MoneyLabel(), count);
  if (_GetRewardButton != nullptr) _GetRewardButton->Hide();
}

// Loads the level into the session and tells whether it can be played. On false a scene change has
// been asked for and session.complete is set, which also stops Update from running the completion
// for a board that was never played.
bool Game::FillField() {
  platform::Engine& engine = GetEngine();
  ChosenLevel& level = session.level;
  if (!level.Tutorialed) {
    // The tutorial shows level 0 and no coins, whatever is stored.
    if (lvlLabel != nullptr) lvlLabel->text = Text("lvl") + "[EDE676]0";  // "LevelLabel"
    SetLabel(engine, "MoneyLabel", "0");
  }
  if (!level.Tutorialed) {
    // The tutorial plays its own board, drawn as it stands.
    level.Diff = Difficulties::Easy;
    // Level 0 of the Easy set is what LevelReader is asked for below, so these fields must be set
    // before it runs.
    level.LevelNumber = 0;
    level.Mixed = false;
  }
  // A generated board never reaches LevelReader or the house check below: it is made here, or the
  // player is sent back where such boards are chosen.
  if (session.generated && level.Tutorialed) {
    if (BeginGenerated(session, services->boards, engine.Store(),
                       services->ShippedPrintsOf(session.generated->set)))
      return true;
    engine.GetLog().Error("Cannot make the board " + level.LevelString);
    engine.LoadScene(GeneratedReturnScene(*session.generated));
    session.complete = true;
    return false;
  }
  LevelReadResult result =
      LevelReader::FillField(services->assets, LevelId{level.Diff, level.LevelNumber},
                             Board(level.Size, Wraps(level.Diff)));
  if (result.Loaded()) {
    session.Begin(std::move(result.board));
    session.shippedFewest = ShippedFewest(services->assets, LevelId{level.Diff, level.LevelNumber});
    // The tutorial keeps its own table of solution angles.
    if (!level.Tutorialed) UseTutorialSolution(session.board);
  }
  // A board without houses would count as solved the moment it opens.
  if (result.Loaded() && session.board.HostCount == 0) {
    // Marking the result as malformed makes the next Loaded() test fail, so a board without houses
    // takes the same way out as a file that cannot be read.
    result.status = LevelReadResult::Status::Malformed;
    result.error =
        "level " + LevelId{level.Diff, level.LevelNumber}.ToString() + " has no house to light";
  }
  if (result.Loaded()) return true;
  // A missing or malformed level restarts the set at level 1, and never counts as solved; when
  // level 1 itself cannot be read, the player goes back to the level grid instead of looping.
  engine.GetLog().Error("Cannot play level " + LevelId{level.Diff, level.LevelNumber}.ToString() +
                        ": " + result.error);
  if (level.LevelNumber == 1 || !level.Tutorialed) {
    engine.LoadScene("levels");
  } else {
    level.LevelNumber = 1;
    level.LevelString = LevelId{level.Diff, 1}.ToString();
    // Start chooses its level from the journey, so the journey must name level 1 before the scene
    // is loaded again; otherwise the same unreadable level would be opened.
    services->journey.level = level.LevelString;
    engine.LoadScene("game");
  }
  session.complete = true;
  return false;
}

// ---- Turns --------------------------------------------------------------------------------

PlayContext Game::Context() {
  platform::Engine& engine = GetEngine();
  return {engine.Store(), engine.GetLog(), engine.Now(), &engine.Random()};
}

// A move the session refuses changes nothing on screen. A turn that is taken returns early,
// because Run animates it after this; an undo, lock or reshuffle is drawn here. OnUseTip plays its
// hint straight through the session instead, as it must first deal with coins being short.
MoveResult Game::PlayMove(const SessionMove& move) {
  const MoveResult result = session.Play(move, Context());
  if (!result.applied) return result;
  // A tap on the board, an undo or a reshuffle takes a hint's explanation away.
  if (move.kind != SessionMove::Kind::Hint) ClearHintExplanation(GetEngine());
  if (move.kind == SessionMove::Kind::Turn) {
    ShowScore();
    services::CountTurn(*services);
    if (!session.level.Tutorialed) tutorial.OnTurnPlayed();
    // The turn's animation shows the new power when it ends, and the completion after it.
    return result;
  }
  if (result.locksChanged) view.ShowLocks();
  if (move.kind == SessionMove::Kind::Hint || move.kind == SessionMove::Kind::Reshuffle) {
    view.ShowOpened();
    ShowScore();
  }
  if (result.anglesChanged) view.DrawSquares(result.squares);
  // These moves have no turn animation to wait for, so a win completes the level here and not in
  // Update.
  if (result.won) OnLvlComplete();
  return result;
}

void Game::OnUndo() {
  PlayEffect("button");
  Undo();
}

// ---- The board's input ------------------------------------------------------------------------

BoardFacts Game::Facts(bool forKeys) {
  platform::Engine& engine = GetEngine();
  // The last two facts, an open panel and a visible focus ring, are looked up for keys alone;
  // pointer input is given false for both.
  return {session,
          view,
          tutorial,
          FogPanel != nullptr && FogPanel->ActiveInHierarchy(),
          forKeys && platform::TopmostOpen(engine.CurrentScene()) != nullptr,
          forKeys && engine.Focus().Visible()};
}

// Carries the commands out in order and stops at the first play that is refused: the commands
// before it stand and those after it are dropped. The result is false then, and also for an empty
// list.
bool Game::Run(const BoardCommands& commands) {
  bool ran = !commands.empty();
  for (const BoardCommand& command : commands) {
    switch (command.kind) {
      case BoardCommand::Kind::Play: {
        const SessionMove& move = command.move;
        const bool turn = move.kind == SessionMove::Kind::Turn;
        // A piece still turning takes no second turn until its first one is shown.
        if (turn && !view.CanAnimateTurn(move.square)) return false;
        // Played only after the view has agreed, since a turn taken by the session but not
        // animated would leave the picture behind the board.
        const MoveResult result = PlayMove(move);
        if (!result.applied) return false;
        if (turn) {
          PlayEffect("turn");
          view.AnimateTurn(move.square, move.direction);
        } else {
          PlayEffect(result.anglesChanged ? "turn" : "button");
        }
        break;
      }
      case BoardCommand::Kind::OfferHint:
        OfferHint();
        break;
      case BoardCommand::Kind::ShowCursor:
        view.ShowCursor(input.cursor);
        break;
      case BoardCommand::Kind::HideFocusRing:
        GetEngine().Focus().Hide();
        break;
      case BoardCommand::Kind::ClearHintWords:
        ClearHintExplanation(GetEngine());
        break;
      case BoardCommand::Kind::PressedCell:
        tutorial.OnCellPressed();
        break;
      case BoardCommand::Kind::HeldForHint:
        tutorial.antiDebilProtectionCounter = 0;
        break;
    }
  }
  return ran;
}

// No value from the input means the key is not the board's, and false lets the caller know. An
// empty list, or a move that is then refused, still counts as a key used, so Run's answer is not
// passed on.
bool Game::OnKey(const platform::KeyEvent& key) {
  const std::optional<BoardCommands> commands = input.OnKey(key, Facts(true));
  if (!commands) return false;
  Run(*commands);
  return true;
}

void Game::OnCellPress(Buttons& cell) {
  Run(input.OnCellPress(cell, GetEngine().Pointer(), Facts()));
}

void Game::OnCellTap(Buttons& cell) { Run(input.OnCellTap(cell, GetEngine().Pointer(), Facts())); }

void Game::OnCellHold(Buttons& cell, float dt) { Run(input.OnCellHold(cell, dt, Facts())); }

void Game::OnCellTurn(Buttons& cell) { Run(input.TurnChosenWay(cell, false, Facts())); }

bool Game::TurnAt(const Point& pos, TurnDirection direction) {
  return Run(input.TurnAt(pos, direction, Facts()));
}

bool Game::Undo() { return Run(input.Undo(Facts())); }

bool Game::Redo() { return Run(input.Redo(Facts())); }

bool Game::ToggleLock(const Point& pos) { return Run(input.ToggleLock(pos, Facts())); }

void Game::OnClockwise() {
  PlayEffect("button");
  input.Clockwise = !input.Clockwise;
  GetEngine().Store().SetInt(state::Keys::Clockwise.name, input.Clockwise ? 1 : 0);
  if (ClockwiseBtn != nullptr)
    ClockwiseBtn->localScale = {input.Clockwise ? -0.15f : 0.15f, 0.15f, 0};
}

// ---- Completion ---------------------------------------------------------------------------

void Game::OnLvlComplete() { completion.Run(); }

void Game::OnCompleteFinished() { completion.Finish(); }

void Game::OnNext() {
  PlayEffect("button");
  platform::Engine& engine = GetEngine();
  if (!session.level.Tutorialed) {
    // The tutorial is done: the next game scene is one past it.
    session.level.Tutorialed = true;
    services->journey.pastTutorial = true;
    engine.LoadScene("map");
    return;
  }
  const bool packDone = PackFinished();
  // A solved daily puzzle has no next board: play goes back where it came from.
  const bool dailyDone =
      session.generated && session.generated->kind == GeneratedLevel::Kind::Daily;
  platform::Advertising* ads = services->advertising;
  // Finishing a pack shows no interstitial; between boards the pacing flag decides.
  if (!packDone && services->adPacing.showInterstitial && ads != nullptr) ads->ShowInterstitial();
  // The daily test comes first, so a solved daily puzzle returns to the main scene whatever the
  // pack test says. "game" opens this same scene again, and its Start reads the level from the
  // journey.
  LoadBehindCover(dailyDone ? "main" : packDone ? "map" : "game");
}

bool Game::PackFinished() const { return services->journey.PackFinished(); }

// ---- Hints and reshuffle -------------------------------------------------------------------

void Game::OfferHint() {
  platform::Engine& engine = GetEngine();
  PlayPanel(engine, tutorial.HintPanel(), true);
  if (FogPanel != nullptr) FogPanel->Show();
  // Arms the single hint this offer can buy. OnUseTip clears the flag, and so does ClosePanel.
  hintOffered = true;
}

// Plays a hint on the cell kept in input.CellToOpen. The session answers first and its result
// picks the path: short coins swap the offer for the earn-coins panel and stop, while otherwise
// the offer closes and an applied hint is drawn here, since PlayMove is not used.
void Game::OnUseTip() {
  platform::Engine& engine = GetEngine();
  // One offer buys one hint: a second tap while the offer closes does nothing.
  if (!hintOffered) return;
  hintOffered = false;
  const Buttons* buttons = input.CellToOpen != nullptr ? input.CellToOpen->Get<Buttons>() : nullptr;
  if (buttons == nullptr) return;
  const Point square = buttons->pos;
  const bool tutorialed = session.level.Tutorialed;
  const MoveResult probe = session.Play(SessionMove::Hint(square), Context());
  if (probe.coinsShort) {
    // Coins are short: the earn-coins panel takes the offer's place.
    PlayPanel(engine, "WatchAdsPanel", true);
    // The fog stays up behind the earn-coins panel. The offer's flag is already cleared, so a new
    // offer is needed before a hint can be bought.
    ui::HidePanel(engine, "TipPanel");
    return;
  }
  PlayEffect("hint");
  PlayPanel(engine, tutorial.HintPanel(), false);
  // The tutorial skips this part: its money label stays at the 0 FillField gave it, and OnHintUsed
  // below carries it on.
  if (tutorialed) {
    services::CheckTableAchievement(*services, state::Keys::AchTips.name);
    SetLabel(engine, "MoneyLabel",
             std::to_string(state::Get(engine.Store(), state::Keys::Money, engine.GetLog())));
    // The board is free again to see the opened piece and play on.
    if (FogPanel != nullptr) FogPanel->Hide();
  }
  if (probe.applied) {
    view.ShowLocks();
    view.ShowOpened();
    view.DrawSquares(probe.squares);
    if (!probe.won) {
      ShowHintExplanation(GetEngine(), session, view, square,
                          [this](std::string_view key) { return Text(key); });
    }
  }
  if (!tutorialed) tutorial.OnHintUsed();
  // Comes last, so that the opened piece is drawn and the tutorial has heard of the hint before
  // the completion starts.
  if (probe.won) OnLvlComplete();
}

void Game::ClosePanel() {
  // The offer lapses only when the panels answer true; on false it can still be used.
  if (panels.ClosePanel()) hintOffered = false;
}

void Game::OnCloseTip() { ClosePanel(); }

void Game::OnCloseEarnAdPanel() { ClosePanel(); }

bool Game::PanelOpen(const SceneObject* panel) { return GamePanels::PanelOpen(panel); }

void Game::OnWatchEarnAdPanel() {
  if (services->advertising != nullptr) services->advertising->ShowRewardedVideo();
  if (FogPanel != nullptr) FogPanel->Hide();
  ui::HidePanel(GetEngine(), "WatchAdsPanel");
}

void Game::OnReshuffle() {
  PlayEffect("button");
  // Called directly and not through Run, which would add a second sound after the button's.
  PlayMove(SessionMove::Reshuffle());
}

void Game::OnBack() {
  PlayEffect("button");
  // The session is a member and ends with this scene, so the play is kept before another one is
  // loaded, as in OnShop.
  session.KeepPlay(GetEngine().Store(), GetEngine().Now());
  if (session.generated && session.level.Tutorialed) {
    LoadBehindCover(GeneratedReturnScene(*session.generated));
    return;
  }
  LoadBehindCover(session.level.Tutorialed ? "levels" : "main");
}

// ---- Panels and outside pages -------------------------------------------------------------

void Game::GetReward() {
  PlayEffect("button");
  if (services->advertising != nullptr) services->advertising->ShowRewardedVideo();
}

void Game::OnRateApp() {
  PlayEffect("button");
  // Stored before the page is opened, so the player counts as having rated even when there is no
  // store page to show.
  GetEngine().Store().SetInt(state::Keys::Rated.name, 1);
  const std::string rateUrl = services->StorePage();
  if (!rateUrl.empty()) GetEngine().OpenUrl(rateUrl);
  ratePrompt.Close(FogPanel);
}

void Game::OnNotNow() {
  PlayEffect("button");
  ratePrompt.Close(FogPanel);
}

void Game::OnLederBoard() {
  PlayEffect("button");
  services->gameServices->ShowLeaderboard(services->Ids().leaderboard_energy);
}

void Game::OnHelp() { panels.OpenHelp(); }

void Game::OnCloseHelp() { panels.CloseHelp(); }

void Game::OnShop() {
  session.KeepPlay(GetEngine().Store(), GetEngine().Now());
  LoadBehindCover("shop");
}

// ---- The play's tally and the houses lit ---------------------------------------------------

void Game::ShowHousesLit() {
  // Called through view.onPowerShown, so the line changes when the view shows new power and not as
  // soon as a turn is played.
  std::string text = Text("housesLit");
  text = services::WithValue(std::move(text), "count",
                             std::to_string(session.board.PoweredHouseCount()));
  text = services::WithValue(std::move(text), "total", std::to_string(session.board.HostCount));
  SetLabel(GetEngine(), "HousesLitLabel", text);
}

void Game::Destroyed() {
  // The search is stopped first, while the session it belongs to still exists.
  session.StopSearch();
  ui::ScreenOf<Game>::Destroyed();
}

void Game::OnPause(bool paused) {
  platform::Engine& engine = GetEngine();
  if (paused) {
    session.tally.Pause(engine.Now());
    // Kept at once, since a paused app may be closed by the system without another call.
    session.KeepPlay(engine.Store(), engine.Now());
  } else if (!session.complete) {
    // A completed level's clock is not started again, so time spent on its completion panel after
    // a pause is not counted.
    session.tally.Resume(engine.Now());
  }
}

void Game::OnGuesso() {
  const std::string promoted =
      services->settings.WebPage(services->settings.Promotions.GuessoPackageId);
  // Without a page for the promoted package the tap does nothing.
  if (!promoted.empty()) GetEngine().OpenUrl(promoted);
}

}  // namespace sparkhollow::game
