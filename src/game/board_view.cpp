/*
 * Draws a level session's board as cloned cell objects and keeps their pictures, marks and turn
 * animations in step with it. Bind must come before CreateField, which reads the session without a
 * null check, and CreateField before DrawField, which looks up the cells it made. Drawing a square
 * sets a start picture and the angle; UpdateConnected then picks the final picture from the power
 * flags and skips cells whose packed lit state has not changed. An animated turn starts after the
 * session has made it; its end snaps the pictures to the node's angle and raises bUpdateConnected,
 * so the lighting follows later.
 */
#include "game/board_view.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "board/level_id.h"
#include "game/buttons.h"
#include "game/cell.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;
using platform::Sprite;

// The scale is written last and replaces the object's whole local scale, so the value passed in is
// what stands, whatever the sprite showed before.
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

// Houses and sources are turned through their four stubs while the middle picture stays upright,
// and the Invisible sets do not hide them.
bool IsStation(const Node& node) {
  return node.Type == NodeType::Host || node.Type == NodeType::Source;
}

// What the lighting shows of a node, packed: its type, its power, a house's four ports, a
// cross's two channels and the art's density.
std::uint32_t LitState(const Node& e, bool highDensity) {
  const bool channel1 =
      e.Type == NodeType::Cross && e.AngleNode1() != nullptr && e.AngleNode1()->IsOn;
  const bool channel2 =
      e.Type == NodeType::Cross && e.AngleNode2() != nullptr && e.AngleNode2()->IsOn;
  const bool host = e.Type == NodeType::Host;
  const bool flags[] = {e.IsOn,          highDensity,     channel1,        channel2,
                        host && e.IsOn1, host && e.IsOn2, host && e.IsOn3, host && e.IsOn4};
  // The type sits above eight flag bits, the first flag highest. A lit house at high density with
  // ports 1 and 3 on has 128 + 64 + 8 + 2 = 202 in its low byte. The angle is left out because
  // lighting does not depend on it. The house look and palette are left out too, so code that
  // changes them on a standing board must also reset each cell's lit to kNotLit.
  std::uint32_t state = static_cast<std::uint32_t>(e.Type);
  for (bool flag : flags) state = state << 1 | (flag ? 1u : 0u);
  return state;
}

}  // namespace

// ---- The field ------------------------------------------------------------------------------

bool BoardView::HighDensity() const { return engine_ == nullptr || engine_->Dpi() >= 10; }

SceneObject* BoardView::CellObject(int row, int column) const {
  // The name is the row and column counted from 1, so row 2, column 4 is "35". This stays unique
  // up to size 9; with more, row 0, column 10 and row 10, column 0 would both be "111".
  return engine_ != nullptr ? engine_->Find(std::to_string(row + 1) + std::to_string(column + 1))
                            : nullptr;
}

SceneObject* BoardView::FieldCell(const Point& pos) const {
  Cell* cell = CellAt(pos);
  return cell != nullptr ? &cell->Object() : nullptr;
}

Cell* BoardView::CellAt(const Point& pos) const {
  // The bounds are checked before the grid is read, so callers may pass a square off the board and
  // get null.
  return GameFieldCells.Contains(pos.X, pos.Y) ? GameFieldCells[pos] : nullptr;
}

platform::Vec3 BoardView::CellPosition(int row, int column) const {
  // Half the board's width, which centres the cells on x = 0 and y = 20. On size 5, h is 76: the
  // top left cell stands at (-76, 96), the middle one at (0, 20) and the bottom right one at (76,
  // -56).
  const float h = 19.0f * static_cast<float>(session_->level.Size - 1);
  return {38.0f * static_cast<float>(column) - h, h - 38.0f * static_cast<float>(row) + 20, 0};
}

