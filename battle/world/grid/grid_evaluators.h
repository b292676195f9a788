// Searches that spread out from a position over the cells of a grid until one matches.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>

#include "battle/world/container/binary_heap.h"
#include "battle/world/container/simple_queue.h"
#include "battle/world/grid/grid_map.h"

namespace Brask {

using CellTest = std::function<bool(const Cell&)>;

// Spreads in the order of the summed squared step lengths, testing the start cell first.
class GridEvaluatorClosestMatch {
 public:
  explicit GridEvaluatorClosestMatch(int32_t bufferInitialSize) : _queue(bufferInitialSize) {}

  // A discarded cell is neither a match nor crossed.
  Ptr<Cell> ClosestMatch(const GridMap& grid, const Fixed64Vector3& start, const CellTest& match,
                         const CellTest& discard);

 private:
  struct CellItem {
    Ptr<Cell> cell;
    Fixed64 priority;
  };
  struct ItemComparerMin {
    int32_t operator()(const CellItem& x, const CellItem& y) const { return Compare(y.priority, x.priority); }
  };

  void Reset();

  BinaryHeap<CellItem, ItemComparerMin> _queue;
  std::unordered_set<Ptr<Cell>> _set;
};

// Spreads breadth first, and never tests the start cell.
class GridEvaluatorQueueBased {
 public:
  explicit GridEvaluatorQueueBased(int32_t bufferInitialSize) : _queue(bufferInitialSize) {}

  // A discarded cell can be a match but is not crossed.
  Ptr<Cell> BestMatch(const GridMap& grid, const Fixed64Vector3& start, const CellTest& match, const CellTest& discard);

 private:
  void Reset();

  SimpleQueue<Ptr<Cell>> _queue;
  std::unordered_set<Ptr<Cell>> _set;
};

}  // namespace Brask
