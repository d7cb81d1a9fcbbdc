#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/generated_level.h"

namespace sparkhollow::services {

// Makes generated boards ahead, off the main thread, so a board is ready before the player asks
// for it: the scenes name the boards they will want next, one worker thread makes them in the
// order asked and keeps the last few made. The worker starts with the first board asked for and
// is joined when the maker goes (a board half made is finished first, in at most a few
// milliseconds).
class BoardMaker {
 public:
  // How many made boards are kept for the taking; the oldest goes first.
  static constexpr std::size_t kKept = 4;

  BoardMaker() = default;
  BoardMaker(const BoardMaker&) = delete;
  BoardMaker& operator=(const BoardMaker&) = delete;
  // Stops the worker and joins it.
  ~BoardMaker();

  // Asks for the board of `level` to be made in the background, unless it is made or asked for.
  void Prepare(const GeneratedLevel& level);

  // True when the board of `level` is made and waiting.
  bool Ready(const GeneratedLevel& level) const;

  // The board of `level`: the one made ahead, or, when it is not there yet, one made on the spot
  // (the same board). Nothing only when the generator gave up on the seed.
  std::optional<Board> Take(const GeneratedLevel& level);

  // How many boards the worker has made, and how many Take had to make on the spot.
  std::size_t MadeAhead() const;
  std::size_t MadeOnTheSpot() const;

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<GeneratedLevel> asked_;
  // The boards made, null where the generator gave up (held by pointer: moving a board out of an
  // optional here trips a false "may be used uninitialized" in optimised builds).
  std::vector<std::pair<GeneratedLevel, std::unique_ptr<Board>>> made_;
  std::optional<GeneratedLevel> making_;
  std::size_t madeAhead_ = 0;
  std::size_t madeOnTheSpot_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace sparkhollow::services
