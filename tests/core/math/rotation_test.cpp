/*
 * Checks quaternions and matrices against exact bits and against each other, so that one turn
 * expressed either way moves a point alike. Quaternion functions take degrees and the matrix
 * functions radians. Comparisons between the two forms allow a small tolerance, while tests of a
 * single formula expect its exact rounding, even where the result is not a unit quaternion.
 */
#include <gtest/gtest.h>

#include "core/math/fixed64_matrix.h"
#include "core/math/fixed64_quaternion.h"
#include "tests/support/fixed_values.h"

namespace Brask {
namespace {

using M = Fixed64Matrix;
using Q = Fixed64Quaternion;
using V3 = Fixed64Vector3;

constexpr V3 kPoint(1, 2, 3);

// The expected values come from the same formulas worked in arbitrary-precision integers.
TEST(QuaternionTest, TurningTowardADirectionGivesTheDefinedBits) {
  V3 direction(3, 0, -7);
  const Q from = Q::Euler(10, 20, 30);
  const Q to = Q::LookRotation(direction);
  const Q turned = Q::RotateTowards(from, to, 25);

  EXPECT_EQ(from, Q(Raw(0x20AF7F23), Raw(0x2516A9CC), Raw(0x3D42859F), Raw(0xF398BDFF)));
  EXPECT_EQ(to, Q(Raw(0x0), Raw(0xFAC59B0B), Raw(0x0), Raw(0x33790D91)));
  EXPECT_EQ(turned, Q(Raw(0x1D690E8A), Raw(0x5AF066DF), Raw(0x371F1A1F), Raw(0xE700FACA)));
  EXPECT_EQ(turned * kPoint, V3(Raw(0x21CD705C8), Raw(0x211A2FBB5), Raw(0x24AECDC9B)));
}

TEST(QuaternionTest, LookRotationNormalisesTheCallersVectorEachTime) {
  V3 forward(0, 0, 10);
  Q::LookRotation(forward);
  // One tenth rounds up to raw 0x1999999A, and ten times that is 2^32 + 4. The second call starts
  // from this slightly long vector and ends one raw unit below 1.
  EXPECT_EQ(forward.z, Raw(0x100000004));
  Q::LookRotation(forward);
  EXPECT_EQ(forward.z, Raw(0xFFFFFFFF));
}

TEST(QuaternionTest, DegenerateCasesAreNotRepaired) {
  // A copy is needed because LookRotation writes the normalised vector back into its argument.
  V3 up = V3::up;
  EXPECT_EQ(Q::LookRotation(up), Q(Fx(0.5), 0, 0, Fx(-0.5)));
  EXPECT_EQ(Q::FromToRotation(V3::right, V3::left), Q());
  EXPECT_EQ(Q::Slerp(Q::identity, Q::identity, Fx(0.5)), Q());
  EXPECT_EQ(Q::RotateTowards(Q::identity, Q::identity, 0), Q::identity);
}

TEST(QuaternionTest, BlendsTakeTheShorterWay) {
  // A turn by 270 degrees one way is 90 the other way, so halfway is a turn by -45.
  const Q to = Q::Euler(0, 270, 0);
  const V3 halfway(Fx(-0.7071), 0, Fx(0.7071));
  EXPECT_NEAR(Q::Angle(Q::identity, to).AsDouble(), 90, 0.01);
  // A step of 91 covers the whole 90, so the target is reached; its sign is flipped, which is the
  // same rotation.
  EXPECT_EQ(Q::RotateTowards(Q::identity, to, 91), Q::Multiply(to, -1));
  EXPECT_THAT(Q::Slerp(Q::identity, to, Fx(0.5)) * V3::forward, IsNear(halfway, 1e-3));
  // The linear blend alone goes the long way round.
  EXPECT_THAT(Q::Lerp(Q::identity, to, Fx(0.5)) * V3::forward, IsNear(-halfway, 1e-3));
}

TEST(RotationTest, QuaternionsAndMatricesAgree) {
  // Near half turns about each axis reach every branch of CreateFromMatrix.
  for (const auto& [axis, degrees] :
       {std::pair{V3(1, 2, 3), 40}, {V3(5, 1, 2), 170}, {V3(1, 5, 2), 170}, {V3(1, 2, 5), 170}}) {
    SCOPED_TRACE(axis.ToString());
    const Q q = Q::AngleAxis(degrees, axis);
    // The matrix form is given radians and a unit axis, the quaternion form degrees and an axis of
    // another length.
    const M m = M::AngleAxis(degrees * Fixed64::Deg2Rad, axis.Normalized());
    const V3 point(3, -1, 2);
    const V3 turned = q * point;

    EXPECT_THAT(V3::Transform(point, m), IsNear(turned, 1e-3));
    EXPECT_THAT(V3::Transform(point, M::CreateFromQuaternion(q)), IsNear(turned, 1e-3));
    EXPECT_THAT(Q::CreateFromMatrix(m) * point, IsNear(turned, 1e-3));
    EXPECT_THAT(Q::FromToRotation(point, turned) * point, IsNear(turned, 1e-3));
    EXPECT_THAT(Q::Inverse(q) * turned, IsNear(point, 1e-3));
    // The transpose of a rotation matrix is its inverse, so this turns the point back.
    EXPECT_THAT(V3::TransposedTransform(turned, m), IsNear(point, 1e-3));
    EXPECT_THAT(q.EulerAngles(), IsNear(m.EulerAngles(), 0.5));
  }
}

TEST(RotationTest, EulerAnglesApplyRollThenPitchThenYaw) {
  const Fixed64 degree = Fixed64::Deg2Rad;
  const V3 expected = Q::Euler(10, 20, 30) * kPoint;
  // Points are multiplied as rows, so the matrices apply from left to right, while the quaternion
  // product below applies from right to left.
  const M matrix = M::CreateRotationZ(30 * degree) * M::CreateRotationX(10 * degree) * M::CreateRotationY(20 * degree);

  EXPECT_THAT(V3::Transform(kPoint, matrix), IsNear(expected, 1e-3));
  EXPECT_THAT(Q::Euler(0, 20, 0) * Q::Euler(10, 0, 0) * Q::Euler(0, 0, 30) * kPoint, IsNear(expected, 1e-3));
  EXPECT_THAT(Q::Euler(0, 20, 0).EulerAngles(), IsNear(V3(0, 20, 0), 0.01));
}

TEST(MatrixTest, Inverts) {
  // The determinant is 1, so the inverse has whole entries and can be compared exactly.
  const M matrix{1, 2, 3, 0, 1, 4, 5, 6, 0};
  const M inverse{-24, 18, 5, 20, -15, -4, -5, 4, 1};
  EXPECT_EQ(matrix.Determinant(), 1);
  EXPECT_EQ(M::Inverse(matrix), inverse);
  EXPECT_EQ(M::Invert(M::Multiply(inverse, 2)), M::Multiply(matrix, Fx(0.5)));
  EXPECT_EQ(M::Inverse(M::Transpose(inverse)), M::Transpose(matrix));

  const M singular{1, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(M::Inverse(singular).M12, Fixed64::PositiveInfinity);
  EXPECT_EQ(M::Invert(singular).ToString(), "0|0|0|0|0|0|0|0|-4294967296");
}

TEST(MatrixTest, LookAtKeepsTheRoundingOfEachRow) {
  // The distance is 5: a fifth rounds down to raw 0x33333333, and five times that is 2^32 - 1. The
  // product of two such values rounds down to 2^32 - 2, the entry in the second row.
  EXPECT_EQ(M::CreateFromLookAt({1, 1, 1}, {1, 1, 6}),
            M::FromRows({Raw(0xFFFFFFFF), 0, 0}, {0, Raw(0xFFFFFFFE), 0}, {0, 0, Raw(0xFFFFFFFF)}));
}

}  // namespace
}  // namespace Brask
