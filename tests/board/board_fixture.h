#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string_view>

#include "board/board.h"
#include "board/calendar.h"
#include "board/difficulties.h"
#include "board/level_reader.h"

namespace sparkhollow::testing {

// Reads a level text onto a fresh board of the set's size and edges and gives every element its
// outs at the text's angles, as the game's first drawing does before it scrambles.
inline Board LoadBoard(std::string_view text, Difficulties set = Difficulties::Easy) {
  LevelReadResult result = LevelReader::ReadText(text, "test level", set);
  EXPECT_TRUE(result.Loaded()) << result.error;
  result.board.SetAllOuts();
  return result.board;
}

// The element at (row, column) of the board; fails the test when the square is empty.
inline Node& At(Board& board, int row, int column) {
  Node* node = board.At(row, column);
  EXPECT_NE(node, nullptr) << "no element at " << row << "," << column;
  static Node none(Point(-9, -9));
  return node != nullptr ? *node : none;
}

// The worked example: a station feeding two houses through straights, a corner and a T piece.
inline constexpr std::string_view kWorkedExample =
    "sr rl rl dl 0\n"
    "0 0 0 urd hl\n"
    "0 0 0 hu 0\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n";

// The day a test writes as "YYYY-MM-DD"; a text that is no date fails the test.
inline std::chrono::local_days Day(std::string_view text) {
  const std::optional<std::chrono::local_days> day = ParseDate(text);
  EXPECT_TRUE(day) << text;
  return day.value_or(std::chrono::local_days{});
}

}  // namespace sparkhollow::testing
