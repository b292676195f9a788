/*
 * Builds and grows the box by way of its two corners: both Encapsulate forms end in SetMinMax,
 * which turns the corners back into a centre and extents. Expand changes the extents alone, so the
 * centre stays put.
 */
#include "core/math/fixed64_bounds.h"

#include "core/base/format.h"

namespace Brask {

void Fixed64Bounds::SetMinMax(Fixed64Vector3 low, Fixed64Vector3 high) {
  SetSize(high - low);
  // Needs the extents just set, so that the low face lands exactly on low: raw 0 to 5 gives
  // extents 2 and centre 2.
  m_Center = low + m_Extents;
}

void Fixed64Bounds::Encapsulate(const Fixed64Vector3& point) {
  SetMinMax(Fixed64Vector3::Min(min(), point), Fixed64Vector3::Max(max(), point));
}

void Fixed64Bounds::Encapsulate(Fixed64Bounds bounds) {
  Encapsulate(bounds.min());
  Encapsulate(bounds.max());
}

void Fixed64Bounds::Expand(float amount) { m_Extents += Fixed64Vector3(Fixed64::FromFloat(amount * 0.5F)); }

void Fixed64Bounds::Expand(const Fixed64Vector3& amount) { m_Extents += amount * Fixed64::Half; }

bool Fixed64Bounds::Contains(const Fixed64Vector3& point) const {
  const Fixed64Vector3 low = min();
  const Fixed64Vector3 high = max();
  return point.x >= low.x && point.y >= low.y && point.z >= low.z && point.x <= high.x && point.y <= high.y &&
         point.z <= high.z;
}

std::string Fixed64Bounds::ToString() const {
  return Format("Center: {0}, Extents: {1}", m_Center.ToString(), m_Extents.ToString());
}

}  // namespace Brask
