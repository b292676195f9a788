// Commanders stand at the centre of the area, block nothing and act only through their spells.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleInitSvc {

// Side A's, side B's, then the stage's own.
void InitCommander(BattleObj& battle);
void InitMonsterCommander(BattleObj& battle);

// Creates, files and announces one.
void InitCommanderSide(BattleObj& battle, int32_t commanderId, int32_t level, int32_t side);

// Not yet filed; none without its row.
Ptr<BattleHero> CreateCommander(BattleObj& battle, int32_t commanderId, int32_t level, int32_t side);

}  // namespace Brask::BattleInitSvc
