/*
 * Computes sines, tangents and their inverses in fixed point, mostly from precomputed tables. Sin
 * and FastSin fold the angle into one quarter turn, keep the reflections as two flags and read a
 * single entry, and the cosines are shifted sines. Tan and Acos also interpolate towards a
 * neighbouring entry, and Asin follows from Acos. Atan2 needs no table: it uses a rational
 * formula, which Atan shares.
 */
#include <algorithm>

#include "core/math/fixed64.h"
#include "core/math/lookup_tables.h"

namespace Brask {
namespace {

using Fixed64Internal::AcosLut;
using Fixed64Internal::SinLut;
using Fixed64Internal::TanLut;

constexpr int32_t kLastEntry = Fixed64::LUT_SIZE - 1;

// A horizontal flip counts back from the end of the table, so index 0 then reads the last entry.
Fixed64 ReadSine(int32_t index, bool flipHorizontal, bool flipVertical) {
  const Fixed64 value = Fixed64::FromRaw(SinLut[flipHorizontal ? kLastEntry - index : index]);
  return flipVertical ? -value : value;
}

// The angle whose sine is the cosine of x.
Fixed64 QuarterTurnAhead(Fixed64 x) { return x > 0 ? x - (Fixed64::Pi + Fixed64::PiOver2) : x + Fixed64::PiOver2; }

// Assumes a rising table. The arc cosine's falls, so its correction has the wrong sign; recorded battles depend on it.
Fixed64 Interpolate(int64_t nearestEntry, int64_t neighbourEntry, Fixed64 offset) {
  const Fixed64 nearest = Fixed64::FromRaw(nearestEntry);
  return nearest + offset * Fixed64::FastAbs(nearest - Fixed64::FromRaw(neighbourEntry));
}

Fixed64 AcosOfPositive(Fixed64 x) {
  // Scaled by the entry count although the table was built for one less; recorded battles depend on it.
  const Fixed64 position = x * Fixed64::LUT_SIZE;
  const int32_t index = std::min(Fixed64::Round(position).AsInt(), kLastEntry);
  const Fixed64 offset = position - index;
  // Only a position that has wrapped lies before the table, and then x is far above 1.
  if (index < 0 || position < 0) return Fixed64::Zero;
  // At x = 1 the index is held at the last entry and so is the neighbour. Their difference is 0,
  // so the offset adds nothing.
  const int32_t neighbour = std::min(index + Fixed64::Sign(offset), kLastEntry);
  return Interpolate(AcosLut[index], AcosLut[neighbour], offset);
}

}  // namespace

// The remainder keeps the angle's sign, so a negative angle gets a full turn added. Two thirds of
// pi returns a sixth of pi with flipHorizontal set; counting back from the table's end then finds
// the entry for a third of pi, which has the same sine.
int64_t Fixed64::ClampSinValue(int64_t angle, bool& flipHorizontal, bool& flipVertical) {
  const int64_t inTurn = angle % PI_TIMES_2 + (angle < 0 ? PI_TIMES_2 : 0);
  const int64_t inHalfTurn = inTurn % PI;
  flipVertical = inTurn >= PI;
  flipHorizontal = inHalfTurn >= PI_OVER_2;
  return flipHorizontal ? inHalfTurn - PI_OVER_2 : inHalfTurn;
}

Fixed64 Fixed64::Sin(Fixed64 x) {
  bool flipHorizontal = false;
  bool flipVertical = false;
  const Fixed64 folded = FromRaw(ClampSinValue(x.m_rawValue, flipHorizontal, flipVertical));
  return ReadSine(Round(folded * LutInterval).AsInt(), flipHorizontal, flipVertical);
}

Fixed64 Fixed64::FastSin(Fixed64 x) {
  constexpr int32_t kRawBitsPerEntry = 15;
  bool flipHorizontal = false;
  bool flipVertical = false;
  const int64_t folded = ClampSinValue(x.m_rawValue, flipHorizontal, flipVertical);
  // The shift truncates where Sin rounds: a folded raw value of 100000 / 32768 reads entry 3.
  const auto index = static_cast<int32_t>(folded >> kRawBitsPerEntry);
  return ReadSine(std::min(index, kLastEntry), flipHorizontal, flipVertical);
}

// A positive x goes back three quarter turns instead of forward one, which is the same angle and
// cannot overflow at the top of the range.
Fixed64 Fixed64::Cos(Fixed64 x) { return Sin(QuarterTurnAhead(x)); }

Fixed64 Fixed64::FastCos(Fixed64 x) { return FastSin(QuarterTurnAhead(x)); }

Fixed64 Fixed64::Tan(Fixed64 x) {
  Fixed64 folded = x % Pi;
  bool flip = folded < 0;
  folded = Abs(folded);
  // Reflecting about the quarter turn changes the sign again. For -3/4 pi the flip is set, then
  // cleared here, and the result is the tangent of pi/4.
  if (folded > PiOver2) {
    flip = !flip;
    folded = Pi - folded;
  }

  const Fixed64 position = folded * LutInterval;
  const int32_t index = Round(position).AsInt();
  const Fixed64 offset = position - index;
  const Fixed64 value = Interpolate(TanLut[index], TanLut[index + Sign(offset)], offset);
  return flip ? -value : value;
}

Fixed64 Fixed64::Acos(Fixed64 x) {
  if (x == 0) return PiOver2;
  return x < 0 ? Pi - AcosOfPositive(-x) : AcosOfPositive(x);
}

Fixed64 Fixed64::Asin(Fixed64 x) { return PiOver2 - Acos(x); }

Fixed64 Fixed64::Atan(Fixed64 y) { return Atan2(y, One); }

// The rational approximation z / (1 + 0.28 z^2).
Fixed64 Fixed64::Atan2(Fixed64 y, Fixed64 x) {
  // Avoids dividing by zero; with y also 0 the result is 0.
  if (x == 0) return PiOver2 * Sign(y);

  constexpr Fixed64 kWeight = EN2 * 28;
  const Fixed64 slope = y / x;
  const Fixed64 denominator = One + (kWeight * slope) * slope;
  if (denominator == MaxValue) return y < 0 ? -PiOver2 : PiOver2;

  if (Abs(slope) < One) {
    const Fixed64 angle = slope / denominator;
    // The slope is the same for opposite directions, so for a negative x half a turn is added or
    // taken off, by the sign of y.
    if (x > 0) return angle;
    return y < 0 ? angle - Pi : angle + Pi;
  }
  const Fixed64 angle = PiOver2 - slope / (slope * slope + kWeight);
  return y < 0 ? angle - Pi : angle;
}

}  // namespace Brask
