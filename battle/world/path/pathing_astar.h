// The A* search, which battles use.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/container/binary_heap.h"
#include "battle/world/grid/cell.h"
#include "battle/world/path/pathing_engine.h"

namespace Brask {

// Ranks a cell higher when its total is smaller, and at equal totals when it is nearer to the goal.
struct PathNodeComparer {
  int32_t operator()(const Cell* x, const Cell* y) const {
    return x->f != y->f ? Compare(y->f, x->f) : Compare(y->h, x->h);
  }
};

// Each step expands one cell and allocates nothing once the buffers have grown.
class PathingAStar : public PathingEngineBase {
 public:
  // With diagonal move costs, the cells' own costs and smoothing.
  PathingAStar(Ptr<const GridMap> grid, int32_t heapInitialSize);
  PathingAStar(Ptr<const GridMap> grid, int32_t heapInitialSize, Shared<IMoveCost> moveCostProvider,
               Shared<ICellCostStrategy> cellCostStrategy, Shared<ISmoothPaths> pathSmoother);

 protected:
  void OnStart(Cell& start, Ptr<Cell> actualStart) override;
  PathingStatus ProcessNext() override;
  virtual void GetWalkableSuccessors(const Cell& current, CellArray& successorArray);
  // Marks every cell of the last search as not reached.
  void ResetExpandedSet();

  std::vector<Cell*> _expandedSet;
  Ptr<Cell> _current;
  AttributeMask _unitAttributes;
  bool _cutCorners = false;

 private:
  int32_t GetHeuristic(const Cell& cell) const;
  PathingStatus EndExhaustedSearch();
  void Relax(Cell& successor);

  BinaryHeap<Cell*, PathNodeComparer> _openSet;
  CellArray _successorArray;
  Ptr<Cell> _closestNode;
  Ptr<const IUnitProperties> _unitProps;
  bool _preventDiagonalMoves = false;
};

}  // namespace Brask
