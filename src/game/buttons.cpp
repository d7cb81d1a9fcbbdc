#include "game/buttons.h"

#include "board/game_board.h"
#include "game/cell.h"
#include "game/game.h"
#include "platform/engine/engine.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

// The Invisible sets hide what has no power.
void SetSpriteAlpha(platform::SceneObject* object, float alpha) {
  if (object == nullptr) return;
  if (auto* sprite = object->Get<platform::Sprite>()) sprite->SetAlpha(alpha);
}

}  // namespace

int Buttons::TurnedAngle(int angle, bool clockwise) {
  const int within = ((angle % 360) + 360) % 360;
  const int turned = within + (clockwise ? -90 : 90);
  return turned == 360 ? 0 : turned;
}

void Buttons::Remap(const platform::ObjectRemap& remap) {
  (void)remap;
  tr = nullptr;  // a clone starts without a turn of its own
}

void Buttons::Start() {
  if (Game::GameFieldCells.Contains(pos.X, pos.Y)) Game::GameFieldCells[pos] = Object().Get<Cell>();
}

void Buttons::OnPressEl() {
  if (opened || Game::ElementAt(pos) == nullptr || Game::complete) return;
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
    platform::Engine& engine = GetEngine();
    if (platform::SceneObject* panel = engine.Find(Game::Tutorialed ? "TipPanel" : "TutTipPanel")) {
      if (auto* tween = panel->Get<platform::ScaleTween>()) tween->PlayForward();
    }
    if (Game::Instance != nullptr && Game::Instance->FogPanel != nullptr)
      Game::Instance->FogPanel->Show();
    timer = 0;
    hold = false;
  }
}

platform::RotationTween& Buttons::NewTween(platform::SceneObject& object, float from, int to) {
  auto& tween = object.Add<platform::RotationTween>();
  tween.from = {0, 0, from};
  tween.to = {0, 0, static_cast<float>(to)};
  tween.duration = Game::AnimDuration;
  return tween;
}

void Buttons::TurnOut(platform::SceneObject* go, bool last) {
  if (go == nullptr) return;
  if (auto* previous = go->Get<platform::RotationTween>()) {
    if (previous->Running()) return;
    go->RemoveComponent(previous);
  }
  // Each stub keeps its place around the house: it turns by the same quarter turn.
  const float from = go->LocalRotation().z;
  const int delta = Game::Clockwise ? -90 : 90;
  tr = &NewTween(*go, from, static_cast<int>(from) + delta);
  if (last) tr->onFinished.push_back([this] { RotationFinished(); });
  tr->PlayForward();
}

