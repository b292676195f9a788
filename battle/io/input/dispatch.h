// The entry of every player command and script request, and the commands that steer a battle as a whole.
#pragma once

#include "battle/fwd.h"
#include "battle/host/record/io_type.h"
#include "core/record/payload.h"

namespace Brask {

class AIScriptBattle;

namespace BattleIOSvc {

// Whether the host may dispatch the input: a replay refuses a switch of automatic fighting.
bool CheckInput(Ptr<const BattleObj> battle, BattleIOType inputType);

// Decodes, applies and records one input. Gives -1 for an unknown code, or one that lacks its battle; otherwise 0.
// Throws when the payload does not decode.
int32_t HandleBattleInput(AIScriptBattle& scriptBattle, Ptr<BattleObj> battle, BattleIOType ioType,
                          const Payload& dataJson);

// The handlers record nothing, so live play, replays and re-runs share them.
void HandleSetAutoFight(Ptr<BattleObj> battle, bool isAuto, std::vector<uint32_t> heroList);
void HandleHeroResumePauseBattle(BattleObj& battle, uint32_t casterId);
void HandleEndingMovieFinish(BattleObj& battle);
void HandleSkipBattle(Ptr<BattleObj> battle);

// Whether a raid has beaten a stage and waits for `HandleEndingMovieFinish` to begin the next.
bool IsBetweenStages(const BattleObj& battle);

// Runs a started battle to its end at once, allowing it twice its time limit.
void OnSimulatorSkipBattle(AIScriptBattle& scriptBattle, Ptr<BattleObj> battle);

constexpr bool IsOnlineMode() { return false; }

}  // namespace BattleIOSvc
}  // namespace Brask
