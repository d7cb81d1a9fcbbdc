#include "game/buttons.h"

#include <vector>

#include "board/game_board.h"
#include "game/cell.h"
#include "game/game.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {

int Buttons::TurnedAngle(int angle, bool clockwise) {
  return Board::TurnedAngle(angle,
                            clockwise ? TurnDirection::Clockwise : TurnDirection::CounterClockwise);
}

void Buttons::Remap(const platform::ObjectRemap& remap) {
  (void)remap;
  tr = nullptr;  // a clone starts without a turn of its own
}

void Buttons::Start() {
  if (Game::GameFieldCells.Contains(pos.X, pos.Y)) Game::GameFieldCells[pos] = Object().Get<Cell>();
}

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

void Buttons::OnPress() {
  if (ClickOf(GetEngine().Pointer()) == CellClick::Turn) OnPressEl();
}

void Buttons::OnTap() {
  switch (ClickOf(GetEngine().Pointer())) {
    case CellClick::Turn:
      OnMouseDown();
      break;
    case CellClick::TurnOtherWay:
      hold = false;
      TurnOtherWay();
      break;
    case CellClick::Lock:
      hold = false;
      if (Game::Instance != nullptr) Game::Instance->ToggleLock(pos);
      break;
  }
}

void Buttons::OnPressEl() {
  // A locked piece is one the player is sure of: it offers no hint either.
  if (opened || Game::ElementAt(pos) == nullptr || Game::complete ||
      Game::Instance->session.IsLocked(pos))
    return;
  timer = 0;
  hold = true;
  if (Game::TutStep == 2) ++Game::antiDebilProtectionCounter;
  Game::CellToOpen = &Object();
}

void Buttons::FixedUpdate(float dt) {
  if (!Game::Tutorialed && !((Game::TutStep == 2 && Game::TutCounter > 2) || Game::TutStep > 2))
    return;
  if (hold) timer += dt;
  if (timer > 0.5f || Game::antiDebilProtectionCounter >= 4) {
    Game::antiDebilProtectionCounter = 0;
    if (Game::Instance != nullptr) Game::Instance->OfferHint();
    timer = 0;
    hold = false;
  }
}

void Buttons::CancelTurn() {
  tr = nullptr;
  Cell* cell = Object().Get<Cell>();
  std::vector<platform::SceneObject*> turning{Object().Find("Item")};
  if (cell != nullptr)
    turning.insert(turning.end(), {cell->crossEl, cell->out1, cell->out2, cell->out3, cell->out4});
  for (platform::SceneObject* object : turning) {
    if (object == nullptr) continue;
    if (auto* tween = object->Get<platform::RotationTween>()) object->RemoveComponent(tween);
  }
}

platform::SceneObject* Buttons::PieceObject(const Node& node) {
  if (node.Type == NodeType::Cross) {
    Cell* cell = Object().Get<Cell>();
    return cell != nullptr ? cell->crossEl : nullptr;
  }
  platform::SceneObject* item = Object().Find("Item");
  return item != nullptr ? item : Object().Find("house");
}

platform::RotationTween& Buttons::NewTween(platform::SceneObject& object, float from, int to) {
  auto& tween = object.Add<platform::RotationTween>();
  tween.from = {0, 0, from};
  tween.to = {0, 0, static_cast<float>(to)};
  tween.duration = Game::AnimDuration;
  return tween;
}

void Buttons::TurnOut(platform::SceneObject* go, bool last, int delta) {
  if (go == nullptr) return;
  if (auto* previous = go->Get<platform::RotationTween>()) {
    if (previous->Running()) return;
    go->RemoveComponent(previous);
  }
  // Each stub keeps its place around the house: it turns by the same quarter turn.
  const float from = go->LocalRotation().z;
  tr = &NewTween(*go, from, static_cast<int>(from) + delta);
  if (last) tr->onFinished.push_back([this] { RotationFinished(); });
  tr->PlayForward();
}

void Buttons::OnMouseDown() {
  Turn(Game::Clockwise ? TurnDirection::Clockwise : TurnDirection::CounterClockwise);
}

void Buttons::TurnOtherWay() {
  Turn(Game::Clockwise ? TurnDirection::CounterClockwise : TurnDirection::Clockwise);
}

bool Buttons::Turn(TurnDirection direction) {
  hold = false;
  Node* node = Game::ElementAt(pos);
  Game* game = Game::Instance;
  const bool fogShown =
      game != nullptr && game->FogPanel != nullptr && game->FogPanel->ActiveInHierarchy();
  if (opened || node == nullptr || (fogShown && Game::Tutorialed) || Game::TutCounter == 3 ||
      (!Game::Tutorialed && fogShown && Game::TutStep >= 3) || Game::GameOver || Game::complete ||
      game->session.IsLocked(pos)) {
    return false;
  }
  Cell* cell = Object().Get<Cell>();
  const bool station = node->Type == NodeType::Host || node->Type == NodeType::Source;
  platform::SceneObject* piece = station ? nullptr : PieceObject(*node);
  if (station) {
    if (cell != nullptr && cell->out1 != nullptr) {
      if (auto* running = cell->out1->Get<platform::RotationTween>(); running && running->Running())
        return false;
    }
  } else {
    if (piece == nullptr) return false;
    if (auto* previous = piece->Get<platform::RotationTween>()) {
      if (previous->Running()) return false;
      piece->RemoveComponent(previous);
    }
  }
  Game::PlayEffect("turn");
  game->PlayTurn(pos, direction);
  lastRotatedEl = pos;
  const int delta = direction == TurnDirection::Clockwise ? -90 : 90;
  if (station) {
    if (cell != nullptr) {
      TurnOut(cell->out1, false, delta);
      TurnOut(cell->out2, false, delta);
      TurnOut(cell->out3, false, delta);
      TurnOut(cell->out4, true, delta);
    }
  } else {
    // The picture turns on from where it stands (270 turns on to 360, which the node keeps as 0).
    const float from = piece->RotationZ();
    tr = &NewTween(*piece, from, static_cast<int>(from) + delta);
    tr->onFinished.push_back([this] { RotationFinished(); });
    tr->PlayForward();
  }
  return true;
}

void Buttons::ShowAngle() {
  CancelTurn();
  lastRotatedEl = pos;
  if (const Node* n = Game::ElementAt(pos)) SetPictures(*n);
}

void Buttons::SetPictures(const Node& n) {
  if (n.Type == NodeType::Host || n.Type == NodeType::Source) {
    if (Cell* cell = Object().Get<Cell>()) {
      for (int k = 1; k <= 4; ++k) {
        if (platform::SceneObject* stub = cell->Out(k))
          stub->SetLocalRotation({0, 0, static_cast<float>(n.Angle + 90 * (k - 1))});
      }
    }
  } else if (platform::SceneObject* piece = PieceObject(n)) {
    piece->SetLocalRotation({0, 0, static_cast<float>(n.Angle)});
  }
}

void Buttons::RotationFinished() {
  Node* n = Game::ElementAt(lastRotatedEl);
  if (n == nullptr) return;
  // Angles are whole quarter turns already; the pictures are set exactly where the turn ended.
  SetPictures(*n);
  Game::bUpdateConnected = true;
  if (Game::Instance != nullptr) Game::Instance->session.board.PropagatePower();
  // The Invisible sets show what the new power reaches, and hide what it left.
  Game::ShowPoweredPieces();
  if (!Game::Tutorialed && Game::Instance != nullptr) Game::Instance->AdvanceTutorialAfterTurn();
}

}  // namespace sparkhollow::game
