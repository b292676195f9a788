// The number type of the battle. Every result is defined by integer arithmetic, so the bits are the same everywhere.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

namespace Brask {

// A signed Q31.32 number. Sums and products wrap; quotients round and saturate.
//
// 32-bit integers convert implicitly. Anything else names its conversion, because the same digits give different
// constants: FromFloat(0.2f) is raw 0x33333340, FromDouble(0.2) is raw 0x33333333.
class Fixed64 {
 public:
  static constexpr int64_t MAX_VALUE = std::numeric_limits<int64_t>::max();
  static constexpr int64_t MIN_VALUE = std::numeric_limits<int64_t>::min();
  static constexpr int32_t NUM_BITS = 64;
  static constexpr int32_t FRACTIONAL_PLACES = 32;
  static constexpr int64_t ONE = int64_t{1} << FRACTIONAL_PLACES;
  static constexpr int64_t TEN = 10 * ONE;
  static constexpr int64_t HALF = ONE / 2;
  static constexpr int64_t PI_TIMES_2 = 0x6487ED511;
  static constexpr int64_t PI = 0x3243F6A88;
  static constexpr int64_t PI_OVER_2 = 0x1921FB544;
  static constexpr int32_t LUT_SIZE = 205887;

  static const Fixed64 Precision, MaxValue, MinValue, One, Ten, Half, Zero;
  // Markers outside MinValue..MaxValue. Arithmetic gives them no special meaning.
  static const Fixed64 PositiveInfinity, NegativeInfinity, NaN;
  // ENn is ten to the power of -n.
  static const Fixed64 EN1, EN2, EN3, EN4, EN5, EN6, EN7, EN8, Epsilon;
  static const Fixed64 Pi, PiOver2, PiTimes2, PiInv, PiOver2Inv, Deg2Rad, Rad2Deg;
  static const Fixed64 LutInterval;  // Table entries per radian.

  constexpr Fixed64() = default;
  constexpr Fixed64(int32_t value) : m_rawValue(value * ONE) {}
  template <typename T>
  requires std::floating_point<T> || std::integral<T> Fixed64(T)
  = delete;

  static constexpr Fixed64 FromRaw(int64_t rawValue) {
    Fixed64 result;
    result.m_rawValue = rawValue;
    return result;
  }
  // Keeps the low 32 bits of the integer.
  static constexpr Fixed64 FromLong(int64_t value) { return FromRaw(value << FRACTIONAL_PLACES); }
  // Both truncate toward zero and saturate; not-a-number gives 0.
  static constexpr Fixed64 FromFloat(float value) { return FromDouble(static_cast<double>(value)); }
  static constexpr Fixed64 FromDouble(double value);
  // An integer position, time or ratio in thousandths, rounded to the nearest raw unit.
  static constexpr Fixed64 FromThousandths(int32_t value) { return Fixed64(value) / 1000; }

  constexpr int64_t RawValue() const { return m_rawValue; }
  // The integer conversions round toward minus infinity.
  constexpr int64_t AsLong() const { return m_rawValue >> FRACTIONAL_PLACES; }
  constexpr int32_t AsInt() const { return static_cast<int32_t>(AsLong()); }
  constexpr int32_t AsThousandths() const { return (*this * 1000).AsInt(); }
  constexpr float AsFloat() const { return static_cast<float>(m_rawValue) * 0x1p-32F; }
  constexpr double AsDouble() const { return static_cast<double>(m_rawValue) * 0x1p-32; }
  static constexpr int32_t ToInt(Fixed64 value) { return value.AsInt(); }
  static constexpr float ToFloat(Fixed64 value) { return value.AsFloat(); }

  // The floored integer part and three digits of the fraction above it, so -0.5 reads "-1.500".
  std::string AsFloat3() const;
  std::string ToString() const { return AsFloat3(); }

  constexpr bool IsInt() const { return Fraction() == 0; }
  constexpr bool IsNaN() const { return m_rawValue == MIN_VALUE; }
  static constexpr bool IsNaN(Fixed64 value) { return value.IsNaN(); }
  static constexpr bool IsInfinity(Fixed64 value) {
    return value.m_rawValue == MAX_VALUE || value.m_rawValue == -MAX_VALUE;
  }

  friend constexpr bool operator==(Fixed64 x, Fixed64 y) { return x.m_rawValue == y.m_rawValue; }
  friend constexpr bool operator<(Fixed64 x, Fixed64 y) { return x.m_rawValue < y.m_rawValue; }
  friend constexpr bool operator>(Fixed64 x, Fixed64 y) { return x.m_rawValue > y.m_rawValue; }
  friend constexpr bool operator<=(Fixed64 x, Fixed64 y) { return x.m_rawValue <= y.m_rawValue; }
  friend constexpr bool operator>=(Fixed64 x, Fixed64 y) { return x.m_rawValue >= y.m_rawValue; }
  friend constexpr std::strong_ordering operator<=>(Fixed64 x, Fixed64 y) { return x.m_rawValue <=> y.m_rawValue; }
  constexpr int32_t CompareTo(Fixed64 other) const { return *this < other ? -1 : (*this > other ? 1 : 0); }
  constexpr int32_t GetHashCode() const { return static_cast<int32_t>(Fraction()) ^ AsInt(); }

