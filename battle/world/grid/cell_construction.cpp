/*
 * Decides from which sides height differences close a cell. For each neighbour it walks sample by
 * sample along parallel lines from the neighbour into the cell, and one line that cannot be
 * crossed sets that side's flag, which `Cell::IsWalkableFrom` reads later. The height samples must
 * therefore be in the matrix beforehand.
 */
#include "battle/world/grid/cell_construction.h"

#include <algorithm>

#include "battle/world/unit/height_strategy.h"
#include "core/math/fixed_math.h"

namespace Brask {

StandardCellHeightSettingsProvider::StandardCellHeightSettingsProvider(const HeightStrategy& strategy)
    : _capabilities(strategy.unitsHeightNavigationCapability), _granularity(strategy.sampleGranularity) {}

void StandardCellHeightSettingsProvider::AssignHeightSettings(CellMatrix& matrix, const MatrixBounds& bounds) {
  matrix.Apply(bounds, [&](Ptr<Cell> cell) { AssignCell(matrix, *cell); });
}

void StandardCellHeightSettingsProvider::AssignCell(const CellMatrix& matrix, Cell& cell) const {
  cell.heightBlockedFrom = NeighbourPosition::None;
  for (const VectorXZ step : MatrixDirection::Directions) {
    const Ptr<Cell> neighbour = cell.GetNeighbour(step);
    if (!neighbour || step == MatrixDirection::None) continue;
    for (const Fixed64Vector3& offset : GetPerpendicularOffsets(matrix, step.x, step.z)) {
      // The walk goes inwards because rises and falls have separate limits: a ledge may be open
      // downwards and shut upwards.
      if (CanCross(matrix, *neighbour->position + offset, *cell.position + offset)) continue;
      cell.heightBlockedFrom = cell.heightBlockedFrom | ToNeighbourPosition(step);
    }
  }
  cell.heightIntializedFrom = cell.neighbours();
}

bool StandardCellHeightSettingsProvider::CanCross(const CellMatrix& matrix, const Fixed64Vector3& from,
                                                  const Fixed64Vector3& to) const {
  // A cell size of 2 with samples every 0.5 gives 4 steps; the minimum of 1 keeps the division
  // below valid.
  const int32_t steps = std::max(1, FixedMath::RoundToInt(matrix.cellSize() / _granularity));
  const Fixed64Vector3 step = from.DirToXZ(to) / Fixed64(steps);
  const Fixed64 slopeHeight = step.Magnitude() * Fixed64::Tan(_capabilities.maxSlopeAngle * Fixed64::Deg2Rad);
  // The more generous limit wins: if the slope allows 0.5 per step and the climb limit is 0.3, a
  // rise of 0.5 passes.
  const Fixed64 maxRise = std::max(slopeHeight, _capabilities.maxClimbHeight);
  const Fixed64 maxFall = std::max(slopeHeight, _capabilities.maxDropHeight);

  Fixed64 previous = matrix.SampleHeight(from, &matrix);
  for (int32_t i = 1; i <= steps; ++i) {
    const Fixed64 height = matrix.SampleHeight(from + step * Fixed64(i), &matrix);
    if (height - previous > maxRise || previous - height > maxFall) return false;
    // Comparing with the last sample, not the first, lets a long gentle slope through.
    previous = height;
  }
  return true;
}

}  // namespace Brask
