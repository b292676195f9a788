// Spells that give way to another while a condition holds.
#pragma once

#include "battle/fwd.h"
#include "battle/spell/state/spell_enums.h"

namespace Brask::BattleSpellReplaceSvc {

// The spell to cast in place of `spell`, added to the caster's lists at first use; none while no condition holds.
Ptr<BattleSpell> CheckGetRepalceSpell(BattleObj& battle, BattleHero& caster, const BattleSpell& spell);

bool CheckCondition(BattleObj& battle, BattleHero& caster, SpellReplaceCondType type, int32_t param1, int32_t param2);

// Each holds when there is at least that much of the thing named.
bool CheckConsumeRune(BattleHero& caster, int32_t runeId, int32_t value);
bool CheckBuffExist(BattleHero& caster, int32_t buffId, int32_t layers);
bool CheckDescIdGE(BattleHero& caster, int32_t descId, int32_t count);
bool CheckSummonCount(BattleHero& caster, int32_t descId, int32_t count);  // Id 0 is any summon.
bool CheckCasterPropGE(BattleHero& caster, int32_t propId, int32_t value);
bool CheckExistSign(BattleHero& caster, int32_t signId, int32_t count);

}  // namespace Brask::BattleSpellReplaceSvc
