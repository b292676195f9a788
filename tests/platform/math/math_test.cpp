/*
 * Checks the conventions that the rest of the engine relies on in rotations, vectors, matrices,
 * curves and random numbers. Angles are in degrees and come back from 0 up to but excluding 360.
 * Degenerate input such as a zero vector or an empty curve has a defined result. Nothing here
 * needs a running frame, so these are plain tests without the engine fixture.
 */
#include "platform/math/curve.h"
#include "platform/math/random_source.h"
#include "platform/math/shapes.h"
#include "tests/support/platform/engine_test.h"

namespace Brask::Engine {
namespace {

TEST(RotationTest, EulerAnglesApplyRollThenPitchThenYaw) {
  EXPECT_THAT(FromEuler({0, 90, 0}) * kForward, IsCloseTo(kRight));
  EXPECT_THAT(FromEuler({90, 0, 0}) * kForward, IsCloseTo(kDown));
  // Roll turns right to up, pitch turns up to forward and yaw turns forward to right. Another
  // order would end elsewhere.
  EXPECT_THAT(FromEuler({90, 90, 90}) * kRight, IsCloseTo(kRight));

  EXPECT_THAT(ToEuler(FromEuler({-30, 200, 10})), IsCloseTo(Vec3(330, 200, 10)));
  // A pitch beyond 90 reads back as the equal rotation with pitch 180 - 100 = 80 and the other two
  // axes turned by 180.
  EXPECT_THAT(ToEuler(FromEuler({100, 0, 0})), IsCloseTo(Vec3(80, 180, 180)));
  // Looking straight down, yaw and roll turn about the same line; the whole turn is read as yaw.
  EXPECT_THAT(ToEuler(FromEuler({90, 40, 0})), IsCloseTo(Vec3(90, 40, 0)));
}

TEST(RotationTest, EulerAnglesReadBackWithin0To360) {
  const struct {
    Vec3 given;
    Vec3 read;
  } cases[] = {{{0, 0, 0}, {0, 0, 0}},     {{-90 + 1e-3f, 0, 0}, {270, 0, 0}}, {{0, -45, 0}, {0, 315, 0}},
               {{0, 0, -10}, {0, 0, 350}}, {{0, 360, 0}, {0, 0, 0}},           {{0, -1e-6f, 0}, {0, 0, 0}}};
  for (const auto& [given, read] : cases) {
    const Vec3 angles = ToEuler(FromEuler(given));
    EXPECT_THAT(angles, IsCloseTo(read)) << ToString(given);
    // The bound needs its own check because -1e-6 + 360 rounds to exactly 360 in a float.
    for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(angles[axis] >= 0 && angles[axis] < 360) << ToString(given);
  }
}

TEST(VectorTest, ZeroNormalisesToZeroAndEqualityAllowsASquaredDifferenceBelow1e10) {
  EXPECT_EQ(Normalized(Vec3{}), Vec3{});
  EXPECT_EQ(Normalized(Vec2{}), Vec2{});
  EXPECT_THAT(Normalized(Vec3(0, 3, 4)), IsCloseTo(Vec3(0, 0.6f, 0.8f)));

  const struct {
    Vec3 offset;
    // The limit applies to the sum over the axes: 8e-6 squared is 6.4e-11 and passes alone, but
    // two of them make 1.28e-10. One axis of 9e-6 gives 8.1e-11 and still counts as equal.
    bool equal;
  } cases[] = {{{0, 0, 0}, true}, {{9e-6f, 0, 0}, true}, {{0, 0, 1.1e-5f}, false}, {{8e-6f, 8e-6f, 0}, false}};
  for (const auto& [offset, equal] : cases) {
    EXPECT_EQ(NearlyEqual(Vec3(1, 2, 3), Vec3(1, 2, 3) + offset), equal) << ToString(offset);
  }
}

TEST(RotationTest, DirectionsIncludingTheDegenerateOnes) {
  // Up and down leave the axis open: looking along them is parallel to the usual up vector, and
  // the turn from up to down has no single axis.
  for (const Vec3& direction : {Vec3(1, 2, 3), kUp, kDown, kBack}) {
    EXPECT_THAT(LookRotation(direction) * kForward, IsCloseTo(Normalized(direction)));
    EXPECT_THAT(FromToRotation(kUp, direction) * kUp, IsCloseTo(Normalized(direction)));
  }
  EXPECT_EQ(LookRotation({}), Quat{});
  EXPECT_EQ(AngleAxis(30, {}), Quat{});
  // A yaw of 270 is 90 the short way round, and the step is capped at 30 of those.
  EXPECT_NEAR(Angle(Quat{}, RotateTowards({}, FromEuler({0, 270, 0}), 30)), 30, 1e-3);
}

TEST(RotationTest, MatricesScaleThenRotateThenTranslate) {
  const Mat4 matrix = Compose({10, 0, 0}, FromEuler({0, 90, 0}), {1, 1, 2});

  // Forward is scaled to z = 2, turned to x = 2 and moved to x = 12.
  EXPECT_THAT(MultiplyPoint(matrix, kForward), IsCloseTo(Vec3(12, 0, 0)));
  EXPECT_THAT(MultiplyPoint(Inverse(matrix), {12, 0, 0}), IsCloseTo(kForward));
  EXPECT_THAT((Bounds{{}, Vec3(1)}.Transformed(matrix).size), IsCloseTo(Vec3(2, 1, 1)));
}

TEST(CurveTest, InterpolatesAndHoldsItsEnds) {
  const Curve eased{{{1, 10}, {3, 20}}};

  EXPECT_EQ(eased.Evaluate(0), 10);
  // A quarter of the way between the keys, the ease 3 * t^2 - 2 * t^3 is 0.15625, which adds
  // 1.5625 to 10.
  EXPECT_FLOAT_EQ(eased.Evaluate(1.5f), 11.5625f);
  EXPECT_EQ(eased.Evaluate(9), 20);
  EXPECT_FLOAT_EQ(Curve::Line(0, 0, 2, 8).Evaluate(0.5f), 2);
  EXPECT_EQ(Curve{}.Evaluate(1), 0);
}

TEST(RandomSourceTest, RangesKeepTheirLimits) {
  RandomSource random(7);
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    // The upper limit of the integer range is excluded, unlike that of the float range.
    seen.insert(random.Range(-1, 2));
    EXPECT_LE(glm::length(random.InsideUnitBall()), 1);
  }

  EXPECT_THAT(seen, testing::ElementsAre(-1, 0, 1));
  EXPECT_EQ(random.Range(5, 5), 5);
}

TEST(RandomSourceTest, FloatRangesAreClosedAndTheSameSeedRepeats) {
  RandomSource random(11);
  RandomSource again(11);
  for (int i = 0; i < 200; ++i) {
    const float value = random.Range(2.0f, 3.0f);
    EXPECT_TRUE(value >= 2 && value <= 3) << value;
    EXPECT_EQ(again.Range(2.0f, 3.0f), value);
    EXPECT_LE(glm::length(random.InsideUnitDisc()), 1);
    // The result is dropped on purpose: both sources must make the same draws to stay in step for
    // the next comparison.
    again.InsideUnitDisc();
  }
  EXPECT_EQ(random.Range(4.0f, 4.0f), 4);
}

}  // namespace
}  // namespace Brask::Engine
