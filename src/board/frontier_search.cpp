#include "board/frontier_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "board/turn_options.h"

namespace sparkhollow {
namespace {

// ---- What crosses the sweep's edge -----------------------------------------------------------
//
// The squares are visited row after row. Each side between a visited square and one still to
// come is a slot holding what the visited square leaves there: nothing open, a house's port, a
// line of pieces already joined to a station, or a line of a group not yet joined (by a label,
// and whether some house hangs on that group). Slots: one per column for the side below the
// column's last visited square, one for the side right of the last visited square, and on a
// board whose edges wrap one per column for the top row's upper sides and one for the row's
// first left side, which meet the bottom row and the row's last square.

constexpr std::uint8_t kClosed = 0;
constexpr std::uint8_t kHousePort = 1;
constexpr std::uint8_t kPowered = 2;
constexpr std::uint8_t kFirstGroup = 3;  // 3 + 2 * label + (1 when a house needs the group)

constexpr int kMaxSlots = 20;  // 9 x 9 with wrapping edges
constexpr int kBitsPerSlot = 6;
constexpr int kSlotsPerWord = 10;

struct Key {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  bool operator==(const Key& other) const = default;
};

enum class Kind { Empty, Link, Cross, House, Station };

struct SweepSquare {
  Kind kind = Kind::Empty;
  std::vector<TurnOption> options;           // an empty square has one, opening nothing
  std::array<int, 4> read{-1, -1, -1, -1};   // per side (up, right, down, left): slot it meets
  std::array<int, 4> write{-1, -1, -1, -1};  // per side: slot it leaves its line in
};

constexpr std::array<SideMask, 4> kSides = {kUp, kRight, kDown, kLeft};

// The groups of one step: the labels of the slots read (0..19), the square's own channels (20,
// 21) and the stations (22), joined as the square's open sides meet the lines facing them.
class Groups {
 public:
  static constexpr int kChannel = 20;
  static constexpr int kStation = 22;

  Groups() {
    for (int i = 0; i < kCount; ++i)
      parent_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  }

  int Find(int id) {
    while (parent_[static_cast<std::size_t>(id)] != id) {
      parent_[static_cast<std::size_t>(id)] =
          parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(id)])];
      id = parent_[static_cast<std::size_t>(id)];
    }
    return id;
  }

  // Joins two groups; one joined to a station stays the root, so it is seen as powered.
  void Join(int a, int b) {
    int ra = Find(a);
    int rb = Find(b);
    if (ra == rb) return;
    if (rb == kStation) std::swap(ra, rb);
    parent_[static_cast<std::size_t>(rb)] = static_cast<std::uint8_t>(ra);
    needs_[static_cast<std::size_t>(ra)] |= needs_[static_cast<std::size_t>(rb)];
  }

  void Need(int id) { needs_[static_cast<std::size_t>(Find(id))] = 1; }
  bool Needs(int id) { return needs_[static_cast<std::size_t>(Find(id))] != 0; }

 private:
  static constexpr int kCount = 23;
  std::array<std::uint8_t, kCount> parent_{};
  std::array<std::uint8_t, kCount> needs_{};
};

int GroupOf(std::uint8_t value) {
  return value == kPowered ? Groups::kStation : (value - kFirstGroup) >> 1;
}

// ---- The sweep -------------------------------------------------------------------------------

// Where the sweep starts and which way it goes. On a board whose edges wrap it may start on any
// row and column, and go row by row or column by column: every line across the first row's top
// and the first column's left side waits in a slot until the sweep comes round to the other
// side, so the start decides how many patterns it keeps, by factors of ten and more.
struct SweepOrder {
  bool transposed = false;  // column by column
  int firstRow = 0;         // as the sweep sees the board
  int firstColumn = 0;
};

