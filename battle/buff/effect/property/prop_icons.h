// Keeping track of the buffs behind a creature's head icons.
#pragma once

#include "battle/buff/state/buff_enums.h"
#include "battle/fwd.h"

namespace Brask {

struct PropIconData;

namespace PropIconSvc {

// Records the icon that a property slot gives by the sign of its value. Both ignore buffs that the view is not shown.
void OnAddProp(PropIconData& icons, CSPropIDType propId, int64_t value, const BattleBuff& buff, int32_t effectIndex,
               int32_t slot);
void DoRemoveBuff(PropIconData& icons, const BattleBuff& buff);

// Only the icons of attack and defence are kept.
void AddIconType(PropIconData& icons, BuffPropIconType type, uint32_t buffObjId, int32_t bitIndex);
void SubIconType(PropIconData& icons, BuffPropIconType type, uint32_t buffObjId, int32_t bitIndex);

}  // namespace PropIconSvc
}  // namespace Brask
