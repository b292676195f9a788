/*
 * Drives one path request at a time through its segments and leaves the search itself to the
 * derived engine. ProcessRequest starts a request or resumes the running one; ProcessRequestSteps
 * then prepares each segment, steps the search and turns the predecessor chain left on the cells
 * into a path. The stored segment request, the goal cell, the finished segments and the cost carry
 * the progress from one call to the next. FinishRequest and FailRequest both complete the request
 * and clear the stored segments, so that another can start.
 */
#include "battle/world/path/pathing_engine.h"

#include <array>
#include <string>
#include <utility>

#include "battle/world/container/ensure.h"
#include "battle/world/grid/geometry_extensions.h"
#include "battle/world/grid/grid_map.h"
#include "battle/world/path/path_smoother.h"
#include "battle/world/unit/unit_properties.h"
#include "core/base/error.h"
#include "core/math/fixed_math.h"

namespace Brask {

PathingEngineBase::PathingEngineBase(Ptr<const GridMap> grid, Shared<IMoveCost> moveCostProvider,
                                     Shared<ICellCostStrategy> cellCostStrategy, Shared<ISmoothPaths> smoother)
    : _cellCostStrategy(std::move(cellCostStrategy)),
      _costProvider(std::move(moveCostProvider)),
      _smoother(std::move(smoother)),
      _grid(grid) {
  Ensure::ArgumentNotNull(_costProvider, "moveCostProvider");
  Ensure::ArgumentNotNull(_cellCostStrategy, "cellCostStrategy");
  Ensure::ArgumentNotNull(_smoother, "smoother");
}

// On a resumed call the argument must be the request already running: the segments come from the
// stored one, but the result goes to the argument.
int32_t PathingEngineBase::ProcessRequest(Shared<PathRequestBase> request, int32_t maxSteps) {
  Ensure::ArgumentNotNull(request, "request");
  try {
    const bool isResumed = IsRunning();
    if (!isResumed) {
      ValidateRequest(*request);
      _pathCost = 0;
      _segmentRequest.Start(request);
    }
    return ProcessRequestSteps(request, isResumed, maxSteps);
  } catch (const std::exception& error) {
    FailRequest(request, error);
    return 0;
  }
}

void PathingEngineBase::ValidateRequest(PathRequestBase& request) const {
  if (!request.isValid()) throw ArgumentError(AboutArgument("The request is invalid.", "request"));
  if (IsRunning()) throw StateError("A new request cannot be started while another request is being processed.");
}

int32_t PathingEngineBase::ProcessRequestSteps(const Shared<PathRequestBase>& request, bool isResumed,
                                               int32_t maxSteps) {
  int32_t steps = 0;
  // A segment that needs no search ends the whole request, even when via points remain.
  PathingStatus status = isResumed ? PathingStatus::Running : StartPathSegment();
  while (status == PathingStatus::Running) {
    status = ProcessNext();
    ++steps;
    // The limit is tested only after a step that leaves the search running, so even a limit of 0
    // takes one step. With a limit of 3, a segment that completes on step 3 lets the next search
    // take step 4 before the call returns.
    if (status == PathingStatus::Running && steps >= maxSteps) return steps;
    if (status != PathingStatus::Complete) continue;

    CompletePathSegment();
    if (_segmentRequest.MoveNext()) status = StartPathSegment();
  }
  FinishRequest(request, status);
  return steps;
}

PathingStatus PathingEngineBase::StartPathSegment() {
  if (!_grid) return AddDirectPath();
  const Ptr<Cell> start = _grid->GetCell(*_segmentRequest.from);
  if (!start) return PathingStatus::StartOutsideGrid;
  if (IsUnobstructed()) return AddDirectPath();

  const bool acceptsNearest = _segmentRequest.pathFinderOptions().navigateToNearestIfBlocked;
  _goal = _grid->GetCell(*_segmentRequest.to);
  if (!_goal) {
    if (!acceptsNearest) return PathingStatus::EndOutsideGrid;
    SettleFor(*_grid->GetCell(*_segmentRequest.to, true));
  }
  // When the nearest cell is acceptable, a blocked goal is not refused here and the search still
  // heads for it.
  if (!acceptsNearest && !_goal->IsWalkableWithClearance(_segmentRequest.requesterProperties()))
    return PathingStatus::DestinationBlocked;
  return StartSearchFrom(*start);
}

// A straight line can run at any angle and ignores cell centres, so smoothing must be on and
// diagonal moves allowed. The line check comes last and runs only once the options permit it.
bool PathingEngineBase::IsUnobstructed() const {
  const PathFinderOptions& options = _segmentRequest.pathFinderOptions();
  return options.optimizeUnobstructedPaths && options.usePathSmoothing && !options.preventDiagonalMoves &&
         PathSmoother::CanReducePath(*_segmentRequest.from, *_segmentRequest.to, _segmentRequest.requesterProperties(),
                                     _grid->cellMatrix(), *_cellCostStrategy);
}

PathingStatus PathingEngineBase::AddDirectPath() {
  const std::array ends{_segmentRequest.from, _segmentRequest.to};
  _segments.push_back(MakeShared<Path>(ends));
  // This replaces the cost of earlier segments.
  _pathCost = _costProvider->GetHeuristic(*_segmentRequest.from, *_segmentRequest.to);
  return PathingStatus::Complete;
}

PathingStatus PathingEngineBase::StartSearchFrom(Cell& start) {
  const IUnitProperties& unit = _segmentRequest.requesterProperties();
  if (start.IsWalkableWithClearance(unit)) {
    OnStart(start, nullptr);
    return PathingStatus::Running;
  }

  const PathFinderOptions& options = _segmentRequest.pathFinderOptions();
  const Ptr<Cell> escape = GeometryExtensions::GetNearestWalkableCell(*_grid, *start.position, *_goal->position, true,
                                                                      options.maxEscapeCellDistanceIfOriginBlocked,
                                                                      options.escapeCellSearchOneRound, unit);
  if (!escape) return PathingStatus::NoRouteExists;
  OnStart(*escape, &start);
  return PathingStatus::Running;
}

// Goal and end point change together, because FixupGoal measures the end point from the goal
// cell's position; after this call that offset is zero.
void PathingEngineBase::SettleFor(Cell& nearest) {
  _goal = &nearest;
  _segmentRequest.to = nearest.position;
}

void PathingEngineBase::CompletePathSegment() {
  _pathCost += _goal->g;
  // Must precede the early return, because MoveNext writes the adjusted end back even for an
  // intel-only request, and must precede BuildCellPath, which ends the path there.
  FixupGoal();
  if (_segmentRequest.type() == RequestType::IntelOnly) return;

  // Estimates the number of cells from the cost, rounded up: a cost of 45 with cell size 2 and
  // base move cost 10 gives 45 / 20 = 2.25, so 3.
  const int32_t capacity =
      FixedMath::CeilToInt(Fixed64(_goal->g) / (_grid->cellSize() * Fixed64(_costProvider->baseMoveCost())));
  _segments.push_back(_segmentRequest.pathFinderOptions().usePathSmoothing
                          ? _smoother->Smooth(_grid, *_goal, capacity, _segmentRequest, *_cellCostStrategy)
                          : BuildCellPath(capacity));
}

// Every cell of the route, with the exact end points in place of the first and the last.
Shared<Path> PathingEngineBase::BuildCellPath(int32_t capacity) const {
  Shared<Path> path = MakeShared<Path>(capacity);
  path->Push(PathNode::Position(_segmentRequest.to));
  // Follows the predecessors backwards and stops before the cell that has none, since the exact
  // start point replaces it. A chain A, B, C with goal C pushes only B here; a goal without a
  // predecessor leaves just the two end points.
  for (Ptr<Cell> cell = _goal->predecessor; cell && cell->predecessor; cell = cell->predecessor)
    path->Push(PathNode::Position(cell->position));
  path->Push(PathNode::Position(_segmentRequest.from));
  return path;
}

// A missing neighbour counts as valid, so the grid's edge does not pull an end point back.
bool PathingEngineBase::ValidateGoalNeighbour(int32_t dx, int32_t dz) const {
  const Ptr<Cell> neighbour = _goal->GetNeighbour(dx, dz);
  return !neighbour || neighbour->IsWalkableFrom(*_goal, _segmentRequest.requesterProperties());
}

// Pulls the end point back until a unit standing there no longer reaches into a neighbour that it cannot enter.
void PathingEngineBase::FixupGoal() {
  const Fixed64Vector3 target = *_segmentRequest.to;
  const Fixed64Vector3 offset = target - *_goal->position;
  // Negative when the radius is less than half a cell. With cell size 2 and radius 0.75 it is
  // -0.25; an end point 0.5 towards side 1 then overlaps by 0.25, and moving it back by that much
  // puts the unit's rim exactly on the cell's edge.
  const Fixed64 overhang = _segmentRequest.requesterProperties().radius() - _grid->cellSize() * Fixed64::Half;

  // How far the unit crosses the cell's edge on the given side (-1 or 1) of one axis.
  const auto overlap = [&](Fixed64 axisOffset, int32_t side) {
    return side < 0 ? overhang - axisOffset : overhang + axisOffset;
  };
  const auto intrudes = [&](VectorXZ side) {
    return (side.x == 0 || overlap(offset.x, side.x) > Fixed64::Zero) &&
           (side.z == 0 || overlap(offset.z, side.z) > Fixed64::Zero) && !ValidateGoalNeighbour(side.x, side.z);
  };
  const auto firstIntruded = [&](std::initializer_list<VectorXZ> sides) {
    for (const VectorXZ side : sides) {
      if (intrudes(side)) return side;
    }
    return MatrixDirection::None;
  };

  using namespace MatrixDirection;
  // Takes at most one side per axis, the first that intrudes, so the sum can be diagonal and
  // correct both axes at once. Corner cells are tried only when no straight side intrudes.
  VectorXZ side = firstIntruded({Left, Right}) + firstIntruded({Up, Down});
  if (side == None) side = firstIntruded({UpLeft, DownLeft, UpRight, DownRight});
  if (side == None) return;

  _segmentRequest.to = Vec3Ref(Fixed64Vector3(target.x - Fixed64(side.x) * overlap(offset.x, side.x), target.y,
                                              target.z - Fixed64(side.z) * overlap(offset.z, side.z)));
}

void PathingEngineBase::FinishRequest(const Shared<PathRequestBase>& request, PathingStatus status) {
  const Shared<PathResult> result = MakeShared<PathResult>(status, Path::FromSegments(_segments), _pathCost, request);
  if (status != PathingStatus::Complete && !_segments.empty())
    result->RegisterPartialResult(status, _segmentRequest.GetPendingWaypoints());
  request->Complete(result);
  // Comes after the result is built, because both the segments and the pending waypoints are read
  // from the state that this clears.
  BecomeIdle();
}

void PathingEngineBase::FailRequest(const Shared<PathRequestBase>& request, const std::exception& error) {
  // Read before BecomeIdle, after which IsRunning is false and the message would name validation
  // every time.
  const char* stage = IsRunning() ? "while processing the request" : "while validating the request";
  BecomeIdle();
  const Shared<PathResult> result = MakeShared<PathResult>(PathingStatus::Failed, nullptr, 0, request);
  result->errorInfo = std::string(error.what()) + "\n" + stage;
  request->Complete(result);
}

void PathingEngineBase::BecomeIdle() {
  // Segments left here would be joined into the next request's path.
  _segments.clear();
  _segmentRequest.Clear();
}

}  // namespace Brask
