// The way of a damage record to a creature. The record comes in with the positive amount in `damage`; once the hit
// is accepted, `damage` holds the negated amount and `chgHp` and `chgShield` the changes made.
#pragma once

#include "battle/fwd.h"

namespace Brask {

// In which role a creature takes a hit.
enum class HurtTargetType : int32_t { Target = 0, Bearer = 1, TransferReceiver = 2, SoulChainPartner = 3 };

namespace BattleHeroSvc {

// Every damage event. It emits the records of shares, shields and heals; the caller emits `hurt` afterwards.
void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
            Ptr<HurtDataOne> hurt);
inline void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                   HurtDataOne& hurt) {
  OnHurt(battle, caster, target, castParam, hitIdx, &hurt);
}

// Skips immunity, redirection and the rules that follow a hit.
void OnDamageRebound(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                     HurtDataOne& reboundHurt);

// True when the target is immune; the record is then filled for the view.
bool DoDamageImmune(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                    int32_t hitIdx, HurtDataOne& hurt);

// `DealHurt` and the rules that follow a hit. They run for a dead target and for no damage too.
void DoHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
            HurtDataOne& hurt, Ptr<SoulChainData> soulChainData, HurtTargetType targetType);

// Reductions, shields, protections from a lethal hit, the loss of hit points, and death.
void DealHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
              HurtDataOne& hurt, Ptr<SoulChainData> soulChainData, HurtTargetType targetType);

void DoHurtAfter(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                 const HurtDataOne& hurt);
void RecordNewHurtTime(const BattleObj& battle, const BattleHero& caster, BattleHero& target);

// Gives the cast's extra buffs, once to each target.
void DoHurtExtraBuff(BattleHero& caster, BattleHero& target, SpellCastParam& castParam);

// Adds critical damage to the buff that collects it.
void DoHurtBuffType2(BattleHero& target, const HurtDataOne& hurt, const SpellCastParam& castParam);

}  // namespace BattleHeroSvc
}  // namespace Brask
