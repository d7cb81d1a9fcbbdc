/*
 * Holds one shared board, lights it from its stations and decodes the chosen level's identifier.
 * Allocate comes first, then Adopt for each node; PropagatePower starts from sourceNodes, which
 * Adopt does not fill, and PoweredHouseCount reads the flags that pass leaves.
 */
#include "board/game_board.h"

#include "board/level_id.h"

namespace sparkhollow {

void GameBoard::Allocate(int size) {
  Size = size;
  GameField.Reset(size);
  GameFieldAngles.Reset(size);
  GameFieldMixedAngles.Reset(size);
  GameFieldSave.Reset(size);
  sourceNodes.clear();
  HostCount = 0;
  // Destroys the nodes, so pointers Adopt returned earlier are dead from here on.
  elements_.clear();
}

Node* GameBoard::Adopt(Node node) {
  // The grid and the caller keep this address, so elements_ must not move its nodes as it grows.
  Node& owned = elements_.emplace_back(std::move(node));
  if (GameField.Contains(owned.Position.X, owned.Position.Y)) {
    GameField(owned.Position.X, owned.Position.Y) = &owned;
  }
  return &owned;
}

void GameBoard::ClearPower() {
  for (Node* node : GameField.Cells()) {
    // Stations keep their flags, as power starts from them.
    if (node == nullptr || node->Type == NodeType::Source) continue;
    node->IsOn = node->IsOn1 = node->IsOn2 = node->IsOn3 = node->IsOn4 = false;
    if (node->Type == NodeType::Cross) {
      if (node->AngleNode1 != nullptr) node->AngleNode1->IsOn = false;
      if (node->AngleNode2 != nullptr) node->AngleNode2->IsOn = false;
    }
  }
}

void GameBoard::PropagatePower() {
  ClearPower();
  // The station does not test whether its neighbour faces it; the neighbour's own check does.
  for (Node* station : sourceNodes) {
    for (int k = 1; k <= 4; ++k) {
      const Point& out = station->Out(k);
      if (Node::IsPosValid(out)) Node::CheckConnected(GameField(out.X, out.Y));
    }
  }
}

int GameBoard::PoweredHouseCount() {
  int count = 0;
  for (const Node* node : GameField.Cells()) {
    if (node != nullptr && node->Type == NodeType::Host && node->IsOn) ++count;
  }
  return count;
}

std::string GameBoard::GetLevelString() {
  const std::optional<LevelId> id = LevelId::Parse(LevelString);
  // On failure LevelNumber, LevelScore and LevelMoney keep the previous level's values.
  if (!id) {
    Size = 5;
    Diff = Difficulties::Easy;
    return "Error";
  }
  const LevelSet& set = LevelSetOf(id->set);
  LevelMoney = set.coins;
  LevelScore = set.startingScore;
  LevelNumber = id->number;
  // Changes the number only; the grids keep their dimensions until Allocate runs.
  Size = set.boardSize;
  Diff = id->set;
  return std::string(set.labelPrefix) + std::to_string(LevelNumber);
}

}  // namespace sparkhollow
