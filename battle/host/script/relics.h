// The relics of a dungeon run.
#pragma once

#include "battle/fwd.h"

namespace Brask {

namespace BattleRelic {

void InitDungeonRelic(BattleObj& battle);

}  // namespace BattleRelic
}  // namespace Brask
