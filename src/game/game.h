#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/game_board.h"
#include "board/grid.h"
#include "game/board_cursor.h"
#include "game/level_session.h"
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
#include "services/services.h"

namespace sparkhollow::game {

class Cell;

// The controller of the scene "game": plays the level session's board and everything the player
// does on it. The level chosen and its values are the statics of GameBoard, which Game extends;
// the board itself belongs to the session, one per scene.
class Game : public platform::ComponentOf<Game>, public GameBoard, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the outside clients, the run's journey.
  services::Services* services = nullptr;
  // ---- State shared with the cells, the menus and the outside clients --------------------
  static inline Game* Instance = nullptr;
  static inline Grid<Cell*> GameFieldCells;
  static inline bool complete = false;          // the level was solved in this scene
  static inline bool GameOver = false;          // every house is powered
  static inline bool DrawTip = false;           // the next drawing opens the hint cell
  static inline bool load = false;              // the next drawing takes the saved angles
  static inline bool bUpdateConnected = false;  // evaluate the board on the next frame
  static inline bool Clockwise = false;
  static inline float AnimDuration = 0.2f;
  static inline int TutStep = 0;
  static inline int TutCounter = 0;
  static inline int antiDebilProtectionCounter = 0;
  static inline int TipPrice = 5;
  static inline int maxScore = 1000000;
  static inline platform::SceneObject* CellToOpen = nullptr;
  // The live scene's bonus-video button.
  static inline platform::SceneObject* GetRewardButton = nullptr;

  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* MainPanel = nullptr;
  platform::SceneObject* LoadingPanel = nullptr;
  platform::SceneObject* HelpPanel = nullptr;
  platform::SceneObject* Theme1 = nullptr;
  platform::SceneObject* Theme2 = nullptr;
  platform::SceneObject* FogPanel = nullptr;
  platform::SceneObject* CellTemplate = nullptr;
  platform::SceneObject* Step2 = nullptr;
  platform::SceneObject* Step3 = nullptr;
  platform::SceneObject* Step4 = nullptr;
  platform::SceneObject* StepInvis = nullptr;
  platform::SceneObject* StepGreedy = nullptr;
  platform::SceneObject* _GetRewardButton = nullptr;
  platform::SceneObject* RateApp = nullptr;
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
  platform::Label* rateHeader = nullptr;
  platform::Label* rateNotNow = nullptr;
  platform::Label* rateDo = nullptr;
  platform::Label* lvlLabel = nullptr;
  platform::Label* diffLabel = nullptr;
  platform::Label* help1 = nullptr;
  platform::Label* help2 = nullptr;
  platform::Label* help3 = nullptr;
  // Sprites tinted with the colour of the chosen theme.
  std::vector<platform::Sprite*> ThemeBgs;
  std::string houseAtlas = "houses";
  std::array<int, 4> Angles{0, 90, 180, 270};
  bool bReshuffle = false;
  // A hint offer is open and its confirm has not been used.
  bool hintOffered = false;
  bool bAnimateCoins = false;
  // The level being played: its board, history and locks.
  LevelSession session;
  // The keyboard's and the gamepad's square, and its frame on the board (made at its first move).
  BoardCursor cursor;
  platform::SceneObject* CursorObject = nullptr;
  float animateCoinsStep = 0.1f;
  float animateCoinsGoal = 0;
  float animateCoinsTime = 0;

  // Puts back the statics that belong to one run of the app, as at its start (for tests).
  static void ResetStatics();

  // The scene starts: the level of LevelString is read, laid out, restored or scrambled, drawn
  // and evaluated.
  void Start() override;
  // Evaluates the board on the frame after a turn ended.
  void Update(float dt) override;
  // Lays out Size x Size cells cloned from the template under "GameField".
  void CreateField();
  // Where the cell of a square stands under "GameField".
  static platform::Vec3 CellPosition(int row, int column);
  // Reads the level file into the board and fills the level labels; false when the scene start
  // must end because another load was asked for (a missing or malformed file).
  bool FillField();
  // The tall-screen adjustment of every screen.
  void SetResolution();
  // Shows the chosen colour theme: its decorations, its tint and the board's frame.
  void SetTheme();

