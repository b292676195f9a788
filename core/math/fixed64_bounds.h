// An axis-aligned box.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// A centre and a half size. It holds all its faces. Halving truncates, so an odd raw size loses a raw unit.
class Fixed64Bounds {
 public:
  constexpr Fixed64Bounds() = default;
  constexpr Fixed64Bounds(const Fixed64Vector3& center, const Fixed64Vector3& size)
      : m_Center(center), m_Extents(size * Fixed64::Half) {}

  constexpr const Fixed64Vector3& center() const { return m_Center; }
  constexpr const Fixed64Vector3& extents() const { return m_Extents; }
  constexpr Fixed64Vector3 size() const { return m_Extents * 2; }
  constexpr Fixed64Vector3 min() const { return m_Center - m_Extents; }
  constexpr Fixed64Vector3 max() const { return m_Center + m_Extents; }

  void SetCenter(const Fixed64Vector3& value) { m_Center = value; }
  void SetExtents(const Fixed64Vector3& value) { m_Extents = value; }
  void SetSize(const Fixed64Vector3& value) { m_Extents = value * Fixed64::Half; }
  void SetMin(const Fixed64Vector3& value) { SetMinMax(value, max()); }
  void SetMax(const Fixed64Vector3& value) { SetMinMax(min(), value); }
  void SetMinMax(Fixed64Vector3 low, Fixed64Vector3 high);

  void Encapsulate(const Fixed64Vector3& point);
  void Encapsulate(Fixed64Bounds bounds);
  // Grow the size, so each face moves by half the amount.
  void Expand(float amount);
  void Expand(const Fixed64Vector3& amount);

  bool Contains(const Fixed64Vector3& point) const;

  friend constexpr bool operator==(const Fixed64Bounds&, const Fixed64Bounds&) = default;
  int32_t GetHashCode() const { return m_Center.GetHashCode() ^ (m_Extents.GetHashCode() << 2); }
  std::string ToString() const;

 private:
  Fixed64Vector3 m_Center;
  Fixed64Vector3 m_Extents;
};

}  // namespace Brask
