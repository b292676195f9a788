// Which spell a creature casts of its own accord, and at what.
#pragma once

#include "battle/fwd.h"
#include "core/base/maybe.h"

namespace Brask {

struct SpellSelectCastTarget;

namespace AIHeroBehavior {

// One try, at most every 200 ms. Both results are cleared first. A try can draw random and sequence numbers even
// when it fails.
bool TryCalcCanCastSpell(BattleHero& hero, Maybe<SpellSelectCastTarget>& castTarget, Shared<SpellCastParam>& castParam);

// A hero's manual spell also pauses the battle, until the host resumes it.
void HeroAIStartCastSpell(BattleHero& hero, const SpellSelectCastTarget& castTarget, SpellCastParam& castParam);

}  // namespace AIHeroBehavior

namespace AIHeroSpellSelect {

// The first castable spell, or its replacement, that finds a target.
Ptr<BattleSpell> SelectCastSpell(BattleObj& battle, BattleHero& hero, Maybe<SpellSelectCastTarget>& castTarget);

// The spells that it may cast now, the smallest priority first.
SpellList GetAllCanCastSpellPriority(BattleObj& battle, BattleHero& hero);

// A point ahead or an attack point where the spell asks for one; otherwise the second form, which picks a creature.
Maybe<SpellSelectCastTarget> CalcCastTargetBySpell(BattleObj& battle, BattleHero& hero, BattleSpell& spell);
Maybe<SpellSelectCastTarget> DoCalcCastTargetBySpell(BattleObj& battle, BattleHero& hero, BattleSpell& spell);

// The creature's own field that draws its area damage, if it has one.
Ptr<BattleHero> SelectAttackPointMagicFieldBySpell(const BattleObj& battle, const BattleHero& hero,
                                                   const BattleSpell& spell);

// The first wounded creature of the wanted line, else the first of all. Nobody heals only itself at full health.
Ptr<BattleHero> SelectCastTargetByRuleRestore(BattleObj& battle, BattleHero& caster, const BattleSpell& spell,
                                              const HeroList& targetList);

}  // namespace AIHeroSpellSelect
}  // namespace Brask
