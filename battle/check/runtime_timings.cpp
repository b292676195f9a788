/*
 * Runs fixed workloads in loops, either timing them or leaving that to the caller. TestPrimes and
 * TestMath go through MillisecondsFor and write their figures to the trace log; the log and sector
 * tests only run and report nothing. Keep stands between the work and the optimiser, which could
 * otherwise drop a loop whose result is unused.
 */
#include "battle/check/runtime_timings.h"

#include <array>

#include "core/base/arith.h"
#include "core/log/trace_log.h"
#include "core/math/il_math.h"
#include "core/time/stopwatch.h"

namespace Brask::ILRuntimeTest {
namespace {

constexpr std::array p1{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr std::array p2{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr std::array p3{"hello",  "world",     "foo",    "bar",           "func",
                        "action", "predicate", "static", "ILRuntimeTest", "Update"};
constexpr std::array p4{21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

// Makes the optimiser keep work whose result nobody reads.
template <class T>
void Keep(const T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

template <class Work>
int64_t MillisecondsFor(int32_t rounds, Work work) {
  Stopwatch watch;
  watch.Start();
  for (int32_t round = 0; round < rounds; ++round) Keep(work());
  return watch.ElapsedMilliseconds();
}

template <class Root>
void TimeRoot(std::string_view format, Root root) {
  constexpr int32_t kRounds = 1'000'000;
  int32_t result = 0;
  // The lambda also stores the root outside, so that the line logged below shows the value of the
  // last round.
  const int64_t elapsed = MillisecondsFor(kRounds, [&] { return result = root(); });
  TraceLog::Debug(format, result, elapsed);
}

}  // namespace

std::optional<std::string> FormatLog(std::string_view, std::span<const FormatArg> args) {
  Keep(args);
  return std::nullopt;
}

void Log(bool log) {
  for (const int32_t first : p1) {
    for (const int32_t second : p2) {
      for (const char* third : p3) {
        for (const int32_t fourth : p4) {
          if (log) FormatLog("{0} {1} {2} {3}", std::array<FormatArg, 4>{first, second, third, fourth});
          // Runs with logging off too, so that the loops are not removed and the two variants
          // differ only by the log call.
          Keep(fourth);
        }
      }
    }
  }
}

void TestLog(int32_t round) {
  for (int32_t i = 0; i < round; ++i) Log(true);
}

void TestNoLog(int32_t round) {
  for (int32_t i = 0; i < round; ++i) Log(false);
}

bool isprime(int32_t n) {
  for (int32_t divisor = 2; divisor < n; ++divisor) {
    if (n % divisor == 0) return false;
  }
  return true;
}

int32_t primes(int32_t n) {
  int32_t count = 0;
  // Stopping at 2 keeps out the lower numbers, for which isprime gives true; n = 10 counts 7, 5, 3
  // and 2, so 4.
  for (int32_t candidate = n; candidate >= 2; --candidate) count += isprime(candidate) ? 1 : 0;
  return count;
}

void TestPrimes(int32_t times, int32_t n) {
  const int64_t elapsed = MillisecondsFor(times, [&] {
    // Makes n look changed in each round; otherwise the compiler could work out primes(n) once and
    // reuse it.
    Keep(n);
    return primes(n);
  });
  TraceLog::Debug("IL primes loop {0} ", Div(elapsed, times));
}

void TestMath() {
  TimeRoot("reckon_sqrt result {0} time {1}", [] { return ILMath::reckon_sqrt(4); });
  TimeRoot("shift_sqrt result {0} time {1}", [] { return ILMath::shift_sqrt(4); });

  // The empty loop, as the baseline of the two above.
  TimeRoot("Math.Sqrt result {0} time {1}", [] { return 2; });
}

void TestSectorBug() {
  for (int32_t angle = 49; angle <= 60; ++angle) {
    Keep(ILMath::IsCollisionCircleSector(7463, 11408, 900, 7765, 9015, 4000, angle, 80));
  }
}

}  // namespace Brask::ILRuntimeTest
