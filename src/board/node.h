#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/node_type.h"
#include "board/point.h"
#include "board/sides.h"

namespace sparkhollow {

class Board;

// One board element: a link piece, a house or a power station, with its angle, its outs (the
// squares it opens towards) and its power flags. An element is a plain value: a cross carries its
// two channels inside it, so copying a board copies every element whole.
class Node {
 public:
  Point Position;
  Point Source;  // unused by the rules; kept for the stored layout of the class
  NodeType Type = NodeType::Source;
  std::int32_t Angle = 0;  // degrees, counter-clockwise positive
  bool IsOn = false;
  bool IsOn1 = false;  // houses: port k is powered, port k being out pOutk
  bool IsOn2 = false;
  bool IsOn3 = false;
  bool IsOn4 = false;
  std::vector<Node*> Nodes1;  // unused by the rules; stay empty
  std::vector<Node*> Nodes2;
  std::vector<Node*> Nodes3;
  Point pOut1 = Point::NoOut();
  Point pOut2 = Point::NoOut();
  Point pOut3 = Point::NoOut();
  Point pOut4 = Point::NoOut();

  // A power station at pos: powered, at angle 0, with no outs.
  explicit Node(Point pos);

  // An element of kind t at pos and angle a: powered, with no outs.
  Node(Point pos, NodeType t, std::int32_t a);

  // A cross at pos and angle a with its two unpowered channels, corners at a and a + 180.
  static Node MakeCross(Point pos, std::int32_t a);

  // Crosses: channel 1 (a corner at the cross's square); null for every other kind.
  Node* AngleNode1() { return channels_.empty() ? nullptr : &channels_[0]; }
  const Node* AngleNode1() const { return channels_.empty() ? nullptr : &channels_[0]; }
  // Crosses: channel 2; null for every other kind.
  Node* AngleNode2() { return channels_.size() < 2 ? nullptr : &channels_[1]; }
  const Node* AngleNode2() const { return channels_.size() < 2 ? nullptr : &channels_[1]; }

  // Out k (1 to 4).
  Point& Out(int k);
  const Point& Out(int k) const;

  // Recomputes the outs from Type and Angle, then wraps them when the board's edges wrap. Houses
  // and stations keep missing outs missing. Angles outside the ones the game produces leave the
  // outs as they were.
  void SetOuts(const Board& board);

  // The same on a size x size board whose edges wrap when `wraps` is true: what the power pass
  // calls, holding those two facts of its board.
  void SetOuts(int size, bool wraps);

  // True when p lies on the board (0 to Size - 1 in both coordinates).
  static bool IsPosValid(const Board& board, const Point& p);

  // p with each coordinate wrapped separately: Size becomes 0 and -1 becomes Size - 1.
  static Point TransitOut(const Board& board, const Point& p);
  static Point TransitOut(int size, const Point& p);

  // The sides the element's outs lead to at its current outs (wrapped or not).
  SideMask OpenSides(const Board& board) const;

  // True when one of the outs is p (for a cross: an end of either channel).
  bool Faces(const Point& p) const;

  // True when this is a cross whose channel towards p is unpowered.
  bool HasDeadChannelTowards(const Point& p) const;

  // Elements are equal when they stand on the same square.
  bool Equals(const Node& other) const { return Position.Equals(other.Position); }

  // Position.X + Position.Y.
  std::int32_t GetHashCode() const { return Position.GetHashCode(); }

  // Kind, square and angle, for diagnostics ("TLink 1,3 -90").
  std::string ToString() const;

  // Decides whether node, an element of board, is powered from its neighbours, switches it on
  // and continues into the elements it passes power to. node may be null.
  static void CheckConnected(Board& board, Node* node);

  // Clears every power flag of the board but the stations' and passes power on from every station
  // into what its outs reach, as CheckConnected on each of those elements in turn.
  static void PropagatePower(Board& board);

  // Every field alike, the channels too (Equals compares the squares only).
  bool operator==(const Node& other) const = default;

 private:
  std::vector<Node> channels_;  // a cross's two channels; empty for every other kind
};

}  // namespace sparkhollow
