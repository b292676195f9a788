// Properties as they count between two creatures.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// Whose property is read.
enum class PropSide { Caster = 0, Target = 1 };

namespace BattleDamageCalc {

// The property with the influences that apply to this pair; using one restarts its cooldown.
int64_t GetRelativeProp(BattleObj& battle, BattleHero& caster, BattleHero& target, Ptr<SpellCastParam> castParam,
                        PropSide side, CSPropIDType propId);

}  // namespace BattleDamageCalc
}  // namespace Brask
