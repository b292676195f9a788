/*
 * Tests shapes against each other and computes angles, roots and visibility in integers for the
 * battle rules. Directions go through whole-degree tables: the rectangle test turns the circle
 * with Sin and Cos, and the sector test asks GetAngle and then hands its straight edges to the
 * line test. That line test converts to Fixed64 and measures from ClosestPoint. The functions
 * share no state but constant tables. They round at different places, so swapping one for another
 * that looks equivalent can change an outcome.
 */
#include "core/math/il_math.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iterator>

#include "core/base/arith.h"
#include "core/math/fixed_math.h"
#include "core/math/lookup_tables.h"

namespace Brask::ILMath {
namespace {

__extension__ using Wide = __int128;

constexpr int32_t kUnit = 1000;

// The remainder of a negative number is negative, so a turn is added before the second one: -30
// stays -30, becomes 330, and stays 330.
int32_t WrapDegrees(int32_t angle) { return (angle % 360 + 360) % 360; }

int64_t Square(int32_t value) { return int64_t{value} * value; }

int64_t SquaredLength(int32_t dx, int32_t dy) { return Square(dx) + Square(dy); }

// For a slope in hundredths that is not negative.
int32_t DegreesOfSlope(int64_t slope) {
  // The table is indexed by the slope itself, so steeper slopes must not reach it. They count the
  // thresholds passed instead: 2000 passes three, giving 84 + 3 = 87. The largest result is 89;
  // GetAngle handles the vertical itself.
  if (slope < std::ssize(s_ATan)) return s_ATan[slope];
  constexpr int32_t kLastTableAngle = 84;
  constexpr std::array kSteepSlopes = {1143, 1430, 1908, 2863, 5728};  // Where each further degree begins.
  return kLastTableAngle + static_cast<int32_t>(std::count_if(kSteepSlopes.begin(), kSteepSlopes.end(),
                                                              [slope](int32_t start) { return slope >= start; }));
}

// Direction 0 is missed by a window that reaches it only by wrapping; recorded battles depend on it.
bool IsInsideWindow(int32_t direction, int32_t low, int32_t high) {
  if (low < direction && direction < high) return true;
  // The bounds may lie outside 0 to 360, so the part that sticks out is moved by a full turn. A
  // window from -30 to 30 takes 350 because 330 < 350, and one from 340 to 380 takes 10 because 10
  // < 20. Both bounds are exclusive.
  if (low < 0 && low + 360 < direction && direction < 360) return true;
  return high > 360 && 0 < direction && direction < high - 360;
}

Fixed64Vector2 ToMapUnits(int32_t x, int32_t y) { return {Fixed64::FromThousandths(x), Fixed64::FromThousandths(y)}; }

// Halfway between the two powers of two that enclose the root.
int32_t FirstGuessOfRoot(int64_t x) {
  constexpr int32_t kSmallestExponent = 2;
  constexpr int32_t kLargestExponent = 22;
  // Subtracting 1 keeps an exact power of four in the lower interval. For 100, 99 has 7 bits, the
  // exponent is 3 and the guess is 12, between 8 and 16. The clamp keeps the guess from 6 to 3 *
  // 2^21.
  const auto bits = static_cast<int32_t>(std::bit_width(static_cast<uint64_t>(std::max<int64_t>(x, 1) - 1)));
  return 3 << (std::clamp((bits - 1) / 2, kSmallestExponent, kLargestExponent) - 1);
}

}  // namespace

int32_t Sin(int32_t angle) { return s_Sin[WrapDegrees(angle)]; }

int32_t Cos(int32_t angle) { return s_Cos[WrapDegrees(angle)]; }

// Equal x values are answered first, as their slope would divide by zero. Otherwise the slope's
// magnitude gives an angle below 90 and the signs choose the quadrant: from (0, 0) to (-2, 1) the
// slope is -50 and y rises, so the result is 180 less the table's angle for 50.
int32_t GetAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 == x2) return y2 < y1 ? 270 : 90;
  const int32_t slope = Div((y2 - y1) * 100, x2 - x1);
  const int32_t degrees = DegreesOfSlope(std::abs(int64_t{slope}));
  if (slope >= 0) return x2 < x1 ? degrees + 180 : degrees;
  return y2 < y1 ? 360 - degrees : 180 - degrees;
}

int32_t GetAngleACos(int32_t acos) {
  // The clamp keeps the index inside the table, which covers only cosines from 0 to 1000. Negative
  // ones use acos(-c) = 180 - acos(c).
  const int32_t cosine = std::clamp(acos, -kUnit, kUnit);
  return cosine >= 0 ? s_ACos[cosine] : 180 - s_ACos[-cosine];
}

Vector2IntFloat CalcNewPointOnCoordinate(Vector2IntFloat pos, Vector2IntFloat origin, int32_t angle) {
  const int32_t sin = Sin(angle);
  const int32_t cos = Cos(angle);
  const int32_t dx = pos.x - origin.x;
  const int32_t dy = pos.y - origin.y;
  return {(cos * dx - sin * dy) / kUnit, (sin * dx + cos * dy) / kUnit};
}

