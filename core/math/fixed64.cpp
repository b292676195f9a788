#include "core/math/fixed64.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/base/error.h"
#include "core/base/format.h"

namespace Brask {
namespace {

// floor(sqrt(value)) for a value below 2^63.
uint64_t FloorRoot(uint64_t value) {
  const auto estimate = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)) + 0.5);
  return estimate * estimate > value ? estimate - 1 : estimate;
}

// The root is defined digit by digit in two 64-bit passes. When the first pass leaves a remainder of more than 32
// bits, the carry into the second subtracts a half where the square has a quarter. It shows in about one result in
// a million above 2^30.
uint64_t CarryLoss(uint64_t raw) {
  constexpr uint64_t kLeastAffected = uint64_t{1} << 62;
  if (raw < kLeastAffected) return 0;
  const uint64_t root = FloorRoot(raw);
  return raw - root * root >= Fixed64::ONE ? Fixed64::ONE / 4 : 0;
}

// floor(sqrt(value)) for a value below 2^126. The estimate is within a few thousand of the root; one Newton step
// brings it within one, and integers settle the rest.
uint64_t FloorRoot(unsigned __int128 value) {
  auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(value)));
  if (root == 0) return 0;
  root = static_cast<uint64_t>((root + value / root) / 2);
  while (static_cast<unsigned __int128>(root) * root > value) --root;
  while (static_cast<unsigned __int128>(root + 1) * (root + 1) <= value) ++root;
  return root;
}

}  // namespace

std::string Fixed64::AsFloat3() const {
  if (IsInt()) return std::to_string(AsInt());
  const auto thousandths = static_cast<int32_t>((uint64_t{Fraction()} * 1000) >> FRACTIONAL_PLACES);
  return Format("{0}.{1:D3}", AsInt(), thousandths);
}

Fixed64 Fixed64::Sqrt(Fixed64 x) {
  if (x.m_rawValue < 0) throw ArgumentError("Negative value passed to Sqrt");
  const auto raw = static_cast<uint64_t>(x.m_rawValue);

  // The hardware root is within a tenth of a raw unit, so the nearest integer is the truncated estimate or the next
  // one, and integers alone decide which. The remainder is small, so its low 64 bits are all of it.
  const auto estimate = static_cast<int64_t>(std::sqrt(static_cast<double>(x.m_rawValue)) * 0x1p16);
  const auto square = static_cast<uint64_t>(estimate) * static_cast<uint64_t>(estimate);
  const auto remainder = static_cast<int64_t>((raw << FRACTIONAL_PLACES) - CarryLoss(raw) - square);
  return FromRaw(estimate + (remainder > estimate ? 1 : 0));
}

Fixed64 Fixed64::Hypot(Fixed64 x, Fixed64 y, Fixed64 z) {
  // Each square rounds as the product does, so a sum that fits is the one that the 64-bit form computes.
  const auto square = [](Fixed64 v) {
    return static_cast<UnsignedWide>((static_cast<Wide>(v.m_rawValue) * v.m_rawValue) >> FRACTIONAL_PLACES);
  };
  const UnsignedWide sum = square(x) + square(y) + square(z);
  if (sum <= static_cast<UnsignedWide>(MAX_VALUE)) return Sqrt(FromRaw(static_cast<int64_t>(sum)));

  // The root of the raw sum scaled by 2^32 is the raw length. Below 2^96, so the scaled sum fits 128 bits.
  const UnsignedWide scaled = sum << FRACTIONAL_PLACES;
  if ((scaled >> 126) != 0) return MaxValue;
  const uint64_t root = FloorRoot(scaled);
  const bool roundsUp = scaled - static_cast<UnsignedWide>(root) * root > root;
  return FromRaw(static_cast<int64_t>(std::min<uint64_t>(root + (roundsUp ? 1 : 0), kMaxRaw)));
}

int32_t Fixed64::CountLeadingZeroes(uint64_t value) { return std::countl_zero(value); }

Fixed64 Fixed64::OverflowAdd(Fixed64 x, Fixed64 y) {
  const Fixed64 sum = x + y;
  if ((x < 0) != (y < 0) || (sum < 0) == (x < 0)) return sum;
  return FromRaw(x > 0 ? MAX_VALUE : MIN_VALUE);
}

Fixed64 Fixed64::OverflowSub(Fixed64 x, Fixed64 y) {
  const Fixed64 difference = x - y;
  if ((x < 0) == (y < 0) || (difference < 0) == (x < 0)) return difference;
  return FromRaw(x < 0 ? MIN_VALUE : MAX_VALUE);
}

int64_t Fixed64::AddOverflowHelper(int64_t x, int64_t y, bool& overflow) {
  const int64_t sum = x + y;
  overflow |= (x ^ y ^ sum) < 0;
  return sum;
}

Fixed64 Fixed64::OverflowMul(Fixed64 x, Fixed64 y) {
  const int64_t xLow = x.Fraction();
  const int64_t yLow = y.Fraction();
  const int64_t highProduct = x.AsLong() * y.AsLong();

  bool overflow = false;
  auto sum = static_cast<int64_t>((uint64_t{x.Fraction()} * y.Fraction()) >> FRACTIONAL_PLACES);
  sum = AddOverflowHelper(sum, xLow * y.AsLong(), overflow);
  sum = AddOverflowHelper(sum, x.AsLong() * yLow, overflow);
  sum = AddOverflowHelper(sum, highProduct << FRACTIONAL_PLACES, overflow);

  const Fixed64 product = FromRaw(sum);
  const int64_t topCarry = highProduct >> FRACTIONAL_PLACES;
  const bool highOverflow = topCarry != 0 && topCarry != -1;
  if ((x < 0) == (y < 0)) return product < 0 || (overflow && x > 0) || highOverflow ? MaxValue : product;

  const Fixed64 positive = x > y ? x : y;
  const Fixed64 negative = x > y ? y : x;
  const bool shrank = product > negative && negative < -One && positive > One;
  return product > 0 || highOverflow || shrank ? MinValue : product;
}

}  // namespace Brask
