/*
 * Holds the fixed-point arithmetic to exact bits. A raw value has 32 fraction bits, so raw 1 is
 * 2^-32 and 1.0 is raw 2^32. Product, quotient and root are compared with LongHand versions, over
 * sample values and over inputs placed right beside rounding boundaries. Constants, tables and
 * trigonometry are compared with fixed bits, or with the standard library within a tolerance.
 * Helpers for interpolation, rounding division and single bits follow at the end.
 */
#include "core/math/fixed64.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/base/error.h"
#include "core/math/bit_utils.h"
#include "core/math/fixed_math.h"
#include "core/math/lookup_tables.h"
#include "tests/support/fixed_values.h"
#include "tests/support/long_hand.h"

namespace Brask {
namespace {

using F = Fixed64;

// The extremes, the neighbours of every power of two, and random values of every size, in both signs.
std::vector<int64_t> SampleRawValues() {
  // The fixed seed gives the same values on every run. Each bit adds five values in both signs, so
  // the list holds 2 + 63 * 10 = 632 values, zero among them, and a test over pairs makes about
  // 400,000 rounds.
  std::mt19937_64 random(7);
  std::vector<int64_t> values = {F::MIN_VALUE, F::MAX_VALUE};
  for (int bit = 0; bit < 63; ++bit) {
    const int64_t power = int64_t{1} << bit;
    // Shifting by at least one keeps the number non-negative, and a higher bit leaves a shorter
    // one, from 63 bits down to one.
    const auto any = static_cast<int64_t>(random() >> (bit + 1));
    for (const int64_t value : {power - 1, power, power + 1, any, any & ~int64_t{0xFFFF}}) {
      values.insert(values.end(), {value, -value});
    }
  }
  return values;
}

template <class Table>
uint64_t Crc32(const Table& table) {
  // The reference parameter keeps the array type, so sizeof covers the whole table; a pointer
  // would give only its own size.
  return crc32(0, reinterpret_cast<const Bytef*>(table), sizeof(table));
}

TEST(Fixed64Test, ProductAndQuotientHaveTheLongHandBits) {
  const std::vector<int64_t> values = SampleRawValues();
  for (const int64_t x : values) {
    for (const int64_t y : values) {
      ASSERT_EQ((F::FromRaw(x) * F::FromRaw(y)).RawValue(), LongHand::Multiply(x, y)) << x << " * " << y;
      ASSERT_EQ((F::FromRaw(x) / F::FromRaw(y)).RawValue(), LongHand::Divide(x, y)) << x << " / " << y;
    }
  }
}

TEST(Fixed64Test, QuotientHasTheLongHandBitsOnBothSidesOfRoundingBoundaries) {
  __extension__ using Wide = unsigned __int128;
  std::mt19937_64 random(13);
  for (int i = 0; i < 100'000; ++i) {
    const auto y = static_cast<int64_t>(random() >> (1 + i % 61));
    const Wide oddHalves = (random() >> (10 + i % 29)) | 1;
    // A raw quotient is x * 2^32 / y, so it lies halfway between two results when x = oddHalves *
    // y / 2^33. With y = 2^33 (2.0) and oddHalves = 3, x is 3 and the quotient 1.5. The shift
    // rounds down, which puts this x at or just below the boundary and x + 1 above it.
    const auto boundary = static_cast<int64_t>((oddHalves * static_cast<uint64_t>(y)) >> 33);
    for (const int64_t x : {boundary, boundary + 1}) {
      ASSERT_EQ((F::FromRaw(x) / F::FromRaw(y)).RawValue(), LongHand::Divide(x, y)) << x << " / " << y;
    }
  }
}

TEST(Fixed64Test, RootHasTheLongHandBitsOnBothSidesOfRoundingBoundaries) {
  __extension__ using Wide = unsigned __int128;
  std::vector<int64_t> values = SampleRawValues();
  std::mt19937_64 random(11);
  for (int i = 0; i < 50'000; ++i) {
    // The range ends at the root of MaxValue, so the boundary still fits a 64-bit raw value.
    const Wide root = (random() % 0xB504F333F9DE) >> (i % 2 == 0 ? 0 : i % 31);
    // The raw root is that of x * 2^32, so rounding changes at (root + 1/2)^2, about root^2 +
    // root. For root = 2^32 the boundary is 2^32 + 1, which still rounds to 2^32, while 2^32 + 2
    // rounds to 2^32 + 1.
    const auto boundary = static_cast<int64_t>((root * root + root) >> 32);
    values.insert(values.end(), {boundary, boundary + 1});
  }
  for (const int64_t x : values) {
    // The samples include negative values, for which Sqrt throws.
    if (x < 0) continue;
    ASSERT_EQ(F::Sqrt(F::FromRaw(x)).RawValue(), LongHand::Sqrt(x)) << x;
  }
  EXPECT_EQ(F::Sqrt(2), Raw(0x16A09E668));
  EXPECT_EQ(F::Sqrt(F::MaxValue), Raw(0xB504F333F9DE));
  EXPECT_THROW(F::Sqrt(-Raw(1)), ArgumentError);
}

TEST(Fixed64Test, LengthSumsItsSquaresWithoutWrapping) {
  // Below a length of 46340 every sum fits 64 bits, and the length has the bits of the root of the wrapping sum.
  std::mt19937_64 random(17);
  for (int i = 0; i < 50'000; ++i) {
    const auto component = [&] {
      // Components lie within 13000 of zero, so the sum of squares is at most 507,000,000, below
      // the limit of 2^31.
      return F::FromRaw(static_cast<int64_t>(random() % (int64_t{26000} << 32)) - (int64_t{13000} << 32));
    };
    const F x = component();
    const F y = i % 3 == 0 ? F::Zero : component();
    const F z = component();
    ASSERT_EQ(F::Hypot(x, y, z), F::Sqrt(x * x + y * y + z * z))
        << x.RawValue() << ", " << y.RawValue() << ", " << z.RawValue();
  }
  const F longestSquared = Raw(0xB504F333F9DE);  // The root of MaxValue.
  EXPECT_EQ(F::Hypot(longestSquared, 0), F::Sqrt(longestSquared * longestSquared));

  // Beyond it the 64-bit sum wraps, even to a negative number; the expected roots are exact integer roots of the
  // 128-bit sums, rounded to the nearest raw unit.
  const struct {
    // In the cases below, 46341 squared is 2,147,488,281, just past 2^31. The last case has a true
    // length beyond MaxValue and is held there.
    F x, y, z;
    int64_t length;
  } cases[] = {{30000, 0, 40000, int64_t{50000} << 32},
               {46341, 0, 0, int64_t{46341} << 32},
               {0, 60000, -80000, int64_t{100000} << 32},
               {50000, 0, 50000, 0x11436AD992F25},
               {-1234567, 7, 89, 0x12D68700D38A60},
               {F::MaxValue, 0, 0, F::MaxValue.RawValue()},
               {F::MinValue, 0, F::MinValue, F::MaxValue.RawValue()}};
  for (const auto& c : cases)
    EXPECT_EQ(F::Hypot(c.x, c.y, c.z).RawValue(), c.length) << c.x.AsDouble() << ", " << c.z.AsDouble();
  // Plain arithmetic wraps 2,500,000,000 to -1,794,967,296 here.
  EXPECT_LT((F(30000) * 30000 + F(40000) * 40000).RawValue(), 0);

  // Elsewhere the raw length r is the nearest to the root of the scaled sum n: (2r - 1)^2 < 4n < (2r + 1)^2.
  __extension__ using Wide = unsigned __int128;
  const auto square = [](F v) { return static_cast<Wide>((static_cast<__int128>(v.RawValue()) * v.RawValue()) >> 32); };
  for (int i = 0; i < 50'000; ++i) {
    // Raw components stay below 2^62, which keeps 4 * scaledSum under 2^127 and so within 128
    // bits.
    const F x = F::FromRaw(static_cast<int64_t>(random() >> 2) * (i % 2 == 0 ? 1 : -1));
    const F z = F::FromRaw(static_cast<int64_t>(random() >> (2 + i % 20)));
    const Wide scaledSum = (square(x) + square(z)) << 32;
    // Sums this small fit 64 bits, the range the first loop compares with the plain root.
    if (scaledSum >> 95 == 0) continue;
    const auto root = static_cast<Wide>(F::Hypot(x, 0, z).RawValue());
    // Equality cannot occur: the squares are odd and 4 * scaledSum is even.
    ASSERT_LT((2 * root - 1) * (2 * root - 1), 4 * scaledSum) << x.RawValue() << ", " << z.RawValue();
    ASSERT_GT((2 * root + 1) * (2 * root + 1), 4 * scaledSum) << x.RawValue() << ", " << z.RawValue();
  }
}

TEST(Fixed64Test, ArithmeticRoundsWrapsAndSaturates) {
  // The product, -2^-64, rounds down to the next raw unit rather than toward zero.
  EXPECT_EQ(-Raw(1) * Raw(1), -Raw(1));
  // MaxValue is raw 2^63 - 2; doubled, it is 2^64 - 4, which reads as -4 in 64 bits.
  EXPECT_EQ(F::MaxValue * 2, -Raw(4));
  EXPECT_EQ(F(2) / 3, Raw(0xAAAAAAAB));
  // Half a raw unit rounds away from zero.
  EXPECT_EQ(-Raw(1) / 2, -Raw(1));
  EXPECT_EQ(F::MaxValue / F::Half, Raw(0x7FFFFFFFFFFFFFFE));
  EXPECT_EQ(F::NaN / 1, Raw(0x8000000000000002));
  EXPECT_EQ(F(5) / 0, -1);
  EXPECT_EQ(F(-7) % 2, -1);
  EXPECT_EQ(F(7) % 0, 7);
  EXPECT_EQ(F::NaN % -Raw(1), 0);
  EXPECT_EQ(-F::NaN, F::MaxValue);
  EXPECT_EQ(F::Abs(F::NaN), F::MaxValue);
  EXPECT_EQ(F::FastAbs(F::NaN), F::NaN);
}

TEST(Fixed64Test, SaturatingFormsStopAtTheEnds) {
  EXPECT_EQ(F::OverflowAdd(F::MaxValue, 1), F::PositiveInfinity);
  // Sums and differences stop at NaN, the raw minimum, when they fall too low, while OverflowMul
  // stops at MinValue.
  EXPECT_EQ(F::OverflowAdd(F::MinValue, -1), F::NaN);
  EXPECT_EQ(F::OverflowAdd(3, -5), -2);
  EXPECT_EQ(F::OverflowSub(F::MaxValue, -1), F::PositiveInfinity);
  EXPECT_EQ(F::OverflowSub(F::MinValue, 1), F::NaN);
  EXPECT_EQ(F::OverflowSub(3, 5), -2);
  EXPECT_EQ(F::OverflowMul(65536, 65536), F::MaxValue);
  EXPECT_EQ(F::OverflowMul(-65536, 65536), F::MinValue);
  EXPECT_EQ(F::OverflowMul(Fx(-1.5), Fx(2.5)), Fx(-3.75));
  EXPECT_EQ(F::OverflowMul(Fx(-1.5), Fx(-2.5)), Fx(3.75));
}

TEST(Fixed64Test, ConstantsCarryTheRoundingOfTheirSource) {
  EXPECT_EQ(F::FromFloat(0.2F), Raw(0x33333340));
  EXPECT_EQ(F::FromDouble(0.2), Raw(0x33333333));
  EXPECT_EQ(F::FromFloat(-0.1F), Raw(0xFFFFFFFFE6666660));
  EXPECT_EQ(F::FromFloat(3e9F), F::PositiveInfinity);
  EXPECT_EQ(F::FromDouble(-3e9), F::NaN);
  EXPECT_EQ(F::FromDouble(NAN), 0);
  EXPECT_EQ(F::FromLong(0x100000005), 5);
  EXPECT_EQ(F::EN2, Raw(0x28F5C29));
  EXPECT_EQ(F::Deg2Rad, Raw(0x477D1A9));
  EXPECT_EQ(F::Rad2Deg, Raw(0x394BB834D1));
  EXPECT_EQ(F::LutInterval, Raw(0x1FFFF19349798));
}

TEST(Fixed64Test, RoundsToIntegersAndText) {
  struct Case {
    double value;
    int32_t floor, ceiling, round;
    const char* text;
  };
  // RoundToInt takes halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, and both -1.5 and
  // -2.5 give -2.
  for (const Case& c : {Case{2, 2, 2, 2, "2"},
                        {2.5, 2, 3, 2, "2.500"},
                        {3.5, 3, 4, 4, "3.500"},
                        {0.0005, 0, 1, 0, "0.000"},
                        {-0.25, -1, 0, 0, "-1.750"},
                        {-1.5, -2, -1, -2, "-2.500"},
                        {-2.5, -3, -2, -2, "-3.500"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(F::Floor(Fx(c.value)), c.floor);
    EXPECT_EQ(F::Ceiling(Fx(c.value)), c.ceiling);
    EXPECT_EQ(FixedMath::RoundToInt(Fx(c.value)), c.round);
    EXPECT_EQ(FixedMath::CeilToInt(Fx(c.value)), c.floor);
    EXPECT_EQ(Fx(c.value).ToString(), c.text);
  }
}

TEST(TrigonometryTest, CompiledTablesMatchTheirChecksums) {
  EXPECT_EQ(Crc32(Fixed64Internal::SinLut), 0xF8C52D84);
  EXPECT_EQ(Crc32(Fixed64Internal::TanLut), 0x3926769CU);
  EXPECT_EQ(Crc32(Fixed64Internal::AcosLut), 0x150CD908U);
  EXPECT_EQ(Crc32(ILMath::s_Sin), 0xA38F2AE1);
  EXPECT_EQ(Crc32(ILMath::s_Cos), 0xA6138A2C);
  EXPECT_EQ(Crc32(ILMath::s_ATan), 0xBC89D06B);
  EXPECT_EQ(Crc32(ILMath::s_ACos), 0x379A0DC1U);
}

TEST(TrigonometryTest, GivesTheDefinedBits) {
  EXPECT_EQ(F::Sin(1), Raw(0xD76A9DA9));
  EXPECT_EQ(F::Sin(-F::PiOver2), -1);
  EXPECT_EQ(F::Sin(-F::PiTimes2), 0);
  EXPECT_EQ(F::Cos(F::Pi), -1);
  EXPECT_EQ(F::Tan(1), Raw(0x18EB245CB));
  EXPECT_EQ(F::Tan(-1), -Raw(0x18EB245CB));
  EXPECT_EQ(F::Tan(F::PiOver2), Raw(0x7FFFFFFF8001FFFE));
  EXPECT_EQ(F::Acos(F::Half), Raw(0x10C149736));
  EXPECT_EQ(F::Acos(Raw(1)), Raw(0x1921FB545));
  EXPECT_EQ(F::Acos(2), 0);
  EXPECT_EQ(F::Acos(-2), F::Pi);
  EXPECT_EQ(F::Atan2(3, 4), Raw(0xA5DFEE4F));
  EXPECT_EQ(F::Atan2(1, -1), Raw(0x25A1FB543));
  EXPECT_EQ(F::Atan2(-1, -1), Raw(0xFFFFFFFDA5E04ABD));
  EXPECT_EQ(F::Atan2(0, -1), F::Pi);
  EXPECT_EQ(F::Atan2(-1, 0), -F::PiOver2);
  EXPECT_EQ(F::Atan2(0, 0), 0);
  EXPECT_EQ(F::Atan2(1, Raw(1)), Raw(0x4A6B29AE6947B896));
}

TEST(TrigonometryTest, FollowsTheTrueFunctionsInEveryQuadrant) {
  // The range spans more than a full turn on each side of zero; dividing by 8 keeps the arc sine
  // arguments within -0.875 and 0.875.
  for (double x = -7; x < 7; x += 0.37) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(F::Sin(Fx(x)).AsDouble(), std::sin(x), 1e-5);
    EXPECT_NEAR(F::Cos(Fx(x)).AsDouble(), std::cos(x), 1e-5);
    EXPECT_NEAR(F::FastSin(Fx(x)).AsDouble(), std::sin(x), 2e-5);
    EXPECT_NEAR(F::FastCos(Fx(x)).AsDouble(), std::cos(x), 2e-5);
    EXPECT_NEAR(F::Tan(Fx(x)).AsDouble(), std::tan(x), 1e-4);
    EXPECT_NEAR(F::Asin(Fx(x / 8)).AsDouble(), std::asin(x / 8), 1e-4);
    // Atan2 returns an angle within half a turn, so x is first reduced to between -Pi and Pi.
    EXPECT_NEAR(F::Atan2(Fx(std::sin(x)), Fx(std::cos(x))).AsDouble(), std::remainder(x, 2 * M_PI), 5e-3);
  }
}

TEST(TrigonometryTest, ArcCosineLimitsOnlyArgumentsThatWouldLeaveTheTable) {
  EXPECT_EQ(F::Acos(10431), 0);
  EXPECT_EQ(F::Acos(-10431), F::Pi);

  // Here the scaled position wraps all the way round: first to just before the table, then into it.
  const F fullWrap = Raw(UINT64_MAX / F::LUT_SIZE);
  EXPECT_EQ(F::Acos(fullWrap), 0);
  // One half further on, the position is the one 0.5 itself would have, and its arc cosine is Pi /
  // 3.
  EXPECT_NEAR(F::Acos(fullWrap + F::Half).AsDouble(), M_PI / 3, 1e-4);
}

TEST(FixedMathTest, ClampsWrapsAndInterpolates) {
  using namespace FixedMath;
  EXPECT_EQ(Clamp(5, 10, 0), 10);
  EXPECT_EQ(Repeat(-30, 360), 330);
  EXPECT_EQ(Repeat(7, 0), 0);
  EXPECT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_EQ(DeltaAngle(0, 180), 180);
  // Differences fold into the range above -180 up to and including 180, so 181 becomes -179.
  EXPECT_EQ(DeltaAngle(0, 181), -179);
  // Lerp runs on past its ends, whereas InverseLerp and SmoothStep stop at them.
  EXPECT_EQ(Lerp(0, 10, 2), 20);
  EXPECT_EQ(InverseLerp(2, 2, 5), 0);
  EXPECT_EQ(InverseLerp(0, 10, 15), 1);
  EXPECT_EQ(Barycentric(1, 5, 9, F::Half, Fx(0.25)), 5);
  // The inputs are the squares of 1 to 4, and halfway lies 2.5 squared. The next line follows x
  // cubed from 1 to 2, with the values 1 and 8 and the slopes 3 and 12.
  EXPECT_EQ(CatmullRom(1, 4, 9, 16, F::Half), Fx(6.25));  // It reproduces a parabola.
  EXPECT_EQ(Hermite(1, 3, 8, 12, F::Half), Fx(3.375));    // It reproduces a cubic.
  // 0.25^2 * (3 - 2 * 0.25) is 0.15625, and 32 times that is 5.
  EXPECT_EQ(SmoothStep(0, 32, Fx(0.25)), 5);
  EXPECT_EQ(SmoothStep(0, 32, 3), 32);
}

TEST(FixedMathTest, DividesRoundingUp) {
  using FixedMath::DivideRoundingUp;
  EXPECT_EQ(DivideRoundingUp(7, 2), 4);
  EXPECT_EQ(DivideRoundingUp(8, 2), 4);
  EXPECT_EQ(DivideRoundingUp(5, 0), 0);
  EXPECT_EQ(DivideRoundingUp(7, 2.0), 4);
  EXPECT_EQ(DivideRoundingUp(-7.0, 2.0), -3);
}

TEST(BitUtilsTest, BitsCountFromOneAndWrapRoundTheWord) {
  // Position n means a shift by n - 1 modulo the word size: 0 reaches bit 31 of 32, and 33 reaches
  // bit 0 of a 32-bit word but bit 32 of a 64-bit one.
  EXPECT_TRUE(BitUtils::IsBitSet(0x80000000U, 0));
  EXPECT_EQ(BitUtils::BitSet(0U, 33), 1U);
  EXPECT_EQ(BitUtils::BitSet(uint64_t{0}, 33), uint64_t{1} << 32);
  EXPECT_EQ(BitUtils::BitClear(7U, 2), 5U);
}

}  // namespace
}  // namespace Brask
