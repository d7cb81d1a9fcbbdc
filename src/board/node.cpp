#include "board/node.h"

#include <array>
#include <bit>
#include <vector>

#include "board/board.h"

namespace sparkhollow {
namespace {

// ---- Directions -------------------------------------------------------------

enum class Side { Up, Down, Left, Right };

constexpr Point Toward(const Point& p, Side side) {
  switch (side) {
    case Side::Up:
      return {p.X - 1, p.Y};
    case Side::Down:
      return {p.X + 1, p.Y};
    case Side::Left:
      return {p.X, p.Y - 1};
    case Side::Right:
      return {p.X, p.Y + 1};
  }
  return Point::NoOut();
}

// The out directions of a kind at an angle, out 1 first; false when the angle is not one the
// table knows for that kind.
bool SidesAt(NodeType type, int angle, std::array<Side, 4>& sides, int& count) {
  using enum Side;
  const bool turnedBack = angle == 180 || angle == -180;
  const bool turnedRight = angle == 270 || angle == -90;
  switch (type) {
    case NodeType::StraightLink:
      count = 2;
      if (angle == 0 || angle == 180) {
        sides = {Left, Right};
      } else if (angle == 90 || turnedRight) {
        sides = {Up, Down};
      } else {
        return false;
      }
      return true;
    case NodeType::AngleLink:
      count = 2;
      if (angle == 0) {
        sides = {Up, Right};
      } else if (angle == 90) {
        sides = {Left, Up};
      } else if (angle == 180) {
        sides = {Down, Left};
      } else if (turnedRight) {
        sides = {Right, Down};
      } else {
        return false;
      }
      return true;
    case NodeType::TLink:
      count = 3;
      if (angle == 0) {
        sides = {Up, Left, Right};
      } else if (angle == 90) {
        sides = {Left, Down, Up};
      } else if (turnedBack) {
        sides = {Down, Right, Left};
      } else if (turnedRight) {
        sides = {Right, Up, Down};
      } else {
        return false;
      }
      return true;
    case NodeType::Host:
    case NodeType::Source:
      count = 4;
      if (angle == 0) {
        sides = {Right, Up, Left, Down};
      } else if (angle == 90) {
        sides = {Up, Left, Down, Right};
      } else if (angle == 180) {
        sides = {Left, Down, Right, Up};
      } else if (turnedRight) {
        sides = {Down, Right, Up, Left};
      } else {
        return false;
      }
      return true;
    case NodeType::Cross:
      count = 4;
      if (angle == 0) {
        sides = {Up, Right, Down, Left};
      } else if (angle == 90) {
        sides = {Left, Up, Right, Down};
      } else if (turnedBack) {
        sides = {Down, Left, Up, Right};
      } else if (turnedRight) {
        sides = {Right, Down, Left, Up};
      } else {
        return false;
      }
      return true;
  }
  return false;
}

std::uint64_t PointKey(const Point& p) { return std::bit_cast<std::uint64_t>(p); }

// ---- Propagation ------------------------------------------------------------
//
// A pass runs these functions hundreds of times, so the board's cells and side length travel as
// a small value in registers instead of being read back from the board after every write. The
// cells are a table of the elements' addresses, made once per pass: a neighbour then costs one
// load from a table that stays in the first-level cache, not a stride through whole squares.

struct Field {
  Node* const* cells;
  std::uint32_t size;
  bool wraps;  // 16 bytes in all: the value still travels in two registers

  // The element at p, or null when p is off the board or the square is empty.
  Node* At(const Point& p) const {
    const auto x = static_cast<std::uint32_t>(p.X);
    const auto y = static_cast<std::uint32_t>(p.Y);
    return (x < size && y < size) ? cells[x * size + y] : nullptr;
  }
};

// Clears the power flags of every element but the stations, as Board::ClearPower does.
void ClearPowerOf(Node& node) {
  if (node.Type == NodeType::Source) return;
  node.IsOn = node.IsOn1 = node.IsOn2 = node.IsOn3 = node.IsOn4 = false;
  if (node.Type == NodeType::Cross) {
    if (Node* channel = node.AngleNode1()) channel->IsOn = false;
    if (Node* channel = node.AngleNode2()) channel->IsOn = false;
  }
}

// The address table of a board's elements for one pass; boards of up to 9 x 9 need no heap. A
// full pass clears the power while it makes the table, in the one walk over the squares.
class FieldTable {
 public:
  FieldTable(Board& board, bool clearPower) {
    std::vector<Square>& squares = board.GameField.Cells();
    Node** table = small_.data();
    if (squares.size() > small_.size()) {
      large_.resize(squares.size());
      table = large_.data();
    }
    for (std::size_t i = 0; i < squares.size(); ++i) {
      Node* node = squares[i] ? &*squares[i] : nullptr;
      if (clearPower && node != nullptr) ClearPowerOf(*node);
      table[i] = node;
    }
    field_ = {table, static_cast<std::uint32_t>(board.GameField.Size()), board.Wrapping};
  }

