// The properties with which monsters and commanders enter a battle.
#pragma once

#include "battle/fwd.h"

namespace Brask {

struct CommanderDesc;
struct MonsterBaseDesc;
struct MonsterDynRatioDesc;

namespace BattlePropCalcSvc {

void InitStartProp(BattleObj& battle, BattleHero& hero);
void InitMonsterProp(BattleHero& hero, const MonsterBaseDesc& desc, int32_t featureId, int32_t propId, bool isEmployee,
                     Ptr<const MonsterDynRatioDesc> dynRatio);
void InitCommanderProp(BattleHero& hero, const CommanderDesc& desc, int32_t featureId, int32_t propId);

}  // namespace BattlePropCalcSvc
}  // namespace Brask
