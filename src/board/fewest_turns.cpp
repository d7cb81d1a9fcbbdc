#include "board/fewest_turns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <vector>

#include "board/frontier_search.h"
#include "board/sides.h"
#include "board/turn_options.h"

namespace sparkhollow {

int TurnsToMatch(const Node& element, int fromAngle, int toAngle) {
  const TurnOpening goal = OpeningAt(element, toAngle);
  for (const TurnOption& option : TurnOptions(element, fromAngle)) {
    if (option.opening == goal) return option.turns;
  }
  return 0;  // an angle the game never gives leaves nothing to count
}

int TurnsToSolution(const Board& board, const Grid<int>& from) {
  int turns = 0;
  const int size = board.GameField.Size();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const Node* element = board.At(row, column);
      if (element == nullptr || !from.Contains(row, column)) continue;
      turns += TurnsToMatch(*element, from(row, column), board.GameFieldAngles(row, column));
    }
  }
  return turns;
}

// ---- The search ------------------------------------------------------------------------------

namespace {

// The game's own power pass on the board with its elements at `angles`.
bool LightsEveryHouseAt(const Board& board, const Grid<int>& angles) {
  Board trial = board;
  const int size = trial.GameField.Size();
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      Node* element = trial.At(row, column);
      if (element == nullptr) continue;
      element->Angle = angles(row, column);
      element->SetOuts(trial);
    }
  }
  return trial.LightsEveryHouse();
}

// One way an element can stand: its angle, the turns it costs from where it starts, and the
// sides it opens.
struct Option {
  int angle = 0;
  int turns = 0;
  SideMask sides = 0;
};

struct Piece {
  Point square;
  NodeType type = NodeType::StraightLink;
  std::vector<Option> options;  // distinct openings only, the cheapest first
};

class Search {
 public:
  Search(const Board& board, const Grid<int>& from, long limit, const std::atomic<bool>* stop)
      : board_(board), limit_(limit), stop_(stop), size_(board.GameField.Size()) {
    cellOf_.assign(static_cast<std::size_t>(size_ * size_), -1);
    Collect(from);
    Order();
    chosen_.assign(pieces_.size(), -1);
  }

  // The fewest below `upperBound` (a count known to light every house), down to `lowerBound`,
  // below which none can be.
  FewestTurnsResult Run(int upperBound, int lowerBound) {
    best_ = upperBound;
    floor_ = lowerBound;
    Visit(0, 0);
    return {best_, visited_ <= limit_ || best_ <= floor_};
  }

 private:
  int Index(const Point& p) const { return p.X * size_ + p.Y; }

  // The square beside cell on one side, wrapping on boards whose edges wrap; -1 off the board.
  int Neighbour(int cell, SideMask side) const {
    Point next = Beside(Point(cell / size_, cell % size_), side);
    if (board_.Wrapping) next = Node::TransitOut(size_, next);
    if (!board_.IsPosValid(next)) return -1;
    return Index(next);
  }

  void Collect(const Grid<int>& from) {
    for (int row = 0; row < size_; ++row) {
      for (int column = 0; column < size_; ++column) {
        const Node* element = board_.At(row, column);
        if (element == nullptr) continue;
        Piece piece{Point(row, column), element->Type, {}};
        const int angle = from.Contains(row, column) ? from(row, column) : element->Angle;
        for (const TurnOption& option : TurnOptions(*element, angle))
          piece.options.push_back({option.angle, option.turns, option.opening.Sides()});
        pieces_.push_back(std::move(piece));
      }
    }
  }

