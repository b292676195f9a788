// Conditions on what a creature is, on its properties and on its states.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellConditionSvc {

// A shadow is no summon.
bool CheckHeroType(const BattleHero& hero, int32_t equality, int32_t heroType);

// A time traveller always passes. Sub-races can only turn a failed comparison into a pass.
bool CheckRace(const BattleHero& hero, int32_t equality, int32_t race, bool withSubraces);

// Passes when the caster itself fails the test; recorded battles depend on it.
bool CheckAllFriendRace(BattleHero& caster, int32_t equality, int32_t race, bool withSubraces);

bool CheckCreatorAliveOrReviving(const BattleHero& hero);

// A buff id above 0 excuses its holders.
bool CheckInMonsterGroup(const BattleHero& hero, int32_t groupId, int32_t unlessBuffId);

bool CheckNoGroupIdAnyFriend(BattleHero& hero, int32_t groupId);
// The creature's hit points per mille of its maximum, against the rate.
bool CheckTargetHpRate(const BattleHero& hero, int32_t relation, int32_t rate);

bool CheckPropCompare(const BattleHero& caster, const BattleHero& target, int32_t relation, CSPropIDType prop);

// By hit point rate, or else by maximum hit points.
bool CheckHpCompare(const BattleHero& caster, const BattleHero& target, int32_t relation, bool byMaximum);

bool CheckEnergyOrHpIsFull(const BattleHero& hero);

// What the owner has lost since the buff was added, against a share of its maximum.
bool CheckOwnerLostHpRate(const BattleBuff& buff, int32_t relation, int32_t rate);

bool CheckPropIsTeamMax(BattleHero& hero, CSPropIDType prop);

// Only heroes and big summons need a defender.
bool CheckAllFriendsDefended(BattleHero& hero);

bool CheckLatelyStun(const BattleHero& hero, int32_t withinMs);

// It can be moved, and has a friend to be thrown at.
bool CheckCanBeThrown(BattleHero& hero);

}  // namespace Brask::SpellConditionSvc