  // ---- The board on screen ----------------------------------------------------------------
  // Refreshes the board's pictures from the power flags and tests for completion.
  static void UpdateConnected();
  // On the Invisible sets: shows the pieces (and cross channels) that have power, hides the
  // others, and shows the whole board once the level is solved.
  static void ShowPoweredPieces();
  // Gives a house sprite the picture, size and scale of the chosen house look.
  static void SetHouse(platform::Sprite& sp, bool on);
  // The element at p on the live scene's board, or null (no scene, off the board, empty square).
  static Node* ElementAt(const Point& p);
  // True when every house is powered; stores the answer in GameOver.
  static bool IsGameOver();
  // The cell object of a square ("11" is the top left).
  static platform::SceneObject* CellObject(int row, int column);
  // Puts the board on screen: pictures, angles (scrambled, restored or hinted), outs, a power
  // pass and the final pictures.
  void DrawField();
  // Every house is powered: stores the score, the coins and the set's progress, moves on to the
  // next level (or set), reports the score and the achievements, and shows the completion panel.
  virtual void OnLvlComplete();
  // After a solved level: paces the interstitials and shows the promotion banner.
  void OnCompleteFinished();
  // Starts the money label's count-up by `count` coins.
  void AnimateCoins(int count);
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
  void OnStep1();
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
  // Reads the set's game in progress back onto the board; false when it does not fit the board.
  bool LoadSave(std::string* error);
  // The clockwise button: switches the turn direction.
  void OnClockwise();

  // ---- Turns, their history and locked pieces ----------------------------------------------
  // The rules' part of a turn the cell has started: the session turns the piece and takes the
  // turn's points, the turn is counted for the achievements, and the game is saved.
  void PlayTurn(const Point& pos, TurnDirection direction);
  // Turns the piece at pos `direction` as a tap on its cell would (with its animation); false
  // when the cell takes no input now.
  bool TurnAt(const Point& pos, TurnDirection direction);
  // Puts the piece of the last turn back where it stood; its points stay spent. False when
  // there is nothing to undo, the piece is locked, or the board takes no turns now.
  bool Undo();
  // Makes the last undone turn again at no cost; false when there is nothing to redo.
  bool Redo();
  // Locks a piece the player is sure of, or frees it again; false on an empty, opened or off-board
  // square, and outside play (the tutorial, a solved level, a panel over the board).
  bool ToggleLock(const Point& pos);
  // The undo button.
  void OnUndo();
  // Moves the board cursor by whole squares (it stops at the edges) and shows it.
  void MoveCursor(int rows, int columns);
  // Turns the piece under the cursor the chosen way, or against it; false when it does not turn.
  bool TurnAtCursor(bool againstChosen);
  // Locks or frees the piece under the cursor.
  bool ToggleLockAtCursor();
  // Offers the hint for the piece under the cursor, as a held cell does; false when it offers none.
  bool OfferHintAtCursor();
  // The keyboard and gamepad on the board: Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes; the
  // arrows (and W A S D) move the cursor; Space or Enter turns its piece (Shift: the other way);
  // L locks it; H offers its hint. An open dialog, or a bottom-bar button the focus ring shows,
  // leaves the keys to the focus.
  bool OnKey(const platform::KeyEvent& key) override;

  void Remap(const platform::ObjectRemap& remap) override;
  // The scene ends: the statics no longer name this controller or its objects.
  void Destroyed() override;

  // The "@2x" art for screens of 10 dots per inch or more, "@1x" below.
  static bool HighDensity();
  // Plays a sound effect on the sound object, when there is one.
  static void PlayEffect(std::string_view effect);
  // Writes the set's game in progress (unless the level is already solved).
  static void SaveGame();
  // The tutorial lifts a cell (by name) above the dimming layer, or puts it back on the board.
  void LiftCell(const char* name, bool up);
  // Moves the tutorial on when a turn has ended.
  void AdvanceTutorialAfterTurn();
  // The text of a key in the player's language.
  std::string Text(std::string_view key) const;
  // True when the level after the current one does not exist because a pack's last set is done.
  bool PackFinished() const;

 private:
  // True while the board takes turns, undos and locks: a level past the tutorial, not solved,
  // with no panel over it.
  bool BoardInPlay() const;
  // An undone or redone turn on screen: the piece at its angle, the new power, the save.
  void ShowHistoryStep(const Point& square);
  // Shows the lock mark of every square as the session has it.
  void ShowLocks();
  // Drops the set's game in progress with its history and locks.
  static void DeleteSave(platform::PreferenceStore& store, const std::string& set);
  // Loads a scene behind the loading cover (or logs that there is no such scene and stays).
  void LoadBehindCover(const std::string& scene);
  // Closes the first open panel of the help panel, the rating prompt, the tutorial's first panel
  // and the set-help panels; false when none of them was open.
  bool CloseInfoPanel();
  // Closes the first open panel of those above, else (outside the tutorial's waits) the open
  // hint offer or earn-coins panel and the dimming layer.
  void ClosePanel();
};

}  // namespace sparkhollow::game