  friend constexpr Fixed64 operator+(Fixed64 x, Fixed64 y) {
    return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(x.m_rawValue) + static_cast<uint64_t>(y.m_rawValue)));
  }
  friend constexpr Fixed64 operator-(Fixed64 x, Fixed64 y) {
    return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(x.m_rawValue) - static_cast<uint64_t>(y.m_rawValue)));
  }
  constexpr Fixed64 operator-() const { return FromRaw(IsNaN() ? kMaxRaw : -m_rawValue); }
  // Rounds toward minus infinity, so the grouping of three factors is part of the result.
  friend constexpr Fixed64 operator*(Fixed64 x, Fixed64 y) {
    return FromRaw(static_cast<int64_t>((static_cast<Wide>(x.m_rawValue) * y.m_rawValue) >> FRACTIONAL_PLACES));
  }
  // Rounds half away from zero and saturates. x / 0 is -1.
  friend constexpr Fixed64 operator/(Fixed64 x, Fixed64 y) { return FromRaw(Quotient(x.m_rawValue, y.m_rawValue)); }
  // Has the sign of x. x % 0 is x.
  friend constexpr Fixed64 operator%(Fixed64 x, Fixed64 y) {
    if (y.m_rawValue == 0) return x;
    return FromRaw(y.m_rawValue == -1 ? 0 : x.m_rawValue % y.m_rawValue);
  }
  constexpr Fixed64& operator+=(Fixed64 y) { return *this = *this + y; }
  constexpr Fixed64& operator-=(Fixed64 y) { return *this = *this - y; }
  constexpr Fixed64& operator*=(Fixed64 y) { return *this = *this * y; }
  constexpr Fixed64& operator/=(Fixed64 y) { return *this = *this / y; }
  constexpr Fixed64& operator%=(Fixed64 y) { return *this = *this % y; }

  static constexpr Fixed64 FastAdd(Fixed64 x, Fixed64 y) { return x + y; }
  static constexpr Fixed64 FastSub(Fixed64 x, Fixed64 y) { return x - y; }
  static constexpr Fixed64 FastMul(Fixed64 x, Fixed64 y) { return x * y; }
  static constexpr Fixed64 FastMod(Fixed64 x, Fixed64 y) { return x % y; }

  // Saturating forms of the wrapping operators.
  static Fixed64 OverflowAdd(Fixed64 x, Fixed64 y);
  static Fixed64 OverflowSub(Fixed64 x, Fixed64 y);
  static Fixed64 OverflowMul(Fixed64 x, Fixed64 y);
  // The wrapping sum. Sets `overflow` on a carry into the sign bit and never clears it.
  static int64_t AddOverflowHelper(int64_t x, int64_t y, bool& overflow);
  static int32_t CountLeadingZeroes(uint64_t value);

  static constexpr int32_t Sign(Fixed64 value) { return value.CompareTo(0); }
  static constexpr Fixed64 Abs(Fixed64 value) { return value.m_rawValue < 0 ? -value : value; }
  // As Abs, except that the NaN pattern stays itself.
  static constexpr Fixed64 FastAbs(Fixed64 value) { return FromRaw(static_cast<int64_t>(AbsRaw(value.m_rawValue))); }
  static constexpr Fixed64 Floor(Fixed64 value) { return FromRaw(value.m_rawValue & ~(ONE - 1)); }
  static constexpr Fixed64 Ceiling(Fixed64 value) { return value.IsInt() ? value : Floor(value) + 1; }
  // Halves go to the even integer.
  static constexpr Fixed64 Round(Fixed64 value) {
    const bool odd = (value.m_rawValue & ONE) != 0;
    const bool up = value.Fraction() > HALF || (value.Fraction() == HALF && odd);
    return up ? Floor(value) + 1 : Floor(value);
  }

  // Throws for a negative value, which a wrapped sum of squares can be.
  static Fixed64 Sqrt(Fixed64 x);
  // The length of (x, y, z) with its squares summed in 128 bits, which never wrap. Where the 64-bit sum fits it is
  // Sqrt(x * x + y * y + z * z) bit for bit; beyond that it is the root rounded to the nearest raw unit, and saturates.
  static Fixed64 Hypot(Fixed64 x, Fixed64 y, Fixed64 z = Zero);

  // Angles are in radians. These are table look-ups and approximations whose errors recorded battles depend on: no
  // library function can stand in for them.
  static Fixed64 Sin(Fixed64 x);
  static Fixed64 Cos(Fixed64 x);
  static Fixed64 FastSin(Fixed64 x);
  static Fixed64 FastCos(Fixed64 x);
  static Fixed64 Tan(Fixed64 x);
  static Fixed64 Acos(Fixed64 x);
  static Fixed64 Asin(Fixed64 x);
  static Fixed64 Atan(Fixed64 y);
  static Fixed64 Atan2(Fixed64 y, Fixed64 x);
  // Folds a raw angle into the first quarter wave and tells how that wave is mirrored.
  static int64_t ClampSinValue(int64_t angle, bool& flipHorizontal, bool& flipVertical);

 private:
  __extension__ using Wide = __int128;
  __extension__ using UnsignedWide = unsigned __int128;

  static constexpr int64_t kMaxRaw = MAX_VALUE - 1;

  static constexpr uint64_t AbsRaw(int64_t raw) {
    return raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  }
  static constexpr int64_t Quotient(int64_t x, int64_t y);
  static constexpr uint64_t RoundedQuotient(uint64_t dividend, uint64_t divisor);
  constexpr uint32_t Fraction() const { return static_cast<uint32_t>(m_rawValue); }

  int64_t m_rawValue = 0;
};

