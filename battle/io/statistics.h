// The running statistics of a battle: a fight record for each creature, and side A's battle-wide counters.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleStatisticSvr {

// Heroes and monsters without a creator.
bool NeedStatHero(const BattleHero& hero);

// Who is credited with a creature's deeds: the creator of a summon, magic field or shadow, otherwise itself.
BattleHero& GetStatCaster(BattleHero& hero);

void OnSpellEffect(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell, const EffectTargetList& targets);
void OnSpellCastStatEnd(BattleSpell& spell);
void OnManualSpellHits(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell);

void OnHurt(BattleObj& battle, BattleHero& caster, BattleHero& target, const HurtDataOne& hurt,
            SpellCastParam& castParam);
void OnHeal(BattleObj& battle, BattleHero& caster, const HurtDataOne& heal);
void OnAddShield(BattleHero& caster, int32_t spellId, int64_t amount);
void OnHeroDie(BattleObj& battle, BattleHero& dead, BattleHero& killer);

void OnActiveBuffOnEvent(BattleObj& battle, BattleHero& hero, BuffEffectEvent event, int64_t eventValue,
                         Ptr<EffectTrigger> trigger);
void OnCallSummon(BattleObj& battle, BattleHero& summon);
void OnSkillMoveBegin(BattleObj& battle, BattleHero& hero, bool isFlash);

// Writes the per-spell statistics of the survivors. Runs before the final statistics are filled.
void OnBattleEndWirteSpellStat(BattleObj& battle);

// Copies the creature's hit points and energy or anger into its fight record.
void RecordBars(const BattleHero& hero, OneFightInfo& fightInfo);

}  // namespace Brask::BattleStatisticSvr
