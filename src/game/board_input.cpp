#include "game/board_input.h"

#include "game/buttons.h"
#include "game/game.h"
#include "game/hint_marks.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/engine.h"
#include "platform/engine/keyboard_focus.h"

namespace sparkhollow::game {
namespace {

// What a click on a cell does, by its button and modifiers.
enum class CellClick { Turn, TurnOtherWay, Lock };

CellClick ClickOf(const platform::PointerInfo& pointer) {
  if (pointer.button == platform::PointerButton::Middle) return CellClick::Lock;
  if (platform::Has(pointer.modifiers, platform::Modifiers::Ctrl)) return CellClick::Lock;
  if (pointer.button == platform::PointerButton::Right) return CellClick::TurnOtherWay;
  return CellClick::Turn;
}

}  // namespace

void BoardInput::Start(int size, bool clockwise) {
  Clockwise = clockwise;
  CellToOpen = nullptr;  // the last scene's cells are gone
  cursor.Reset(size);
}

TurnDirection BoardInput::Chosen(bool againstChosen) const {
  return Clockwise != againstChosen ? TurnDirection::Clockwise : TurnDirection::CounterClockwise;
}

// ---- The pointer on a cell ------------------------------------------------------------------

void BoardInput::OnCellPress(Buttons& cell, const platform::PointerInfo& pointer) {
  if (ClickOf(pointer) != CellClick::Turn) return;
  const LevelSession& session = game_->session;
  // A locked piece is one the player is sure of: it offers no hint either.
  if (session.IsOpened(cell.pos) || session.board.ElementAt(cell.pos) == nullptr ||
      session.complete || session.IsLocked(cell.pos))
    return;
  cell.timer = 0;
  cell.hold = true;
  game_->tutorial.OnCellPressed();
  CellToOpen = &cell.Object();
}

void BoardInput::OnCellHold(Buttons& cell, float dt) {
  Tutorial& tutorial = game_->tutorial;
  if (!tutorial.HoldOffersHint()) return;
  if (cell.hold) cell.timer += dt;
  if (cell.timer > 0.5f || tutorial.HoldForced()) {
    tutorial.antiDebilProtectionCounter = 0;
    game_->OfferHint();
    cell.timer = 0;
    cell.hold = false;
  }
}

void BoardInput::OnCellTap(Buttons& cell, const platform::PointerInfo& pointer) {
  // A tap on the board takes a hint's explanation away, whatever it does to the piece.
  ClearHintExplanation(*game_);
  switch (ClickOf(pointer)) {
    case CellClick::Turn:
      TurnChosenWay(cell, false);
      break;
    case CellClick::TurnOtherWay:
      TurnChosenWay(cell, true);
      break;
    case CellClick::Lock:
      cell.hold = false;
      ToggleLock(cell.pos);
      break;
  }
}

void BoardInput::TurnChosenWay(Buttons& cell, bool againstChosen) {
  cell.hold = false;
  TurnAt(cell.pos, Chosen(againstChosen));
}

// ---- Commands -------------------------------------------------------------------------------

bool BoardInput::TurnAt(const Point& pos, TurnDirection direction) {
  LevelSession& session = game_->session;
  BoardView& view = game_->view;
  const bool fogShown = game_->FogPanel != nullptr && game_->FogPanel->ActiveInHierarchy();
  const bool tutorialed = session.level.Tutorialed;
  if (session.IsOpened(pos) || session.board.ElementAt(pos) == nullptr ||
      view.FieldCell(pos) == nullptr || (fogShown && tutorialed) ||
      game_->tutorial.BlocksTurn(fogShown) || session.GameOver || session.complete ||
      session.IsLocked(pos)) {
    return false;
  }
  if (!view.CanAnimateTurn(pos)) return false;
  if (!game_->PlayMove(SessionMove::Turn(pos, direction)).applied) return false;
  game_->PlayEffect("turn");
  view.AnimateTurn(pos, direction);
  return true;
}

bool BoardInput::BoardInPlay() const {
  const bool fogShown = game_->FogPanel != nullptr && game_->FogPanel->ActiveInHierarchy();
  const LevelSession& session = game_->session;
  return session.level.Tutorialed && !session.complete && !session.GameOver && !fogShown;
}

bool BoardInput::Undo() {
  if (!BoardInPlay() || !game_->session.CanUndo()) return false;
  return PlayHistoryStep(SessionMove::Undo());
}

bool BoardInput::Redo() {
  if (!BoardInPlay() || !game_->session.CanRedo()) return false;
  return PlayHistoryStep(SessionMove::Redo());
}

bool BoardInput::PlayHistoryStep(const SessionMove& move) {
  const MoveResult result = game_->PlayMove(move);
  if (!result.applied) return false;
  game_->PlayEffect(result.anglesChanged ? "turn" : "button");
  return true;
}

bool BoardInput::ToggleLock(const Point& pos) {
  LevelSession& session = game_->session;
  if (session.board.ElementAt(pos) == nullptr || game_->view.FieldCell(pos) == nullptr ||
      session.IsOpened(pos) || !BoardInPlay())
    return false;
  if (!game_->PlayMove(SessionMove::Lock(pos)).applied) return false;
  game_->PlayEffect("button");
  return true;
}

void BoardInput::MoveCursor(int rows, int columns) {
  cursor.Move(rows, columns);
  game_->view.ShowCursor(cursor);
}

bool BoardInput::TurnAtCursor(bool againstChosen) {
  return TurnAt(cursor.Square(), Chosen(againstChosen));
}

bool BoardInput::ToggleLockAtCursor() { return ToggleLock(cursor.Square()); }

bool BoardInput::OfferHintAtCursor() {
  const Point square = cursor.Square();
  const LevelSession& session = game_->session;
  platform::SceneObject* cell =
      session.board.ElementAt(square) != nullptr ? game_->view.FieldCell(square) : nullptr;
  if (cell == nullptr || session.IsOpened(square) || session.IsLocked(square) || !BoardInPlay())
    return false;
  CellToOpen = cell;
  game_->OfferHint();
  return true;
}

bool BoardInput::OnKey(const platform::KeyEvent& key) {
  using platform::Key;
  platform::Engine& engine = game_->GetEngine();
  if (key.Ctrl()) {
    if (key.key == Key::Z && !key.Shift()) return Undo() || true;
    if (key.key == Key::Y || (key.key == Key::Z && key.Shift())) return Redo() || true;
    return false;
  }
  // A dialog keeps the keys for its own buttons.
  if (platform::TopmostOpen(engine.CurrentScene()) != nullptr ||
      (game_->FogPanel != nullptr && game_->FogPanel->ActiveInHierarchy()))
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

}  // namespace sparkhollow::game