  // Houses first, then outwards from them: a choice that cuts a house off is found early.
  void Order() {
    std::vector<int> cellPiece(static_cast<std::size_t>(size_ * size_), -1);
    for (std::size_t i = 0; i < pieces_.size(); ++i)
      cellPiece[static_cast<std::size_t>(Index(pieces_[i].square))] = static_cast<int>(i);
    std::vector<int> order;
    std::vector<char> placed(pieces_.size(), 0);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (pieces_[i].type != NodeType::Host) continue;
      order.push_back(static_cast<int>(i));
      placed[i] = 1;
    }
    for (std::size_t head = 0; head < order.size(); ++head) {
      const int cell = Index(pieces_[static_cast<std::size_t>(order[head])].square);
      for (const SideMask side : {kUp, kRight, kDown, kLeft}) {
        const int next = Neighbour(cell, side);
        const int piece = next < 0 ? -1 : cellPiece[static_cast<std::size_t>(next)];
        if (piece < 0 || placed[static_cast<std::size_t>(piece)]) continue;
        placed[static_cast<std::size_t>(piece)] = 1;
        order.push_back(piece);
      }
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (!placed[i]) order.push_back(static_cast<int>(i));
    }
    std::vector<Piece> ordered;
    for (const int i : order) ordered.push_back(pieces_[static_cast<std::size_t>(i)]);
    pieces_ = std::move(ordered);
    for (std::size_t i = 0; i < pieces_.size(); ++i)
      cellOf_[static_cast<std::size_t>(Index(pieces_[i].square))] = static_cast<int>(i);
  }

  // The sides a piece may open: its choice, or any side while it is still open.
  SideMask MayOpen(int piece) const {
    const int choice = chosen_[static_cast<std::size_t>(piece)];
    if (choice < 0) return 0xF;
    return pieces_[static_cast<std::size_t>(piece)].options[static_cast<std::size_t>(choice)].sides;
  }

  // False when some house cannot be lit whatever the pieces not yet chosen do: power is let
  // through every side an open piece might turn to, and through a cross between any two sides.
  bool HousesReachable() const {
    const std::size_t cells = cellOf_.size();
    reached_.assign(cells, 0);
    queue_.clear();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (pieces_[i].type != NodeType::Source) continue;
      const int cell = Index(pieces_[i].square);
      reached_[static_cast<std::size_t>(cell)] = 1;
      queue_.push_back(cell);
    }
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const int cell = queue_[head];
      const int piece = cellOf_[static_cast<std::size_t>(cell)];
      const SideMask open = MayOpen(piece);
      for (const SideMask side : {kUp, kRight, kDown, kLeft}) {
        if ((open & side) == 0) continue;
        const int next = Neighbour(cell, side);
        if (next < 0 || reached_[static_cast<std::size_t>(next)]) continue;
        const int other = cellOf_[static_cast<std::size_t>(next)];
        if (other < 0 || (MayOpen(other) & Opposite(side)) == 0) continue;
        reached_[static_cast<std::size_t>(next)] = 1;
        // A house takes power but passes none on.
        if (pieces_[static_cast<std::size_t>(other)].type != NodeType::Host) queue_.push_back(next);
      }
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (pieces_[i].type != NodeType::Host) continue;
      const int cell = Index(pieces_[i].square);
      if (!reached_[static_cast<std::size_t>(cell)]) return false;
      // A chosen house wants power on every port it opens.
      if (chosen_[i] < 0) continue;
      for (const SideMask side : {kUp, kRight, kDown, kLeft}) {
        if ((MayOpen(static_cast<int>(i)) & side) == 0) continue;
        const int next = Neighbour(cell, side);
        const int other = next < 0 ? -1 : cellOf_[static_cast<std::size_t>(next)];
        if (other < 0 || !reached_[static_cast<std::size_t>(next)] ||
            pieces_[static_cast<std::size_t>(other)].type == NodeType::Host ||
            (MayOpen(other) & Opposite(side)) == 0) {
          return false;
        }
      }
    }
    return true;
  }

  // The turns the pieces not yet chosen must still take at the least: a lit house needs a line of
  // pieces from a station, and each open piece on it must turn to join its two sides (a chosen
  // piece costs nothing more, but blocks the sides it does not open). The dearest house's
  // cheapest line bounds every solution from below; -1 when some house has no line at all.
  int StillNeeded() const {
    constexpr int kFar = 1 << 20;
    const std::size_t cells = cellOf_.size();
    // Per square and side: the fewest turns to bring power into the square through that side.
    cost_.assign(cells * 4, kFar);
    heap_.clear();
    const auto push = [&](int cell, int side, int value) {
      int& held = cost_[static_cast<std::size_t>(cell * 4 + side)];
      if (value >= held) return;
      held = value;
      heap_.push_back({value, cell * 4 + side});
      std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    };
    static constexpr SideMask kSides[4] = {kUp, kRight, kDown, kLeft};
    // Leaving a square through `out` costs its piece the cheapest option opening `open` too.
    const auto through = [&](int piece, SideMask wanted) {
      const int choice = chosen_[static_cast<std::size_t>(piece)];
      const Piece& p = pieces_[static_cast<std::size_t>(piece)];
      if (choice >= 0) {
        return (p.options[static_cast<std::size_t>(choice)].sides & wanted) == wanted ? 0 : kFar;
      }
      int fewest = kFar;
      for (const Option& option : p.options) {
        if ((option.sides & wanted) == wanted) fewest = std::min(fewest, option.turns);
      }
      return fewest;
    };
    const auto leave = [&](int cell, SideMask out, int value) {
      const int next = Neighbour(cell, out);
      const int other = next < 0 ? -1 : cellOf_[static_cast<std::size_t>(next)];
      if (other < 0) return;
      const int side = std::countr_zero(static_cast<unsigned>(Opposite(out)));
      push(next, side, value);
    };
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (pieces_[i].type != NodeType::Source) continue;
      const int cell = Index(pieces_[i].square);
      for (const SideMask out : kSides) {
        const int price = through(static_cast<int>(i), out);
        if (price < kFar) leave(cell, out, price);
      }
    }
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
      const auto [value, state] = heap_.back();
      heap_.pop_back();
      if (value != cost_[static_cast<std::size_t>(state)]) continue;
      const int cell = state / 4;
      const int piece = cellOf_[static_cast<std::size_t>(cell)];
      const NodeType type = pieces_[static_cast<std::size_t>(piece)].type;
      if (type == NodeType::Host || type == NodeType::Source) continue;
      const SideMask in = kSides[state % 4];
      for (const SideMask out : kSides) {
        if (out == in) continue;
        const int price = through(piece, static_cast<SideMask>(in | out));
        if (price < kFar) leave(cell, out, value + price);
      }
    }
    int needed = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (pieces_[i].type != NodeType::Host) continue;
      const int cell = Index(pieces_[i].square);
      int fewest = kFar;
      for (int side = 0; side < 4; ++side) {
        const int arrived = cost_[static_cast<std::size_t>(cell * 4 + side)];
        if (arrived >= kFar) continue;
        const int price = through(static_cast<int>(i), kSides[side]);
        if (price < kFar) fewest = std::min(fewest, arrived + price);
      }
      if (fewest >= kFar) return -1;
      needed = std::max(needed, fewest);
    }
    return needed;
  }

  // The turns the pieces not yet chosen must still take, each on its own square, so they add up:
  // a house must turn so that every port faces a piece that can open back, and a piece that a
  // chosen house's port faces must open towards it and on towards some other piece. -1 when some
  // square has no such way to stand.
  int LocallyNeeded() const {
    static constexpr SideMask kSides[4] = {kUp, kRight, kDown, kLeft};
    // The piece on the square beside a piece's square, or -1.
    const auto beside = [&](int piece, SideMask side) {
      const int next = Neighbour(Index(pieces_[static_cast<std::size_t>(piece)].square), side);
      return next < 0 ? -1 : cellOf_[static_cast<std::size_t>(next)];
    };
    const auto isHouse = [&](int piece) {
      return pieces_[static_cast<std::size_t>(piece)].type == NodeType::Host;
    };
    int total = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (chosen_[i] >= 0) continue;
      const int piece = static_cast<int>(i);
      const Piece& p = pieces_[i];
      SideMask forced = 0;
      SideMask onward = 0;  // the sides towards a piece that could pass power on
      for (const SideMask side : kSides) {
        const int other = beside(piece, side);
        if (other < 0) continue;
        if (!isHouse(other)) {
          if (MayOpen(other) & Opposite(side)) onward |= side;
          continue;
        }
        const int choice = chosen_[static_cast<std::size_t>(other)];
        if (choice >= 0 && (pieces_[static_cast<std::size_t>(other)]
                                .options[static_cast<std::size_t>(choice)]
                                .sides &
                            Opposite(side)) != 0) {
          forced |= side;
        }
      }
      int fewest = -1;
      for (const Option& option : p.options) {
        bool fits = (option.sides & forced) == forced;
        if (p.type == NodeType::Host) {
          // Every port must face a piece that can open back and is not a house.
          fits = fits && (option.sides & ~onward) == 0;
        } else if (forced != 0 && p.type != NodeType::Source) {
          // Fed to a house, the piece needs power from another side.
          fits = fits && (option.sides & ~forced & onward) != 0;
        }
        if (fits && (fewest < 0 || option.turns < fewest)) fewest = option.turns;
      }
      if (fewest < 0) return -1;
      total += fewest;
    }
    return total;
  }

  // Every piece chosen: the game's own power pass decides.
  bool LightsEveryHouse() const {
    Grid<int> angles(size_);
    for (std::size_t i = 0; i < pieces_.size(); ++i)
      angles[pieces_[i].square] = pieces_[i].options[static_cast<std::size_t>(chosen_[i])].angle;
    return LightsEveryHouseAt(board_, angles);
  }

  void Visit(std::size_t next, int turns) {
    if (turns >= best_ || best_ <= floor_ || ++visited_ > limit_) return;
    // The stop is looked at on the first position and every 64th after it.
    if (stop_ != nullptr && (visited_ & 63) == 1 && stop_->load(std::memory_order_relaxed)) {
      visited_ = limit_ + 1;
      return;
    }
    if (next == pieces_.size()) {
      if (LightsEveryHouse()) best_ = turns;
      return;
    }
    const Piece& piece = pieces_[next];
    for (std::size_t k = 0; k < piece.options.size(); ++k) {
      if (turns + piece.options[k].turns >= best_) break;
      chosen_[next] = static_cast<int>(k);
      const int spent = turns + piece.options[k].turns;
      if (HousesReachable()) {
        const int needed = StillNeeded();
        const int local = needed >= 0 ? LocallyNeeded() : -1;
        if (local >= 0 && spent + std::max(needed, local) < best_) Visit(next + 1, spent);
      }
      if (visited_ > limit_) break;
    }
    chosen_[next] = -1;
  }

  const Board& board_;
  long limit_ = 0;
  const std::atomic<bool>* stop_ = nullptr;
  long visited_ = 0;
  int size_ = 0;
  int best_ = 0;
  int floor_ = 0;
  std::vector<Piece> pieces_;
  std::vector<int> cellOf_;  // per square: its piece, or -1
  std::vector<int> chosen_;  // per piece: its option, or -1 while open
  mutable std::vector<char> reached_;
  mutable std::vector<int> cost_;
  mutable std::vector<std::pair<int, int>> heap_;
  mutable std::vector<int> queue_;
};

}  // namespace

