/*
 * Gives scripts the engine's vectors, rotations, shapes, colours and curves, with Lua operators
 * where they make sense. The vector templates are layered: PublishComponents covers what integer
 * and float vectors share, PublishVector adds the float-only part, and both return the class
 * binder so that a caller can go on adding members. Operators are metamethods such as __add, and a
 * name published twice forms an overload set in which the first overload that accepts the
 * arguments runs. PublishMath is the way in and the first step of PublishEngine.
 */
#include "client/lua/binder.h"
#include "client/lua/engine/engine_classes.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/shapes.h"

namespace Brask::Lua {
namespace {

using namespace Engine;

// Works for vectors of two to four components, the range that the letters "xyzw" cover. Everything
// here must compile for integer scalars as well, so operations that need floats belong in
// PublishVector.
template <class Vector>
ClassBinder<Vector> PublishComponents(Binder& binder, const std::string& path) {
  using Scalar = typename Vector::value_type;
  auto vector = binder.Class<Vector>(path);
  for (int axis = 0; axis < Vector::length(); ++axis) {
    // The property name is a string of one letter: axis 2 gives "z". The axis is captured by value
    // because the lambdas run long after the loop has ended, when a reference to it would dangle.
    vector.Property(
        std::string(1, "xyzw"[axis]), [axis](const Vector& v) { return v[axis]; },
        [axis](Vector& v, Scalar value) { v[axis] = value; });
  }
  // Components that are left out are 0.
  using Optional = std::optional<Scalar>;
  return vector
      .Constructor([](Optional x, Optional y, Optional z, Optional w) {
        // Going through four components lets one constructor serve all sizes, as glm drops the
        // surplus when narrowing. With x = 3 alone, Vec2Int builds (3, 0, 0, 0) and keeps (3, 0).
        // A third argument to a Vec2 is accepted and dropped.
        return Vector(glm::vec<4, Scalar>(x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0)));
      })
      .Method("__add", [](const Vector& a, const Vector& b) { return a + b; })
      .Method("__sub", [](const Vector& a, const Vector& b) { return a - b; })
      .Method("__unm", [](const Vector& v) { return -v; });
}

template <class Vector>
ClassBinder<Vector> PublishVector(Binder& binder, const std::string& path) {
  // Two __mul overloads are needed because Lua passes the operands in written order: v * 2 arrives
  // as vector and number, 2 * v as number and vector. Equality goes through NearlyEqual, so == in
  // a script tolerates small differences; Lua table keys do not use __eq.
  return PublishComponents<Vector>(binder, path)
      .Property("length", [](const Vector& v) { return glm::length(v); })
      .Property("normalized", [](const Vector& v) { return Normalized(v); })
      .Method("__mul", [](const Vector& v, float factor) { return v * factor; })
      .Method("__mul", [](float factor, const Vector& v) { return v * factor; })
      .Method("__div", [](const Vector& v, float divisor) { return v / divisor; })
      .Method("__eq", [](const Vector& a, const Vector& b) { return NearlyEqual(a, b); })
      .Method("__tostring", [](const Vector& v) { return Engine::ToString(v); })
      .Static("Dot", [](const Vector& a, const Vector& b) { return glm::dot(a, b); })
      .Static("Distance", [](const Vector& a, const Vector& b) { return glm::distance(a, b); })
      .Static("Lerp", [](const Vector& from, const Vector& to, float t) { return Lerp(from, to, t); });
}

void PublishRotation(Binder& binder) {
  // The second operand picks the __mul overload: a quaternion combines the two rotations, a Vec3
  // is rotated. LookRotation uses kUp when the script leaves out the up direction.
  binder.Class<Quat>("Engine.Quat")
      .Constructor([] { return Quat{}; })
      .Constructor(&QuatFromComponents)
      .Field("x", &Quat::x)
      .Field("y", &Quat::y)
      .Field("z", &Quat::z)
      .Field("w", &Quat::w)
      .Property("eulerAngles", &ToEuler)
      .Method("__mul", [](const Quat& a, const Quat& b) { return a * b; })
      .Method("__mul", [](const Quat& rotation, const Vec3& v) { return rotation * v; })
      .Static("FromEuler",
              [](float x, float y, float z) {
                return FromEuler({x, y, z});
              })
      .Static("AngleAxis", &AngleAxis)
      .Static("LookRotation",
              [](const Vec3& forward, std::optional<Vec3> up) { return LookRotation(forward, up.value_or(kUp)); })
      .Static("Slerp", &Slerp);
}

void PublishShapes(Binder& binder) {
  binder.Class<Rect>("Engine.Rect")
      .Constructor([](float x, float y, float width, float height) {
        return Rect{x, y, width, height};
      })
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height)
      .Method("Contains", &Rect::Contains)
      .Method("__eq", &Rect::operator==);
  binder.Class<Bounds>("Engine.Bounds").Field("center", &Bounds::center).Field("size", &Bounds::size);
  // Construction goes through Ray's constructor, but a later write to origin or direction sets the
  // field directly and does not run it again.
  binder.Class<Ray>("Engine.Ray")
      .Constructor([](const Vec3& origin, const Vec3& direction) { return Ray(origin, direction); })
      .Field("origin", &Ray::origin)
      .Field("direction", &Ray::direction)
      .Method("GetPoint", &Ray::GetPoint);
}

}  // namespace

void PublishMath(Binder& binder) {
  PublishVector<Vec2>(binder, "Engine.Vec2");
  // Cross is added to Vec3 alone, as glm::cross takes three-component vectors.
  PublishVector<Vec3>(binder, "Engine.Vec3").Static("Cross", [](const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
  });
  PublishVector<Vec4>(binder, "Engine.Vec4");
  // The integer vectors stop at PublishComponents because glm::length and glm::distance accept
  // floating-point vectors only.
  PublishComponents<Vec2Int>(binder, "Engine.Vec2Int");
  PublishComponents<Vec3Int>(binder, "Engine.Vec3Int");
  PublishRotation(binder);
  PublishShapes(binder);

  binder.Class<Color>("Engine.Color")
      .Constructor([](float r, float g, float b, std::optional<float> a) {
        // Red, green and blue are required, and a missing alpha means 1, not 0 as for vector
        // components: Color(1, 0, 0) becomes {1, 0, 0, 1}.
        return Color{r, g, b, a.value_or(1)};
      })
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a)
      .Method("__eq", &Color::operator==);
  binder.Class<Curve>("Engine.Curve")
      .Constructor([] { return Curve{}; })
      .Static("Line", &Curve::Line)
      .Method("Evaluate", &Curve::Evaluate)
      .Method("AddKey", [](Curve& curve, float time, float value, std::optional<float> in, std::optional<float> out) {
        // Finds the first key strictly later than the new one, which keeps sorted keys sorted.
        // With keys at 0, 1 and 2, a new key at 1 goes after the existing 1 and before 2. If none
        // is later, or the curve is empty, the result is the end and the key is appended.
        const auto later = std::ranges::find_if(curve.keys, [time](const CurveKey& key) { return key.time > time; });
        curve.keys.insert(later, {time, value, in.value_or(0), out.value_or(0)});
      });
}

}  // namespace Brask::Lua
