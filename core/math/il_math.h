// The integer geometry of the battle rules: lengths in thousandths of a map unit, angles in whole degrees from +x
// toward +y. The width of each intermediate value and each truncation is part of the result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"
#include "core/math/int_position.h"

namespace Brask::ILMath {

// In thousandths, truncated: Sin(30) is 499.
int32_t Sin(int32_t angle);
int32_t Cos(int32_t angle);
// The direction from the first point to the second, 0 to 359. Equal points give 90.
int32_t GetAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The angle of a cosine in thousandths.
int32_t GetAngleACos(int32_t acos);
// pos - origin, turned by `angle`. The origin is not added back.
Vector2IntFloat CalcNewPointOnCoordinate(Vector2IntFloat pos, Vector2IntFloat origin, int32_t angle);

// In these tests, shapes that only touch do not collide.
bool IsCollisionCircleCircle(int32_t x1, int32_t y1, int32_t radius1, int32_t x2, int32_t y2, int32_t radius2);
// The rectangle is given by its centre and full size; its length lies along `angle`.
bool IsCollisionCircleRect(int32_t circleX, int32_t circleY, int32_t radius, int32_t rectX, int32_t rectY,
                           int32_t length, int32_t width, int32_t angle);
// The sector has its tip at (sx, sy), faces `angle` and opens by `sectorAngle` in all.
bool IsCollisionCircleSector(int32_t cx, int32_t cy, int32_t radius1, int32_t sx, int32_t sy, int32_t radius2,
                             int32_t angle, int32_t sectorAngle);
bool IsCircleIntersectLine(int32_t centerX, int32_t centerY, int32_t radius, int32_t lineStartX, int32_t lineStartY,
                           int32_t lineEndX, int32_t lineEndY);
bool IsCircleIntersectLine(Fixed64Vector2 start, Fixed64Vector2 end, Fixed64Vector2 center, Fixed64 radius);
// The same question answered through the segment's normal, which rounds differently.
bool IsCircleIntersectLine(Fixed64 x, Fixed64 y, Fixed64 radius, Fixed64Vector2 vStart, Fixed64Vector2 vEnd);
Fixed64Vector2 ClosestPoint(Fixed64Vector2 start, Fixed64Vector2 end, Fixed64Vector2 point);

// Counts touching. Exact for values below 2^30 in magnitude.
bool IsCircleIntersectLineSegement(int64_t centerX, int64_t centerY, int64_t radius, int64_t lineStartX,
                                   int64_t lineStartY, int64_t lineEndX, int64_t lineEndY);

// Three Newton steps: up to about 2^36 it is the floor of the root or one more, and beyond that it drifts upward.
int32_t reckon_sqrt(int64_t x);
// The floor of the root, cut to 32 bits.
int32_t shift_sqrt(int64_t val);
// The floor of the cube root; 0 for a negative number.
int64_t CalCubeRoot(int64_t num);

using Quadrilateral = std::array<std::array<int32_t, 2>, 4>;  // Four corners of a convex shape, x then z.
using ViewMatrix = std::array<std::array<int32_t, 4>, 4>;     // In thousandths, row by row.

// Edges and corners are inside.
bool IsInPolygon(const Quadrilateral& v, int64_t posX, int64_t posZ);
bool IsInCameraView(const ViewMatrix& viewMat4x4, int32_t posX, int32_t posZ);

// A stable sort; `compare` is positive when its first argument belongs after its second. Every pass runs to its end.
template <typename T, typename Compare>
void BubbleSortList(std::vector<T>& list, Compare compare) {
  for (size_t unsorted = list.size(); unsorted > 1; --unsorted) {
    for (size_t i = 0; i + 1 < unsorted; ++i) {
      if (compare(list[i], list[i + 1]) > 0) std::swap(list[i], list[i + 1]);
    }
  }
}

}  // namespace Brask::ILMath
