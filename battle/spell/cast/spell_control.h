// The stages of a running cast: prepare, attack, hit and end.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleSpellControl {

// One logic sub-step of a creature's cast and bullets.
void UpdateHeroSpell(BattleObj& battle, BattleHero& hero);

// One sub-step of the cast alone. Stages of no length are crossed in one call.
void UpdateCastingSpellControl(BattleObj& battle, BattleHero& hero);

// Prepare, attack and one hit at once, beside whatever cast is running. The spell is not cleared afterwards.
void CastInstantSpell(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam);

// Fixes the cast's `attackTargetList`.
void CalcSpellAttackTarget(BattleHero& hero, BattleSpell& spell, SpellCastParam& castParam);

void EndSpell(BattleObj& battle, BattleHero& hero, bool isInterrupt);

// Ends the running cast if its spell admits the event.
void InterruptSpell(BattleObj& battle, BattleHero& hero, SpellInterruptEvent interruptEvent, Ptr<BattleHero> attacker);
bool NeedInterrupt(BattleObj& battle, const BattleHero& hero, SpellInterruptEvent interruptEvent);
void DoInterrupt(BattleObj& battle, BattleHero& hero, SpellInterruptEvent interruptEvent, Ptr<BattleHero> attacker);

// `castParam` is the cast that did the damage.
void OnHurt(BattleObj& battle, BattleHero& hero, SpellCastParam& castParam, const HurtDataOne& hurt);
void OnHeroDie(BattleObj& battle, BattleHero& hero);

}  // namespace Brask::BattleSpellControl
