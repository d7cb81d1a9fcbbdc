/*
 * Lists the levels of all sets as jobs, then lets several threads take them one at a time, search
 * each from its first scramble and store the count or a problem line with its set. Sets and jobs
 * are complete before a thread starts; after that only the tables and problem lists change, under
 * one mutex. Problem lines therefore stand in the order the searches end, not by level number.
 */
#include "fewest_prover.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <thread>

#include "board/fewest_turns.h"
#include "board/level_id.h"
#include "board/tutorial.h"
#include "level_file.h"

namespace sparkhollow::tools {

std::vector<ProvenSet> ProveFewest(const std::filesystem::path& levelsDir, int threads) {
  struct Job {
    std::size_t set;
    int number;
  };
  std::vector<ProvenSet> sets;
  std::vector<Job> jobs;
  for (const LevelSet& set : AllLevelSets()) {
    sets.push_back({set.value, {}, {}});
    // The tutorial board belongs to the first set.
    for (int n = set.value == Difficulties::Easy ? 0 : 1; n <= set.levelCount; ++n)
      jobs.push_back({sets.size() - 1, n});
  }
  // Each next++ hands out an index once, so no two threads search the same level.
  std::atomic<std::size_t> next{0};
  std::mutex results;
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      ProvenSet& proven = sets[jobs[i].set];
      const LevelId id{proven.set, jobs[i].number};
      const std::string name = std::filesystem::path(id.FilePath()).filename().string();
      LevelReadResult read =
          LoadLevelFile(levelsDir / DifficultiesName(proven.set) / name, proven.set);
      const std::string where = std::string(DifficultiesName(proven.set)) + "/" + name + ": ";
      if (!read.Loaded()) {
        const std::lock_guard lock(results);
        proven.problems.push_back(where + read.error);
        continue;
      }
      if (id.number == 0) UseTutorialSolution(read.board);
      const Grid<int> from = FirstScramble(read.board, id.number != 0);
      const FewestTurnsResult found =
          SearchFewestTurns(read.board, from, std::numeric_limits<long>::max());
      // Locked only after the search, so the long part runs in parallel.
      const std::lock_guard lock(results);
      if (found.exact) {
        proven.table[id.number] = found.turns;
      } else {
        proven.problems.push_back(where + "the fewest turns could not be proven");
      }
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned count = threads > 0 ? static_cast<unsigned>(threads) : cores;
  std::vector<std::thread> workers;
  // Counts from 1 because the calling thread runs work() as well: a count of 4 starts 3 threads.
  for (unsigned t = 1; t < count; ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  return sets;
}

}  // namespace sparkhollow::tools
