// The snapshot of a caster from which damage over time is dealt.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleDamageCalc {

// Takes the battle's next cast sequence number.
Shared<DamageCalcParam> CreateDamageCalcParam(BattleObj& battle, const BattleHero& hero);

// Makes the creature a stand-in for the caster of the snapshot.
void SetHeroPropByDmgParam(BattleHero& npcHero, const DamageCalcParam& dmgParam);

}  // namespace Brask::BattleDamageCalc