bool IsCollisionCircleCircle(int32_t x1, int32_t y1, int32_t radius1, int32_t x2, int32_t y2, int32_t radius2) {
  return SquaredLength(x1 - x2, y1 - y2) < Square(radius1 + radius2);
}

bool IsCollisionCircleRect(int32_t circleX, int32_t circleY, int32_t radius, int32_t rectX, int32_t rectY,
                           int32_t length, int32_t width, int32_t angle) {
  // Turning the circle's centre back by the rectangle's angle makes the rectangle axis-aligned. As
  // the origin is not added back, p is already relative to the rectangle's centre.
  const Vector2IntFloat p = CalcNewPointOnCoordinate({circleX, circleY}, {rectX, rectY}, -angle);
  const int32_t halfLength = length / 2;
  const int32_t halfWidth = width / 2;
  const auto reaches = [&](int32_t cornerX, int32_t cornerY) {
    return SquaredLength(p.x - cornerX, p.y - cornerY) < Square(radius);
  };

  // Past a corner, the distance to that corner decides. With length 2000, width 1000 and radius
  // 300, p = (1250, 700) is 250 and 200 away from the corner; 102500 is not below 90000, so it
  // misses, although the widened box below would accept it.
  if (p.x >= halfLength) {
    if (p.y >= halfWidth) return reaches(halfLength, halfWidth);
    if (p.y <= -halfWidth) return reaches(halfLength, -halfWidth);
  }
  if (p.x <= -halfLength) {
    if (p.y <= -halfWidth) return reaches(-halfLength, -halfWidth);
    if (p.y >= halfWidth) return reaches(-halfLength, halfWidth);
  }
  return -halfLength - radius < p.x && p.x < halfLength + radius && -halfWidth - radius < p.y &&
         p.y < halfWidth + radius;
}

bool IsCollisionCircleSector(int32_t cx, int32_t cy, int32_t radius1, int32_t sx, int32_t sy, int32_t radius2,
                             int32_t angle, int32_t sectorAngle) {
  // Beyond both radii nothing can meet. A distance equal to their sum goes on to the direction
  // test.
  if (SquaredLength(cx - sx, cy - sy) > Square(radius1 + radius2)) return false;

  const int32_t low = angle - sectorAngle / 2;
  const int32_t high = angle + sectorAngle / 2;
  if (IsInsideWindow(GetAngle(sx, sy, cx, cy), low, high)) return true;
  // Once the centre's direction is refused, only an overlap with a straight edge can still count.
  // Radius 0 cannot pass that strict test, so it is answered here.
  if (radius1 == 0) return false;

  const auto crossesEdge = [&](int32_t edge) {
    return IsCircleIntersectLine(cx, cy, radius1, sx, sy, sx + Cos(edge) * radius2 / kUnit,
                                 sy + Sin(edge) * radius2 / kUnit);
  };
  return crossesEdge(low) || crossesEdge(high);
}

bool IsCircleIntersectLine(int32_t centerX, int32_t centerY, int32_t radius, int32_t lineStartX, int32_t lineStartY,
                           int32_t lineEndX, int32_t lineEndY) {
  return IsCircleIntersectLine(ToMapUnits(lineStartX, lineStartY), ToMapUnits(lineEndX, lineEndY),
                               ToMapUnits(centerX, centerY), Fixed64::FromThousandths(radius));
}

bool IsCircleIntersectLine(Fixed64Vector2 start, Fixed64Vector2 end, Fixed64Vector2 center, Fixed64 radius) {
  return Fixed64Vector2::DistanceSquared(center, ClosestPoint(start, end, center)) < radius * radius;
}

bool IsCircleIntersectLine(Fixed64 x, Fixed64 y, Fixed64 radius, Fixed64Vector2 vStart, Fixed64Vector2 vEnd) {
  const Fixed64Vector2 center(x, y);
  const auto reaches = [&](Fixed64Vector2 point) {
    return Fixed64Vector2::DistanceSquared(point, center) < radius * radius;
  };
  const Fixed64Vector2 along = vEnd - vStart;
  // A segment without length has no normal and would divide by zero below, so it is treated as a
  // point.
  if (along == Fixed64Vector2::Zero) return reaches(vStart);

  const Fixed64Vector2 unit = along / Fixed64Vector2::Distance(vStart, vEnd);
  const Fixed64Vector2 normal(-unit.y, unit.x);
  // Negated and then added: the negation of the raw minimum is not a wrap.
  const Fixed64 lineOffset = -Fixed64Vector2::Dot(vStart, normal);
  const Fixed64 offset = Fixed64Vector2::Dot(normal, center) + lineOffset;
  // This cuts short only the side the normal points to. On the other side the offset is negative,
  // and the distance test at the end decides.
  if (offset > radius) return false;

  const Fixed64Vector2 foot = normal * -offset + center;
  // The position of the foot along the segment, 0 at the start and 1 at the end, taken from x
  // unless the segment is vertical. For (0, 0) to (4, 0) and centre (5, 1), the foot is (5, 0) and
  // t is 1.25, so the end point is tested.
  const Fixed64 t = along.x != 0 ? (foot.x - vStart.x) / along.x : (foot.y - vStart.y) / along.y;
  if (t < 0) return reaches(vStart);
  return reaches(t > 1 ? vEnd : foot);
}

