// Finding buffs and their rows.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellBuffSvc {

// The row of the level, or of the next lower level that has one.
Ptr<const SpellBuffDesc> GetBuffDescDynamicLevel(int32_t buffId, int32_t buffLevel);

}  // namespace Brask::SpellBuffSvc
