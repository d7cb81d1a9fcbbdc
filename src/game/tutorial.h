#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "board/point.h"
#include "platform/engine/engine.h"

namespace sparkhollow::game {

class BoardView;
class LevelSession;

// The guided first level: its steps and their panels, the cells it lifts above the dimming
// layer, and the waits it puts on the board (no turn while a panel explains, the hint offered
// after the third turn). It plays the same level session as the rest of the scene.
class Tutorial {
 public:
  // What the tutorial plays on: the scene's engine (its panels are found by name), the session
  // it reads, the view whose cells it lifts, and the scene's words and sounds.
  struct Scene {
    std::function<platform::Engine&()> engine;  // asked when needed: the scene may not be up yet
    const LevelSession* session = nullptr;
    const BoardView* view = nullptr;
    std::function<std::string(std::string_view)> text;
    std::function<void(std::string_view)> effect;
  };
  void Bind(Scene scene) { scene_ = std::move(scene); }

  // The square of the piece the hint lesson lifts (cell "32").
  static constexpr Point kHintSquare{2, 1};

  int TutStep = 0;     // 1: turn the lifted piece; 2: three more turns; 3: the hint; 4: play on
  int TutCounter = 0;  // the tutorial's turns and hints so far
  // Presses on cells while the hint is due: a fourth opens the offer, however short they were.
  int antiDebilProtectionCounter = 0;

  // True while the scene plays the tutorial.
  bool Running() const;
  // A new scene: no step, nothing counted.
  void Reset() { TutStep = TutCounter = antiDebilProtectionCounter = 0; }
  // The tutorial starts: the centre cell is lifted above the dimmed board, the first piece to turn.
  void Begin();
  // Lifts a cell (by name) above the dimming layer, or puts it back on the board.
  void LiftCell(const char* name, bool up);
  // Moves the tutorial on when a turn has ended.
  void AdvanceTutorialAfterTurn();
  // The first panel's button: on to the second panel.
  void OnStep1();
  // A turn was played.
  void OnTurnPlayed() { ++TutCounter; }
  // A cell was pressed.
  void OnCellPressed() {
    if (TutStep == 2) ++antiDebilProtectionCounter;
  }
  // True when holding a cell may offer its hint now (always past the tutorial).
  bool HoldOffersHint() const;
  // True when the presses counted open the hint offer without a hold.
  bool HoldForced() const { return antiDebilProtectionCounter >= 4; }
  // True when the tutorial's step holds the board still.
  bool BlocksTurn(bool fogShown) const;
  // The tutorial keeps its dimming layer until the player has turned or used the hint.
  bool KeepsFog() const;
  // The hint offer's panel: the tutorial's own (a free hint) while it runs.
  const char* HintPanel() const { return Running() ? "TutTipPanel" : "TipPanel"; }
  // The hint lesson's text: what to do, and why the hint turns the lifted piece as it does.
  std::string HintLesson() const;
  // The hint was used: the lesson is learnt, and the board is free again.
  void OnHintUsed();

 private:
  // Shows or hides a panel of the scene by name.
  void Show(const char* name, bool visible) const;

  Scene scene_;
};

}  // namespace sparkhollow::game
