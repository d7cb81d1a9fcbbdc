#include "svg_render.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board_fixture.h"

namespace sparkhollow::tools {
namespace {

using sparkhollow::testing::At;
using sparkhollow::testing::kWorkedExample;
using sparkhollow::testing::LoadBoard;

constexpr std::string_view kLit = "#ffd34d";

// True when every element is closed in the order it was opened and the root closes last, so a
// stray "<" (an unescaped title, say) shows up as an element that never closes.
bool ElementsBalance(std::string_view svg) {
  std::vector<std::string_view> open;
  std::size_t start = 0;
  while ((start = svg.find('<', start)) != std::string_view::npos) {
    const std::size_t end = svg.find('>', start);
    if (end == std::string_view::npos) return false;
    const std::string_view tag = svg.substr(start + 1, end - start - 1);
    if (tag.starts_with('/')) {
      if (open.empty() || open.back() != tag.substr(1)) return false;
      open.pop_back();
      if (open.empty() && svg.find('<', end) != std::string_view::npos) return false;
    } else if (!tag.ends_with('/')) {
      open.push_back(tag.substr(0, tag.find(' ')));
    }
    start = end + 1;
  }
  return open.empty();
}

std::string PoweredBoard(Board& board, Difficulties set, std::string_view title) {
  board.PropagatePower();
  return RenderBoardSvg(board, set, title);
}

struct BoardCase {
  std::string name;
  Difficulties set;
  std::string level;
  // The two summary lines, each up to the "<" of its closing tag so the whole line must match.
  std::string setLine;
  std::string housesLine;
};

TEST(SvgRender, DrawsEveryKindOfBoardAsOneWellFormedPicture) {
  const std::vector<BoardCase> cases = {
      {"worked example", Difficulties::Easy, std::string(kWorkedExample), "Easy, 5 x 5<",
       "houses powered: 2 of 2<"},
      {"power crossing wrapped edges", Difficulties::EasyHard,
       "rl srlu rl dl hr\n0 0 0 urd hl\n0 0 0 hu 0\n0 0 0 0 0\n0 hd 0 0 0\n",
       "EasyHard, 5 x 5, edges wrap<", "houses powered: 4 of 4<"},
      {"a cross with one channel lit", Difficulties::Easy, "0 sd\nrl urdl rl\nsu", "Easy, 5 x 5<",
       "houses powered: 0 of 0<"},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board = LoadBoard(c.level, c.set);
    const std::string svg = PoweredBoard(board, c.set, "level");
    EXPECT_TRUE(svg.starts_with("<svg ")) << svg.substr(0, 40);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_TRUE(ElementsBalance(svg));
    EXPECT_NE(svg.find(c.setLine), std::string::npos) << svg;
    EXPECT_NE(svg.find(c.housesLine), std::string::npos) << svg;
    EXPECT_NE(svg.find(kLit), std::string::npos);
  }
}

TEST(SvgRender, CountsOnlyTheHousesTheLastPassLit) {
  Board board = LoadBoard(kWorkedExample);
  // The T piece feeding both houses turned to face away from them.
  At(board, 1, 3).Angle = 180;
  At(board, 1, 3).SetOuts(board);
  EXPECT_NE(PoweredBoard(board, Difficulties::Easy, "turned").find("houses powered: 0 of 2"),
            std::string::npos);
}

TEST(SvgRender, EscapesTheTitle) {
  Board board = LoadBoard(kWorkedExample);
  const std::string svg = PoweredBoard(board, Difficulties::Easy, "a<b&c \"1\"");
  EXPECT_NE(svg.find(">a&lt;b&amp;c &quot;1&quot;</text>"), std::string::npos) << svg;
  EXPECT_TRUE(ElementsBalance(svg));
}

}  // namespace
}  // namespace sparkhollow::tools
