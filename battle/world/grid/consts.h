// Constants and directions shared by the grid, path finding and steering.
#pragma once

#include <array>
#include <cstdint>

#include "battle/world/container/plane_geometry.h"
#include "core/math/fixed64.h"

namespace Brask {

namespace Consts {
inline constexpr Fixed64 SquareRootTwo = Fixed64::FromRaw(0x16A09EE00);
// The height reported where there is no ground.
inline constexpr Fixed64 InfiniteDrop = Fixed64(-10000);
}  // namespace Consts

// Unit steps between cells: left is -x, down is -z.
namespace MatrixDirection {
inline constexpr VectorXZ None{0, 0};
inline constexpr VectorXZ Down{0, -1};
inline constexpr VectorXZ Up{0, 1};
inline constexpr VectorXZ DownLeft{-1, -1};
inline constexpr VectorXZ DownRight{1, -1};
inline constexpr VectorXZ UpLeft{-1, 1};
inline constexpr VectorXZ UpRight{1, 1};
inline constexpr VectorXZ Left{-1, 0};
inline constexpr VectorXZ Right{1, 0};

inline constexpr std::array<VectorXZ, 9> Directions{DownLeft, Down, DownRight, Left, None, Right, UpLeft, Up, UpRight};

// Where a unit step stands in `Directions`; also its bit number in `NeighbourPosition`.
constexpr int32_t IndexOf(VectorXZ step) { return (step.z + 1) * 3 + (step.x + 1); }
}  // namespace MatrixDirection

// A set of the directions around a cell. The values are stored in grid files.
enum class NeighbourPosition : int32_t {
  None = 0,
  BottomLeft = 1,
  Bottom = 2,
  BottomRight = 4,
  Left = 8,
  Self = 16,
  Right = 32,
  TopLeft = 64,
  Top = 128,
  TopRight = 256,
};

constexpr NeighbourPosition operator|(NeighbourPosition a, NeighbourPosition b) {
  return NeighbourPosition{static_cast<int32_t>(a) | static_cast<int32_t>(b)};
}
constexpr NeighbourPosition operator&(NeighbourPosition a, NeighbourPosition b) {
  return NeighbourPosition{static_cast<int32_t>(a) & static_cast<int32_t>(b)};
}
constexpr NeighbourPosition ToNeighbourPosition(VectorXZ step) {
  return NeighbourPosition{1 << MatrixDirection::IndexOf(step)};
}

}  // namespace Brask
