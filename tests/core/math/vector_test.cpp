/*
 * Pins the fixed-point vectors, their shared holder and the game helpers to exact results. Values
 * have 32 fraction bits, so 1 is raw 0x100000000. Several expectations are a few raw units off the
 * ideal result, because the order of multiplying, dividing and rounding is part of what is tested.
 */
#include <gtest/gtest.h>

#include "core/base/error.h"
#include "core/math/fixed64_vector2.h"
#include "core/math/fixed64_vector3.h"
#include "core/math/game_utils.h"
#include "core/math/vec3_ref.h"
#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

using V2 = Fixed64Vector2;
using V3 = Fixed64Vector3;

TEST(VectorTest, NormalisingMultipliesByTheRoundedReciprocal) {
  // The reciprocal 1/5 rounds to raw 0x33333333, so three and four times that fall just short of
  // 0.6 and 0.8. In the next case 1/10 rounds up, and the result is slightly longer than 1.
  EXPECT_EQ(V2(3, 4).Normalized(), V2(Raw(0x99999999), Raw(0xCCCCCCCC)));
  EXPECT_EQ(V3(0, 0, 10).Normalized(), V3(0, 0, Raw(0x100000004)));
  EXPECT_EQ(V3::one.Normalized(), V3(Raw(0x93CD3A2C)));
  EXPECT_EQ(V3::zero.Normalized(), V3::zero);
  EXPECT_EQ(V3(Raw(1), 0, 0).Normalized(), V3(-Raw(1), 0, 0));
  // 50000 squared is 2.5e9, beyond the 2^31 limit of the signed whole part.
  EXPECT_THROW(V3(50'000, 0, 0).Normalized(), ArgumentError);
}

TEST(VectorTest, OnlyThePlaneVectorDividesThroughTheReciprocal) {
  EXPECT_EQ(V2(3, 3) / 3, V2(Raw(0xFFFFFFFF)));
  EXPECT_EQ(V3(3, 3, 3) / 3, V3::one);
  EXPECT_EQ(V3(3, 0, 3) / 0, -V3::one);
}

TEST(VectorTest, MeasuresAndClamps) {
  EXPECT_EQ(V2::Angle({1, 0}, {0, 1}), Raw(0x59FFFFFFFF));
  EXPECT_EQ(V3::Angle(V3::right, V3::left), Raw(0xB3FFFFFFFF));
  EXPECT_EQ(V3::Distance({1, 1, 1}, {4, 5, 13}), 13);
  EXPECT_EQ(V3(1, 2, 3) % V3(4, 5, 7), V3(-1, 5, -3));
  EXPECT_EQ(V3::ClampMagnitude({3, 4, 0}, Fx(2.5)), V3(Raw(0x17FFFFFFE), Raw(0x1FFFFFFFE), 0));
  EXPECT_EQ(V3::ClampMagnitude({3, 4, 0}, 5), V3(3, 4, 0));
  EXPECT_EQ(V2::Reflect({3, -4}, {0, 1}), V2(3, 4));
  // The plane Lerp clamps its factor to 1, while the space one runs on past the end.
  EXPECT_EQ(V2::Lerp({0, 0}, {1, 2}, 2), V2(1, 2));
  EXPECT_EQ(V3::Lerp(V3::zero, {1, 2, 3}, 2), V3(2, 4, 6));
  EXPECT_TRUE(V3(Raw(0x816F006), 0, 0).IsNearlyZero());
  EXPECT_FALSE(V3(Raw(0x81D7DBF), 0, 0).IsNearlyZero());
  EXPECT_FALSE(V3::InvalidValue.IsValidValue());
  EXPECT_TRUE((V3::InvalidValue - V3(0, Raw(1), 0)).IsValidValue());
}

TEST(VectorTest, Prints) {
  EXPECT_EQ(V2(Fx(1.5), -2).ToString(), "(1.5, -2)");
  EXPECT_EQ(V3(Fx(1.5), -2, Fx(-0.5)).ToString(), "(1.500, -2, -1.500)");
  EXPECT_EQ(Vector3IntFloat(1, 2, 3).ToString(), "1 3");
}

TEST(Vec3RefTest, HoldersSeeChangesInPlaceButNotRebinding) {
  Vec3Ref position(1, 2, 3);
  const Vec3Ref alias = position;
  const Vec3Ref copy = position.Clone();

  // This writes through the shared vector, so alias sees it; the assignment below only points
  // position at another one.
  position->AdjustAxis(9, Axis::Y);
  EXPECT_TRUE(alias.SharesWith(position));
  position = Vec3Ref(V3::zero);

  EXPECT_FALSE(alias.SharesWith(position));
  EXPECT_EQ(*alias, V3(1, 9, 3));
  EXPECT_EQ(*copy, V3(1, 2, 3));
  EXPECT_THROW(Vec3Ref()->Normalize(), NullError);
}

TEST(GameUtilsTest, ThousandthsCanLoseOneOnTheWayBack) {
  using namespace GameUtils;
  EXPECT_EQ(IntFloatToFixedPos(1500, -2500), V3(Fx(1.5), 0, Fx(-2.5)));
  // Thousandths round to the nearest raw value but are floored on the way back. 4 becomes raw
  // 17179869, and 1000 times that is 184 raw units short of 4, so 3 comes out; 3 itself was
  // rounded up and survives.
  EXPECT_EQ(FixedToIntFloat(Vector3IntFloat(1, 3, 4).ToFixed64()), Vector3IntFloat(0, 3, 3));
  EXPECT_EQ(FixedToIntFloat({Fx(-0.0005), 0, Fx(1.9999)}), Vector3IntFloat(-1, 0, 1999));
}

TEST(GameUtilsTest, ConvertsFacings) {
  using namespace GameUtils;
  EXPECT_EQ(FacingToVec3(0), V3::forward);
  EXPECT_EQ(FacingToVec3(270), V3::left);
  EXPECT_EQ(FacingToVec2(45), V2(Raw(0xB504F333)));
  EXPECT_EQ(Vec3ToFacing(V3::right), 90);
  EXPECT_EQ(Vec3ToFacing(V3::forward), Raw(1));
  EXPECT_EQ(Vec3ToFacing(V3::left), Raw(0xFFFFFFA600000001));
  EXPECT_NEAR(Vec2ToFacing({1, 1}).AsDouble(), 44.762, 1e-3);
  EXPECT_EQ(FacingToAngle(180), -90);
  EXPECT_EQ(ReverseFacing(270), 90);
  // Sums wrap into the range above -180 up to and including 180: 170 + 740 = 910, less three full
  // turns, is -170.
  EXPECT_EQ(AdjustFacing(170, 740), -170);
  EXPECT_EQ(AdjustFacing(-170, -10), 180);
  EXPECT_EQ(AdjustFacing(180, 360), 180);
  EXPECT_EQ(UnsignedTurnAmount(10, 350), 20);
  EXPECT_TRUE(IsClockwise({0, 1}, {1, 0}));
  // A positive angle turns x towards z, against the direction in which facings grow, and the
  // height becomes 0. The offset (2, 0) from the centre turns into (0, 2).
  EXPECT_EQ(RotateAboutPoint2DDegrees(V3(3, 5, 1), V3(1, 7, 1), 90), V3(1, 0, 3));
}

}  // namespace
}  // namespace Brask
