// Adding to, removing from and reading the lists through which buffs influence a creature's damage.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct DamageInfluenceFactor;

namespace BattleDamageInfluenceSvc {

// None for a number that is no type.
Ptr<DamageInfluenceFactor> GetDmgInfluenceFactor(BattleHero& hero, DamageInfluenceType infType);

// Logs an error and gives false for an unknown type or a full list.
bool AddDamageInfluence(BattleHero& hero, DamageInfluenceType infType, const Shared<DamageInfluenceNode>& node);
void RemoveDamageInfluence(BattleHero& hero, DamageInfluenceType infType, uint32_t buffObjId, int32_t effectIdx);

// The shield with the gains of the creature that receives it.
int64_t CalcShieldGain(const BattleHero& hero, int64_t preShield);

}  // namespace BattleDamageInfluenceSvc
}  // namespace Brask
