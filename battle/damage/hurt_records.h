// New hurt records. Making one raises the target's `hurtSeq`.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/vocabulary.h"

namespace Brask {

namespace BattleDamageCalc {

// Sets types and ids but no amount, which the caller fills in.
Shared<HurtDataOne> CreateDamageData(const BattleHero& caster, BattleHero& target, const BattleHero& attacker,
                                     int32_t spellId, int32_t spellLevel, SpellDamageType damageType,
                                     SpellLostHpType lostHpType);
// `attacker` is recorded apart from `caster`; a plain spell heal passes the healer for both.
Shared<HurtDataOne> CreateHealData(const BattleHero& caster, BattleHero& target, const BattleHero& attacker,
                                   int32_t spellId, int32_t spellLevel);
// Carries spell id and level 0, as no spell is passed in.
Shared<HurtDataOne> CreateLifeStealData(BattleHero& caster);

}  // namespace BattleDamageCalc
}  // namespace Brask
