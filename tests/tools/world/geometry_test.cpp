/*
 * Checks the geometry helpers by example: integer rectangles, angle wrapping and clamping, curves
 * and point tests, then positions measured from a transform. The first groups are pure
 * calculations and use plain TEST. The PositionToolsTest group creates scene objects, so it runs
 * on the engine fixture. Random placement is checked against a copy of the engine's generator,
 * which makes the number and order of draws part of what is tested.
 */
#include <cmath>

#include "core/base/error.h"
#include "platform/math/random_source.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "tests/support/platform/engine_test.h"
#include "tools/world/utils/int_rect.h"
#include "tools/world/utils/math_tools.h"
#include "tools/world/utils/position_tools.h"

namespace Brask::World::Utils {
namespace {

using namespace MathTools;
using namespace PositionTools;
using Engine::SceneObject;

// One turn maps (x, y) to (y, -x): the corner (2, 1) goes to (1, -2), so the result spans x 0 to 1
// and y -2 to 0.
TEST(IntRectTest, RotatesAboutTheOrigin) {
  const IntRect rect{0, 0, 2, 1};
  EXPECT_EQ(rect.Rotate(1).ToString(), "[x: 0...1, y: -2...0]");
  EXPECT_EQ(rect.Rotate(3), (IntRect{-1, 0, 0, 2}));
  // Turn counts are not reduced modulo 4. Both 4 and 1 << 30 are multiples of 4 and are still
  // refused.
  EXPECT_THROW(rect.Rotate(4), IndexError);
  EXPECT_THROW(rect.Rotate(1 << 30), IndexError);
}

TEST(MathToolsTest, WrapsAndClampsAngles) {
  // A positive multiple of 360 stays at 360, while 0 and -360 give 0; NormalizeAngleInDegree below
  // turns 720 into 0 instead. 2^40 leaves 16 after division by 360, so large input must not lose
  // its remainder.
  for (const auto& [angle, wrapped] :
       {std::pair{720.f, 360.f}, {0, 0}, {-360, 0}, {-90, 270}, {725, 5}, {0x1p40f, 16}}) {
    EXPECT_EQ(NormalizeAngle(angle), wrapped) << angle;
  }
  EXPECT_TRUE(std::isnan(NormalizeAngle(INFINITY)));
  EXPECT_EQ(NormalizeAngleInDegree(720), 0);
  // The allowed arc runs from 330 through 0 to 30. An angle outside it goes to the nearer end: 300
  // becomes 330 and 60 becomes 30. 350 lies inside and comes back as 350, not as -10.
  for (const auto& [angle, clamped] : {std::pair{350.f, 350.f}, {10, 10}, {300, 330}, {60, 30}}) {
    EXPECT_EQ(ClampAngle(angle, -30, 30), clamped) << angle;
    EXPECT_EQ(ClampAngle180(angle, 330, 30), clamped) << angle;
    EXPECT_EQ(ClampEuler(Vec3(angle), Vec3(30), Vec3(330)), Vec3(clamped)) << angle;
  }
  EXPECT_NEAR(VectorAngle(Engine::kForward, Engine::kLeft, Engine::kUp), 270, 1e-3);
}

TEST(MathToolsTest, Normalises) {
  EXPECT_EQ(FixedPercent(150), 100);
  EXPECT_EQ(FixedPercent(12.3456f), 12.35f);
  // 0.125 is exact in binary, so it is a true tie at two decimals and goes to the even digit.
  EXPECT_EQ(FixedPercent(0.125f), 0.12f);
  // The peak lies midway: 1 and 9 are both 4 away from 5 and give 1 - 4/5 = 0.2. NormalizeRange is
  // not symmetric here, and values outside 0 to 10 give 0 in both.
  for (const auto& [value, peak, range] :
       {std::tuple{5.f, 1.f, 1.f}, {1, 0.2f, 0.5f}, {9, 0.2f, 0.125f}, {11, 0, 0}, {-1, 0, 0}}) {
    EXPECT_FLOAT_EQ(NormalizePeak(value, 0, 10), peak) << value;
    EXPECT_FLOAT_EQ(NormalizeRange(value, 0, 10, 2), range) << value;
  }
  EXPECT_FLOAT_EQ(CalculateAngularVelocity({0, 0, -2}, {0, 0, 4}, {0, 100, 0}), 25);
  EXPECT_FLOAT_EQ(CalculateAngularVelocity({0, 0, 9}, {0, 0, 4}, {0, 100, 0}), 1);
}

TEST(MathToolsTest, ComparesAndTurnsShapes) {
  // Seen from above, the edge between x = 4 and x = 0 dips to z = 1 at x = 2. The point (2, 2)
  // falls in that notch, while (0.5, 2) is inside the left horn. The heights 9 and -5 play no
  // part.
  const std::vector<Vec3> notched{{0, 9, 0}, {4, 0, 0}, {4, 0, 4}, {2, 0, 1}, {0, 0, 4}};
  EXPECT_TRUE(ContainsPoint(notched, {0.5f, -5, 2}));
  EXPECT_FALSE(ContainsPoint(notched, {2, 0, 2}));
  EXPECT_FALSE(ContainsPoint(std::vector<Vec2>{}, {}));
  EXPECT_TRUE(CompareVectors({1, 0, 0}, {0, 1, 0}));
  EXPECT_FALSE(CompareVectors({1, 0, 0}, {0, 2, 0}));
  EXPECT_FALSE(CompareVectors({1, 0, 0}, {1, 0, 0}, 10));
  // At the half the weights are 1/8, 3/8, 3/8 and 1/8, so x = (24 + 8) / 8 = 4 and y = (24 + 24) /
  // 8 = 6.
  EXPECT_THAT(BezierCurve(0.5f, {0, 0}, {0, 8}, {8, 8}, {8, 0}), IsCloseTo(Vec2(4, 6)));
  const Quat from = Engine::FromEuler({20, 90, 0});
  const Quat to = Engine::FromEuler({0, 10, 70});
  EXPECT_THAT(RotateVectorFromTo(from, to, from * Engine::kUp), IsCloseTo(to * Engine::kUp));
}

using PositionToolsTest = EngineTest;

// A yaw of 90 makes forward +x and left +z. The point is 2 further along z and 5 lower, hence (-2,
// -5, 0). The scale of 3 must not divide that offset, nor multiply it on the way back.
TEST_F(PositionToolsTest, MeasuresFromATurnedAndScaledTransform) {
  Engine::Transform& east = SceneObject::Create("Viewer").transform();
  east.SetPosition({1, 5, 1});
  east.SetEulerAngles({0, 90, 0});
  east.SetLocalScale(Vec3(3));
  const Vec3 onItsLeft(1, 0, 3);

  EXPECT_THAT(GetRelativePosition(&east, onItsLeft), IsCloseTo(Vec3(-2, -5, 0)));
  EXPECT_THAT(GetWorldPosition(&east, {-2, -5, 0}), IsCloseTo(onItsLeft));
  EXPECT_THAT(GetDirectionPosition(&east, 270, 2), IsCloseTo(Vec3(1, 5, 3)));
  EXPECT_NEAR(GetSignedDirectionAngle(&east, onItsLeft), -90, 1e-2);
  EXPECT_NEAR(GetPositionAngle(&east, onItsLeft), 270, 1e-2);
  EXPECT_NEAR(ComputeSpeedDirection(east, onItsLeft).direction, -0.5, 1e-4);
  EXPECT_NEAR(CourseDeviation(east, {1, 5, 3}), 1, 1e-4);
  // The difference is taken the short way round: 90 and 350 are 100 apart, not 260.
  EXPECT_NEAR(CourseDeviation(east.rotation(), Engine::FromEuler({0, 350, 0})), 100, 1e-2);
  EXPECT_THAT(GetClampedPosition({}, {3, 0, 4}, 7, 90), IsCloseTo(Vec3(0, 7, 5)));
  EXPECT_TRUE(PositionApproximately({}, Vec3(5)));
  EXPECT_FALSE(PositionApproximately({5, 0, 0}, {}));
}

TEST_F(PositionToolsTest, DrawsOnlyForAxesWithAnExtent) {
  // The twin is a copy, so its draws leave the engine's generator alone and predict the next ones.
  // An axis with a zero or negative extent uses up no draw; one extra would shift every later
  // value. The order is x, z, then y.
  Engine::RandomSource twin = Engine::Random();
  const float x = twin.Range(-2.f, 2.f);
  const float z = twin.Range(-1.f, 1.f);
  EXPECT_EQ(GetRandomRectPosition(Vec3{}, Vec3(4, 0, 2), true), Vec3(x, 0, z));
  const float nextZ = twin.Range(0.f, 3.f);
  const float y = twin.Range(0.f, 5.f);
  EXPECT_EQ(GetRandomRectPosition(Vec3{}, Vec3(-1, 5, 3)), Vec3(0, y, nextZ));
}

TEST_F(PositionToolsTest, FindsTheGroundBelowThenAboveThenOnTheTerrain) {
  const auto slabWithTopAt = [](float top) -> Engine::BoxCollider& {
    auto& slab = SceneObject::Create("Slab").AddComponent<Engine::BoxCollider>();
    // The box is one unit high, so its centre sits half a unit below the wanted top.
    slab.center.y = top - 0.5f;
    return slab;
  };
  const Vec3 position(0, 10, 0);
  EXPECT_EQ(GetGroundLevel(position), 10);
  slabWithTopAt(20);
  slabWithTopAt(8).isTrigger = true;
  slabWithTopAt(7).object().layer = 2;
  // The trigger at 8 and the layer 2 slab at 7 are passed over, so the search turns upward and
  // finds 20. Once a solid slab lies below at 5, that one wins.
  EXPECT_NEAR(GetGroundLevel(position), 20, 1e-3);
  slabWithTopAt(5);
  EXPECT_NEAR(GetGroundLevel(position), 5, 1e-3);

  auto& terrain = SceneObject::Create("Terrain").AddComponent<Engine::Terrain>();
  terrain.transform().SetPosition({-1, 1, -1});
  terrain.heights = {{2, 2}, {2, 2}};
  // The terrain stands at 1 and is 2 high, which gives 3. ZERO ignores the slab at 5 even with all
  // layers, RAYCAST with an empty mask falls back to the terrain, and NONE returns the position's
  // own height.
  EXPECT_EQ(GetGroundLevel(position, GroundCheckType::ZERO, Engine::LayerMask::All()), 3);
  EXPECT_EQ(GetGroundLevel(position, GroundCheckType::RAYCAST, {}), 3);
  EXPECT_EQ(GetGroundLevel(position, GroundCheckType::NONE, Engine::LayerMask::All()), 10);
}

}  // namespace
}  // namespace Brask::World::Utils
