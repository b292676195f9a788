// Unit attributes (in a battle, the side), which decide whom an obstacle blocks.
#pragma once

#include <cstdint>

namespace Brask {

// A set of 32 attribute bits.
struct AttributeMask {
  int32_t value = 0;

  constexpr AttributeMask() = default;
  constexpr AttributeMask(int32_t value) : value(value) {}
  constexpr operator int32_t() const { return value; }

  static const AttributeMask None;
  static const AttributeMask All;
};

inline constexpr AttributeMask AttributeMask::None{0};
inline constexpr AttributeMask AttributeMask::All{-1};

// Anything that has attributes.
class IHaveAttributes {
 public:
  virtual ~IHaveAttributes() = default;
  virtual AttributeMask attributes() const = 0;
};

namespace CommonExtensions {

// The test is signed: a match that includes the top bit does not count.
inline bool HasAny(const IHaveAttributes& entity, AttributeMask attributes) {
  return (attributes & entity.attributes()) > 0;
}

inline bool HasAll(const IHaveAttributes& entity, AttributeMask attributes) {
  return (attributes & entity.attributes()) == attributes.value;
}

}  // namespace CommonExtensions
}  // namespace Brask