void BoardView::CreateField(CellEvents& events) {
  const int size = session_->level.Size;
  GameFieldCells.Reset(size);
  // The old frame is forgotten, so the next ShowCursor makes a new one after the new cells and it
  // is again the field's last child.
  CursorObject = nullptr;
  if (engine_ != nullptr) {
    house_ = state::Get(engine_->Store(), state::Keys::CurrentHouse, engine_->GetLog());
    palette_ = ui::StoredPalette(engine_->Store(), engine_->GetLog());
  }
  SceneObject* field = engine_ != nullptr ? engine_->Find("GameField") : nullptr;
  // Without a field or a template no cells are made, but the grid already has the new size and the
  // look and palette are already read.
  if (field == nullptr || CellTemplate == nullptr) return;
  // The bottom row is made first: on size 5 the children run from "51" to "55", then "41", and end
  // with "15". CellObject finds them by these same names.
  for (int r = size - 1; r >= 0; --r) {
    for (int c = 0; c < size; ++c) {
      SceneObject& cell =
          CellTemplate->Clone(*field, std::to_string(r + 1) + std::to_string(c + 1));
      cell.Show();
      cell.localPosition = CellPosition(r, c);
      cell.localScale = CellTemplate->localScale;
      if (auto* buttons = cell.Get<Buttons>()) {
        buttons->pos = Point(r, c);
        // The cell keeps a bare pointer, so the events object must outlive the cells.
        buttons->events = &events;
      }
      // Registered as it is made, so the first lighting of every cell sees the whole board.
      Cell* view = cell.Get<Cell>();
      if (view != nullptr) view->board = this;
      GameFieldCells(r, c) = view;
    }
  }
  // Cells are 38 apart, so these scales keep every listed board about equally wide: 5 x 38 x 2.03
  // is about 386, 7 gives 391, 9 gives 390 and 4 gives 383. Another size keeps the field's present
  // scale and position.
  switch (size) {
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

// ---- Lighting -------------------------------------------------------------------------------

void BoardView::SetHouse(Sprite& sp, bool on) {
  const std::string& house = house_;
  if (house == "house0" || house.empty()) {
    SetSprite(sp, "board", Themed(on ? "5x5_building@2x" : "5x5_building_light@2x"), 0.48f);
    return;
  }
  // The part after a leading "house" names the picture and chooses the scale: "house6" gives "6",
  // so the sprite is "h6" or "h6_on" at 0.5. Text that is not a number counts as look 0 and gets
  // 0.55, as does a look without a scale of its own.
  const std::string number = house.substr(house.rfind("house") == 0 ? 5 : 0);
  const int look = ParseDecimal(number).value_or(0);
  float scale = 0.55f;
  if (look == 1) scale = 0.52f;
  if (look == 2 || look == 4 || look == 5 || look == 7) scale = 0.6f;
  if (look == 6 || look == 8) scale = 0.5f;
  SetSprite(sp, houseAtlas, Themed("h" + number + (on ? "_on" : "")), scale);
  // The position is set outright, not added to, so lighting the same house again does not shift it
  // further.
  if (look == 6) sp.Object().localPosition = {5, 0, 0};
}

void BoardView::UpdateConnected() {
  // A solved level keeps the pictures it has, and onPowerShown is not called. Showing hidden
  // pieces at the end therefore needs a direct call to ShowPoweredPieces.
  if (session_->complete || engine_ == nullptr) return;
  const Board& board = session_->board;
  const int size = session_->level.Size;
  const bool highDensity = HighDensity();
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const Node* e = board.At(r, c);
      if (e == nullptr) continue;
      // The field's own cell when it registered one, else the object by its square's name.
      Cell* view = CellAt(Point(r, c));
      SceneObject* cellObject = view != nullptr ? &view->Object() : CellObject(r, c);
      if (cellObject == nullptr) continue;
      if (view == nullptr) view = cellObject->Get<Cell>();
      // Everything the pictures below depend on; a cell that would show what it shows is skipped.
      const std::uint32_t lit = LitState(*e, highDensity);
      // The check spares the search for pictures and the sprite writes on cells whose power did
      // not change. DrawSquare sets lit to kNotLit to get past it.
      if (view != nullptr && view->lit == lit) continue;
      // The view keeps the sprite of its cell's one piece picture "Item"; a cell without one is
      // searched for its pictures.
      SceneObject* kept =
          view != nullptr && view->sprite != nullptr && view->sprite->Object().Name() == "Item"
              ? &view->sprite->Object()
              : nullptr;
      // The span below owns nothing: it looks either at this list or at the single pointer kept,
      // so both must live until the loop over the items ends.
      std::vector<SceneObject*> searched;
      if (kept == nullptr) searched = cellObject->FindAll("Item");
      const std::span<SceneObject* const> items =
          kept != nullptr ? std::span<SceneObject* const>(&kept, 1) : std::span(searched);
      for (SceneObject* item : items) ShowLighting(*e, view, *item, highDensity);
      if (view != nullptr) view->lit = lit;
    }
  }
  // This runs over the whole board, skipped cells included, and onPowerShown is called even when
  // no picture changed.
  ShowPoweredPieces();
  if (onPowerShown) onPowerShown();
}

