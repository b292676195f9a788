#include "platform/math/curve.h"
#include "platform/math/random_source.h"
#include "platform/math/shapes.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

TEST(RotationTest, EulerAnglesApplyRollThenPitchThenYaw) {
  EXPECT_THAT(FromEuler({0, 90, 0}) * kForward, IsCloseTo(kRight));
  EXPECT_THAT(FromEuler({90, 0, 0}) * kForward, IsCloseTo(kDown));
  EXPECT_THAT(FromEuler({90, 90, 90}) * kRight, IsCloseTo(kRight));

  EXPECT_THAT(ToEuler(FromEuler({-30, 200, 10})), IsCloseTo(Vec3(330, 200, 10)));
  EXPECT_THAT(ToEuler(FromEuler({100, 0, 0})), IsCloseTo(Vec3(80, 180, 180)));
  EXPECT_THAT(ToEuler(FromEuler({90, 40, 0})), IsCloseTo(Vec3(90, 40, 0)));
}

TEST(RotationTest, DirectionsIncludingTheDegenerateOnes) {
  for (const Vec3& direction : {Vec3(1, 2, 3), kUp, kDown, kBack}) {
    EXPECT_THAT(LookRotation(direction) * kForward, IsCloseTo(Normalized(direction)));
    EXPECT_THAT(FromToRotation(kUp, direction) * kUp, IsCloseTo(Normalized(direction)));
  }
  EXPECT_EQ(LookRotation({}), Quat{});
  EXPECT_EQ(AngleAxis(30, {}), Quat{});
  EXPECT_NEAR(Angle(Quat{}, RotateTowards({}, FromEuler({0, 270, 0}), 30)), 30, 1e-3);
}

TEST(RotationTest, MatricesScaleThenRotateThenTranslate) {
  const Mat4 matrix = Compose({10, 0, 0}, FromEuler({0, 90, 0}), {1, 1, 2});

  EXPECT_THAT(MultiplyPoint(matrix, kForward), IsCloseTo(Vec3(12, 0, 0)));
  EXPECT_THAT(MultiplyPoint(Inverse(matrix), {12, 0, 0}), IsCloseTo(kForward));
  EXPECT_THAT((Bounds{{}, Vec3(1)}.Transformed(matrix).size), IsCloseTo(Vec3(2, 1, 1)));
}

TEST(CurveTest, InterpolatesAndHoldsItsEnds) {
  const Curve eased{{{1, 10}, {3, 20}}};

  EXPECT_EQ(eased.Evaluate(0), 10);
  EXPECT_FLOAT_EQ(eased.Evaluate(1.5f), 11.5625f);
  EXPECT_EQ(eased.Evaluate(9), 20);
  EXPECT_FLOAT_EQ(Curve::Line(0, 0, 2, 8).Evaluate(0.5f), 2);
  EXPECT_EQ(Curve{}.Evaluate(1), 0);
}

TEST(RandomSourceTest, RangesKeepTheirLimits) {
  RandomSource random(7);
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    seen.insert(random.Range(-1, 2));
    EXPECT_LE(glm::length(random.InsideUnitBall()), 1);
  }

  EXPECT_THAT(seen, testing::ElementsAre(-1, 0, 1));
  EXPECT_EQ(random.Range(5, 5), 5);
}

}  // namespace
}  // namespace Brask::Engine
