// The snapshot of a caster from which damage over time is dealt.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleDamageCalc {

// Takes the battle's next cast sequence number.
Shared<DamageCalcParam> CreateDamageCalcParam(BattleObj& battle, const BattleHero& hero);

// Loads the snapshot into the creature that stands in for the caster.
void SetHeroPropByDmgParam(BattleHero& npcHero, const DamageCalcParam& dmgParam);

}  // namespace Brask::BattleDamageCalc