constexpr int64_t Fixed64::Quotient(int64_t x, int64_t y) {
  if (y == 0) return -ONE;
  const auto magnitude = static_cast<int64_t>(RoundedQuotient(AbsRaw(x), AbsRaw(y)));
  return (x ^ y) < 0 ? -magnitude : magnitude;
}

constexpr uint64_t Fixed64::RoundedQuotient(uint64_t dividend, uint64_t divisor) {
  // Below 2^17 the hardware quotient is within a fifth of a raw unit, so the nearest integer is the truncated
  // estimate or the next one, and integers alone decide which. The low 64 bits of the remainder are all of it.
  if (((dividend | divisor) >> 61) == 0 && (dividend >> 17) < divisor) {
    const double ratio =
        static_cast<double>(static_cast<int64_t>(dividend)) / static_cast<double>(static_cast<int64_t>(divisor));
    const auto estimate = static_cast<uint64_t>(static_cast<int64_t>(ratio * 0x1p32));
    const auto remainder = static_cast<int64_t>((dividend << FRACTIONAL_PLACES) - estimate * divisor);
    return estimate + (2 * remainder >= static_cast<int64_t>(divisor) ? 1 : 0);
  }

  // The quotient is formed with one extra bit for the rounding, and saturates when that does not fit 64 bits.
  constexpr int32_t kShift = FRACTIONAL_PLACES + 1;
  if ((dividend >> (NUM_BITS - kShift)) >= divisor) return kMaxRaw;
  const auto doubled = static_cast<uint64_t>((static_cast<UnsignedWide>(dividend) << kShift) / divisor);
  return (doubled + 1) >> 1;
}

constexpr Fixed64 Fixed64::FromDouble(double value) {
  if (value != value) return {};
  if (value >= 0x1p31) return FromRaw(MAX_VALUE);
  if (value <= -0x1p31) return FromRaw(MIN_VALUE);
  return FromRaw(static_cast<int64_t>(value * 0x1p32));
}

inline constexpr Fixed64 Fixed64::Precision = FromRaw(1);
inline constexpr Fixed64 Fixed64::MaxValue = FromRaw(kMaxRaw);
inline constexpr Fixed64 Fixed64::MinValue = FromRaw(-kMaxRaw);
inline constexpr Fixed64 Fixed64::One = FromRaw(ONE);
inline constexpr Fixed64 Fixed64::Ten = FromRaw(TEN);
inline constexpr Fixed64 Fixed64::Half = FromRaw(HALF);
inline constexpr Fixed64 Fixed64::Zero = FromRaw(0);
inline constexpr Fixed64 Fixed64::PositiveInfinity = FromRaw(MAX_VALUE);
inline constexpr Fixed64 Fixed64::NegativeInfinity = FromRaw(-MAX_VALUE);
inline constexpr Fixed64 Fixed64::NaN = FromRaw(MIN_VALUE);
inline constexpr Fixed64 Fixed64::EN1 = One / 10;
inline constexpr Fixed64 Fixed64::EN2 = One / 100;
inline constexpr Fixed64 Fixed64::EN3 = One / 1'000;
inline constexpr Fixed64 Fixed64::EN4 = One / 10'000;
inline constexpr Fixed64 Fixed64::EN5 = One / 100'000;
inline constexpr Fixed64 Fixed64::EN6 = One / 1'000'000;
inline constexpr Fixed64 Fixed64::EN7 = One / 10'000'000;
inline constexpr Fixed64 Fixed64::EN8 = One / 100'000'000;
inline constexpr Fixed64 Fixed64::Epsilon = EN3;
inline constexpr Fixed64 Fixed64::Pi = FromRaw(PI);
inline constexpr Fixed64 Fixed64::PiOver2 = FromRaw(PI_OVER_2);
inline constexpr Fixed64 Fixed64::PiTimes2 = FromRaw(PI_TIMES_2);
inline constexpr Fixed64 Fixed64::PiInv = FromRaw(0x517CC1B7);
inline constexpr Fixed64 Fixed64::PiOver2Inv = FromRaw(0xA2F9836E);
inline constexpr Fixed64 Fixed64::Deg2Rad = Pi / 180;
inline constexpr Fixed64 Fixed64::Rad2Deg = 180 / Pi;
inline constexpr Fixed64 Fixed64::LutInterval = (LUT_SIZE - 1) / PiOver2;

}  // namespace Brask