// The orders worth trying: on a board that does not wrap, row by row from the top; on one that
// wraps, first the one whose seams the fewest lines can cross, then every first row either way.
std::vector<SweepOrder> SweepOrders(const Board& board) {
  if (!board.Wrapping) return {SweepOrder{}};
  const int size = board.GameField.Size();
  const auto mayJoin = [&](const Point& a, const Point& b) {
    const Node* one = board.ElementAt(a);
    const Node* other = board.ElementAt(b);
    return one != nullptr && other != nullptr &&
           !(one->Type == NodeType::Host && other->Type == NodeType::Host);
  };
  // Lines across the seam above row `seam` of the board, or left of its column `seam`.
  const auto across = [&](int seam, bool columns) {
    int lines = 0;
    for (int k = 0; k < size; ++k) {
      const int before = (seam + size - 1) % size;
      lines += columns ? mayJoin(Point(k, before), Point(k, seam))
                       : mayJoin(Point(before, k), Point(seam, k));
    }
    return lines;
  };
  const auto narrowest = [&](bool columns, int& lines) {
    int at = 0;
    lines = -1;
    for (int seam = 0; seam < size; ++seam) {
      const int count = across(seam, columns);
      if (lines < 0 || count < lines) {
        lines = count;
        at = seam;
      }
    }
    return at;
  };
  int rowLines = 0;
  int columnLines = 0;
  const int row = narrowest(false, rowLines);
  const int column = narrowest(true, columnLines);
  // The seam the whole sweep carries is the one above its first row.
  const bool transposed = columnLines < rowLines;
  std::vector<SweepOrder> orders{
      {transposed, transposed ? column : row, transposed ? row : column}};
  for (const bool byColumns : {false, true}) {
    for (int first = 0; first < size; ++first) {
      const SweepOrder order{byColumns, first, byColumns ? row : column};
      if (order.transposed != orders[0].transposed || order.firstRow != orders[0].firstRow)
        orders.push_back(order);
    }
  }
  return orders;
}

// How far one sweep got: its result, the patterns it kept, and the squares it swept before it
// ended or gave up.
struct SweepRun {
  SweepResult result;
  long kept = 0;
  std::size_t swept = 0;
};

class Sweep {
 public:
  Sweep(const Board& board, const Grid<int>& from, TouchingCrosses crosses, SweepOrder order)
      : size_(board.GameField.Size()),
        wraps_(board.Wrapping),
        slotCount_(board.Wrapping ? 2 * size_ + 2 : size_ + 1),
        firstRow_(order.firstRow),
        firstColumn_(order.firstColumn),
        transposed_(order.transposed) {
    for (int row = 0; row < size_; ++row) {
      for (int column = 0; column < size_; ++column)
        squares_.push_back(Square(board, from, crosses, row, column));
    }
    // A house whose port faces the edge, an empty square or another house can never be lit.
    for (std::size_t i = 0; i < squares_.size(); ++i) {
      SweepSquare& square = squares_[i];
      if (square.kind != Kind::House) continue;
      std::erase_if(square.options, [&](const TurnOption& option) {
        for (int side = 0; side < 4; ++side) {
          if ((option.opening.Sides() & kSides[static_cast<std::size_t>(side)]) == 0) continue;
          const int next = Neighbour(static_cast<int>(i), side);
          if (next < 0) return true;
          const Kind kind = squares_[static_cast<std::size_t>(next)].kind;
          if (kind == Kind::Empty || kind == Kind::House) return true;
        }
        return false;
      });
    }
    // The least the squares from each one on must still cost.
    stillToPay_.assign(squares_.size() + 1, 0);
    for (std::size_t i = squares_.size(); i-- > 0;) {
      const std::vector<TurnOption>& options = squares_[i].options;
      stillToPay_[i] = stillToPay_[i + 1] + (options.empty() ? 0 : options.front().turns);
    }
  }

