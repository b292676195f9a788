/*
 * Rates the device once and caches the level. Rate looks the device up by name and falls back on
 * the scored facts; CPUBenchMark then times the processor, and Combine merges the two into the
 * final level. A mobile PC skips both and counts as HIGH.
 */
#include "client/view/quality/hardware_manager.h"

#include "client/framework/phone/platform.h"
#include "client/net/trace_log.h"
#include "platform/system/clock.h"

namespace Brask {
namespace {

struct Verdict {
  HardwareLevel level;
  // Tells in the trace which rule of Combine decided.
  int32_t logCode;
};

// MidLow comes out lower on a fast processor than on a middle one; devices in the field are set up by that.
Verdict Combine(CPULevel processor, HardwareLevel rated) {
  using Level = HardwareLevel;
  if (processor == CPULevel::Low) return {Level::LOW, 1};
  if (processor == CPULevel::Middle && (rated == Level::MEDIUM || rated == Level::HIGH || rated == Level::MidLow)) {
    return {Level::MEDIUM, 2};
  }
  if (rated == Level::HIGH) return {Level::HIGH, 3};
  if (rated == Level::MEDIUM) return {Level::MEDIUM, 4};
  return {Level::LOW, 5};
}

}  // namespace

void CPUBenchMark::Run() {
  const Settings& settings = Settings::Instance();
  const auto& stopwatch = Engine::Time().stopwatch;
  const int64_t start = stopwatch();
  // By default 30000 digits at 10 a cell make 3000 cells.
  PiSeries::Sum(Div(m_digitNum, settings.CALCULATE_STEP), settings.BASE,
                [&] { return stopwatch() - start > m_maxCostTime; });
  m_costTime = stopwatch() - start;

  // Up to 800 ms is High and up to 1200 is Middle by default. A run cut short counts as Low only
  // if its limit is not below the middle bound.
  if (m_costTime <= settings.CPU_HIGH_LEVEL_Time) {
    m_level = CPULevel::High;
  } else {
    m_level = m_costTime <= settings.CPU_MIDDLE_LEVEL_Time ? CPULevel::Middle : CPULevel::Low;
  }
}

void HardwareManager::Initialize() {
  if (mInited) return;
  mLevel = HardwareLevel::LOW;
  if (Platform().IsMobilePCDevice()) {
    mLevel = HardwareLevel::HIGH;
  } else {
    mLevel = Rate();
    CPUBenchMark benchmark;
    benchmark.Run();
    mCPULevel = benchmark.GetLevel();
  }
  // On a mobile PC the processor level is still its initial High, so HIGH passes through with code
  // 3.
  const Verdict verdict = Combine(mCPULevel, mLevel);
  mLevel = verdict.level;
  NetWork::TraceLog::Trace("------CalculatePIFromCPU---{0}--", verdict.logCode);
  // Set last, so that an exception on the way leaves the next call to try again.
  mInited = true;
}

HardwareLevel HardwareManager::Rate() {
  mHardWareInfo = MakeShared<DeviceRating>();
  // FIALED means that no name matched; only then are the facts scored.
  if (const HardwareLevel known = mHardWareInfo->GetHardwareLevel(); known != HardwareLevel::FIALED) return known;
  mHardWareInfo = MakeShared<AndroidRating>();
  const HardwareLevel scored = mHardWareInfo->GetHardwareLevel();
  return scored == HardwareLevel::FIALED ? HardwareLevel::LOW : scored;
}

float HardwareManager::GetHardwareLevel() {
  Initialize();
  return static_cast<float>(ToInt(mLevel));
}

}  // namespace Brask
