/*
 * Checks the geometry of single board elements: which neighbouring squares an element's outs name
 * for its kind and angle, and how those squares are wrapped or rejected at the edge. The tests
 * build a Node, call SetOuts with a board and read the outs back, because the outs are empty until
 * SetOuts runs. The board passed in decides whether edges wrap, so the same Node can get different
 * outs from two boards.
 */
#include "board/node.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"

namespace sparkhollow {
namespace {

constexpr Point kNone = Point::NoOut();

// An empty 5 x 5 Classic board; a test may switch to another set's.
class NodeTest : public ::testing::Test {
 protected:
  Board board = Board::ForSet(Difficulties::Easy);
};

TEST_F(NodeTest, PointsCompareByValueAndPrintAsRowComma) {
  EXPECT_TRUE(Point(3, 1).Equals(Point(3, 1)));
  EXPECT_FALSE(Point(3, 1).Equals(Point(1, 3)));
  // Mirrored points share a hash although they are unequal, so equality has to settle collisions.
  // The element at (2, 3) below hashes to 5, which fits a sum of row and column.
  EXPECT_EQ(Point(3, 1).GetHashCode(), Point(1, 3).GetHashCode());
  EXPECT_EQ(Point(2, 3).ToString(), "2,3");
  EXPECT_EQ(Point(-2, -2).ToString(), "-2,-2");
}

TEST_F(NodeTest, ConstructorsGiveAPoweredElementWithNoOuts) {
  const Node station(Point(1, 2));
  EXPECT_EQ(station.Type, NodeType::Source);
  EXPECT_TRUE(station.IsOn);
  EXPECT_EQ(station.Angle, 0);
  const Node piece(Point(1, 2), NodeType::TLink, -90);
  EXPECT_EQ(piece.Type, NodeType::TLink);
  EXPECT_EQ(piece.Angle, -90);
  for (const Node* node : {&station, &piece}) {
    EXPECT_TRUE(node->IsOn);
    EXPECT_FALSE(node->IsOn1 || node->IsOn2 || node->IsOn3 || node->IsOn4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(node->Out(k), kNone);
    EXPECT_EQ(node->AngleNode1(), nullptr);
    EXPECT_EQ(node->AngleNode2(), nullptr);
  }
}

TEST_F(NodeTest, PutStoresTheElementOnItsSquare) {
  Node* node = board.Put(Node(Point(2, 3), NodeType::AngleLink, 90));
  EXPECT_EQ(board.At(2, 3), node);
  // Row 5 lies just past the last row of a 5 x 5 board, whose indices run from 0 to 4, so nothing
  // is stored and the result is null.
  EXPECT_EQ(board.Put(Node(Point(5, 0), NodeType::AngleLink, 90)), nullptr);
  EXPECT_TRUE(node->Equals(Node(Point(2, 3))));
  EXPECT_FALSE(node->Equals(Node(Point(3, 2))));
  EXPECT_EQ(node->GetHashCode(), 5);
}

struct OutsCase {
  NodeType type;
  int angle;
  std::vector<Point> outs;  // out 1 to 4 of an element at (2, 2) of a 5 x 5 board
};

TEST_F(NodeTest, SetOutsFollowsTheTableOfKindsAndAngles) {
  const Point up(1, 2), down(3, 2), left(2, 1), right(2, 3);
  const std::vector<OutsCase> cases = {
      {NodeType::StraightLink, 0, {left, right, kNone, kNone}},
      {NodeType::StraightLink, 180, {left, right, kNone, kNone}},
      {NodeType::StraightLink, 90, {up, down, kNone, kNone}},
      {NodeType::StraightLink, 270, {up, down, kNone, kNone}},
      {NodeType::StraightLink, -90, {up, down, kNone, kNone}},
      {NodeType::AngleLink, 0, {up, right, kNone, kNone}},
      {NodeType::AngleLink, 90, {left, up, kNone, kNone}},
      {NodeType::AngleLink, 180, {down, left, kNone, kNone}},
      {NodeType::AngleLink, 270, {right, down, kNone, kNone}},
      {NodeType::AngleLink, -90, {right, down, kNone, kNone}},
      {NodeType::TLink, 0, {up, left, right, kNone}},
      {NodeType::TLink, 90, {left, down, up, kNone}},
      {NodeType::TLink, 180, {down, right, left, kNone}},
      {NodeType::TLink, -180, {down, right, left, kNone}},
      {NodeType::TLink, 270, {right, up, down, kNone}},
      {NodeType::TLink, -90, {right, up, down, kNone}},
  };
  for (const OutsCase& c : cases) {
    // The order of the outs matters as well as the set: a T piece at 0 gives up, left, right, but
    // at 180 gives down, right, left. Power spreads through the outs in order, so a swap could
    // change what lights.
    Node node(Point(2, 2), c.type, c.angle);
    node.pOut4 = Point(0, 0);  // stale outs must be replaced
    node.SetOuts(board);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(node.Out(k), c.outs[k - 1])
          << NodeTypeName(c.type) << " at " << c.angle << ", out " << k;
    }
  }
}

TEST_F(NodeTest, HousesAndStationsTurnOnlyTheirExistingPorts) {
  struct Case {
    int angle;
    Point out2;  // the port that exists: "up" at angle 0
  };
  const Case cases[] = {{0, {1, 2}}, {90, {2, 1}}, {180, {3, 2}}, {270, {2, 3}}, {-90, {2, 3}}};
  for (const NodeType type : {NodeType::Host, NodeType::Source}) {
    for (const Case& c : cases) {
      Node node(Point(2, 2), type, c.angle);
      // Setting out 2 by hand gives the element its one port. SetOuts may turn that port, up to
      // left at 90 and up to right at 270, but must not invent ports in the outs still at kNone.
      node.pOut2 = Point(1, 2);
      node.SetOuts(board);
      EXPECT_EQ(node.pOut1, kNone) << c.angle;
      EXPECT_EQ(node.pOut2, c.out2) << c.angle;
      EXPECT_EQ(node.pOut3, kNone) << c.angle;
      EXPECT_EQ(node.pOut4, kNone) << c.angle;
    }
  }
}

TEST_F(NodeTest, CrossSetsBothChannelsAndCopiesTheirEnds) {
  // A cross at 90 holds two corner channels, at 90 and at 270. By the corner table the first joins
  // left and up, (1, 0) and (0, 1), and the second right and down, (1, 2) and (2, 1); the cross's
  // own four outs repeat these in that order.
  Node cross = Node::MakeCross(Point(1, 1), 90);
  EXPECT_EQ(cross.AngleNode1()->Angle, 90);
  EXPECT_EQ(cross.AngleNode2()->Angle, 270);
  EXPECT_FALSE(cross.AngleNode1()->IsOn || cross.AngleNode2()->IsOn);
  cross.AngleNode2()->pOut3 = Point(0, 0);
  cross.SetOuts(board);
  EXPECT_EQ(cross.AngleNode1()->pOut1, Point(1, 0));
  EXPECT_EQ(cross.AngleNode1()->pOut2, Point(0, 1));
  EXPECT_EQ(cross.AngleNode2()->pOut1, Point(1, 2));
  EXPECT_EQ(cross.AngleNode2()->pOut2, Point(2, 1));
  EXPECT_EQ(cross.AngleNode2()->pOut3, kNone);
  const std::vector<Point> outs = {cross.pOut1, cross.pOut2, cross.pOut3, cross.pOut4};
  EXPECT_EQ(outs, (std::vector<Point>{{1, 0}, {0, 1}, {1, 2}, {2, 1}}));
}

TEST_F(NodeTest, EdgesLeadNowhereOnClassicAndWrapOnNoBorders) {
  Node corner(Point(0, 0), NodeType::AngleLink, 0);
  corner.SetOuts(board);
  EXPECT_EQ(corner.pOut1, Point(-1, 0));
  EXPECT_FALSE(Node::IsPosValid(board, corner.pOut1));
  EXPECT_EQ(corner.pOut2, Point(0, 1));

  // The same corner is set again on a wrapping board, where its upper out (-1, 0) becomes (4, 0)
  // while the inner out (0, 1) stays.
  board = Board::ForSet(Difficulties::EasyHard);
  corner.SetOuts(board);
  EXPECT_EQ(corner.pOut1, Point(4, 0));
  EXPECT_EQ(corner.pOut2, Point(0, 1));
  Node straight(Point(2, 4), NodeType::StraightLink, 0);
  straight.SetOuts(board);
  EXPECT_EQ(straight.pOut1, Point(2, 3));
  EXPECT_EQ(straight.pOut2, Point(2, 0));
  EXPECT_EQ(straight.pOut3, kNone);

  // The channels of a wrapping cross wrap too, to the same squares as the cross's own outs.
  Node cross = Node::MakeCross(Point(0, 4), 0);
  cross.SetOuts(board);
  EXPECT_EQ(cross.AngleNode1()->pOut1, Point(4, 4));
  EXPECT_EQ(cross.AngleNode1()->pOut2, Point(0, 0));
  EXPECT_EQ(cross.pOut1, Point(4, 4));
  EXPECT_EQ(cross.pOut2, Point(0, 0));
}

TEST_F(NodeTest, TransitOutWrapsEachCoordinateAlone) {
  EXPECT_EQ(Node::TransitOut(board, Point(5, -1)), Point(0, 4));
  // The mark for "no out" must pass through unchanged; wrapping it would turn a missing port into
  // a real square. Only a step of one past an edge wraps: 5 becomes 0 and -1 becomes 4.
  EXPECT_EQ(Node::TransitOut(board, Point(-2, -2)), Point(-2, -2));
  EXPECT_EQ(Node::TransitOut(board, Point(3, 2)), Point(3, 2));
  const Board nine = Board::ForSet(Difficulties::VeryHard);
  EXPECT_EQ(Node::TransitOut(nine, Point(9, -1)), Point(0, 8));
}

TEST_F(NodeTest, IsPosValidAcceptsOnlyTheBoard) {
  EXPECT_TRUE(Node::IsPosValid(board, Point(0, 0)));
  EXPECT_TRUE(Node::IsPosValid(board, Point(4, 4)));
  for (const Point p : {Point(-1, 0), Point(0, 5), Point(5, 0), Point(-2, -2)}) {
    EXPECT_FALSE(Node::IsPosValid(board, p)) << p.ToString();
  }
}

TEST_F(NodeTest, UnknownAnglesLeaveTheOutsAlone) {
  // An angle of 45 matches no row of the table, so even an out set earlier keeps its value instead
  // of being cleared.
  Node node(Point(2, 2), NodeType::StraightLink, 45);
  node.pOut1 = Point(1, 1);
  node.SetOuts(board);
  EXPECT_EQ(node.pOut1, Point(1, 1));
}

}  // namespace
}  // namespace sparkhollow
