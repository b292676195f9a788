// What the runner fixes of a new battle around its set-up: the combat type, the heroes' slots and the battle area.
#pragma once

#include "battle/fwd.h"

namespace Brask::BattleLayout {

// Takes the combat type and the line-up row id from the stage and the record.
void InitCombatType(BattleObj& battle);

// Gives the record's heroes their slots and entry positions; nothing in tower defence. Needs the line-up row.
void InitBattleLinepos(BattleObj& battle);

// A record's positions 0 to 2, 3 to 4 and 5 to 6 name the three rows. Turns them into slots 1 to 9.
void InitBattleLineposBySide(BattleInfoAll& info, int32_t side);

void InitPolygonVertex(BattleObj& battle);

}  // namespace Brask::BattleLayout