void BoardView::ShowLighting(const Node& e, Cell* view, SceneObject& item, bool highDensity) {
  Sprite* sprite = item.Get<Sprite>();
  if (sprite == nullptr) return;
  const auto pieceName = [this, highDensity](NodeType type, bool on) {
    // [piece][lit][density]
    static constexpr const char* kNames[3][2][2] = {
        {{"5x5_line@1x", "5x5_line@2x"}, {"5x5_line_light@1x", "5x5_line_light@2x"}},
        {{"5x5_angle@1x", "5x5_angle@2x"}, {"5x5_angle_light@1x", "5x5_angle_light@2x"}},
        {{"5x5_triple@1x", "5x5_triple@2x"}, {"5x5_triple_light@1x", "5x5_triple_light@2x"}}};
    // Types other than straight and angle fall to the triple, so houses, sources and crosses must
    // be handled without this name. A lit angle at low density reads kNames[1][1][0],
    // "5x5_angle_light@1x".
    const int piece = type == NodeType::StraightLink ? 0 : type == NodeType::AngleLink ? 1 : 2;
    return Themed(kNames[piece][on ? 1 : 0][highDensity ? 1 : 0]);
  };
  if (e.Type == NodeType::Host) {
    SetHouse(*sprite, e.IsOn);
    if (view == nullptr) return;
    // Each port has its own power flag, so one house can show lit and dark stubs together. Only
    // their names change here; DrawSquare enables and turns them.
    const bool ports[4] = {e.IsOn1, e.IsOn2, e.IsOn3, e.IsOn4};
    for (int k = 1; k <= 4; ++k) {
      SceneObject* stub = view->Out(k);
      Sprite* stubSprite = stub != nullptr ? stub->Get<Sprite>() : nullptr;
      if (stubSprite == nullptr) continue;
      stubSprite->spriteName = Themed(ports[k - 1] ? (highDensity ? "halflinel" : "halflinel1")
                                                   : (highDensity ? "halfline" : "halfline1"));
    }
    return;
  }
  // A source looks the same with or without power, and its picture does not go through the
  // palette.
  if (e.Type == NodeType::Source) {
    SetSprite(*sprite, "board", "5x5_powerplant@2x", 0.46f);
    return;
  }
  if (e.IsOn && e.Type != NodeType::Cross) {
    SetSprite(*sprite, "board", pieceName(e.Type, true), 0.6f);
    return;
  }
  if (e.Type == NodeType::Cross) {
    // The cross is shown by crossEl and its two channel pictures, so the item's own sprite is
    // switched off to keep it from showing as well.
    sprite->enabled = false;
    if (view != nullptr && view->crossEl != nullptr) {
      view->crossEl->Show();
      if (Sprite* disc = view->crossEl->Get<Sprite>()) disc->spriteName = Themed("cross_el");
    }
    // The channels carry power separately, so the cross's own IsOn is not asked: with the first on
    // and the second off, cross1 shows "cross_on" and cross2 "cross_off". Without a view both
    // pictures are null and are skipped.
    for (auto [picture, channel] : {std::pair{view ? view->cross1 : nullptr, e.AngleNode1()},
                                    std::pair{view ? view->cross2 : nullptr, e.AngleNode2()}}) {
      if (picture == nullptr) continue;
      if (Sprite* channelSprite = picture->Get<Sprite>()) {
        channelSprite->spriteName =
            Themed(channel != nullptr && channel->IsOn ? "cross_on" : "cross_off");
      }
    }
  } else {
    // Only the name is written here. The atlas stays "board", as DrawSquare and the lit branch set
    // it, and the lines below give the same 0.6 scale as a lit piece.
    sprite->spriteName = pieceName(e.Type, false);
  }
  sprite->MakePixelPerfect();
  item.localScale = {0.6f, 0.6f, 0};
}

