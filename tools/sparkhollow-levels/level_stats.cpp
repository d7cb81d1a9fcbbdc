/*
 * Measures the puzzles of each level set and prints the results as a table. MeasureSets loads
 * every level it can, collects one series per measure, and reduces each series to a minimum, mean
 * and maximum. It also correlates difficulty and element count with the level number, to show
 * whether they rise through the set. FormatStats then turns the finished numbers into aligned text
 * and reads no files itself.
 */
#include "level_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/generator.h"
#include "board/level_id.h"
#include "board/puzzle.h"
#include "board/solver.h"
#include "level_file.h"

namespace sparkhollow::tools {
namespace {

Spread SpreadOf(const std::vector<double>& values) {
  Spread spread;
  // An empty series keeps the zeros of a fresh Spread; min_element would have nothing to point at
  // and the mean would divide by zero.
  if (values.empty()) return spread;
  spread.min = *std::min_element(values.begin(), values.end());
  spread.max = *std::max_element(values.begin(), values.end());
  double sum = 0;
  for (const double v : values) sum += v;
  spread.mean = sum / static_cast<double>(values.size());
  return spread;
}

}  // namespace

// Sums the products of the deviations from both means and divides by the root of the two squared
// sums. For x = 1, 2, 3 and y = 2, 4, 6 the means are 2 and 4, so sxy = 4, sxx = 2, syy = 8, and
// the result is 4 / sqrt(16) = 1.
double Correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return 0;
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // A constant series has no deviation, and dividing by it would give NaN.
  if (sxx == 0 || syy == 0) return 0;
  return sxy / std::sqrt(sxx * syy);
}

std::vector<SetStats> MeasureSets(const std::filesystem::path& levelsDir) {
  std::vector<SetStats> all;
  for (const LevelSet& set : AllLevelSets()) {
    std::vector<double> number, elements, houses, crosses, empties, crossings, multi, difficulty;
    for (int n = 1; n <= set.levelCount; ++n) {
      const std::filesystem::path file =
          levelsDir / set.name / (LevelId{set.value, n}.ToString() + ".txt");
      const LevelReadResult read = LoadLevelFile(file, set.value);
      // A level that does not load is skipped in all the series at once, so equal indexes still
      // refer to the same level. The number series keeps the real level number, gaps included.
      if (!read.Loaded()) continue;
      const Puzzle puzzle = Puzzle::FromBoard(read.board, set.value);
      const Solver::Deduction deduction = Solver(puzzle).Deduce();
      number.push_back(n);
      elements.push_back(puzzle.ElementCount());
      houses.push_back(puzzle.CountOf(PieceKind::House));
      crosses.push_back(puzzle.CountOf(PieceKind::Cross));
      empties.push_back(puzzle.CountOf(PieceKind::Empty));
      crossings.push_back(puzzle.EdgeCrossingCount());
      multi.push_back(puzzle.MultiPortHouseCount());
      difficulty.push_back(DifficultyOf(puzzle, deduction));
    }
    // A set without one loaded level gets no row, so an empty result means that no level was found
    // at all.
    if (number.empty()) continue;
    SetStats stats;
    stats.set = set.value;
    stats.levels = static_cast<int>(number.size());
    stats.elements = SpreadOf(elements);
    stats.houses = SpreadOf(houses);
    stats.crosses = SpreadOf(crosses);
    stats.empties = SpreadOf(empties);
    stats.edgeCrossings = SpreadOf(crossings);
    stats.multiPortHouses = SpreadOf(multi);
    stats.difficulty = SpreadOf(difficulty);
    stats.difficultyByNumber = Correlation(number, difficulty);
    stats.elementsByNumber = Correlation(number, elements);
    all.push_back(stats);
  }
  return all;
}

std::string FormatStats(const std::vector<SetStats>& stats) {
  std::string out =
      "set          levels  elements      houses      crosses    empty       edge-cross  "
      "multi-port  "
      "difficulty     r(diff) r(elem)\n";
  const auto spread = [](const Spread& s) {
    char text[32];
    // A minimum of 3, a maximum of 12 and a mean of 7.5 give "  3-12   7.5".
    std::snprintf(text, sizeof text, "%3.0f-%-3.0f %4.1f", s.min, s.max, s.mean);
    return std::string(text);
  };
  for (const SetStats& s : stats) {
    char line[320];
    // The temporary strings behind the c_str() pointers live until the end of this whole call, so
    // snprintf can read them. A line too long for the buffer is cut, not written past its end.
    std::snprintf(
        line, sizeof line, "%-12s %6d  %-12s %-11s %-10s %-11s %-11s %-11s %-14s %7.2f %7.2f\n",
        std::string(DifficultiesName(s.set)).c_str(), s.levels, spread(s.elements).c_str(),
        spread(s.houses).c_str(), spread(s.crosses).c_str(), spread(s.empties).c_str(),
        spread(s.edgeCrossings).c_str(), spread(s.multiPortHouses).c_str(),
        spread(s.difficulty).c_str(), s.difficultyByNumber, s.elementsByNumber);
    out += line;
  }
  out += "(min-max mean; r: correlation with the level number)\n";
  return out;
}

}  // namespace sparkhollow::tools