  const Field& field() const { return field_; }

 private:
  std::array<Node*, 81> small_;  // only the board's own squares are written and read
  std::vector<Node*> large_;
  Field field_{};
};

// A neighbour m feeds a link piece at p when it is on, is not a house and faces p.
bool Feeds(const Node* m, const Point& p) {
  return m != nullptr && m->IsOn && m->Type != NodeType::Host && m->Faces(p);
}

void Evaluate(Node& node, Field field);

void ContinueInto(const Point& out, Field field) {
  Node* next = field.At(out);
  if (next == nullptr || next->Type == NodeType::Source) return;
  // A lit straight, corner or T piece would stop at once: skip the call. Most continuations
  // reach such a piece, so this keeps a pass short.
  if (next->IsOn && next->Type <= NodeType::TLink) return;
  Evaluate(*next, field);
}

void CheckLinkPiece(Node& node, Field field) {
  if (node.IsOn) return;
  const bool isT = node.Type == NodeType::TLink;
  const int sideCount = isT ? 3 : 2;
  for (int side = 1; side <= sideCount; ++side) {
    const Node* neighbour = field.At(node.Out(side));
    if (!Feeds(neighbour, node.Position)) continue;
    node.IsOn = true;
    if (neighbour->HasDeadChannelTowards(node.Position)) {
      node.IsOn = false;
      continue;
    }
    // Power goes on through the other outs; a T piece fed through side 2 goes to out 3 first.
    if (!isT) {
      ContinueInto(node.Out(side == 1 ? 2 : 1), field);
    } else if (side == 1) {
      ContinueInto(node.pOut2, field);
      ContinueInto(node.pOut3, field);
    } else if (side == 2) {
      ContinueInto(node.pOut3, field);
      ContinueInto(node.pOut1, field);
    } else {
      ContinueInto(node.pOut2, field);
      ContinueInto(node.pOut1, field);
    }
  }
}

void CheckHouse(Node& house, Field field) {
  bool* ports[4] = {&house.IsOn1, &house.IsOn2, &house.IsOn3, &house.IsOn4};
  bool allPowered = true;
  for (int k = 1; k <= 4; ++k) {
    const Point& out = house.Out(k);
    const Node* t = field.At(out);
    if (t != nullptr && t->IsOn) {
      if (t->Faces(house.Position)) *ports[k - 1] = true;
      if (t->HasDeadChannelTowards(house.Position)) *ports[k - 1] = false;
    }
    if (!out.IsNoOut() && !*ports[k - 1]) allPowered = false;
  }
  house.IsOn = allPowered;
}

void CheckCross(Node& cross, Field field) {
  cross.SetOuts(static_cast<int>(field.size), field.wraps);
  Node* channels[2] = {cross.AngleNode1(), cross.AngleNode2()};
  for (Node* channel : channels) {
    if (channel == nullptr) continue;
    for (int end = 1; end <= 2; ++end) {
      const Node* m = field.At(channel->Out(end));
      if (m == nullptr || !m->IsOn || channel->IsOn || m->Type == NodeType::Host ||
          !m->Faces(cross.Position)) {
        continue;
      }
      cross.IsOn = true;
      channel->IsOn = true;
      ContinueInto(channel->Out(end == 1 ? 2 : 1), field);
    }
  }
}

void Evaluate(Node& node, Field field) {
  switch (node.Type) {
    case NodeType::Source:
      return;
    case NodeType::StraightLink:
    case NodeType::AngleLink:
    case NodeType::TLink:
      CheckLinkPiece(node, field);
      return;
    case NodeType::Host:
      CheckHouse(node, field);
      return;
    case NodeType::Cross:
      CheckCross(node, field);
      return;
  }
}

}  // namespace

// ---- Node -------------------------------------------------------------------

Node::Node(Point pos) : Position(pos), Type(NodeType::Source), IsOn(true) {}

Node::Node(Point pos, NodeType t, std::int32_t a) : Position(pos), Type(t), Angle(a), IsOn(true) {}

Node Node::MakeCross(Point pos, std::int32_t a) {
  Node cross(pos, NodeType::Cross, a);
  cross.channels_.emplace_back(pos, NodeType::AngleLink, a);
  cross.channels_.emplace_back(pos, NodeType::AngleLink, a + 180);
  for (Node& channel : cross.channels_) channel.IsOn = false;
  return cross;
}

Point& Node::Out(int k) {
  static constexpr Point Node::*kOuts[4] = {&Node::pOut1, &Node::pOut2, &Node::pOut3, &Node::pOut4};
  return this->*kOuts[(k - 1) & 3];
}

const Point& Node::Out(int k) const { return const_cast<Node*>(this)->Out(k); }

void Node::SetOuts(const Board& board) { SetOuts(board.GameField.Size(), board.Wrapping); }

void Node::SetOuts(int size, bool wraps) {
  std::array<Side, 4> sides{};
  int count = 0;
  if (SidesAt(Type, Angle, sides, count)) {
    switch (Type) {
      case NodeType::Host:
      case NodeType::Source:
        // The ports were fixed when the level was read; they turn together.
        for (int k = 1; k <= 4; ++k) {
          if (!Out(k).IsNoOut()) Out(k) = Toward(Position, sides[k - 1]);
        }
        break;
      case NodeType::Cross:
        if (channels_.size() == 2) {
          channels_[0].pOut1 = Toward(Position, sides[0]);
          channels_[0].pOut2 = Toward(Position, sides[1]);
          channels_[1].pOut1 = Toward(Position, sides[2]);
          channels_[1].pOut2 = Toward(Position, sides[3]);
          for (Node& channel : channels_) {
            channel.pOut3 = Point::NoOut();
            channel.pOut4 = Point::NoOut();
          }
        }
        for (int k = 1; k <= 4; ++k) Out(k) = Toward(Position, sides[k - 1]);
        break;
      default:
        for (int k = 1; k <= 4; ++k)
          Out(k) = k <= count ? Toward(Position, sides[k - 1]) : Point::NoOut();
        break;
    }
  }

  if (wraps) {
    for (int k = 1; k <= 4; ++k) Out(k) = TransitOut(size, Out(k));
    for (Node& channel : channels_) {
      channel.pOut1 = TransitOut(size, channel.pOut1);
      channel.pOut2 = TransitOut(size, channel.pOut2);
    }
  }
}

bool Node::IsPosValid(const Board& board, const Point& p) {
  // One unsigned comparison per coordinate also rejects every negative value.
  const auto size = static_cast<std::uint32_t>(board.GameField.Size());
  return static_cast<std::uint32_t>(p.X) < size && static_cast<std::uint32_t>(p.Y) < size;
}

Point Node::TransitOut(const Board& board, const Point& p) {
  return TransitOut(board.GameField.Size(), p);
}

Point Node::TransitOut(int size, const Point& p) {
  const auto wrap = [size](std::int32_t v) {
    if (v == size) return 0;
    if (v == -1) return size - 1;
    return v;
  };
  return Point(wrap(p.X), wrap(p.Y));
}

SideMask Node::OpenSides(const Board& board) const {
  SideMask sides = 0;
  for (const SideMask side : {kUp, kRight, kDown, kLeft}) {
    Point next = Beside(Position, side);
    if (board.Wrapping) next = TransitOut(board, next);
    if (Faces(next)) sides |= side;
  }
  return sides;
}

bool Node::Faces(const Point& p) const {
  // Whole-point comparisons without branches: this runs for every neighbour of every piece of
  // every power pass.
  const std::uint64_t key = PointKey(p);
  return (int{PointKey(pOut1) == key} | int{PointKey(pOut2) == key} | int{PointKey(pOut3) == key} |
          int{PointKey(pOut4) == key}) != 0;
}

bool Node::HasDeadChannelTowards(const Point& p) const {
  if (Type != NodeType::Cross) return false;
  for (const Node& channel : channels_) {
    if (!channel.IsOn && (channel.pOut1.Equals(p) || channel.pOut2.Equals(p))) return true;
  }
  return false;
}

std::string Node::ToString() const {
  return std::string(NodeTypeName(Type)) + " " + Position.ToString() + " " + std::to_string(Angle);
}

void Node::CheckConnected(Board& board, Node* node) {
  if (node == nullptr || !IsPosValid(board, node->Position)) return;
  Evaluate(*node, FieldTable(board, false).field());
}

void Node::PropagatePower(Board& board) {
  const FieldTable table(board, true);
  const Field& field = table.field();
  // The station does not test whether its neighbour faces it; the neighbour's own check does.
  for (const Point& square : board.sourceNodes) {
    const Node* station = field.At(square);
    if (station == nullptr) continue;
    for (int k = 1; k <= 4; ++k) {
      Node* next = field.At(station->Out(k));
      if (next != nullptr) Evaluate(*next, field);
    }
  }
}

std::string_view NodeTypeName(NodeType type) {
  switch (type) {
    case NodeType::StraightLink:
      return "StraightLink";
    case NodeType::AngleLink:
      return "AngleLink";
    case NodeType::TLink:
      return "TLink";
    case NodeType::Host:
      return "Host";
    case NodeType::Source:
      return "Source";
    case NodeType::Cross:
      return "Cross";
  }
  return "?";
}

}  // namespace sparkhollow