void Buttons::OnMouseDown() {
  hold = false;
  Node* node = Game::ElementAt(pos);
  Game* game = Game::Instance;
  const bool fogShown =
      game != nullptr && game->FogPanel != nullptr && game->FogPanel->ActiveInHierarchy();
  if (opened || node == nullptr || (fogShown && Game::Tutorialed) || Game::TutCounter == 3 ||
      (!Game::Tutorialed && fogShown && Game::TutStep >= 3) || Game::GameOver) {
    return;
  }
  Game::PlayEffect("turn");
  const auto loseStep = [] {
    Game::LevelScore = std::max(0, Game::LevelScore - Game::StepCost);
    if (platform::SceneObject* label =
            Game::Instance ? Game::Instance->GetEngine().Find("LevelScoreLabel") : nullptr) {
      if (auto* text = label->GetInChildren<platform::Label>())
        text->text = std::to_string(Game::LevelScore);
    }
  };
  Cell* cell = Object().Get<Cell>();
  const int angle = TurnedAngle(node->Angle, Game::Clockwise);
  if (node->Type == NodeType::Host || node->Type == NodeType::Source) {
    if (cell != nullptr && cell->out1 != nullptr) {
      if (auto* running = cell->out1->Get<platform::RotationTween>(); running && running->Running())
        return;
    }
    loseStep();
    if (cell != nullptr) {
      TurnOut(cell->out1, false);
      TurnOut(cell->out2, false);
      TurnOut(cell->out3, false);
      TurnOut(cell->out4, true);
    }
    node->Angle = angle;
    lastRotatedEl = pos;
    node->SetOuts();
  } else if (platform::SceneObject* piece =
                 Object().Find("Item") ? Object().Find("Item") : Object().Find("house")) {
    if (auto* previous = piece->Get<platform::RotationTween>()) {
      if (previous->Running()) return;
      piece->RemoveComponent(previous);
    }
    loseStep();
    // The picture turns on from where it stands (270 turns on to 360, which the node keeps as 0).
    const float from = piece->RotationZ();
    tr = &NewTween(*piece, from, static_cast<int>(from) + (Game::Clockwise ? -90 : 90));
    tr->onFinished.push_back([this] { RotationFinished(); });
    node->Angle = angle;
    lastRotatedEl = pos;
    node->SetOuts();
    tr->PlayForward();
  }
  platform::PreferenceStore* store = GetEngine().Store();
  if (store != nullptr) {
    store->SetInt(state::Keys::Turns.name, store->GetInt(state::Keys::Turns.name) + 1);
    Game::CheckTableAchievement(state::Keys::AchTurns15000.name);
    Game::CheckTableAchievement(state::Keys::AchTurns.name);
  }
  if (Game::Tutorialed) {
    Game::SaveGame();
  } else {
    ++Game::TutCounter;
  }
}

void Buttons::RotationFinished() {
  Node* n = Game::ElementAt(lastRotatedEl);
  if (n == nullptr) return;
  // Angles are whole quarter turns already; the stubs are set exactly where the turn ended.
  if (n->Type == NodeType::Host || n->Type == NodeType::Source) {
    if (Cell* cell = Object().Get<Cell>()) {
      for (int k = 1; k <= 4; ++k) {
        if (platform::SceneObject* stub = cell->Out(k))
          stub->SetLocalRotation({0, 0, static_cast<float>(n->Angle + 90 * (k - 1))});
      }
    }
  }
  Game::bUpdateConnected = true;
  const bool invisible = IsInvisible(Game::Diff);
  GameBoard::ClearPower();
  if (invisible) {
    for (int r = 0; r < Game::Size; ++r) {
      for (int c = 0; c < Game::Size; ++c) {
        const Node* node = Game::GameField(r, c);
        Cell* view = Game::GameFieldCells(r, c);
        if (node == nullptr || view == nullptr || node->Type == NodeType::Host ||
            node->Type == NodeType::Source)
          continue;
        if (node->Type == NodeType::Cross) {
          SetSpriteAlpha(view->cross1, 0);
          SetSpriteAlpha(view->cross2, 0);
        } else if (view->sprite != nullptr) {
          view->sprite->SetAlpha(0);
        }
      }
    }
  }
  GameBoard::PropagatePower();
  if (invisible) {
    for (int r = 0; r < Game::Size; ++r) {
      for (int c = 0; c < Game::Size; ++c) {
        const Node* node = Game::GameField(r, c);
        Cell* view = Game::GameFieldCells(r, c);
        if (node == nullptr || view == nullptr || node->Type == NodeType::Source) continue;
        if (node->Type == NodeType::Cross) {
          if (node->AngleNode1 && node->AngleNode1->IsOn) SetSpriteAlpha(view->cross1, 1);
          if (node->AngleNode2 && node->AngleNode2->IsOn) SetSpriteAlpha(view->cross2, 1);
        } else if (node->IsOn && view->sprite != nullptr) {
          view->sprite->SetAlpha(1);
        }
      }
    }
  }
  if (!Game::Tutorialed && Game::Instance != nullptr) Game::Instance->AdvanceTutorialAfterTurn();
}

}  // namespace sparkhollow::game
