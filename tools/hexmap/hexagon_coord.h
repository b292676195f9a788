// The geometry of a hexagon grid. A corner of each cell points along +z, and odd rows are shifted along +x.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/rotation.h"

namespace Brask::HexagonMaps {

using Engine::Mat4;
using Engine::Vec2;
using Engine::Vec3;

// Exactly this and not half the root of 3: authored maps are laid out with it.
inline constexpr float kInnerToOuterRadius = 0.866f;

// From a cell's centre to its six corners, clockwise from +z.
std::vector<Vec3> CornerOffsets(float outerRadius);

// The coordinate frame of one map, in world units.
struct HexagonCoord {
  // A frame at the origin.
  static HexagonCoord Of(float outerRadius, float interval);

  // The cell's centre. Its y and the axis angle play no part.
  Vec3 ToWorldPosition(int32_t cellX, int32_t cellY, int32_t cellZ) const;
  // (column, 0, row), as if the frame lay at the origin and had no interval.
  Vec3 ToCellPosition(const Vec3& world) const;
  Mat4 GetMapMatrix() const;
  std::vector<Vec3> GetRelativeMeshCornners() const { return CornerOffsets(HexCellRadius); }

  float HexCellRadius = 0;  // To a corner.
  float HexCellInnerRadius = 0;
  float HexCellInterval = 0;  // The gap between cells.
  Vec3 Center;                // Of cell (0, 0).
  float AxisAngle = 0;        // Degrees about the vertical.
};

}  // namespace Brask::HexagonMaps
