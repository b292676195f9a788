// The geometry of the fog of war: point-up hexagons whose odd rows are shifted right by half a cell.
#pragma once

#include <cstdint>

#include "platform/math/vector.h"

namespace Brask::HexagonMask {

inline constexpr int32_t kSides = 6;

// A cell is its column and row.
Engine::Vec2Int CubeToCell(const Engine::Vec3Int& cube);
// Direction 0 is up and to the right; the others follow clockwise.
Engine::Vec2Int Neighbour(const Engine::Vec2Int& cell, int32_t direction);
// In the world's x and z.
Engine::Vec2 CenterOf(const Engine::Vec2Int& cell, float outerRadius);
Engine::Vec3Int CubeAt(const Engine::Vec3& position, float outerRadius);

// The shape code, the variant and the sixths of a turn by which shaders draw the edge of a revealed cell. Bit d of the
// argument says that the neighbour in direction d is revealed too.
Engine::Vec3Int EdgeShape(uint8_t neighbourBits);

}  // namespace Brask::HexagonMask
