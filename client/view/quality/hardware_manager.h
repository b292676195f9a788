// The device's hardware level: its rating, held down by a benchmark of its processor.
#pragma once

#include "client/framework/util/singleton.h"
#include "client/view/quality/device_rating.h"
#include "client/view/quality/pi_series.h"
#include "core/base/arith.h"

namespace Brask {

BRASK_ENUM(CPULevel, Low = 1, Middle = 2, High = 3);

// Times the computation of pi. It blocks for up to its time limit and one division more.
class CPUBenchMark {
 public:
  struct Settings : Singleton<Settings> {
    int32_t CPU_MIDDLE_LEVEL_Time = 1200;  // Milliseconds.
    int32_t CPU_HIGH_LEVEL_Time = 800;
    int32_t CALCULATE_STEP = 10;  // Decimal digits in a cell.
    int64_t BASE = PiSeries::kTenDigits;
  };

  CPUBenchMark() = default;
  CPUBenchMark(int32_t digitNum, int32_t maxCostTime) : m_digitNum(digitNum), m_maxCostTime(maxCostTime) {}

  void Run();
  CPULevel GetLevel() const { return m_level; }
  int32_t GetLevelValue() const { return ToInt(m_level); }
  int64_t GetTotalMilliseconds() const { return m_costTime; }

 private:
  int32_t m_digitNum = 30000;
  CPULevel m_level = CPULevel::Low;
  int64_t m_costTime = 0;
  int32_t m_maxCostTime = Settings::Instance().CPU_MIDDLE_LEVEL_Time;
};

class HardwareManager {
 public:
  // Rates the device, once until UnInitialize. After a DataError it stays unrated.
  void Initialize();
  void UnInitialize() { mInited = false; }
  // Rates it if that has not been done. The result is never MidLow.
  float GetHardwareLevel();
  HardwareLevel HwLevel() const { return mLevel; }

 private:
  HardwareLevel Rate();

  Shared<IHardwareRatin> mHardWareInfo;
  HardwareLevel mLevel = HardwareLevel::LOW;
  CPULevel mCPULevel = CPULevel::High;
  bool mInited = false;
};

// The way to the shared manager.
struct HardwareUtil : Singleton<HardwareUtil> {
  static HardwareManager& GetHardwareManager() { return Engine::State<HardwareManager>(); }
  static float GetHardwareLevel() { return GetHardwareManager().GetHardwareLevel(); }
};

}  // namespace Brask
