/*
 * Finds the cells that a search can step to from this one, and keeps the mask of attributes that
 * obstacles shut out. Neighbours are looked up in the parent matrix by column and row; the
 * walkable look-ups then filter them by block mask and, for adjacent cells, by height flags.
 * Adding or removing an obstacle rebuilds the cached mask, so a walkability test need not loop
 * over the obstacles.
 */
#include "battle/world/grid/cell.h"

#include <utility>

#include "battle/world/grid/cell_matrix.h"
#include "battle/world/unit/unit_properties.h"
#include "core/containers/list.h"

namespace Brask {

Cell::Cell(CellMatrix& parent, const Fixed64Vector3& position, int32_t matrixPosX, int32_t matrixPosZ, bool blocked)
    : position(position),
      matrixPosX(matrixPosX),
      matrixPosZ(matrixPosZ),
      isPermanentlyBlocked(blocked),
      _parent(parent) {
  // Only the bounds of the matrix are asked, not its cells, so this works while the matrix is
  // still being filled.
  for (const VectorXZ step : MatrixDirection::Directions) {
    if (step != MatrixDirection::None && parent.InBounds(matrixPosX + step.x, matrixPosZ + step.z)) {
      _neighbours = _neighbours | ToNeighbourPosition(step);
    }
  }
}

// The cast holds because the constructor accepts nothing but a `CellMatrix`.
CellMatrix& Cell::parent() const { return static_cast<CellMatrix&>(_parent); }

bool Cell::IsWalkableWithClearance(const IUnitProperties& unitProps) const {
  return IsWalkable(unitProps.attributes());
}

bool Cell::IsWalkableFromAllDirections(const IUnitProperties& unitProps) const {
  return IsWalkableFromAllDirections(unitProps.attributes());
}

bool Cell::IsWalkableFrom(const Cell& neighbour, const IUnitProperties& unitProps) const {
  return IsWalkableFrom(neighbour, unitProps.attributes());
}

bool Cell::IsWalkableFromWithClearance(const Cell& neighbour, const IUnitProperties& unitProps) const {
  return IsWalkableFrom(neighbour, unitProps);
}

int32_t Cell::GetNeighbours(NeighbourBuffer& neighboursBuffer) const {
  int32_t count = 0;
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dz = -1; dz <= 1; ++dz) {
      if (dx == 0 && dz == 0) continue;
      // Missing neighbours leave no gap: the first `count` entries are valid and the rest of the
      // buffer is untouched.
      if (const Ptr<Cell> neighbour = GetNeighbour(dx, dz)) neighboursBuffer[count++] = neighbour;
    }
  }
  return count;
}

bool Cell::TryGetWalkableNeighbour(int32_t dx, int32_t dz, AttributeMask mask, CellArray& neighbours) const {
  const Ptr<Cell> neighbour = GetNeighbour(dx, dz);
  if (!neighbour || !neighbour->IsWalkableFrom(*this, mask)) return false;
  neighbours.Add(neighbour);
  return true;
}

void Cell::GetWalkableNeighbours(CellArray& neighbours, AttributeMask mask, bool cornerCuttingAllowed,
                                 bool preventDiagonalMoves) const {
  const bool up = TryGetWalkableNeighbour(0, 1, mask, neighbours);
  const bool down = TryGetWalkableNeighbour(0, -1, mask, neighbours);
  const bool right = TryGetWalkableNeighbour(1, 0, mask, neighbours);
  const bool left = TryGetWalkableNeighbour(-1, 0, mask, neighbours);
  if (preventDiagonalMoves) return;

  // A diagonal depends on the two straight steps beside it, so those are tried first. With up open
  // and right shut, (1, 1) is tried only if corners may be cut; with both shut, not at all.
  const auto canPass = [&](bool oneSide, bool otherSide) {
    return cornerCuttingAllowed ? oneSide || otherSide : oneSide && otherSide;
  };
  if (canPass(up, right)) TryGetWalkableNeighbour(1, 1, mask, neighbours);
  if (canPass(down, right)) TryGetWalkableNeighbour(1, -1, mask, neighbours);
  if (canPass(down, left)) TryGetWalkableNeighbour(-1, -1, mask, neighbours);
  if (canPass(up, left)) TryGetWalkableNeighbour(-1, 1, mask, neighbours);
}

void Cell::GetVirtualNeighbours(CellArray& neighbours, AttributeMask mask) const {
  for (const Ptr<Cell> neighbour : _virtualNeighbours) {
    // The height flags describe adjacent sides only, so they have no say over a distant cell.
    if (neighbour->IsWalkable(mask)) neighbours.Add(neighbour);
  }
}

void Cell::RegisterVirtualNeighbour(Cell& neighbour) { _virtualNeighbours.emplace_back(&neighbour); }

void Cell::UnregisterVirtualNeighbour(Cell& neighbour) { Remove(_virtualNeighbours, Ptr<Cell>(&neighbour)); }

void Cell::UpdateState(Fixed64 newHeight, bool isBlocked) {
  position = Vec3Ref(position->x, newHeight, position->z);
  isPermanentlyBlocked = isBlocked;
}

bool Cell::AddDynamicObstacle(const IDynamicObstacle& dynamicObstacle) {
  if (isPermanentlyBlocked || Contains(_dynamicObstacles, &dynamicObstacle)) return false;
  // The obstacle is kept by address and asked again at each rebuild, so it must be removed before
  // it is destroyed.
  _dynamicObstacles.push_back(&dynamicObstacle);
  return UpdateExclusionMask();
}

bool Cell::RemoveDynamicObstacle(const IDynamicObstacle& dynamicObstacle) {
  return Remove(_dynamicObstacles, &dynamicObstacle) && UpdateExclusionMask();
}

bool Cell::UpdateExclusionMask() {
  int32_t mask = 0;
  // Rebuilt from nothing, since two obstacles may block the same bit. Exceptions 0b01 and 0b11
  // together let only bit 0 through: each obstacle must allow an attribute.
  for (const IDynamicObstacle* obstacle : _dynamicObstacles) mask |= ~obstacle->exceptionsMask().value;
  return std::exchange(_blockMask, mask) != mask;
}

std::string Cell::ToString() const { return "Cell: " + position->ToString(); }

}  // namespace Brask
