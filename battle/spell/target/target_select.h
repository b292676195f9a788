// Selecting the targets of a cast or of an effect row.
#pragma once

#include "battle/fwd.h"
#include "battle/spell/state/spell_enums.h"
#include "core/base/maybe.h"

namespace Brask::TargetSelectSvc {

// The creatures that the spell could be aimed at, the best first.
HeroList SelectSpellCastTarget(BattleObj& battle, BattleHero& caster, Ptr<BattleHero> aiEnemy, BattleSpell& spell);

// The creatures or the position that one row acts on, in the order in which it does.
EffectTargetList SelectEffectTarget(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& effectDesc);

// Pool and area, creature type, condition, filter, forced target, stealth and count, in that order.
HeroList SelectEffectTargetInner(BattleObj& battle, SpellCastParam& castParam, const NewSpellEffectDesc& effectDesc);

// Those that the row's effect chooses itself.
HeroList SelectEffectDecideTarget(BattleObj& battle, SpellCastParam& castParam, BattleSpell& spell,
                                  const NewSpellEffectDesc& effectDesc);
HeroList SelectEffectDecideTarget(BattleObj& battle, SpellCastParam& castParam, BattleBuff& buff,
                                  const NewSpellEffectDesc& effectDesc);

// Removes those that fail the row's conditions.
void SelectByTargetCond(BattleObj& battle, BattleHero& caster, const NewSpellEffectDesc& desc, HeroList& targetList,
                        Ptr<SpellCastParam> castParam);

// A creature with object id 0 becomes a position.
Shared<EffectTarget> BattleHeroToEffectTarget(Ptr<BattleHero> hero, EffectTargetType targetType);

// The creatures that the player chose for a manual cast; none for any other cast.
Maybe<HeroList> GetSpellSelectTargets(BattleObj& battle, SpellCastParam& castParam);

// The targets of row `hitIdx` - 1 of a triggered cast; none without a trigger or without that row.
Maybe<HeroList> SelectTargetList(BattleObj& battle, SpellCastParam& castParam, int32_t hitIdx);

// The most targets that a row may have; never below 1.
int32_t CalcTargetNum(const NewSpellEffectDesc& effectDesc);
void DeleteTargetByNum(BattleObj& battle, HeroList& targetList, int32_t deleteNum,
                       const NewSpellEffectDesc& effectDesc);

}  // namespace Brask::TargetSelectSvc
