// Conditions on counts of creatures, on chance and on the battle as a whole.
#pragma once

#include "battle/fwd.h"

namespace Brask {
struct BattleHonorInfo;
}

namespace Brask::SpellConditionSvc {

int32_t CountEnemiesWithBodyUnits(BattleHero& hero);

// The living of its side on its line, itself included.
int32_t CountOnSameLine(const BattleHero& hero);

int32_t CountLivingWithId(const BattleObj& battle, int32_t descId);

// Dead or alive.
int32_t CountOnSideWithId(const BattleHero& hero, int32_t descId);

bool CheckLastOfSide(const BattleHero& hero);
bool HasLivingSummon(const BattleHero& hero, int32_t descId);

// Pools: 1 the caster's, 2 the target's, 3 and 4 those of their sides, 5 all. Tests: 0 more, 1 equal, 2 fewer.
bool CheckSummonCount(const BattleHero& caster, Ptr<const BattleHero> target, int32_t pool, int32_t test,
                      int32_t threshold);

// Tests: 0 equal, 1 at least, 2 at most.
bool CheckFriendSameJobNum(BattleHero& caster, int32_t profType, int32_t threshold, int32_t test);

// Counts the line-up of the record. For monsters it counts both sides; recorded battles depend on it.
bool CheckLineProfTypeHeroNumGE(const BattleHero& caster, int32_t profType, int32_t atLeast);

// Always draws, and a draw equal to the chance passes.
bool CheckOddsDoubleByHpRate(BattleObj& battle, const BattleHero& target, int32_t chance, int32_t doubledBelowHpRate);

// With an id other than 0, such a creature must be present too.
bool CheckTriggerEgg(const BattleObj& battle, int32_t eggId, int32_t descId);

// A subtype of 0 or less is any.
bool IsStageOfKind(const BattleObj& battle, int32_t mainlandType, int32_t subtype);

bool IsArenaRecord(const BattleObj& battle);

// The only mode is 1, one kind of arena.
bool IsSpecificPlayMode(const BattleObj& battle, int32_t mode);

// Against the moment when that many seconds are left. Tests: 0 near it, 1 after it, 2 before it.
bool CheckBattleTime(const BattleObj& battle, int32_t test, int32_t secondsLeft);

bool HasHonorWall(Ptr<const BattleHonorInfo> honor, int32_t wallId);

}  // namespace Brask::SpellConditionSvc