void BoardView::ShowPoweredPieces() {
  if (!IsInvisible(session_->level.Diff)) return;
  const bool complete = session_->complete;
  // Hiding works through alpha alone: the objects stay active, so a hidden piece can still be
  // found and turned.
  const auto seen = [complete](bool on) { return on || complete ? 1.0f : 0.0f; };
  const auto setAlpha = [](SceneObject* object, float alpha) {
    if (Sprite* sprite = object != nullptr ? object->Get<Sprite>() : nullptr)
      sprite->SetAlpha(alpha);
  };
  const Board& board = session_->board;
  const int size = session_->level.Size;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const Node* e = board.At(r, c);
      Cell* view = CellAt(Point(r, c));
      // Houses and sources keep their alpha, so the player sees where power starts and where it
      // has to go.
      if (e == nullptr || view == nullptr || IsStation(*e)) continue;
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

// ---- Drawing --------------------------------------------------------------------------------

void BoardView::DrawField() {
  if (engine_ == nullptr) return;
  const Board& board = session_->board;
  const int size = session_->level.Size;
  // An empty square shows a faint mark, so it never looks like a dark piece.
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      SceneObject* cellObject = CellObject(r, c);
      SceneObject* mark = cellObject != nullptr ? cellObject->Find("EmptyMark") : nullptr;
      if (mark != nullptr) mark->SetActive(board.At(r, c) == nullptr);
      DrawSquare(r, c);
    }
  }
  // The lighting comes after every square is drawn, because DrawSquare leaves start pictures that
  // the lighting has to replace.
  UpdateConnected();
}

void BoardView::DrawSquares(const std::vector<Point>& squares) {
  if (engine_ == nullptr) return;
  // X is the row and Y the column. A repeated square is just drawn again. The empty marks are not
  // touched, so a change in which squares hold a piece needs DrawField.
  for (const Point& square : squares) DrawSquare(square.X, square.Y);
  UpdateConnected();
}

void BoardView::DrawSquare(int r, int c) {
  const Node* e = session_->board.At(r, c);
  SceneObject* cellObject = e != nullptr ? CellObject(r, c) : nullptr;
  SceneObject* item = cellObject != nullptr ? cellObject->Find("Item") : nullptr;
  if (item == nullptr) return;
  Cell* view = cellObject->Get<Cell>();
  // The pictures start again from the initial ones: the lighting sets them all.
  if (view != nullptr) view->lit = kNotLit;
  // A turn still running is over: its picture stands where the piece now is.
  CancelTurn(Point(r, c));
  if (Sprite* sprite = item->Get<Sprite>()) {
    sprite->spriteName = InitialPicture(e->Type);
    sprite->atlas = "board";
    // Lighting a cross switches this sprite off, so it is switched on again in case the square now
    // holds another piece.
    sprite->enabled = true;
  }
  if (IsStation(*e)) {
    item->localScale = {0.8f, 0.8f, 0};
    for (int k = 1; k <= 4 && view != nullptr; ++k) {
      SceneObject* stub = view->Out(k);
      if (stub == nullptr) continue;
      if (Sprite* stubSprite = stub->Get<Sprite>(); stubSprite && !e->Out(k).IsNoOut())
        stubSprite->enabled = true;
      // The stubs stand a quarter turn apart, starting at the node's angle: with an angle of 90
      // they are at 90, 180, 270 and 360. SetPictures uses the same formula, so a drawn and a
      // finished turn agree.
      stub->SetLocalRotation({0, 0, static_cast<float>(e->Angle + 90 * (k - 1))});
    }
  } else {
    item->SetLocalRotation({0, 0, static_cast<float>(e->Angle)});
    // A cross is drawn by its own picture, which turns with it.
    if (e->Type == NodeType::Cross && view != nullptr && view->crossEl != nullptr)
      view->crossEl->SetLocalRotation({0, 0, static_cast<float>(e->Angle)});
  }
}

void BoardView::ShowLocks() {
  const int size = session_->level.Size;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      SceneObject* cell = CellObject(r, c);
      Cell* view = cell != nullptr ? cell->Get<Cell>() : nullptr;
      // Empty squares are visited too, so a mark left on one is also set from the session.
      if (view != nullptr) view->ShowLock(session_->IsLocked(Point(r, c)));
    }
  }
}

