// The properties that every summon inherits from its caster.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct CSPropIDTypeDesc;

namespace SummonDefaultExtendsPropManager {

// Applies one row of the property table. It may fill the caster's list of wake-up bonuses.
void AddExtendsProp(const CSPropIDTypeDesc& rule, BattleHero& summon, HeroProp& casterProp);

}  // namespace SummonDefaultExtendsPropManager
}  // namespace Brask
