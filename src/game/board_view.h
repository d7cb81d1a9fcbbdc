#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/grid.h"
#include "board/move.h"
#include "board/node.h"
#include "board/point.h"
#include "game/board_cursor.h"
#include "game/level_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "ui/theme.h"

namespace sparkhollow::game {

class CellEvents;
class Cell;

// The board on screen: the cells cloned under "GameField", their pictures, the lighting the
// power gives them, the turns' animations, the lock, hint and cursor marks. It only reads the
// level session: the angles, the power and the win are the session's, the view draws them.
class BoardView {
 public:
  // A cell's lit state that no lighting gives: its pictures must be set again.
  static constexpr std::uint32_t kNotLit = 0xFFFFFFFFu;

  // The session the view shows; no drawing happens before it is given.
  void Bind(LevelSession& session) { session_ = &session; }

  // The cells of the board by square, registered as they are made.
  Grid<Cell*> GameFieldCells;
  platform::SceneObject* CellTemplate = nullptr;
  // The keyboard's and the gamepad's frame on the board (made at its first move).
  platform::SceneObject* CursorObject = nullptr;
  std::string houseAtlas = "houses";
  bool bUpdateConnected = false;  // draw the lighting on the next frame
  float AnimDuration = 0.2f;      // how long a turn's animation runs

  // Called when a turn's animation has ended and its power is shown.
  std::function<void()> onTurnShown;
  // Called whenever the board's lighting has been drawn anew: after a turn, an undo, a hint, a
  // reshuffle and the first drawing.
  std::function<void()> onPowerShown;

  // The scene's engine the view draws on; no drawing happens before it is given.
  void Attach(platform::Engine& engine) { engine_ = &engine; }

  // Lays out Size x Size cells cloned from the template under "GameField"; their pointer goes
  // to `events`.
  void CreateField(CellEvents& events);
  // Where the cell of a square stands under "GameField".
  platform::Vec3 CellPosition(int row, int column) const;
  // The cell object of a square ("11" is the top left).
  platform::SceneObject* CellObject(int row, int column) const;
  // The cell object of a square the field has made, or null (off the board, no field).
  platform::SceneObject* FieldCell(const Point& pos) const;
  // The "@2x" art for screens of 10 dots per inch or more, "@1x" below.
  bool HighDensity() const;

  // Puts the whole board on screen as the session has it: every piece's picture at its angle,
  // then the lighting.
  void DrawField();
  // Draws the pieces of these squares at their angles at once (a hint, an undo or redo, a
  // reshuffle), ending a turn of theirs still running, then the lighting.
  void DrawSquares(const std::vector<Point>& squares);
  // Refreshes the board's pictures from the session's power flags.
  void UpdateConnected();
  // On the Invisible sets: shows the pieces (and cross channels) that have power, hides the
  // others, and shows the whole board once the level is solved.
  void ShowPoweredPieces();
  // Gives a house sprite the picture, size and scale of the chosen house look.
  void SetHouse(platform::Sprite& sp, bool on);
  // Shows the lock mark of every square as the session has it.
  void ShowLocks();
  // Shows the hint frame of every square the session has opened, hides the others.
  void ShowOpened();
  // Moves the cursor's frame to the cursor's square (made at its first showing).
  void ShowCursor(const BoardCursor& cursor);
  // Every house pulses once: in, and back to its look's size; a board whose turns take no time
  // (the animation switch off) keeps its houses still.
  void PulseHouses();

  // ---- Turns on screen ----------------------------------------------------------------------
  // True when the square's picture can start a turn (no turn of its own still running).
  bool CanAnimateTurn(const Point& pos);
  // Animates the turn the session has just made at pos; its end shows the new power.
  void AnimateTurn(const Point& pos, TurnDirection direction);
  // Ends a turn whose animation still runs, without its end: the caller sets the pictures.
  void CancelTurn(const Point& pos);

 private:
  // One picture of a cell as its element's power shows it: the house and its ports, the
  // station, a lit or dark piece, a cross's two channels.
  void ShowLighting(const Node& element, Cell* cell, platform::SceneObject& item, bool highDensity);
  Cell* CellAt(const Point& pos) const;
  // Turns one stub of a house or station by delta; the last one's end finishes the turn.
  void TurnOut(platform::SceneObject* go, bool last, int delta, const Point& pos);
  // Sets the piece's pictures (or a house's or station's stubs) at its angle outright.
  void SetPictures(const Point& pos);
  // Draws one square's piece from its initial picture at its angle (the lighting follows).
  void DrawSquare(int row, int column);
  // The picture a piece's turn rotates: a cross's own picture, else "Item" (or "house").
  platform::SceneObject* PieceObject(const Point& pos, const Node& node) const;
  // The object's turn tween set up from `from` to `to`, stopped at its start, without handlers.
  platform::RotationTween& TurnTween(platform::SceneObject& object, float from, int to);
  // A turn's animation ended: the pictures stand at the angle and the new power is shown.
  void RotationFinished(const Point& pos);

  LevelSession* session_ = nullptr;
  platform::Engine* engine_ = nullptr;
  // The house look chosen in the shop, read when the field is made.
  std::string house_ = "house0";
  // The palette lit and dark pieces are drawn in, read when the field is made.
  ui::BoardPalette palette_ = ui::BoardPalette::Standard;
  // The picture of a sprite in the board's palette.
  std::string Themed(std::string_view sprite) const { return ui::PaletteSprite(sprite, palette_); }
};

}  // namespace sparkhollow::game
