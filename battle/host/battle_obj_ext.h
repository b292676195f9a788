// Small queries on a battle.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleObjExt {

// Both are 0 until the battle has its map world.
int32_t GetLogicFrame(const BattleObj& battle);
int32_t GetLogicTimeMs(const BattleObj& battle);

// Finds only what is in `creatures`: no commander, aid hero or body unit, and nobody whose death has been handled.
Ptr<BattleHero> GetHeroByObjId(const BattleObj& battle, uint32_t objId);

bool IsBattleFinished(const BattleObj& battle);

// Tower defence is neither.
bool IsNormalCombatMainland(const BattleObj& battle);
bool IsHangupMainland(const BattleObj& battle);

}  // namespace Brask::BattleObjExt
