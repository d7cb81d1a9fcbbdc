#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "board/difficulties.h"

namespace sparkhollow::tools {

// The spread of one measure over the levels of a set.
struct Spread {
  double min = 0;
  double mean = 0;
  double max = 0;
};

// What the levels of one set are made of, and how their difficulty rises.
struct SetStats {
  Difficulties set = Difficulties::Easy;
  int levels = 0;
  Spread elements, houses, crosses, empties, edgeCrossings, multiPortHouses, difficulty;
  double difficultyByNumber = 0;  // correlation of the difficulty measure with the level number
  double elementsByNumber = 0;    // the same for the element count
};

// Measures the level sets found below `levelsDir` (one folder per set).
std::vector<SetStats> MeasureSets(const std::filesystem::path& levelsDir);

// The table `stats` prints.
std::string FormatStats(const std::vector<SetStats>& stats);

// Pearson's correlation of two equally long series; 0 when either does not vary.
double Correlation(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace sparkhollow::tools
