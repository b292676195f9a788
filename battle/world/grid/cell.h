// One square of the navigation grid.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/world/container/attribute_mask.h"
#include "battle/world/container/dynamic_array.h"
#include "battle/world/container/matrix.h"
#include "battle/world/grid/consts.h"
#include "core/base/checked.h"
#include "core/math/vec3_ref.h"

namespace Brask {

class Cell;
class CellMatrix;
class IUnitProperties;

using CellArray = DynamicArray<Ptr<Cell>>;

// Something that blocks the cells it stands on.
class IDynamicObstacle {
 public:
  virtual ~IDynamicObstacle() = default;
  // The attributes that it lets through.
  virtual AttributeMask exceptionsMask() const = 0;
};

// A cell is free, blocked for good, or blocked for some attributes by the obstacles on it.
// Only a unit's attributes decide where it can walk, never its size; searches read them once and pass the mask.
class Cell {
 public:
  using NeighbourBuffer = std::array<Ptr<Cell>, 8>;

  Cell(CellMatrix& parent, const Fixed64Vector3& position, int32_t matrixPosX, int32_t matrixPosZ, bool blocked);
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;

  CellMatrix& parent() const;
  // The directions in which the matrix goes on.
  NeighbourPosition neighbours() const { return _neighbours; }

  // A unit is kept out only when every one of its bits is blocked; one without attributes by any blocked bit.
  bool IsWalkable(AttributeMask mask) const {
    if (isPermanentlyBlocked) return false;
    return mask.value == 0 ? _blockMask == 0 : (mask.value & _blockMask) != mask.value;
  }
  bool IsWalkableFromAllDirections(AttributeMask mask) const {
    return IsWalkable(mask) && heightBlockedFrom == NeighbourPosition::None;
  }
  bool IsWalkableFrom(const Cell& neighbour, AttributeMask mask) const {
    if (!IsWalkable(mask)) return false;
    return heightBlockedFrom == NeighbourPosition::None ||
           (heightBlockedFrom & neighbour.GetRelativePositionTo(*this)) == NeighbourPosition::None;
  }

  bool IsWalkableWithClearance(const IUnitProperties& unitProps) const;
  bool IsWalkableFromAllDirections(const IUnitProperties& unitProps) const;
  bool IsWalkableFrom(const Cell& neighbour, const IUnitProperties& unitProps) const;
  bool IsWalkableFromWithClearance(const Cell& neighbour, const IUnitProperties& unitProps) const;

  // The unit step from this cell towards the other.
  VectorXZ GetDirectionTo(const Cell& other) const {
    return {std::clamp(other.matrixPosX - matrixPosX, -1, 1), std::clamp(other.matrixPosZ - matrixPosZ, -1, 1)};
  }
  // Where this cell lies as seen from the other.
  NeighbourPosition GetRelativePositionTo(const Cell& other) const {
    return ToNeighbourPosition(other.GetDirectionTo(*this));
  }

  Ptr<Cell> GetNeighbour(int32_t dx, int32_t dz) const { return _parent(matrixPosX + dx, matrixPosZ + dz); }
  Ptr<Cell> GetNeighbour(VectorXZ offset) const { return GetNeighbour(offset.x, offset.z); }
  // Writes the adjacent cells, column by column, and returns how many there are.
  int32_t GetNeighbours(NeighbourBuffer& neighboursBuffer) const;

  // These three append to `neighbours`, in an order that decides between equally good paths.
  bool TryGetWalkableNeighbour(int32_t dx, int32_t dz, AttributeMask mask, CellArray& neighbours) const;
  void GetWalkableNeighbours(CellArray& neighbours, AttributeMask mask, bool cornerCuttingAllowed,
                             bool preventDiagonalMoves) const;
  void GetVirtualNeighbours(CellArray& neighbours, AttributeMask mask) const;

  // A virtual neighbour is a distant cell that a search may step to directly.
  bool hasVirtualNeighbour() const { return !_virtualNeighbours.empty(); }
  void RegisterVirtualNeighbour(Cell& neighbour);
  void UnregisterVirtualNeighbour(Cell& neighbour);

  // Whoever holds the old position keeps it.
  void UpdateState(Fixed64 newHeight, bool isBlocked);

  // These three return whether the set of blocked attributes changed.
  bool AddDynamicObstacle(const IDynamicObstacle& dynamicObstacle);
  bool RemoveDynamicObstacle(const IDynamicObstacle& dynamicObstacle);
  bool UpdateExclusionMask();

  std::string ToString() const;

  Vec3Ref position;  // The centre; paths share it.
  const int32_t matrixPosX;
  const int32_t matrixPosZ;
  int32_t cost = 0;  // Added when a search enters the cell.
  NeighbourPosition heightBlockedFrom = NeighbourPosition::None;
  NeighbourPosition heightIntializedFrom = NeighbourPosition::None;
  bool isPermanentlyBlocked;

  // Scratch values of the running path search; `g` is 0 on a cell that it has not reached.
  bool isClosed = false;
  int32_t g = 0;
  int32_t h = 0;
  int32_t f = 0;
  Ptr<Cell> predecessor;

 private:
  int32_t _blockMask = 0;
  NeighbourPosition _neighbours = NeighbourPosition::None;
  Matrix<Ptr<Cell>>& _parent;  // Always a `CellMatrix`; its base is enough to inline the neighbour look-up.
  std::vector<Ptr<Cell>> _virtualNeighbours;
  std::vector<const IDynamicObstacle*> _dynamicObstacles;
};

}  // namespace Brask
