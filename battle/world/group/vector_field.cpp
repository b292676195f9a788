/*
 * Builds a field of directions over the grid that leads a group along one path, and drops path
 * nodes as the model unit nears them. A build marches breadth first from the destination's cell
 * and gives the cells it reaches a raw direction; a second pass averages these into the smoothed
 * directions that GetFieldCellAtPos hands out. Both passes share _cells, indexed by SlotOf, and
 * _directedCells, which keeps the march order. A rebuild must clear both first, since a cell
 * marked as marched is not entered again. ExecuteUpdate shortens the path but leaves the field as
 * it was built.
 */
#include "battle/world/group/vector_field.h"

#include <algorithm>
#include <utility>

#include "battle/world/grid/grid_map.h"
#include "battle/world/group/steering_unit_group.h"
#include "battle/world/map/game_app.h"
#include "battle/world/unit/unit_facade.h"
#include "core/log/trace_log.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

using FixedMath::Square;

// Projects the point onto the segment and clamps the factor, so that points beyond an end map to
// that end. From (0, 0, 0) to (10, 0, 0), the point (4, 0, 3) gives 40 / 100 = 0.4 and so (4, 0,
// 0). A segment of no length returns early, as its squared length would be a zero divisor.
Fixed64Vector3 GetClosestPositionOnLine(const Fixed64Vector3& start, const Fixed64Vector3& end,
                                        const Fixed64Vector3& point) {
  const Fixed64Vector3 line = end - start;
  if (line.IsZero()) return end;
  return start + line * FixedMath::Clamp01(Fixed64Vector3::Dot(point - start, line) / line.SqrMagnitude());
}

Fixed64Vector3 Heading(const Fixed64Vector3& from, const Fixed64Vector3& to) { return from.DirToXZ(to).Normalized(); }

}  // namespace

// The group must already have a model unit, which is dereferenced here and kept by reference for
// later builds. The path options are read through _unitProperties, so that member must stay
// declared before them.
FunnelVectorField::FunnelVectorField(TransientGroup& fieldGroup, Shared<Path> path, const VectorFieldOptions& options)
    : group(fieldGroup),
      _funnelWidthSqr(Square(options.funnelWidth)),
      _obstacleStrengthFactor(options.obstacleStrengthFactor),
      _builtInContainment(options.builtInContainment),
      _unitProperties(*fieldGroup.modelUnit()),
      _allowCornerCutting(_unitProperties.pathFinderOptions().allowCornerCutting),
      _allowDiagonals(!_unitProperties.pathFinderOptions().preventDiagonalMoves),
      _announceAllNodes(_unitProperties.pathNavigationOptions().announceAllNodes),
      _currentPath(std::move(path)),
      _grid(fieldGroup._game->_gridMap) {
  if (_grid) _cells.resize(static_cast<size_t>(_grid->sizeX()) * static_cast<size_t>(_grid->sizeZ()));
}

size_t FunnelVectorField::SlotOf(const Cell& cell) const {
  // Row by row along x: on a grid 100 cells wide, the cell at x 3 and z 2 has slot 203.
  return static_cast<size_t>(cell.matrixPosX + cell.matrixPosZ * _grid->sizeX());
}

Vec3Ref FunnelVectorField::destination() const { return HasNodes() ? _currentPath->Last().position : nullptr; }

Vec3Ref FunnelVectorField::nextNodePosition() const { return HasNodes() ? _currentPath->Peek().position : nullptr; }

VectorFieldCell FunnelVectorField::GetFieldCellAtPos(const Cell& cell) const {
  return _grid && SlotOf(cell) < _cells.size() ? _cells[SlotOf(cell)].smoothed : VectorFieldCell{};
}

PlaneVector FunnelVectorField::GetFastMarchedCellAtPos(const Fixed64Vector3& position) const {
  const auto cell = _grid ? _grid->GetCell(position) : nullptr;
  // The match is exact; a position elsewhere in the cell gives a zero vector, not the cell's
  // direction.
  return cell && *cell->position == position ? _cells[SlotOf(*cell)].raw : PlaneVector{};
}

void FunnelVectorField::DebugRender(const CellRenderer& render) const {
  for (const Cell* cell : _directedCells) render(*_grid, *cell, GetFieldCellAtPos(*cell));
}

