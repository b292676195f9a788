// The handle of a stored vector that several holders share and change in place.
#pragma once

#include <cstddef>

#include "core/base/checked.h"
#include "core/math/fixed64_vector3.h"

namespace Brask {

// Copying or assigning the handle shares the vector; writing through it is seen by every holder.
//
//   Vec3Ref position(Fixed64Vector3{1, 0, 2});  // A new vector.
//   Vec3Ref target = position;                  // The same vector.
//   target->Normalize();                        // Changes both.
//   target = Vec3Ref(*target + step);           // Rebinds `target` alone.
//
// A default handle holds no vector, and reading through it throws.
class Vec3Ref {
 public:
  Vec3Ref() = default;
  Vec3Ref(std::nullptr_t) {}
  explicit Vec3Ref(const Fixed64Vector3& value) : vector_(MakeShared<Fixed64Vector3>(value)) {}
  explicit Vec3Ref(Fixed64 x, Fixed64 y, Fixed64 z) : Vec3Ref(Fixed64Vector3(x, y, z)) {}

  Fixed64Vector3& operator*() const { return *vector_; }
  Fixed64Vector3* operator->() const { return &*vector_; }
  explicit operator bool() const { return static_cast<bool>(vector_); }

  // A new vector with the same components.
  Vec3Ref Clone() const { return Vec3Ref(*vector_); }

  // Handles have no == among themselves, as it could mean either this or `*a == *b`.
  bool SharesWith(const Vec3Ref& other) const { return vector_ == other.vector_; }
  bool operator==(std::nullptr_t) const { return !vector_; }

 private:
  Shared<Fixed64Vector3> vector_;
};

}  // namespace Brask
