// Shields that take damage, and shields that grow from damage dealt and from excess healing.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleHeroSvc {

// The oldest shield absorbs first; `damage` keeps the rest.
void DoShieldBuffAbsorbDamage(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                              int32_t hitIdx, HurtDataOne& hurt, int64_t& damage);

// After a hit that took hit points: a share of its damage goes to a shield of the caster.
void DoDmgTransShield(BattleObj& battle, BattleHero& caster, const HurtDataOne& hurt);

void DoHealOverflow(BattleObj& battle, BattleHero& caster, BattleHero& target, const SpellCastParam& pCastParam,
                    int64_t overflowHeal);
void DoLifeStealOverflow(BattleObj& battle, BattleHero& caster, const SpellCastParam& pCastParam,
                         int64_t overflowSteal);

}  // namespace Brask::BattleHeroSvc