Fixed64Vector2 ClosestPoint(Fixed64Vector2 start, Fixed64Vector2 end, Fixed64Vector2 point) {
  const Fixed64Vector2 along = end - start;
  const Fixed64 squaredLength = along.SqrMagnitude();
  if (squaredLength == 0) return start;
  return start + along * FixedMath::Clamp01(Fixed64Vector2::Dot(point - start, along) / squaredLength);
}

bool IsCircleIntersectLineSegement(int64_t centerX, int64_t centerY, int64_t radius, int64_t lineStartX,
                                   int64_t lineStartY, int64_t lineEndX, int64_t lineEndY) {
  // Squaring would lose the sign and let a negative radius hit.
  if (radius < 0) return false;
  const Wide alongX = lineEndX - lineStartX;
  const Wide alongY = lineEndY - lineStartY;
  const Wide toCenterX = centerX - lineStartX;
  const Wide toCenterY = centerY - lineStartY;
  const Wide squaredRadius = Wide{radius} * radius;
  const auto reaches = [&](Wide dx, Wide dy) { return dx * dx + dy * dy <= squaredRadius; };

  const Wide squaredLength = alongX * alongX + alongY * alongY;
  const Wide projection = toCenterX * alongX + toCenterY * alongY;
  if (projection <= 0) return reaches(toCenterX, toCenterY);
  if (projection >= squaredLength) return reaches(toCenterX - alongX, toCenterY - alongY);
  const Wide cross = toCenterX * alongY - toCenterY * alongX;
  // The distance to the line is |cross| / length; comparing squares avoids both the root and the
  // division. For (0, 0) to (10, 0), centre (5, 3) and radius 3, cross is -30 and 900 <= 9 * 100
  // holds, so touching counts. A segment without length has projection 0 and has already returned.
  return cross * cross <= squaredRadius * squaredLength;
}

int32_t reckon_sqrt(int64_t x) {
  constexpr int32_t kNewtonSteps = 3;
  int32_t guess = FirstGuessOfRoot(x);
  for (int32_t step = 0; step < kNewtonSteps; ++step) {
    // Each step averages the guess with x / guess: for 100, 12 becomes (12 + 8) / 2 = 10 and stays
    // there. For 0 the guesses run 6, 3, 1, 0, so the loop ends before it would divide by 0.
    guess = static_cast<int32_t>(guess + Div(x, int64_t{guess})) >> 1;
  }
  return guess;
}

int32_t shift_sqrt(int64_t val) {
  int64_t result = 0;
  // Finds the root one binary digit at a time, with `bit` running through powers of four. For 10,
  // bit 4 leaves 6 and result 4; bit 1 then tries 5, leaves 1 and gives 3. A negative value is
  // below every trial and gives 0.
  for (int64_t bit = int64_t{1} << 62; bit != 0; bit >>= 2) {
    const int64_t trial = result + bit;
    result >>= 1;
    if (val < trial) continue;
    val -= trial;
    result |= bit;
  }
  return static_cast<int32_t>(result);
}

int64_t CalCubeRoot(int64_t num) {
  // Every root has at most 21 bits, so no trial cube overflows.
  int64_t root = 0;
  for (int64_t bit = int64_t{1} << 20; bit != 0; bit >>= 1) {
    const int64_t trial = root | bit;
    // Keeps a bit when the cube still fits, from the highest down: for 30, 4 fails with 64, 2
    // holds with 8, and 3 holds with 27.
    if (trial * trial * trial <= num) root = trial;
  }
  return root;
}

bool IsInPolygon(const Quadrilateral& v, int64_t posX, int64_t posZ) {
  bool anyLeft = false;
  bool anyRight = false;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto [x, z] = v[i];
    const auto [nextX, nextZ] = v[(i + 1) % v.size()];
    // The sign tells on which side of this edge the point lies. Inside a convex shape no two edges
    // disagree, whichever way the corners run, and 0 sets neither flag.
    const int64_t side = (posZ - z) * (nextX - x) - (posX - x) * (nextZ - z);
    anyLeft |= side > 0;
    anyRight |= side < 0;
  }
  return !(anyLeft && anyRight);
}

bool IsInCameraView(const ViewMatrix& viewMat4x4, int32_t posX, int32_t posZ) {
  const auto project = [&](size_t rowIndex) {
    const auto& row = viewMat4x4[rowIndex];
    // Column 1 is left out, so the point is taken at height 0. Each product is cut to thousandths
    // before it is added.
    return row[3] + posX * row[0] / kUnit + posZ * row[2] / kUnit;
  };
  const int32_t w = project(3);
  const auto inView = [&](size_t rowIndex) {
    // The division by w gives thousandths again, so the view spans -1000 to 1000: 500 with w = 800
    // gives 625, which is inside.
    const int32_t coordinate = Div(project(rowIndex) * kUnit, w);
    return -kUnit <= coordinate && coordinate <= kUnit;
  };
  return inView(0) && inView(2);
}

}  // namespace Brask::ILMath
