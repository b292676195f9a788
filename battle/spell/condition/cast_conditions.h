// Conditions on spells and on the running cast.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellConditionSvc {

// 0 is any active spell, 1 a normal attack, 2 any other active spell; every other number is a spell id.
bool CheckSpellChoice(const BattleSpell& spell, int32_t choice);

bool KnowsSpell(const BattleHero& hero, int32_t spellId, int32_t minLevel);
bool IsCasting(const BattleHero& hero, int32_t spellId);

// Mode 0 is not the selected target and 1 is; 2 is not yet hit by the cast's bullet and 3 is.
bool CheckReboundTarget(const SpellCastParam& cast, const BattleHero& target, int32_t mode);

// How many creatures the caster's running cast has hurt.
bool CheckCastingSpellDmgHeroCount(const BattleHero& caster, int32_t relation, int32_t count);

// False either way when the cast has no source spell.
bool CheckBeHurtBySpellSeq(const BattleHero& caster, const BattleHero& target, const SpellCastParam& cast, bool wanted);

bool CheckSpellObjRangeType(const ISpellObj& spellObj, int32_t rangeType);
bool CheckEventCasterNotBuffCaster(const BattleBuff& buff, Ptr<const EffectTrigger> trigger);

}  // namespace Brask::SpellConditionSvc
