#include "game/board_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace sparkhollow::game {
namespace {

TEST(BoardCursor, StartsHiddenAtTheTopLeftAndStopsAtTheEdges) {
  BoardCursor cursor(5);
  EXPECT_EQ(cursor.Square(), Point(0, 0));
  EXPECT_FALSE(cursor.Shown());
  struct Step {
    int rows, columns;
    Point square;
    bool moved;
  };
  const std::vector<Step> steps = {
      {-1, 0, {0, 0}, false},  // up from the top row: stays, but shows itself
      {0, -1, {0, 0}, false},  // left from the first column
      {0, 1, {0, 1}, true},   {1, 0, {1, 1}, true},  {0, 9, {1, 4}, true},
      {0, 1, {1, 4}, false},  // never wraps round, not even on a No-borders board
      {9, 0, {4, 4}, true},   {1, 0, {4, 4}, false}, {-2, -3, {2, 1}, true},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(cursor.Move(step.rows, step.columns), step.moved) << step.rows << "," << step.columns;
    EXPECT_EQ(cursor.Square(), step.square) << step.rows << "," << step.columns;
    EXPECT_TRUE(cursor.Shown());
  }
  cursor.Reset(9);
  EXPECT_EQ(cursor.Square(), Point(0, 0));
  EXPECT_FALSE(cursor.Shown());
}

}  // namespace
}  // namespace sparkhollow::game
