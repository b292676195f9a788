/*
 * Checks the call statistics and the stopwatch against a hand-driven clock. Both classes take the
 * clock as a function, so a test moves time by adding to ticks and the logged figures are exact.
 * Ten million ticks make one second. The counter carries over between tests, which is harmless
 * because only differences are measured.
 */
#include "core/time/perf_stat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/error.h"
#include "tests/support/log_capture.h"

namespace Brask {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

int64_t ticks = 0;
int64_t FakeClock() { return ticks; }

void Measure(PerfStat& stat, int32_t id, int64_t span) {
  stat.StartPerf(id);
  ticks += span;
  stat.EndPerf(id);
}

TEST(PerfStatTest, SummarisesNestedAndPlainCalls) {
  LogCapture log;
  PerfStat stat(FakeClock);
  stat.Start();
  stat.Register(0, "OneFrame");
  // The first name registered for an id stays, as the log below shows.
  stat.Register(0, "Renamed");
  stat.Register(2, "Physics");

  stat.StartPerf(0);
  Measure(stat, 2, 1'000'000);
  Measure(stat, 2, 3'000'000);
  // A nested call of a running id adds to its count but not to its time: the total is 5000000 and
  // not 6000000, and the average is 5000000 / 2. Percent is in thousandths, so 4000000 of 5000000
  // reads 800.
  Measure(stat, 0, 1'000'000);
  stat.EndPerf(0);
  stat.EndPerf(0);  // Unpaired.
  stat.LogAll(61'250);

  EXPECT_THAT(log.Lines(LogLevel::Debug),
              ElementsAre("PerfStat.LogAll name                 OneFrame count       2 total   5000000 avg    2500000 "
                          "max    5000000 min    5000000 percent 1000",
                          "PerfStat.LogAll name                  Physics count       2 total   4000000 avg    2000000 "
                          "max    3000000 min    1000000 percent 800",
                          StartsWith("PerfStat.LogAll logicTime 061.250 cpuTime 000.500 cpuFreq 10000000 LogLevel ")));
  EXPECT_THROW(stat.StartPerf(PerfStat::IDMaxValue), Error);
}

TEST(PerfStatTest, ClearAllForgetsExtremes) {
  LogCapture log;
  PerfStat stat(FakeClock);
  stat.Start();
  Measure(stat, 1, 1);
  Measure(stat, 1, 900);
  stat.ClearAll();
  // 40 lies between the earlier 1 and 900, so a leftover minimum or maximum would show.
  Measure(stat, 1, 40);
  stat.LogAll(0);

  EXPECT_THAT(log.Lines().at(0),
              EndsWith("count       1 total        40 avg         40 max         40 min         40 percent   0"));
}

TEST(StopwatchTest, CountsOnlyWhileRunning) {
  Stopwatch watch(FakeClock);
  watch.Start();
  ticks += 20'000;
  watch.Stop();
  ticks += 500'000;
  // Starting again adds to the 20000 ticks already counted, and Start on a running watch changes
  // nothing: 30000 ticks are 3 ms.
  watch.Start();
  ticks += 10'000;
  watch.Start();
  EXPECT_EQ(watch.ElapsedMilliseconds(), 3);
}

}  // namespace
}  // namespace Brask
