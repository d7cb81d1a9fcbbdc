#pragma once

#include <cassert>
#include <vector>

#include "board/point.h"

namespace sparkhollow {

// A square Size x Size array indexed [row, column], stored row after row.
template <typename T>
class Grid {
 public:
  Grid() = default;

  // A grid of size x size cells, each value-initialised.
  explicit Grid(int size) { Reset(size); }

  // Resizes to size x size and sets every cell to T{}.
  void Reset(int size) {
    size_ = size;
    cells_.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), T{});
  }

  // The side length.
  int Size() const { return size_; }

  // True when (row, column) lies inside the grid.
  bool Contains(int row, int column) const {
    return row >= 0 && column >= 0 && row < size_ && column < size_;
  }

  T& operator()(int row, int column) {
    assert(Contains(row, column));
    return cells_[Index(row, column)];
  }
  const T& operator()(int row, int column) const {
    assert(Contains(row, column));
    return cells_[Index(row, column)];
  }
  T& operator[](Point p) { return (*this)(p.X, p.Y); }
  const T& operator[](Point p) const { return (*this)(p.X, p.Y); }

  // Every cell, row after row.
  std::vector<T>& Cells() { return cells_; }
  const std::vector<T>& Cells() const { return cells_; }

  // Same size and the same value in every cell.
  bool operator==(const Grid& other) const = default;

 private:
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(column);
  }

  int size_ = 0;
  std::vector<T> cells_;
};

}  // namespace sparkhollow
