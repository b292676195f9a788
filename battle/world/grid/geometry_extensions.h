// Questions about a grid that path finding, steering and the baker share.
#pragma once

#include <array>
#include <cstdint>

#include "battle/world/grid/grid_map.h"

namespace Brask {
namespace GeometryExtensions {

inline bool IsWalkableToAny(const Cell& cell) { return cell.IsWalkable(AttributeMask::All); }
inline bool IsWalkableToAll(const Cell& cell) { return cell.IsWalkable(AttributeMask::None); }

// The cell at `position` if it is walkable; otherwise, of the walkable cells in the rings around it, the one nearest
// to `inRelationTo`. With `escapeCellSearchOneRound` only the first ring that has one counts.
Ptr<Cell> GetNearestWalkableCell(const GridMap& grid, const Fixed64Vector3& position,
                                 const Fixed64Vector3& inRelationTo, bool requireWalkableFromPosition,
                                 int32_t maxCellDistance, bool escapeCellSearchOneRound,
                                 const IUnitProperties& unitProps);

// These ask the height sampler of the map services.
Fixed64 SampleHeight(const GridMap& grid, const Fixed64Vector3& position);
bool TrySampleHeight(const GridMap& grid, const Fixed64Vector3& position, Fixed64& height);

// A strip of the grid's bounds along one of its four sides.
Fixed64Bounds GetEdge(const GridMap& grid, NeighbourPosition side, Fixed64 width);

}  // namespace GeometryExtensions

// A pass that marks from which directions cells are too high or too low to enter.
class IHeightSettingsProvider {
 public:
  virtual ~IHeightSettingsProvider() = default;
  virtual void AssignHeightSettings(CellMatrix& matrix, const MatrixBounds& bounds) = 0;
};

// What such passes share.
class HeightSettingsProviderBase : public IHeightSettingsProvider {
 public:
  // Where to sample across the step (dx, dz): on its line, and to either side.
  static std::array<Fixed64Vector3, 3> GetPerpendicularOffsets(const CellMatrix& matrix, int32_t dx, int32_t dz);
};

}  // namespace Brask
