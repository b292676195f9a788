/*
 * Runs an A* search one cell per step, so that it can pause between frames. `OnStart` must come
 * first; `ProcessNext` then expands the open cell that the heap yields, until it returns something
 * other than `Running`. Costs and predecessors are stored in the grid's cells themselves, so
 * searches on the same cells must not overlap. A cost of 0 means not reached, and the expanded set
 * lists the cells to put back to that before the next search.
 */
#include "battle/world/path/pathing_astar.h"

#include <utility>

#include "battle/world/path/path_smoother.h"
#include "battle/world/unit/unit_properties.h"
#include "core/log/trace_log.h"

namespace Brask {
namespace {

// Large enough for whole numbers to tell the moves apart: a diagonal costs 14 against 10, whereas
// with 1 both would cost 1.
constexpr int32_t kDefaultCellMoveCost = 10;
constexpr int32_t kSuccessorCapacity = 15;
// Not 0, which marks a cell as not reached. Each searched segment therefore costs one more than its moves.
constexpr int32_t kStartCost = 1;

}  // namespace

PathingAStar::PathingAStar(Ptr<const GridMap> grid, int32_t heapInitialSize)
    : PathingAStar(grid, heapInitialSize, MakeShared<DiagonalDistance>(kDefaultCellMoveCost),
                   MakeShared<DefaultCellCostStrategy>(), MakeShared<PathSmoother>()) {}

PathingAStar::PathingAStar(Ptr<const GridMap> grid, int32_t heapInitialSize, Shared<IMoveCost> moveCostProvider,
                           Shared<ICellCostStrategy> cellCostStrategy, Shared<ISmoothPaths> pathSmoother)
    : PathingEngineBase(grid, std::move(moveCostProvider), std::move(cellCostStrategy), std::move(pathSmoother)),
      _openSet(heapInitialSize),
      _successorArray(kSuccessorCapacity) {}

void PathingAStar::ResetExpandedSet() {
  // Resetting `g` is enough, because `Relax` overwrites the other fields of a cell that it sees as
  // new.
  for (Cell* cell : _expandedSet) cell->g = 0;
  _expandedSet.clear();
}

void PathingAStar::OnStart(Cell& start, Ptr<Cell> actualStart) {
  _openSet.Clear();
  ResetExpandedSet();

  _closestNode = &start;
  start.g = kStartCost;
  start.h = GetHeuristic(start);
  // If the search begins away from the unit's own cell, this link leads the finished chain back to
  // that cell. Otherwise it is null and ends the chain.
  start.predecessor = actualStart;
  _openSet.Add(&start);
  _expandedSet.push_back(&start);

  if (actualStart) {
    // Counts as reached at the lowest cost, so the search does not route through it.
    actualStart->g = kStartCost;
    actualStart->predecessor = nullptr;
    _expandedSet.push_back(actualStart.get());
  }

  const PathFinderOptions& options = currentRequest().pathFinderOptions();
  _unitProps = &currentRequest().requesterProperties();
  _preventDiagonalMoves = options.preventDiagonalMoves;
  _cutCorners = options.allowCornerCutting;
}

PathingStatus PathingAStar::ProcessNext() {
  // Read at every step: a unit can change sides while its search waits for the next frame.
  _unitAttributes = _unitProps->attributes();
  if (!_openSet.hasNext()) return EndExhaustedSearch();

  if (_openSet.count() == _openSet.capacity()) {
    TraceLog::Debug("a*star openset heap capacity ({0}) has been reached.", _openSet.capacity());
    _openSet.Resize();
  }

  _current = _openSet.Remove();
  // Tested on removal, not when the goal is first reached, since a cheaper route may turn up while
  // it is still open.
  if (_current == goal()) return PathingStatus::Complete;
  if (_closestNode->h > _current->h) _closestNode = _current;
  _current->isClosed = true;

  _successorArray.Clear();
  GetWalkableSuccessors(*_current, _successorArray);
  _current->GetVirtualNeighbours(_successorArray, _unitAttributes);
  for (const Ptr<Cell> successor : _successorArray) Relax(*successor);
  return PathingStatus::Running;
}

PathingStatus PathingAStar::EndExhaustedSearch() {
  if (currentRequest().pathFinderOptions().navigateToNearestIfBlocked) {
    // The nearest cell is the one with the lowest estimate; it is the start itself if no expanded
    // cell came closer.
    SettleFor(*_closestNode);
    return PathingStatus::Complete;
  }
  return goal()->IsWalkable(_unitAttributes) ? PathingStatus::NoRouteExists : PathingStatus::DestinationBlocked;
}

// Routes a successor through the current cell if that is its first or a cheaper route.
void PathingAStar::Relax(Cell& successor) {
  // With cells one map unit apart, no cell cost and the default move cost, a straight step from
  // the start gives 1 + 10 = 11 and a diagonal one 1 + 14 = 15.
  const int32_t cost = _current->g + cellCostStrategy().GetCellCost(successor, *_unitProps) +
                       costProvider().GetMoveCost(*_current->position, *successor.position);
  const bool isNew = successor.g < kStartCost;
  // On equal cost the earlier route stays.
  if (!isNew && successor.g <= cost) return;

  if (isNew) {
    successor.h = GetHeuristic(successor);
    _expandedSet.push_back(&successor);
  }
  successor.g = cost;
  successor.f = successor.h + cost;
  successor.predecessor = _current;

  // A closed cell has left the heap and must be added again. An open one is still in it, and as
  // its `f` has only fallen, it can only move up.
  if (isNew || successor.isClosed) {
    successor.isClosed = false;
    _openSet.Add(&successor);
  } else {
    _openSet.ReheapifyUpFrom(&successor);
  }
}

void PathingAStar::GetWalkableSuccessors(const Cell& current, CellArray& successorArray) {
  current.GetWalkableNeighbours(successorArray, _unitAttributes, _cutCorners, _preventDiagonalMoves);
}

int32_t PathingAStar::GetHeuristic(const Cell& cell) const {
  return costProvider().GetHeuristic(*cell.position, *goal()->position);
}

}  // namespace Brask
