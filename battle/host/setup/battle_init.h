// Turns a freshly built battle into its starting position. The order of the steps fixes object ids and random draws.
#pragma once

#include <optional>

#include "battle/fwd.h"

namespace Brask {

struct HangupBattleInfo;

namespace BattleInitSvc {

// Runs every step even after a fatal error, and then either completes the battle or ends it as failed.
void InitBattle(BattleObj& battle);

void InitMainlandScript(BattleObj& battle);
void UpdateAllSideMilitaryAllInfo(BattleObj& battle);
void UpdateAllSideTreasureGemPropAtEnd(BattleObj& battle);

// Hit points and energy carried over from the earlier rooms of a run.
void InitDungeonInfo(BattleObj& battle);

// Entry pauses, and the places where entering creatures stop.
void InitRandomNoMoveTime(BattleObj& battle);
int32_t GetRandTimeNoMoveTimeByLinePos(const BattleObj& battle, int32_t side, int32_t linePos);

// The hit-point floors of the win condition.
void InitMainlandExt(BattleObj& battle);

// Gives 1 hit point to every creature that has none.
void InitCheckHP(BattleObj& battle);

// Enters the nearest enemy as a creature's first attacker. Nothing until the set-up has completed.
void InitHurtTime(BattleObj& battle);
void InitHeroHurtTime(BattleObj& battle, BattleHero& hero);

// The record of an idle battle; nothing, and an error line, unless the stage is an idle stage.
std::optional<BattleInfoAll> GetHangupBattleInfoAll(const HangupBattleInfo& info);

}  // namespace BattleInitSvc
}  // namespace Brask
