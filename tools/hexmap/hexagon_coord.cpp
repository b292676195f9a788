/*
 * Converts between cells and world positions for hexagons that stand on a corner. Neighbours in a
 * row are two inner radii apart and rows one and a half outer radii, plus the interval when going
 * to the world.
 */
#include "tools/hexmap/hexagon_coord.h"

namespace Brask::HexagonMaps {

std::vector<Vec3> CornerOffsets(float outerRadius) {
  const float inner = outerRadius * kInnerToOuterRadius;
  const float half = outerRadius / 2;
  return {{0, 0, outerRadius},  {inner, 0, half},   {inner, 0, -half},
          {0, 0, -outerRadius}, {-inner, 0, -half}, {-inner, 0, half}};
}

HexagonCoord HexagonCoord::Of(float outerRadius, float interval) {
  HexagonCoord frame;
  frame.HexCellRadius = outerRadius;
  frame.HexCellInnerRadius = outerRadius * kInnerToOuterRadius;
  frame.HexCellInterval = interval;
  return frame;
}

Vec3 HexagonCoord::ToWorldPosition(int32_t cellX, int32_t /*cellY*/, int32_t cellZ) const {
  const auto column = static_cast<float>(cellX);
  const auto row = static_cast<float>(cellZ);
  const float rowShift = HexCellInnerRadius * static_cast<float>(cellZ % 2);
  // With radius 1, no interval and the centre at the origin, column 2 of row 1 lies at x = 0.866 +
  // 3.464 = 4.33 and z = 1.5.
  return {rowShift + ((Center.x + HexCellInterval * column) + 2 * (HexCellInnerRadius * column)), Center.y,
          (HexCellInterval * row + Center.z) + (HexCellRadius * row) * 1.5f};
}

Vec3 HexagonCoord::ToCellPosition(const Vec3& world) const {
  const float cellWidth = 2 * HexCellInnerRadius;
  const float u = world.x / cellWidth;
  // Two rows span three radii, so twice v is the row: with radius 1, z = 3 gives v = 1 and row 2.
  const float v = world.z / (3 * HexCellRadius);
  // This is 2v but for float rounding, which decides the row on a border.
  const int32_t row = Engine::RoundToInt(-(u - v) - (-u - v));
  // A negative odd row counts as even.
  const int32_t column = Engine::RoundToInt(row % 2 == 1 ? (world.x - HexCellInnerRadius) / cellWidth : u);
  return Vec3(column, 0, row);
}

Mat4 HexagonCoord::GetMapMatrix() const {
  return Engine::Compose(Center, Engine::AngleAxis(AxisAngle, Engine::kUp), Vec3(1));
}

}  // namespace Brask::HexagonMaps
