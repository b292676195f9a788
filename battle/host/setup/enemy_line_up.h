// Lays out side B from the stage's spawn row.
#pragma once

#include <string_view>

#include "battle/fwd.h"

namespace Brask {

struct MainlandDesc;
struct MainlandSpawnDesc;

namespace BattleInitSvc {

// Nothing in tower defence, whose monsters come in waves.
void InitMonster(BattleObj& battle);
void InitNormalMonster(BattleObj& battle);

// The stage's spawn row, chosen by the scene or, in the opening stages, by the race of the player's first hero.
Ptr<const MainlandSpawnDesc> GetMainlandSpawnWithNewbieReplaceRule(const BattleObj& battle, const MainlandDesc& stage);

// The same for the battle's own stage; a missing row is fatal, and its text is given the battle and stage ids.
Ptr<const MainlandSpawnDesc> RequireSpawn(BattleObj& battle, std::string_view noStageText,
                                          std::string_view noSpawnText);

// The row that the record's test flags put in its place, or none.
Ptr<const MainlandSpawnDesc> GetMainlandSpawnWithABTestRule(const BattleObj& battle, const MainlandDesc& stage);

void InitAbyssEventMonster(BattleObj& battle, const MainlandDesc& stage, int32_t firstPropId);

}  // namespace BattleInitSvc
}  // namespace Brask
