// Conditions on areas, halves and lines. Lengths are thousandths of a map unit, and angles degrees.
#pragma once

#include "battle/fwd.h"

namespace Brask::SpellConditionSvc {

bool CheckNoFriendAround(BattleHero& hero, int32_t radius, bool ignoreStealthed);
int32_t CountEnemiesAround(BattleHero& hero, int32_t radius);

// With the creature itself. A radius of 0 or less is a negated `HeroType`, counted at any distance.
int32_t CountFriendsAround(BattleHero& hero, int32_t radius);

bool CheckRadiusHasBuffFriend(BattleHero& hero, int32_t radius, int32_t buffId);

// Whether one of the caster's enemies, which may be the target itself, has its centre that near the target's.
bool CheckTargetAroundHaveEnemy(BattleHero& caster, const BattleHero& target, int32_t distance);

bool CheckInTargetAtkRange(BattleHero& caster, BattleHero& target, bool byCastersRange);
bool CheckNormalSpellRangeHaveEnemy(BattleHero& caster);
bool CheckCasterFacingNoAliveEnemy(BattleHero& caster, int32_t width, int32_t length);
bool CheckTargetInFrontOfCaster(const BattleHero& caster, const BattleHero& target, int32_t opening, int32_t radius);
bool CheckTargetInBackOfCaster(const BattleHero& caster, const BattleHero& target, int32_t opening, int32_t radius);

// Between their centres; false without the first.
bool CheckDistance(Ptr<const BattleHero> from, const BattleHero& to, int32_t relation, int64_t distance);

// The middle line belongs to neither half.
bool CheckInSide(const BattleHero& hero, bool ownHalf);

// Here the middle line belongs to both halves. The battle must have a line-up row.
int32_t CountEnemiesInOwnHalf(BattleHero& hero);

// A hero in its own half, whom no friend there surpasses.
bool CheckPropIsMaxInOwnHalf(BattleHero& hero, CSPropIDType prop);

// Tests the target unless `who` is 0. An invalid line is false either way.
bool CheckPointLine(const BattleHero& caster, Ptr<const BattleHero> target, int32_t who, int32_t line, bool wanted);

}  // namespace Brask::SpellConditionSvc
