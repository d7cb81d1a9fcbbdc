#include "svg_render.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/board.h"

namespace sparkhollow::tools {
namespace {

// ---- Layout and palette -----------------------------------------------------

constexpr int kCell = 64;
constexpr int kMargin = 20;  // room round the board for the edge-crossing marks
constexpr int kHeader = 92;  // title and summary lines above the board
constexpr int kTitleSize = 20;
constexpr int kSummarySize = 13;

constexpr std::string_view kBackground = "#101a33";
constexpr std::string_view kGridLine = "#263760";
constexpr std::string_view kCellFill = "#18264d";
constexpr std::string_view kTitleInk = "#e6ebf5";
constexpr std::string_view kSummaryInk = "#9aa8c7";
constexpr std::string_view kDark = "#3b4a6b";
constexpr std::string_view kLit = "#ffd34d";
constexpr std::string_view kGlow = "#ffb833";
constexpr std::string_view kWall = "#8c7a6b";
constexpr std::string_view kRoof = "#c0563f";
constexpr std::string_view kDarkWindow = "#1c2542";
constexpr std::string_view kPlant = "#27407a";

constexpr double kLinkWidth = 10;
constexpr double kStubWidth = 8;
constexpr double kGlowSpread = 2.4;    // a glow is this many times wider than its line
constexpr double kGlowOpacity = 0.35;  // of the whole glow layer, so overlaps do not stack

constexpr std::array<SideMask, 4> kSides = {kUp, kRight, kDown, kLeft};

// ---- Geometry ---------------------------------------------------------------

struct Spot {
  double x = 0;
  double y = 0;
};

Spot operator+(Spot a, Spot b) { return {a.x + b.x, a.y + b.y}; }
Spot operator-(Spot a, Spot b) { return {a.x - b.x, a.y - b.y}; }
Spot operator*(Spot a, double k) { return {a.x * k, a.y * k}; }

// A unit step on the picture towards a side (the picture's y grows downwards, like rows).
Spot Direction(SideMask side) {
  switch (side) {
    case kUp:
      return {0, -1};
    case kRight:
      return {1, 0};
    case kDown:
      return {0, 1};
    default:
      return {-1, 0};
  }
}

Spot CellCentre(const Point& p) {
  return {kMargin + p.Y * kCell + kCell / 2.0, kHeader + p.X * kCell + kCell / 2.0};
}

Spot SideMiddle(const Point& p, SideMask side) {
  return CellCentre(p) + Direction(side) * (kCell / 2.0);
}

// The side of node's square that leads to out, or 0 when out is no neighbour of it.
SideMask SideToward(const Board& board, const Node& node, const Point& out) {
  for (const SideMask side : kSides) {
    Point next = Beside(node.Position, side);
    if (board.Wrapping) next = board.TransitOut(next);
    if (next == out) return side;
  }
  return 0;
}

SideMask ChannelSides(const Board& board, const Node& cross, const Node& channel) {
  return SideToward(board, cross, channel.pOut1) | SideToward(board, cross, channel.pOut2);
}

// Whether power stands on the element's line towards one of its open sides: per channel for a
// cross and per port for a house.
bool SideLit(const Board& board, const Node& node, SideMask side) {
  switch (node.Type) {
    case NodeType::Source:
      return true;
    case NodeType::Host: {
      const std::array<bool, 4> ports = {node.IsOn1, node.IsOn2, node.IsOn3, node.IsOn4};
      for (int k = 1; k <= 4; ++k) {
        if (SideToward(board, node, node.Out(k)) == side) return ports[k - 1];
      }
      return false;
    }
    case NodeType::Cross:
      for (const Node* channel : {node.AngleNode1(), node.AngleNode2()}) {
        if (channel != nullptr && (ChannelSides(board, node, *channel) & side) != 0)
          return channel->IsOn;
      }
      return false;
    default:
      return node.IsOn;
  }
}

// ---- SVG text ---------------------------------------------------------------

// A coordinate or length to two decimals, without trailing zeros.
std::string Num(double v) {
  std::array<char, 32> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 2);
  std::string text(buffer.data(), result.ptr);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string At(Spot s) { return Num(s.x) + " " + Num(s.y); }

std::string EscapeXml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string StrokedPath(std::string_view d, std::string_view colour, double width) {
  return "<path d=\"" + std::string(d) + "\" fill=\"none\" stroke=\"" + std::string(colour) +
         "\" stroke-width=\"" + Num(width) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
}

std::string FilledPath(std::string_view d, std::string_view colour) {
  return "<path d=\"" + std::string(d) + "\" fill=\"" + std::string(colour) + "\"/>\n";
}

std::string Circle(Spot c, double r, std::string_view fill) {
  return "<circle cx=\"" + Num(c.x) + "\" cy=\"" + Num(c.y) + "\" r=\"" + Num(r) + "\" fill=\"" +
         std::string(fill) + "\"/>\n";
}

std::string Rect(Spot corner, double w, double h, std::string_view fill, double radius = 0) {
  return "<rect x=\"" + Num(corner.x) + "\" y=\"" + Num(corner.y) + "\" width=\"" + Num(w) +
         "\" height=\"" + Num(h) + "\"" + (radius > 0 ? " rx=\"" + Num(radius) + "\"" : "") +
         " fill=\"" + std::string(fill) + "\"/>\n";
}

std::string Text(Spot at, int size, std::string_view ink, std::string_view text) {
  return "<text x=\"" + Num(at.x) + "\" y=\"" + Num(at.y) +
         "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" + std::to_string(size) +
         "\" fill=\"" + std::string(ink) + "\">" + EscapeXml(text) + "</text>\n";
}

// A closed outline through points given relative to an origin.
std::string Outline(Spot origin, std::initializer_list<Spot> points) {
  std::string d;
  for (const Spot& p : points) d += (d.empty() ? "M" : " L") + At(origin + p);
  return d + " Z";
}

// ---- Drawing ----------------------------------------------------------------

// Lit things glow from a layer drawn beneath every line, so a glow never covers a neighbour.
struct Picture {
  std::string glow;
  std::string ink;

