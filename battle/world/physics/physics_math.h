// Plane geometry for the physics. A facing is the unit vector (cos, sin) of an angle.
#pragma once

#include "core/math/fixed64.h"
#include "core/math/fixed64_vector2.h"

namespace Brask {
namespace PhysicsMath {

constexpr Fixed64 Dot(Fixed64Vector2 a, Fixed64Vector2 b) { return Fixed64Vector2::Dot(a, b); }
constexpr Fixed64 Cross(Fixed64Vector2 a, Fixed64Vector2 b) { return a.x * b.y - a.y * b.x; }
constexpr Fixed64 Square(Fixed64 a) { return a * a; }

constexpr Fixed64Vector2 Left(Fixed64Vector2 v) { return {-v.y, v.x}; }
constexpr Fixed64Vector2 Right(Fixed64Vector2 v) { return {v.y, -v.x}; }

constexpr Fixed64Vector2 Rotate(Fixed64Vector2 v, Fixed64Vector2 facing) {
  return {v.x * facing.x - v.y * facing.y, v.y * facing.x + v.x * facing.y};
}

constexpr Fixed64Vector2 InvRotate(Fixed64Vector2 v, Fixed64Vector2 facing) {
  return {v.x * facing.x + v.y * facing.y, v.y * facing.x - v.x * facing.y};
}

inline Fixed64 Angle(Fixed64Vector2 v) { return Fixed64::Atan2(v.y, v.x); }
inline Fixed64Vector2 Polar(Fixed64 radians) { return {Fixed64::Cos(radians), Fixed64::Sin(radians)}; }

constexpr Fixed64Vector2 WorldToBodyPoint(Fixed64Vector2 bodyPosition, Fixed64Vector2 bodyFacing, Fixed64Vector2 v) {
  return InvRotate(v - bodyPosition, bodyFacing);
}

constexpr Fixed64Vector2 WorldToBodyDirection(Fixed64Vector2 bodyFacing, Fixed64Vector2 v) {
  return InvRotate(v, bodyFacing);
}

constexpr Fixed64Vector2 BodyToWorldPoint(Fixed64Vector2 bodyPosition, Fixed64Vector2 bodyFacing, Fixed64Vector2 v) {
  return Rotate(v, bodyFacing) + bodyPosition;
}

constexpr Fixed64Vector2 BodyToWorldDirection(Fixed64Vector2 bodyFacing, Fixed64Vector2 v) {
  return Rotate(v, bodyFacing);
}

}  // namespace PhysicsMath

namespace Physics {

// The line of a polygon's edge: the points p with Dot(normal, p) == width.
struct Axis {
  // Positive on the outer side.
  constexpr Fixed64 DistanceTo(Fixed64Vector2 point) const { return PhysicsMath::Dot(normal, point) - width; }

  Fixed64Vector2 normal;
  Fixed64 width;
};

}  // namespace Physics
}  // namespace Brask
