// Short ways to build and compare things in physics tests.
#pragma once

#include <array>

#include "battle/world/map/game_time.h"
#include "battle/world/physics/physics_world.h"
#include "tests/support/fixed_values.h"

namespace Brask {

constexpr Fixed64Vector2 Xy(double x, double y) { return {Fx(x), Fx(y)}; }

MATCHER_P(IsAbout, expected, "") { return Fixed64::Abs(arg - Fx(expected)) < Fixed64::EN4; }
MATCHER_P2(IsAbout, x, y, "") { return (arg - Xy(x, y)).Magnitude() < Fixed64::EN4; }

// A world with the battle's settings.
class PhysicsTest : public testing::Test {
 protected:
  static constexpr Fixed64 kStep = GameTime::LogicTimeOneFrameFixed64;

  PhysicsCircle& Circle(double x, double y, double radius = 1) {
    return world.CreateCircleWorldSpace(Xy(x, y), Fx(radius));
  }
  PhysicsPolygon& Box(double left, double bottom, double right, double top) {
    const std::array corners{Xy(left, bottom), Xy(left, top), Xy(right, top), Xy(right, bottom)};
    return world.CreatePolygonWorldSpace(corners, 1, Fixed64::Half, Fixed64::Half);
  }

  // Both place the body at the middle of its shape.
  PhysicsBody& Dynamic(PhysicsShape& shape) {
    return world.CreateDynamicBody(shape.AABB().Center(), 0, std::array{&shape});
  }
  PhysicsBody& Static(PhysicsShape& shape) {
    return world.CreateStaticBody(shape.AABB().Center(), 0, std::array{&shape});
  }

  PhysicsWorld world{kStep, 0, PhysicsConfig::DEFAULT_DAMPING};
};

}  // namespace Brask
