/*
 * Keeps the squares, the house count and the station list in step as elements are placed, turned
 * and powered. A power pass marks what is lit, and the win check then compares the lit houses with
 * HostCount. Turning an element renews its own outs only, so the power flags are stale until the
 * next pass.
 */
#include "board/board.h"

namespace sparkhollow {

Board::Board(int size, bool wraps) : Size(size), Wrapping(wraps) {
  GameField.Reset(size);
  GameFieldAngles.Reset(size);
  GameFieldMixedAngles.Reset(size);
}

Board Board::ForSet(Difficulties set) { return Board(LevelSetOf(set).boardSize, Wraps(set)); }

Node* Board::Put(Node node) {
  // Copied first, because node is moved from before pos is last used.
  const Point pos = node.Position;
  if (!GameField.Contains(pos.X, pos.Y)) return nullptr;
  Square& square = GameField[pos];
  // The replaced element leaves the tallies before the new one joins them, so a house put over a
  // house leaves HostCount unchanged.
  if (square && square->Type == NodeType::Host) --HostCount;
  if (square && square->Type == NodeType::Source) std::erase(sourceNodes, pos);
  square = std::move(node);
  if (square->Type == NodeType::Host) ++HostCount;
  if (square->Type == NodeType::Source) sourceNodes.push_back(pos);
  return &*square;
}

void Board::SetAllOuts() {
  for (Square& node : GameField.Cells()) {
    if (node) node->SetOuts(*this);
  }
}

Board Board::AtSolution() const {
  Board solved = *this;
  for (int r = 0; r < solved.Size; ++r) {
    for (int c = 0; c < solved.Size; ++c) {
      if (Node* node = solved.At(r, c)) node->Angle = solved.GameFieldAngles(r, c);
    }
  }
  solved.SetAllOuts();
  return solved;
}

void Board::ClearPower() {
  for (Square& node : GameField.Cells()) {
    if (!node || node->Type == NodeType::Source) continue;
    node->IsOn = node->IsOn1 = node->IsOn2 = node->IsOn3 = node->IsOn4 = false;
    // A cross's two channels carry their own power flags, which the line above does not reach.
    if (node->Type == NodeType::Cross) {
      if (Node* channel = node->AngleNode1()) channel->IsOn = false;
      if (Node* channel = node->AngleNode2()) channel->IsOn = false;
    }
  }
}

void Board::PropagatePower() { Node::PropagatePower(*this); }

int Board::PoweredHouseCount() const {
  int count = 0;
  for (const Square& node : GameField.Cells()) {
    if (node && node->Type == NodeType::Host && node->IsOn) ++count;
  }
  return count;
}

bool Board::LightsEveryHouse() {
  PropagatePower();
  return PoweredHouseCount() == HostCount;
}

int Board::TurnedAngle(int angle, TurnDirection direction) {
  const int within = ((angle % 360) + 360) % 360;
  // Results run from -90 to 270: 0 clockwise gives -90, which the next turn reads as 270, and 270
  // counter-clockwise gives 360, stored as 0.
  const int turned = within + (direction == TurnDirection::Clockwise ? -90 : 90);
  return turned == 360 ? 0 : turned;
}

bool Board::Apply(const Move& move) {
  Node* node = ElementAt(move.square);
  if (node == nullptr) return false;
  node->Angle = TurnedAngle(node->Angle, move.direction);
  node->SetOuts(*this);
  return true;
}

}  // namespace sparkhollow
