// The properties that every summon inherits from its caster.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct CSPropIDTypeDesc;

namespace SummonDefaultExtendsPropManager {

void AddExtendsProp(const CSPropIDTypeDesc& rule, BattleHero& summon, const HeroProp& casterProp);

}  // namespace SummonDefaultExtendsPropManager
}  // namespace Brask
