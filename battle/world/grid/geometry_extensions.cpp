/*
 * Answers spatial questions about a finished grid: where a unit can stand near a position, how
 * high the ground is, and which box covers one side. The cell search walks outward ring by ring
 * and keeps the best candidate so far. Height questions pass the grid's matrix to the sampler held
 * in the shared map services. The perpendicular offsets serve the passes that sample heights
 * across a step between cells.
 */
#include "battle/world/grid/geometry_extensions.h"

#include <algorithm>
#include <utility>

#include "battle/world/map/game_map_services.h"
#include "battle/world/unit/height_strategy.h"
#include "battle/world/unit/unit_properties.h"
#include "core/base/error.h"

namespace Brask {
namespace GeometryExtensions {

Ptr<Cell> GetNearestWalkableCell(const GridMap& grid, const Fixed64Vector3& position,
                                 const Fixed64Vector3& inRelationTo, bool requireWalkableFromPosition,
                                 int32_t maxCellDistance, bool escapeCellSearchOneRound,
                                 const IUnitProperties& unitProps) {
  const AttributeMask mask = unitProps.attributes();
  const Ptr<Cell> start = grid.GetCell(position);
  // A position without a cell gives null, and a walkable start ends the search before
  // `inRelationTo` matters.
  if (!start || start->IsWalkable(mask)) return start;

  Ptr<Cell> nearest;
  Fixed64 nearestSqrDistance = Fixed64::MaxValue;
  bool hasCandidate = false;
  const auto consider = [&](Ptr<Cell> cell) {
    if (!(requireWalkableFromPosition ? cell->IsWalkableFrom(*start, mask) : cell->IsWalkable(mask))) return;
    // Set apart from `nearest`, so that any cell passing the walkable test can end the search
    // after its ring.
    hasCandidate = true;
    const Fixed64 sqrDistance = (*cell->position - inRelationTo).SqrMagnitude();
    // On a tie the cell visited first stays.
    if (sqrDistance >= nearestSqrDistance) return;
    nearest = cell;
    nearestSqrDistance = sqrDistance;
  };

  // No cell lies further from the start than the longer side of the grid, so a huge
  // `maxCellDistance` adds no empty rings. A limit below 1 visits none and gives null.
  const int32_t lastRing = std::min(maxCellDistance, std::max(grid.sizeX(), grid.sizeZ()));
  for (int32_t distance = 1; distance <= lastRing; ++distance) {
    grid.cellMatrix().VisitRing(start->matrixPosX, start->matrixPosZ, distance, consider);
    // Without this a later ring may still win, because distance is measured from `inRelationTo`
    // and not from the start cell.
    if (hasCandidate && escapeCellSearchOneRound) break;
  }
  return nearest;
}

Fixed64 SampleHeight(const GridMap& grid, const Fixed64Vector3& position) {
  return GameMapServices::heightStrategy.heightSampler.SampleHeight(position, &grid.cellMatrix());
}

bool TrySampleHeight(const GridMap& grid, const Fixed64Vector3& position, Fixed64& height) {
  return GameMapServices::heightStrategy.heightSampler.TrySampleHeight(position, &grid.cellMatrix(), height);
}

Fixed64Bounds GetEdge(const GridMap& grid, NeighbourPosition side, Fixed64 width) {
  constexpr Fixed64 kEdgeTop = Fixed64::FromRaw(0x199999A0);  // 0.1
  Fixed64Vector3 min = grid.bounds().min();
  Fixed64Vector3 max = grid.bounds().max();
  min.y = grid.origin().y;
  max.y = std::min(kEdgeTop, max.y);

  // Only one face moves, and the strip lies inside the bounds: with x from -10 to 10 and width 2,
  // Left covers -10 to -8 and Right 8 to 10. Corners and combined sides end in the error.
  switch (side) {
    case NeighbourPosition::Bottom: max.z = min.z + width; break;
    case NeighbourPosition::Left: max.x = min.x + width; break;
    case NeighbourPosition::Right: min.x = max.x - width; break;
    case NeighbourPosition::Top: min.z = max.z - width; break;
    default: throw ArgumentError("Only direct neighbours, i.e. Left, Right, Top or Bottom are supported.");
  }
  Fixed64Bounds edge;
  edge.SetMinMax(min, max);
  return edge;
}

}  // namespace GeometryExtensions

std::array<Fixed64Vector3, 3> HeightSettingsProviderBase::GetPerpendicularOffsets(const CellMatrix& matrix, int32_t dx,
                                                                                  int32_t dz) {
  Fixed64 reach = std::min(matrix.cellSize() / Fixed64(2), matrix.obstacleSensitivityRange());
  if (dx != 0 && dz != 0) {
    // Both components of a diagonal offset are non-zero, so each is shortened to keep the whole
    // length at `reach`: 0.5 becomes about 0.354 per axis.
    reach = reach / Consts::SquareRootTwo;
    // Turns the step, as the swap below alone would leave a diagonal on its own line. (1, 1)
    // becomes dx = 1, dz = -1, and the side (-reach, 0, reach) is at right angles to it.
    dz = -std::exchange(dx, dz);
  }
  const Fixed64Vector3 side(reach * Fixed64(dz), Fixed64::Zero, reach * Fixed64(dx));
  return {Fixed64Vector3(), side, -side};
}

}  // namespace Brask
