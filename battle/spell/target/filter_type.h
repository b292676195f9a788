// The filters that order or cut a list of targets.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

BRASK_ENUM(TargetFliterType, None = 0, Random = 13);

}  // namespace Brask
