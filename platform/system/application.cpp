/*
 * Limits the quality level and gives access to the shared settings objects held by State.
 */
#include "platform/system/application.h"

#include <algorithm>

#include "platform/scene/runtime.h"

namespace Brask::Engine {

void QualitySettings::SetLevel(int32_t newLevel, bool applyExpensiveChanges) {
  // With three names, 7 becomes 2 and -1 becomes 0. The lower limit is applied last, so an empty
  // list gives 0.
  level = std::max(std::min(newLevel, Count(names) - 1), 0);
  expensiveChangesApplied = applyExpensiveChanges;
}

const std::string& QualitySettings::levelName() const { return At(names, level); }

ApplicationInfo& Application() { return State<ApplicationInfo>(); }
DeviceInfo& Device() { return State<DeviceInfo>(); }
ScreenInfo& Screen() { return State<ScreenInfo>(); }
QualitySettings& Quality() { return State<QualitySettings>(); }

}  // namespace Brask::Engine