  SweepRun Run(int turnLimit, long patternLimit, long layerLimit, const std::atomic<bool>* stop) {
    using Outcome = SweepResult::Outcome;
    SweepRun run;
    if (size_ < 3 || slotCount_ > kMaxSlots) return run;
    long& kept = run.kept;
    std::vector<State> layer{{Key{}, 0}};
    std::vector<std::vector<std::uint32_t>> steps(squares_.size());
    Decoded in;
    Key out;
    for (std::size_t i = 0; i < squares_.size(); ++i) {
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) return run;
      const SweepSquare& square = squares_[i];
      Begin(layer.size() * square.options.size());
      for (std::size_t from = 0; from < layer.size(); ++from) {
        Decode(layer[from].key, in);
        for (std::size_t k = 0; k < square.options.size(); ++k) {
          const int turns = layer[from].cost + square.options[k].turns;
          if (turns + stillToPay_[i + 1] > turnLimit) continue;
          if (!Step(in, square, square.options[k], out)) continue;
          Offer(out, turns, static_cast<std::uint32_t>(from << 2 | k));
        }
      }
      layer.swap(next_);
      steps[i].swap(nextSteps_);
      if (layer.empty()) {
        run.result.outcome = Outcome::NoneWithinLimit;
        return run;
      }
      kept += static_cast<long>(layer.size());
      if (kept > patternLimit || static_cast<long>(layer.size()) > layerLimit) return run;
      run.swept = i + 1;
    }
    // Every line has met its square by the end: the one pattern left crosses nothing.
    const State& last = layer.front();
    FrontierPosition position{last.cost, Grid<int>(size_)};
    std::uint32_t at = 0;
    for (std::size_t i = squares_.size(); i-- > 0;) {
      const std::uint32_t step = steps[i][at];
      const TurnOption& option = squares_[i].options[step & 3u];
      position.angles[OnBoard(static_cast<int>(i) / size_, static_cast<int>(i) % size_)] =
          option.angle;
      at = step >> 2;
    }
    run.result = {Outcome::Found, std::move(position)};
    return run;
  }

 private:
  struct State {
    Key key;
    int cost = 0;
  };

  // The board's square at the sweep's row and column.
  Point OnBoard(int row, int column) const {
    const Point at((row + firstRow_) % size_, (column + firstColumn_) % size_);
    return transposed_ ? Point(at.Y, at.X) : at;
  }

  // A side of the board's square as the sweep sees it.
  SideMask Seen(SideMask sides) const {
    if (!transposed_) return sides;
    // Rows and columns trade places: up and left trade, and so do down and right.
    return static_cast<SideMask>(((sides & kUp) ? kLeft : 0) | ((sides & kLeft) ? kUp : 0) |
                                 ((sides & kDown) ? kRight : 0) | ((sides & kRight) ? kDown : 0));
  }

  // The square beside square i on one side (0 up, 1 right, 2 down, 3 left), or -1 off the board.
  int Neighbour(int i, int side) const {
    int row = i / size_ + (side == 2) - (side == 0);
    int column = i % size_ + (side == 1) - (side == 3);
    if (wraps_) {
      row = (row + size_) % size_;
      column = (column + size_) % size_;
    }
    if (row < 0 || column < 0 || row >= size_ || column >= size_) return -1;
    return row * size_ + column;
  }

  SweepSquare Square(const Board& board, const Grid<int>& from, TouchingCrosses crosses, int row,
                     int column) const {
    SweepSquare square;
    const int n = size_;
    const int below = column;        // the side below the column's last visited square
    const int right = n;             // the side right of the last visited square
    const int top = n + 1 + column;  // the top row's upper side, met by the bottom row
    const int first = 2 * n + 1;     // the row's first left side, met by its last square
    square.read[0] = row > 0 ? below : -1;
    square.write[0] = row == 0 && wraps_ ? top : -1;
    square.read[3] = column > 0 ? right : -1;
    square.write[3] = column == 0 && wraps_ ? first : -1;
    square.write[2] = row < n - 1 ? below : -1;
    square.read[2] = row == n - 1 && wraps_ ? top : -1;
    square.write[1] = column < n - 1 ? right : -1;
    square.read[1] = column == n - 1 && wraps_ ? first : -1;

    const Point at = OnBoard(row, column);
    const Node* element = board.ElementAt(at);
    if (element == nullptr) {
      square.options.push_back({});
      return square;
    }
    square.options = TurnOptions(*element, from.Contains(at.X, at.Y) ? from[at] : element->Angle);
    for (TurnOption& option : square.options) {
      for (SideMask& channel : option.opening.channels) channel = Seen(channel);
    }
    switch (element->Type) {
      case NodeType::Host:
        square.kind = Kind::House;
        break;
      case NodeType::Source:
        square.kind = Kind::Station;
        break;
      case NodeType::Cross:
        square.kind = Kind::Cross;
        if (crosses == TouchingCrosses::Joined && TouchesCross(board, at.X, at.Y)) {
          // One junction of all four sides, however it stands: it need never turn.
          square.kind = Kind::Link;
          square.options.resize(1);
          square.options[0].opening.channels = {0xF, 0};
        }
        break;
      default:
        square.kind = Kind::Link;
        break;
    }
    return square;
  }

  bool TouchesCross(const Board& board, int row, int column) const {
    for (int side = 0; side < 4; ++side) {
      const int next = Neighbour(row * size_ + column, side);
      if (next < 0) continue;
      const Node* other = board.At(next / size_, next % size_);
      if (other != nullptr && other->Type == NodeType::Cross) return true;
    }
    return false;
  }

  // A pattern read back once for all the ways its next square can stand: per slot its group (a
  // label, or the stations') or -1 - its special value, the labels a house needs, and the labels
  // there are.
  struct Decoded {
    std::array<std::int8_t, kMaxSlots> held{};
    std::uint32_t needs = 0;
    std::uint32_t labels = 0;
  };

  void Decode(const Key& key, Decoded& decoded) const {
    decoded.needs = decoded.labels = 0;
    for (int s = 0; s < slotCount_; ++s) {
      const std::uint64_t word = s < kSlotsPerWord ? key.low : key.high;
      const auto value =
          static_cast<std::uint8_t>((word >> (kBitsPerSlot * (s % kSlotsPerWord))) & 63u);
      std::int8_t& held = decoded.held[static_cast<std::size_t>(s)];
      if (value == kClosed || value == kHousePort) {
        held = static_cast<std::int8_t>(-1 - value);
      } else if (value == kPowered) {
        held = Groups::kStation;
      } else {
        const int label = GroupOf(value);
        held = static_cast<std::int8_t>(label);
        decoded.labels |= 1u << label;
        if (((value - kFirstGroup) & 1) != 0) decoded.needs |= 1u << label;
      }
    }
  }

  // One square standing one way, after the pattern `in`: the pattern it leaves, or false when
  // some house can no longer be lit.
  bool Step(const Decoded& in, const SweepSquare& square, const TurnOption& option,
            Key& out) const {
    constexpr std::int8_t kClosedHeld = -1 - kClosed;
    constexpr std::int8_t kPortHeld = -1 - kHousePort;
    Groups groups;
    for (std::uint32_t needs = in.needs; needs != 0; needs &= needs - 1)
      groups.Need(std::countr_zero(needs));
    // Per side: the group the square opens it into, -1 when closed, kPort for a house's port.
    constexpr int kPort = -2;
    std::array<int, 4> opened{-1, -1, -1, -1};
    for (int side = 0; side < 4; ++side) {
      const SideMask bit = kSides[static_cast<std::size_t>(side)];
      int& group = opened[static_cast<std::size_t>(side)];
      switch (square.kind) {
        case Kind::Empty:
          break;
        case Kind::House:
          if (option.opening.Sides() & bit) group = kPort;
          break;
        case Kind::Station:
          if (option.opening.Sides() & bit) group = Groups::kStation;
          break;
        case Kind::Link:
          if (option.opening.Sides() & bit) group = Groups::kChannel;
          break;
        case Kind::Cross:
          if (option.opening.channels[0] & bit) group = Groups::kChannel;
          if (option.opening.channels[1] & bit) group = Groups::kChannel + 1;
          break;
      }
    }
    // The lines the visited squares leave facing this one; a read slot is used up.
    std::array<std::int8_t, kMaxSlots> held = in.held;
    for (int side = 0; side < 4; ++side) {
      const int slot = square.read[static_cast<std::size_t>(side)];
      if (slot < 0) continue;
      const int value = held[static_cast<std::size_t>(slot)];
      held[static_cast<std::size_t>(slot)] = kClosedHeld;
      const int group = opened[static_cast<std::size_t>(side)];
      if (group == -1) {
        if (value == kPortHeld) return false;  // a house's port faces a closed side
        continue;
      }
      if (group == kPort) {
        if (value < 0) return false;  // a house's port faces no line, or another house
        groups.Need(value);
        continue;
      }
      if (value == kPortHeld) {
        groups.Need(group);
      } else if (value >= 0) {
        groups.Join(group, value);
      }
    }
    // What this square leaves for the squares still to come.
    for (int side = 0; side < 4; ++side) {
      const int slot = square.write[static_cast<std::size_t>(side)];
      if (slot < 0) continue;
      const int group = opened[static_cast<std::size_t>(side)];
      held[static_cast<std::size_t>(slot)] = group == -1      ? kClosedHeld
                                             : group == kPort ? kPortHeld
                                                              : static_cast<std::int8_t>(group);
    }
    // Each slot's group as it stands now, and how many lines each group still has.
    std::array<std::int8_t, kMaxSlots> root{};
    std::array<std::uint8_t, 23> lines{};
    for (int s = 0; s < slotCount_; ++s) {
      const int group = held[static_cast<std::size_t>(s)];
      if (group < 0) continue;
      const int found = groups.Find(group);
      root[static_cast<std::size_t>(s)] = static_cast<std::int8_t>(found);
      ++lines[static_cast<std::size_t>(found)];
    }
    // A group with no line left is finished: it must not leave a house unlit.
    const auto finished = [&](int group) {
      const int found = groups.Find(group);
      return found != Groups::kStation && lines[static_cast<std::size_t>(found)] == 0 &&
             groups.Needs(found);
    };
    for (std::uint32_t labels = in.labels; labels != 0; labels &= labels - 1) {
      if (finished(std::countr_zero(labels))) return false;
    }
    if (finished(Groups::kChannel) || finished(Groups::kChannel + 1)) return false;
    // Labels in the order the slots first hold them, so that equal patterns pack equally. A
    // group not joined to a station that no house needs, with one line left, can carry power
    // nowhere (power could only come in by that line): it is closed.
    std::array<std::int8_t, 23> label;
    label.fill(-1);
    int labels = 0;
    out = Key{};
    for (int s = 0; s < slotCount_; ++s) {
      const int group = held[static_cast<std::size_t>(s)];
      std::uint8_t value = 0;
      if (group < 0) {
        value = static_cast<std::uint8_t>(-1 - group);
      } else {
        const int found = root[static_cast<std::size_t>(s)];
        const bool needed = groups.Needs(found);
        if (found == Groups::kStation) {
          value = kPowered;
        } else if (!needed && lines[static_cast<std::size_t>(found)] == 1) {
          value = kClosed;
        } else {
          std::int8_t& mine = label[static_cast<std::size_t>(found)];
          if (mine < 0) mine = static_cast<std::int8_t>(labels++);
          value = static_cast<std::uint8_t>(kFirstGroup + 2 * mine + (needed ? 1 : 0));
        }
      }
      std::uint64_t& word = s < kSlotsPerWord ? out.low : out.high;
      word |= std::uint64_t{value} << (kBitsPerSlot * (s % kSlotsPerWord));
    }
    return true;
  }

  // ---- One layer of patterns, each at its cheapest cost --------------------------------------

  void Begin(std::size_t expected) {
    next_.clear();
    nextSteps_.clear();
    std::size_t capacity = 64;
    while (capacity < 2 * expected && capacity < (std::size_t{1} << 22)) capacity <<= 1;
    table_.assign(capacity, -1);
  }

  void Offer(const Key& key, int cost, std::uint32_t step) {
    if (2 * (next_.size() + 1) > table_.size()) Grow();
    const std::size_t mask = table_.size() - 1;
    std::size_t at = Hash(key) & mask;
    while (table_[at] >= 0) {
      State& held = next_[static_cast<std::size_t>(table_[at])];
      if (held.key == key) {
        if (cost < held.cost) {
          held.cost = cost;
          nextSteps_[static_cast<std::size_t>(table_[at])] = step;
        }
        return;
      }
      at = (at + 1) & mask;
    }
    table_[at] = static_cast<std::int32_t>(next_.size());
    next_.push_back({key, cost});
    nextSteps_.push_back(step);
  }

  void Grow() {
    table_.assign(table_.size() * 2, -1);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = 0; i < next_.size(); ++i) {
      std::size_t at = Hash(next_[i].key) & mask;
      while (table_[at] >= 0) at = (at + 1) & mask;
      table_[at] = static_cast<std::int32_t>(i);
    }
  }

  static std::size_t Hash(const Key& key) {
    std::uint64_t h = key.low * 0x9E3779B97F4A7C15ull ^ (key.high + 0x632BE59BD9B4E019ull);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }

  int size_ = 0;
  bool wraps_ = false;
  int slotCount_ = 0;
  int firstRow_ = 0;
  int firstColumn_ = 0;
  bool transposed_ = false;
  std::vector<SweepSquare> squares_;
  std::vector<int> stillToPay_;
  std::vector<State> next_;
  std::vector<std::uint32_t> nextSteps_;
  std::vector<std::int32_t> table_;
};

}  // namespace

