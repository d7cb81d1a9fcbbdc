#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/board_input.h"
#include "game/board_view.h"
#include "game/coin_count_up.h"
#include "game/game_panels.h"
#include "game/level_completion.h"
#include "game/level_session.h"
#include "game/play_tally.h"
#include "game/tutorial.h"
#include "platform/advertising.h"
#include "platform/back_handler.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "platform/game_services.h"
#include "platform/preference_store.h"
#include "platform/settings/product_settings.h"
#include "platform/text_source.h"
#include "services/coins_screen.h"
#include "services/services.h"
#include "ui/rate_prompt.h"
#include "ui/screen.h"

namespace sparkhollow::game {

// The controller of the scene "game": wires the level session (the rules), the board view, the
// board's input and the tutorial together, and shows the scene's panels: help, completion,
// hints, earn coins, the rating prompt and the promotion, with the shop and back buttons.
class Game : public ui::ScreenOf<Game>,
             public platform::BackHandler,
             public services::CoinsScreen,
             public CellEvents {
 public:
  // What a hint costs, in coins.
  static constexpr int TipPrice = LevelSession::TipPrice;

  // The parts play on this controller and its session (a copy binds them again at its start).
  Game() { Bind(); }

  // What the scene runs on: the store, the texts, the outside clients, the run's journey.
  services::Services* services = nullptr;
  // The level being played: the level chosen, its score, board, history, locks and hints.
  LevelSession session;
  // The board on screen.
  BoardView view;
  // The pointer, the keys and the gamepad on the board.
  BoardInput input;
  // The guided first level.
  Tutorial tutorial;

  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* HelpPanel = nullptr;
  platform::SceneObject* FogPanel = nullptr;
  platform::SceneObject* Step2 = nullptr;
  platform::SceneObject* Step3 = nullptr;
  platform::SceneObject* Step4 = nullptr;
  platform::SceneObject* StepInvis = nullptr;
  platform::SceneObject* StepGreedy = nullptr;
  platform::SceneObject* _GetRewardButton = nullptr;
  platform::SceneObject* ReshuffleBtn = nullptr;
  platform::SceneObject* ClockwiseBtn = nullptr;
  platform::SceneObject* UndoBtn = nullptr;
  platform::SceneObject* GuessoBanner = nullptr;
  // The board frames for 4, 5, 7 and 9 cells, in theme 1 and theme 2.
  platform::SceneObject* F4 = nullptr;
  platform::SceneObject* F5 = nullptr;
  platform::SceneObject* F7 = nullptr;
  platform::SceneObject* F9 = nullptr;
  platform::SceneObject* F4t2 = nullptr;
  platform::SceneObject* F5t2 = nullptr;
  platform::SceneObject* F7t2 = nullptr;
  platform::SceneObject* F9t2 = nullptr;
  // The prompt that asks for a rating after a level.
  ui::RatePrompt ratePrompt;
  platform::Label* lvlLabel = nullptr;
  platform::Label* diffLabel = nullptr;
  platform::Label* help1 = nullptr;
  platform::Label* help2 = nullptr;
  platform::Label* help3 = nullptr;
  // A hint offer is open and its confirm has not been used.
  bool hintOffered = false;
  // The money label's count-up after a solved level.
  CoinCountUp coins;
  // What follows a solved level.
  LevelCompletion completion;
  // The panels over the board.
  GamePanels panels;

  // The scene starts: the level the journey names is chosen, read, laid out, restored or
  // scrambled, drawn and evaluated.
  void Start() override;
  // Evaluates the board on the frame after a turn ended, and counts the coins up.
  void Update(float dt) override;
  // Reads the level file into the board and fills the level labels; false when the scene start
  // must end because another load was asked for (a missing or malformed file).
  bool FillField();
  // Shows the chosen colour theme: its decorations, its tint and the board's frame.
  void SetTheme();
  // The text of a key in the player's language.
  std::string Text(std::string_view key) const override;

  // Every house is powered: stores the score, the coins and the set's progress, moves on to the
  // next level (or set), reports the score and the achievements, and shows the completion panel.
  virtual void OnLvlComplete();
  // After a solved level: paces the interstitials and shows the promotion banner.
  void OnCompleteFinished();
  // The completion panel's next button: the next level, or the level-set screen.
  void OnNext();
  // The back button: the level grid (the main menu from the tutorial).
  void OnBack();
  // The device's back key does what the back button does (an open dialog takes it first).
  void OnBackKey() override { OnBack(); }
  // True when a panel is shown: active, and grown (or growing) by its scale tween if it has one.
  static bool PanelOpen(const platform::SceneObject* panel);
  // The completion panel's bonus-video button.
  void GetReward();
  // A watched video's coins: the level it uses the bonus video of, and the count-up that shows
  // them (the bonus-video button goes).
  std::string RewardedLevel() const override { return session.level.LevelStringPrev; }
  void OnVideoRewarded(int coins) override;
  // The earn-coins panel: watch a video, or close whichever panel is open.
  void OnWatchEarnAdPanel();
  void OnCloseEarnAdPanel();
  // The rating prompt: rate the game now, or later.
  void OnRateApp();
  void OnNotNow();
  // The leaderboard, help, shop and promotion buttons.
  void OnLederBoard();
  void OnHelp();
  void OnCloseHelp();
  void OnShop();
  void OnGuesso();
  // The first tutorial panel's button: on to the second panel.
  void OnStep1() { tutorial.OnStep1(); }
  // A held cell offers its hint: the offer (the tutorial's in the tutorial) over the dimmed board.
  void OfferHint();
  // The hint offer's confirm button: opens the held cell at its solved angle for TipPrice coins
  // (free in the tutorial), or offers the earn-coins panel when coins are short.
  void OnUseTip();
  // Closes whichever panel is open.
  void OnCloseTip();
  // Puts every piece back where the level started (a solved level is scrambled anew) and gives
  // back the starting score.
  void OnReshuffle();
  // The clockwise button: switches the turn direction.
  void OnClockwise();
  // The undo button.
  void OnUndo();

  // Plays a move on the session (which turns, locks, hints, reshuffles, undoes or redoes by the
  // rules, runs the power and saves) and shows what it did; the completion follows a move that
  // solves the level (a turn's once its animation has shown it).
  MoveResult PlayMove(const SessionMove& move);
  // What a move needs from outside the rules: the store, the log, the clock and the random source.
  PlayContext Context();
  // The keyboard and gamepad on the board: the board's input says what they do.
  bool OnKey(const platform::KeyEvent& key) override;
  // The pointer on a cell: the board's input says what it does.
  void OnCellPress(Buttons& cell) override;
  void OnCellTap(Buttons& cell) override;
  void OnCellHold(Buttons& cell, float dt) override;
  void OnCellTurn(Buttons& cell) override;
  // A turn, an undo, a redo or a lock, when the board takes it now; false when nothing changed.
  bool TurnAt(const Point& pos, TurnDirection direction);
  bool Undo();
  bool Redo();
  bool ToggleLock(const Point& pos);
  // Runs what the board's input asked for; false when it asked for nothing or a move did not
  // play.
  bool Run(const BoardCommands& commands);

  void Remap(const platform::ObjectRemap& remap) override;
  // The window goes to the background (the play's clock stops and the play is saved) or comes
  // back.
  void OnPause(bool paused) override;

  // Plays a sound effect on the sound object, when there is one.
  void PlayEffect(std::string_view effect);
  // True when the level after the current one does not exist because a pack's last set is done.
  bool PackFinished() const;

 private:
  // The scene as the board's input sees it; what only the keys need is looked up for them.
  BoardFacts Facts(bool forKeys = false);
  // Gives the parts their controller and the session they play.
  void Bind();
  // The scene start's parts: the texts of the labels and notes (every note hidden), the level's
  // name above the board, a pack's rules on its first level, and the set's saved game laid on
  // the board (true when it was).
  void ShowTexts();
  void ShowLevelName(const std::string& levelText);
  void ExplainPackOnce();
  bool RestoreSavedGame();
  // Shows the level's score.
  void ShowScore();
  // Shows how many of the board's houses are lit in the top bar.
  void ShowHousesLit();
  // The scene ends: a search still running stops.
  void Destroyed() override;
  // The label of the coins above the board.
  platform::Label* MoneyLabel();
  // True when advertisements can be asked for: the internet is there, or the network needs
  // none (the game's own advertisements).
  bool AdsReachable() const;
  // Closes the panel a tap on the dimming layer closes (GamePanels::ClosePanel); no hint is
  // offered any more.
  void ClosePanel();
};

}  // namespace sparkhollow::game
