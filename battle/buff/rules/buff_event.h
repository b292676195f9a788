// Raising the events that activate buffs. Any of these can kill, summon, add or remove buffs, and re-enter its caller.
#pragma once

#include "battle/fwd.h"

namespace Brask {

enum class RageType : int32_t;

namespace SpellBuffEvent {

// Offers the event to the creature's listening buffs, and gives the number of activations.
int32_t ActiveBuffOnEvent(BattleObj& battle, BattleHero& hero, BuffEffectEvent effectEvent, int64_t timeParam1 = 0,
                          Ptr<EffectTrigger> trigger = nullptr);

// Raises a battle-wide event on every creature that listens to it.
void OnListenEvent(BattleObj& battle, BuffEffectEvent effectEvent);

// Buffs.
void OnBuffCreate(BattleObj& battle, BattleBuff& buff, Ptr<SpellCastParam> castParam, int32_t hitIdx);
enum class BuffNumChange { Added = 1, Removed = 2 };
void OnBuffNumChg(BattleObj& battle, BattleHero& hero, BuffNumChange addType);
void OnBuffAddProp(BattleHero& hero, int32_t propId, int64_t chgVal);
void OnAddControlState(BattleObj& battle, BattleHero& caster, BattleHero& target, HeroStateID controlStateId,
                       SpellCastParam& castParam);

// Casts: when one attacks its selected target, and when one ends.
void OnSpellAttack(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam);
void OnCastSpell(BattleObj& battle, BattleHero& caster, SpellCastParam& castParam);

// Hits, heals and deaths.
void OnHeroHurtEnemy(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                     int32_t hitIdx, const HurtDataOne& hurt);
void OnSelfHealTarget(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam,
                      int32_t hitIdx, const HurtDataOne& hurt);
void OnBreakShield(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx,
                   int32_t shdType);
void OnHeroDie(BattleObj& battle, BattleHero& dead, BattleHero& killer, Ptr<SpellCastParam> castParam, int32_t hitIdx);

// Skill movements.
void OnKnockback(BattleObj& battle, BattleHero& caster, BattleHero& target, SpellCastParam& castParam, int32_t hitIdx);
void OnSkillMoveBegin(BattleObj& battle, BattleHero& hero, bool isFlash);
void OnSkillMoveEnd(BattleObj& battle, BattleHero& hero);
void OnChargeBeBlock(BattleObj& battle, BattleHero& hero);

// Resources. The first three also keep the creature's running totals.
void OnLostHp(BattleObj& battle, BattleHero& hero, int64_t lostHp);
void OnGetEnergy(BattleObj& battle, BattleHero& hero, int64_t energy);
void OnGetAnger(BattleObj& battle, BattleHero& hero, int64_t anger);
void OnChangeRage(BattleObj& battle, BattleHero& hero, RageType rageType, int64_t rageChange);

}  // namespace SpellBuffEvent
}  // namespace Brask
