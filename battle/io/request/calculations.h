// Properties and power for the hero and team screens, computed from progression records without a battle.
#pragma once

#include "battle/fwd.h"
#include "core/record/payload.h"

namespace Brask::BattleIOSvc {

// Each takes a serialised request and gives the serialised answer.
Payload CalcHeroProp(const Payload& request);
Payload CalcHeroSomeSystemProp(const Payload& request);
Payload CalcTeamPower(const Payload& request);
Payload CalcTeamUpProp(const Payload& request);

// Each queues its answer with the runner, whatever the output switch says.
void CalcHeroProp(BattleRunnerState& scriptBattle, const Payload& request);
void CalcUidHeroProp(BattleRunnerState& scriptBattle, const Payload& request);
void CalcHeroPropOneSys(BattleRunnerState& scriptBattle, const Payload& request);
void CalcTeamPower(BattleRunnerState& scriptBattle, const Payload& request);
void CalcTeamUpPropInput(BattleRunnerState& scriptBattle, const Payload& request);
void CalcEquipPower(BattleRunnerState& scriptBattle, const Payload& request);

int64_t GetHonorWallShowPower(const std::vector<int32_t>& allHonorIds);

}  // namespace Brask::BattleIOSvc
