// Codes of the battle as a whole.
#pragma once

#include "core/record/named_enum.h"

namespace Brask {

// Sides stay plain integers: tables and records carry them, and they index per-side data.
namespace BattleSide {
inline constexpr int32_t None = 0;
inline constexpr int32_t SideA = 1;
inline constexpr int32_t SideB = 2;
inline constexpr int32_t All = 9;
inline constexpr int32_t AllEnemy = 10;  // Hostile to everybody, its own kind included.
}  // namespace BattleSide

// How a battle ended, seen from side A.
BRASK_ENUM(BattleResultType, None = 0, Success = 1, Failed = 2, FailedTimeout = 3);

// The rule set of a campaign stage.
BRASK_ENUM(MainlandCombatType, Normal = 0, TowerDefense = 1);

// The script that shapes a campaign stage.
BRASK_ENUM(MainlandScriptID, None = 0, Hangup = 1, NewbieXiuXing = 2, NewbieSpell = 3, Dungeon = 4, SummonFirstHero = 5,
           ManyStageRaid = 6, TowerDefence = 7, UnionHunt = 8, UnionExpedition = 9, Max = 10);

// The row of the line-up in which a creature stands.
BRASK_ENUM(HeroLineType, None = 0, Front = 1, Middle = 2, Back = 3);

// A rule installed on a whole side.
BRASK_ENUM(SideFunctionType, None = 0, TreasureZPHJ = 1, Max = 2);

// What a sign's creator id names.
BRASK_ENUM(SignCreateType, Caster = 0, Buff = 1, Target = 2, Bullet = 3);

// The lifetime of a side-wide sign.
BRASK_ENUM(GlobalSignType, None = 0, HeroDeadNeedRemove = 1);

// What brings a creature that left the battle back early.
BRASK_ENUM(ReturnCondType, None = 0, TimeLimit = 1, PointFriendAllDie = 2, SelfSummonAllDie = 3, DuelHeroDie = 4,
           Max = 5);

}  // namespace Brask
