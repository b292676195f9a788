// Colours, as floats from 0 to 1 and as bytes.
#pragma once

#include <cstdint>

#include "platform/math/vector.h"

namespace Brask::Engine {

// Holds colours as floats or bytes and converts between the two, with Vec4 as the go-between so
// that scaling and blending reuse the vector functions. Float channels may leave the range from 0
// to 1; the conversion to bytes is where they are limited.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Color&) const = default;
};

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  bool operator==(const Color32&) const = default;
};

inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kYellow{1, 1, 0, 1};
inline constexpr Color kCyan{0, 1, 1, 1};
inline constexpr Color kMagenta{1, 0, 1, 1};

inline Vec4 ToVec4(const Color& color) { return {color.r, color.g, color.b, color.a}; }
inline Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
// Dividing by 255 rather than 256 makes the byte 255 exactly 1, and bytes survive the way to
// floats and back.
inline Color ToColor(Color32 color) { return ToColor(Vec4(color.r, color.g, color.b, color.a) / 255.0f); }

inline Color32 ToColor32(const Color& color) {
  // Limiting comes before the cast, so 1.2 gives 255 instead of wrapping. 0.5 becomes 127.5 and
  // rounds to 128.
  const auto toByte = [](float channel) { return static_cast<uint8_t>(RoundToInt(Clamp01(channel) * 255)); };
  return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

inline Color Lerp(const Color& from, const Color& to, float t) { return ToColor(Lerp(ToVec4(from), ToVec4(to), t)); }

}  // namespace Brask::Engine
