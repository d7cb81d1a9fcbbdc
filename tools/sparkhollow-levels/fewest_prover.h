#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "board/shipped_fewest.h"

namespace sparkhollow::tools {

// The proven fewest turns of one set's levels, and the levels that could not be proven or read.
struct ProvenSet {
  Difficulties set = Difficulties::Easy;
  FewestTable table;
  std::vector<std::string> problems;  // "Easy/1-3.txt: ..." a level
};

// Proves, on `threads` threads (every core for 0), the fewest turns of every level of every set
// below `levelsDir` from the position it first opens in, with no budget: what `fewest` writes.
std::vector<ProvenSet> ProveFewest(const std::filesystem::path& levelsDir, int threads);

}  // namespace sparkhollow::tools