void BoardView::ShowOpened() {
  const int size = session_->level.Size;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      if (session_->board.At(r, c) == nullptr) continue;
      SceneObject* cell = CellObject(r, c);
      Cell* view = cell != nullptr ? cell->Get<Cell>() : nullptr;
      if (view != nullptr && view->frame != nullptr)
        view->frame->SetActive(session_->IsOpened(Point(r, c)));
    }
  }
}

void BoardView::ShowCursor(const BoardCursor& cursor) {
  SceneObject* field = engine_ != nullptr ? engine_->Find("GameField") : nullptr;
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
  // The frame is hidden on a solved board even while the cursor itself counts as shown.
  CursorObject->SetActive(cursor.Shown() && !session_->complete);
}

void BoardView::PulseHouses() {
  if (AnimDuration <= 0) return;
  const int size = session_->level.Size;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const Node* node = session_->board.At(r, c);
      SceneObject* cell =
          node != nullptr && node->Type == NodeType::Host ? CellObject(r, c) : nullptr;
      auto* pulse = cell != nullptr ? cell->GetInChildren<platform::ScaleTween>() : nullptr;
      if (pulse == nullptr) continue;
      // The size is read from the object because house looks differ in scale: a house at 0.6
      // shrinks to 0.53 and returns to 0.6.
      const float s0 = pulse->Object().localScale.x;
      pulse->from = {s0, s0, 0};
      pulse->to = {s0 - 0.07f, s0 - 0.07f, 0};
      // Assigning replaces earlier handlers, so repeated pulses do not pile them up. The handler
      // runs at both ends: after the way in Forward() is true and the tween plays back, after the
      // way back it is false and the pulse stops.
      pulse->onFinished = {[pulse] {
        if (pulse->Forward()) pulse->PlayReverse();
      }};
      pulse->PlayForward();
    }
  }
}

// ---- Turns on screen ------------------------------------------------------------------------

SceneObject* BoardView::PieceObject(const Point& pos, const Node& node) const {
  Cell* cell = CellAt(pos);
  if (cell == nullptr) return nullptr;
  // A cross's "Item" sprite is switched off by the lighting, so turning that one would show
  // nothing.
  if (node.Type == NodeType::Cross) return cell->crossEl;
  SceneObject* item = cell->Object().Find("Item");
  return item != nullptr ? item : cell->Object().Find("house");
}

platform::RotationTween& BoardView::TurnTween(SceneObject& object, float from, int to) {
  // A piece's tween stays on its picture once it has run and starts again for the next turn:
  // adding and removing one every turn would make the engine gather its tweens anew.
  auto* tween = object.Get<platform::RotationTween>();
  if (tween == nullptr) tween = &object.Add<platform::RotationTween>();
  tween->from = {0, 0, from};
  tween->to = {0, 0, static_cast<float>(to)};
  tween->duration = AnimDuration;
  // Handlers of the last turn would otherwise run again when this one ends. The caller adds its
  // own and then starts the tween.
  tween->onFinished.clear();
  tween->ResetToBeginning();
  return *tween;
}

namespace {

// With the animation off a turn takes no time, but its tween still waits for the next frame to
// end: it ends now, so a quick second tap in the same frame is not refused as a tap on a turning
// piece. True when the tween is not running (any more).
bool EndInstantTurn(platform::RotationTween& tween) {
  if (!tween.Running()) return true;
  if (tween.duration > 0) return false;
  if (tween.Advance(0)) {
    // The handlers run from a copy, because one of them may start a new turn on this tween, and
    // TurnTween clears the list.
    const std::vector<std::function<void()>> finished = tween.onFinished;
    for (const auto& handler : finished) handler();
  }
  // Asked again after the handlers, since one of them may have set the tween running.
  return !tween.Running();
}

}  // namespace

// This is more than a question: with the animation off it can end the previous turn on the spot,
// which runs RotationFinished and onTurnShown before it returns.
bool BoardView::CanAnimateTurn(const Point& pos) {
  const Node* node = session_->board.ElementAt(pos);
  Cell* cell = CellAt(pos);
  if (node == nullptr) return false;
  if (IsStation(*node)) {
    if (cell != nullptr && cell->out1 != nullptr) {
      for (SceneObject* stub : {cell->out1, cell->out2, cell->out3, cell->out4}) {
        auto* running = stub != nullptr ? stub->Get<platform::RotationTween>() : nullptr;
        if (running != nullptr && !EndInstantTurn(*running)) return false;
      }
    }
    // A house or source without stubs has nothing that could still be turning, so it does not hold
    // up the turn.
    return true;
  }
  SceneObject* piece = PieceObject(pos, *node);
  if (piece == nullptr) return false;
  auto* previous = piece->Get<platform::RotationTween>();
  return previous == nullptr || EndInstantTurn(*previous);
}

