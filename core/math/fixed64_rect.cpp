/*
 * Tests points and rectangles against each other and converts between points and fractions of a
 * rectangle. A negative width or height is supported through allowInverse: Contains then checks
 * each axis in the direction it runs, while Overlaps first puts both rectangles in order with
 * OrderMinMax.
 */
#include "core/math/fixed64_rect.h"

#include "core/base/format.h"
#include "core/math/fixed_math.h"

namespace Brask {
namespace {

// The start is inside and the end is not, whichever way the span runs.
bool SpanContains(Fixed64 start, Fixed64 length, Fixed64 value) {
  const Fixed64 end = start + length;
  // Start 10 with length -4 holds 10 and 7 but not 6. A zero length holds nothing.
  return length < 0 ? value <= start && value > end : value >= start && value < end;
}

}  // namespace

bool Fixed64Rect::Contains(Fixed64Vector2 point) const {
  return point.x >= m_XMin && point.x < xMax() && point.y >= m_YMin && point.y < yMax();
}

bool Fixed64Rect::Contains(const Fixed64Vector3& point, bool allowInverse) const {
  if (!allowInverse) return Contains(Fixed64Vector2(point.x, point.y));
  return SpanContains(m_XMin, m_Width, point.x) && SpanContains(m_YMin, m_Height, point.y);
}

bool Fixed64Rect::Overlaps(const Fixed64Rect& other, bool allowInverse) const {
  // The strict comparisons below rely on the minimum lying below the maximum, so both sides are
  // ordered first. Rectangles that merely share an edge do not overlap.
  if (allowInverse) return OrderMinMax(*this).Overlaps(OrderMinMax(other));
  return other.xMax() > m_XMin && other.m_XMin < xMax() && other.yMax() > m_YMin && other.m_YMin < yMax();
}

Fixed64Rect Fixed64Rect::OrderMinMax(const Fixed64Rect& rect) {
  const Fixed64Vector2 low = Fixed64Vector2::Min(rect.min(), rect.max());
  // The size is taken from the ordered corners, so it comes out non-negative.
  return {low, Fixed64Vector2::Max(rect.min(), rect.max()) - low};
}

Fixed64Vector2 Fixed64Rect::NormalizedToPoint(const Fixed64Rect& rectangle, Fixed64Vector2 normalizedRectCoordinates) {
  // (0, 0) gives the position and (0.5, 0.5) the middle. The fractions are not clamped here.
  return rectangle.position() + Fixed64Vector2::Scale(rectangle.size(), normalizedRectCoordinates);
}

Fixed64Vector2 Fixed64Rect::PointToNormalized(const Fixed64Rect& rectangle, Fixed64Vector2 point) {
  return {FixedMath::InverseLerp(rectangle.xMin(), rectangle.xMax(), point.x),
          FixedMath::InverseLerp(rectangle.yMin(), rectangle.yMax(), point.y)};
}

int32_t Fixed64Rect::GetHashCode() const {
  return m_XMin.GetHashCode() ^ (m_Width.GetHashCode() << 2) ^ (m_YMin.GetHashCode() >> 2) ^
         (m_Height.GetHashCode() >> 1);
}

std::string Fixed64Rect::ToString() const {
  return Format("(x:{0}, y:{1}, width:{2}, height:{3})", m_XMin.AsFloat3(), m_YMin.AsFloat3(), m_Width.AsFloat3(),
                m_Height.AsFloat3());
}

}  // namespace Brask
