/*
 * Hands levels from the calling thread to one worker through a queue, and boards back through a
 * short list, all under one mutex. A level moves from asked to being made to made, and Prepare
 * looks in all three places so that none is queued twice. The generator runs with the mutex
 * released, so callers do not wait for it.
 */
#include "services/board_maker.h"

#include <algorithm>

namespace sparkhollow::services {

BoardMaker::~BoardMaker() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    asked_.clear();
  }
  wake_.notify_all();
  // The worker needs the mutex to see the flag and leave, so the join comes after the lock above
  // is released.
  if (worker_.joinable()) worker_.join();
}

void BoardMaker::Prepare(const GeneratedLevel& level) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto same = [&level](const auto& entry) { return entry.first == level; };
    if (std::ranges::any_of(made_, same) || making_ == level ||
        std::ranges::find(asked_, level) != asked_.end()) {
      return;
    }
    asked_.push_back(level);
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
}

bool BoardMaker::Ready(const GeneratedLevel& level) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::ranges::any_of(made_, [&level](const auto& entry) { return entry.first == level; });
}

std::optional<Board> BoardMaker::Take(const GeneratedLevel& level) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found =
        std::ranges::find_if(made_, [&level](const auto& entry) { return entry.first == level; });
    if (found != made_.end()) {
      const std::unique_ptr<Board> board = std::move(found->second);
      made_.erase(found);
      // A null board is a remembered failure, so the generator is not run again for it.
      if (board == nullptr) return std::nullopt;
      return std::move(*board);
    }
    // Not there yet: the worker need not make it any more.
    std::erase(asked_, level);
    ++madeOnTheSpot_;
  }
  return MakeGeneratedBoard(level);
}

std::size_t BoardMaker::MadeAhead() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return madeAhead_;
}

std::size_t BoardMaker::MadeOnTheSpot() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return madeOnTheSpot_;
}

void BoardMaker::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !asked_.empty(); });
    if (stopping_) return;
    const GeneratedLevel level = asked_.front();
    asked_.pop_front();
    making_ = level;
    lock.unlock();
    std::optional<Board> board = MakeGeneratedBoard(level);
    lock.lock();
    making_.reset();
    ++madeAhead_;
    // Failures take a place too: with four entries kept, a fifth pushes out the front one, the
    // oldest.
    if (made_.size() >= kKept) made_.erase(made_.begin());
    made_.emplace_back(level, board ? std::make_unique<Board>(std::move(*board)) : nullptr);
  }
}

}  // namespace sparkhollow::services
