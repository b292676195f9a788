// An axis-aligned rectangle.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// Holds its minimum edges but not its maximum edges. A negative width or height makes it inverted.
class Fixed64Rect {
 public:
  static const Fixed64Rect zero;

  constexpr Fixed64Rect() = default;
  constexpr Fixed64Rect(Fixed64 x, Fixed64 y, Fixed64 width, Fixed64 height)
      : m_XMin(x), m_YMin(y), m_Width(width), m_Height(height) {}
  constexpr Fixed64Rect(Fixed64Vector2 position, Fixed64Vector2 size)
      : Fixed64Rect(position.x, position.y, size.x, size.y) {}
  static constexpr Fixed64Rect MinMaxRect(Fixed64 xmin, Fixed64 ymin, Fixed64 xmax, Fixed64 ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr Fixed64 x() const { return m_XMin; }
  constexpr Fixed64 y() const { return m_YMin; }
  constexpr Fixed64 width() const { return m_Width; }
  constexpr Fixed64 height() const { return m_Height; }
  constexpr Fixed64 xMin() const { return m_XMin; }
  constexpr Fixed64 yMin() const { return m_YMin; }
  constexpr Fixed64 xMax() const { return m_XMin + m_Width; }
  constexpr Fixed64 yMax() const { return m_YMin + m_Height; }
  constexpr Fixed64Vector2 position() const { return {m_XMin, m_YMin}; }
  constexpr Fixed64Vector2 size() const { return {m_Width, m_Height}; }
  constexpr Fixed64Vector2 min() const { return position(); }
  constexpr Fixed64Vector2 max() const { return {xMax(), yMax()}; }
  constexpr Fixed64Vector2 center() const { return position() + HalfSize(); }

  void Set(Fixed64 x, Fixed64 y, Fixed64 width, Fixed64 height) { *this = {x, y, width, height}; }

  // These move the rectangle and keep its size.
  void SetX(Fixed64 value) { m_XMin = value; }
  void SetY(Fixed64 value) { m_YMin = value; }
  void SetPosition(Fixed64Vector2 value) { *this = {value, size()}; }
  void SetCenter(Fixed64Vector2 value) { SetPosition(value - HalfSize()); }

  // These keep the minimum corner.
  void SetWidth(Fixed64 value) { m_Width = value; }
  void SetHeight(Fixed64 value) { m_Height = value; }
  void SetSize(Fixed64Vector2 value) { *this = {position(), value}; }
  void SetXMax(Fixed64 value) { m_Width = value - m_XMin; }
  void SetYMax(Fixed64 value) { m_Height = value - m_YMin; }
  void SetMax(Fixed64Vector2 value) { SetSize(value - position()); }

  // These keep the maximum corner.
  void SetXMin(Fixed64 value) { SetMin({value, m_YMin}); }
  void SetYMin(Fixed64 value) { SetMin({m_XMin, value}); }
  void SetMin(Fixed64Vector2 value) { *this = {value, max() - value}; }

  bool Contains(Fixed64Vector2 point) const;
  // Tests the point's x and y, not its z.
  bool Contains(const Fixed64Vector3& point, bool allowInverse = false) const;
  // Rectangles that only touch do not overlap.
  bool Overlaps(const Fixed64Rect& other, bool allowInverse = false) const;

  // The same area with a width and a height that are not negative.
  static Fixed64Rect OrderMinMax(const Fixed64Rect& rect);
  static Fixed64Vector2 NormalizedToPoint(const Fixed64Rect& rectangle, Fixed64Vector2 normalizedRectCoordinates);
  // Clamped to [0, 1] on each axis.
  static Fixed64Vector2 PointToNormalized(const Fixed64Rect& rectangle, Fixed64Vector2 point);

  friend constexpr bool operator==(const Fixed64Rect&, const Fixed64Rect&) = default;
  int32_t GetHashCode() const;
  std::string ToString() const;

 private:
  // Each component is divided, which rounds where a product with one half would truncate.
  constexpr Fixed64Vector2 HalfSize() const { return {m_Width / 2, m_Height / 2}; }

  Fixed64 m_XMin;
  Fixed64 m_YMin;
  Fixed64 m_Width;
  Fixed64 m_Height;
};

inline constexpr Fixed64Rect Fixed64Rect::zero{};

}  // namespace Brask
