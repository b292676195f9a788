// The wall clock as Unix time. It never enters a battle's state.
#pragma once

#include <cstdint>

namespace Brask::TimeUtil {

int64_t GetNowSysMs();
int64_t GetNowSysSecond();

}  // namespace Brask::TimeUtil
