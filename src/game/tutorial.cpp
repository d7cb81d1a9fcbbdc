#include "game/tutorial.h"

#include "game/buttons.h"
#include "game/game.h"
#include "game/hint_marks.h"
#include "platform/engine/engine.h"
#include "ui/widgets.h"

namespace sparkhollow::game {

using platform::SceneObject;

bool Tutorial::Running() const { return !game_->session.level.Tutorialed; }

void Tutorial::Begin() {
  // The tutorial lifts the centre cell above the dimmed board: the first piece to turn.
  LiftCell("33", true);
  if (game_->FogPanel != nullptr) game_->FogPanel->Show();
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
  platform::Engine& engine = game_->GetEngine();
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
    cell->localPosition = game_->view.CellPosition(buttons->pos.X, buttons->pos.Y);
  if (game_->view.CellTemplate != nullptr) cell->localScale = game_->view.CellTemplate->localScale;
}

void Tutorial::AdvanceTutorialAfterTurn() {
  if (!Running()) return;
  platform::Engine& engine = game_->GetEngine();
  SceneObject* fog = game_->FogPanel;
  const auto show = [&](const char* name, bool visible) {
    if (SceneObject* object = engine.Find(name)) object->SetActive(visible);
  };
  if (TutStep == 1) {
    LiftCell("33", false);
    if (fog != nullptr) fog->Hide();
    show("Step2", false);
    TutStep = 2;
  } else if (TutStep == 2 && TutCounter == 3) {
    LiftCell("32", true);
    if (fog != nullptr) fog->Show();
    ui::SetLabel(engine, "Step3Label", HintLesson());
    show("Step3", true);
  } else if (TutStep == 3) {
    LiftCell("32", false);
    if (fog != nullptr) fog->Hide();
    TutStep = 4;
  }
}

std::string Tutorial::HintLesson() const {
  // The lesson says what to do, then why the lifted piece's hint will turn it the way it does.
  const HintExplanation why =
      ExplainHint(game_->session.board, game_->session.level.Diff, {}, kHintSquare);
  return game_->Text("tutHintHold") + " " +
         HintWords(why, [this](std::string_view key) { return game_->Text(key); });
}

void Tutorial::OnStep1() {
  game_->PlayEffect("button");
  if (SceneObject* step1 = game_->GetEngine().Find("Step1")) step1->Hide();
  if (game_->Step2 != nullptr) game_->Step2->Show();
}

void Tutorial::OnHintUsed() {
  ++TutStep;
  ++TutCounter;
  if (SceneObject* step3 = game_->GetEngine().Find("Step3")) step3->Hide();
  // The lesson is learnt: the opened piece goes back into the board and the board is free, so
  // the next tap turns a piece instead of closing a dimming layer with nothing on it.
  LiftCell("32", false);
  if (game_->FogPanel != nullptr) game_->FogPanel->Hide();
}

}  // namespace sparkhollow::game