void BoardView::TurnOut(SceneObject* go, bool last, int delta, const Point& pos) {
  if (go == nullptr) return;
  if (auto* previous = go->Get<platform::RotationTween>(); previous && previous->Running()) return;
  // Each stub keeps its place around the house: it turns by the same quarter turn.
  const float from = go->LocalRotation().z;
  platform::RotationTween& tween = TurnTween(*go, from, static_cast<int>(from) + delta);
  // The four stubs turn together, and one handler on the last of them keeps the turn from being
  // finished four times.
  if (last) tween.onFinished.push_back([this, pos] { RotationFinished(pos); });
  tween.PlayForward();
}

void BoardView::AnimateTurn(const Point& pos, TurnDirection direction) {
  const Node* node = session_->board.ElementAt(pos);
  Cell* cell = CellAt(pos);
  if (node == nullptr) return;
  // Angles grow counterclockwise, so a clockwise turn subtracts 90. The session's node already has
  // its new angle; the pictures still stand at the old one.
  const int delta = direction == TurnDirection::Clockwise ? -90 : 90;
  if (IsStation(*node)) {
    if (cell != nullptr) {
      TurnOut(cell->out1, false, delta, pos);
      TurnOut(cell->out2, false, delta, pos);
      TurnOut(cell->out3, false, delta, pos);
      TurnOut(cell->out4, true, delta, pos);
    }
    return;
  }
  SceneObject* piece = PieceObject(pos, *node);
  if (piece == nullptr) return;
  // The picture turns on from where it stands (270 turns on to 360, which the node keeps as 0).
  const float from = piece->RotationZ();
  // The target may leave the range 0 to 270 so that the picture takes the short way: clockwise
  // from 0 it runs to -90, not up to 270. SetPictures then puts the node's own angle in place.
  platform::RotationTween& tween = TurnTween(*piece, from, static_cast<int>(from) + delta);
  tween.onFinished.push_back([this, pos] { RotationFinished(pos); });
  tween.PlayForward();
}

void BoardView::CancelTurn(const Point& pos) {
  Cell* cell = CellAt(pos);
  if (cell == nullptr) return;
  const std::vector<SceneObject*> turning{
      cell->Object().Find("Item"), cell->crossEl, cell->out1, cell->out2, cell->out3, cell->out4};
  for (SceneObject* object : turning) {
    if (object == nullptr) continue;
    // The handlers go with the tween, so RotationFinished does not run for this turn, and the
    // picture stays where it had got to until the caller sets it. TurnTween adds a new tween at
    // the next turn.
    if (auto* tween = object->Get<platform::RotationTween>()) object->RemoveComponent(tween);
  }
}

void BoardView::SetPictures(const Point& pos) {
  const Node* n = session_->board.ElementAt(pos);
  Cell* cell = CellAt(pos);
  if (n == nullptr || cell == nullptr) return;
  if (IsStation(*n)) {
    for (int k = 1; k <= 4; ++k) {
      if (SceneObject* stub = cell->Out(k))
        stub->SetLocalRotation({0, 0, static_cast<float>(n->Angle + 90 * (k - 1))});
    }
  } else if (SceneObject* piece = PieceObject(pos, *n)) {
    piece->SetLocalRotation({0, 0, static_cast<float>(n->Angle)});
  }
}

void BoardView::RotationFinished(const Point& pos) {
  // The animation ends some time after it began, so the square is looked up afresh and may hold no
  // piece by then.
  if (session_->board.ElementAt(pos) == nullptr) return;
  // Angles are whole quarter turns already; the pictures are set exactly where the turn ended.
  SetPictures(pos);
  // A flag rather than a direct call, so several turns ending in one frame can share one drawing
  // of the lighting.
  bUpdateConnected = true;
  // The Invisible sets show what the new power reaches, and hide what it left.
  ShowPoweredPieces();
  // Called last, so the listener finds the pictures at their final angles and may start another
  // turn.
  if (onTurnShown) onTurnShown();
}

}  // namespace sparkhollow::game
