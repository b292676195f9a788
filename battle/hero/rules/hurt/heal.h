// Heals, life steal and the panda heal chain. A heal is a hurt record with the positive amount in `damage`.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleHeroSvc {

// Every heal; in the state HealToDmg it becomes physical damage. The caller emits the record afterwards.
void DealHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
              HurtDataOne& hurt);

// Deals and emits a heal that a damage effect grants. With `healShow` above 0 it shows as life steal.
void SendDamageDeal(BattleObj& battle, BattleHero& caster, BattleHero& healTarget, SpellCastParam& castParam,
                    int64_t healValue, int32_t hitIdx, int32_t healShow);

// After a change of the maximum: the target heals itself by the change, or with `fixHpRate` back to its old rate.
void SyncHpForHpMax(BattleObj& battle, BattleHero& target, const ISpellObj& spellObj, SpellCastParam& castParam,
                    int64_t hpMaxChg, bool fixHpRate, bool notShow, int32_t hitIdx, int64_t oldHpRate);

// `DealHealData` with the buff events, the overflow shield and the statistics. Nothing for a dead target.
void OnHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
            HurtDataOne& hurt);
void DealHealData(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                  HurtDataOne& heal);
void DoBuffAbsorbHeal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                      int32_t hitIdx, HurtDataOne& heal);

// Life steal from a target in HealToDmg is dealt to it as damage, which steals again, up to this depth.
inline constexpr int32_t MaxStealConversionDepth = 32;

// After the hit, from its damage before shields.
void DoLifeSteal(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                 const HurtDataOne& hurt);

// The steal rate that the cast adds under conditions; 0 for any other property.
int64_t GetTransCondProp(BattleHero& caster, BattleHero& target, CSPropIDType propId, SpellCastParam& castParam);

// `lostHp` is negative.
void DoPandaHealChain(BattleHero& target, SpellCastParam& castParam, int64_t lostHp, int32_t hitIdx, bool isDeadlyHit);
void DoPandaHealChainOnDie(BattleHero& target, Ptr<SpellCastParam> castParam, int32_t hitIdx);

}  // namespace Brask::BattleHeroSvc