FewestTurnsResult SearchFewestTurns(const Board& board, const Grid<int>& from, long searchLimit,
                                    const std::atomic<bool>* stop) {
  using Outcome = SweepResult::Outcome;
  const int solution = TurnsToSolution(board, from);
  // Counted channel by channel, the cheapest position lights every house in the game too; the
  // power pass confirms it.
  const SweepResult strict = FewestTurnsBySweep(board, from, TouchingCrosses::ChannelByChannel,
                                                solution, searchLimit, stop);
  const bool confirmed =
      strict.outcome == Outcome::Found && LightsEveryHouseAt(board, strict.position.angles);
  const int upper = confirmed ? strict.position.turns : solution;
  // Without crosses side by side the game's rule is the sweep's: nothing cheaper exists.
  if (!HasTouchingCrosses(board)) return {upper, confirmed};
  // With them, the game may light a little more than channel by channel: the looser rule, under
  // which everything the game lights is lit, says how far below the count can be.
  const SweepResult loose =
      FewestTurnsBySweep(board, from, TouchingCrosses::Joined, upper - 1, searchLimit, stop);
  switch (loose.outcome) {
    case Outcome::GaveUp:
      return {upper, false};
    case Outcome::NoneWithinLimit:
      return {upper, true};
    case Outcome::Found:
      break;
  }
  if (LightsEveryHouseAt(board, loose.position.angles)) return {loose.position.turns, true};
  // A branch and bound position costs about as much as 32 sweep patterns.
  Search search(board, from, searchLimit / 32, stop);
  return search.Run(upper, loose.position.turns);
}

int FewestTurns(const Board& board, const Grid<int>& from, const std::atomic<bool>* stop) {
  return SearchFewestTurns(board, from, kFewestSearchBudget, stop).turns;
}

int FewestTurns(const Board& board) { return FewestTurns(board, board.GameFieldMixedAngles); }

}  // namespace sparkhollow
