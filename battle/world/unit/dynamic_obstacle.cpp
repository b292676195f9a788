/*
 * Marks the grid cells that a unit covers, stretched along its velocity, and frees them again.
 * Switching, movement and removal all end in UpdateCells, which compares the new coverage with the
 * stored one so that only differing cells change. The marked grid is remembered, so its cells can
 * be freed after the game has moved to another grid.
 */
#include "battle/world/unit/dynamic_obstacle.h"

#include "battle/world/grid/grid_map.h"
#include "battle/world/map/game_app.h"
#include "battle/world/unit/unit_facade.h"

namespace Brask {
namespace {

void GrowByVelocity(Fixed64Bounds& box, const Fixed64Vector3& velocity) {
  if (velocity.x == 0 && velocity.z == 0) return;
  const Fixed64Vector3 reach = velocity.OnlyXZ();
  // Only the side of travel grows: a reach of (3, 0, -2) moves the minimum by (0, 0, -2) and the
  // maximum by (3, 0, 0).
  box.SetMinMax(box.min() + Fixed64Vector3::Min(reach, Fixed64Vector3::zero),
                box.max() + Fixed64Vector3::Max(reach, Fixed64Vector3::zero));
}

}  // namespace

const Vec3Ref& DynamicObstacleBase::position() const { return _unitData->position(); }

Fixed64Vector3 DynamicObstacleBase::GetVelocity() const {
  return _unitData ? _unitData->velocity() * velocityPredictionFactor : Fixed64Vector3::zero;
}

void DynamicObstacleBase::Toggle(bool active) {
  _oldPosition = position();
  UpdateCells(active);
}

void DynamicObstacleBase::ExecuteUpdate(Fixed64) {
  if (updateMode == UpdateMode::OnInterval && *position() != *_oldPosition) Toggle(true);
}

void DynamicObstacleBase::OnRemove() {
  // Without this switch, a later ExecuteUpdate could mark the cells again.
  updateMode = UpdateMode::OnRequest;
  UpdateCells(false);
}

void DynamicObstacleBase::Handle(GridStatusMessage& message) {
  if (message.gridBounds.Contains(*position()) && message.status == GridStatusMessage::StatusCode::DisableComplete) {
    UpdateCells(false);
  }
}

void DynamicObstacle::UpdateCells(bool block) {
  const Shared<GridMap> grid = block ? _game->_gridMap : nullptr;
  // When unblocking, `grid` is null, so this frees the old cells. On an unchanged grid the
  // coverage stays for the comparison in ChangeCoverage.
  if (_lastGrid && _lastGrid != grid) ChangeCoverage(*_lastGrid, MatrixBounds::nullBounds);
  _lastGrid = grid;
  if (block) ChangeCoverage(*grid, CoverageOn(*grid));
}

MatrixBounds DynamicObstacle::CoverageOn(const GridMap& grid) const {
  const CellMatrix& matrix = grid.cellMatrix();
  const Fixed64 sensitivity = useGridObstacleSensitivity ? matrix.obstacleSensitivityRange() : customSensitivity;
  Fixed64Bounds box(*position(), {_boundsXSize, 0, _boundsZSize});
  GrowByVelocity(box, GetVelocity());
  return matrix.GetMatrixBounds(box, matrix.cellSize() / 2 - sensitivity, true);
}

void DynamicObstacle::ChangeCoverage(GridMap& grid, const MatrixBounds& coverage) {
  const MatrixBounds previous = std::exchange(_coverage, coverage);
  // With equal rows, going from columns 2-4 to 3-5 scans 2-5, frees column 2 and marks column 5.
  const MatrixBounds area = MatrixBounds::Combine(previous, coverage);
  bool changed = false;
  for (int32_t column = area.minColumn; column <= area.maxColumn; ++column) {
    for (int32_t row = area.minRow; row <= area.maxRow; ++row) {
      const bool covered = coverage.Contains(column, row);
      if (covered == previous.Contains(column, row)) continue;
      Cell& cell = *grid.GetCell(column, row);
      changed |= covered ? cell.AddDynamicObstacle(*this) : cell.RemoveDynamicObstacle(*this);
    }
  }
  // The area includes the freed cells, as paths may now lead through them.
  if (changed && causesReplanning) grid.TouchSections(area);
}

}  // namespace Brask
