#pragma once

#include <optional>
#include <vector>

#include "board/difficulties.h"
#include "board/grid.h"
#include "board/move.h"
#include "board/node.h"

namespace sparkhollow {

// One square of a board: empty, or holding one element by value. Reads like an optional element;
// its mark comes first, beside the element's kind and power flags, so a power pass finds both in
// one cache line.
class Square {
 public:
  Square() = default;
  Square(Node node) : filled_(true), node_(std::move(node)) {}  // a square holding its element

  // True when the square holds an element.
  explicit operator bool() const { return filled_; }
  bool has_value() const { return filled_; }

  // The element; only for a square that holds one.
  Node& operator*() { return node_; }
  const Node& operator*() const { return node_; }
  Node* operator->() { return &node_; }
  const Node* operator->() const { return &node_; }

  // Puts an element on the square.
  Square& operator=(Node node) {
    filled_ = true;
    node_ = std::move(node);
    return *this;
  }

  // Empties the square.
  void reset() { *this = Square(); }

  // Both empty, or both holding equal elements.
  bool operator==(const Square& other) const {
    return filled_ == other.filled_ && (!filled_ || node_ == other.node_);
  }

 private:
  bool filled_ = false;
  Node node_{Point()};
};

// A level's board as a value: its size, whether its edges wrap, the element of every square,
// the stations, the number of houses, the solution angles and the angles of the first scramble.
// Boards copy and compare like numbers; the game, the level tool and the tests each own theirs.
class Board {
 public:
  int Size = 0;
  bool Wrapping = false;           // the edges wrap around (the No-borders sets)
  Grid<Square> GameField;          // the element of every square, or none
  Grid<int> GameFieldAngles;       // solution angles (hints)
  Grid<int> GameFieldMixedAngles;  // angles of the first scramble
  std::vector<Point> sourceNodes;  // the stations' squares in reading order
  int HostCount = 0;

  Board() = default;

  // An empty size x size board whose edges wrap when `wraps` is true.
  Board(int size, bool wraps);

  // An empty board of the set's size and edge rule.
  static Board ForSet(Difficulties set);

  // The element at p, or null when p is off the board or the square is empty.
  Node* ElementAt(const Point& p) {
    return Node::IsPosValid(*this, p) && GameField[p] ? &*GameField[p] : nullptr;
  }
  const Node* ElementAt(const Point& p) const {
    return Node::IsPosValid(*this, p) && GameField[p] ? &*GameField[p] : nullptr;
  }

  // The element at (row, column) of the board, or null on an empty square.
  Node* At(int row, int column) { return ElementAt(Point(row, column)); }
  const Node* At(int row, int column) const { return ElementAt(Point(row, column)); }

  // Stores the element on its square (replacing what stood there) and counts it among the
  // houses or stations; returns the stored element. An element off the board is dropped.
  Node* Put(Node node);

  // True when p lies on the board.
  bool IsPosValid(const Point& p) const { return Node::IsPosValid(*this, p); }

  // p wrapped around the edges (see Node::TransitOut).
  Point TransitOut(const Point& p) const { return Node::TransitOut(*this, p); }

  // Gives every element its outs at its current angle.
  void SetAllOuts();

  // A copy with every element turned to its solution angle, its outs set.
  Board AtSolution() const;

  // Clears every power flag but the stations' (the first half of PropagatePower).
  void ClearPower();

  // Clears every power flag but the stations' and propagates power from every station.
  void PropagatePower();

  // Number of houses that are powered.
  int PoweredHouseCount() const;

  // True when, after a power pass, every house is powered.
  bool LightsEveryHouse();

  // The angle a quarter turn from `angle` leads to: counter-clockwise or clockwise, taken from
  // the angle within one turn; 360 is stored as 0.
  static int TurnedAngle(int angle, TurnDirection direction);

  // Turns the element of the move's square a quarter turn and gives it its new outs; false (and
  // nothing changes) when the square is empty or off the board. Power is left as it was.
  bool Apply(const Move& move);

  // Every square, flag and table alike.
  bool operator==(const Board& other) const = default;
};

}  // namespace sparkhollow