void FunnelVectorField::ResetField() {
  std::fill(_cells.begin(), _cells.end(), CellState{});
  _directedCells.clear();
}

void FunnelVectorField::SetNewPath(const Shared<Path>& path) {
  // A path without nodes is refused, and the old path and its field stay in use.
  if (!path || path->count() == 0) {
    TraceLog::Debug("Cannot SetNewPath on VectorField, since Path is null or path count is 0");
    return;
  }
  if (!_grid) return;
  // Marks left from the old march would keep the new one out of those cells.
  ResetField();
  _currentPath = path;
  _onFinalApproach = false;
  GenerateFunnelVectorField();
}

void FunnelVectorField::GenerateFunnelVectorField() {
  if (!_grid || !HasNodes()) return;
  StartFastMarchingMethod();
  SmoothFields();
}

void FunnelVectorField::StartFastMarchingMethod() {
  _destination = *destination();
  // The march runs backwards, so it begins on the last segment: with three nodes, the one from
  // node 1 to node 2.
  _currentPathStep = _currentPath->count() - 1;
  const Cell& destinationCell = *_grid->GetCell(_destination, true);
  // Marked by hand, so that no neighbour leads the march back into it and gives it a direction.
  _cells[SlotOf(destinationCell)].marched = true;

  _openSet.assign(1, &destinationCell);
  // The set grows while it is walked, so it serves as a first-in, first-out queue. The loop goes
  // by index because a push may reallocate the vector and invalidate iterators.
  for (size_t next = 0; next < _openSet.size(); ++next) FunnelMethod(*_openSet[next], destinationCell);
}

void FunnelVectorField::FunnelMethod(const Cell& current, const Cell& destinationCell) {
  const Path& path = *_currentPath;
  const Fixed64Vector3 end = *path[_currentPathStep].position;
  // The first node has none before it, so the group's centre stands in as the start of that
  // segment.
  const Fixed64Vector3 start = _currentPathStep < 1 ? group.centerOfGravity() : *path[_currentPathStep - 1].position;

  GetWalkableCellNeighbours(current, _tempWalkableNeighbours);
  for (const Cell* cell : _tempWalkableNeighbours) {
    const Fixed64Vector3& position = *cell->position;
    // Cells within the funnel width of the destination skip the obstacle check and count as not
    // open, so they lead straight back along the march.
    const bool isOpen = (position - *destinationCell.position).SqrMagnitude() > _funnelWidthSqr &&
                        GetCellNeighboursAndUnwalkability(*cell, _extraTempWalkableNeighbours);
    const Fixed64Vector3 back = Heading(position, *current.position);

    CellState& state = _cells[SlotOf(*cell)];
    state.marched = true;
    // An open cell averages three headings: back to the cell it was reached from, to the segment's
    // end, and along the segment. Other cells take the first alone, at the strength factor's
    // length. With the default of 10, one such neighbour outweighs the other eight terms of a
    // smoothing sum, whose lengths are at most about 1 if they are open.
    state.raw = isOpen ? (back + Heading(position, end) + Heading(start, end)) / 3 : back * _obstacleStrengthFactor;
    _directedCells.push_back(cell);
    // A cell outside the corridor keeps its direction but is not expanded, which leaves a rim of
    // directed cells around the corridor.
    if ((GetClosestPositionOnLine(start, end, position) - position).SqrMagnitude() <= _funnelWidthSqr) {
      _openSet.push_back(cell);
    }
  }
  // Once the march comes within a cell's size of the segment's start, the cells still queued are
  // judged by the segment before it.
  if (_currentPathStep >= 1 && (start - *current.position).SqrMagnitude() < Square(_grid->cellSize())) {
    --_currentPathStep;
  }
}

void FunnelVectorField::SmoothFields() {
  // Reads raw and writes smoothed, so the result does not depend on the order of the cells.
  for (const Cell* cell : _directedCells) {
    CellState& state = _cells[SlotOf(*cell)];
    Fixed64Vector3 sum = state.raw;
    int32_t terms = 1;
    // A cell that touches an obstacle keeps its raw direction, so that averaging cannot turn it
    // towards the obstacle.
    if (GetCellNeighboursAndUnwalkability(*cell, _tempWalkableNeighbours)) {
      for (const Cell* neighbour : _tempWalkableNeighbours) {
        const Fixed64Vector3 direction = _cells[SlotOf(*neighbour)].raw;
        // Cells without a direction are left out of the count too; otherwise they would shorten
        // the average.
        if (direction.IsZero()) continue;
        sum += direction;
        ++terms;
      }
    }
    state.smoothed = {sum / terms};
  }
}

