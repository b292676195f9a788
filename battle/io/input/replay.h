// Applying recorded inputs again: in the client's replay, and in the re-run by which a server checks a result.
#pragma once

#include <span>

#include "battle/fwd.h"
#include "battle/host/record/input_records.h"

namespace Brask {

class AIScriptBattle;

namespace BattleIOSvc {

// Gives -1 for an unknown type. A recorded resume does nothing: the view sends its own.
int32_t HandleReplayInput(BattleObj& battle, const CSBattleJsonInput& input);

// Throws IndexError, and applies nothing, when the input has too few parameters.
void HandleBattleServerAutoInput(BattleObj& battle, const CSBattleJsonInput& input);

void ServerHandleSetAutoFight(BattleObj& battle, const CSBattleJsonInput& input);
HeroCastSpellInput ConvToHeroCastSpellInput(const CSBattleJsonInput& input);
HeroCastSpellSelectTestInput ConvToCastSpellSelectTestInput(const CSBattleJsonInput& input);

// Runs the runner's started battle with its recorded inputs, for at most `maxFrames` frames, and tells whether it
// ended. An input with too few parameters is logged and passed over; an error within a rule reaches the caller.
bool RerunBattle(AIScriptBattle& scriptBattle, std::span<const CSBattleJsonInput> inputs, int32_t maxFrames);

}  // namespace BattleIOSvc
}  // namespace Brask
