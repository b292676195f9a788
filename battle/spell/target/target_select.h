// Selecting the targets of a cast or of an effect row.
#pragma once

#include "battle/fwd.h"
#include "battle/spell/state/spell_enums.h"

namespace Brask::TargetSelectSvc {

// The creatures that the spell could be aimed at, the best first.
HeroList SelectSpellCastTarget(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> aiEnemy, BattleSpell& spell);

EffectTargetList SelectEffectTarget(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& effectDesc);

// Removes those that fail the row's conditions.
void SelectByTargetCond(BattleObj& battle, BattleHero& caster, const NewSpellEffectDesc& desc, HeroList& targetList,
                        Ptr<SpellCastParam> castParam);

// A creature with object id 0 becomes a position.
Shared<EffectTarget> BattleHeroToEffectTarget(Ptr<BattleHero> hero, EffectTargetType targetType);

}  // namespace Brask::TargetSelectSvc
