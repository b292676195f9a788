/*
 * Checks how a device gets its quality level, from grade tables given as text and from a timed
 * processor benchmark. The tests write hardware facts and tables into two shared singletons,
 * replace the stopwatch with their own function, and then ask for scores and levels. The level
 * comes from the device's name or, for an unknown device, from a weighted score, and a slow
 * benchmark can lower it.
 */
#include "client/view/quality/hardware_info.h"
#include "client/view/quality/hardware_manager.h"
#include "core/base/format.h"
#include "platform/phone/java_bridge.h"
#include "platform/system/application.h"
#include "platform/system/clock.h"
#include "tests/support/client/client_test.h"

namespace Brask {
namespace {

class DeviceRatingTest : public ClientTest {
 protected:
  DeviceRatingTest() { info.sModel = "Slate 9"; }

  // The next benchmark reads this time after its first division, and again at its end.
  static void BenchmarkTakes(int64_t milliseconds) {
    CPUBenchMark::Settings::Instance().CALCULATE_STEP = 10000;
    Engine::Time().stopwatch = [milliseconds, calls = 0]() mutable { return calls++ == 0 ? 0 : milliseconds; };
  }

  HardwareInfo& info = HardwareInfo::Instance();
  HardwareData& data = HardwareData::Instance();
};

TEST_F(DeviceRatingTest, FactsAreScoredByTheFirstRangeThatHoldsThem) {
  // Frequencies are compared as megahertz / 10, so 1800 meets Min = 180. Max is excluded and 2200
  // finds nothing, yet a range whose Min equals its Max holds that one value: 2500 scores 40,
  // while 2501 becomes 250.1 and misses.
  data.CPUGradeData = "x [1] = { Min = 180, Max = 220, Value = 30 }, [2]={Value=40,\nMax=250,Min=250}";
  for (const auto& [megahertz, score] : {std::pair(1800, 30), {2000, 30}, {2200, -1}, {2500, 40}, {2501, -1}}) {
    info.sMaxCoreFreq = megahertz;
    EXPECT_EQ(GHzParameter().GetScore(), score) << megahertz;
  }
  data.OSGradeData = "[1] = { Min = 800, Max = 2000, Value = 7 }";
  for (const auto& [version, score] :
       {std::pair("9", 7), {"5", -1}, {"10", 1200}, {"8.1.0", 1200}, {"Q", 0}, {"", 0}}) {
    info.sOsVersionStr = version;
    EXPECT_EQ(OSVersionParameter().GetScore(), score) << version;
  }
  EXPECT_EQ(CPUCountParameter().GetScore(), -1);
  EXPECT_THAT(TakeLog(Engine::LogLevel::Info), testing::Contains("配置表不存在------"));
}

TEST_F(DeviceRatingTest, TheLastRecordOfADeviceDecides) {
  const std::string first = "[1] = { Level = 3, DeviceName = \"SLATE 9\"" + std::string(200'000, ' ') + "}";
  for (const auto& [last, level] :
       {std::pair(R"([2] = { DeviceName = "slate 9", Level = 1 })", HardwareLevel::LOW),
        {R"([2] = { DeviceName = "slate 9", Level = 7 })", HardwareLevel::FIALED},
        {R"([2] = { DeviceName = "slate 9", Note = "", Level = 1 })", HardwareLevel::HIGH}}) {
    // Names match whatever their case. The record with a Note is not recognized, so Level 3 of the
    // first record stands.
    data.DeviceGradeData = first + last;
    EXPECT_EQ(DeviceRating().GetHardwareLevel(), level) << last;
  }
}

TEST_F(DeviceRatingTest, TheProcessorHoldsTheRatedLevelDown) {
  // The final levels for rated levels 1 to 4, and for an unknown device.
  const std::pair<int64_t, const char*> cases[] = {{800, "12311"}, {801, "12221"}, {1200, "12221"}, {1201, "11111"}};
  // A rated 3 stands up to 800 ms, becomes 2 from 801 to 1200 ms, and 1 beyond that.
  for (const auto& [milliseconds, expected] : cases) {
    std::string levels;
    for (int rated = 1; rated <= 5; ++rated) {
      data.DeviceGradeData = Format("[1] = {{ DeviceName = \"Slate 9\", Level = {0} }}", rated);
      // Armed again for each level, because the stopwatch yields its initial 0 just once.
      BenchmarkTakes(milliseconds);
      levels += Format("{0}", HardwareManager().GetHardwareLevel());
    }
    EXPECT_EQ(levels, expected) << milliseconds;
  }
}

TEST_F(DeviceRatingTest, APhoneBuildOnAPcIsHighWithoutRatingOrBenchmark) {
  Engine::Java().CurrentActivity()->CallFor<Engine::JavaRef>("getPackageManager")->Answer("hasSystemFeature", true);
  data.AndroidGradeData = "[1] = { Min = 0 }";  // Rating this device would raise.
  int32_t stopwatchReads = 0;
  // A benchmark would read at least 5000 ms here and pull the level down; the counter shows
  // whether one ran at all.
  Engine::Time().stopwatch = [&stopwatchReads] { return ++stopwatchReads * int64_t{5000}; };

  EXPECT_EQ(HardwareManager().GetHardwareLevel(), 3);
  EXPECT_EQ(stopwatchReads, 0);
}

TEST_F(DeviceRatingTest, TheBenchmarkStopsAfterTheFirstDivisionPastItsLimit) {
  // Each read advances the clock by 500 ms, so the total of 2000 is the value of the fourth read.
  Engine::Time().stopwatch = [now = 0]() mutable { return now += 500; };
  CPUBenchMark benchmark;

  benchmark.Run();

  EXPECT_EQ(benchmark.GetTotalMilliseconds(), 2000);
  EXPECT_EQ(benchmark.GetLevel(), CPULevel::Low);
}

TEST_F(DeviceRatingTest, ScriptsRateAnUnknownDeviceByItsWeightedScoreOnce) {
  Engine::Device() = {.systemVersion = "12", .processorCount = 8, .processorFrequency = 2000, .memorySize = 4096};
  StartClient();
  RunLua(R"(Data = Brask.HardwareData
    Data.SetCPUGradeData("[1] = { Min = 100, Max = 300, Value = 1000 }")
    Data.SetCPUCoreGradeData("[1] = { Min = 1, Max = 4, Value = 1000 }")
    Data.SetMemoryGradeData("[1] = { Min = 4096, Max = 4096, Value = 1000 }")
    Data.SetWeightValueData("[1]={ID=1,Weight=50} [2]={ID=2,Weight=50} [3]={ID=4,Weight=25} [4]={ID=5,Weight=99}")
    Data.InitHardwareInfo())");
  // These calls throw and must leave no level behind, since the next successful call has to rate
  // the device afresh.
  for (const char* malformed : {"[1]={Min=0,Value=1}", "[1]={Min=0,Max=1,Value=1} [2]={Min=1,Max=2,Value=1}"}) {
    data.AndroidGradeData = malformed;
    EXPECT_THROW(HardwareUtil::GetHardwareLevel(), DataError) << malformed;
  }

  // The score of 800 lies in both ranges; the first one wins and gives 3.
  data.AndroidGradeData = "[1]={Min=800,Max=801,Value=3} [2]={Min=0,Max=9999,Value=2}";
  BenchmarkTakes(1);
  // 500 is 1000 at a weight of 50 percent, and 300 is 1200 at 25 percent. Eight cores lie outside
  // the range of 1 to 4 and add nothing.
  EXPECT_EQ(AndroidRating().GetHardwareScore(), 500 + 300);
  EXPECT_EQ(RunLua("return Brask.HardwareUtil.GetHardwareLevel() == Brask.HardwareLevel.HIGH"), "true");
  data.AndroidGradeData = "";
  // The level is kept after the first success, so the changed table has no effect until
  // UnInitialize drops it.
  EXPECT_EQ(HardwareUtil::GetHardwareLevel(), 3);
  HardwareUtil::GetHardwareManager().UnInitialize();
  EXPECT_EQ(HardwareUtil::GetHardwareLevel(), 1);
}

}  // namespace
}  // namespace Brask
