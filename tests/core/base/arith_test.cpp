/*
 * Pins down results for operands where plain C++ division or float conversion would be undefined.
 */
#include "core/base/arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace Brask {
namespace {

TEST(ArithTest, DivisionIsDefinedForEveryOperand) {
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Rem(-7, 2), -1);
  // A zero divisor gives quotient 0 and leaves the dividend as remainder, so 0 * 0 + 7 is still 7.
  EXPECT_EQ(Div(7, 0), 0);
  EXPECT_EQ(Rem(7, 0), 7);
  EXPECT_EQ(Div(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(Div(INT64_MIN, -1), INT64_MIN);
  EXPECT_EQ(Rem(INT64_MIN, -1), 0);
  // The 64-bit divisor widens the result, so nothing wraps.
  EXPECT_EQ(Div(INT32_MIN, int64_t{-1}), 2147483648);
}

TEST(ArithTest, FloatConversionTruncatesAndSaturates) {
  EXPECT_EQ(SaturateCast<int32_t>(-2.9), -2);
  EXPECT_EQ(SaturateCast<int32_t>(2147483648.0f), INT32_MAX);
  EXPECT_EQ(SaturateCast<int64_t>(-1e300), INT64_MIN);
  EXPECT_EQ(SaturateCast<uint32_t>(-5.0), 0u);
  EXPECT_EQ(SaturateCast<int32_t>(std::nan("")), 0);
}

}  // namespace
}  // namespace Brask
