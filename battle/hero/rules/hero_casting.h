// The creature's ways into a cast.
#pragma once

#include "battle/fwd.h"
#include "core/math/int_position.h"

namespace Brask::BattleHeroSvc {

// Starts a cast that the AI or a player's command has prepared. A symbiont follows a hero's manual cast.
void HeroCastActiveSpell(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell);

// Faces the cast's position, if the spell asks for that and the creature may turn.
void TurnToCastPoint(BattleHero& hero, const SpellCastParam& castParam, const BattleSpell& spell);

// Whether it has a living symbiont with a manual spell.
bool CheckSymbiont(const BattleHero& hero);
void DealSymbiontCastManualSpell(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> selectHero,
                                 Vector3IntFloat selectPosition);

// Casts every passive spell whose conditions hold.
void HeroCastPassiveSpell(BattleObj& battle, BattleHero& hero);
bool CheckCastPassiveSpell(BattleObj& battle, BattleHero& hero, const BattleSpell& spell);

// Whether the row's target conditions, taken as caster conditions, hold for the creature.
bool CheckConditionInterface(BattleObj& battle, BattleHero& hero, const NewSpellEffectDesc& desc);

}  // namespace Brask::BattleHeroSvc
