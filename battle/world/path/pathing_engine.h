// What all path engines share: a request's way through its segments, and the building of its path.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "battle/world/path/move_cost.h"
#include "battle/world/path/path_request.h"
#include "battle/world/path/segment_request.h"

namespace Brask {

class GridMap;
class ISmoothPaths;

enum class PathingEngineType { Astar, JumpPointSearch };

// Works on one request at a time, in slices of search steps.
class IPathingEngine {
 public:
  virtual ~IPathingEngine() = default;
  // Starts the request, or goes on with the running one, and returns the steps taken. A request that ends, even by
  // an error, is completed before the call returns.
  virtual int32_t ProcessRequest(Shared<PathRequestBase> request, int32_t maxSteps) = 0;
  virtual bool IsRunning() const = 0;
};

// An engine without its search. The search's state lives on the cells, so a grid serves one engine.
class PathingEngineBase : public IPathingEngine {
 public:
  // Without a grid every path is a straight line.
  PathingEngineBase(Ptr<const GridMap> grid, Shared<IMoveCost> moveCostProvider,
                    Shared<ICellCostStrategy> cellCostStrategy, Shared<ISmoothPaths> smoother);

  int32_t ProcessRequest(Shared<PathRequestBase> request, int32_t maxSteps) override;
  bool IsRunning() const override { return _segmentRequest.isRunning(); }
  virtual void ValidateRequest(PathRequestBase& request) const;

  const IMoveCost& costProvider() const { return *_costProvider; }
  const ICellCostStrategy& cellCostStrategy() const { return *_cellCostStrategy; }
  ISmoothPaths& pathSmoother() const { return *_smoother; }
  const SegmentRequest& currentRequest() const { return _segmentRequest; }
  Ptr<Cell> goal() const { return _goal; }

 protected:
  // `actualStart` is the unit's own cell when that is blocked and the search starts from an escape cell.
  virtual void OnStart(Cell& start, Ptr<Cell> actualStart) = 0;
  // One search step.
  virtual PathingStatus ProcessNext() = 0;

  // Ends the segment at this cell's centre, in place of the point that was asked for.
  void SettleFor(Cell& nearest);

 private:
  int32_t ProcessRequestSteps(const Shared<PathRequestBase>& request, bool isResumed, int32_t maxSteps);
  PathingStatus StartPathSegment();
  bool IsUnobstructed() const;
  PathingStatus AddDirectPath();
  PathingStatus StartSearchFrom(Cell& start);
  void CompletePathSegment();
  void FixupGoal();
  bool ValidateGoalNeighbour(int32_t dx, int32_t dz) const;
  Shared<Path> BuildCellPath(int32_t capacity) const;
  void FinishRequest(const Shared<PathRequestBase>& request, PathingStatus status);
  void FailRequest(const Shared<PathRequestBase>& request, const std::exception& error);
  void BecomeIdle();

  Shared<ICellCostStrategy> _cellCostStrategy;
  Shared<IMoveCost> _costProvider;
  Shared<ISmoothPaths> _smoother;
  Ptr<Cell> _goal;
  Ptr<const GridMap> _grid;
  int32_t _pathCost = 0;
  SegmentRequest _segmentRequest;
  std::vector<Shared<Path>> _segments;
};

}  // namespace Brask
