// Conditions on buffs and signs.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellConditionSvc {

bool HasBuff(const BattleHero& hero, int32_t buffId);

// Mode 0 lacks the type and 1 has it; 2 lacks every negative buff and 3 has one.
bool CheckBuffType(const BattleHero& hero, int32_t mode, BuffType type);

int32_t CountEnemiesWithBuff(BattleHero& caster, int32_t buffId);

// With a spell id above 0, the caster must also know that spell.
bool CheckNoEnemyHasGroupBuff(BattleHero& caster, int32_t groupId, int32_t neededSpellId);
bool CheckNoFriendHasGroupBuff(BattleHero& caster, int32_t groupId, int32_t neededSpellId);

// False for a missing or empty group.
bool CheckHaveGroupAllBuff(const BattleHero& hero, int32_t groupId);

// Sign 9999 is that of the triggering spell. False either way when the cast names no such sign or creator.
bool CheckHeroSign(const BattleHero& hero, const SpellCastParam& cast, int32_t creatorType, int32_t signId,
                   bool wanted);

// Both are false without the sign.
bool CheckSignAtLeast(const BattleHero& hero, uint32_t creatorId, int32_t signId, int32_t count);
bool CheckSignBelow(const BattleHero& hero, uint32_t creatorId, int32_t signId, int32_t count);

}  // namespace Brask::SpellConditionSvc
