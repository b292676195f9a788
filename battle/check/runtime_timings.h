// Fixed workloads for comparing the speed of the external script runtime with that of the built-in logic.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/format.h"

namespace Brask::ILRuntimeTest {

// Formats nothing: only the cost of building its arguments is of interest.
std::optional<std::string> FormatLog(std::string_view format, std::span<const FormatArg> args);

// 10,000 rounds that each build the arguments of a log line, or with `log` off do not.
void Log(bool log);
void TestLog(int32_t round);
void TestNoLog(int32_t round);

// By trial division, and true for every number up to 2.
bool isprime(int32_t n);
// How many primes there are up to n.
int32_t primes(int32_t n);

// Both log their times in milliseconds.
void TestPrimes(int32_t times, int32_t n);
void TestMath();

// A sweep of sector tests across the edge of a circle, for stepping through.
void TestSectorBug();

}  // namespace Brask::ILRuntimeTest