SweepResult FewestTurnsBySweep(const Board& board, const Grid<int>& from, TouchingCrosses crosses,
                               int turnLimit, long patternLimit, const std::atomic<bool>* stop) {
  using Outcome = SweepResult::Outcome;
  const auto stopped = [stop] { return stop != nullptr && stop->load(); };
  const std::vector<SweepOrder> orders = SweepOrders(board);
  // Two layers and their table are held at once: one layer may take an eighth of the budget.
  const long layerLimit = std::max(patternLimit / 8, 1L);
  long spent = 0;
  const auto sweep = [&](const SweepOrder& order, long patterns, long layer) {
    SweepRun run = Sweep(board, from, crosses, order)
                       .Run(turnLimit, std::min(patterns, patternLimit - spent), layer, stop);
    spent += run.kept;
    return run;
  };
  // Most boards are swept at once in the first order.
  constexpr long kFirstTry = 400'000;
  SweepRun first = sweep(orders.front(), orders.size() > 1 ? kFirstTry : patternLimit, layerLimit);
  if (first.result.outcome != Outcome::GaveUp || orders.size() == 1 || stopped()) {
    return std::move(first.result);
  }
  // Else each order is swept while its layers stay narrow, and they go on, widest allowed, in
  // the order of how far each got: the start that keeps the fewest patterns is found for a small
  // part of the budget.
  constexpr long kNarrowLayer = 3'000;
  struct Ranked {
    std::size_t order;
    std::size_t swept;
  };
  std::vector<Ranked> ranked;
  for (std::size_t i = 0; i < orders.size() && spent < patternLimit; ++i) {
    SweepRun probed = sweep(orders[i], patternLimit, kNarrowLayer);
    if (probed.result.outcome != Outcome::GaveUp) return std::move(probed.result);
    if (stopped()) return {};
    ranked.push_back({i, probed.swept});
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Ranked& a, const Ranked& b) { return a.swept > b.swept; });
  for (const Ranked& candidate : ranked) {
    if (spent >= patternLimit || stopped()) break;
    SweepRun run = sweep(orders[candidate.order], patternLimit, layerLimit);
    if (run.result.outcome != Outcome::GaveUp) return std::move(run.result);
  }
  return {};
}

bool HasTouchingCrosses(const Board& board) {
  const int size = board.GameField.Size();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Node* element = board.At(row, column);
      if (element == nullptr || element->Type != NodeType::Cross) continue;
      // Looking right and down covers every pair once.
      for (const Point next : {Point(row, column + 1), Point(row + 1, column)}) {
        const Point there = board.Wrapping ? Node::TransitOut(size, next) : next;
        const Node* other = board.ElementAt(there);
        if (other != nullptr && other->Type == NodeType::Cross) return true;
      }
    }
  }
  return false;
}

}  // namespace sparkhollow
