/*
 * Turns level text into a board of elements, and a file into that text, reporting a failed read
 * through a status and a message in the result. ReadFile takes the bytes from ReadFileText, has
 * LevelValidity check them as a whole level, and hands them to ReadText, which checks the layout
 * before it places anything. SplitLines and SplitTokens cut the text, and GetNode makes an element
 * of a token. The lines and tokens are views into the caller's text, so that text must outlive
 * them.
 */
#include "board/level_reader.h"

#include <cctype>
#include <fstream>

#include "board/level_id.h"
#include "board/level_validity.h"

namespace sparkhollow {
namespace {

struct LinkForm {
  std::string_view token;
  NodeType type;
  int angle;
};

// A token must match in full and letter order counts: urdl and rdlu are both crosses but at
// different angles, while ru matches no row and GetNode makes an empty square of it.
constexpr LinkForm kLinkForms[] = {
    {"rl", NodeType::StraightLink, 0},  {"lr", NodeType::StraightLink, 0},
    {"ud", NodeType::StraightLink, 90}, {"du", NodeType::StraightLink, 90},
    {"ul", NodeType::AngleLink, 90},    {"ur", NodeType::AngleLink, 0},
    {"rd", NodeType::AngleLink, 270},   {"dl", NodeType::AngleLink, 180},
    {"url", NodeType::TLink, 0},        {"urd", NodeType::TLink, -90},
    {"rdl", NodeType::TLink, -180},     {"udl", NodeType::TLink, 90},
    {"urdl", NodeType::Cross, 0},       {"rdlu", NodeType::Cross, 90},
};

// Sides a house or station opens to, by the letters of its token.
struct Sides {
  bool up = false;
  bool right = false;
  bool down = false;
  bool left = false;
};

// One or two sides count only in these exact forms, written after a lower-case letter.
struct ExactSides {
  std::string_view letters;
  Sides sides;
};

constexpr ExactSides kExactSides[] = {
    {"u", {true, false, false, false}}, {"r", {false, true, false, false}},
    {"d", {false, false, true, false}}, {"l", {false, false, false, true}},
    {"ur", {true, true, false, false}}, {"ud", {true, false, true, false}},
    {"ul", {true, false, false, true}}, {"rd", {false, true, true, false}},
    {"rl", {false, true, false, true}}, {"dl", {false, false, true, true}},
};

// Expects a token of at least one character. When no exact form matches, the first letter missing
// in the order l, u, r, d becomes the one shut side. So hur opens up and right, but hru has no l
// and opens up, right and down, as do a bare h and Hur.
Sides SidesOf(std::string_view token) {
  if (token[0] == 'h' || token[0] == 's') {
    for (const ExactSides& form : kExactSides) {
      if (token.substr(1) == form.letters) return form.sides;
    }
  }
  const auto has = [&](char letter) { return token.find(letter) != std::string_view::npos; };
  if (!has('l')) return {true, true, true, false};
  if (!has('u')) return {false, true, true, true};
  if (!has('r')) return {true, false, true, true};
  if (!has('d')) return {true, true, false, true};
  // All four sides named: the element opens every way.
  return {true, true, true, true};
}

// Ports are stored where angle 0 carries them: right in out 1, up in 2, left in 3, down in 4.
void GiveSides(Node& node, const Sides& sides) {
  // A port on the border gets an out too, which then names a square off the grid, such as row -1.
  const Point& p = node.Position;
  if (sides.right) node.pOut1 = Point(p.X, p.Y + 1);
  if (sides.up) node.pOut2 = Point(p.X - 1, p.Y);
  if (sides.left) node.pOut3 = Point(p.X, p.Y - 1);
  if (sides.down) node.pOut4 = Point(p.X + 1, p.Y);
}

std::string Where(std::string_view sourceName, int line) {
  return (sourceName.empty() ? "" : std::string(sourceName) + ": ") + "line " +
         std::to_string(line) + ": ";
}

}  // namespace

std::optional<Node> LevelReader::GetNode(const Point& pos, std::string_view value) {
  if (value.empty()) return std::nullopt;
  // The cast is needed because tolower is undefined for negative char values. Any token starting
  // with h or H becomes a house, whatever follows.
  if (std::tolower(static_cast<unsigned char>(value[0])) == 'h') {
    Node house(pos);
    house.Type = NodeType::Host;
    GiveSides(house, SidesOf(value));
    return house;
  }
  if (value == "0") return std::nullopt;
  for (const LinkForm& form : kLinkForms) {
    if (value != form.token) continue;
    if (form.type != NodeType::Cross) return Node(pos, form.type, form.angle);
    return Node::MakeCross(pos, form.angle);
  }
  if (value[0] == 's') {
    Node station(pos);
    station.IsOn = true;
    GiveSides(station, SidesOf(value));
    return station;
  }
  return std::nullopt;
}

bool LevelReader::IsKnownToken(std::string_view token) {
  if (token == "0") return true;
  for (const LinkForm& form : kLinkForms) {
    if (token == form.token) return true;
  }
  if (token.empty() || (token[0] != 'h' && token[0] != 'H' && token[0] != 's')) return false;
  // A house or station names each of its sides at most once.
  std::string_view letters = token.substr(1);
  // An empty letter list passes, so a bare h or s is known, and the letters may come in any order.
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (std::string_view("urdl").find(letters[i]) == std::string_view::npos) return false;
    if (letters.find(letters[i], i + 1) != std::string_view::npos) return false;
  }
  return true;
}

std::vector<LevelTextLine> LevelReader::SplitLines(std::string_view text) {
  std::vector<LevelTextLine> lines;
  std::size_t start = 0;
  int number = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back({text.substr(start, i - start), number++});
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last line end still counts, while a text that ends with a line end gets no
  // empty extra line.
  if (start < text.size()) lines.push_back({text.substr(start), number});
  return lines;
}

