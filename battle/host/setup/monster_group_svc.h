// The waves of a monster group: those without a delay open the battle, and the others wait for their time.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct MainlandSpawnGroupDesc;

namespace BattleMonsterGroupSvc {

// `firstPropId` takes the first property id met while it is still 0.
void InitMonsterGroups(BattleObj& battle, int32_t groupId, int32_t& firstPropId);
void AddDelayEnterMonster(BattleObj& battle, const MainlandSpawnGroupDesc& row);
void UpdateCheckTime(BattleObj& battle);

// Lets in every wave whose time has come, until one finds side B above its limit.
void UpdateMonsterGroup(BattleObj& battle);

// When side B is wiped out, brings all waves forward so that the next enters at once.
void OnHaveBSideHeroDie(BattleObj& battle);

// The entry of one delayed monster.
void InitMonster(BattleObj& battle, BattleHero& hero, int32_t posX, int32_t posZ);

}  // namespace BattleMonsterGroupSvc
}  // namespace Brask