  void AddLine(std::string_view d, bool lit, double width) {
    if (lit) glow += StrokedPath(d, kGlow, width * kGlowSpread);
    ink += StrokedPath(d, lit ? kLit : kDark, width);
  }

  void AddHalo(Spot centre, double radius) { glow += Circle(centre, radius, kGlow); }
};

// Straight strokes from the centre of p's square to the middle of each given side.
std::string ArmsPath(const Point& p, SideMask sides) {
  std::string d;
  for (const SideMask side : kSides) {
    if ((sides & side) != 0) d += "M" + At(CellCentre(p)) + " L" + At(SideMiddle(p, side)) + " ";
  }
  return d;
}

// A quarter circle about the square's corner between two neighbouring sides; the two corners of
// a cross bow towards the middle of the square and pass each other there.
std::string CornerPath(const Point& p, SideMask sides) {
  const SideMask first = sides & static_cast<SideMask>(-sides);
  const Spot a = SideMiddle(p, first);
  const Spot b = SideMiddle(p, static_cast<SideMask>(sides & ~first));
  const Spot centre = CellCentre(p);
  constexpr double kArc = 0.5523;  // control arm of a cubic that traces a quarter circle
  return "M" + At(a) + " C" + At(a + (centre - a) * kArc) + " " + At(b + (centre - b) * kArc) +
         " " + At(b);
}

// One line from the centre to each open side, each lit as its own side is.
void DrawArms(Picture& picture, const Board& board, const Node& node, double width) {
  const SideMask open = node.OpenSides(board);
  for (const SideMask side : kSides) {
    if ((open & side) != 0) {
      picture.AddLine(ArmsPath(node.Position, side), SideLit(board, node, side), width);
    }
  }
}

void DrawCross(Picture& picture, const Board& board, const Node& cross) {
  for (const Node* channel : {cross.AngleNode1(), cross.AngleNode2()}) {
    if (channel == nullptr) continue;
    const SideMask sides = ChannelSides(board, cross, *channel);
    const std::string d =
        SideCount(sides) == 2 ? CornerPath(cross.Position, sides) : ArmsPath(cross.Position, sides);
    picture.AddLine(d, channel->IsOn, kLinkWidth);
  }
}

void DrawHouse(Picture& picture, const Board& board, const Node& house) {
  DrawArms(picture, board, house, kStubWidth);
  const Spot c = CellCentre(house.Position);
  if (house.IsOn) picture.AddHalo(c, 24);
  picture.ink += FilledPath(Outline(c, {{-17, -4}, {0, -19}, {17, -4}}), kRoof);
  picture.ink += Rect(c + Spot{-13, -5}, 26, 19, kWall);
  const std::string_view window = house.IsOn ? kLit : kDarkWindow;
  for (const double x : {-9.0, 3.0}) picture.ink += Rect(c + Spot{x, -1}, 6, 6, window, 1);
  picture.ink += Rect(c + Spot{-2, 8}, 4, 6, kDarkWindow);
}

void DrawStation(Picture& picture, const Board& board, const Node& station) {
  DrawArms(picture, board, station, kStubWidth);
  const Spot c = CellCentre(station.Position);
  picture.AddHalo(c, 25);
  picture.ink += Circle(c, 18, kLit);
  picture.ink += Circle(c, 15, kPlant);
  picture.ink +=
      FilledPath(Outline(c, {{2, -12}, {-7, 2}, {-1, 2}, {-3, 12}, {7, -3}, {1, -3}}), kLit);
}

void DrawElement(Picture& picture, const Board& board, const Node& node) {
  switch (node.Type) {
    case NodeType::Cross:
      DrawCross(picture, board, node);
      return;
    case NodeType::Host:
      DrawHouse(picture, board, node);
      return;
    case NodeType::Source:
      DrawStation(picture, board, node);
      return;
    default:
      DrawArms(picture, board, node, kLinkWidth);
      return;
  }
}

// Arrows outside the board where an open side leaves it, for boards whose edges wrap.
void DrawEdgeCrossings(Picture& picture, const Board& board, const Node& node) {
  const SideMask open = node.OpenSides(board);
  for (const SideMask side : kSides) {
    if ((open & side) == 0 || board.IsPosValid(Beside(node.Position, side))) continue;
    const Spot out = Direction(side);
    const Spot across = {-out.y, out.x};
    const Spot base = SideMiddle(node.Position, side) + out * 3;
    const std::string d = Outline(base, {across * 7, out * 11, across * -7});
    picture.ink += FilledPath(d, SideLit(board, node, side) ? kLit : kDark);
  }
}

std::string SetLine(Difficulties set, int size, bool wraps) {
  return std::string(DifficultiesName(set)) + ", " + std::to_string(size) + " x " +
         std::to_string(size) + (wraps ? ", edges wrap" : "");
}

std::string HousesLine(const Board& board) {
  const auto& cells = board.GameField.Cells();
  const auto houses = std::count_if(cells.begin(), cells.end(), [](const auto& node) {
    return node && node->Type == NodeType::Host;
  });
  return "houses powered: " + std::to_string(board.PoweredHouseCount()) + " of " +
         std::to_string(houses);
}

// A generous guess at a line's width in DejaVu Sans, so a long title widens the picture.
int TextWidth(std::string_view text, int size) {
  return static_cast<int>(static_cast<double>(text.size()) * size * 0.6);
}

}  // namespace

std::string RenderBoardSvg(const Board& board, Difficulties set, std::string_view title) {
  const int size = board.GameField.Size();
  const int boardSide = size * kCell;
  const std::string setLine = SetLine(set, size, board.Wrapping);
  const std::string housesLine = HousesLine(board);
  const int textWidth = std::max({TextWidth(title, kTitleSize), TextWidth(setLine, kSummarySize),
                                  TextWidth(housesLine, kSummarySize)});
  const int width = 2 * kMargin + std::max(boardSide, textWidth);
  const int height = kHeader + boardSide + kMargin;

  Picture picture;
  std::string grid = Rect({kMargin, kHeader}, boardSide, boardSide, kGridLine);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Spot corner = CellCentre(Point(row, column)) + Spot{1 - kCell / 2.0, 1 - kCell / 2.0};
      grid += Rect(corner, kCell - 2, kCell - 2, kCellFill, 3);
      const Node* node = board.At(row, column);
      if (node == nullptr) continue;
      DrawElement(picture, board, *node);
      if (board.Wrapping) DrawEdgeCrossings(picture, board, *node);
    }
  }

  // The board is laid out from the left margin and centred under a title wider than itself.
  const std::string boardShift = Num((width - 2 * kMargin - boardSide) / 2.0);
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + " " + h + "\">\n" + Rect({0, 0}, width, height, kBackground) +
         Text({kMargin, 34}, kTitleSize, kTitleInk, title) +
         Text({kMargin, 56}, kSummarySize, kSummaryInk, setLine) +
         Text({kMargin, 75}, kSummarySize, kSummaryInk, housesLine) + "<g transform=\"translate(" +
         boardShift + " 0)\">\n" + grid + "<g opacity=\"" + Num(kGlowOpacity) + "\">\n" +
         picture.glow + "</g>\n" + picture.ink + "</g>\n</svg>\n";
}

}  // namespace sparkhollow::tools