std::vector<std::string_view> LevelReader::SplitTokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  // The result has at least one token: an empty line gives one empty token, which is why callers
  // here skip empty lines first.
  while (true) {
    const std::size_t space = line.find(' ', start);
    tokens.push_back(
        line.substr(start, space == std::string_view::npos ? line.npos : space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return tokens;
}

// Stops at the first error. Fewer or shorter rows than size pass, and so do unknown tokens, since
// only counts and spacing are looked at.
std::string LevelReader::LayoutError(std::string_view text, int size, std::string_view sourceName) {
  int rows = 0;
  for (const LevelTextLine& line : SplitLines(text)) {
    if (line.text.empty()) continue;
    if (++rows > size) {
      return Where(sourceName, line.number) + "row " + std::to_string(rows) +
             " is one too many: the board has " + std::to_string(size) + " rows";
    }
    const std::vector<std::string_view> tokens = SplitTokens(line.text);
    for (std::size_t column = 0; column < tokens.size(); ++column) {
      if (tokens[column].empty()) {
        return Where(sourceName, line.number) + "empty token at column " +
               std::to_string(column + 1) + " (a leading, trailing or doubled space)";
      }
    }
    if (static_cast<int>(tokens.size()) > size) {
      return Where(sourceName, line.number) + std::to_string(tokens.size()) +
             " tokens, but a row of this board holds at most " + std::to_string(size);
    }
  }
  return {};
}

LevelReadResult LevelReader::ReadText(std::string_view text, std::string_view sourceName,
                                      Difficulties set) {
  return ReadText(text, sourceName, Board::ForSet(set));
}

LevelReadResult LevelReader::ReadText(std::string_view text, std::string_view sourceName,
                                      Board board) {
  LevelReadResult result;
  // This check has to come first: the loops below index the board by row and column without
  // testing them, and it is what keeps both under the board's size.
  if (std::string error = LayoutError(text, board.GameField.Size(), sourceName); !error.empty()) {
    result.status = LevelReadResult::Status::Malformed;
    result.error = std::move(error);
    result.board = std::move(board);
    return result;
  }
  int row = 0;
  for (const LevelTextLine& line : SplitLines(text)) {
    if (line.text.empty()) continue;
    int column = 0;
    for (std::string_view token : SplitTokens(line.text)) {
      const Point pos(row, column);
      std::optional<Node> node = GetNode(pos, token);
      // The angle is read before Put, since the node is moved away there. Squares past the end of
      // a short row are left as the board came.
      board.GameFieldAngles[pos] = node ? node->Angle : 0;
      // A cross's channels get their own outs as they are made, before the tile's first SetOuts.
      if (node && node->Type == NodeType::Cross) {
        node->AngleNode1()->SetOuts(board);
        node->AngleNode2()->SetOuts(board);
      }
      if (node) board.Put(std::move(*node));
      ++column;
    }
    ++row;
  }
  result.board = std::move(board);
  return result;
}

LevelFileText LevelReader::ReadFileText(const std::filesystem::path& path) {
  LevelFileText result;
  const std::string name = path.generic_string();
  std::error_code error;
  // The overload with an error_code reports failure in the status instead of throwing.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    result.status = LevelReadResult::Status::Missing;
    result.error = name + ": no such level file";
    return result;
  }
  // Opening a pipe or a device would wait for a writer that may never come.
  if (!std::filesystem::is_regular_file(status)) {
    result.status = LevelReadResult::Status::Malformed;
    result.error = name + ": not a regular file (a folder, a pipe or a device), so no level";
    return result;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    result.status = LevelReadResult::Status::Missing;
    result.error = name + ": cannot be read";
    return result;
  }
  // One byte past the limit tells a file that is too long without reading all of it.
  result.text.resize(LevelValidity::MaxFileBytes + 1);
  // A file shorter than the buffer ends the read early, which is the normal case; gcount then
  // gives the bytes that really arrived.
  file.read(result.text.data(), static_cast<std::streamsize>(result.text.size()));
  result.text.resize(static_cast<std::size_t>(file.gcount()));
  if (result.text.size() > LevelValidity::MaxFileBytes) {
    result.status = LevelReadResult::Status::Malformed;
    result.error = name + ": larger than any level (a level file holds at most " +
                   std::to_string(LevelValidity::MaxFileBytes) + " bytes)";
    result.text.clear();
  }
  return result;
}

LevelReadResult LevelReader::ReadFile(const std::filesystem::path& path, Board board) {
  LevelFileText file = ReadFileText(path);
  const std::string name = path.generic_string();
  std::vector<std::string> problems;
  if (file.status == LevelReadResult::Status::Loaded) {
    problems = LevelValidity::Problems(file.text, board.GameField.Size());
  }
  // An empty problems list in this branch means that reading itself failed, so that status and
  // error are passed on; otherwise the file was read and is Malformed.
  if (file.status != LevelReadResult::Status::Loaded || !problems.empty()) {
    LevelReadResult result;
    result.status = problems.empty() ? file.status : LevelReadResult::Status::Malformed;
    result.error =
        problems.empty() ? std::move(file.error) : name + ": " + LevelValidity::Summary(problems);
    result.board = std::move(board);
    return result;
  }
  return ReadText(file.text, name, std::move(board));
}

// The level number is not checked here; a level without a file comes back as Missing from the
// read.
LevelReadResult LevelReader::FillField(const std::filesystem::path& assetsRoot, const LevelId& id,
                                       Board board) {
  return ReadFile(assetsRoot / id.FilePath(), std::move(board));
}

}  // namespace sparkhollow
