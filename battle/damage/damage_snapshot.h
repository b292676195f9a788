// The snapshot of a caster from which damage over time is dealt.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleDamageCalc {

// Takes the battle's next cast sequence number.
Shared<DamageCalcParam> CreateDamageCalcParam(BattleObj& battle, const BattleHero& hero);

}  // namespace Brask::BattleDamageCalc
