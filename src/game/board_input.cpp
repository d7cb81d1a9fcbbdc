/*
 * Turns presses, holds, taps and keys on the board into lists of commands, and leaves the session
 * itself unchanged. A press arms the cell's hold timer, holding on long enough asks for a hint,
 * and a tap ends the hold and turns or locks the piece. Keys go through the same turn and lock
 * checks, using the cursor's square. An empty list means there is nothing to do, while no value
 * from OnKey means the key was not taken here. CellToOpen outlives the call that sets it, so Start
 * has to run for each new scene.
 */
#include "game/board_input.h"

#include "game/board_view.h"
#include "game/buttons.h"
#include "game/tutorial.h"

namespace sparkhollow::game {
namespace {

// What a click on a cell does, by its button and modifiers.
enum class CellClick { Turn, TurnOtherWay, Lock };

// The order settles mixed clicks: the middle button locks whatever the modifiers, and Ctrl is
// tested before the right button, so Ctrl with a right click locks instead of turning.
CellClick ClickOf(const platform::PointerInfo& pointer) {
  if (pointer.button == platform::PointerButton::Middle) return CellClick::Lock;
  if (platform::Has(pointer.modifiers, platform::Modifiers::Ctrl)) return CellClick::Lock;
  if (pointer.button == platform::PointerButton::Right) return CellClick::TurnOtherWay;
  return CellClick::Turn;
}

BoardCommands Play(const SessionMove& move) { return {{BoardCommand::Kind::Play, move}}; }

BoardCommands Just(BoardCommand::Kind kind) { return {{kind}}; }

void Append(BoardCommands& to, const BoardCommands& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

void BoardInput::Start(int size, bool clockwise) {
  Clockwise = clockwise;
  CellToOpen = nullptr;  // the last scene's cells are gone
  cursor.Reset(size);
}

// The comparison works as an exclusive or: with Clockwise true, againstChosen true gives
// counter-clockwise; with Clockwise false, it gives clockwise.
TurnDirection BoardInput::Chosen(bool againstChosen) const {
  return Clockwise != againstChosen ? TurnDirection::Clockwise : TurnDirection::CounterClockwise;
}

// ---- The pointer on a cell ------------------------------------------------------------------

BoardCommands BoardInput::OnCellPress(Buttons& cell, const platform::PointerInfo& pointer,
                                      const BoardFacts& facts) {
  // Clicks that lock or turn the other way never arm the hold, so they cannot grow into a hint.
  if (ClickOf(pointer) != CellClick::Turn) return {};
  const LevelSession& session = facts.session;
  // A locked piece is one the player is sure of: it offers no hint either.
  if (session.IsOpened(cell.pos) || session.board.ElementAt(cell.pos) == nullptr ||
      session.complete || session.IsLocked(cell.pos))
    return {};
  cell.timer = 0;
  cell.hold = true;
  CellToOpen = &cell.Object();
  return Just(BoardCommand::Kind::PressedCell);
}

BoardCommands BoardInput::OnCellHold(Buttons& cell, float dt, const BoardFacts& facts) {
  const Tutorial& tutorial = facts.tutorial;
  if (!tutorial.HoldOffersHint()) return {};
  // Time gathers only while the hold is armed: with steps of 0.2 the third call reaches 0.6 and
  // passes the limit. Disarming afterwards keeps one press from offering again, and HoldForced
  // skips the wait altogether.
  if (cell.hold) cell.timer += dt;
  if (cell.timer <= 0.5f && !tutorial.HoldForced()) return {};
  cell.timer = 0;
  cell.hold = false;
  return {{BoardCommand::Kind::HeldForHint}, {BoardCommand::Kind::OfferHint}};
}

BoardCommands BoardInput::OnCellTap(Buttons& cell, const platform::PointerInfo& pointer,
                                    const BoardFacts& facts) {
  // A tap on the board takes a hint's explanation away, whatever it does to the piece.
  BoardCommands commands = Just(BoardCommand::Kind::ClearHintWords);
  switch (ClickOf(pointer)) {
    case CellClick::Turn:
      Append(commands, TurnChosenWay(cell, false, facts));
      break;
    case CellClick::TurnOtherWay:
      Append(commands, TurnChosenWay(cell, true, facts));
      break;
    case CellClick::Lock:
      // The turning cases clear this flag in TurnChosenWay; locking does not pass through there.
      cell.hold = false;
      Append(commands, ToggleLock(cell.pos, facts));
      break;
  }
  return commands;
}

BoardCommands BoardInput::TurnChosenWay(Buttons& cell, bool againstChosen,
                                        const BoardFacts& facts) {
  cell.hold = false;
  return TurnAt(cell.pos, Chosen(againstChosen), facts);
}

// ---- Commands -------------------------------------------------------------------------------

BoardCommands BoardInput::TurnAt(const Point& pos, TurnDirection direction,
                                 const BoardFacts& facts) const {
  const LevelSession& session = facts.session;
  // Fog alone stops a turn only when the level is Tutorialed; otherwise BlocksTurn decides, so a
  // tutorial can let a piece turn under the fog.
  if (session.IsOpened(pos) || session.board.ElementAt(pos) == nullptr ||
      facts.view.FieldCell(pos) == nullptr || (facts.fogShown && session.level.Tutorialed) ||
      facts.tutorial.BlocksTurn(facts.fogShown) || session.GameOver || session.complete ||
      session.IsLocked(pos)) {
    return {};
  }
  return Play(SessionMove::Turn(pos, direction));
}

// Stricter than the test in TurnAt: while Tutorialed is false, undo, redo, locking and the
// cursor's hint are all refused, though turns may still go through.
bool BoardInput::BoardInPlay(const BoardFacts& facts) {
  const LevelSession& session = facts.session;
  return session.level.Tutorialed && !session.complete && !session.GameOver && !facts.fogShown;
}

BoardCommands BoardInput::Undo(const BoardFacts& facts) const {
  if (!BoardInPlay(facts) || !facts.session.CanUndo()) return {};
  return Play(SessionMove::Undo());
}

BoardCommands BoardInput::Redo(const BoardFacts& facts) const {
  if (!BoardInPlay(facts) || !facts.session.CanRedo()) return {};
  return Play(SessionMove::Redo());
}

// IsLocked is not tested here, unlike in TurnAt, so the same Lock move is sent for a piece that is
// already locked.
BoardCommands BoardInput::ToggleLock(const Point& pos, const BoardFacts& facts) const {
  const LevelSession& session = facts.session;
  if (session.board.ElementAt(pos) == nullptr || facts.view.FieldCell(pos) == nullptr ||
      session.IsOpened(pos) || !BoardInPlay(facts))
    return {};
  return Play(SessionMove::Lock(pos));
}

// The command is sent even when the square stays the same, at an edge or for a move of 0, 0, which
// OnKey uses just to reveal the cursor.
BoardCommands BoardInput::MoveCursor(int rows, int columns) {
  cursor.Move(rows, columns);
  return Just(BoardCommand::Kind::ShowCursor);
}

BoardCommands BoardInput::OfferHintAtCursor(const BoardFacts& facts) {
  const Point square = cursor.Square();
  const LevelSession& session = facts.session;
  platform::SceneObject* cell =
      session.board.ElementAt(square) != nullptr ? facts.view.FieldCell(square) : nullptr;
  if (cell == nullptr || session.IsOpened(square) || session.IsLocked(square) ||
      !BoardInPlay(facts))
    return {};
  // Set only after every check has passed, so a refused request leaves the earlier cell in place.
  CellToOpen = cell;
  return Just(BoardCommand::Kind::OfferHint);
}

std::optional<BoardCommands> BoardInput::OnKey(const platform::KeyEvent& key,
                                               const BoardFacts& facts) {
  using platform::Key;
  // Ctrl combinations end in this block, so Ctrl+D or Ctrl+L never reaches the cursor keys below.
  // A refused undo still returns an empty list, which counts as a key taken.
  if (key.Ctrl()) {
    if (key.key == Key::Z && !key.Shift()) return Undo(facts);
    if (key.key == Key::Y || (key.key == Key::Z && key.Shift())) return Redo(facts);
    return std::nullopt;
  }
  // A dialog keeps the keys for its own buttons.
  if (facts.dialogOpen || facts.fogShown) return std::nullopt;
  // Moving the cursor also hides the focus ring, since Space and Enter are left to the buttons for
  // as long as the ring is shown.
  const auto moved = [this](int rows, int columns) {
    BoardCommands commands = Just(BoardCommand::Kind::HideFocusRing);
    Append(commands, MoveCursor(rows, columns));
    return commands;
  };
  switch (key.key) {
    case Key::Up:
    case Key::W:
      return moved(-1, 0);
    case Key::Down:
    case Key::S:
      return moved(1, 0);
    case Key::Left:
    case Key::A:
      return moved(0, -1);
    case Key::Right:
    case Key::D:
      return moved(0, 1);
    case Key::Space:
    case Key::Enter:
      // With the ring on a bottom-bar button (after Tab), the key presses that button.
      if (facts.focusRingShown) return std::nullopt;
      // The first press only shows the cursor; otherwise it would turn a piece on a square the
      // player has not yet seen marked.
      if (!cursor.Shown()) return MoveCursor(0, 0);
      return TurnAt(cursor.Square(), Chosen(key.Shift()), facts);
    case Key::L:
      return ToggleLock(cursor.Square(), facts);
    case Key::H:
      return OfferHintAtCursor(facts);
    default:
      return std::nullopt;
  }
}

}  // namespace sparkhollow::game
