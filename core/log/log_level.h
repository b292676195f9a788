// The levels of the battle-side log.
#pragma once

#include <cstdint>
#include <string_view>

// Plain integers, because scripts and hosts hand in any value. A message passes a logger when its level is at least
// the logger's.
namespace Brask::LogLevel {

inline constexpr int32_t Any = 0;
inline constexpr int32_t TraceDetail = 1;
inline constexpr int32_t Trace = 2;
inline constexpr int32_t Debug = 3;
inline constexpr int32_t Error = 4;
inline constexpr int32_t Fatal = 5;
inline constexpr int32_t None = 10;

// The one-letter tag of a line; empty outside TraceDetail to Fatal.
std::string_view LevelToString(int32_t level);

// Ignores case; an unknown name gives Debug.
int32_t ParseFromString(std::string_view text);

}  // namespace Brask::LogLevel
