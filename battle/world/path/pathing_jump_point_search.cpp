/*
 * Replaces the successor step of the A* search, so that whole runs of cells are skipped. For each
 * expanded cell, PruneNeighbours keeps the directions worth following from the way the cell was
 * reached, and Jump follows each one to the next goal, forced turn or dead end. Pruning and
 * HasForcedNeighbour apply matching corner rules and must change together, or jumps would stop at
 * cells where no turn is then tried, or run past needed ones.
 */
#include "battle/world/path/pathing_jump_point_search.h"

#include <array>

#include "core/base/error.h"

namespace Brask {
namespace {

bool IsDiagonal(VectorXZ direction) { return direction.x != 0 && direction.z != 0; }

// The two steps across a straight direction, in the order in which they are tried.
std::array<VectorXZ, 2> SidesOf(VectorXZ direction) {
  if (direction.x == 0) return {MatrixDirection::Left, MatrixDirection::Right};
  return {MatrixDirection::Up, MatrixDirection::Down};
}

}  // namespace

void PathingJumpPointSearch::ValidateRequest(PathRequestBase& request) const {
  // Runs first, so that an invalid request is refused before its options are read.
  PathingAStar::ValidateRequest(request);
  if (request.pathFinderOptions->preventDiagonalMoves) {
    throw ArgumentError("Jump Point Search does not support path requests set to Prevent Diagonal Moves.");
  }
}

void PathingJumpPointSearch::GetWalkableSuccessors(const Cell& current, CellArray& successorArray) {
  _neighbours.Clear();
  // A cell without a predecessor has no direction of travel, so all its walkable neighbours are
  // tried.
  PruneNeighbours(current, current.predecessor ? current.predecessor->GetDirectionTo(current) : MatrixDirection::None);
  for (const Ptr<Cell> neighbour : _neighbours) {
    if (const Ptr<Cell> jumpPoint = Jump(current, current.GetDirectionTo(*neighbour))) successorArray.Add(jumpPoint);
  }
}

void PathingJumpPointSearch::PruneNeighbours(const Cell& current, VectorXZ direction) {
  if (direction == MatrixDirection::None) {
    current.GetWalkableNeighbours(_neighbours, _unitAttributes, _cutCorners, false);
  } else if (IsDiagonal(direction)) {
    PruneDiagonal(current, direction);
  } else {
    PruneStraight(current, direction);
  }
}

// Moving by (1, 1), this tries (0, 1) and (1, 0), then (1, 1) if both are open, or if either is
// when corners may be cut. Only with corner cutting can a blocked (-1, 0) add (-1, 1), or a
// blocked (0, -1) add (1, -1).
void PathingJumpPointSearch::PruneDiagonal(const Cell& current, VectorXZ direction) {
  const auto [dx, dz] = direction;
  const bool alongZ = TryNeighbour(current, {0, dz});
  const bool alongX = TryNeighbour(current, {dx, 0});
  if (_cutCorners ? alongZ || alongX : alongZ && alongX) TryNeighbour(current, direction);
  if (!_cutCorners) return;
  if (IsBlocked(current, {-dx, 0})) TryNeighbour(current, {-dx, dz});
  if (IsBlocked(current, {0, -dz})) TryNeighbour(current, {dx, -dz});
}

// Moving by (1, 0) with side (0, 1), a blocked (0, 1) adds (1, 1) when corners may be cut.
// Otherwise the unit must first be past the obstacle, so a blocked (-1, 1) adds (0, 1) and (1, 1).
void PathingJumpPointSearch::PruneStraight(const Cell& current, VectorXZ direction) {
  TryNeighbour(current, direction);
  for (const VectorXZ side : SidesOf(direction)) {
    if (!IsBlocked(current, _cutCorners ? side : side - direction)) continue;
    if (!_cutCorners) TryNeighbour(current, side);
    // Tried even when the cells beside it are blocked, so a turn can slip past a corner whatever the options say.
    TryNeighbour(current, side + direction);
  }
}

bool PathingJumpPointSearch::TryNeighbour(const Cell& current, VectorXZ offset) {
  return current.TryGetWalkableNeighbour(offset.x, offset.z, _unitAttributes, _neighbours);
}

Ptr<Cell> PathingJumpPointSearch::Jump(const Cell& current, VectorXZ direction) const {
  const VectorXZ alongX{direction.x, 0};
  const VectorXZ alongZ{0, direction.z};
  for (const Cell* previous = &current;;) {
    const Ptr<Cell> next = previous->GetNeighbour(direction);
    if (!CanEnter(next, *previous)) return nullptr;
    if (next == goal() || HasForcedNeighbour(*next, direction)) return next;

    if (IsDiagonal(direction)) {
      // A diagonal run probes both straight directions from each cell, and a find in either makes
      // this cell the turning point. Those probes are straight, so the recursion goes only one
      // level deep.
      if (Jump(*next, alongX) || Jump(*next, alongZ)) return next;
      const bool openX = CanEnter(next->GetNeighbour(alongX), *previous);
      const bool openZ = CanEnter(next->GetNeighbour(alongZ), *previous);
      if (!(_cutCorners ? openX || openZ : openX && openZ)) return nullptr;
    }
    previous = next.get();
  }
}

bool PathingJumpPointSearch::HasForcedNeighbour(const Cell& cell, VectorXZ direction) const {
  // Stops the jump whatever its direction, so that the search expands such a cell instead of
  // passing over it.
  if (cell.hasVirtualNeighbour()) return true;
  const auto opensBehind = [&](VectorXZ obstacle, VectorXZ opening) {
    return IsBlocked(cell, obstacle) && CanEnter(cell.GetNeighbour(opening), cell);
  };

  if (IsDiagonal(direction)) {
    const auto [dx, dz] = direction;
    return _cutCorners && (opensBehind({-dx, 0}, {-dx, dz}) || opensBehind({0, -dz}, {dx, -dz}));
  }
  for (const VectorXZ side : SidesOf(direction)) {
    if (_cutCorners ? opensBehind(side, side + direction) : opensBehind(side - direction, side)) return true;
  }
  return false;
}

// The outside of the grid does not count as blocked.
bool PathingJumpPointSearch::IsBlocked(const Cell& cell, VectorXZ offset) const {
  const Ptr<Cell> neighbour = cell.GetNeighbour(offset);
  return neighbour && !neighbour->IsWalkableFromAllDirections(_unitAttributes);
}

// Not the opposite of IsBlocked: for a null cell, as beyond the grid's edge, both are false.
bool PathingJumpPointSearch::CanEnter(Ptr<Cell> cell, const Cell& from) const {
  return cell && cell->IsWalkableFrom(from, _unitAttributes);
}

}  // namespace Brask
