// The conditions that tables name.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

BRASK_ENUM(SpellConditionType, None = 0, TargetNotCaster = 8, LeastHp = 34);

}  // namespace Brask