bool FunnelVectorField::CanStep(const Cell& from, const Cell& to) const {
  return to.IsWalkableFromWithClearance(from, _unitProperties);
}

void FunnelVectorField::GetWalkableCellNeighbours(const Cell& cell, std::vector<const Cell*>& neighbours) const {
  neighbours.clear();
  // Collects the neighbour unless it has been marched, and tells whether that side is open.
  const auto visit = [&](int32_t dx, int32_t dz) {
    const auto neighbour = cell.GetNeighbour(dx, dz);
    if (!neighbour) return false;
    // A marched side is open but not collected again, so the diagonals beside it can still be
    // tried.
    if (_cells[SlotOf(*neighbour)].marched) return true;
    if (!CanStep(cell, *neighbour)) return false;
    neighbours.push_back(neighbour.get());
    return true;
  };
  const bool west = visit(-1, 0);
  const bool south = visit(0, -1);
  const bool east = visit(1, 0);
  const bool north = visit(0, 1);
  if (!_allowDiagonals) return;

  // If west is blocked and south is open, the south-west cell is tried only when corner cutting is
  // allowed.
  const auto canTurn = [&](bool one, bool other) { return _allowCornerCutting ? one || other : one && other; };
  if (canTurn(west, south)) visit(-1, -1);
  if (canTurn(west, north)) visit(-1, 1);
  if (canTurn(east, south)) visit(1, -1);
  if (canTurn(east, north)) visit(1, 1);
}

bool FunnelVectorField::GetCellNeighboursAndUnwalkability(const Cell& cell,
                                                          std::vector<const Cell*>& neighbours) const {
  neighbours.clear();
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dz = -1; dz <= 1; ++dz) {
      if ((dx == 0 && dz == 0) || (dx != 0 && dz != 0 && !_allowDiagonals)) continue;
      const auto neighbour = cell.GetNeighbour(dx, dz);
      // Returns at the first blocked side, so the list is complete only when the result is true. A
      // missing neighbour is blocked under containment and is otherwise skipped.
      if (neighbour ? !CanStep(cell, *neighbour) : _builtInContainment) return false;
      if (neighbour) neighbours.push_back(neighbour.get());
    }
  }
  return true;
}

void FunnelVectorField::ExecuteUpdate(Fixed64) {
  const Ptr<UnitFacade> model = group.modelUnit();
  if (!model || _onFinalApproach || !HasNodes()) return;
  // Reach is twice the radius: a radius of 1 gives 2, compared as 4.
  const Fixed64 reachSq = Square(model->radius() * 2);
  const auto isInReach = [&](const Fixed64Vector3& point) {
    return (*model->position() - point).SqrMagnitude() <= reachSq;
  };

  if (isInReach(_destination)) {
    while (_currentPath->count() > 1) PopPathNode();
  } else {
    // Stops short of the last node, which the test of _destination covers. One update drops at
    // most one node here.
    for (int32_t i = 0; i < _currentPath->count() - 1; ++i) {
      if (!isInReach(*(*_currentPath)[i].position)) continue;
      PopPathNode();  // The next node, even when a later one is the one in reach.
      break;
    }
  }
  // With one node left the updates end until SetNewPath clears the flag. That node is not popped,
  // so destination() still has a value.
  _onFinalApproach = _currentPath->count() < 2;
}

void FunnelVectorField::PopPathNode() {
  const PathNode node = _currentPath->Pop();
  if (!_announceAllNodes) return;
  // Groups of another type get no event, though the node is dropped all the same.
  if (auto* steeringGroup = dynamic_cast<DefaultSteeringTransientUnitGroup*>(&group)) {
    steeringGroup->AnnounceEvent(UnitNavigationEventMessage::Event::NodeReached, *node.position);
  }
}

}  // namespace Brask
