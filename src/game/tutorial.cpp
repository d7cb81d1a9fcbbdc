#include "game/tutorial.h"

#include "game/board_view.h"
#include "game/buttons.h"
#include "game/hint_marks.h"
#include "game/level_session.h"
#include "platform/engine/engine.h"
#include "ui/widgets.h"

namespace sparkhollow::game {

using platform::SceneObject;

bool Tutorial::Running() const { return !scene_.session->level.Tutorialed; }

void Tutorial::Show(const char* name, bool visible) const {
  ui::ShowObject(scene_.engine(), name, visible);
}

void Tutorial::Begin() {
  // The tutorial lifts the centre cell above the dimmed board: the first piece to turn.
  LiftCell("33", true);
  Show("FogPanel", true);
  TutStep = 1;
}

bool Tutorial::HoldOffersHint() const {
  return !Running() || (TutStep == 2 && TutCounter > 2) || TutStep > 2;
}

bool Tutorial::BlocksTurn(bool fogShown) const {
  return TutCounter == 3 || (Running() && fogShown && TutStep >= 3);
}

bool Tutorial::KeepsFog() const {
  return Running() && (TutStep == 1 || (TutStep == 2 && TutCounter == 3));
}

void Tutorial::LiftCell(const char* name, bool up) {
  platform::Engine& engine = scene_.engine();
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
  const BoardView& view = *scene_.view;
  if (const auto* buttons = cell->Get<Buttons>())
    cell->localPosition = view.CellPosition(buttons->pos.X, buttons->pos.Y);
  if (view.CellTemplate != nullptr) cell->localScale = view.CellTemplate->localScale;
}

void Tutorial::AdvanceTutorialAfterTurn() {
  if (!Running()) return;
  if (TutStep == 1) {
    LiftCell("33", false);
    Show("FogPanel", false);
    Show("Step2", false);
    TutStep = 2;
  } else if (TutStep == 2 && TutCounter == 3) {
    LiftCell("32", true);
    Show("FogPanel", true);
    ui::SetLabel(scene_.engine(), "Step3Label", HintLesson());
    Show("Step3", true);
  } else if (TutStep == 3) {
    LiftCell("32", false);
    Show("FogPanel", false);
    TutStep = 4;
  }
}

std::string Tutorial::HintLesson() const {
  // The lesson says what to do, then why the lifted piece's hint will turn it the way it does.
  const LevelSession& session = *scene_.session;
  const HintExplanation why = ExplainHint(session.board, session.level.Diff, {}, kHintSquare);
  return scene_.text("tutHintHold") + " " + HintWords(why, scene_.text);
}

void Tutorial::OnStep1() {
  scene_.effect("button");
  Show("Step1", false);
  Show("Step2", true);
}

void Tutorial::OnHintUsed() {
  ++TutStep;
  ++TutCounter;
  Show("Step3", false);
  // The lesson is learnt: the opened piece goes back into the board and the board is free, so
  // the next tap turns a piece instead of closing a dimming layer with nothing on it.
  LiftCell("32", false);
  Show("FogPanel", false);
}

}  // namespace sparkhollow::game
