/*
 * Reads the system clock, which can jump when the machine's time is set, unlike the steady
 * stopwatch.
 */
#include "core/time/time_util.h"

#include <chrono>

namespace Brask::TimeUtil {

int64_t GetNowSysMs() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

int64_t GetNowSysSecond() { return GetNowSysMs() / 1000; }

}  // namespace Brask::TimeUtil
